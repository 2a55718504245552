#include "app/Wiring.h"

#include "app/GameStart.h"
#include "platform/scene/SceneLoader.h"
#include "ui/root/core/UiRoot.h"

namespace Autoryn::App
{
void StartGame()
{
    Ui::UiRoot::Created().Connect([] { Ui::UiRoot::Instance().GetObject().AddComponent<GameStart>(); }).Detach();
    SceneLoader::Load("Start");
}
}
