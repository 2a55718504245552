/*
 * Checks what a vehicle reports and shows beyond its driving: damage, being stuck, distance,
 * respawning, sounds, paint, wheels and lamps. The fixture owns one car and collects its damage
 * reports, which count only once that car, or one towing the vehicle that was hit, is made the
 * player's. The tests either simulate real collisions or call the collision handler directly, and
 * the cooldown between knocks has to be waited out or reset in both cases. Small implementations
 * of the controls, the sound player and the game state stand between the tests and the controller.
 * Several settings are shared by the whole process, such as the current controls, the game state
 * and the time scale, so their order of setting matters.
 */
#include "economy/city/GameSounds.h"
#include "economy/missions/kinds/EmptyMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "platform/audio/AudioDevice.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/LayerMask.h"
#include "world/engine/SoundManager.h"
#include "world/support/TestVehicles.h"
#include "world/vehicles/LightBillboard.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/StaticVehicle.h"
#include "world/vehicles/Surroundings.h"
#include "world/vehicles/VehicleMaterialProperty.h"
#include "world/vehicles/VehiclePhysicsTestLogic.h"
#include "world/vehicles/controls/DefaultVehicleController.h"
#include "world/vehicles/upgrades/Upgrades.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
namespace
{
// The overrides can stay empty: the tests use this object for the signals it inherits, raising
// them as a player's hand on the controls would.
struct Controls final : IDrivingControls
{
    void EnableControlPart(ControlState) override {}
    void DisableControlPart(ControlState) override {}
    void SetVisibleControlPart(ControlState, bool) override {}
};

// Keeps the names in the order they were played, so that one comparison proves both which sounds
// came and that no other did.
struct SoundLog final : Economy::ISoundPlayer
{
    void PlaySound(const std::string& name, float) override { Played.push_back(name); }
    std::vector<std::string> ManOuchSoundNames() const override { return {}; }

    std::vector<std::string> Played;
};

// Only the status varies. The tests call GameInfo::Recompute after changing Current, since nothing
// here announces the change.
struct MenuOrGame final : Economy::IGameStateSource
{
    Economy::GameStatus Status() const override { return Current; }
    Economy::GameMode Mode() const override { return Economy::GameMode::Freeride; }
    bool IsSplashScreen() const override { return false; }
    bool IsTiresBurnedStateActive() const override { return false; }
    Ref<Economy::IMission> SelectedMission() const override { return {}; }

    Economy::GameStatus Current = Economy::GameStatus::Game;
};

class Vehicles : public testing::Test, protected Testing::TestVehicles
{
protected:
    Vehicles()
    {
        _connections += _car->DamageReceived.Connect([this](float value) { _damage.push_back(value); });
    }

    /// Lets the cooldown run out, then throws the car at what stands at z = 3.
    void Ram(float speed)
    {
        _car->MoveTO({}, {});
        // Slightly more than the one second for which a knock blocks the next. The 0.3 s after the
        // push carry the car at most 1.5 m at 5 m/s and 4.5 m at 15 m/s, enough to reach an
        // obstacle close ahead.
        Simulate(1.1f);
        _car->VehiclePhysics()->Rigidbody()->SetVelocity({0, 0, speed});
        Simulate(0.3f);
    }

