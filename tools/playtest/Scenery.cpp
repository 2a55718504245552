/*
 * Changes how the running game looks through its live environment, camera and settings objects.
 * These are looked up on each call, and a missing one ends the call through Fail. SetCameraView
 * stores no state: an FPSCamera component on the game camera's object is what marks the free view
 * as on.
 */
#include "../tools/playtest/Scenery.h"

#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Error.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/camera/FPSCamera.h"
#include "world/vehicles/environment/EnvironmentManager.h"

namespace Autoryn::Playtest
{
namespace
{
World::CameraMovement& GameCamera()
{
    const Handle<World::CameraMovement> camera = World::CameraMovement::Instance();
    if (!camera)
        Fail("there is no game camera");
    return *camera;
}

Economy::GameSettings& Settings()
{
    const Ref<Economy::GameSettings>& settings = Economy::PlayerManager::Settings();
    if (!settings)
        Fail("the settings are not loaded yet");
    return *settings;
}
}

void SetDaytime(int preset)
{
    const Handle<World::EnvironmentManager> environment = World::EnvironmentManager::Instance();
    if (!environment)
        Fail("there is no day and night here");
    environment->SetCampaignMissionTime(preset);
}

void SetGraphicsQuality(int level)
{
    Settings().SetGraphicsQuality(level);
}

void SetCameraView(const std::string& view, float height)
{
    World::CameraMovement& game = GameCamera();
    const Handle<World::FPSCamera> free = game.GetComponent<World::FPSCamera>();
    if (view == "free")
    {
        // Already free: a second component is not added, and the height plays no part.
        if (free)
            return;
        // The game camera lets go of the camera first, and the free one takes it over where it was.
        game.SetEnabled(false);
        game.GetObject().AddComponent<World::FPSCamera>();
        return;
    }
    // Checked before the camera is touched, so a misspelt name leaves the view as it was.
    if (view != "game" && view != "top")
        Fail("{} is no view; there are game, top and free", view);
    // Gone at once, so that it is not still there when the game camera is enabled again.
    if (free)
        free->DestroyComponentNow();
    game.SetEnabled(true);
    Economy::CameraSettings& camera = *Settings().GetCameraSettings();
    camera.SetCameraMode(view == "top");
    camera.SetCameraNormalizedPosition(height);
}
}
