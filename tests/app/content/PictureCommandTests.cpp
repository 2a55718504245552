/*
 * Runs script commands for the time of day, the quality and the camera in a started game, then
 * reads their effect from the managers and from the camera's object. The steps build on one
 * another: the free camera is entered from the view from above, and the height that it climbs to
 * is what the game's camera must come back below.
 */
#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/GameSettings.h"
#include "playtest/Interpreter.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/camera/FPSCamera.h"
#include "world/vehicles/environment/EnvironmentManager.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
namespace
{
TEST(PictureCommands, SetTheTimeTheQualityAndTheView)
{
    Playtest::Session session({.Width = 320, .Height = 180});
    session.SetDrawing(false);
    Playtest::Interpreter script(session);
    script.Run("until dialog MessageTutorial\nthrough NextButton\ndaytime 5\nquality 0\ncamera top 1\nwait 0.5");
    const CameraMovement& game = *CameraMovement::Instance();
    EXPECT_TRUE(EnvironmentManager::Instance()->Night());
    EXPECT_EQ(GraphicsQualityManager::Instance()->QualityLevel(), 0);
    EXPECT_TRUE(game.IsIn2DMode());
    EXPECT_EQ(Economy::PlayerManager::Settings()->GetCameraSettings()->CameraNormalizedPosition(), 1.0f);

    script.Run("daytime 2\ncamera free\nkey E down\nwait 0.5\nkey E up");
    EXPECT_FALSE(EnvironmentManager::Instance()->Night());
    // Held across the next script: once the game's camera is back, this handle must have become
    // empty, which shows that the component was removed.
    const Handle<FPSCamera> free = game.GetComponent<FPSCamera>();
    ASSERT_TRUE(free);
    EXPECT_FALSE(game.IsEnabled());
    const float raised = game.GetTransform().Position().y;

    script.Run("camera game 0\nwait 1.5");
    EXPECT_FALSE(free);
    EXPECT_TRUE(game.IsEnabled() && !game.IsIn2DMode());
    EXPECT_LT(game.GetTransform().Position().y, raised);
    EXPECT_THROW(script.Run("camera sideways"), std::exception);
}
}
}