    // The car comes first because the constructor connects to it. Members are destroyed in reverse
    // order, so the connections go before the vector that their listener writes to.
    Handle<Vehicle> _car = Spawn("Car");
    std::vector<float> _damage;
    Connections _connections;
};

TEST_F(Vehicles, OnlyThePlayerIsDamagedByClosingSpeedAndMaterial)
{
    Content.Spawn(R"({"MaterialsDamage": {"Mats": [["physics/Soft", 0], ["physics/Metal", 2]]}})");
    const auto wall = AddBlock({0, 1, 3}, {9, 2, 1});
    Ram(15.0f);
    EXPECT_TRUE(_damage.empty());

    SetCurrentPlayerVehicle(_car);
    // Wood is not in the table and counts once, soft counts nothing, metal counts double, so two
    // reports are expected from three hits. At 1/75 of the closing speed, 15 m/s would give 0.2;
    // 0.19 allows for a little speed lost on the way, and metal makes it 0.38.
    for (const char* material : {"physics/Wood", "physics/Soft", "physics/Metal"})
    {
        wall->SetMaterial(Resources::Require<PhysicMaterial>(material));
        Ram(15.0f);
    }
    ASSERT_EQ(_damage.size(), 2u);
    EXPECT_NEAR(_damage[0], 0.19f, 0.015f);
    EXPECT_NEAR(_damage[1], 0.38f, 0.03f);
}

TEST_F(Vehicles, AKnockCountsFromAHundredthUpToNinetyNineAndLessOnPeople)
{
    SetCurrentPlayerVehicle(_car);
    const auto other = AddBlock({0, 1, 30}, {1, 1, 1});
    struct Knock
    {
        float ClosingSpeed; // m/s
        std::string Layer;
        float Damage; // 0 for none
    };
    for (const auto& [speed, layer, damage] :
         {Knock{0.74f, "Default", 0.0f}, Knock{0.75f, "Default", 0.01f}, Knock{-7.5f, "Default", 0.1f},
          Knock{75.0f, "Default", 0.99f}, Knock{7.5f, "Ragdoll", 0.05f}, Knock{75.0f, "Character", 0.0f}})
    {
        other->GetObject().SetLayer(LayerTable::Find(layer));
        _damage.clear();
        // A value below zero means that the cooldown has run out. Without it each row after the
        // first reported knock would be swallowed, as no time passes between them.
        _car->SetDamageCooldown(-0.01f);
        _car->OnCollisionEnter({.Other = other, .Normal = Axis::Back, .RelativeVelocity = {0, 0, -speed}});
        EXPECT_EQ(_damage, damage > 0.0f ? std::vector{damage} : std::vector<float>{}) << speed << " on " << layer;
    }
}

TEST_F(Vehicles, ATrailerReportsItsKnocksToThePlayerOnItsOwnCooldown)
{
    const auto trailer = Spawn("Trailer", {0, 0, -9});
    trailer->VehiclePhysics()->AttachToTractor(_car->VehiclePhysics(), false, false);
    std::vector<float> ownDamage;
    const Connection own = trailer->DamageReceived.Connect([&](float value) { ownDamage.push_back(value); });
    const auto other = AddBlock({0, 1, 30}, {1, 1, 1});
    const auto knock = [&](Vehicle& vehicle) {
        vehicle.OnCollisionEnter({.Other = other, .Normal = Axis::Back, .RelativeVelocity = {0, 0, -7.5f}});
    };

    trailer->SetDamageCooldown(-0.01f);
    // Besides reporting nothing, this knock must not start the cooldown either: the next one,
    // after the player takes the tractor, is counted without a reset.
    knock(*trailer);
    EXPECT_TRUE(_damage.empty()) << "nobody drives the tractor";

    SetCurrentPlayerVehicle(_car);
    knock(*trailer);
    knock(*trailer);
    // Two knocks without time between them give one report. It arrives at the tractor's signal,
    // which is where the player's damage is gathered.
    EXPECT_EQ(_damage, std::vector{0.1f}) << "the trailer's cooldown runs";
    _car->SetDamageCooldown(-0.01f);
    knock(*_car);
    EXPECT_EQ(_damage, (std::vector{0.1f, 0.1f})) << "the tractor's own is untouched";
    EXPECT_TRUE(ownDamage.empty());

    // The cooldown is reset after uncoupling, so that the silence which follows comes from the
    // lost coupling and not from an earlier knock.
    trailer->VehiclePhysics()->DetachFromTractor();
    trailer->SetDamageCooldown(-0.01f);
    knock(*trailer);
    EXPECT_EQ(_damage.size(), 2u) << "an uncoupled trailer is nobody's";
}

TEST_F(Vehicles, PushingAgainstAWallCostsALittleEachSecondUnlessItsMaterialIsHarmless)
{
    Content.Spawn(R"({"MaterialsDamage": {"Mats": [["physics/Soft", 0], ["physics/Metal", 2]]}})");
    SetCurrentPlayerVehicle(_car);
    const auto wall = AddBlock({0, 1, 3}, {9, 2, 1});
    for (const auto& [material, pushes] : {std::pair("physics/Metal", 3u), {"physics/Soft", 0u}})
    {
        wall->SetMaterial(Resources::Require<PhysicMaterial>(material));
        _damage.clear();
        // The wall's face is at z = 2.5. Starting right in front of it keeps the contact a push: a
        // run-up would add an impact with a larger value.
        _car->MoveTO({0, 0, 0.39f}, {});
        _car->Accelerate(1.0f);
        // At one report a second, 3.5 s hold three of them. Each is exactly 0.01, even on metal
        // that doubles an impact, so for pushing the table only decides between something and
        // nothing.
        Simulate(3.5f);
        _car->Accelerate(0.0f);
        // Lets the last cooldown run out without throttle, so that the next material starts
        // afresh.
        Simulate(1.1f);
        EXPECT_EQ(_damage.size(), pushes) << material;
        EXPECT_TRUE(std::ranges::all_of(_damage, [](float value) { return value == 0.01f; })) << material;
    }
}

TEST_F(Vehicles, ACarIsStuckOnlyAfterTryingBothWays)
{
    // The two walls leave the car between z = -2.1 and 2.1, with hardly any room to move either
    // way.
    AddBlock({0, 1, 2.6f}, {9, 2, 1});
    AddBlock({0, 1, -2.6f}, {9, 2, 1});
    int stuck = 0;
    _connections += _car->Stuck.Connect([&] { ++stuck; });
    _car->Accelerate(1.0f);
    // Four seconds of pushing in one direction prove nothing yet, since the way back might be
    // free. Only after reverse has failed as well may the signal come.
    Simulate(4.0f);
    EXPECT_EQ(stuck, 0);
    _car->Accelerate(-1.0f);
    Simulate(1.3f);
    _car->Accelerate(1.0f);
    Simulate(1.3f);
    EXPECT_GT(stuck, 0);
}

TEST_F(Vehicles, OneThatFallsOutOfTheWorldComesBackAndTheJumpIsNoDistance)
{
    float travelled = 0.0f;
    int moves = 0;
    _connections += _car->DistanceTravelled.Connect([&](Core::Vector3g, float, float distance) { travelled += distance; });
    _connections += _car->Moved.Connect([&] { ++moves; });
    Simulate(0.1f);
    // Far beyond the ground, so the car falls until it is brought back. That return is a move of
    // its own, which makes two with this call.
    _car->MoveTO({5000, 0, 0}, {});
    Simulate(4.0f);
    EXPECT_EQ(moves, 2);
    EXPECT_LT(Magnitude(_car->CachedPosition()), 0.3f);
    // Neither the jump of 5000 m out nor the one back may be added up as distance driven; what is
    // left is the little the car really moved.
    EXPECT_LT(travelled, 50.0f);
}

TEST_F(Vehicles, AKinematicCarReportsNothingUnlessItIsThePlayers)
{
    int speeds = 0;
    std::vector<float> distances;
    _connections += _car->SpeedChanged.Connect([&](float) { ++speeds; });
    _connections +=
        _car->DistanceTravelled.Connect([&](Core::Vector3g, float, float distance) { distances.push_back(distance); });
    // A deactivated body is kinematic, so it moves only when its transform is set, as in the jump
    // of 5 m below.
    _car->VehiclePhysics()->Deactivate();
    Simulate(1.5f);
    _car->GetTransform().SetPosition({5, 0, 0});
    Simulate(1.5f);
    EXPECT_EQ(speeds, 0);
    EXPECT_TRUE(distances.empty());
    EXPECT_TRUE(_car->CanDoDamage()) << "Its cooldown runs out all the same";

    SetCurrentPlayerVehicle(_car);
    Simulate(0.1f);
    EXPECT_GT(speeds, 0);
    ASSERT_EQ(distances.size(), 1u);
    // The jump made before the car was the player's is still included: the distance runs from the
    // last place that was counted, not from the moment of taking over.
    EXPECT_NEAR(distances[0], 5.0f, 0.01f);
    _car->GetTransform().SetPosition({10, 0, 0});
    Simulate(0.5f);
    EXPECT_EQ(distances.size(), 1u) << "Not twice in a second";
    // Brings the wait to 0.5 + 0.6 = 1.1 s, just past the second that must lie between two
    // reports.
    Simulate(0.6f);
    ASSERT_EQ(distances.size(), 2u);
    EXPECT_NEAR(distances[1], 5.0f, 0.01f);
}

TEST_F(Vehicles, ThePlayerRespawnsAtTheMissionsNearestPointThatStillExists)
{
    EXPECT_FALSE(Surroundings::PlayerRespawnPose({}));
    // Child positions are relative to the parent at x = 30, so Near stands at x = 10 and Gone at x
    // = 1. Gone would be the closest to the origin, which is why it is the one destroyed.
    const auto points =
        Content.Spawn(R"({"position": [30, 0, 0], "/Near": {"position": [-20, 0, 0]}, "/Gone": {"position": [-29, 0, 0]}})");
    Surroundings::RespawnPositions() = points->GetComponentsInChildren<Transform>();
    points->Find("Gone")->Destroy();
    // One step lets the destruction take effect. The list still refers to the dead point, and the
    // search has to pass over it.
    Simulate(0.02f);
    EXPECT_EQ(Surroundings::PlayerRespawnPose({})->Position, Vector3(10, 0, 0));
}

TEST_F(Vehicles, TheControllerDrivesFromTheControlsOnceTheyAppear)
{
    const auto controller = SceneObject::Create("Driver")->AddComponent<DefaultVehicleController>();
    // The vehicle is handed over before there are controls, so the controller has to look for them
    // later by itself.
    controller->SetControlledVehicle(_car);
    Simulate(0.1f);
    EXPECT_TRUE(_car->AutoBreaks());

    const auto controls = MakeRef<Controls>();
    IDrivingControls::SetCurrent(controls);
    // Time for the controller to find the new controls and connect. Signals raised before that
    // would have no listener.
    Simulate(0.1f);
    controls->VehicleAccelerateChanged.Raise(0.4f);
    controls->VehicleSteerChanged.Raise(-0.5f);
    Simulate(2.0f);
    EXPECT_GT(_car->GetDirSpeed(), 2.0f);
    EXPECT_EQ(_car->GetSteer(), -0.5f);

    controller->SetControlledVehicle(nullptr);
    // Letting go of the car must also drop the controller's listeners, or the old driver would go
    // on reacting to it.
    EXPECT_FALSE(_car->Stuck.HasListeners());
}

TEST_F(Vehicles, APauseFadesTheEngineToMuteAndStopsTheSkidAtOnce)
{
    const AudioDevice device{AudioDevice::Output::Memory};
    const auto sounds = Content
                            .Spawn(R"({"AudioSource": true,
        "SoundManager": {"MusicSource": ".", "EngineSource": "Engine", "AudioSource": ".", "SkidAudio": "Skid"},
        "/Engine": {"AudioSource": true}, "/Skid": {"AudioSource": {"Clip": "sounds/Click", "Loop": true}}})")
                            ->GetComponent<SoundManager>();
    const auto game = MakeRef<MenuOrGame>();
    Economy::GameInfo::Initialize(game);
    const auto controller = SceneObject::Create("Driver")->AddComponent<DefaultVehicleController>();
    const auto controls = MakeRef<Controls>();
    IDrivingControls::SetCurrent(controls);
    controller->SetControlledVehicle(_car);
    Simulate(0.1f);

