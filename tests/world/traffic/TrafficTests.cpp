/*
 * Drives simulated cars along one straight lane and checks how they stop, yield, spawn, claim
 * junctions and obey lights. Tests that need a world use the Traffic fixture, which builds the
 * lane and keeps the player's car beside it. DriveFrom puts a single AI car on the road, while
 * AddManager hands the lane to a TrafficManager that spawns cars by itself. Simulated time passes
 * in Run, so a test sets its scene first, runs, and then reads positions, speeds and light states.
 * Expected values are mostly z coordinates along the lane.
 */
#include "economy/city/City.h"
#include "economy/missions/kinds/EmptyMission.h"
#include "economy/player/awards/ItemsAward.h"
#include "platform/base/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "world/engine/ResourceManager.h"
#include "world/engine/placeholders/FreezingObject.h"
#include "world/missionlogic/placeholders/Visualizers.h"
#include "world/support/RoadWorld.h"
#include "world/traffic/Crossroad.h"
#include "world/traffic/SpawnPlace.h"
#include "world/traffic/TrafficAI.h"
#include "world/traffic/TrafficLinksGrid.h"
#include "world/traffic/TrafficManager.h"
#include "world/traffic/WaypointManager.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/effects/VisualEffects.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"

namespace Autoryn::World
{
namespace
{
using namespace Economy;
using enum TrafficLightState;

/// One lane, north along x = 0 from z = -200 to 200, with a waypoint every 10 m.
Testing::TestRoads Lane()
{
    std::vector<Vector2> points;
    // Waypoint i lies at z = 10 * i - 200, so waypoint 20 is at 0 and waypoint 24 at 40; the tests
    // below rely on this when they turn an index into a position.
    for (int i = 0; i <= 40; ++i)
        points.emplace_back(0.0f, 10.0f * i - 200.0f);
    Testing::TestRoads roads(points);
    // 41 points give 40 links. The last waypoint gets no link onward, which makes z = 200 the end
    // of the road.
    for (int i = 0; i < 40; ++i)
        roads.Join(i, i + 1, false);
    return roads;
}

struct Traffic : Testing::RoadWorld
{
    Traffic()
    {
        // A fixed seed repeats the same random choices in each run, so a failure can be
        // reproduced. The player starts 8 m to the side, clear of the lane, until a test moves the
        // car into it.
        SeedSource::SetSeed(3);
        PutPlayer({8, 0, 0});
    }

    // Spawns a car on a waypoint and gives it a new driver whose way begins with that waypoint's
    // first link. The waypoint must have a link, so 39 is the highest index that works.
    Handle<Vehicle> DriveFrom(int waypoint)
    {
        const Handle<Vehicle> car = Vehicles.Spawn("Car", Roads[waypoint].Position());
        Driver = SceneObject::Create("AI")->AddComponent<TrafficAI>();
        Driver->SetControlledVehicle(car);
        Driver->SetWay(TrafficWay({Roads[waypoint].Links().front()}));
        return car;
    }

    /// Path 0 governs the lane at z = 20.
    Handle<Crossroad> AddCrossroad()
    {
        // Each entry holds the green time, the yellow time and the lights of one path. Path 0 has
        // 10 s and 3 s, path 1 has 5 s and 1 s, so a full cycle lasts 19 s.
        return Vehicles.Content
            .Spawn(R"({"Crossroad": {"Pathes": [[10, 3, ["North"]], [5, 1, ["East"]]]},
            "/North": {"base": "Prefabs/Town/TrafficLight", "position": [0, 0, 20]},
            "/East": {"base": "Prefabs/Town/TrafficLight", "position": [-20, 0, 30], "rotation": [0, 90, 0]}})")
            ->GetComponent<Crossroad>();
    }

