#include "app/Wiring.h"

#include "app/GameStart.h"
#include "platform/scene/SceneLoader.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/root/core/UiRoot.h"

namespace Autoryn::App
{
void StartGame()
{
    Ui::UiRoot::Created()
        .Connect([] {
            // Play opens on the logo, over the loading screen's backdrop: its pages are read while the rest of the
            // interface is built.
            Ui::SpriteManager::PrefetchAtlas(Ui::AtlasName::LoadingAtlas);
            Ui::UiRoot::Instance().GetObject().AddComponent<GameStart>();
        })
        .Detach();
    SceneLoader::Load("Start");
}
}