    controls->VehicleAccelerateChanged.Raise(1.0f);
    Simulate(2.5f);
    // Steering and handbrake are applied at speed to force a drift; the assertion below makes sure
    // the skid sound has a reason to play before the pause is tested.
    controls->VehicleSteerChanged.Raise(0.6f);
    controls->VehicleHandbrakeChanged.Raise(true);
    Simulate(0.3f);
    ASSERT_TRUE(_car->VehiclePhysics()->IsAnyWheelInDrift());
    EXPECT_TRUE(sounds->SkidAudio->IsPlaying());
    const float driving = sounds->EngineSource->Volume;
    EXPECT_GT(driving, 0.5f);

    // The pause has two sides here: the game status, which the controller reads after Recompute,
    // and a time scale of zero, which freezes the physics.
    game->Current = Economy::GameStatus::GamePause;
    Economy::GameInfo::Recompute();
    FrameTime::SetScale(0.0f);
    Simulate(0.05f);
    // The wheels are frozen in their drift, so the skid sound can only have stopped because of the
    // pause. The engine is still fading, which shows that the fade does not depend on game time.
    EXPECT_TRUE(_car->VehiclePhysics()->IsAnyWheelInDrift()) << "Nothing moves while paused";
    EXPECT_FALSE(sounds->SkidAudio->IsPlaying());
    EXPECT_LT(sounds->EngineSource->Volume, driving);
    EXPECT_FALSE(sounds->EngineSource->Mute) << "It fades rather than stops";
    Simulate(1.0f);
    EXPECT_LT(sounds->EngineSource->Volume, 0.1f);
    EXPECT_TRUE(sounds->EngineSource->Mute);
    // The scale is global and would leave the tests that follow standing still.
    FrameTime::SetScale(1.0f);
}