    /// Three cars, of which the first has two skins and two types.
    Handle<TrafficManager> AddManager()
    {
        // The entries differ on purpose: Both carries two skins and two types, Off is inactive and
        // must never be spawned, and Walker fits only waypoints that admit pedestrians.
        Vehicles.Content.Write("Fleet.json", R"({
            "constants": {"link": {"Path": "Test/Car", "VehicleTypes": ["LightCar"], "Length": 4.2, "Width": 1.8, "WheelRadius": 0.35}},
            "/Both": {"VehicleResourceLink": {"with": "$link", "VehicleTypes": ["HeavyCar", "LightCar"]}, "SkinUpgrade": true, "SkinUpgrade#2": true},
            "/Plain{1..2}": {"VehicleResourceLink": "$link"}, "/Off": {"active": false, "VehicleResourceLink": "$link"},
            "/Walker": {"VehicleResourceLink": {"with": "$link", "VehicleTypes": ["Pedestrian"]}}})");
        // The waypoints admit light cars alone, each with weight 1, so Walker stays out until a
        // test changes these types.
        for (Waypoint* waypoint : Roads.Points)
            waypoint->TrafficTypes = {{1, VehicleTypeEnum::LightCar}};
        Instantiate(Resources::RequireTemplate("Prefabs/GameEngine"));
        Instantiate(Resources::RequireTemplate("Prefabs/GameCamera"));
        // The camera script is switched off before the pose is set, so that it does not move the
        // camera away again. Looking straight down from 30 m fixes which part of the lane counts
        // as visible.
        CameraMovement::Instance()->SetEnabled(false);
        CameraMovement::Instance()->GetCamera()->GetTransform().SetPose({0, 30, 0}, FromEuler(90, 0, 0));
        const auto manager =
            Vehicles.Content.Spawn(R"({"TrafficManager": {"CarsPrefab": "@Fleet", "SpawnedVehiclesRoot": "."}})")
                ->GetComponent<TrafficManager>();
        Open(*manager, Roads);
        return manager;
    }

    static float ZOf(const Handle<IVehicle>& car) { return car->GetTransform().Position().z; }

    Testing::TestRoads Roads = Lane();
    // Holds the driver of the latest DriveFrom only. After a second call the first driver is still
    // at work in the scene but can no longer be reached from here.
    Handle<TrafficAI> Driver;
};

// Each row is distance, speed and expected acceleration, from -1 for full braking to 1 for full
// throttle. The neutral gap widens with speed: standing still it includes 2 m, while at speed 6 a
// gap of 8 m gives 0.
TEST(DriverLimits, GrowWithSpeed)
{
    const LimitsInfo limits = LimitsInfo::Of(StopReason::Vehicle);
    for (const auto& [distance, speed, expected] :
         std::vector<std::array<float, 3>>{{0.8f, 0, -1}, {1.05f, 0, -0.25f}, {2, 0, 0}, {4.6f, 0, 1}, {8, 6, 0}})
        EXPECT_NEAR(limits.GetDistanceBasedAcceleration(distance, speed), expected, 0.001f) << distance;
}

TEST_F(Traffic, ADriverWaitsBehindThePlayerAndGoesOnWhenTheWayIsClear)
{
    PutPlayer({0, 0, 25});
    const Handle<Vehicle> car = DriveFrom(20);
    Run(15.0f);
    // Both cars reach 2.1 m from middle to bumper. The player's tail is at 25 - 2.1 = 22.9 and the
    // driver's nose at 18.5 + 2.1 = 20.6, which leaves a gap of about 2.3 m.
    EXPECT_NEAR(ZOf(car), 18.5f, 1.5f);
    EXPECT_LT(std::abs(car->GetDirSpeed()), 0.1f);

    // The player lets go of the car before it is destroyed, so that no destroyed car is left as
    // the current vehicle.
    SetCurrentPlayerVehicle(nullptr);
    Car->GetObject().Destroy();
    Run(8.0f);
    EXPECT_GT(ZOf(car), 35.0f);
    // The factor 3.6 turns metres per second into km/h, so the driver must have moved on without
    // exceeding 17 km/h.
    EXPECT_LT(car->GetDirSpeed() * 3.6f, 17.0f);

    // A contact whose normal points up is the ground under the wheels and must not count as a
    // crash. A normal pointing back comes from something in front and does, but the crashed state
    // has to wear off within 3.1 s.
    car->CollisionEntered.Raise({.Normal = Axis::Up});
    EXPECT_FALSE(Driver->IsVehicleCrashed());
    car->CollisionEntered.Raise({.Normal = Axis::Back});
    EXPECT_TRUE(Driver->IsVehicleCrashed());
    Run(3.1f);
    EXPECT_FALSE(Driver->IsVehicleCrashed());
}

