/*
 * Two components that act once, in OnStart: one reports the launch, the other begins to load a
 * scene.
 */
#include "world/engine/StartUp.h"

#include "core/KestrovLogger.h"
#include "platform/base/Describe.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/Reporting.h"
#include "platform/services/Services.h"

namespace Autoryn::World
{
AUTORYN_REGISTER(StartUp, Component);

AUTORYN_DESCRIBE(SceneLoader, Component)
{
    type.Field("SceneName", &SceneLoader::SceneName);
}

void StartUp::OnStart()
{
    IAttribution& attribution = *Services::Instance().Attribution;
    attribution.TrackLaunch();
    Core::KestrovLogger::LogFormat("Install id: {}", attribution.InstallId());
}

void SceneLoader::OnStart()
{
    // The qualifier picks the platform's loader; the bare name would mean this component.
    Autoryn::SceneLoader::LoadInBackground(SceneName);
}
}