TEST_F(Vehicles, TheControllerWearsTheTyresInADriftAndIsHeardCouplingATrailer)
{
    const auto sounds = MakeRef<SoundLog>();
    Economy::GameSounds::SetPlayer(sounds);
    Economy::PlayerDriftInfo& tyres = *Economy::CurrentPlayer().GetPlayerDriftInfo();
    // A drift mission has to be current before the drive, as the tyre health checked below belongs
    // to it.
    tyres.SetCurrentDriftMission(MakeRef<Economy::EmptyMission>());
    const auto controller = SceneObject::Create("Driver")->AddComponent<DefaultVehicleController>();
    const auto controls = MakeRef<Controls>();
    IDrivingControls::SetCurrent(controls);
    controller->SetControlledVehicle(_car);
    Simulate(0.1f);
    controls->VehicleAccelerateChanged.Raise(1.0f);
    Simulate(2.5f);
    controls->VehicleSteerChanged.Raise(0.6f);
    controls->VehicleHandbrakeChanged.Raise(true);
    Simulate(0.3f);
    EXPECT_LT(tyres.TiresHealth(), 1.0f);

    const auto trailer = Spawn("Trailer", {9, 0, 0});
    // Coupled and released without time between, so both sounds must come straight from the
    // signals and in this order.
    trailer->VehiclePhysics()->AttachToTractor(_car->VehiclePhysics(), false, false);
    trailer->VehiclePhysics()->DetachFromTractor();
    EXPECT_EQ(sounds->Played, (std::vector<std::string>{"OnTrailer", "OffTrailer"}));
}