TEST_F(Traffic, ADriverDoesNotPressIntoAStandingPlayer)
{
    // The driver's car starts at z = 20, its nose at 22.1; the player stands in the lane this far beyond it, or across it.
    for (const auto& [gap, yaw] :
         std::vector<std::array<float, 2>>{{0.15f, 0}, {0.4f, 0}, {1.0f, 0}, {3.0f, 0}, {0.3f, 90}, {0.3f, 30}})
    {
        const float turn = yaw * DegreesToRadians;
        // Places the player's middle so that its nearest corner is exactly the gap away from the
        // driver's nose. Half the length is 2.1 and half the width 0.9: at yaw 90 only the width
        // counts, so a gap of 0.3 gives z = 22.1 + 0.3 + 0.9 = 23.3.
        const Vector3 place(0, 0, 22.1f + gap + 2.1f * std::cos(turn) + 0.9f * std::sin(turn));
        PutPlayer(place, yaw);
        // The player's car settles after being moved before hits are counted, so landing on the
        // road is not mistaken for a push.
        Run(1.5f);
        int hits = 0;
        const Connection damage = Car->DamageReceived.Connect([&hits](float) { ++hits; });
        const Handle<Vehicle> car = DriveFrom(22);
        Run(20.0f);
        EXPECT_EQ(hits, 0) << gap << " m, " << yaw << "°";
        EXPECT_LT(Distance(Car->GetTransform().Position(), place), 0.1f) << gap << " m, " << yaw << "°";
        // The driver lets go of its car before both are destroyed. The next round spawns at the
        // same waypoint and needs it empty.
        Driver->SetControlledVehicle(nullptr);
        car->GetObject().Destroy();
        Driver->GetObject().Destroy();
    }
}

TEST_F(Traffic, ADriverStopsAtRedAndAtTheEndOfTheLane)
{
    const Handle<Crossroad> crossroad = AddCrossroad();
    // With switching off, the light stays red until the test itself turns it green, however long
    // the car takes to arrive.
    crossroad->AutoSwitching = false;
    const Handle<Vehicle> car = DriveFrom(20);
    // Starts at z = 180, beyond the light at z = 20, so this car meets no signal and stops only
    // because the lane ends at 200.
    const Handle<Vehicle> last = DriveFrom(38);
    Run(12.0f);
    EXPECT_NEAR(ZOf(car), 15.0f, 2.5f);
    EXPECT_NEAR(ZOf(last), 198.0f, 2.5f);
    EXPECT_LT(std::abs(last->GetDirSpeed()), 0.1f);

    crossroad->SetPathTrafficLightsState(0, Green);
    Run(6.0f);
    EXPECT_GT(ZOf(car), 28.0f);
}

