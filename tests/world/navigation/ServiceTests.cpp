#include "economy/city/City.h"
#include "platform/render/Camera.h"
#include "platform/scene/Resources.h"
#include "world/navigation/NavigationSystem.h"
#include "world/navigation/drawing/NavigationVisualizer.h"
#include "world/navigation/search/PathFinder.h"
#include "world/support/RoadWorld.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Surroundings.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::World
{
namespace
{
using namespace Economy;

TEST(Navigator, AnnouncesOnlyRealChanges)
{
    std::string heard;
    const Connection state = NavigationSystem::NavigatorStateChanged().Connect([&] { heard += 's'; });
    const Connection target = NavigationSystem::NavigatorTargetChanged().Connect([&] { heard += 't'; });
    NavigationSystem::SetNavigationEnabled(true);
    NavigationSystem::SetNavigatorTarget(Vector3(1, 0, 0));
    NavigationSystem::SetNavigatorTarget(Vector3(1, 1e-6f, 0));
    NavigationSystem::DisableNavigation();
    NavigationSystem::DisableNavigation();
    EXPECT_EQ(heard, "tts");
}

/// A road north from the origin, with a side street at z = 100 that bends back south.
struct Navigation : Testing::RoadWorld
{
    Navigation()
    {
        Roads.Chain({0, 1, 2, 3}).Chain({2, 4, 5});
        for (Waypoint* waypoint : Roads.Points)
            waypoint->ZoneName = waypoint->Position().z < 90.0f ? "South" : "North";
        const Handle<SceneObject> object = Instantiate(Resources::RequireTemplate("Prefabs/Roads"));
        Service = object->GetComponentInChildren<NavigationSystem>();
        Visualizer = object->GetComponentInChildren<NavigationVisualizer>();
        Open(*Service, Roads);
        // The game's world root does this.
        _follow = TheCity().PlayerNavigationTargetChanged.Connect([](std::optional<Vector3g> target) {
            NavigationSystem::SetNavigatorTarget(target ? std::optional(ToVector3(*target)) : std::nullopt);
        });
        PutPlayer({2, 0, 10});
    }

    static City& TheCity() { return *CurrentPlayer().GetCity(); }

    Testing::TestRoads Roads{{{0, 0}, {0, 50}, {0, 100}, {0, 150}, {40, 100}, {40, 0}}};
    Handle<NavigationSystem> Service;
    Handle<NavigationVisualizer> Visualizer;
    Connection _follow;
};

TEST_F(Navigation, AZoneIsAnnouncedOnceThePlayerIsWhollyInIt)
{
    const auto zoneAt = [&](float z) {
        PutPlayer({2, 0, z});
        Run(0.6f);
        return Service->CurrentZone().value_or("none");
    };
    EXPECT_EQ(zoneAt(10), "South");
    EXPECT_EQ(zoneAt(120), "North");
    EXPECT_EQ(zoneAt(70), "North");
    SetStatus(GameStatus::GamePause);
    EXPECT_EQ(zoneAt(70), "none");
    SetStatus(GameStatus::Game);
    EXPECT_EQ(zoneAt(70), "South");

    Service->Unitialize({}, {});
    EXPECT_EQ(Service->GetZoneName({}), "ZoneNotFound");
    EXPECT_FALSE(Service->FindWay({0, 0, 100}));
}

TEST_F(Navigation, TheNearestTargetGoesByRoadOnceThePlayerIsOnOne)
{
    const Vector3g overTheFence(40, 0, 10), upTheRoad(0, 0, 120);
    NavigationSystem::SetNearestTarget({upTheRoad, overTheFence});
    EXPECT_EQ(TheCity().PlayerNavigationTarget(), overTheFence);
    Service->UpdateCurrentZone(*Car, true);
    NavigationSystem::SetNearestTarget({upTheRoad, overTheFence});
    EXPECT_EQ(TheCity().PlayerNavigationTarget(), upTheRoad);
    NavigationSystem::SetNearestTarget({});
    EXPECT_FALSE(TheCity().PlayerNavigationTarget());

    EXPECT_FALSE(Service->FindWay({0, 0, 10}, {0, 0, 12.9f}, {}));
    EXPECT_TRUE(Service->FindWay({0, 0, 10}, {0, 0, 13}, {}));
}

TEST_F(Navigation, TheDrawnRouteStandsUntilThePlayerLeavesIt)
{
    using enum LinkNavigationType;
    const PathInfo& path = Visualizer->LastPath();
    TheCity().SetPossibleNavigationTargets({{41, 0, 50}});
    Run(0.1f);
    EXPECT_EQ(path.LinkTypes, (std::vector{None, None, Right90, None}));
    EXPECT_FLOAT_EQ(path.TargetPosition, 190.0f);
    EXPECT_NEAR(Visualizer->TargetPosition.z, 25.0f, 0.01f);

    PutPlayer({0, 0, 111.9f});
    Run(2.0f);
    EXPECT_EQ(path.Path.size(), 4u);
    EXPECT_FLOAT_EQ(path.PlayerPosition, 100.0f);
    const size_t drawnBytes = Visualizer->Size();
    PutPlayer({0, 0, 130});
    Run(0.1f);
    EXPECT_EQ(path.Path.front(), Roads[3].GetDirectedLink(&Roads[2]));
    EXPECT_EQ(path.Path.size(), 3u);
    // The two links left behind let their strips go; a new target lets all go.
    EXPECT_LT(Visualizer->Size(), drawnBytes);
    TheCity().SetPlayerNavigationTarget(std::nullopt);
    EXPECT_EQ(Visualizer->Size(), 0u);
}

TEST_F(Navigation, AnArrowLiesOnTheWayAheadUntilTheTurnsArrowComesIntoSight)
{
    TheCity().SetPossibleNavigationTargets({{41, 0, 50}});
    Run(0.1f);
    // Nowhere here is in a camera's sight, so the car's own link keeps an arrow besides the turn's.
    EXPECT_EQ(Visualizer->ArrowedLinks(), (std::vector<size_t>{0, 2}));
    // The car's own arrow goes on ahead of it along its link; the turn's stays at the turn.
    PutPlayer({2, 0, 30});
    Run(0.5f);
    EXPECT_NEAR(Visualizer->ArrowTail(0), 30.0f + NavigationVisualizer::ArrowAhead(), 0.6f);
    EXPECT_LT(Visualizer->ArrowTail(2), 3.0f);
    // Near the link's end the next link's arrow takes over.
    PutPlayer({2, 0, 48});
    Run(0.5f);
    EXPECT_TRUE(std::ranges::count(Visualizer->ArrowedLinks(), 1u));
    PutPlayer({2, 0, 30});
    Run(0.5f);
    // Seen from behind the car, the turn's arrow is drawn also while it lies along the top of the screen, under the bars
    // there, and the car's own arrow leads besides it.
    const Handle<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->IsMain = true;
    camera->GetTransform().SetPose({0, 20, 50}, FromEuler(45, 0, 0));
    EXPECT_EQ(Visualizer->ArrowedLinks(), (std::vector<size_t>{0, 2}));
    camera->GetTransform().SetPose({0, 20, 70}, FromEuler(45, 0, 0));
    EXPECT_EQ(Visualizer->ArrowedLinks(), (std::vector<size_t>{0, 2}));
    camera->GetObject().Destroy();
    PutPlayer({0, 0, 70});
    Run(0.5f);
    EXPECT_EQ(Visualizer->LastPath().Path.size(), 4u);
    EXPECT_EQ(Visualizer->ArrowedLinks(), (std::vector<size_t>{1, 2}));
}

// Seen from behind the car as a player sees it, a turn 20 m ahead lies along the top of the screen. Its arrow is drawn from
// there on, besides the arrow ahead of the car, so that the turn shows on the road before the car comes to it; held back
// until it had come down below the bars, it showed only once the car was in the junction.
TEST_F(Navigation, ATurnsArrowIsDrawnFromWhereItFirstComesIntoSightAlongTheTopOfTheScreen)
{
    TheCity().SetPossibleNavigationTargets({{41, 0, 50}});
    Run(0.1f);
    PutPlayer({2, 0, 30});
    Run(0.5f);
    const Handle<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->IsMain = true;
    camera->GetTransform().SetPose({2, 12, 20}, FromEuler(40, 0, 0));
    const Vector3 turn = camera->WorldToViewportPoint({4.5f, 0, 52});
    ASSERT_GT(turn.z, 0.0f);
    ASSERT_GT(turn.y, 0.8f) << "the turn lies along the top of the screen";
    ASSERT_LT(turn.y, 1.0f) << "and on it";
    EXPECT_EQ(Visualizer->ArrowedLinks(), (std::vector<size_t>{0, 2}));
    camera->GetObject().Destroy();
}

// The arrow ahead of the car starts where the car is across the road and joins its lane further on: kept to the lane, it
// began a lane off to the side of a car driving down the middle of a wide way.
TEST_F(Navigation, TheArrowAheadOfTheCarBeginsAtTheCar)
{
    TheCity().SetPossibleNavigationTargets({{41, 0, 50}});
    Run(0.1f);
    for (const float x : {0.0f, -1.0f, 1.7f})
    {
        PutPlayer({x, 0, 30});
        Run(0.5f);
        ASSERT_TRUE(std::ranges::count(Visualizer->ArrowedLinks(), 0u));
        const std::vector<Vector3>& at = Visualizer->ArrowMesh(0)->Positions;
        const auto [tail, tip] = std::ranges::minmax(at, {}, [](const Vector3& p) { return p.z; });
        EXPECT_NEAR(tail.x, x, 0.2f) << "for a car at x = " << x;
        EXPECT_NEAR(tip.x, 1.7f, 0.05f) << "for a car at x = " << x;
    }
}

// In a car park that the aisles go round one way, a bay across the tarmac is pointed at straight; one far off, or one in
// town whose way goes round a block, is led to along the way.
TEST_F(Navigation, ABayNearByAcrossACarParkIsPointedAtStraight)
{
    const auto ledStraightTo = [&](const Vector3g& bay) {
        TheCity().SetPlayerNavigationTarget(std::nullopt);
        TheCity().SetPossibleNavigationTargets({bay});
        Run(0.1f);
        return Visualizer->IsLeadingAcrossGround();
    };
    PutPlayer({2, 0, 60});
    EXPECT_FALSE(ledStraightTo({34, 0, 60})) << "in town";
    for (Waypoint* waypoint : Roads.Points)
        waypoint->SetLayoutType(LayoutType::Courtyart);
    EXPECT_TRUE(ledStraightTo({34, 0, 60}));
    EXPECT_FALSE(ledStraightTo({34, 0, 10})) << "far off";
    EXPECT_FALSE(ledStraightTo({2, 0, 85})) << "ahead along the aisle";
}

// Only a target in the park itself is pointed at straight: one on the road just outside its exit lies across whatever
// stands between, and is led to by the aisles and the road.
TEST_F(Navigation, APlaceJustOutsideACarParksExitIsLedToByTheWay)
{
    // The park's aisles run up the first road and along the side street; its exit runs south from there onto a road.
    for (Waypoint* waypoint : Roads.Points)
        waypoint->SetLayoutType(waypoint == &Roads[5] ? LayoutType::Road : LayoutType::Courtyart);
    const struct
    {
        Vector3 Car;
        Vector3g Target;
        bool Straight;
    } rows[] = {
        {{2, 0, 80}, {34, 0, 90}, true}, // On the exit's yard end, 34 m off across the park by a 70 m way
        {{2, 0, 10}, {34, 0, 5}, false}, // On its road end, 32 m off by a 225 m way
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(fmt::format("the car at {} {}", row.Car.x, row.Car.z));
        TheCity().SetPlayerNavigationTarget(std::nullopt);
        PutPlayer(row.Car);
        TheCity().SetPossibleNavigationTargets({row.Target});
        Run(0.1f);
        EXPECT_EQ(Visualizer->IsLeadingAcrossGround(), row.Straight);
        EXPECT_EQ(Visualizer->LastPath().IsEmpty(), row.Straight);
        // Driven on along the drawn way, it is still drawn.
        PutPlayer(row.Car + Vector3(0, 0, 4));
        Run(0.5f);
        EXPECT_EQ(Visualizer->IsLeadingAcrossGround(), row.Straight);
    }
}

TEST_F(Navigation, TheArrowAheadOfALongPickupBeginsBeyondItsBonnet)
{
    // Held to the car's middle, it lay under the pickup's bonnet.
    const Handle<Vehicle> pickup = Instantiate(Resources::RequireTemplate("Prefabs/Vehicles/bruno"))->GetComponent<Vehicle>();
    SetCurrentPlayerVehicle(pickup);
    TheCity().SetPossibleNavigationTargets({{41, 0, 50}});
    Run(0.1f);
    pickup->MoveTO({2, 0, 30}, {});
    PutPlayer({2, 0, 30});
    Run(0.5f);
    ASSERT_TRUE(std::ranges::count(Visualizer->ArrowedLinks(), 0u));
    EXPECT_GT(Visualizer->ArrowTail(0), 30.0f + pickup->VehiclePhysics()->Length() * 0.5f + 0.75f);
}

TEST_F(Navigation, ATargetFurtherAlongTheCarsOwnLinkIsLedTo)
{
    TheCity().SetPossibleNavigationTargets({{1, 0, 40}});
    Run(0.1f);
    const PathInfo& path = Visualizer->LastPath();
    ASSERT_EQ(path.Path.size(), 1u);
    EXPECT_EQ(path.Path.front(), Roads[0].GetDirectedLink(&Roads[1]));
    EXPECT_NEAR(path.TargetPosition, 40.0f, 0.5f);
    EXPECT_EQ(Visualizer->ArrowedLinks(), (std::vector<size_t>{0}));

    // The arrow leaves its lane for a target beside it, as for a star between two cones, to either side of the lane.
    for (const float aside : {1.0f, 0.0f, 2.5f})
    {
        TheCity().SetPlayerNavigationTarget(std::nullopt);
        TheCity().SetPossibleNavigationTargets({{aside, 0, 40}});
        Run(0.1f);
        ASSERT_EQ(path.Path.size(), 1u);
        const std::vector<Vector3>& at = Visualizer->ArrowMesh(0)->Positions;
        const Vector3 tip = *std::ranges::max_element(at, {}, [](const Vector3& p) { return p.z; });
        EXPECT_NEAR(tip.x, aside, 0.15f) << "for a target at x = " << aside;
    }

    // Off the road, level with the car, the target meets the link where the car does: nothing is drawn.
    TheCity().SetPlayerNavigationTarget(std::nullopt);
    TheCity().SetPossibleNavigationTargets({{-30, 0, 10}});
    Run(0.1f);
    EXPECT_TRUE(path.IsEmpty());
}

// As on a test ground or in a park: no road joins a car and a goal that both lie away from the roads, so an arrow points
// across the ground; once either stands by a road, the route is drawn again.
TEST_F(Navigation, ACarAndAGoalAwayFromTheRoadsAreLedStraightAcrossTheGround)
{
    PutPlayer({-30, 0, 20});
    TheCity().SetPossibleNavigationTargets({{-30, 0, 60}});
    Run(0.1f);
    EXPECT_TRUE(Visualizer->IsLeadingAcrossGround());
    EXPECT_TRUE(Visualizer->LastPath().IsEmpty()) << "the road beside them leads away";

    TheCity().SetPlayerNavigationTarget(std::nullopt);
    PutPlayer({2, 0, 10});
    TheCity().SetPossibleNavigationTargets({{-30, 0, 60}});
    Run(0.1f);
    EXPECT_FALSE(Visualizer->IsLeadingAcrossGround());
    EXPECT_FALSE(Visualizer->LastPath().IsEmpty());
}

TEST_F(Navigation, ANewRouteBeginsAtTheNextWaypointWhenThePlayerIsAlmostThere)
{
    const PathInfo& path = Visualizer->LastPath();
    for (const auto& [z, links, playerPosition] : {std::tuple(47.6f, 3u, 0.0f), {47.4f, 4u, 47.4f}})
    {
        TheCity().SetPlayerNavigationTarget(std::nullopt);
        ASSERT_TRUE(path.IsEmpty());
        PutPlayer({0, 0, z});
        TheCity().SetPossibleNavigationTargets({{41, 0, 50}});
        Run(0.1f);
        EXPECT_EQ(path.Path.size(), links) << z;
        EXPECT_NEAR(path.PlayerPosition, playerPosition, 0.01f) << z;
        EXPECT_EQ(path.Path.back()->Second, &Roads[5]) << z;
    }
}

TEST_F(Navigation, AnotherRouteMustLastBeforeItIsDrawnUnlessTheWorldMapIsOpen)
{
    const PathInfo& path = Visualizer->LastPath();
    TheCity().SetPossibleNavigationTargets({{41, 0, 50}});
    Run(0.1f);
    const WaypointLink* first = path.Path.front();

    // Off the road beside the second link: the new route is the end of the drawn one.
    PutPlayer({15, 0, 75});
    Run(0.1f);
    EXPECT_EQ(path.Path.front(), first);
    EXPECT_NEAR(path.PlayerPosition, 75.0f, 0.5f);

    PutPlayer({0, 0, 130}, 180.0f);
    Run(1.0f);
    EXPECT_EQ(path.Path.front(), first);
    IMapMarkers::ProfileSwitched().Raise(RenderMapProfile::WorldMap);
    Run(0.1f);
    EXPECT_EQ(path.Path.front(), Roads[3].GetDirectedLink(&Roads[2]));
}

TEST_F(Navigation, ASearchForAnOldTargetIsNeverDrawn)
{
    TheCity().SetPossibleNavigationTargets({{41, 0, 50}});
    Run(0.02f);
    TheCity().SetPossibleNavigationTargets({{0, 0, 130}});
    NavigationSystem::SetNearestTarget(TheCity().PossibleNavigationTargets());
    MainThread::RunUntilIdle();
    EXPECT_TRUE(Visualizer->LastPath().IsEmpty());
    Run(0.1f);
    EXPECT_EQ(Visualizer->LastPath().Path.back()->Second, &Roads[3]);

    NavigationSystem::SetNavigationEnabled(false);
    EXPECT_FALSE(Visualizer->IsEnabled());
}

TEST_F(Navigation, AStrandedCarGoesToTheNearestRoadAndThePlayerFirstToTheMissionsPoint)
{
    Instantiate(Resources::RequireTemplate("Prefabs/GameEngine"));
    const Connection listener = Car->Stuck.Connect([] {});
    const auto point = Vehicles.Content.Spawn(R"({"position": [-20, 0, 30]})");
    Surroundings::RespawnPositions() = {&point->GetTransform()};
    const auto stranger = Testing::TestVehicles::Spawn("Car", {30, 0, 30});
    PutPlayer({30, 0, 30});
    stranger->Restore();
    Car->Restore();
    EXPECT_LT(Distance(stranger->GetTransform().Position(), {40, 0, 30}), 0.3f);
    EXPECT_LT(Distance(Car->GetTransform().Position(), {-20, 0, 30}), 0.3f);

    Surroundings::RespawnPositions().clear();
    Run(1.0f);
    Car->Restore();
    EXPECT_LT(Distance(Car->GetTransform().Position(), {0, 0, 30}), 0.3f);
    EXPECT_LT(Angle(Car->GetTransform().Forward(), Axis::Forward), 1.0f);
}
}
}