TEST(EngineSound, ThePitchDropsAtAGearChangeAndRisesWithPower)
{
    const auto pitch = [](float power, float load) {
        // ToneOf takes the cube root of the load's share of 0.9, so this turns a load into that
        // argument and the cases below can be given as loads.
        return DefaultVehicleController::ToneOf(power, std::cbrt(load / 0.9f), 0.0f).Pitch;
    };
    // The change of gear lies between these two loads: the pitch falls from about 1.38 at 0.399 to
    // about 1.05 at 0.43. The last check shows that power beyond 50000 raises it no further.
    EXPECT_NEAR(pitch(20000, 0.399f), std::sqrt(1.8975f), 1e-3f);
    EXPECT_NEAR(pitch(20000, 0.43f), std::sqrt(1.1f), 1e-3f);
    EXPECT_EQ(pitch(50000, 0.2f), pitch(90000, 0.2f));
}

TEST(AmbientSound, TheChancePeaksAtTheBusiestHourAlsoAcrossMidnight)
{
    const SoundManager::SoundType dogs{.MaxActivityTime = 2.0f, .MinActivityTime = 14.0f};
    // The chance falls evenly from 1 at the busiest hour to 0 twelve hours away. 23:00 is three
    // hours before 2:00 across midnight, 1 - 3 / 12 = 0.75; counted without the wrap it would be
    // 21 hours away.
    for (const auto& [hour, chance] : {std::pair(14.0f, 0.0f), {23.0f, 0.75f}, {2.0f, 1.0f}, {8.0f, 0.5f}})
        EXPECT_FLOAT_EQ(dogs.ProbabilityAt(hour), chance) << hour;
}

TEST_F(Vehicles, ASkinCoversLaterPartsAndGoesWithItsObject)
{
    const auto shell = _car->VehiclePhysics()->BodyRenderer;
    const Ref<Material> plain = shell->GetMaterial();
    const char* skinJson = R"({"SkinUpgrade": {"Type": "Skin", "Colors": ["#f00", "#0f0"], "SecondColor": ["#00f"]}})";
    const auto skin = Content.Spawn(skinJson)->GetComponent<SkinUpgrade>();
    const auto bumper = Content.Spawn(
        R"({"BodyUpgrade": {"Type": "FrontBumper"}, "MeshRenderer": {"Mesh": "Cube", "Materials": "materials/Vehicle"}})");
    // The skin goes on before the bumper to show that parts added later are painted too. The index
    // 7 lies beyond the table of two colours and must end on its second, green.
    _car->InstallUpgrade(skin);
    _car->InstallUpgrade(bumper->GetComponent<BodyUpgrade>());
    skin->SetSelectedColor(7);

    const auto part = bumper->GetComponent<Renderer>();
    EXPECT_NE(shell->GetMaterial(), plain);
    EXPECT_EQ(part->GetMaterial(), shell->GetMaterial());
    EXPECT_EQ(part->GetColor(), Colors::Green);
    EXPECT_EQ(part->Properties().GetColor("_SecondColor"), Colors::Blue);
    // The bumper the car was built with is hidden while the upgrade takes its place, and has to
    // return when that is destroyed.
    EXPECT_FALSE(_car->GetObject().Find("Bumper")->IsActiveSelf());

    const auto twin = Spawn("Car", {9, 0, 0});
    twin->InstallUpgrade(Content.Spawn(skinJson)->GetComponent<SkinUpgrade>());
    // Held weakly so that the test does not keep the material alive itself. Both cars share one
    // material for the same skin, and it must vanish once the last skin using it is gone.
    const WeakRef<Material> shared = shell->GetMaterial();
    EXPECT_EQ(twin->VehiclePhysics()->BodyRenderer->GetMaterial(), shared);

    for (SceneObject* object : {&skin->GetObject(), bumper.Get(), &twin->GetObject()})
        object->Destroy();
    Simulate(0.1f);
    EXPECT_EQ(shell->GetMaterial(), plain);
    EXPECT_TRUE(_car->GetObject().Find("Bumper")->IsActiveSelf());
    EXPECT_FALSE(shared);
}