TEST_F(Traffic, APredictionBoxCountsEachCarAheadOnceAndKeepsTheFirstLightItTouches)
{
    const Handle<Vehicle> car = Vehicles.Spawn("Car", {0, 0, -30});
    const auto box = SceneObject::Create("prediction")->AddComponent<AITriggerCollider>();
    box->SetControlledVehicle(car);
    // Picks out one collider of an object, so that the test can call the trigger handlers by hand
    // in an order of its choosing.
    const auto colliderOf = [](const Handle<SceneObject>& object, std::string_view path) {
        return object->Find(path)->GetComponent<Collider>();
    };
    const Handle<SceneObject> ahead = Vehicles.Content.Spawn(R"({"position": [0, 0, -20], "RigidBody": true,
        "/Front": {"BoxCollider": true}, "/Back": {"BoxCollider": true}})");
    const Handle<SceneObject> behind =
        Vehicles.Content.Spawn(R"({"position": [0, 0, -40], "RigidBody": true, "/Body": {"BoxCollider": true}})");
    const Handle<SceneObject> ghost =
        Vehicles.Content.Spawn(R"({"position": [0, 0, -15], "RigidBody": true, "/Body": {"BoxCollider": {"IsTrigger": true}}})");

    // Front and Back belong to one rigid body and so count as one car, and a repeated entry of
    // Front adds nothing. The car stays counted until its last collider has left: after Front
    // goes, Back still holds it.
    for (const char* part : {"Front", "Back", "Front"})
        box->OnTriggerEnter(*colliderOf(ahead, part));
    // Neither of these may be counted: the first body is behind the controlled car, and the second
    // has only a trigger collider, which is nothing to run into.
    box->OnTriggerEnter(*colliderOf(behind, "Body"));
    box->OnTriggerEnter(*colliderOf(ghost, "Body"));
    EXPECT_EQ(box->NearVehicleCount(), 1);
    box->OnTriggerExit(*colliderOf(ahead, "Front"));
    EXPECT_EQ(box->NearVehicleCount(), 1);
    box->OnTriggerExit(*colliderOf(ahead, "Back"));
    EXPECT_EQ(box->NearVehicleCount(), 0);

    box->OnTriggerEnter(*colliderOf(ahead, "Front"));
    // A car can also leave without an exit call, either removed through its body or destroyed
    // while still inside the box. Both must bring the count back to 0, the second after one step.
    box->Remove(ahead->GetComponent<RigidBody>());
    EXPECT_EQ(box->NearVehicleCount(), 0);
    box->OnTriggerEnter(*colliderOf(ahead, "Back"));
    ahead->Destroy();
    Run(0.02f);
    EXPECT_EQ(box->NearVehicleCount(), 0);

    // The car turns right out of a side street, and the box lies across the main road, where a lorry comes from the left: its
    // cab is in the box, and its middle still well to the left of the car.
    box->GetTransform().SetPose({3, 0.5f, -26}, FromEuler(0, 90, 0));
    // The hull is 7 m long and turned along x, so it reaches from -6.5 to 0.5 with its middle at
    // -3. A check by the middle alone would overlook it.
    const Handle<SceneObject> lorry = Vehicles.Content.Spawn(R"({"position": [-3, 0, -26], "rotation": [0, 90, 0],
        "RigidBody": true, "/Hull": {"BoxCollider": {"Size": [2.2, 1.5, 7]}}})");
    box->OnTriggerEnter(*colliderOf(lorry, "Hull"));
    EXPECT_EQ(box->NearVehicleCount(), 1);
    box->OnTriggerExit(*colliderOf(lorry, "Hull"));
    box->GetTransform().SetPose({}, {});

    const Handle<Crossroad> crossroad = AddCrossroad();
    const auto lightOf = [&](std::string_view path) { return crossroad->GetObject().Find(path)->GetComponent<TrafficLight>(); };
    const Handle<TrafficLight> north = lightOf("North"), east = lightOf("East");
    // East is entered while north is already held, so it is not taken over, and its exit must not
    // clear north either. Only the exit of the held light empties the box.
    box->OnTriggerEnter(*north->TrafficLightCollider);
    box->OnTriggerEnter(*east->TrafficLightCollider);
    box->OnTriggerExit(*east->TrafficLightCollider);
    EXPECT_EQ(box->GetTrafficLight(), north);
    box->OnTriggerExit(*north->TrafficLightCollider);
    EXPECT_FALSE(box->GetTrafficLight());
}

TEST(JunctionClaim, KeepsCrossingAndJoiningLanesApart)
{
    // A main road north (0 to 1) and south (2 to 3), and a side street in the west with its lanes in (4) and out (5).
    Testing::TestRoads roads({{1.7f, -15}, {1.7f, 12}, {-1.7f, 15}, {-1.7f, -12}, {-15, -1.7f}, {-12, 1.7f}});
    // Left runs from 0 to 5 and cuts across south, from 2 to 3, while north and south run side by
    // side without touching.
    const WaypointLink &north = roads.Join(0, 1, false), &left = roads.Join(0, 5, false), &south = roads.Join(2, 3, false);
    roads.Join(2, 5, false);
    JunctionClaim first, second, third;
    // Two claims may share the same lane, since cars on it follow each other. The && chain takes
    // the claims from left to right.
    EXPECT_TRUE(first.TryTake(south) && second.TryTake(south) && third.TryTake(north));
    EXPECT_FALSE(third.TryTake(left));
    // Second still holds south after first lets go, so left stays closed until second moves on to
    // its next link, which gives up the old one. Once third has left, south is refused in turn.
    first.Release();
    EXPECT_TRUE(second.TryTake(roads.Join(3, 4, false)));
    EXPECT_TRUE(third.TryTake(left));
    EXPECT_FALSE(first.TryTake(south));
}

TEST_F(Traffic, AWayPlansAheadWithoutJumping)
{
    // The second value is the share of the link already covered: half of a 10 m link puts the
    // start at -200 + 5 = -195.
    TrafficWay way({Roads[0].Links().front(), 0.5f});
    // The way advances by the same 3 m as z, so the point 6 m ahead must lie at z + 6 even where
    // the look-ahead crosses from one link to the next. The loop leaves the way at 192, short of
    // the end.
    for (float z = -195.0f; z < 190.0f; z += 3.0f, way.IncreaseTotalDistance(3.0f))
        ASSERT_NEAR(way.GetPointWithDelta(6.0f).z, z + 6.0f, 0.01f);
    EXPECT_FALSE(way.IsFinished());
    way.IncreaseTotalDistance(500.0f);
    EXPECT_TRUE(way.IsFinished());
    // Past the end the look-ahead point stays on the last waypoint and does not run on beyond it.
    EXPECT_EQ(way.GetPointWithDelta(5.0f).z, 200.0f);
}

