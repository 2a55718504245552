#include "economy/city/GameSounds.h"
#include "platform/base/Describe.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/location/Location.h"
#include "world/interface/IMissionHud.h"
#include "world/navigation/NavigationSystem.h"
#include "world/navigation/graph/WaypointsRoot.h"
#include "world/navigation/search/PathFinder.h"
#include "world/support/TestRoads.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/DriftCamera.h"
#include "world/vehicles/effects/EffectSpawners.h"
#include "world/vehicles/physics/WheelVehiclePhysicsWP7.h"
#include "world/visuals/VisualsFixture.h"

namespace Autoryn::World
{
namespace
{
using namespace Economy;

constexpr std::string_view CarTemplate = R"({
  "constants": {"wheel": {"/Spin": {"scale": [0.25, 0.66, 0.66], "MeshRenderer": {"Mesh": "Cube"}}}},
  "layer": "Vehicles", "position": [0, 0.1, 0], "RigidBody": true,
  "WheelVehiclePhysicsWP7": {"Mass": 1300, "MaxSpeed": 16, "EnginePower": 22000, "CenterOfMass": "CenterOfMass", "BodyRenderer": "Body",
    "WheelsRoot": "Wheels", "HeadLights": "Lamps", "Wheels": [["FL", false, true], ["FR", false, true], ["RL", true], ["RR", true]]},
  "Vehicle": true, "ParticleEffectsVehicleWheelsSpawner": true, "SkidMarkEffectsSpawner": true,
  "/Body": {"position": [0, 0.8, 0], "scale": [1.8, 1, 4.2], "MeshRenderer": {"Mesh": "Cube"}, "BoxCollider": true},
  "/CenterOfMass": {"position": [0, 0.35, 0]}, "/Lamps": {},
  "/Wheels": {"/FL": {"with": "$wheel", "position": [-0.8, 0.5, 1.3]}, "/FR": {"with": "$wheel", "position": [0.8, 0.5, 1.3]},
              "/RL": {"with": "$wheel", "position": [-0.8, 0.5, -1.3]}, "/RR": {"with": "$wheel", "position": [0.8, 0.5, -1.3]}}})";

struct SoundLog final : ISoundPlayer
{
    void PlaySound(const std::string& name, float) override { Played.push_back(name); }
    std::vector<std::string> ManOuchSoundNames() const override { return {}; }

    std::vector<std::string> Played;
};

struct PausableGame : IGameStateSource
{
    GameStatus Status() const override { return Paused ? GameStatus::GamePause : GameStatus::Game; }
    GameMode Mode() const override { return GameMode::Freeride; }
    bool IsSplashScreen() const override { return false; }
    bool IsTiresBurnedStateActive() const override { return false; }
    Ref<IMission> SelectedMission() const override { return {}; }

    bool Paused = false;
};

/// Tells the drift camera where a mission's parking places are.
struct Bays final : Component, IDriftCameraHost
{
    std::vector<Handle<Transform>> MissionParkings() const override { return Places; }
    void WhenMissionCloses(std::function<void()>) override {}

    std::vector<Handle<Transform>> Places;
};

AUTORYN_REGISTER(Bays, Component);

/// The driving screen, as far as the drift camera asks about it: whether the instructor speaks over it.
struct Instructor final : Component, IMissionHud
{
    void SetRestartButtonActive(bool) override {}
    void SetHandbrakeEnabled(bool) override {}
    bool IsInstructorSpeaking() const override { return Speaks; }
    TutorialTargets GetWheelControlTooltipTutorialTargets() const override { return {}; }
    TutorialTargets GetThrottleControlTooltipTutorialTargets() const override { return {}; }
    TutorialTargets GetHandbrakeControlTooltipTutorialTargets() const override { return {}; }
    TutorialTarget GetMiniMapTooltipTutorialTarget() const override { return {}; }
    TutorialTarget GetSettingsButtonTooltipTutorialTarget() const override { return {}; }
    TutorialTarget GetRestartButtonTooltipTutorialTarget() const override { return {}; }
    TutorialTarget GetCameraModeButtonTooltipTutorialTarget() const override { return {}; }

    bool Speaks = false;
};

AUTORYN_REGISTER(Instructor, Component);

/// A car at rest on asphalt, heading along +z, with the game camera behind it.
struct Driving : VisualsFixture
{
    Driving()
    {
        GameInfo::Initialize(Game);
        Ground =
            Content
                .Spawn(
                    R"({"layer": "Ground", "BoxCollider": {"Center": [0, -1, 0], "Size": [900, 2, 900], "Material": "physics/Asphalt"}})")
                ->GetComponent<Collider>();
        Car = Content.Spawn(CarTemplate)->GetComponent<Vehicle>();
        Model = Car->VehiclePhysics();
        Follower->SetTargetVehicleObjectGameView(Car, false);
        Follower->SetEnabled(true);
        RunFor(2.0f);
        Follower->BeginAnimatingMissionStart();
    }

    void Drive(float seconds, float throttle, float steer = 0.0f)
    {
        Model->Steer(steer);
        Model->Accelerate(throttle);
        RunFor(seconds);
    }

    void SetPaused(bool paused)
    {
        Game->Paused = paused;
        FrameTime::SetScale(paused ? 0.0f : 1.0f);
        GameInfo::Recompute();
    }

    Vector3 EyePosition() const { return Eye->GetTransform().Position(); }
    Vector3 CarInView() const { return Eye->WorldToViewportPoint(Car->GetTransform().Position()); }
    /// The ground 3 m behind the car's tail, on the screen.
    Vector3 BehindInView() const { return Eye->WorldToViewportPoint(Car->GetTransform().TransformPoint({0.0f, 0.0f, -5.1f})); }
    static CameraSettings& Settings() { return *PlayerManager::Settings()->GetCameraSettings(); }

    Ref<PausableGame> Game = MakeRef<PausableGame>();
    Handle<CameraMovement> Follower = CameraMovement::Instance();
    Handle<Collider> Ground;
    Handle<Vehicle> Car;
    Handle<IVehiclePhysics> Model;
};

TEST_F(Driving, TheCameraPositionSettingMovesAlongItsCurve)
{
    const Vector4 rows[] = {
        {0, 17.85f, 11.45f, 33.3f}, {0.5f, 17.85f, 20.45f, 23.3f}, {0.75f, 16.47f, 26.47f, 25.8f}, {1, 0, 33.5f, 33.3f}};
    for (const Vector4& row : rows)
    {
        Settings().SetCameraNormalizedPosition(row.x);
        Follower->BeginAnimatingMissionStart();
        EXPECT_LT(Distance(Vector3(Follower->Radius(), Follower->Height(), Follower->ZoomCamera()), {row.y, row.z, row.w}), 0.02f)
            << row.x;
        EXPECT_LE(EyePosition().z, 0.01f);
    }
}

TEST_F(Driving, AnUprightScreenSeesAsFarToTheSidesAsALandscapeOneUpToALimit)
{
    // The car's share of the width, seen from the start of a mission on a screen of that aspect.
    const auto carShare = [&](float aspect) {
        Eye->SetAspect(aspect);
        Follower->BeginAnimatingMissionStart();
        float left = 1.0f, right = 0.0f;
        for (const float x : {-0.9f, 0.9f})
            for (const float z : {-2.1f, 2.1f})
            {
                const float viewport = Eye->WorldToViewportPoint(Car->GetTransform().TransformPoint({x, 1.3f, z})).x;
                left = std::min(left, viewport);
                right = std::max(right, viewport);
            }
        return right - left;
    };
    const auto halfWidth = [&] { return std::tan(Eye->FieldOfView * 0.5f * DegreesToRadians) * Eye->Aspect(); };
    const float landscape = carShare(16.0f / 9.0f);
    const float landscapeHalfWidth = halfWidth();
    EXPECT_NEAR(Eye->FieldOfView, 23.3f, 0.01f) << "A landscape screen keeps the curve's field of view";
    EXPECT_NEAR(carShare(1.0f), landscape * 16.0f / 9.0f, 0.01f) << "A square one too";

    const float upright = carShare(9.0f / 16.0f);
    EXPECT_NEAR(upright, landscape, landscape * 0.05f) << "720x1280 sees as much of the sides as 1280x720";
    EXPECT_NEAR(halfWidth(), landscapeHalfWidth, 0.001f);
    EXPECT_NEAR(Follower->ZoomCamera(), 23.3f, 0.01f) << "The curve's own value stays as it is";
    EXPECT_TRUE(Rect(0, 0, 1, 1).Contains(Vector2(CarInView())));

    carShare(9.0f / 20.0f);
    EXPECT_NEAR(Eye->FieldOfView, 90.0f, 0.01f) << "A taller screen stops at the limit";
    for (const float zoom : {20.0f, 40.0f})
        EXPECT_GT(CameraMovement::UprightFieldOfView(zoom, 0.99f), zoom - 0.01f) << "No jump below the square";
    EXPECT_NEAR(CameraMovement::UprightFieldOfView(33.3f, 0.99f), 33.3f, 0.7f);
}

TEST_F(Driving, TheCarStaysInViewInBothModes)
{
    for (bool topDown : {false, true})
    {
        Settings().SetCameraMode(topDown);
        for (const Vector2& input : {Vector2(1, 0), Vector2(1, 1), Vector2(-1, 0), Vector2(-1, -1)})
        {
            for (int step = 0; step < 20; ++step)
            {
                Drive(0.25f, input.x, input.y);
                ASSERT_TRUE(Rect(0, 0, 1, 1).Contains(Vector2(CarInView()))) << topDown << " at " << input.x << ", " << input.y;
            }
        }
    }
    EXPECT_NEAR(EyePosition().y, 43.5f, 0.2f);
    EXPECT_LT(Angle(Eye->GetTransform().Forward(), Axis::Down), 0.1f);
}

TEST_F(Driving, TheTopViewWidensWithSpeedAsMuchBehindALongVehicleAsBehindACar)
{
    const auto sounds = MakeRef<SoundLog>();
    GameSounds::SetPlayer(sounds);
    Settings().SetCameraMode(true);
    Follower->ChangeCameraMode(true);
    EXPECT_EQ(sounds->Played, std::vector<std::string>{"CameraSwitch"}) << "Only a real change is heard";
    EXPECT_NEAR(Follower->ZoomCamera(), 25.0f, 0.01f);

    // The speed memory stays within 7 x (3.5 m / the length)^3, counted no longer than 4.2 m, and 7 of it widens the view by
    // 10 degrees.
    std::string longer(CarTemplate);
    longer.replace(longer.find(R"("Mass")"), 0, R"("Length": 7, )");
    const auto rig = Content.Spawn(longer)->GetComponent<Vehicle>();
    rig->GetTransform().SetPosition({10, 0.1f, 0});
    for (const auto& [car, widening] :
         {std::pair(Car, 10.0f * std::pow(3.5f / 4.2f, 3.0f)), std::pair(rig, 10.0f * std::pow(3.5f / 4.2f, 3.0f))})
    {
        Follower->SetTargetVehicleObjectGameView(car, true);
        car->Accelerate(1.0f);
        RunFor(6.0f);
        EXPECT_GT(car->GetDirSpeed(), 10.0f);
        EXPECT_NEAR(Follower->ZoomCamera(), 25.0f + widening, 0.02f) << car->VehiclePhysics()->Length();
        car->Accelerate(0.0f);
    }
}

TEST_F(Driving, AFixedTypeLeavesTheCameraWhereItIsAndTheFreeOneKeepsItsPlace)
{
    Settings().SetCameraType(EnumCameraType::ForwardRight);
    EXPECT_EQ(Follower->AngleXZ(), 45.0f);
    const Vector3 still = EyePosition();
    Drive(1.0f, 1.0f);
    EXPECT_EQ(EyePosition(), still);

    Settings().SetCameraType(EnumCameraType::FreeMove);
    Follower->SetAngleXZ(90.0f);
    Follower->SetRadius(8.0f);
    Follower->SetHeight(12.0f);
    Settings().SetCameraType(EnumCameraType::Left);
    EXPECT_EQ(Follower->AngleXZ(), 270.0f);
    Settings().SetCameraType(EnumCameraType::FreeMove);
    Drive(0.5f, 0.0f);
    const Transform& car = Car->GetTransform();
    EXPECT_LT(Distance(EyePosition(), car.Position() + WithY(car.Right() * 8.0f, 12.0f)), 0.05f);
    EXPECT_LT(Distance(Vector2(CarInView()), {0.5f, 0.5f}), 0.05f);
}

