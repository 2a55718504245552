/*
 * Moves the player's vehicle along the road graph in a live session and checks the busiest drawn
 * frame against a triangle budget for each tested quality level. Drawing stays off except for the
 * one frame measured at each stop. The worst count is kept per level, so a single crowded view is
 * enough to fail it.
 */
#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/GameSettings.h"
#include "platform/render/Graphics.h"
#include "platform/scene/Resources.h"
#include "playtest/Interpreter.h"
#include "world/navigation/graph/RoadGraph.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/environment/EnvironmentManager.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
namespace
{
/// Counts all that a frame draws, so also shadows, the night's lights, the small map and the controls.
TEST(TownViews, StayWithinTheTriangleBudgetOfEachPreset)
{
    constexpr int Dusk = 4; // It has both shadows and night lights
    constexpr size_t LinksBetweenViews = 25;

    Playtest::Session session({.Width = 320, .Height = 180});
    session.SetDrawing(false);
    Playtest::Interpreter(session).Run("until dialog MessageTutorial\nthrough NextButton");
    TrafficManager::Current()->SetEnabled(true);
    EnvironmentManager::Instance()->SetCampaignMissionTime(Dusk);

    const Ref<RoadGraph> roads = Resources::Require<RoadGraph>("roads/RudIraz_navigation");
    for (const auto& [level, budget] : {std::pair(0, 20000), std::pair(2, 45000)})
    {
        Economy::PlayerManager::Settings()->SetGraphicsQuality(level);
        int most = 0;
        // With 60 links this would stop at 0, 25 and 50; a peak between stops goes unseen.
        for (size_t index = 0; index < roads->Links().size(); index += LinksBetweenViews)
        {
            const WaypointLink& link = *roads->Links()[index];
            CurrentPlayerVehicle()->MoveTO(link.GetPointOnLink(0.5f), LookRotation(link.GetFirstDerivativeOnLink(0.5f)));
            CameraMovement::Instance()->BeginAnimatingMissionStart();
            // Game time passes undrawn here, after the move and before the measured frame.
            session.Wait(0.1f);
            session.SetDrawing(true);
            session.RunFrame();
            session.SetDrawing(false);
            // The last sample belongs to the frame just run.
            most = std::max(most, session.TakeFrameSamples().back().Triangles);
        }
        RecordProperty(fmt::format("MostTrianglesOnLevel{}", level), most);
        // An empty scene would meet any budget, so a floor is needed too.
        EXPECT_GT(most, 1000);
        EXPECT_LE(most, budget) << "on level " << level;
    }
}
}
}