TEST_F(Traffic, TheRaysSwingWithTheSteering)
{
    CollisionDetector detector;
    detector.Inialize(Car, 12.0f);
    EXPECT_EQ(detector.RayCount(), 8);
    // Seen from the player's car at x = 8, the block stands 1.95 to 2.45 m to the right and 2.4 to
    // 3.4 m ahead, where only rays swung far enough to the right can meet it.
    Vehicles.AddBlock({10.2f, 1, 2.9f}, {0.5f, 2, 1});
    Run(0.1f);
    // The detector casts one ray per call and its reading is complete only after a full round.
    // Reset starts a round, the loop makes seven of the eight calls, and the returned one is the
    // last. A sweep that misses the block reads 8.
    const auto sweep = [&](float steer) {
        detector.Reset();
        detector.UpdateRayConfiguration(steer);
        for (int ray = 1; ray < detector.RayCount(); ++ray)
            detector.GetVehicleDistanceFromNextRay();
        return detector.GetVehicleDistanceFromNextRay();
    };
    EXPECT_EQ(sweep(0.15f), 8.0f);
    EXPECT_EQ(sweep(-0.2f), 8.0f);
    EXPECT_NEAR(sweep(0.2f), 1.3f, 0.1f);
    // The order in which the two arguments are evaluated does not matter, because the sweep before
    // this one used the same steering.
    EXPECT_EQ(detector.GetVehicleDistance(), sweep(0.2f));
}

TEST_F(Traffic, ACrossroadGivesGreenInTurn)
{
    const Handle<Crossroad> crossroad = AddCrossroad();
    // The seconds add up from row to row. Path 0 is green until 10 s and yellow until 13 s, path 1
    // is green until 18 s and yellow until 19 s, and then the cycle repeats; the checks fall at
    // 9.9, 10.1, 13.1, 18.1 and 19.1 s.
    for (const auto& [seconds, north, east] : std::vector<std::tuple<float, TrafficLightState, TrafficLightState>>{
             {0, Red, Red}, {9.9f, Green, Red}, {0.2f, Yellow, Red}, {3, Red, Green}, {5, Red, Yellow}, {1, Green, Red}})
    {
        Run(seconds);
        EXPECT_EQ(crossroad->GetPathTrafficLightsState(0), north) << seconds;
        EXPECT_EQ(crossroad->GetPathTrafficLightsState(1), east) << seconds;
    }
    const TrafficLight& light = *crossroad->Pathes[0].TrafficLights[0];
    EXPECT_TRUE(light.GreenLightObject->IsEnabled() && !light.RedLightObject->IsEnabled());

    // A pause leaves the cycle where it was; leaving the drive starts it again.
    SetStatus(GameStatus::GamePause);
    EXPECT_EQ(light.State(), Green);
    SetStatus(GameStatus::Game);
    EXPECT_EQ(light.State(), Green);
    SetStatus(GameStatus::MainMenu);
    EXPECT_EQ(light.State(), Red);
}

// A player who pauses, or reads a dialog, every few seconds still has each light turn green within a cycle.
TEST_F(Traffic, PausesDoNotHoldALightRed)
{
    const Handle<Crossroad> crossroad = AddCrossroad();
    float red = 0.0f;
    float longestRed = 0.0f;
    // Path 1 turns green 13 s into the cycle, but a pause comes every 8 s. If a pause restarted
    // the cycle, its light would never leave red.
    for (int pause = 0; pause < 12; ++pause)
    {
        for (float time = 0.0f; time < 8.0f; time += 0.1f)
        {
            Run(0.1f);
            red = crossroad->GetPathTrafficLightsState(1) == Red ? red + 0.1f : 0.0f;
            longestRed = std::max(longestRed, red);
        }
        SetStatus(GameStatus::GamePause);
        SetStatus(GameStatus::Game);
    }
    // In a cycle of 19 s path 1 is green or yellow for 6 s and red for 13 s; the extra half second
    // covers the 0.1 s sampling.
    EXPECT_LT(longestRed, 13.5f);
}

