// Routes and traffic in the baked town. AUTORYN_TRAFFIC_SECONDS sets for how long each place is watched.

#include "core/geometry/Conversions.h"
#include "core/geometry/Math3d.h"
#include "economy/core/GameInfo.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PersistanceStorage.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "platform/base/MainThread.h"
#include "platform/base/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Resources.h"
#include "world/engine/GameEngine.h"
#include "world/engine/Layers.h"
#include "world/engine/objects/WaypointTrafficSpawnDisableTrigger.h"
#include "world/engine/placeholders/ParkingPlacePrefabReference.h"
#include "world/navigation/NavigationSystem.h"
#include "world/navigation/graph/RoadGraph.h"
#include "world/navigation/graph/WaypointXZTree.h"
#include "world/traffic/Crossroad.h"
#include "world/traffic/TrafficAI.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/physics/HumanVehiclePhysics.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
namespace
{
using namespace Economy;

constexpr float Step = 0.02f;

struct Town : testing::Test
{
    Town()
    {
        SeedSource::SetSeed(1);
        EntityContainer::Instance().SetPersistanceStorage(MakeRef<MemoryPersistanceStorage>());
        PlayerManager::LoadSettings();
        PlayerManager::Instance();
        Spawn("Prefabs/GameEngine");
        Spawn("Prefabs/GameCamera")->KeepAcrossScenes();
        for (Routine change = GameEngine::Instance()->IEChangeLocation("RudIraz"); change.Step();)
            RunFrame();
        Car = Spawn("Prefabs/Vehicles/pico")->GetComponent<Vehicle>();
        SetCurrentPlayerVehicle(Car);
    }

    static Handle<SceneObject> Spawn(std::string_view path) { return Instantiate(Resources::RequireTemplate(path)); }

    static void RunFrame()
    {
        Workers::WaitUntilIdle();
        FrameLoop::Instance().RunFrame(Step);
    }

    void PutPlayer(const Vector3& position, float yaw)
    {
        PlayerManager::GetGarage()->SelectedVehicleInfo()->SetPosition(ToVector3g(position));
        Car->MoveTO(position, FromEuler(0.0f, yaw, 0.0f));
        TrafficManager::Current()->Clear();
        CameraMovement::Instance()->SetTargetVehicleObjectGameView(Car, true);
        CameraMovement::Instance()->SetEnabled(true);
        CameraMovement::Instance()->BeginAnimatingMissionStart();
    }

    Handle<Vehicle> Car;
};

/// What the cars on the road have been seen to do.
struct Watch
{
    struct Record
    {
        Vector3 Nose;
        float Standing = 0.0f; // Seconds
        float Age = 0.0f;
        Connection Collided;
    };

    void Observe()
    {
        std::map<IVehicle*, Record> present;
        for (const VehicleSpawnInfo& car : TrafficManager::Current()->SpawnedVehicles())
        {
            if (Is<HumanVehiclePhysics>(car.Vehicle->VehiclePhysics()))
                continue;
            const auto [entry, isNew] = Cars.try_emplace(car.Vehicle.Get());
            if (isNew)
            {
                ++Spawned;
                entry->second.Collided = car.Vehicle->CollisionEntered.Connect([this](const Collision& hit) {
                    Collisions.push_back(
                        fmt::format("{} at {:.0f}, {:.0f}", hit.Other->GetObject().Path(), hit.Point.x, hit.Point.z));
                });
            }
            Observe(*car.Vehicle, entry->second);
            present.insert(Cars.extract(entry));
        }
        Cars = std::move(present);
    }