TEST_F(Driving, AWallBehindPullsTheCameraIn)
{
    Content.Spawn(R"({"position": [0, 20, -6.5], "BoxCollider": {"Size": [10, 40, 1]}})");
    RunFor(3.0f);
    EXPECT_NEAR(Follower->Radius(), 5.0f, 0.1f);
}

TEST_F(Driving, OnlyARealKnockShakesAndAPauseDoesNotStoreItUp)
{
    const Vector3 rest = EyePosition();
    Follower->ShakeCurve = {};
    Follower->ShakeForceMult = 1.0f;
    Follower->OnTargetCollision({.Other = Ground, .Impulse = Axis::Right * (0.05f * Model->Mass())});
    EXPECT_FALSE(Input::TakeVibration());

    Follower->OnTargetCollision({.Other = Ground, .Impulse = Axis::Right * (4.0f * Model->Mass())});
    EXPECT_TRUE(Input::TakeVibration());
    RunFor(0.1f);
    EXPECT_NEAR(EyePosition().x - rest.x, -2.0f, 0.05f);

    SetPaused(true);
    RunFor(0.5f);
    SetPaused(false);
    for (int frame = 0; frame < 100; ++frame)
    {
        RunFor(0.02f);
        ASSERT_GT(EyePosition().x - rest.x, -2.05f);
    }
    EXPECT_LT(Distance(EyePosition(), rest), 0.1f);
}

TEST_F(Driving, TheFinishRisesInRealTimeAndPlayGlidesBack)
{
    const float rest = EyePosition().y;
    SetPaused(true);
    Follower->OnMissionFinish(true);
    RunFor(5.0f);
    EXPECT_NEAR(EyePosition().y, rest + 7.5f, 0.1f);

    SetPaused(false);
    RunFor(0.3f);
    EXPECT_GT(EyePosition().y, rest + 3.0f);
    RunFor(2.0f);
    EXPECT_NEAR(EyePosition().y, rest, 0.1f);
}

TEST_F(Driving, TheModeButtonSwitchesBetweenTheDriftViewAndTheGameCamera)
{
    const auto drift = Content.Spawn(R"({"DriftCamera": false})")->GetComponent<DriftCamera>();
    drift->SetInUse(true);
    drift->RandomizeRotation();
    RunFor(8.0f);
    const float leastDepth = 0.5f * DriftCamera::LeastViewHeight / std::tan(Eye->FieldOfView * 0.5f * DegreesToRadians);
    EXPECT_LT(Distance(CarInView(), {0.42f, 0.55f, leastDepth}), 0.05f) << "Alone, the car is seen above the controls";
    const float wide = CameraMovement::UprightFieldOfView(DriftCamera::FieldOfView, Eye->Aspect());
    EXPECT_EQ(std::pair(Eye->FarClip, Eye->FieldOfView), std::pair(100.0f, wide));

    Settings().SetCameraMode(!Settings().CameraMode());
    EXPECT_TRUE(Follower->IsEnabled() && Eye->IsEnabled() && Eye->FarClip == 80.0f && Eye->FieldOfView != wide);
    Settings().SetCameraMode(!Settings().CameraMode());
    EXPECT_TRUE(!Follower->IsEnabled() && Eye->IsEnabled() && Eye->FarClip == 100.0f && Eye->FieldOfView == wide);

    drift->Dispose();
    RunFor(0.1f);
    EXPECT_TRUE(Follower->IsEnabled() && !drift);
    EXPECT_FALSE(Settings().CameraMode());
}

TEST_F(Driving, TheDriftViewKeepsTheCarAndItsBayInSightAboveTheControlsAndSeesAroundThem)
{
    const Handle<Instructor> instructor = Content.Spawn(R"({"Instructor": true})")->GetComponent<Instructor>();
    IMissionHud::SetCurrent(instructor);
    const Handle<Bays> host = Content.Spawn(R"({"Bays": true})")->GetComponent<Bays>();
    // A bay is framed by what is painted on it.
    const Handle<SceneObject> bay =
        Content.Spawn(R"({"position": [0, 0, 0], "/Paint": {"scale": [2.6, 0.02, 5.2], "MeshRenderer": {"Mesh": "Cube"}}})");
    host->Places = {&bay->GetTransform(), &Content.Spawn(R"({"active": false, "position": [300, 0, 0]})")->GetTransform()};
    // Clear of the controls, the buttons, the map and, while he speaks, the instructor; across the screen and upright.
    struct Row
    {
        float Aspect;
        bool Speaks;
        Rect Framed;
        Rect Wider; // While he speaks, where a bay too far to frame with the car large is framed from lower down
    };
    const Rect landscapeSilent = Rect::FromMinMax({0.08f, 0.24f}, {0.76f, 0.86f});
    const Rect uprightSilent = Rect::FromMinMax({0.04f, 0.26f}, {0.96f, 0.78f});
    const Row rows[] = {
        // In a landscape down to the bottom of the screen; upright, in the frame that he leaves once silent.
        {16.0f / 9.0f, true, Rect::FromMinMax({0.08f, 0.24f}, {0.76f, 0.68f}), Rect::FromMinMax({0.08f, 0.03f}, {0.76f, 0.68f})},
        {16.0f / 9.0f, false, landscapeSilent, landscapeSilent},
        // Upright, a far place is framed down to the controls and up to below where he steps aside to.
        {9.0f / 16.0f, true, Rect::FromMinMax({0.04f, 0.40f}, {0.96f, 0.68f}), Rect::FromMinMax({0.04f, 0.26f}, {0.96f, 0.63f})},
        {9.0f / 16.0f, false, uprightSilent, uprightSilent},
    };
    Rect framed;
    const auto inFrame = [&](const Transform& place, Vector2 halfSize) {
        for (const float x : {-halfSize.x, halfSize.x})
            for (const float z : {-halfSize.y, halfSize.y})
                if (!framed.Contains(Vector2(Eye->WorldToViewportPoint(place.TransformPoint({x, 0.0f, z})))))
                    return false;
        return true;
    };

    // The bay just behind the car, beside it, and far off; the view from the front, the side and at a slant.
    for (const Row& row : rows)
        for (const Vector3& offset : {Vector3(0, 0, -3), Vector3(8, 0, 2), Vector3(-12, 0, -8)})
            for (const Vector3& rotation : {Vector3(62, 0, 0), Vector3(62, 90, 0), Vector3(75, 225, 0)})
            {
                SCOPED_TRACE(fmt::format("aspect {}, {}, bay at {} {}, view from {} {}", row.Aspect,
                                         row.Speaks ? "speaking" : "silent", offset.x, offset.z, rotation.x, rotation.y));
                Eye->SetAspect(row.Aspect);
                instructor->Speaks = row.Speaks;
                framed = row.Framed;
                bay->GetTransform().SetPosition(offset);
                const auto drift = Content.Spawn(R"({"DriftCamera": false})")->GetComponent<DriftCamera>();
                drift->SetInUse(true);
                drift->TargetRotation = FromEuler(rotation);
                drift->InstantMoveToTarget();
                // The larger frame for a far bay is glided into while he speaks.
                RunFor(row.Speaks ? 1.5f : 0.5f);
                if (!inFrame(Car->GetTransform(), {0.9f, 2.1f}) || !inFrame(bay->GetTransform(), {1.3f, 2.6f}))
                    framed = row.Wider;
                EXPECT_TRUE(inFrame(Car->GetTransform(), {0.9f, 2.1f}));
                EXPECT_TRUE(inFrame(bay->GetTransform(), {1.3f, 2.6f}));
                const float seenHeight = 2.0f * CarInView().z * std::tan(Eye->FieldOfView * 0.5f * DegreesToRadians);
                EXPECT_GT(seenHeight, DriftCamera::LeastViewHeight - 1.0f) << "Metres of ground seen around the car";
                // Far apart, the two fill the framed part along one side or the other.
                Vector2 low(1.0f);
                Vector2 high(0.0f);
                for (const auto& [place, half] :
                     {std::pair(&Car->GetTransform(), Vector2(0.9f, 2.1f)), std::pair(&bay->GetTransform(), Vector2(1.3f, 2.6f))})
                    for (const float x : {-half.x, half.x})
                        for (const float z : {-half.y, half.y})
                        {
                            const Vector2 point(Eye->WorldToViewportPoint(place->TransformPoint({x, 0.0f, z})));
                            low = glm::min(low, point);
                            high = glm::max(high, point);
                        }
                const Vector2 fill = (high - low) / framed.Size();
                if (offset.x < -10.0f)
                {
                    EXPECT_GT(std::max(fill.x, fill.y), 0.75f) << "Shares of the framed part's width and height that they span";
                }
                drift->Dispose();
                RunFor(0.1f);
            }
}

// The frame is larger while the instructor is silent; the view glides from one to the other, and a short pause between two
// remarks leaves it where it is: it zoomed in and out between remarks while the car stood by its bay.
TEST_F(Driving, TheDriftViewGlidesBetweenItsFramesAndHoldsThroughAPauseBetweenRemarks)
{
    Eye->SetAspect(16.0f / 9.0f);
    const Handle<Instructor> instructor = Content.Spawn(R"({"Instructor": true})")->GetComponent<Instructor>();
    IMissionHud::SetCurrent(instructor);
    const Handle<Bays> host = Content.Spawn(R"({"Bays": true})")->GetComponent<Bays>();
    const Handle<SceneObject> bay = Content.Spawn(R"({"position": [-12, 0, -8]})");
    host->Places = {&bay->GetTransform()};
    instructor->Speaks = true;
    const auto drift = Content.Spawn(R"({"DriftCamera": false})")->GetComponent<DriftCamera>();
    drift->SetInUse(true);
    drift->TargetRotation = FromEuler(62.0f, 0.0f, 0.0f);
    drift->InstantMoveToTarget();
    RunFor(3.0f);
    const auto distance = [&] { return Distance(Eye->GetTransform().Position(), Car->GetTransform().Position()); };
    const float speaking = distance();

    instructor->Speaks = false;
    RunFor(0.5f);
    instructor->Speaks = true;
    RunFor(0.5f);
    EXPECT_NEAR(distance(), speaking, 0.01f * speaking) << "Metres from the car after half a second's pause";

    instructor->Speaks = false;
    float largestStep = 0.0f;
    for (float time = 0.0f; time < 5.0f; time += 0.1f)
    {
        const float was = distance();
        RunFor(0.1f);
        largestStep = std::max(largestStep, std::abs(distance() - was));
    }
    const float silent = distance();
    EXPECT_LT(silent, 0.85f * speaking) << "The silent frame is the larger, and the view comes closer";
    EXPECT_LT(largestStep, 0.12f * (speaking - silent)) << "Metres in a tenth of a second, of " << speaking - silent;
    drift->Dispose();
}

// A tip stands the game still while the instructor's remarks come and go, and the view cannot glide meanwhile: the changes
// of frame must not shift it on away from where it is going. Each remark made over such a pause took the camera some 40 m
// further down, and after two it looked up at the sky from under the town.
TEST_F(Driving, TheDriftViewStaysOverTheTownThroughRemarksMadeWhileTheGameStandsStill)
{
    Eye->SetAspect(16.0f / 9.0f);
    const Handle<Instructor> instructor = Content.Spawn(R"({"Instructor": true})")->GetComponent<Instructor>();
    IMissionHud::SetCurrent(instructor);
    const Handle<Bays> host = Content.Spawn(R"({"Bays": true})")->GetComponent<Bays>();
    const Handle<SceneObject> bay = Content.Spawn(R"({"position": [-18, 0, 20]})");
    host->Places = {&bay->GetTransform()};
    const auto drift = Content.Spawn(R"({"DriftCamera": false})")->GetComponent<DriftCamera>();
    drift->SetInUse(true);
    drift->TargetRotation = FromEuler(62.0f, 0.0f, 0.0f);
    drift->InstantMoveToTarget();
    RunFor(3.0f);
    const auto height = [&] { return EyePosition().y - Car->GetTransform().Position().y; };
    const float silentHeight = height();
    ASSERT_GT(silentHeight, 10.0f);

    SetPaused(true);
    for (int remark = 1; remark <= 3; ++remark)
    {
        SCOPED_TRACE(fmt::format("after remark {} over the pause", remark));
        instructor->Speaks = true;
        RunFor(2.0f);
        instructor->Speaks = false;
        RunFor(3.0f);
        EXPECT_GT(height(), 0.9f * silentHeight) << "Metres above the car";
        const Vector3 car = CarInView();
        EXPECT_GT(car.z, 0.0f);
        EXPECT_TRUE(Rect::FromMinMax({0.0f, 0.0f}, {1.0f, 1.0f}).Contains(Vector2(car)));
    }
    SetPaused(false);
    RunFor(5.0f);
    EXPECT_NEAR(height(), silentHeight, 0.05f * silentHeight) << "Back on the silent frame once the game runs";
    drift->Dispose();
}