TEST_F(Traffic, GreenPaysOnceInEachPhase)
{
    const Handle<Crossroad> crossroad = AddCrossroad();
    crossroad->AutoSwitching = false;
    const auto isPaid = [&](TrafficLightState state, float yaw) {
        int awards = 0;
        const Connection paid = CurrentPlayer().AwardAdded.Connect([&](const Ref<IAward>& award) {
            const ItemQuantity& item = *As<ItemsAward>(award)->AwardItems().at(0);
            // Adds 1 only for an award of exactly 2 experience. A double payment makes 2, which
            // the comparison with 1 also rejects.
            awards += item.GetItemType() == ItemType::Experience && item.Quantity() == 2;
        });
        crossroad->SetPathTrafficLightsState(0, state);
        // Moves the car to the light at z = 20 and then away to z = 0, so that each call starts
        // with a fresh entry.
        for (const float z : {20.0f, 0.0f})
        {
            PutPlayer({0, 0, z}, yaw);
            Run(0.1f);
        }
        return awards == 1;
    };
    // Yaw 91 is just over a quarter turn from the lane and earns nothing, while 275 is 85 degrees
    // off and pays. The third call meets the same green, already paid; yellow ends that phase, so
    // the last green pays again.
    EXPECT_FALSE(isPaid(Green, 91));
    EXPECT_TRUE(isPaid(Green, 275));
    EXPECT_FALSE(isPaid(Green, 0));
    EXPECT_FALSE(isPaid(Yellow, 0));
    EXPECT_TRUE(isPaid(Green, 0));
}

TEST_F(Traffic, SpawnPointsLieJustOutsideTheInnerArea)
{
    const Handle<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->GetTransform().SetPose({0, 10, 0}, FromEuler(90, 0, 0));
    // Seen from 10 m up, half of the 90 degree view is 45 degrees, which covers 10 m of road to
    // each side. Hence z = 9 is visible and z = 11 is not.
    camera->FieldOfView = 90.0f;
    // Waypoint 24 lies at z = 40. Its courtyard layout rules it out as a spawn point, which moves
    // the northern one on to 50 while the southern one stays at -40.
    Roads[24].SetLayoutType(LayoutType::Courtyart);
    TrafficLinksGrid grid(Roads.Graph);
    grid.UpdateAreas(*camera, {});
    grid.PlaceSpawnPoints({});

    std::set<int> places;
    for (const SpawnPoint& point : grid.SpawnPoints)
        places.insert(RoundToInt(point.Position().z));
    EXPECT_EQ(places, (std::set{-40, 50}));
    EXPECT_TRUE(grid.CheckInsideVisibleArea({0, 0, 9}) && grid.CheckInsideOuterArea({0, 0, 44}));
    EXPECT_FALSE(grid.CheckInsideVisibleArea({0, 0, 11}) || grid.CheckInsideOuterArea({0, 0, 46}));
}

TEST_F(Traffic, NothingAppearsOnACarOrAMarker)
{
    const auto link = SceneObject::Create("Link")->AddComponent<VehicleResourceLink>();
    link->Length = 4.5f;
    link->Width = 1.8f;
    link->WheelRadius = 0.35f;
    VehiclePrefabInfo prefab{.Vehicle = link};
    const auto place = SceneObject::Create("Place")->AddComponent<SpawnPlace>();
    // The place keeps only the address of the local prefab, so the prefab must live for as long as
    // the place is asked.
    place->SpawningVehicle = &prefab;
    place->Point = {Roads[20].Links().front()};
    // The new car takes 2.25 m from the middle and the player's 2.1 m, so they would touch at 4.35
    // m. At 5.2 m the spare 0.85 m is too little; at 5.6 m, 1.25 m is enough.
    for (const auto& [z, isFree] : {std::pair(5.2f, false), {5.6f, true}})
    {
        PutPlayer({0, 0, z});
        EXPECT_EQ(place->ReadyForSpawn(), isFree);
    }
    // The place was free just before with the player still at 5.6, so the refusal can only come
    // from the marker.
    Vehicles.Content.Spawn(R"({"position": [0, 0.9, -5.7], "FreezingObject": true})");
    EXPECT_FALSE(place->ReadyForSpawn());
}