TEST_F(Vehicles, AMenuSwatchTakesItsColourOnlyFromWithinTheSkinsTable)
{
    Content.Write("Paint.json",
                  R"({"SkinUpgrade": {"Type": "Skin", "Colors": ["#f00", "#0f0", "#00f"], "ButtonColors": ["#f00", "#0f0"]}})");
    Content.Write("Bumper.json", R"({"BodyUpgrade": {"Type": "FrontBumper"}})");
    EXPECT_EQ(SkinUpgrade::FindButtonColor("Paint", 1), Colors::Green);
    // A paint with no swatch colour of its own, and a template that is no skin, leave the swatch as it is.
    for (const auto& [path, index] : {std::pair{"Paint", 2}, {"Paint", -1}, {"Bumper", 0}})
        EXPECT_FALSE(SkinUpgrade::FindButtonColor(path, index)) << path << " " << index;
}

TEST_F(Vehicles, OtherWheelsCarryTheCarUntilTheyAreTakenOff)
{
    // The node names tell what each wheel does: steering for the front pair, engine for the rear.
    // The wheelbarrow only shares the first letters and must not be taken for a fifth wheel.
    Content.Write("Big.json",
                  R"({"constants": {"tyre": {"scale": [0.3, 1, 1], "MeshRenderer": {"Mesh": "Cube"}}}, "/wheelbarrow": {},
        "/wheel_fl_steering": {"with": "$tyre", "position": [-0.8, 0.53, 1.3]}, "/wheel_fr_steering": {"with": "$tyre", "position": [0.8, 0.53, 1.3]},
        "/wheel_rl_engine": {"with": "$tyre", "position": [-0.8, 0.53, -1.3]}, "/wheel_rr_engine": {"with": "$tyre", "position": [0.8, 0.53, -1.3]}})");
    const auto make = [&] {
        return Content.Spawn(R"({"WheelsUpgrade": {"Type": "Wheels", "WheelUpgrade": "@Big"}})")->GetComponent<WheelsUpgrade>();
    };
    const auto& wheels = _car->VehiclePhysics()->Wheels;
    Simulate(2.0f);
    const float height = _car->CachedPosition().y;

    _car->InstallUpgrade(make());
    const auto second = make();
    // A second set replaces the first, so the count stays at four and the car is lifted by 0.15 m
    // once, not twice.
    _car->InstallUpgrade(second);
    Simulate(3.0f);
    ASSERT_EQ(wheels.size(), 4u);
    EXPECT_TRUE(wheels[0].IsSteeringWheel && !wheels[0].IsEngineWheel && wheels[3].IsEngineWheel);
    EXPECT_EQ(wheels[0].WheelTransform->GetObject().Name(), "flsteering");
    EXPECT_NEAR(_car->CachedPosition().y, height + 0.15f, 0.01f);

    second->GetObject().Destroy();
    Simulate(4.0f);
    // Removing the second set brings back the car's own wheels, not the first set. The count of
    // renderers shows that no tyre of either set stays behind.
    EXPECT_NEAR(_car->CachedPosition().y, height, 0.01f);
    EXPECT_EQ(_car->GetComponentsInChildren<MeshRenderer>().size(), 6u);
}

