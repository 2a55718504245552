#include "platform/render/Renderer.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/physics/IVehiclePhysics.h"
#include "world/visuals/VisualsFixture.h"

#include <fmt/format.h>

namespace Autoryn::World
{
namespace
{
using namespace Economy;

struct Playing : IGameStateSource
{
    GameStatus Status() const override { return GameStatus::Game; }
    GameMode Mode() const override { return GameMode::Freeride; }
    bool IsSplashScreen() const override { return false; }
    bool IsTiresBurnedStateActive() const override { return false; }
    Ref<IMission> SelectedMission() const override { return {}; }
};

constexpr std::string_view CarTemplate = R"({
  "constants": {"wheel": {"/Spin": {"scale": [0.25, 0.66, 0.66], "MeshRenderer": {"Mesh": "Cube"}}}},
  "layer": "Vehicles", "position": [0, 0.1, 0], "RigidBody": true,
  "WheelVehiclePhysicsWP7": {"Mass": 1300, "MaxSpeed": 16, "EnginePower": 22000, "CenterOfMass": "CenterOfMass", "BodyRenderer": "Body",
    "WheelsRoot": "Wheels", "Wheels": [["FL", false, true], ["FR", false, true], ["RL", true], ["RR", true]]},
  "Vehicle": true,
  "/Body": {"position": [0, 0.8, 0], "scale": [1.8, 1, 4.2], "MeshRenderer": {"Mesh": "Cube"}, "BoxCollider": true},
  "/CenterOfMass": {"position": [0, 0.35, 0]},
  "/Wheels": {"/FL": {"with": "$wheel", "position": [-0.8, 0.5, 1.3]}, "/FR": {"with": "$wheel", "position": [0.8, 0.5, 1.3]},
              "/RL": {"with": "$wheel", "position": [-0.8, 0.5, -1.3]}, "/RR": {"with": "$wheel", "position": [0.8, 0.5, -1.3]}}})";

struct TrafficLightView : VisualsFixture
{
    TrafficLightView()
    {
        GameInfo::Initialize(MakeRef<Playing>());
        Content.Spawn(
            R"({"layer": "Ground", "BoxCollider": {"Center": [0, -1, 0], "Size": [900, 2, 900], "Material": "physics/Asphalt"}})");
        Car = Content.Spawn(CarTemplate)->GetComponent<Vehicle>();
        CameraMovement::Instance()->SetTargetVehicleObjectGameView(Car, false);
        CameraMovement::Instance()->SetEnabled(true);
        RunFor(2.0f);
    }

    Handle<Vehicle> Car;
};

// The driving view looks down on the car from high behind it, and a red lamp hung over the lane at the line came into a
// landscape view only about 10 m before it, 7 m after the road at the line had: at town pace the light is first seen
// there about two seconds before the car reaches it. Its lamps now also stand low on the post, and show with the road.
TEST_F(TrafficLightView, TheLitLampComesIntoViewWithTheRoadAtItsLine)
{
    constexpr float line = 60.0f; // Metres ahead of the car's start
    const Handle<SceneObject> light = Spawn("Prefabs/Town/TrafficLight");
    light->GetTransform().SetPosition({0.0f, 0.0f, line});
    RunFor(0.1f);
    // The lit lamp's renderer also paints the line in its colour: its lamps are what stands above the road.
    const Handle<MeshRenderer> red = light->GetTransform().Find("Red")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(red->IsEnabled()) << "A light starts red";
    const Mesh& mesh = *red->GetMesh();
    mesh.ReadAgain();
    std::vector<Vector3> lamps;
    for (const Vector3& point : mesh.Positions)
        if (point.y > 1.0f)
            lamps.push_back(red->GetTransform().TransformPoint(point));
    ASSERT_FALSE(lamps.empty());
    const auto inView = [&](const Vector3& point) {
        const Vector3 seen = Eye->WorldToViewportPoint(point);
        return seen.z > 0.0f && Rect(0, 0, 1, 1).Contains(Vector2(seen));
    };

    struct Row
    {
        float Aspect;
        float Pace; // Metres per second
    };
    const Row rows[] = {{16.0f / 9.0f, 5.5f}, {16.0f / 9.0f, 7.0f}, {16.0f / 9.0f, 8.5f}, {9.0f / 16.0f, 7.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(fmt::format("aspect {:.2f} at {} m/s", row.Aspect, row.Pace));
        Car->GetTransform().SetPose({0.0f, 0.1f, 0.0f}, Quaternion());
        Car->VehiclePhysics()->Rigidbody()->SetVelocity({});
        Eye->SetAspect(row.Aspect);
        CameraMovement::Instance()->SetTargetVehicleObjectGameView(Car, true);
        // Metres from the car's nose to the line when the lamp, and the road at the line, first come into view.
        float lamp = 0.0f, road = 0.0f;
        for (float ahead = line, time = 0.0f; ahead > 0.0f; ahead = line - Car->GetTransform().Position().z - 2.1f)
        {
            ASSERT_LT(time += 0.05f, 30.0f) << "The car has not reached the line";
            const float speed = Magnitude(Car->VehiclePhysics()->Rigidbody()->Velocity());
            Car->VehiclePhysics()->Steer(0.0f);
            Car->VehiclePhysics()->Accelerate(speed < row.Pace ? 1.0f : 0.0f);
            RunFor(0.05f);
            if (lamp == 0.0f && std::ranges::any_of(lamps, inView))
                lamp = ahead;
            if (road == 0.0f && inView({0.0f, 0.0f, line}))
                road = ahead;
        }
        EXPECT_GT(road, 0.0f);
        EXPECT_GT(lamp, road - 4.5f) << "The road at the line is in view from " << road << " m";
        if (row.Aspect < 1.0f)
        {
            EXPECT_GT(lamp, 40.0f) << "An upright view sees far ahead";
        }
    }
}
}
}