    void Observe(const IVehicle& car, Record& record)
    {
        const Transform& pose = car.GetTransform();
        const Vector3 nose = pose.Position() + pose.Forward() * (car.VehiclePhysics()->Length() / 2.0f);
        record.Standing = std::abs(car.GetDirSpeed()) < 0.2f ? record.Standing + Step : 0.0f;
        LongestWait = std::max(LongestWait, record.Standing);
        Driven += std::abs(car.GetDirSpeed()) * Step;
        if (RoundToInt(record.Age / Step) % 25 == 0)
            WidestLine = std::max(WidestLine, DistanceFromLanes(pose.Position()));

        for (const Handle<TrafficLight>& light : TrafficLight::TrafficLights())
        {
            if (record.Age == 0.0f || light->State() != TrafficLightState::Red ||
                Distance(light->GetTransform().Position(), nose) > 6.0f ||
                Dot(light->GetTransform().Forward(), pose.Forward()) < 0.7f)
                continue;
            const auto isPast = [&](const Vector3& point) { return light->GetTransform().InverseTransformPoint(point).z > 1.0f; };
            RedLightsRun += isPast(nose) && !isPast(record.Nose);
            RedLightStops += RoundToInt(record.Standing / Step) == 50;
        }
        record.Nose = nose;
        record.Age += Step;
    }

    float DistanceFromLanes(const Vector3& position) const
    {
        float nearest = Infinity;
        for (const WaypointLink* link : Lanes->Links())
            if (Distance(link->First->Position(), position) < 40.0f)
                for (float t = 0.0f; t < 0.99f; t += 0.1f)
                    nearest = std::min(
                        nearest, Distance(position, Math3d::ProjectPointOnLineSegment(link->GetPointOnLink(t),
                                                                                      link->GetPointOnLink(t + 0.1f), position)));
        return nearest;
    }

    Ref<RoadGraph> Lanes = Resources::Require<RoadGraph>("roads/RudIraz_traffic");
    std::map<IVehicle*, Record> Cars;
    std::vector<std::string> Collisions;
    int Spawned = 0;
    int RedLightsRun = 0;
    int RedLightStops = 0;
    float Driven = 0.0f;
    float LongestWait = 0.0f;
    float WidestLine = 0.0f;
};

TEST_F(Town, TrafficKeepsItsLanesObeysTheLightsAndGoesOn)
{
    const char* setting = std::getenv("AUTORYN_TRAFFIC_SECONDS");
    const float seconds = setting ? std::stof(setting) : 40.0f;
    // The player stands beside the road, looking at signals, plain junctions and the slope.
    const std::pair<Vector3, float> places[] = {{{304.5f, -6.75f, -65}, 0},
                                                {{370, -6.75f, 53.5f}, 90},
                                                {{484.5f, -6.75f, 45}, 0},
                                                {{304.5f, -6.75f, 145}, 0},
                                                {{96.5f, -0.75f, -120}, 90}};
    Watch watch;
    for (const auto& [position, yaw] : places)
    {
        PutPlayer(position, yaw);
        watch.Cars.clear();
        for (float time = 0.0f; time < seconds; time += Step)
        {
            RunFrame();
            watch.Observe();
        }
    }
    EXPECT_GT(watch.Driven, 15.0f * seconds);
    EXPECT_GT(watch.RedLightStops, 0);
    EXPECT_EQ(watch.RedLightsRun, 0);
    EXPECT_LT(watch.WidestLine, 1.0f);
    EXPECT_LT(watch.LongestWait, 45.0f);
    EXPECT_EQ(watch.Collisions, std::vector<std::string>());
}

/// Stands in for the game's state machines, so that a test can pause the drive.
struct Drive : IGameStateSource
{
    GameStatus Status() const override { return Current; }
    GameMode Mode() const override { return GameMode::Freeride; }
    bool IsSplashScreen() const override { return false; }
    bool IsTiresBurnedStateActive() const override { return false; }
    Ref<IMission> SelectedMission() const override { return {}; }