TEST_F(Vehicles, AParkedCarBlinksForAWhileAfterAHit)
{
    const auto light =
        Content
            .Spawn(
                R"({"position": [0, 1, 3], "BoxCollider": true, "StaticVehicle": {"Lights": "."}, "MeshRenderer": {"Mesh": "Quad"}})")
            ->GetComponent<Renderer>();
    EXPECT_EQ(light->GetColor().A, 0.0f);
    // A hit at once, within the first second of the parked car's life, when it must not react yet.
    // The wait inside Ram carries the next hit past that second.
    _car->VehiclePhysics()->Rigidbody()->SetVelocity({0, 0, 5});
    Simulate(0.3f);
    EXPECT_EQ(light->GetColor().A, 0.0f) << "Quiet in its first second";

    Ram(5.0f);
    EXPECT_GT(light->GetColor().A, 0.2f);
    Ram(5.0f);
    // The second Ram takes 1.1 + 0.3 s, and 1.6 s more make three seconds since the first ended.
    // The second hit is then less than two seconds old, so lamps that are dark prove it did not
    // restart the alarm.
    Simulate(1.6f);
    EXPECT_EQ(light->GetColor().A, 0.0f) << "Three seconds after the first hit, whatever came later";
}

TEST_F(Vehicles, AParkedCarOfTheTownShowsItsAlarmLightsOnlyWhileTheyBlink)
{
    const auto parked = Instantiate(Resources::RequireTemplate("Prefabs/Parked/Saloon_1"), {0, 0, 20}, Quaternion())
                            ->GetComponent<StaticVehicle>();
    std::vector<Handle<Renderer>> lights;
    // Inactive objects are searched too, so that lamps hidden until the alarm are found as well.
    for (const auto& renderer : parked->GetComponentsInChildren<Renderer>(Search::IncludeInactive))
        if (renderer->GetObject().Name() == "Alarm" || renderer->GetObject().Name() == "Front")
            lights.push_back(renderer);
    ASSERT_EQ(lights.size(), 2u);
    const auto shown = [&] {
        return std::ranges::count_if(lights, [](const Handle<Renderer>& light) { return light->IsEnabled(); });
    };
    EXPECT_EQ(shown(), 0);

    parked->StartRoutine(parked->Alarm());
    Simulate(0.5f); // The lamps are at their brightest
    EXPECT_EQ(shown(), 2);
    for (const Handle<Renderer>& light : lights)
    {
        EXPECT_GT(light->GetColor().A, 0.9f);
        EXPECT_NE(light->GetMaterial()->State.Blend, BlendMode::Opaque) << "so that they fade";
    }
    // Together with the half second above this is 3.1 s, just past the end of the alarm; the lamps
    // must be switched off again, not merely faded.
    Simulate(2.6f);
    EXPECT_EQ(shown(), 0);
}

TEST_F(Vehicles, AHaloShrinksAwayTowardsTheSide)
{
    const auto halo =
        Content.Spawn(R"({"MeshRenderer": {"Mesh": "Quad", "Materials": "materials/Additive"}, "LightBillboard": true})")
            ->GetComponent<LightBillboard>();
    // The same size at 85 degrees to either side shows that the sign does not matter, and beyond
    // the side, at 120 degrees, the halo is gone instead of growing again.
    for (const auto& [angle, scale] : {std::pair(0.0f, 1.0f), {85.0f, 0.611f}, {-85.0f, 0.611f}, {120.0f, 0.0f}})
    {
        halo->Face(FromEuler(0, angle, 0) * Axis::Forward);
        EXPECT_NEAR(halo->GetTransform().LocalScale().x, scale, 0.01f) << angle;
    }
}

TEST_F(Vehicles, AHaloOutOfTheCamerasReachIsLeftAsItIsAndFacesTheCameraInTheFrameThatBringsItNear)
{
    Transform& camera = Content.Spawn(R"({"Camera": {"IsMain": true, "FieldOfView": 33, "FarClip": 80}})")->GetTransform();
    Transform& glow =
        Content.Spawn(R"({"MeshRenderer": {"Mesh": "Quad", "Materials": "materials/Additive"}, "LightBillboard": true})")
            ->GetTransform();
    glow.SetPosition({0, 1, 0});
    // A dot product above 0.999 allows about 2.5 degrees between the halo's front and the
    // direction to the camera.
    const auto faces = [&] { return Dot(glow.Forward(), Normalized(camera.Position() - glow.Position())) > 0.999f; };

    camera.SetPosition({0, 1, -500});
    Simulate(0.1f);
    const Quaternion kept = glow.Rotation();
    EXPECT_FALSE(faces());
    // Seen from the halo the camera has moved a quarter turn, so a halo still being updated would
    // turn. The comparison is exact because the rotation must not be touched at all.
    camera.SetPosition({500, 1, 0});
    Simulate(0.1f);
    EXPECT_EQ(glow.Rotation(), kept) << "out of reach on every side";
    // Near enough to be seen from the corner of the camera's view, or just moved there, it faces the camera at once.
    for (const Vector3& place : {Vector3(0, 1, 95), Vector3(30, 1, 0), Vector3(-5, 40, -5), Vector3(0, 1, -90)})
    {
        camera.SetPosition(place);
        // Exactly one frame: turning a frame late would show the halo edge-on or askew just as it
        // comes into view.
        FrameLoop::Instance().RunFrame(FrameTime::FixedDelta);
        EXPECT_TRUE(faces()) << place.x << " " << place.y << " " << place.z;
    }
}

