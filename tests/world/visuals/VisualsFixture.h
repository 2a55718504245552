/*
 * Puts a test into a scene made from two prefabs and hands it the camera and the two managers
 * found there. Content is constructed before the constructor's body runs. The body then clears the
 * settings before it spawns anything, and asks for the manager instances only once both prefabs
 * have been instantiated.
 */
#pragma once

#include "economy/core/persistence/PlayerManager.h"
#include "platform/scene/FrameLoop.h"
#include "platform/support/TestContent.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/environment/EnvironmentManager.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
/// The game's own managers and camera, with default settings and no window.
struct VisualsFixture : testing::Test
{
    VisualsFixture()
    {
        Economy::PlayerManager::ClearSettings();
        Spawn("Prefabs/Visuals");
        Eye = Spawn("Prefabs/GameCamera")->GetComponent<Camera>();
        Environment = EnvironmentManager::Instance();
        QualityManager = GraphicsQualityManager::Instance();
    }

    static Handle<SceneObject> Spawn(std::string_view path) { return Instantiate(Resources::RequireTemplate(path)); }
    static void RunFor(float seconds) { FrameLoop::Instance().RunFor(seconds); }

    Testing::TestContent Content;
    Handle<Camera> Eye;
    Handle<EnvironmentManager> Environment;
    Handle<GraphicsQualityManager> QualityManager;
};
}
