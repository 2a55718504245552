#include "MapGame.h"
#include "core/geometry/Math3d.h"
#include "platform/scene/Scene.h"
#include "playtest/Observer.h"
#include "world/navigation/NavigationSystem.h"
#include "world/navigation/drawing/NavigationVisualizer.h"
#include "world/navigation/graph/Waypoint.h"
#include "world/navigation/graph/WaypointLink.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/DriftCamera.h"
#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Autoryn::Presentation
{
namespace
{
class Navigator : public Testing::MapGame
{
};

/// How far the point of the drawn route where its target lies is from that target.
float RouteEndFrom(const Vector3& goal)
{
    const World::PathInfo& path = World::NavigationVisualizer::Instance()->LastPath();
    if (path.IsEmpty())
        return Infinity;
    const World::WaypointLink& last = *path.Path.back();
    const Vector3 end = Math3d::ProjectPointOnLineSegment(last.First->Position(), last.Second->Position(), goal);
    return Math3d::XZDistance(end, goal);
}

// The baker's key lies on the open square, 11 m off the street that the mission starts on. The route ends on that street
// beside it, not at the gate of a yard a block away; a driver who goes on past it, and turns off at the next corner, is
// led back to it.
TEST_F(Navigator, AKeyOnTheSquareBesideTheStreetIsPointedAtUntilItIsFetched)
{
    const Vector3 key(309.0f, 0.0f, 12.0f);
    StartParking(2);
    const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
    ASSERT_TRUE(navigator);
    const std::optional<Vector3> target = World::NavigationSystem::NavigatorTarget();
    ASSERT_TRUE(target);
    EXPECT_LT(Math3d::XZDistance(*target, key), 0.5f);
    EXPECT_LT(RouteEndFrom(key), 12.0f) << "on the street beside the square, not at a yard's gate a block away";
    EXPECT_LT(navigator->LastPath().PathLength, 100.0f);

    // Something leads the car all the way up to the key, and from an arrow's length short of it an arrow points straight
    // at it across the square: the route's own arrow, turned off the lane, lay under the square's paving.
    for (float z = -12.0f; z <= 8.0f; z += 2.0f)
    {
        Play(fmt::format("pace 15\ndrive 299.7 {}\nwait 0.5", z));
        EXPECT_TRUE(!navigator->ArrowedLinks().empty() || navigator->IsLeadingAcrossGround()) << "bare at " << z;
        EXPECT_TRUE(z < 4.0f || navigator->IsLeadingAcrossGround()) << "along the street at " << z;
    }

    // Gone on past it and round the next corner to the left, the car is led back.
    Play("drive 299.7 30\nwait 3");
    EXPECT_LT(RouteEndFrom(key), 12.0f);
    EXPECT_LT(navigator->LastPath().PlayerPosition, navigator->LastPath().TargetPosition) << "the key lies ahead on the way";
    Play("drive 299.7 56\nfollow 297 61.5 284 61.5\nwait 3");
    ASSERT_EQ(Economy::CurrentPlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions().size(), 1u);
    EXPECT_EQ(World::NavigationSystem::GetNavigatorState(), World::NavigatorState::On);
    EXPECT_LT(RouteEndFrom(key), 12.0f);
    EXPECT_LT(navigator->LastPath().PlayerPosition, navigator->LastPath().TargetPosition);
    EXPECT_FALSE(navigator->ArrowedLinks().empty());
}

// Told "Now back in beside his van." as the key was found on the square, a driver looked round for a van that stood out of
// sight in the baker's yard a block away. The key's call names the yard; the van and the box beside it are called as the car
// comes in through the gate, where the arrow points at the box.
TEST_F(Navigator, TheBakersVanIsToldOfAsTheCarComesIntoHisYard)
{
    StartParking(2);
    const auto texts = [] {
        std::string all;
        for (const std::string& text : Playtest::VisibleTexts())
            all += text + "\n";
        return all;
    };
    Play("pace 15\ndrive 299.7 4\ndrive 309 12\nwait 0.5");
    ASSERT_EQ(Economy::CurrentPlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions().size(), 1u);
    EXPECT_THAT(texts(), ::testing::HasSubstr("drive round to his yard")) << "told where to go once the key is found";
    EXPECT_THAT(texts(), ::testing::Not(::testing::HasSubstr("van"))) << "nothing of a van that cannot be seen";

    Play("wait 5");
    const auto put = [&](float z) {
        World::CurrentPlayerVehicle()->MoveTO({254.5f, -6.8f, z}, {});
        Play("wait 1");
    };
    put(66.0f);
    EXPECT_THAT(texts(), ::testing::Not(::testing::HasSubstr("van"))) << "short of the gate";
    put(77.0f);
    EXPECT_THAT(texts(), ::testing::HasSubstr("Back into the green box beside his white van.")) << "inside the gate";
    put(86.0f);
    EXPECT_TRUE(World::NavigationVisualizer::Instance()->IsLeadingAcrossGround()) << "pointed at across the yard";
}

// With the key fetched the car stands on the square, 10 m off the street, facing away from it: the way to the yard began
// on the street behind the car, and nothing led from the car to it. An arrow at the car's nose points it back onto the
// street, the way that the route goes on, until the car is on it.
TEST_F(Navigator, ACarLeftOnTheSquareByTheKeyIsPointedBackOntoItsWay)
{
    StartParking(2);
    const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
    ASSERT_TRUE(navigator);
    EXPECT_FALSE(navigator->RouteJoin()) << "in the street";
    Play("pace 15\ndrive 299.7 4\ndrive 309 12\nwait 2");
    ASSERT_EQ(Economy::CurrentPlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions().size(), 1u);
    ASSERT_FALSE(navigator->LastPath().IsEmpty());
    const Vector3 car = World::CurrentPlayerVehicle()->GetTransform().Position();
    const std::optional<Vector3> join = navigator->RouteJoin();
    ASSERT_TRUE(join) << "off the street at " << car.x << ", " << car.z;
    EXPECT_FALSE(navigator->IsLeadingAcrossGround()) << "the yard is reached by the streets";
    EXPECT_NEAR(join->x, 298.0f, 2.0f) << "on the street beside the square";
    EXPECT_GT(join->z, car.z + 5.0f) << "along the way towards the yard, not straight across or back";

    World::CurrentPlayerVehicle()->MoveTO({299.7f, -6.8f, 20.0f}, {});
    Play("wait 1");
    EXPECT_FALSE(navigator->RouteJoin()) << "back in the street";
    EXPECT_FALSE(navigator->LastPath().IsEmpty());
}

// The market's bay lies 23 m across the tarmac from the end of the aisle that the route follows into the car park. From there
// the arrow points straight at it, and the view from above has the car park from the way in.
TEST_F(Navigator, TheMarketBayIsPointedAtAcrossItsCarParkAndSeenFromAbove)
{
    StartParking(0);
    const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
    ASSERT_TRUE(navigator);
    const auto fromAbove = [] {
        return std::ranges::any_of(Scene::Instance().FindComponents<World::DriftCamera>(),
                                   [](const Handle<World::DriftCamera>& camera) { return camera->IsActiveAndEnabled(); });
    };
    EXPECT_FALSE(fromAbove()) << "in the street";

    Play("pace 12\ndrive 350 -138.5\ndrive 345 -137\nwait 1");
    EXPECT_FALSE(fromAbove()) << "short of the way in";
    for (const auto& [x, z] : {std::pair{344.5f, -130.0f},
                               {344.5f, -118.0f},
                               {344.5f, -110.0f},
                               {344.5f, -104.0f},
                               {346.0f, -100.0f},
                               {349.0f, -96.0f},
                               {352.0f, -93.0f}})
    {
        Play(fmt::format("drive {} {}\nwait 1", x, z));
        EXPECT_TRUE(!navigator->ArrowedLinks().empty() || navigator->IsLeadingAcrossGround())
            << "something leads on to the bay at " << x << ", " << z;
        EXPECT_TRUE(z < -124.0f || fromAbove()) << "in the car park at " << x << ", " << z;
    }
    Play("drive\nuntil dialog MissionComplete");
}
}
}