TEST_F(Vehicles, AHaloGlowsInTheGameAndIsBlendedOverTheMenu)
{
    const auto shaderOf = [](const char* material) { return Resources::Require<Material>(material)->GetShader(); };
    const auto game = MakeRef<MenuOrGame>();
    Economy::GameInfo::Initialize(game);
    const auto halo =
        Content.Spawn(R"({"MeshRenderer": {"Mesh": "Quad", "Materials": "materials/Additive"}, "LightBillboard": true})")
            ->GetComponent<Renderer>();
    // The pause comes after the menu to show that the halo returns to its glow, and that the menu
    // alone blends it, not every state outside the running game.
    for (const auto& [status, material] :
         {std::pair(Economy::GameStatus::Game, "materials/Autoryn/Sprites/Emission"),
          {Economy::GameStatus::MainMenu, "materials/Autoryn/Particles/OverlayParticleAlphaBlended"},
          {Economy::GameStatus::GamePause, "materials/Autoryn/Sprites/Emission"}})
    {
        game->Current = status;
        Economy::GameInfo::Recompute();
        EXPECT_EQ(halo->GetMaterial()->GetShader(), shaderOf(material)) << material;
    }
}

TEST_F(Vehicles, ACharacterWalksOnlyWhileItIsActivated)
{
    const auto human = Content
                           .Spawn(R"({"layer": "Character", "RigidBody": true, "CapsuleCollider": {"Center": [0, 1, 0]},
        "WalkingCharacter": true, "WalkController": true, "Ragdoll": true, "HumanVehicle": true,
        "HumanVehiclePhysics": {"Mass": 70, "WalkController": ".", "PuppetController": "."}})")
                           ->GetComponent<Vehicle>();
    // Given at a height of 2 m and found at zero: moving a person also sets them on the ground.
    human->MoveTO({20, 2, 0}, {});
    EXPECT_NEAR(human->GetTransform().Position().y, 0.0f, 1e-4f);
    EXPECT_THROW(human->VehiclePhysics()->AttachToTractor(_car->VehiclePhysics(), false, false), std::exception);

    // The inactive round goes first, while the person stands at x = 20. The same order to walk is
    // then given again, and only activation makes the difference of 5 m.
    for (const bool active : {false, true})
    {
        active ? human->VehiclePhysics()->Activate() : human->VehiclePhysics()->Deactivate();
        human->SetAccelerationAndDestination(-100.0f, {25, 0, 0});
        Simulate(4.0f);
        EXPECT_NEAR(human->GetTransform().Position().x, active ? 25.0f : 20.0f, 0.3f);
    }
}

TEST_F(Vehicles, TheTestGroupsTakeTurnsEveryHalfMinuteOfGameTime)
{
    const auto stage = Content.Spawn(R"({"/One": {}, "/Two": {},
        "VehiclePhysicsTestLogic": {"CarSet1": "One", "CarSet2": "Two"}})");
    const auto& one = *stage->Find("One");
    const auto& two = *stage->Find("Two");
    EXPECT_TRUE(!one.IsActiveSelf() && two.IsActiveSelf());

    Simulate(29.0f);
    EXPECT_FALSE(one.IsActiveSelf());
    // 29 + 1.5 = 30.5 s, just past the first change.
    Simulate(1.5f);
    EXPECT_TRUE(one.IsActiveSelf() && !two.IsActiveSelf());

    FrameTime::SetScale(0.0f);
    // Forty seconds at a scale of zero add no game time; a clock that ran on regardless would have
    // changed the groups here.
    Simulate(40.0f);
    FrameTime::SetScale(1.0f);
    EXPECT_TRUE(one.IsActiveSelf() && !two.IsActiveSelf());
    // The clock goes on from 30.5 s: 58.5 s is still within the second half minute, and the 2 s
    // after it lead to 60.5 and the change back.
    Simulate(28.0f);
    EXPECT_TRUE(one.IsActiveSelf());
    Simulate(2.0f);
    EXPECT_TRUE(!one.IsActiveSelf() && two.IsActiveSelf());
}
}
}