// As the view from above takes over it turns to its heading slowly, not a quarter turn in a second or two; and a bay far
// from the car is left out of the framing rather than take the camera past its far clip, where the town vanished.
TEST_F(Driving, TheDriftViewTurnsSteadilyAndKeepsTheCarAndTheTownInSightWhateverTheBaysDistance)
{
    Eye->SetAspect(16.0f / 9.0f);
    const Handle<Bays> host = Content.Spawn(R"({"Bays": true})")->GetComponent<Bays>();
    const Handle<SceneObject> bay = Content.Spawn(R"({"position": [0, 0, 0]})");
    host->Places = {&bay->GetTransform()};
    const auto heading = [&] { return ToEuler(LookRotation(WithY(Eye->GetTransform().Forward(), 0.0f), Axis::Up)).y; };

    const auto drift = Content.Spawn(R"({"DriftCamera": false})")->GetComponent<DriftCamera>();
    drift->TargetRotation = FromEuler(62.0f, 90.0f, 0.0f);
    bay->GetTransform().SetPosition({-6.0f, 0.0f, 4.0f});
    drift->SetEnabled(true);
    for (float time = 0.0f; time < 7.0f; time += 0.1f)
    {
        const float was = heading();
        RunFor(0.1f);
        EXPECT_LT(std::abs(DeltaAngle(was, heading())), 0.1f * DriftCamera::HeadingTurnRate + 0.5f) << time << " s";
    }
    EXPECT_LT(Angle(Eye->GetTransform().Rotation(), drift->TargetRotation), 1.0f);

    for (const float far : {10.0f, 30.0f, 60.0f, 120.0f})
    {
        SCOPED_TRACE(fmt::format("the bay {} m off", far));
        bay->GetTransform().SetPosition({0.0f, 0.0f, -far});
        RunFor(3.0f);
        const Vector3 car = CarInView();
        EXPECT_TRUE(Rect::FromMinMax({0.0f, 0.0f}, {1.0f, 1.0f}).Contains(Vector2(car)));
        EXPECT_LT(car.z, 0.7f * Eye->FarClip) << "Metres from the camera to the car";
        const Vector3 place = Eye->WorldToViewportPoint(bay->GetTransform().Position());
        if (far < 20.0f)
        {
            EXPECT_TRUE(Rect::FromMinMax({0.0f, 0.0f}, {1.0f, 1.0f}).Contains(Vector2(place)));
        }
    }
    drift->SetEnabled(false);
}

// While the instructor is silent and the car is being manoeuvred, the view widens towards a bay only as far as it still
// shows the car at least a ninth of the screen's shorter side long: framed whole from across a court, the bay took the car
// down to about 40 px at 1280x720. A car that is smaller than that alone is not made smaller still; while he speaks, the
// bay he asks for is framed from lower down on the screen, with the car nearly as large.
TEST_F(Driving, TheDriftViewKeepsTheCarLargeEnoughToSeeWhileTheInstructorIsSilent)
{
    const Handle<Instructor> instructor = Content.Spawn(R"({"Instructor": true})")->GetComponent<Instructor>();
    IMissionHud::SetCurrent(instructor);
    const Handle<Bays> host = Content.Spawn(R"({"Bays": true})")->GetComponent<Bays>();
    const Handle<SceneObject> bay = Content.Spawn(R"({"active": false, "position": [0, 0, -30]})");
    host->Places = {&bay->GetTransform()};
    std::string kart(CarTemplate);
    kart.replace(kart.find(R"("Mass")"), 0, R"("Length": 1.2, )");
    const Handle<Vehicle> small = Content.Spawn(kart)->GetComponent<Vehicle>();
    small->GetTransform().SetPosition({40.0f, 0.1f, 0.0f});
    RunFor(1.0f);
    // The car's length on the screen in shares of its shorter side, and the camera's distance from the car.
    const auto seen = [&](const Vehicle& car) {
        const Transform& body = car.GetTransform();
        const float half = 0.5f * car.VehiclePhysics()->Length();
        const Vector3 nose = Eye->WorldToViewportPoint(body.TransformPoint({0.0f, 0.0f, half}));
        const Vector3 tail = Eye->WorldToViewportPoint(body.TransformPoint({0.0f, 0.0f, -half}));
        const float length = glm::length(Vector2((nose.x - tail.x) * Eye->Aspect(), nose.y - tail.y));
        return std::pair(length / std::min(Eye->Aspect(), 1.0f), Distance(EyePosition(), body.Position()));
    };
    const auto view = [&](const Handle<Vehicle>& car, float aspect, bool speaks, bool withBay) {
        Eye->SetAspect(aspect);
        instructor->Speaks = speaks;
        bay->GetTransform().SetPosition(car->GetTransform().Position() + Vector3(-4.0f, 0.0f, -14.0f));
        bay->SetActive(withBay);
        Follower->SetTargetVehicleObjectGameView(car, false);
        const auto drift = Content.Spawn(R"({"DriftCamera": false})")->GetComponent<DriftCamera>();
        drift->SetInUse(true);
        drift->TargetRotation = FromEuler(62.0f, 0.0f, 0.0f);
        drift->InstantMoveToTarget();
        RunFor(4.0f);
        const auto result = seen(*car);
        drift->Dispose();
        RunFor(0.1f);
        return result;
    };
    for (const float aspect : {16.0f / 9.0f, 9.0f / 16.0f})
    {
        SCOPED_TRACE(fmt::format("aspect {}", aspect));
        const auto [alone, near] = view(Car, aspect, false, false);
        const auto [silent, silentFar] = view(Car, aspect, false, true);
        const auto [speaking, speakingFar] = view(Car, aspect, true, true);
        EXPECT_GT(alone, DriftCamera::LeastVehicleShare);
        EXPECT_GT(silent, DriftCamera::LeastVehicleShare - 0.003f);
        EXPECT_GT(silentFar, near + 5.0f) << "The view still goes towards the bay";
        EXPECT_GT(speaking, DriftCamera::LeastVehicleShareSpeaking - 0.003f) << "Framed with the bay he asks for";
        EXPECT_GT(speakingFar, near + 5.0f) << "The view still goes towards the bay while he speaks";

        const auto [smallAlone, smallNear] = view(small, aspect, false, false);
        const auto [smallSilent, smallFar] = view(small, aspect, false, true);
        EXPECT_LT(smallAlone, DriftCamera::LeastVehicleShare);
        EXPECT_NEAR(smallFar, smallNear, 0.1f) << "Metres from the camera to a car already below the least size";
        EXPECT_NEAR(smallSilent, smallAlone, 0.002f);
    }
}

/// Puts the roads on the navigator, where the chase view looks them up.
void Navigate(const Testing::TestRoads& roads)
{
    const Handle<SceneObject> service = SceneObject::Create("Roads");
    service->AddComponent<PathFinder>();
    const Handle<WaypointsRoot> graph = SceneObject::Create("Waypoints")->AddComponent<WaypointsRoot>();
    graph->Graph = roads.Graph;
    service->AddComponent<NavigationSystem>()->Initialize(MakeRef<Location>(), graph);
}

/// Degrees from the screen's vertical to a line on the ground from `point` the way of `direction`, as the view draws it;
/// positive leans right.
float DrawnAngle(const Camera& eye, const Vector3& point, const Vector3& direction)
{
    const Vector3 from = eye.WorldToViewportPoint(point), to = eye.WorldToViewportPoint(point + direction * 4.0f);
    return std::atan2((to.x - from.x) * eye.Aspect(), to.y - from.y) * RadiansToDegrees;
}

// Following the car, the view from above turned with every move of it in a car park; turned to a heading of its own, it
// swung a quarter turn as the car entered one, and showed the car nose down the screen, where its nose could not be told
// from its tail; brought round by time after a car that stayed a little off it, it turned between a player's looks after
// each small move in a bay. It keeps the chase view's heading through small moves and turns on the spot, and near the bay
// whatever the car does, and comes round slowly behind a car that has driven off on a new way.
TEST_F(Driving, FollowingTheCarTheDriftViewKeepsItsHeadingThroughSmallMovesAndComesRoundBehindACarThatTurnedAway)
{
    Eye->SetAspect(16.0f / 9.0f);
    const Handle<Bays> host = Content.Spawn(R"({"Bays": true})")->GetComponent<Bays>();
    const Handle<SceneObject> bay = Content.Spawn(R"({"position": [-6, 0, 4]})");
    host->Places = {&bay->GetTransform()};
    const auto heading = [&] {
        const Vector3 view = Eye->GetTransform().Forward() + Eye->GetTransform().Up();
        return std::atan2(view.x, view.z) * RadiansToDegrees;
    };
    const Vector3 at = Car->GetTransform().Position();
    const auto watch = [&](float seconds, float from, float most) {
        for (float time = 0.0f; time < seconds; time += 0.1f)
        {
            RunFor(0.1f);
            EXPECT_LT(std::abs(DeltaAngle(from, heading())), most) << "Degrees that the view turned after " << time << " s";
        }
    };
    const auto drift = Content.Spawn(R"({"DriftCamera": false})")->GetComponent<DriftCamera>();
    drift->TargetRotation = FromEuler(62.0f, 90.0f, 0.0f);
    drift->FollowVehicleRotation = true;
    drift->SetEnabled(true);
    watch(3.0f, 0.0f, 1.0f);
    for (const float turned : {25.0f, -2.0f, 90.0f, -120.0f})
    {
        SCOPED_TRACE(turned);
        Car->MoveTO(at, FromEuler(0.0f, turned, 0.0f));
        watch(8.0f, 0.0f, 1.0f);
    }
    // Beside the bay, a car that turns away and drives on a few metres leaves it still as well. Put there facing the way
    // the view does, it is a cut, as the game puts a car somewhere, and the view keeps its heading.
    const Vector3 byTheBay = bay->GetTransform().Position() + Vector3(0.0f, at.y, -4.0f);
    Car->MoveTO(byTheBay, FromEuler(0.0f, 0.0f, 0.0f));
    RunFor(2.0f);
    Car->MoveTO(byTheBay, FromEuler(0.0f, 90.0f, 0.0f));
    RunFor(2.0f);
    Model->Accelerate(0.4f);
    for (float time = 0.0f;
         time < 20.0f && Distance(Car->GetTransform().Position(), bay->GetTransform().Position()) < DriftCamera::HoldNear - 1.0f;
         time += 0.1f)
    {
        RunFor(0.1f);
        ASSERT_LT(std::abs(DeltaAngle(0.0f, heading())), 1.0f) << "Degrees that the view turned by the bay after " << time;
    }
    // Driven on along its new way, away from the bay, the car has the view come round slowly behind it.
    for (float time = 0.0f; time < 12.0f; time += 0.1f)
    {
        const float was = heading();
        RunFor(0.1f);
        EXPECT_LT(std::abs(DeltaAngle(was, heading())), 0.1f * DriftCamera::HeadingTurnRate + 0.5f) << time << " s";
    }
    Model->Accelerate(0.0f);
    const Vector3 ahead = Car->GetTransform().Forward();
    const float carHeading = std::atan2(ahead.x, ahead.z) * RadiansToDegrees;
    EXPECT_LT(std::abs(DeltaAngle(heading(), carHeading)), 4.0f) << "Degrees from behind the car at last";
    const Vector3 ground = WithY(Car->GetTransform().Position(), 0.0f);
    EXPECT_LT(std::abs(DrawnAngle(*Eye, ground, WithY(Car->GetTransform().Forward(), 0.0f))), 5.0f) << "The car up the screen";
    // Put by the game somewhere else, facing another way, the car is cut to with its nose up the screen at once: turned
    // slowly from the way it had come, the view went on turning for seconds about a car already still.
    Car->MoveTO(at + Vector3(0.0f, 0.0f, -20.0f), FromEuler(0.0f, 200.0f, 0.0f));
    RunFor(0.05f);
    EXPECT_LT(std::abs(DeltaAngle(heading(), 200.0f)), 1.0f) << "Degrees from the car's heading just after it was put";
    watch(4.0f, 200.0f, 1.0f);
    drift->SetEnabled(false);
}