    GameStatus Current = GameStatus::Game;
};

// Every light near the street north of the harbour road turns green within a cycle, for a player who drives on and for
// one who pauses or reads a dialog every few seconds.
TEST_F(Town, NoLightStaysRedLongerThanACycle)
{
    const auto drive = MakeRef<Drive>();
    GameInfo::Initialize(drive);
    PutPlayer({389.7f, -6.75f, 120}, 0);
    for (const bool pausing : {false, true})
    {
        std::map<std::string, float> red, longestRed;
        for (float time = 0.0f; time < 180.0f; time += Step)
        {
            RunFrame();
            for (const Handle<TrafficLight>& light : TrafficLight::TrafficLights())
            {
                const std::string name = light->GetObject().Path();
                red[name] = light->State() == TrafficLightState::Red ? red[name] + Step : 0.0f;
                longestRed[name] = std::max(longestRed[name], red[name]);
            }
            if (pausing && RoundToInt(time / Step) % 400 == 399)
                for (const GameStatus status : {GameStatus::GamePause, GameStatus::Game})
                {
                    drive->Current = status;
                    GameInfo::Recompute();
                }
        }
        EXPECT_GE(longestRed.size(), 8u);
        // The other path's green and yellow, and a frame.
        for (const auto& [light, seconds] : longestRed)
            EXPECT_LT(seconds, 13.6f) << light << (pausing ? ", pausing" : "");
    }
    GameInfo::Uninitialize();
}

TEST_F(Town, TrafficComesAndGoesRoundAPlayerWhoDrives)
{
    const char* setting = std::getenv("AUTORYN_TRAFFIC_SECONDS");
    const float seconds = 3.0f * (setting ? std::stof(setting) : 40.0f);
    Watch watch;
    const WaypointLink* lane =
        WaypointXZTree::BuildFromWaypoints(watch.Lanes->GetWaypoints()).NearestWaypoint({480, -6.85f, 14})->Links().front();
    PutPlayer(lane->First->Position(), ToEuler(LookRotation(lane->GetFirstDerivativeOnLink(0.0f))).y);
    const Handle<TrafficAI> driver = SceneObject::Create("Driver")->AddComponent<TrafficAI>();
    driver->SetControlledVehicle(Car);
    driver->SetWay(TrafficWay({lane}));
    float driven = 0.0f;
    for (float time = 0.0f; time < seconds; time += Step)
    {
        PlayerManager::GetGarage()->SelectedVehicleInfo()->SetPosition(ToVector3g(Car->CachedPosition()));
        RunFrame();
        watch.Observe();
        driven += Car->GetDirSpeed() * Step;
    }
    EXPECT_GT(driven, seconds);
    EXPECT_GT(watch.Spawned, TrafficManager::MaximumTrafficVehicles);
    EXPECT_EQ(watch.RedLightsRun, 0);
    EXPECT_LT(watch.WidestLine, 1.0f);
    EXPECT_LT(watch.LongestWait, 45.0f);
    EXPECT_EQ(watch.Collisions, std::vector<std::string>());
}

TEST_F(Town, TrafficQueuesBehindThePlayer)
{
    const Vector3 lane(479.7f, -6.85f, 14);
    PutPlayer(lane, 0);
    Watch watch;
    const auto queued = [&](const auto& car) { return car.second.Standing > 5.0f && Distance(car.second.Nose, lane) < 6.0f; };
    for (float time = 0.0f; time < 120.0f && !std::ranges::any_of(watch.Cars, queued); time += Step)
    {
        RunFrame();
        watch.Observe();
    }
    EXPECT_TRUE(std::ranges::any_of(watch.Cars, queued));
    EXPECT_EQ(watch.Collisions, std::vector<std::string>());
}

// A player who stops in a lane, along it as at a drop box, against it as after a wrong turn, or across it, is not kept
// waiting on forever: a car that the player holds up is taken off the road, as one that drives out of sight would be.
// Parked cars are put in and taken away only out of the player's sight, and the car itself is in view, also while a lesson
// has switched the traffic off and the player has driven on from where it was switched off.
TEST_F(Town, ParkedCarsComeAndGoOnlyOutOfSightAlsoWithTheTrafficOff)
{
    for (const bool trafficOn : {true, false})
    {
        PutPlayer({304.5f, -6.75f, -65}, 0);
        TrafficManager::Current()->SetEnabled(true);
        for (int frame = 0; frame < 10; ++frame)
            RunFrame();
        TrafficManager::Current()->SetEnabled(trafficOn);
        PutPlayer({304.5f, -6.75f, 145}, 0);
        for (int frame = 0; frame < 250; ++frame)
            RunFrame();

        // Within this of the car, a place is on the screen or just off its edges, wherever the view looks.
        constexpr float inSight = 30.0f;
        int seen = 0;
        for (PrefabReferenceManager::ParkingPlacePrefabReferenceInfo& record :
             PrefabReferenceManager::Instance()->PrefabReferences)
        {
            const Vector3 place = record.PrefabReference->ReferencePosition();
            if (Distance(WithY(place, 0.0f), WithY(Car->CachedPosition(), 0.0f)) > inSight)
                continue;
            ++seen;
            record.LastChangeFrame = -100000; // Long unchanged
            EXPECT_FALSE(record.CanSpawn() || record.CanRemove())
                << fmt::format("{:.1f}, {:.1f}", place.x, place.z) << (trafficOn ? "" : ", traffic off");
        }
        EXPECT_GE(seen, 4) << (trafficOn ? "traffic on" : "traffic off");
        // The navigator reads the same areas to tell whether a turn's arrow is in view.
        EXPECT_TRUE(TrafficManager::Current()->CheckInsideVisibleArea(Car->CachedPosition()))
            << (trafficOn ? "traffic on" : "traffic off");
    }
    TrafficManager::Current()->SetEnabled(true);
}

TEST_F(Town, TrafficHeldUpByTheStandingPlayerGivesWay)
{
    const Vector3 lane(479.7f, -6.85f, 14);
    for (const float yaw : {0.0f, 180.0f, 90.0f})
    {
        PutPlayer(lane, yaw);
        Watch watch;
        int heldUp = 0;
        float longestHeld = 0.0f;
        for (float time = 0.0f; time < 75.0f; time += Step)
        {
            RunFrame();
            watch.Observe();
            for (const auto& [car, record] : watch.Cars)
                if (Distance(record.Nose, lane) < 8.0f)
                {
                    heldUp += RoundToInt(record.Standing / Step) == 250;
                    longestHeld = std::max(longestHeld, record.Standing);
                }
        }
        EXPECT_GE(heldUp, 2) << yaw << "°";
        EXPECT_LT(longestHeld, 10.5f) << yaw << "°";
        EXPECT_EQ(watch.Collisions, std::vector<std::string>()) << yaw << "°";
        EXPECT_LT(Distance(Car->CachedPosition(), lane), 0.3f) << yaw << "° was pushed";
    }
}

// A player who meets a car head-on in its lane backs off a few metres, stops and comes on again, time after time, to find a
// way round it. The car does not follow into the gap to meet the player coming on, and it is not kept in the way for longer
// than a car that the player holds up standing still.
TEST_F(Town, ACarMetHeadOnLetsThePlayerWhoBacksOffBe)
{
    const Vector3 lane(479.7f, -6.85f, 14);
    PutPlayer(lane, 180);
    const auto carOf = [](const Collider* shape) -> const VehicleSpawnInfo* {
        for (const VehicleSpawnInfo& car : TrafficManager::Current()->SpawnedVehicles())
            if (shape && shape->AttachedBody() == car.Vehicle->VehiclePhysics()->Rigidbody())
                return &car;
        return nullptr;
    };
    // Bumps of a car that drove on into the player; the player's own bumps into a standing car are the player's.
    std::vector<std::string> runInto;
    const Connection hits = Car->CollisionEntered.Connect([&](const Collision& hit) {
        if (const VehicleSpawnInfo* car = carOf(hit.Other.Get()); car && car->Vehicle->GetDirSpeed() > 0.2f)
            runInto.push_back(fmt::format("{} {:.1f} m back", car->VehicleName, Distance(Car->CachedPosition(), lane)));
    });
    // For each car on the road that has stood just before the player's nose, when it first stood there and when it was last
    // there.
    std::map<const IVehicle*, std::pair<float, float>> inTheWay;
    float clock = 0.0f, longest = 0.0f;
    int held = 0;
    const auto run = [&](float seconds, float throttle, const std::function<bool()>& until = {}) {
        for (float time = 0.0f; time < seconds && !(until && until()); time += Step, clock += Step)
        {
            Car->Accelerate(throttle);
            RunFrame();
            std::erase_if(inTheWay, [&](const auto& car) {
                return std::ranges::none_of(TrafficManager::Current()->SpawnedVehicles(),
                                            [&](const VehicleSpawnInfo& spawned) { return spawned.Vehicle.Get() == car.first; });
            });
            for (const VehicleSpawnInfo& car : TrafficManager::Current()->SpawnedVehicles())
            {
                const Vector3 at = Car->GetTransform().InverseTransformPoint(car.Vehicle->CachedPosition());
                if (at.z < 0.0f || at.z > 8.0f || std::abs(at.x) > 2.0f)
                    continue;
                if (const auto seen = inTheWay.find(car.Vehicle.Get()); seen != inTheWay.end())
                    longest = std::max(longest, (seen->second.second = clock) - seen->second.first);
                else if (std::abs(car.Vehicle->GetDirSpeed()) < 0.2f)
                    inTheWay[car.Vehicle.Get()] = {clock, clock}, ++held;
            }
        }
    };
    run(90.0f, 0.0f, [&] { return !inTheWay.empty() && clock - inTheWay.begin()->second.first > 2.0f; });
    ASSERT_FALSE(inTheWay.empty());

    for (int backOff = 0; backOff < 6; ++backOff)
    {
        const Vector3 from = Car->CachedPosition();
        const auto away = [&] { return Distance(Car->CachedPosition(), from); };
        run(6.0f, -0.4f, [&] { return away() > 4.0f; });
        run(3.0f, 0.0f);
        run(4.0f, 0.3f, [&] { return away() < 1.5f; });
        run(3.0f, 0.0f);
    }
    EXPECT_EQ(runInto, std::vector<std::string>());
    EXPECT_LT(longest, TrafficManager::GiveWayTime + 1.0f);
    EXPECT_GE(held, 2);
}

TEST_F(Town, TrafficWaitsForThePlayerPullingOutAcrossItsLane)
{
    // Each car stands in the lane that the traffic comes up, or beside it with its nose or its tail in the lane, as a truck
    // does that pulls away from a place or backs into one: the lane's middle is at x = 479.7, its places' at 482.5.
    const std::tuple<const char*, float, float> poses[] = {{"pico", 481.0f, -20}, {"bruno", 481.0f, -20}, {"bruno", 480.5f, -35},
                                                           {"bruno", 479.7f, 0},  {"bruno", 481.6f, 0},   {"bruno", 482.0f, 10}};
    for (const auto& [id, x, yaw] : poses)
    {
        Car->GetObject().Destroy();
        Car = Spawn(std::string("Prefabs/Vehicles/") + id)->GetComponent<Vehicle>();
        SetCurrentPlayerVehicle(Car);
        const Vector3 place(x, -6.85f, 14);
        PutPlayer(place, yaw);
        Watch watch;
        bool queued = false;
        for (float time = 0.0f; time < 90.0f && !queued; time += Step)
        {
            RunFrame();
            watch.Observe();
            queued = std::ranges::any_of(watch.Cars, [&](const auto& car) {
                return car.second.Standing > 5.0f && Distance(car.second.Nose, place) < 8.0f;
            });
        }
        EXPECT_TRUE(queued) << id << " at " << yaw;
        EXPECT_EQ(watch.Collisions, std::vector<std::string>()) << id << " at " << yaw;
        EXPECT_LT(Distance(Car->CachedPosition(), place), 0.3f) << id << " at " << yaw << " was pushed";
    }
}

// A walker whose way runs through a car that creeps at it, or that backs away from it, walks round the car: it is neither
// pushed along by the bonnet nor seen inside it.
TEST_F(Town, AWalkerGoesRoundACarOnItsWay)
{
    const Vector3 place(479.7f, -6.85f, 14);
    TrafficManager::Current()->SetEnabled(false);
    const auto walker = Spawn("Prefabs/People/Walker")->GetComponent<Vehicle>();
    for (const float speed : {1.0f, -1.0f})
    {
        PutPlayer(place, 0);
        walker->MoveTO(place + Vector3(0, 0, speed > 0.0f ? 7.0f : 3.5f), FromEuler(0, 180, 0));
        walker->VehiclePhysics()->Activate();
        float touching = 0.0f, deepest = 0.0f;
        for (float time = 0.0f; time < 10.0f; time += Step)
        {
            // Its way leads on past the tail.
            walker->SetAccelerationAndDestination(0.5f, Car->CachedPosition() - Car->GetTransform().Forward() * 8.0f);
            Car->Accelerate(std::abs(Car->GetDirSpeed()) < std::abs(speed) ? 0.4f * SignOrOne(speed) : 0.0f);
            RunFrame();
            const Bounds body = Car->VehiclePhysics()->GetBounds();
            const Vector3 at = walker->GetTransform().Position();
            const float gap = Magnitude(Vector2(std::max(std::abs(at.x - body.Center.x) - body.Extents.x, 0.0f),
                                                std::max(std::abs(at.z - body.Center.z) - body.Extents.z, 0.0f))) -
                              0.3f;
            touching += gap < 0.05f ? Step : 0.0f;
            deepest = std::max(deepest, -gap);
        }
        EXPECT_LT(touching, 1.5f) << speed << " m/s";
        EXPECT_LT(deepest, 0.1f) << speed << " m/s";
        EXPECT_FALSE(walker->GetComponent<Ragdoll>()->IsDown()) << speed << " m/s";
    }
}

// A car comes out of the street at z = 58 onto the promenade, turning right into the lane that a lorry comes down, or left
// across it into the one that a lorry comes up. The lorry's driver brakes for a car in the lane before him, but the car
// neither pulls out into the lorry's way nor turns into its side: it waits at the line, and goes once the lorry is by.
TEST_F(Town, ACarComingOutOfASideStreetWaitsForTheLorryOnTheRoad)
{
    TrafficManager::Current()->SetEnabled(false);
    Car->GetObject().Destroy();
    Car = Spawn("Prefabs/Vehicles/bruno")->GetComponent<Vehicle>();
    SetCurrentPlayerVehicle(Car);
    const Ref<RoadGraph> lanes = Resources::Require<RoadGraph>("roads/RudIraz_traffic");
    const Waypoint* fork = WaypointXZTree::BuildFromWaypoints(lanes->GetWaypoints()).NearestWaypoint({461.7f, -6.85f, 58.3f});
    const WaypointLink* into = nullptr;
    for (const Waypoint* waypoint : lanes->GetWaypoints())
        for (const WaypointLink* link : waypoint->Links())
            into = link->First == waypoint && link->Second == fork ? link : into;
    ASSERT_TRUE(into);

    struct Meeting
    {
        bool TurnsRight; // Or else left
        int Seed;        // Of the way the car takes
        float LorryFrom; // z
        float LorrySpeed;
    };
    const Meeting meetings[] = {{true, 1, 104, 6}, {true, 1, 112, 6}, {true, 1, 120, 9}, {true, 1, 128, 9},
                                {true, 1, 116, 6}, {true, 1, 124, 9}, {false, 3, 4, 6},  {false, 3, 4, 9}};
    for (const auto& [turnsRight, seed, from, speed] : meetings)
    {
        const float lane = turnsRight ? 476.3f : 479.7f, heading = turnsRight ? 180.0f : 0.0f;
        PutPlayer({lane, -6.85f, from}, heading);
        const Handle<Vehicle> other = Spawn("Prefabs/Traffic/Saloon")->GetComponent<Vehicle>();
        for (const Handle<Collider>& collider : other->VehiclePhysics()->BodyColliders)
            collider->GetObject().SetLayer(Layers::Get().LayerTrafficVehicles);
        const SpawnPoint start{into, 0.3f};
        other->MoveTO(start.Position(), LookRotation(WithY(start.Direction(), 0.0f)));
        other->VehiclePhysics()->Activate();
        const Handle<TrafficAI> driver = SceneObject::Create("AI")->AddComponent<TrafficAI>();
        driver->SetControlledVehicle(other);
        SeedSource::SetSeed(seed);
        TrafficWay way(start);
        way.ReachedRadius = 0.1f;
        driver->SetWay(std::move(way));

        int contacts = 0;
        const Connection hits = Car->CollisionEntered.Connect(
            [&](const Collision& hit) { contacts += hit.OtherBody == other->VehiclePhysics()->Rigidbody(); });
        for (float time = 0.0f; time < 22.0f; time += Step)
        {
            const Vector3 ahead = Car->GetTransform().InverseTransformPoint(other->CachedPosition());
            const bool isCarAhead =
                ahead.z > 0.0f && ahead.z < Car->VehiclePhysics()->Length() / 2.0f + 9.0f && std::abs(ahead.x) < 2.2f;
            const float pace = Car->GetDirSpeed();
            Car->Accelerate(isCarAhead ? (pace > 0.3f ? -1.0f : 0.0f) : Clamp(speed - pace, -1.0f, 1.0f));
            const float off = (Car->CachedPosition().x - lane) * (turnsRight ? -1.0f : 1.0f);
            Car->Steer(Clamp(-0.3f * off - 0.05f * DeltaAngle(heading, Car->GetTransform().EulerAngles().y), -1.0f, 1.0f));
            RunFrame();
        }
        const std::string meeting = fmt::format("{} from {} at {} m/s", turnsRight ? "right" : "left", from, speed);
        EXPECT_EQ(contacts, 0) << meeting;
        const Vector3 end = other->CachedPosition();
        EXPECT_TRUE(turnsRight ? end.z < 45.0f && end.x < 478.0f : end.z > 70.0f && end.x > 478.0f) << meeting << " never went";
        driver->SetControlledVehicle(nullptr);
        driver->GetObject().Destroy();
        other->GetObject().Destroy();
    }
}

TEST_F(Town, NoCarAppearsOnTheLaneAlongATaxiKerbBeforeTheLights)
{
    // The player waits some 60 m from a kerb, so that its lane lies where cars appear.
    const std::pair<Vector3, float> places[] = {{{433, -6.75f, -100}, 0},
                                                {{393, -6.75f, -50}, 0},
                                                {{343, -6.75f, 125}, 180},
                                                {{253, -6.75f, 20}, 180},
                                                {{213, -6.75f, -35}, 180}};
    Watch watch;
    const WaypointXZTree tree = WaypointXZTree::BuildFromWaypoints(watch.Lanes->GetWaypoints());
    int quiet = 0, spawnedInZones = 0, spawned = 0;
    for (const auto& [position, yaw] : places)
    {
        PutPlayer(position, yaw);
        std::set<const IVehicle*> seen;
        for (float time = 0.0f; time < 30.0f; time += Step)
        {
            RunFrame();
            for (const VehicleSpawnInfo& car : TrafficManager::Current()->SpawnedVehicles())
                if (!Is<HumanVehiclePhysics>(car.Vehicle->VehiclePhysics()) && seen.insert(car.Vehicle.Get()).second)
                {
                    ++spawned;
                    spawnedInZones +=
                        WaypointTrafficSpawnDisableTrigger::DisablesSpawnAt(*tree.NearestWaypoint(car.Vehicle->CachedPosition()));
                }
        }
        quiet = std::max(quiet, static_cast<int>(std::ranges::count_if(watch.Lanes->GetWaypoints(), [](const Waypoint* waypoint) {
                             return WaypointTrafficSpawnDisableTrigger::DisablesSpawnAt(*waypoint);
                         })));
    }
    EXPECT_GT(quiet, 0);
    EXPECT_GT(spawned, 10);
    EXPECT_EQ(spawnedInZones, 0);
}

TEST_F(Town, EveryWaypointHasARouteWithoutGaps)
{
    const Vector3 start(480, -6.85f, 14);
    for (const Waypoint* goal : Resources::Require<RoadGraph>("roads/RudIraz_navigation")->GetWaypoints())
    {
        const std::vector<const WaypointLink*> links =
            NavigationSystem::Current()->FindWay(start, goal->Position() + Vector3(3, 0, 3), {})->ToLinkList();
        ASSERT_FALSE(links.empty());
        EXPECT_LT(Distance(links.front()->First->Position(), start), 31.0f);
        EXPECT_LT(Distance(links.back()->Second->Position(), goal->Position()), 31.0f);
        for (size_t i = 1; i < links.size(); ++i)
            ASSERT_EQ(links[i - 1]->Second, links[i]->First);
    }
}
}
}