TEST_F(Traffic, ACarOnTheRoadIsNeverBookedAgainAndKeepsComingBack)
{
    const Handle<TrafficManager> manager = AddManager();
    std::map<const IVehicle*, float> lastZ;
    std::map<std::string, int> spawns;
    for (int step = 0; step < 3000; ++step)
    {
        Run(0.02f);
        std::map<const IVehicle*, float> now;
        for (const VehicleSpawnInfo& car : manager->SpawnedVehicles())
        {
            // The insertion fails if one vehicle is listed twice, which would mean it was booked
            // again while on the road.
            ASSERT_TRUE(now.emplace(car.Vehicle.Get(), ZOf(car.Vehicle)).second);
            ASSERT_EQ(car.Status, VehicleSpawnStatus::New);
            ASSERT_EQ(car.VehicleName, car.Prefab->Vehicle->GetObject().Name());
            // A step lasts 0.02 s, so 0.2 m allows 10 m/s. A larger jump would mean that a listed
            // car had been placed anew, and one that was not listed a step ago must appear out of
            // sight.
            if (lastZ.contains(car.Vehicle.Get()))
                ASSERT_NEAR(ZOf(car.Vehicle), lastZ[car.Vehicle.Get()], 0.2f);
            else
            {
                ASSERT_FALSE(manager->CheckInsideVisibleArea(car.Vehicle->GetTransform().Position()));
                ++spawns[car.Prefab->Vehicle->GetObject().Name()];
            }
        }
        // Replacing the whole map forgets cars that have left, so one that returns later counts as
        // a new spawn.
        lastZ = now;
    }
    // Both has two skins, so more than two spawns means that at least one of its cars came back.
    EXPECT_GT(spawns["Both"], 2);
    EXPECT_EQ(spawns["Off"], 0);
    // No car is ever out of the playing area while it is on the road, so there is none to hand back.
    for (const VehicleSpawnInfo& car : manager->SpawnedVehicles())
        for (const VehicleTypeEnum type : car.Vehicle->VehicleTypes())
            EXPECT_EQ(manager->GetSpawnedVehicleInfo(type), nullptr);
}

TEST_F(Traffic, MakesWayForThePlayerTheMenuAndMissions)
{
    const Handle<TrafficManager> manager = AddManager();
    // A reference to the manager's own list, so the later checks see its current content.
    const auto& cars = manager->SpawnedVehicles();
    Run(3.0f);
    const Handle<IVehicle> first = cars.at(0).Vehicle;
    PutPlayer(first->GetTransform().Position() + Vector3(3, 0, 0));
    manager->RemoveVehiclesNearPlayer();
    // Removed cars are not destroyed but put far below the ground, which keeps the handle usable.
    EXPECT_LT(first->GetTransform().Position().y, -1000.0f);

    PutPlayer({8, 0, 0});
    Run(2.0f);
    SetStatus(GameStatus::GamePause);
    EXPECT_FALSE(cars.empty());
    SetStatus(GameStatus::MainMenu);
    EXPECT_TRUE(cars.empty());

    // Replaces the player and then raises the event on the new player's city. The manager is
    // switched on again only if it listens to the new city and not to the old one.
    PlayerManager::Destroy();
    Start();
    manager->SetEnabled(false);
    CurrentPlayer().GetCity()->MissionFinished.Raise(MakeRef<EmptyMission>(), false);
    EXPECT_TRUE(manager->IsEnabled());
}

TEST_F(Traffic, ACarHeldUpByThePlayerWaitsOutARedLightThenBlinksAndGivesWay)
{
    // The player stops in the lane short of a red light, and a car comes up behind.
    const Handle<Crossroad> crossroad = AddCrossroad();
    crossroad->AutoSwitching = false;
    PutPlayer({0, 0, 12});
    const Handle<TrafficManager> manager = AddManager();
    // Finds a car standing between the start of waypoint 20 and the player at z = 12, or null if
    // there is none.
    const auto behind = [&]() -> Handle<IVehicle> {
        for (const VehicleSpawnInfo& car : manager->SpawnedVehicles())
            if (ZOf(car.Vehicle) > 0.0f && ZOf(car.Vehicle) < 12.0f && std::abs(car.Vehicle->GetDirSpeed()) < 0.1f)
                return car.Vehicle;
        return nullptr;
    };
    Run(25.0f);
    const Handle<IVehicle> held = behind();
    ASSERT_TRUE(held);
    // 40 s have now passed, far more than the give-way time, yet at red the wait does not count
    // against the player.
    Run(15.0f);
    EXPECT_EQ(behind(), held);
    EXPECT_FALSE(held->GetComponent<BlinkEffect>());

    // Once the light lets the player go, the player alone holds it up.
    crossroad->SetPathTrafficLightsState(0, Green);
    float blinked = 0.0f, waited = 0.0f;
    // Ends when the car is taken off the road, at y below -1000, or after 15 s if that never
    // happens. The waiting time runs from the moment the light turns green.
    for (; waited < 15.0f && held->GetTransform().Position().y > -1000.0f; waited += 0.02f)
    {
        blinked += held->GetComponent<BlinkEffect>() ? 0.02f : 0.0f;
        Run(0.02f);
    }
    EXPECT_NEAR(waited, TrafficManager::GiveWayTime, 0.5f);
    EXPECT_NEAR(blinked, TrafficManager::GiveWayBlinkTime, 0.1f);
    EXPECT_FALSE(held->GetComponent<BlinkEffect>());
    EXPECT_LT(Distance(Car->GetTransform().Position(), {0, 0, 12}), 0.1f);
}