// Coming round behind a car that had driven off, the view went on following the car's every turn once the car was back by
// the bay, until it had caught up with it. Back by the bay and stopped there, it holds where it had come round to, give or
// take the little that it trailed the car's way by.
TEST_F(Driving, TheDriftViewComingRoundStopsFollowingTheCarOnceItIsBackByTheBay)
{
    Eye->SetAspect(16.0f / 9.0f);
    const Handle<Bays> host = Content.Spawn(R"({"Bays": true})")->GetComponent<Bays>();
    const Handle<SceneObject> bay = Content.Spawn(R"({"position": [-6, 0, 4]})");
    host->Places = {&bay->GetTransform()};
    const auto heading = [&] {
        const Vector3 view = Eye->GetTransform().Forward() + Eye->GetTransform().Up();
        return std::atan2(view.x, view.z) * RadiansToDegrees;
    };
    const Vector3 at = Car->GetTransform().Position();
    const auto drift = Content.Spawn(R"({"DriftCamera": false})")->GetComponent<DriftCamera>();
    drift->TargetRotation = FromEuler(62.0f, 90.0f, 0.0f);
    drift->FollowVehicleRotation = true;
    drift->SetEnabled(true);
    RunFor(3.0f);
    ASSERT_LT(std::abs(DeltaAngle(0.0f, heading())), 1.0f);
    // The car goes a metre or so a frame, as a car driven there does: put somewhere in one, it is a car put there by the
    // game, which the view cuts to.
    const auto driveTo = [&](const Vector3& to, float carHeading) {
        const Vector3 from = Car->GetTransform().Position();
        const int steps = int(std::ceil(Distance(from, to) / 1.0f));
        for (int step = 1; step <= steps; ++step)
        {
            Car->MoveTO(Lerp(from, to, float(step) / float(steps)), FromEuler(0.0f, carHeading, 0.0f));
            RunFor(0.02f);
        }
    };
    // Turned away and gone off, far from the bay: the view starts to come round.
    const Vector3 away = at + Vector3(30.0f, 0.0f, 0.0f);
    driveTo(away, 90.0f);
    RunFor(0.5f);
    driveTo(away + Vector3(11.0f, 0.0f, 0.0f), 90.0f);
    RunFor(1.0f);
    ASSERT_GT(heading(), 5.0f) << "The view came round";
    // Back by the bay, still on the way that it drove, and then turned about there before the view has caught up.
    const Vector3 byTheBay = bay->GetTransform().Position() + Vector3(0.0f, at.y, -4.0f);
    driveTo(byTheBay, 90.0f);
    RunFor(0.1f);
    ASSERT_LT(heading(), 80.0f) << "Still coming round";
    const float cameBack = heading();
    for (const float turned : {200.0f, 150.0f})
    {
        Car->MoveTO(byTheBay, FromEuler(0.0f, turned, 0.0f));
        RunFor(5.0f);
    }
    EXPECT_LT(std::abs(DeltaAngle(heading(), cameBack)), 10.0f) << "Degrees from where the view had come round to";
    float most = 0.0f;
    const float was = heading();
    Car->MoveTO(byTheBay, FromEuler(0.0f, 30.0f, 0.0f));
    for (float time = 0.0f; time < 8.0f; time += 0.1f)
    {
        RunFor(0.1f);
        most = std::max(most, std::abs(DeltaAngle(was, heading())));
    }
    EXPECT_LT(most, 1.0f) << "Degrees that the view turned as the car turned about by the bay";
    drift->SetEnabled(false);
}

// Come into the court at a walking pace and turned a quarter round towards the bay, 12 m or less from it, the car stood
// drawn pointing right: the view kept its heading near a bay whatever the car did, and Up took the car across the screen.
// It comes round with a car that drives there as the car goes, and holds still once the car has stopped by the bay.
TEST_F(Driving, TheDriftViewComesRoundWithACarTurningTowardsTheBayAndHoldsOnceItHasStopped)
{
    Eye->SetAspect(16.0f / 9.0f);
    const Handle<Bays> host = Content.Spawn(R"({"Bays": true})")->GetComponent<Bays>();
    const Handle<SceneObject> bay = Content.Spawn(R"({"position": [9, 0, 16]})");
    host->Places = {&bay->GetTransform()};
    const auto heading = [&] {
        const Vector3 view = Eye->GetTransform().Forward() + Eye->GetTransform().Up();
        return std::atan2(view.x, view.z) * RadiansToDegrees;
    };
    const auto yaw = [&] { return DeltaAngle(0.0f, Car->GetTransform().EulerAngles().y); };
    const auto stop = [&] {
        Model->Accelerate(0.0f);
        Model->Steer(0.0f);
        Model->SetHandbrake(true);
        for (int frame = 0; frame < 300 && Magnitude(Model->GetSpeed()) > 0.05f; ++frame)
            RunFor(0.02f);
        Model->SetHandbrake(false);
    };
    const auto drift = Content.Spawn(R"({"DriftCamera": false})")->GetComponent<DriftCamera>();
    drift->TargetRotation = FromEuler(62.0f, 0.0f, 0.0f);
    drift->FollowVehicleRotation = true;
    drift->SetEnabled(true);
    RunFor(2.0f);
    ASSERT_LT(std::abs(heading()), 1.0f);
    for (int frame = 0; frame < 500 && Distance(Car->GetTransform().Position(), bay->GetTransform().Position()) > 11.0f; ++frame)
    {
        Model->Accelerate(Magnitude(Model->GetSpeed()) < 1.6f ? 0.3f : 0.0f);
        RunFor(0.02f);
    }
    ASSERT_LT(Distance(Car->GetTransform().Position(), bay->GetTransform().Position()), DriftCamera::HoldNear)
        << "Driven on, the car is by the bay";
    // On half lock at a walking pace, as a car comes round in the court.
    Model->Steer(0.5f);
    for (int frame = 0; frame < 1000 && yaw() < 80.0f; ++frame)
    {
        Model->Accelerate(Magnitude(Model->GetSpeed()) < 1.6f ? 0.3f : 0.0f);
        RunFor(0.02f);
    }
    stop();
    ASSERT_GT(yaw(), 75.0f) << "The car turned";
    ASSERT_LT(Distance(Car->GetTransform().Position(), bay->GetTransform().Position()), DriftCamera::HoldNear);
    RunFor(5.0f);
    const Vector3 ground = WithY(Car->GetTransform().Position(), 0.0f);
    EXPECT_LT(std::abs(DrawnAngle(*Eye, ground, WithY(Car->GetTransform().Forward(), 0.0f))), 35.0f)
        << "Degrees from up the screen that the car is drawn, stopped by the bay, turned " << yaw();
    // Short moves by the bay, forward and back with the wheel turned, leave the view still.
    const float was = heading();
    const float turnedTo = yaw();
    for (const auto& [throttle, steer] : {std::pair(0.4f, 1.0f), std::pair(-0.4f, -1.0f), std::pair(0.4f, -1.0f)})
    {
        Drive(0.6f, throttle, steer);
        stop();
        RunFor(3.0f);
        EXPECT_LT(std::abs(DeltaAngle(was, heading())), 1.0f) << "Degrees that the view turned as the car moved about the bay";
    }
    EXPECT_GT(std::abs(DeltaAngle(yaw(), turnedTo)), 2.0f) << "The car was turned";
    drift->SetEnabled(false);
}

// Following only the car's heading, the view came round behind a car steered 20 to 30 degrees off the road within half a
// second: the car then looked straight, the road seemed to swing, and players drove across the oncoming lane without
// seeing the car was off. On a road the car now looks turned for as long as it is off, and a corner still comes round.
TEST_F(Driving, OnARoadACarOffItsHeadingLooksTurnedAndACornerStillComesRound)
{
    Eye->SetAspect(16.0f / 9.0f);
    // A road up +z with the car in its right lane, which turns right into a street along +x.
    Testing::TestRoads roads({{-2.0f, -60.0f}, {-2.0f, 0.0f}, {-2.0f, 62.0f}, {60.0f, 62.0f}});
    roads.Chain({0, 1, 2, 3});
    Navigate(roads);

    const auto yaw = [&] { return DeltaAngle(0.0f, Car->GetTransform().EulerAngles().y); };
    const auto steerUntil = [&](float steer, auto done) {
        Model->Steer(steer);
        for (int frame = 0; frame < 500 && !done(); ++frame)
            RunFor(0.02f);
        Model->Steer(0.0f);
    };
    Drive(3.0f, 0.6f);
    steerUntil(-1.0f, [&] { return yaw() < -20.0f; });
    for (int step = 1; step <= 5; ++step)
    {
        Drive(0.3f, 0.5f);
        SCOPED_TRACE(fmt::format("{:.1f} s after the steer, the car {:.0f} degrees off at {:.1f} m/s", 0.3f * step, yaw(),
                                 Magnitude(Model->Rigidbody()->Velocity())));
        const Vector3 ground = WithY(Car->GetTransform().Position(), 0.0f);
        EXPECT_LT(DrawnAngle(*Eye, ground, WithY(Car->GetTransform().Forward(), 0.0f)), -15.0f) << "The car's long axis";
        EXPECT_LT(std::abs(DrawnAngle(*Eye, ground, Axis::Forward)), 6.0f) << "The lane's lines";
    }
    steerUntil(0.0f, [&] {
        Model->Accelerate(-1.0f);
        return Dot(Car->GetTransform().Forward(), Model->Rigidbody()->Velocity()) < 0.2f;
    });
    Drive(1.5f, 0.0f);
    EXPECT_LT(DrawnAngle(*Eye, WithY(Car->GetTransform().Position(), 0.0f), WithY(Car->GetTransform().Forward(), 0.0f)), -15.0f)
        << "The car's long axis once it has stopped";
    Follower->BeginAnimatingMissionStart();
    Drive(1.5f, 0.0f);
    EXPECT_LT(std::abs(DrawnAngle(*Eye, WithY(Car->GetTransform().Position(), 0.0f), WithY(Car->GetTransform().Forward(), 0.0f))),
              4.0f)
        << "The car's long axis after a snap behind it: the road's share is not kept over it";

    Model->Accelerate(0.5f);
    steerUntil(1.0f, [&] { return yaw() > 0.0f; });
    steerUntil(0.0f, [&] { return Car->GetTransform().Position().z > 56.0f; });
    steerUntil(1.0f, [&] { return yaw() > 88.0f; });
    Drive(0.6f, 0.3f);
    EXPECT_LT(std::abs(DeltaAngle(Car->GetTransform().EulerAngles().y, 90.0f)), 10.0f) << "The car round the corner";
    EXPECT_LT(std::abs(DrawnAngle(*Eye, WithY(Car->GetTransform().Position(), 0.0f), Axis::Right)), 6.0f)
        << "The street's lines, after the corner";
}

// Held along the street it left, the view stayed on it until the car was 30 to 50 degrees into a town corner and then
// swung round 75 to 80 degrees in half a second, so that players lost the way the car pointed and drove "up the screen"
// onto the pavement. At a junction the view now comes round with the car, no faster than the car turns, and settles on
// the new street once the car is round.
struct TownCorner
{
    const char* Name;
    float Radius;           // Metres, of the car's path round the corner
    float Turn;             // Degrees, right positive
    float Speed;            // Metres per second
    bool IntoAYard = false; // The new way leaves the street for a car park's, with no road beyond
};

void PrintTo(const TownCorner& corner, std::ostream* out)
{
    *out << corner.Name;
}

struct DrivingRoundACorner : Driving, testing::WithParamInterface<TownCorner>
{
};

