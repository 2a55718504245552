// The playtest's driver keeps to the right-hand lane as the town draws it, bends and all.

#include "platform/scene/Resources.h"
#include "playtest/Autopilot.h"
#include "playtest/Interpreter.h"
#include "world/navigation/graph/RoadGraph.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

#include <gtest/gtest.h>

namespace Autoryn::Playtest
{
namespace
{
constexpr float LaneOffset = 1.7f; // From the middle of the road

/// How far a point is from the middle of the nearest road, measured along the curves of the road graph.
float DistanceFromRoadMiddle(const World::RoadGraph& roads, Vector2 point)
{
    float nearest = Infinity;
    for (const World::WaypointLink* link : roads.Links())
        for (float t = 0.0f; t <= 1.0f; t += 0.005f)
        {
            const Vector3 middle = link->GetPointOnLink(t);
            nearest = std::min(nearest, glm::distance(Vector2(middle.x, middle.z), point));
        }
    return nearest;
}

TEST(Lane, FollowsTheRoadRoundABend)
{
    Session session({.Width = 320, .Height = 180, .Render = false});
    Interpreter(session).Run("until dialog MessageTutorial\nthrough NextButton");
    const Ref<World::RoadGraph> roads = Resources::Require<World::RoadGraph>("roads/RudIraz_navigation");

    // Northwards on the ring road's western side, and round its north-western corner, whose bend is tightest in the middle.
    World::CurrentPlayerVehicle()->MoveTO({-158.3f, -0.8f, 285.0f}, LookRotation(Vector3(0.0f, 0.0f, 1.0f)));
    session.Wait(2.0f);
    const std::vector<Vector2> lane = FindLane({-95.0f, -0.85f, 348.3f});
    ASSERT_GT(lane.size(), 60u);

    size_t inBend = 0;
    for (const Vector2& point : lane)
    {
        if (point.y < 300.0f || point.x > -110.0f)
            continue;
        ++inBend;
        const float offset = DistanceFromRoadMiddle(*roads, point);
        EXPECT_NEAR(offset, LaneOffset, 0.4f) << "at (" << point.x << ", " << point.y << ")";
    }
    EXPECT_GT(inBend, 50u);
}
}
}