TEST_F(Traffic, WalkersAppearOnlyWhereTheGraphicsPresetAllowsThem)
{
    const Handle<TrafficManager> manager = AddManager();
    // Replaces the light cars set by AddManager before time has passed, so Walker is the only
    // entry that fits the lane.
    for (Waypoint* waypoint : Roads.Points)
        waypoint->TrafficTypes = {{1, VehicleTypeEnum::Pedestrian}};
    GraphicsQualityManager& quality = *GraphicsQualityManager::Instance();
    quality.SetQualityLevel(0);
    Run(3.0f);
    EXPECT_TRUE(manager->SpawnedVehicles().empty());
    quality.SetQualityLevel(1);
    Run(3.0f);
    ASSERT_FALSE(manager->SpawnedVehicles().empty());
    EXPECT_EQ(manager->SpawnedVehicles().front().VehicleName, "Walker");
}

TEST_F(Traffic, AClaimOnAWaypointLapses)
{
    const Handle<Vehicle> other = Vehicles.Spawn("Car", {-8, 0, 0});
    // Waypoint 0 is 200 m away and too far to claim. Waypoint 20 is 8 m from both cars, so what
    // refuses the second car there is the existing claim and not the distance.
    EXPECT_FALSE(WaypointManager::TryTakeWaypoint(Roads[0], Car));
    EXPECT_TRUE(WaypointManager::TryTakeWaypoint(Roads[20], Car));
    // A release by a car that does not hold the waypoint changes nothing. The claim ends by itself
    // when it is not renewed, here within 0.6 s.
    WaypointManager::ReleaseWaypoint(Roads[20], other);
    EXPECT_FALSE(WaypointManager::TryTakeWaypoint(Roads[20], other));
    Run(0.6f);
    EXPECT_TRUE(WaypointManager::TryTakeWaypoint(Roads[20], other));
}

TEST_F(Traffic, ATestDriverKeepsCirclingItsCentre)
{
    // The car of the placeholder stands on the circle, along it, and is kinematic until the driver takes it.
    const Handle<SceneObject> circling = Vehicles.Content.Spawn(R"({"position": [-20, 0, 0],
        "VehicleVisualizer": {"Vehicle": "@Test/Car"}, "TestTrafficAI": {"Center": "Centre", "Radius": 20},
        "/Centre": {"position": [-20, 0, 0]}})");
    const Handle<Vehicle> car = circling->GetComponent<VehicleVisualizer>()->VehicleInstance();
    car->VehiclePhysics()->Rigidbody()->SetKinematic(true);

    // The centre is a child at -20 of an object at -20, so it stands at -40 in the world, one
    // radius of 20 m from the car.
    const Vector3 centre(-40, 0, 0);
    const auto bearing = [&] { return ToXZ(car->GetTransform().Position() - centre); };
    float nearest = Infinity, furthest = 0.0f, swept = 0.0f;
    for (int second = 0; second < 40; ++second)
    {
        const Vector2 before = bearing();
        Run(1.0f);
        nearest = std::min(nearest, Magnitude(bearing()));
        furthest = std::max(furthest, Magnitude(bearing()));
        // Adds up the angle covered in each second, whichever way round the car goes. A total over
        // 360 degrees in 40 s proves a full lap, not just a car standing at the right distance.
        swept += std::abs(SignedAngle(before, bearing()));
    }
    EXPECT_FALSE(car->VehiclePhysics()->Rigidbody()->IsKinematic());
    EXPECT_GT(nearest, 17.0f);
    EXPECT_LT(furthest, 23.0f);
    EXPECT_GT(swept, 360.0f);

    // Without a placeholder there is nothing to drive, and nothing goes wrong.
    Vehicles.Content.Spawn(R"({"TestTrafficAI": {"Center": ".", "Radius": 5}})");
    Run(0.1f);
}
}
}