TEST_P(DrivingRoundACorner, TheViewComesRoundWithTheCarAndNoFaster)
{
    Eye->SetAspect(16.0f / 9.0f);
    // A crossing at (-2, 60) of a street up +z, with the car in its right lane at x = 0, and one along x; or there a way
    // off to the left into a car park.
    const TownCorner& corner = GetParam();
    Testing::TestRoads roads({{-2.0f, -60.0f}, {-2.0f, 0.0f}, {-2.0f, 60.0f}, {-2.0f, 120.0f}, {60.0f, 60.0f}, {-60.0f, 60.0f}});
    roads.Chain({0, 1, 2, 3});
    if (corner.IntoAYard)
    {
        roads.Points[5]->SetLayoutType(LayoutType::Courtyart);
        roads.Join(2, 5);
    }
    else
    {
        roads.Chain({4, 2, 5});
    }
    Navigate(roads);

    const float side = corner.Turn > 0.0f ? 1.0f : -1.0f;
    // The lane round the corner: on up +z, a quarter circle, then along x in the right lane of the new street.
    const float laneZ = 60.0f - 2.0f * side, arcStart = laneZ - corner.Radius;
    std::vector<Vector3> lane;
    for (float z = -20.0f; z < arcStart; z += 0.5f)
        lane.push_back({0.0f, 0.0f, z});
    for (float angle = 0.0f; angle < 90.0f; angle += 2.0f)
    {
        const float radians = angle * DegreesToRadians;
        lane.push_back({side * corner.Radius * (1.0f - std::cos(radians)), 0.0f, arcStart + corner.Radius * std::sin(radians)});
    }
    for (float x = corner.Radius; x < 55.0f; x += 0.5f)
        lane.push_back({side * x, 0.0f, laneZ});

    Car->MoveTO({0.0f, 0.1f, -20.0f}, FromEuler(0.0f, 0.0f, 0.0f));
    Follower->BeginAnimatingMissionStart();
    const auto yawOf = [](const Vector3& direction) { return std::atan2(direction.x, direction.z) * RadiansToDegrees; };
    struct Sample
    {
        float Time, View, Car;
    };
    std::vector<Sample> samples;
    size_t next = 0;
    constexpr float Frame = 0.02f;
    float roundAt = 0.0f; // When the car came out of the corner
    for (int frame = 0; frame < 3000; ++frame)
    {
        const Transform& body = Car->GetTransform();
        const float speed = Dot(body.Forward(), Model->Rigidbody()->Velocity());
        while (next + 1 < lane.size() && Distance(ToXZ(lane[next]), ToXZ(body.Position())) < std::max(3.0f, 0.8f * speed))
            ++next;
        const float error = DeltaAngle(yawOf(body.Forward()), yawOf(lane[next] - body.Position()));
        Model->Steer(Clamp(error / 20.0f, -1.0f, 1.0f));
        Model->Accelerate(Clamp(0.4f + (corner.Speed - speed) * 0.6f, -0.3f, 1.0f));
        RunFor(Frame);
        const float time = Frame * static_cast<float>(frame);
        samples.push_back({time, yawOf(WithY(Eye->GetTransform().Forward(), 0.0f)), yawOf(body.Forward())});
        const bool isRound = side * body.Position().x > corner.Radius;
        if (isRound && roundAt == 0.0f)
            roundAt = time;
        if (roundAt > 0.0f && time > roundAt + 3.0f)
            break;
    }
    ASSERT_GT(roundAt, 0.0f) << "The car came round the corner";

    float lag = 0.0f, viewSwing = 0.0f, carSwing = 0.0f;
    const size_t window = static_cast<size_t>(0.5f / Frame);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // From the straight behind, once the view has settled behind the car.
        if (samples[i].Time < 2.0f)
            continue;
        lag = std::max(lag, std::abs(DeltaAngle(samples[i].Car, samples[i].View)));
        if (i + window < samples.size())
        {
            viewSwing = std::max(viewSwing, std::abs(DeltaAngle(samples[i].View, samples[i + window].View)));
            carSwing = std::max(carSwing, std::abs(DeltaAngle(samples[i].Car, samples[i + window].Car)));
        }
    }
    const Sample& last = samples.back();
    SCOPED_TRACE(fmt::format("lag {:.1f} degrees, the view turned {:.1f} and the car {:.1f} in the most of any half second, "
                             "{:.1f} from the street 3 s after the corner",
                             lag, viewSwing, carSwing, DeltaAngle(corner.Turn, last.View)));
    EXPECT_LT(lag, 20.0f) << "Degrees that the view is off the car at most";
    EXPECT_LT(viewSwing, carSwing + 8.0f) << "Degrees that the view turns in half a second at most";
    EXPECT_LT(std::abs(DeltaAngle(corner.Turn, last.View)), 5.0f) << "Degrees from the new street, 3 s after the corner";
}

INSTANTIATE_TEST_SUITE_P(, DrivingRoundACorner,
                         testing::Values(TownCorner{"RightAt15", 9.0f, 90.0f, 4.2f}, TownCorner{"RightAt25", 9.0f, 90.0f, 6.9f},
                                         TownCorner{"LeftAt15", 13.0f, -90.0f, 4.2f}, TownCorner{"LeftAt25", 13.0f, -90.0f, 6.9f},
                                         TownCorner{"LeftIntoAYardAt15", 13.0f, -90.0f, 4.2f, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A newcomer's car that came out of a corner well off its new street and stopped there, and then drove straight on, had
// the view swing round onto the street as it left the corner behind: the car seemed to turn the other way, and "up the
// screen" led onto the pavement. The view stays with such a car as it drives on, and settles on the street only under a
// car that points nearly along it.
struct OffTheNewStreet
{
    const char* Name;
    float Off; // Degrees from the new street, right positive
};

void PrintTo(const OffTheNewStreet& off, std::ostream* out)
{
    *out << off.Name;
}

struct DrivingOnAfterACorner : Driving, testing::WithParamInterface<OffTheNewStreet>
{
};

TEST_P(DrivingOnAfterACorner, TheViewNeverTurnsAwayFromTheCarAndSettlesOnTheStreetUnderOneAlongIt)
{
    Eye->SetAspect(16.0f / 9.0f);
    // The crossing of the corner test; the car has turned right out of the street up +z into the one along +x, and
    // stands in its right lane 8 m from the crossing.
    Testing::TestRoads roads({{-2.0f, -60.0f}, {-2.0f, 0.0f}, {-2.0f, 60.0f}, {-2.0f, 120.0f}, {60.0f, 60.0f}, {-60.0f, 60.0f}});
    roads.Chain({0, 1, 2, 3}).Chain({4, 2, 5});
    Navigate(roads);
    const float off = GetParam().Off;
    Car->MoveTO({6.0f, 0.1f, 58.0f}, FromEuler(0.0f, 90.0f + off, 0.0f));
    Follower->BeginAnimatingMissionStart();
    Drive(2.0f, 0.0f);
    const auto yawOf = [](const Vector3& direction) { return std::atan2(direction.x, direction.z) * RadiansToDegrees; };
    const auto view = [&] { return yawOf(WithY(Eye->GetTransform().Forward(), 0.0f)); };
    const auto car = [&] { return yawOf(WithY(Car->GetTransform().Forward(), 0.0f)); };
    float away = 0.0f; // Degrees that the view turned from where the car points, at most in any frame
    float time = 0.0f;
    for (; time < 4.0f && Car->GetTransform().Position().x < 30.0f; time += 0.02f)
    {
        const float was = view();
        const float side = SignOrZero(DeltaAngle(was, car()));
        Drive(0.02f, 0.5f);
        const float turned = DeltaAngle(was, view());
        if (side != 0.0f && SignOrZero(turned) == -side)
            away = std::max(away, std::abs(turned));
        else if (side == 0.0f)
            away = std::max(away, std::abs(turned) - std::abs(DeltaAngle(was, car())));
    }
    Drive(1.0f, 0.0f);
    SCOPED_TRACE(fmt::format("{:.1f} s on, {:.1f} m from the crossing, the car {:.1f} degrees and the view {:.1f}", time,
                             Car->GetTransform().Position().x + 2.0f, car(), view()));
    if (std::abs(off) < 10.0f)
    {
        EXPECT_LT(std::abs(DeltaAngle(90.0f, view())), 2.0f) << "Degrees from the street under a car nearly along it";
        return;
    }
    EXPECT_LT(away, 0.05f) << "Degrees that the view turned away from the car in a frame";
    EXPECT_LT(std::abs(DeltaAngle(car(), view())), 3.0f) << "Degrees from the car, well off the street";
}

INSTANTIATE_TEST_SUITE_P(, DrivingOnAfterACorner,
                         testing::Values(OffTheNewStreet{"TurnedTooFar", 30.0f}, OffTheNewStreet{"NotTurnedFarEnough", -30.0f},
                                         OffTheNewStreet{"NearlyAlongIt", 6.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A car that pointed a little off its street, held on the street by the view, and rolled on straight into a crossing had
// the view swing round onto the car as it came near the crossing, where the street holds the view only while the car
// points nearly along it: the street seemed to turn while the car went straight. The view now goes back to the car only
// as the car itself turns.
struct StraightThrough
{
    const char* Name;
    float Off;      // Degrees from the street, right positive
    float Speed;    // Metres per second, kept near on through the crossing
    float StandFor; // Seconds that the car stands, 13 m short of the crossing, before it rolls on
};

void PrintTo(const StraightThrough& drive, std::ostream* out)
{
    *out << drive.Name;
}

struct DrivingStraightThroughACrossing : Driving, testing::WithParamInterface<StraightThrough>
{
};

TEST_P(DrivingStraightThroughACrossing, TheViewHoldsStillWhileTheCarGoesStraight)
{
    Eye->SetAspect(16.0f / 9.0f);
    // The corner test's crossing at (-2, 60); the car comes up +z and reaches the street's line at the crossing.
    Testing::TestRoads roads({{-2.0f, -60.0f}, {-2.0f, 0.0f}, {-2.0f, 60.0f}, {-2.0f, 120.0f}, {60.0f, 60.0f}, {-60.0f, 60.0f}});
    roads.Chain({0, 1, 2, 3}).Chain({4, 2, 5});
    Navigate(roads);
    const StraightThrough& drive = GetParam();
    const float side = SignOrZero(drive.Off);
    const auto yawOf = [](const Vector3& direction) { return std::atan2(direction.x, direction.z) * RadiansToDegrees; };
    const auto view = [&] { return yawOf(WithY(Eye->GetTransform().Forward(), 0.0f)); };
    const auto car = [&] { return yawOf(WithY(Car->GetTransform().Forward(), 0.0f)); };
    const auto speed = [&] { return Dot(Car->GetTransform().Forward(), Model->Rigidbody()->Velocity()); };

    // In the street 3 m to one side of its line, steered a little off it towards the other and up to speed; to stand, braked
    // to a stop short of the crossing first.
    Car->MoveTO({-2.0f - 3.0f * side, 0.1f, 20.0f}, FromEuler(0.0f, 0.0f, 0.0f));
    Follower->BeginAnimatingMissionStart();
    Drive(0.5f, 0.0f);
    Model->Steer(side);
    for (int frame = 0; frame < 500 && std::abs(car()) < std::abs(drive.Off); ++frame)
        Drive(0.02f, 0.4f, side);
    Model->Steer(0.0f);
    for (int frame = 0; frame < 500 && (speed() < drive.Speed || Car->GetTransform().Position().z < 30.0f); ++frame)
        Drive(0.02f, speed() < drive.Speed ? 0.6f : 0.0f);
    if (drive.StandFor > 0.0f)
    {
        for (int frame = 0; frame < 500 && Car->GetTransform().Position().z < 47.0f; ++frame)
            Drive(0.02f, speed() < drive.Speed ? 0.4f : 0.0f);
        for (int frame = 0; frame < 500 && speed() > 0.05f; ++frame)
            Drive(0.02f, -1.0f);
        Drive(drive.StandFor, 0.0f);
        for (int frame = 0; frame < 500 && speed() < drive.Speed; ++frame)
            Drive(0.02f, 0.6f);
    }
    ASSERT_LT(Car->GetTransform().Position().z, 48.0f) << "Wheel straight short of the crossing's reach";
    const float carAt = car(), viewAt = view();
    float turned = 0.0f; // Degrees that the view turned from where it was then, at most
    for (int frame = 0; frame < 1500 && Car->GetTransform().Position().z < 68.0f; ++frame)
    {
        Drive(0.02f, speed() < 0.8f * drive.Speed ? 0.5f : 0.0f);
        turned = std::max(turned, std::abs(DeltaAngle(viewAt, view())));
    }
    SCOPED_TRACE(fmt::format(
        "at z {:.1f}, the car turned {:.1f} degrees and the view {:.1f} at most, {:.1f} off the car short of the crossing",
        Car->GetTransform().Position().z, DeltaAngle(carAt, car()), turned, DeltaAngle(carAt, viewAt)));
    ASSERT_GT(Car->GetTransform().Position().z, 64.0f) << "Through the crossing";
    ASSERT_GT(std::abs(DeltaAngle(carAt, viewAt)), 0.5f * std::abs(drive.Off))
        << "The view held on the street short of the crossing";
    EXPECT_LT(turned, 2.0f * std::abs(DeltaAngle(carAt, car())) + 1.0f) << "Degrees that the view turned, at most";
}

INSTANTIATE_TEST_SUITE_P(, DrivingStraightThroughACrossing,
                         testing::Values(StraightThrough{"RolledOnAtTownPace", 12.0f, 6.0f, 0.0f},
                                         StraightThrough{"RolledOnSlowly", -12.0f, 3.0f, 0.0f},
                                         StraightThrough{"CreptOnAfterAStop", 10.0f, 1.5f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A newcomer on the keys steers in presses of a second or so and then looks for several seconds before the next. The view
// trailed a car turning at a crawl by 15 to 20 degrees as he let go, and caught up over the next second while the car stood:
// the town turned under his look, and the press he then made was meant for a picture that was not the one it acted on. The
// view now settles within moments of the car's turn ending, and holds still for the rest of the look.
struct StrangersPress
{
    const char* Name;
    float Steer;      // Full lock, right positive
    float Press;      // Seconds
    float From;       // Metres per second at the press
    bool AtACrossing; // Through the corner test's crossing, onto the street along x
};

void PrintTo(const StrangersPress& press, std::ostream* out)
{
    *out << press.Name;
}

struct PressingAndLooking : Driving, testing::WithParamInterface<StrangersPress>
{
};

TEST_P(PressingAndLooking, TheViewHasSettledWithTheCarByTheTimeThePlayerLooks)
{
    Eye->SetAspect(16.0f / 9.0f);
    const StrangersPress& press = GetParam();
    Testing::TestRoads roads({{-2.0f, -60.0f}, {-2.0f, 0.0f}, {-2.0f, 60.0f}, {-2.0f, 120.0f}, {60.0f, 60.0f}, {-60.0f, 60.0f}});
    roads.Chain({0, 1, 2, 3}).Chain({4, 2, 5});
    if (press.AtACrossing)
        Navigate(roads);
    const auto yawOf = [](const Vector3& direction) { return std::atan2(direction.x, direction.z) * RadiansToDegrees; };
    const auto view = [&] { return yawOf(WithY(Eye->GetTransform().Forward(), 0.0f)); };
    const auto car = [&] { return yawOf(WithY(Car->GetTransform().Forward(), 0.0f)); };
    const auto speed = [&] { return Dot(Car->GetTransform().Forward(), Model->Rigidbody()->Velocity()); };

    // In the right lane, short of the crossing where it turns; rolled up to its pace first.
    Car->MoveTO({0.0f, 0.1f, press.AtACrossing ? 52.0f : 0.0f}, FromEuler(0.0f, 0.0f, 0.0f));
    Follower->BeginAnimatingMissionStart();
    Drive(1.0f, 0.0f);
    for (int frame = 0; frame < 500 && speed() < press.From; ++frame)
        Drive(0.02f, 0.5f);
    // Two presses, each a look after it, as a turn takes at a crawl.
    for (int round = 0; round < 2; ++round)
    {
        // The key eases the wheel over in a fifth of a second and lets it go at once; at a crawl the let-go brakes the car.
        for (float held = 0.0f; held < press.Press; held += 0.02f)
            Drive(0.02f, 0.6f, press.Steer * std::min(1.0f, 0.5f + held / 0.4f));
        const float letGoView = view(), letGoCar = car();
        for (float after = 0.0f; after < 0.5f; after += 0.02f)
            Drive(0.02f, press.From < 3.0f && speed() > 0.05f ? -1.0f : 0.0f);
        const float lookView = view(), lookCar = car();
        float turned = 0.0f, carTurned = 0.0f;
        for (float looked = 0.0f; looked < 6.0f; looked += 0.02f)
        {
            Drive(0.02f, press.From < 3.0f && speed() > 0.05f ? -1.0f : 0.0f);
            turned = std::max(turned, std::abs(DeltaAngle(lookView, view())));
            carTurned = std::max(carTurned, std::abs(DeltaAngle(lookCar, car())));
        }
        SCOPED_TRACE(fmt::format("press {}: at the let-go the view {:.1f} degrees off the car; by the look it had turned {:.1f} "
                                 "and the car {:.1f}, and was {:.1f} off it; in the look it turned {:.1f}, the car {:.1f}",
                                 round + 1, DeltaAngle(letGoCar, letGoView), DeltaAngle(letGoView, lookView),
                                 DeltaAngle(letGoCar, lookCar), DeltaAngle(lookCar, lookView), turned, carTurned));
        EXPECT_LT(std::abs(DeltaAngle(lookCar, lookView)), 1.5f) << "Degrees that the view is still off the car as he looks";
        EXPECT_LT(turned, carTurned + 1.0f) << "Degrees that the view turns while he looks";
    }
    if (press.AtACrossing)
    {
        SCOPED_TRACE(fmt::format("round the corner at ({:.1f}, {:.1f}), the car at {:.1f} degrees and the view at {:.1f}",
                                 Car->GetTransform().Position().x, Car->GetTransform().Position().z, car(), view()));
        EXPECT_LT(std::abs(DeltaAngle(car(), view())), 3.0f) << "The view behind the car in its new street";
    }
}

INSTANTIATE_TEST_SUITE_P(, PressingAndLooking,
                         testing::Values(StrangersPress{"RightFromAStop", 1.0f, 1.3f, 0.0f, false},
                                         StrangersPress{"LeftFromACrawl", -1.0f, 1.6f, 1.5f, false},
                                         StrangersPress{"RightAtTownPace", 1.0f, 0.8f, 5.5f, false},
                                         StrangersPress{"RightAtACrossing", 1.0f, 1.3f, 1.5f, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// After backing off a kerb the view follows the heading as slowly as it does while the car backs, and comes back to its
// usual pace as the car drives on. A newcomer's presses drive on for a second or so at a time, and each stop between them
// brought the slow pace back: the view trailed every later turn by 30 to 40 degrees and caught up during his look. Once the
// car has driven on the return goes on through its stops, and a few presses on the view settles as it does before backing.
TEST_F(Driving, AfterBackingOffTheViewComesBackToSettlingThroughAPlayersShortPresses)
{
    Eye->SetAspect(16.0f / 9.0f);
    const auto yawOf = [](const Vector3& direction) { return std::atan2(direction.x, direction.z) * RadiansToDegrees; };
    const auto view = [&] { return yawOf(WithY(Eye->GetTransform().Forward(), 0.0f)); };
    const auto car = [&] { return yawOf(WithY(Car->GetTransform().Forward(), 0.0f)); };
    const auto speed = [&] { return Dot(Car->GetTransform().Forward(), Model->Rigidbody()->Velocity()); };
    const auto stop = [&](float seconds) {
        for (float time = 0.0f; time < seconds; time += 0.02f)
            Drive(0.02f, std::abs(speed()) > 0.05f ? -SignOrZero(speed()) : 0.0f);
    };
    Drive(1.5f, -0.6f);
    stop(2.0f);
    float off = 0.0f, turned = 0.0f;
    for (int round = 0; round < 4; ++round)
    {
        for (float held = 0.0f; held < 1.3f; held += 0.02f)
            Drive(0.02f, 0.6f, (round % 2 == 0 ? -1.0f : 1.0f) * std::min(1.0f, 0.5f + held / 0.4f));
        stop(0.5f);
        const float lookView = view();
        off = DeltaAngle(car(), lookView);
        turned = 0.0f;
        for (float looked = 0.0f; looked < 6.0f; looked += 0.1f)
        {
            stop(0.1f);
            turned = std::max(turned, std::abs(DeltaAngle(lookView, view())));
        }
    }
    SCOPED_TRACE(
        fmt::format("at the fourth look the view {:.1f} degrees off the car, and it turned {:.1f} in the look", off, turned));
    EXPECT_LT(std::abs(off), 1.5f) << "Degrees that the view is off the car as he looks";
    EXPECT_LT(turned, 1.0f) << "Degrees that the view turns in his look";
}

// Turned across the road, as in turning round, the view follows the car again: held along the road, it would show the car
// side on, and swing round half a turn as the car passed square to the road.
TEST_F(Driving, ACarTurnedAcrossTheRoadIsSeenFromBehind)
{
    Eye->SetAspect(16.0f / 9.0f);
    Testing::TestRoads roads({{-2.0f, -60.0f}, {-2.0f, 0.0f}, {-2.0f, 60.0f}});
    roads.Chain({0, 1, 2});
    Navigate(roads);

    const auto yaw = [&] { return DeltaAngle(0.0f, Car->GetTransform().EulerAngles().y); };
    Drive(2.0f, 0.5f);
    Model->Steer(-1.0f);
    for (int frame = 0; frame < 500 && yaw() > -75.0f; ++frame)
        RunFor(0.02f);
    for (int frame = 0; frame < 500 && Dot(Car->GetTransform().Forward(), Model->Rigidbody()->Velocity()) > 0.2f; ++frame)
        Drive(0.02f, -1.0f);
    Drive(2.0f, 0.0f);
    const Vector3 ground = WithY(Car->GetTransform().Position(), 0.0f);
    SCOPED_TRACE(fmt::format("the car {:.0f} degrees off the road, {:.1f} m from its middle", yaw(), std::abs(ground.x + 2.0f)));
    ASSERT_LT(std::abs(ground.x + 2.0f), 6.0f) << "the car still on the road";
    EXPECT_LT(std::abs(DrawnAngle(*Eye, ground, WithY(Car->GetTransform().Forward(), 0.0f))), 15.0f) << "The car's long axis";
}

// Where no road is followed the view comes behind a car that stopped turned off its way: a road out of reach, a yard's
// way, which bends as a site lies, and the handbrake, which turns a car on purpose.
struct NoRoadToFollow
{
    const char* Where;
    float RoadX;
    LayoutType Layout = LayoutType::Road;
    bool Handbrake = false;
};

void PrintTo(const NoRoadToFollow& where, std::ostream* out)
{
    *out << where.Where;
}

struct DrivingOffTheRoads : Driving, testing::WithParamInterface<NoRoadToFollow>
{
};

TEST_P(DrivingOffTheRoads, ACarStoppedTurnedIsSeenFromBehind)
{
    Eye->SetAspect(16.0f / 9.0f);
    Testing::TestRoads roads({{GetParam().RoadX, -60.0f}, {GetParam().RoadX, 0.0f}, {GetParam().RoadX, 60.0f}});
    for (Waypoint* point : roads.Points)
        point->SetLayoutType(GetParam().Layout);
    Navigate(roads.Chain({0, 1, 2}));

    const auto yaw = [&] { return DeltaAngle(0.0f, Car->GetTransform().EulerAngles().y); };
    Drive(3.0f, 0.6f);
    Model->Steer(-1.0f);
    for (int frame = 0; frame < 500 && yaw() > -22.0f; ++frame)
        RunFor(0.02f);
    Model->Steer(0.0f);
    for (int frame = 0; frame < 500 && Dot(Car->GetTransform().Forward(), Model->Rigidbody()->Velocity()) > 0.2f; ++frame)
        Drive(0.02f, -1.0f);
    Model->SetHandbrake(GetParam().Handbrake);
    Drive(5.0f, 0.0f);
    const Vector3 ground = WithY(Car->GetTransform().Position(), 0.0f);
    SCOPED_TRACE(fmt::format("the car {:.0f} degrees off, {:.1f} m from the line", yaw(), std::abs(ground.x - GetParam().RoadX)));
    ASSERT_LT(yaw(), -15.0f);
    EXPECT_LT(std::abs(DrawnAngle(*Eye, ground, WithY(Car->GetTransform().Forward(), 0.0f))), 4.0f) << "The car's long axis";
}

INSTANTIATE_TEST_SUITE_P(, DrivingOffTheRoads,
                         testing::Values(NoRoadToFollow{"RoadOutOfReach", 12.0f},
                                         NoRoadToFollow{"YardsWay", -2.0f, LayoutType::Courtyart},
                                         NoRoadToFollow{"Handbrake", -2.0f, LayoutType::Road, true}),
                         [](const auto& info) { return std::string(info.param.Where); });

TEST_F(Driving, TheChaseCameraSwingsBehindTheCarSoonEnoughToShowWhereItPoints)
{
    const auto behind = [&] {
        return Angle(WithY(Eye->GetTransform().Forward(), 0.0f), WithY(Car->GetTransform().Forward(), 0.0f));
    };
    Drive(2.0f, 0.4f);
    Drive(2.0f, 0.4f, 1.0f);
    EXPECT_GT(Car->GetTransform().EulerAngles().y, 90.0f) << "A tight turn, at about 60 degrees a second";
    EXPECT_LT(behind(), 20.0f) << "Degrees that the view lags the car in the turn";
    Drive(0.5f, 0.4f);
    EXPECT_LT(behind(), 5.0f) << "Half a second after the wheel is straight";
}

// Backing with the wheel turned swings the car's nose round at about 55 degrees a second: the view stays steady meanwhile
// and soon shows where the car goes, and it comes back behind the car without a sudden swing once the car drives on.
TEST_F(Driving, BackingWithTheWheelTurnedLeavesTheViewSteadyAndWhereTheCarGoesInSight)
{
    Eye->SetAspect(16.0f / 9.0f);
    const Rect screen = Rect::FromMinMax({0.05f, 0.05f}, {0.95f, 0.95f});
    const auto heading = [](const Transform& transform) {
        return ToEuler(LookRotation(WithY(transform.Forward(), 0.0f), Axis::Up)).y;
    };
    const auto watch = [&](float seconds, float mostDegreesPerSecond, bool backing) {
        for (float time = 0.0f; time < seconds; time += 0.1f)
        {
            const float was = heading(Eye->GetTransform());
            RunFor(0.1f);
            SCOPED_TRACE(fmt::format("{:.1f} s {}", time, backing ? "backing" : "forward"));
            EXPECT_LT(std::abs(DeltaAngle(was, heading(Eye->GetTransform()))), 0.1f * mostDegreesPerSecond)
                << "Degrees that the view turned in a tenth of a second";
            EXPECT_TRUE(screen.Contains(Vector2(CarInView())));
            const Vector3 behind = Eye->WorldToViewportPoint(Car->GetTransform().TransformPoint({0.0f, 0.0f, -5.0f}));
            if (backing && time > 1.0f)
            {
                EXPECT_TRUE(behind.z > 0.0f && screen.Contains(Vector2(behind)))
                    << "Where the car goes, 5 m behind it, at " << behind.x << ", " << behind.y;
            }
        }
    };
    const float before = heading(Car->GetTransform());
    Drive(0.0f, -0.6f, 1.0f);
    watch(3.0f, 35.0f, true);
    EXPECT_GT(std::abs(DeltaAngle(before, heading(Car->GetTransform()))), 80.0f) << "The car's turn";
    Drive(0.0f, 0.5f);
    watch(4.0f, 45.0f, false);
    EXPECT_LT(std::abs(DeltaAngle(heading(Car->GetTransform()), heading(Eye->GetTransform()))), 5.0f) << "Behind the car again";
}

// The look behind a backing car comes in as it starts to back, so that the car then stays in its place on the screen and
// the town goes by it the way it goes, rather than rising up the screen as if it drove on; standing after backing with the
// wheel turned, the view holds still until the car drives on.
TEST_F(Driving, BackingLooksBehindAsTheCarStartsAndTheViewHoldsWhileTheCarStands)
{
    Eye->SetAspect(16.0f / 9.0f);
    const auto viewHeading = [&] { return ToEuler(LookRotation(WithY(Eye->GetTransform().Forward(), 0.0f), Axis::Up)).y; };
    // Without a remark over the screen the look behind comes in over the car's first 1.5 s of backing.
    Drive(1.5f, -0.4f);
    const float placed = CarInView().y;
    const float behind = BehindInView().y;
    for (float time = 1.5f; time < 3.0f; time += 0.25f)
    {
        RunFor(0.25f);
        EXPECT_NEAR(CarInView().y, placed, 0.03f) << "Height of the car on the screen after " << time << " s of backing";
    }
    Drive(3.0f, -0.4f, 1.0f);
    Drive(1.0f, 0.0f, 0.0f);
    const float standing = viewHeading();
    RunFor(2.0f);
    EXPECT_LT(std::abs(DeltaAngle(standing, viewHeading())), 2.0f) << "Degrees that the view turned while the car stood";

    Drive(1.0f, 0.4f);
    EXPECT_LT(BehindInView().y, behind - 0.1f) << "The look behind goes as the car drives on";
}

// A short press of the brake let the car roll back a hand's breadth, and that brought in the look behind, tilted down and
// wide, for as long as the car then stood: a driver who meant only to stop, as in a junction, had the view swing to behind
// the car. A press that only stops the car, or rolls it back less than a metre, leaves the view as it was; held on, the
// car backs and the look behind comes in.
TEST_F(Driving, AShortPressOfTheBrakeLeavesTheViewAheadAndAHeldOneLooksBehind)
{
    Eye->SetAspect(16.0f / 9.0f);
    Drive(3.0f, 0.0f);
    const float standing = Eye->FieldOfView;
    for (const float speed : {0.0f, 3.0f})
    {
        SCOPED_TRACE(fmt::format("pressed at {} m/s", speed));
        for (int frame = 0; frame < 500 && Dot(Car->GetTransform().Forward(), Model->Rigidbody()->Velocity()) < speed; ++frame)
            Drive(0.02f, 0.6f);
        const Vector3 pressedAt = Car->GetTransform().Position();
        Drive(0.25f, -1.0f);
        const float pressed = Eye->FieldOfView;
        float widest = 0.0f;
        for (float time = 0.0f; time < 4.0f; time += 0.1f)
        {
            Drive(0.1f, 0.0f);
            widest = std::max(widest, Eye->FieldOfView);
        }
        ASSERT_LT(Dot(Car->GetTransform().Forward(), pressedAt - Car->GetTransform().Position()), 0.5f)
            << "Metres that the car rolled back";
        EXPECT_LT(widest, std::max(pressed, standing) + 0.3f) << "Degrees of the view at its widest after the press";
    }
    Drive(1.5f, -1.0f);
    EXPECT_GT(Eye->FieldOfView, standing + 2.0f) << "Degrees of the view, held";
}

// Backing, the look behind raised the car to 0.72 of the screen's height and its nose to 0.96, under the place that the
// instructor's remark steps aside to from the car (from 0.69 of the height up across the screen, from 0.65 upright), so
// that the car backed in under his words. The car stays about where it stands, and the view shows the ground behind it.
struct BackingView
{
    float Aspect;
    float RemarkAside; // The lowest edge of the remark's place aside, in shares of the screen's height
};

void PrintTo(const BackingView& view, std::ostream* out)
{
    *out << view.Aspect;
}

struct Backing : Driving, testing::WithParamInterface<BackingView>
{
};

TEST_P(Backing, TheCarStaysBelowWhereTheRemarkStepsAsideAndTheGroundBehindItIsSeen)
{
    const Handle<Instructor> instructor = Content.Spawn(R"({"Instructor": true})")->GetComponent<Instructor>();
    instructor->Speaks = true;
    IMissionHud::SetCurrent(instructor);
    Eye->SetAspect(GetParam().Aspect);
    const float standing = CarInView().y;
    const Transform& car = Car->GetTransform();
    for (const float steer : {0.0f, 1.0f})
    {
        Drive(0.0f, -0.4f, steer);
        for (float time = 0.1f; time < 3.0f; time += 0.1f)
        {
            RunFor(0.1f);
            SCOPED_TRACE(fmt::format("{:.1f} s of backing, the wheel at {}", time, steer));
            const Vector3 nose = Eye->WorldToViewportPoint(car.TransformPoint({0.0f, 1.5f, 2.1f}));
            EXPECT_LT(nose.y, GetParam().RemarkAside - 0.01f) << "The top of the car's nose";
            EXPECT_LT(CarInView().y, standing + 0.1f) << "The car's middle, " << standing << " while it stood";
            if (time >= 1.0f)
            {
                const Vector3 behind = BehindInView();
                EXPECT_TRUE(behind.z > 0.0f && Rect::FromMinMax({0.05f, 0.05f}, {0.95f, 0.95f}).Contains(Vector2(behind)))
                    << "The ground 3 m behind the car at " << behind.x << ", " << behind.y;
            }
        }
        Drive(1.5f, 0.0f, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(, Backing, testing::Values(BackingView{16.0f / 9.0f, 0.69f}, BackingView{9.0f / 16.0f, 0.65f}),
                         [](const auto& info) { return info.param.Aspect > 1.0f ? "Across" : "Upright"; });

// A car that backed off something and crept on again below walking pace kept the look behind it, so the player saw the
// road behind and drove into what the car had backed off; and a reset left the camera holding the view as after backing.
TEST_F(Driving, AfterBackingTheLookBehindGoesAsTheCarCreepsOnAndAResetForgetsTheBacking)
{
    Eye->SetAspect(16.0f / 9.0f);
    const auto viewHeading = [&] { return ToEuler(LookRotation(WithY(Eye->GetTransform().Forward(), 0.0f), Axis::Up)).y; };
    Drive(1.2f, -0.4f);
    Drive(0.5f, 0.0f);
    const float backing = BehindInView().y;
    Drive(1.0f, 0.05f);
    EXPECT_LT(Dot(Car->GetTransform().Forward(), Model->Rigidbody()->Velocity()), 0.5f) << "Metres per second forwards";
    EXPECT_LT(BehindInView().y, backing - 0.1f) << "The ground behind the car on the screen, creeping on after backing";

    Drive(3.0f, -0.4f, 1.0f);
    Drive(1.0f, 0.0f, 0.0f);
    Follower->ResetCurrentCamera();
    RunFor(2.0f);
    EXPECT_LT(std::abs(DeltaAngle(ToEuler(LookRotation(WithY(Car->GetTransform().Forward(), 0.0f), Axis::Up)).y, viewHeading())),
              5.0f)
        << "Degrees between the view and the car standing after a reset";
}

// Backing in a street the view showed 3.4 to 3.6 m of road behind the car's tail, and a car standing two lengths behind
// came into sight whole only once the car had backed a length towards it. With no remark over the screen the car behind
// is seen by the time the car has backed 1.5 m, and as long as it backs, with no jump of the view as the look behind
// comes and goes; a remark brings the car back down under it within half a second.
struct BehindRow
{
    float Aspect;
    float Position; // Of the camera's height setting
    float Lengths;  // Between the cars
};

void PrintTo(const BehindRow& row, std::ostream* out)
{
    *out << row.Aspect << " at " << row.Position << ", " << row.Lengths << " lengths";
}

struct BackingTowardsACar : Driving, testing::WithParamInterface<BehindRow>
{
};

TEST_P(BackingTowardsACar, TheCarBehindIsInSightSoonAfterTheCarStartsToBackUntilItIsReached)
{
    const BehindRow row = GetParam();
    const Handle<Instructor> instructor = Content.Spawn(R"({"Instructor": true})")->GetComponent<Instructor>();
    IMissionHud::SetCurrent(instructor);
    Eye->SetAspect(row.Aspect);
    Settings().SetCameraNormalizedPosition(row.Position);
    Follower->ResetCurrentCamera();
    RunFor(1.0f);
    const Transform& car = Car->GetTransform();
    const float length = 4.2f;
    const float otherFront = car.Position().z - length * (0.5f + row.Lengths);
    Content.Spawn(fmt::format(R"({{"layer": "Vehicles", "position": [0, 0.85, {}], "scale": [1.8, 1.5, 4.2],
                                   "MeshRenderer": {{"Mesh": "Cube"}}, "BoxCollider": true}})",
                              otherFront - 0.5f * length));
    // The near end of the car behind, at its corners and halfway up.
    const auto behindInSight = [&] {
        return std::ranges::all_of(std::array{-0.9f, 0.0f, 0.9f}, [&](float x) {
            return std::ranges::all_of(std::array{0.1f, 0.85f, 1.6f}, [&](float y) {
                const Vector3 seen = Eye->WorldToViewportPoint({x, y, otherFront});
                return seen.z > 0.0f && Rect::FromMinMax({0.02f, 0.02f}, {0.98f, 0.98f}).Contains(Vector2(seen));
            });
        });
    };
    const auto gap = [&] { return car.Position().z - 0.5f * length - otherFront; };
    const float start = gap();
    float lastHeight = CarInView().y;
    float lastView = Eye->FieldOfView;
    float biggestMove = 0.0f;
    float biggestWidening = 0.0f;
    const auto look = [&] {
        biggestMove = std::max(biggestMove, std::abs(CarInView().y - lastHeight));
        biggestWidening = std::max(biggestWidening, std::abs(Eye->FieldOfView - lastView));
        lastHeight = CarInView().y;
        lastView = Eye->FieldOfView;
    };
    std::optional<float> firstSeen;
    Drive(0.0f, -0.5f);
    for (int step = 0; step < 200 && gap() > 0.3f; ++step)
    {
        RunFor(0.05f);
        look();
        const bool seen = behindInSight();
        if (seen && !firstSeen)
            firstSeen = start - gap();
        EXPECT_TRUE(seen || !firstSeen) << "The car behind went out of sight with " << gap() << " m left";
    }
    ASSERT_LE(gap(), 0.3f) << "Metres left between the cars";
    ASSERT_TRUE(firstSeen.has_value()) << "The car behind was never seen whole";
    EXPECT_LT(*firstSeen, 1.5f) << "Metres backed before the car " << start << " m behind was seen whole";

    // Stopped short of it, the view holds; driving on, the look behind goes without a jump.
    for (float time = 0.0f; time < 2.0f; time += 0.05f)
    {
        Drive(0.05f, time < 1.0f ? 0.0f : 0.4f);
        look();
    }
    EXPECT_LT(biggestMove, 0.06f) << "Shares of the screen's height that the car moved on it in a twentieth of a second";
    EXPECT_LT(biggestWidening, 3.0f) << "Degrees that the view widened or narrowed in a twentieth of a second";

    // The instructor speaks up while the car backs again.
    Drive(1.0f, 0.0f);
    Drive(2.0f, -0.4f);
    instructor->Speaks = true;
    RunFor(0.5f);
    const float remarkAside = row.Aspect > 1.0f ? 0.69f : 0.65f;
    EXPECT_LT(Eye->WorldToViewportPoint(car.TransformPoint({0.0f, 1.5f, 2.1f})).y, remarkAside)
        << "The top of the car's nose half a second after he began";
}

INSTANTIATE_TEST_SUITE_P(, BackingTowardsACar,
                         testing::Values(BehindRow{16.0f / 9.0f, 0.5f, 1.0f}, BehindRow{16.0f / 9.0f, 0.5f, 2.0f},
                                         BehindRow{16.0f / 9.0f, 0.75f, 2.0f}, BehindRow{9.0f / 16.0f, 0.5f, 2.0f}),
                         [](const auto& info) {
                             return fmt::format("{}{}At{}", info.param.Aspect > 1.0f ? "Across" : "Upright",
                                                static_cast<int>(info.param.Lengths),
                                                static_cast<int>(info.param.Position * 100.0f));
                         });

// At 15 m/s the view showed 15 m of road above the car, so that a van waiting at a light came into view a second before
// the car reached it; at town pace, 16 to 18 m beyond the nose, so that lights and slowing cars came late.
TEST_F(Driving, AtSpeedTheViewShowsTheRoadFarAheadWithTheCarLowOnTheScreen)
{
    Eye->SetAspect(16.0f / 9.0f);
    // Metres beyond the nose that the middle of the view's top edge sees.
    const auto seen = [&] {
        const Vector3 eye = Eye->GetTransform().Position(), edge = Eye->ViewportToWorldPoint({0.5f, 1.0f, 1.0f}) - eye;
        return Dot(eye + edge * (-eye.y / edge.y) - Car->GetTransform().Position(), Car->GetTransform().Forward()) - 2.1f;
    };
    const std::pair<float, float> drives[] = {{5.6f, 24.0f}, {6.9f, 27.0f}, {20.0f, 30.0f}}; // Metres per second, least seen
    for (const auto& [pace, least] : drives)
    {
        for (int frame = 0; frame < 400; ++frame)
        {
            const float speed = Dot(Car->GetTransform().Forward(), Model->Rigidbody()->Velocity());
            Drive(0.02f, Clamp(0.3f + (pace - speed) * 0.8f, -0.3f, 1.0f));
        }
        SCOPED_TRACE(fmt::format("at {:.1f} m/s", Magnitude(Model->Rigidbody()->Velocity())));
        EXPECT_GT(seen(), least);
        EXPECT_GT(CarInView().y, 0.1f);
        EXPECT_LT(CarInView().y, 0.35f);
        const Vector3 tail = Eye->WorldToViewportPoint(Car->GetTransform().TransformPoint({0.0f, 0.0f, -2.1f}));
        EXPECT_GT(tail.y, 0.04f) << "The tail's height on the screen";
    }
}

// Counted in its own length and shrunk by the cube of its shortness, a truck's look ahead, its rise and its widening with
// speed all but vanished: at 34 km/h a 5.5 m truck saw 14 m of road beyond its cab. A long vehicle now sees as far beyond
// its nose as a 4.2 m car does at the same speed, with its tail still on the screen; a car's view is as it was.
TEST_F(Driving, ALongVehicleSeesAsFarAheadAsACarAtTheSameSpeedWithItsTailInView)
{
    Eye->SetAspect(16.0f / 9.0f);
    struct Row
    {
        float Length;
        float Seen; // Metres beyond the nose to the middle of the top edge, at about 9.2 m/s
    };
    // The car's figure is that of the view across at this speed.
    const Row rows[] = {{4.2f, 31.1f}, {5.5f, 0.0f}, {7.0f, 0.0f}};
    float car = 0.0f;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(fmt::format("{} m long", row.Length));
        std::string vehicle(CarTemplate);
        vehicle.replace(vehicle.find(R"("MaxSpeed": 16)"), 14, R"("MaxSpeed": 9.4)");
        vehicle.replace(vehicle.find("4.2]"), 3, fmt::format("{}", row.Length));
        const auto truck = Content.Spawn(vehicle)->GetComponent<Vehicle>();
        truck->GetTransform().SetPosition({20.0f * (1 + (&row - rows)), 0.1f, 0.0f});
        Follower->SetTargetVehicleObjectGameView(truck, true);
        truck->Accelerate(1.0f);
        RunFor(8.0f);
        const Transform& body = truck->GetTransform();
        const Vector3 eye = Eye->GetTransform().Position(), edge = Eye->ViewportToWorldPoint({0.5f, 1.0f, 1.0f}) - eye;
        const float seen = Dot(eye + edge * (-eye.y / edge.y) - body.Position(), body.Forward()) - 0.5f * row.Length;
        EXPECT_NEAR(truck->GetDirSpeed(), 9.2f, 0.3f) << "Metres per second";
        const Vector3 tail = Eye->WorldToViewportPoint(body.TransformPoint({0.0f, 0.0f, -0.5f * row.Length}));
        EXPECT_GT(tail.y, 0.03f) << "The tail's height on the screen";
        if (row.Length <= 4.2f)
        {
            EXPECT_NEAR(seen, row.Seen, 0.3f);
            car = seen;
        }
        else
        {
            EXPECT_GT(seen, car - 0.5f);
        }
        truck->Accelerate(0.0f);
        truck->GetObject().SetActive(false);
    }
}

TEST_F(Driving, TheSunMovesOnlyWhileThePlayerTurns)
{
    SetCurrentPlayerVehicle(Car);
    QualityManager->SetQualityLevel(0);
    PlayerManager::PlayerLoaded().Raise(nullptr, false);
    Environment->SetCityTime();
    const Transform& sun = Environment->Sun->GetTransform();
    const Quaternion before = sun.Rotation();
    Drive(3.0f, 1.0f);
    EXPECT_LT(Angle(sun.Rotation(), before), 0.01f);
    Drive(2.0f, 1.0f, 1.0f);
    EXPECT_GT(Angle(sun.Rotation(), before), 5.0f);
}

TEST_F(Driving, TheHeadLampsFollowTheNight)
{
    const SceneObject& lamps = *As<WheelVehiclePhysicsWP7>(Model)->HeadLights;
    for (const auto& [preset, night] : {std::pair(5, true), std::pair(2, false), std::pair(4, true)})
    {
        Environment->SetCampaignMissionTime(preset);
        RunFor(0.04f);
        EXPECT_EQ(lamps.IsActiveSelf(), night) << preset;
    }
}

TEST_F(Driving, WheelsMarkAsphaltOnlyInADriftAndGrassOrOilAlways)
{
    const auto strips = [](const char* material) {
        return std::ranges::count(EffectsManager::Instance()->GetComponentsInChildren<MeshRenderer>(),
                                  Resources::Require<Material>(material), &MeshRenderer::GetMaterial);
    };
    const auto smoking = [] {
        return std::ranges::any_of(EffectsManager::Instance()->GetComponentsInChildren<ParticleEffect>(),
                                   &ParticleEffect::IsEmissionEnabled);
    };
    Drive(4.0f, 1.0f);
    const auto fromStarting = strips("materials/SkidMark");
    Drive(1.0f, 1.0f);
    EXPECT_EQ(strips("materials/SkidMark"), fromStarting);
    EXPECT_FALSE(smoking());

    Model->SetHandbrake(true);
    Drive(0.6f, 1.0f, 1.0f);
    EXPECT_GT(strips("materials/SkidMark"), fromStarting);
    EXPECT_TRUE(smoking());

    Model->SetHandbrake(false);
    Ground->SetMaterial(Resources::Require<PhysicMaterial>("physics/Grass"));
    Drive(0.1f, 1.0f);
    EXPECT_EQ(strips("materials/SkidMarkGrass"), 4);

    Car->GetComponent<SkidMarkEffectsSpawner>()->SetOverrideMaterial(
        SkidEffectMaterial{{}, Resources::Require<Material>("materials/SkidMarkOil"), false});
    Drive(0.1f, 1.0f);
    EXPECT_EQ(strips("materials/SkidMarkOil"), 4);
}

// A car put somewhere else, as a mission that starts again puts it, leaves its marks where they ended and starts new ones
// where it stands; none is drawn across the ground between. What a strip draws is its sections between points that show.
TEST_F(Driving, ACarPutElsewhereStartsItsTyreMarksAfreshThere)
{
    const auto longestSection = [] {
        float longest = 0.0f;
        for (const auto& strip : EffectsManager::Instance()->GetComponentsInChildren<SkidMarkEffect>())
        {
            const Mesh& mesh = *strip->GetComponent<MeshRenderer>()->GetMesh();
            for (std::size_t vertex = 0; vertex + 2 < mesh.Positions.size(); vertex += 2)
                if (mesh.Colors[vertex].A > 0 || mesh.Colors[vertex + 2].A > 0)
                    longest = std::max(longest, Distance(mesh.Positions[vertex], mesh.Positions[vertex + 2]));
        }
        return longest;
    };
    Ground->SetMaterial(Resources::Require<PhysicMaterial>("physics/Grass"));
    Drive(1.5f, 1.0f);
    ASSERT_GT(longestSection(), 0.3f) << "the grass is marked";
    Car->MoveTO({60.0f, Car->GetTransform().Position().y, 40.0f}, FromEuler(0.0f, 90.0f, 0.0f));
    Drive(1.0f, 1.0f);
    EXPECT_LT(longestSection(), 1.0f);
}
}
}
