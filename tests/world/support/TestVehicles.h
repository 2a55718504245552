/*
 * Sets up driving tests: a ground slab, and vehicle templates kept as JSON in the code. The
 * constructor writes the templates, so a TestVehicles must exist before the static Spawn looks one
 * up by its short name. AddBlock then puts obstacles in the scene, and Simulate runs the shared
 * frame loop so that the vehicles and whatever they meet move on together.
 */
#pragma once

#include "platform/scene/FrameLoop.h"
#include "platform/support/TestContent.h"
#include "world/vehicles/Vehicle.h"

#include <fmt/format.h>

namespace Autoryn::Testing
{
/// Flat ground, and plain vehicles to drive on it: the templates "Test/Car", "Test/ColliderCar", "Test/Pickup",
/// "Test/Trailer" and "Test/Box".
class TestVehicles
{
public:
    TestVehicles()
    {
        // Car and ColliderCar share Chassis and the "model" constant, and differ in the physics
        // component that receives it. The Pickup's body is 0.5 high about y 0.55, so its bed lies
        // at 0.8, where its CargoPlatform is shifted to; the four extra boxes wall the bed in from
        // 0.8 to 1.1. The Trailer drops the front wheels it inherits from Car, so its Wheels list
        // must name just RL and RR, and its Eye is at the height of the Car's Hitch, 0.45.
        Content.Write("Test.json", R"({
          "constants": {
            "wheel": {"/Spin": {"/Tyre": {"scale": [0.25, 0.7, 0.7], "MeshRenderer": {"Mesh": "Cube"}}}},
            "model": {"CenterOfMass": "CenterOfMass", "BodyRenderer": "Shell", "WheelsRoot": "Wheels", "Shadow": "Shadow",
                      "RearLights": "Reverse", "StopLights": "Stop", "AttachTrailerPoint": "Hitch", "AttachContainerPoint": "Roof",
                      "DefaultUpgrades": [["FrontBumper", "Bumper"]],
                      "Wheels": [["FL", false, true], ["FR", false, true], ["RL", true], ["RR", true]]} },
          "templates": {
            "Chassis": {"layer": "Vehicles", "RigidBody": true, "Vehicle": true, "VehicleMaterialProperty": {"Renderers": "Shell"},
              "/Body": {"BoxCollider": {"Center": [0, 0.75, 0], "Size": [1.8, 0.9, 4.2], "Material": "physics/Car"}},
              "/Shell": {"MeshRenderer": {"Mesh": "Cube", "Materials": "materials/Vehicle"}},
              "/Shadow": {"MeshRenderer": {"Mesh": "Plane"}}, "/Reverse": {}, "/Stop": {}, "/Bumper": {},
              "/CenterOfMass": {"position": [0, 0.38, 0]}, "/Hitch": {"position": [0, 0.45, -2.3]}, "/Roof": {"position": [0, 1.3, 0]},
              "/Wheels": {"/FL": {"with": "$wheel", "position": [-0.8, 0.53, 1.3]}, "/FR": {"with": "$wheel", "position": [0.8, 0.53, 1.3]},
                          "/RL": {"with": "$wheel", "position": [-0.8, 0.53, -1.3]}, "/RR": {"with": "$wheel", "position": [0.8, 0.53, -1.3]}}},
            "Car": {"base": "Chassis", "WheelVehiclePhysicsWP7": "$model"},
            "ColliderCar": {"base": "Chassis", "WheelVehiclePhysicsNative": {"with": "$model", "WheelSpringForce": 40000,
                                                                           "WheelSpringDamper": 40, "FrictionMul": 1.2}},
            "Pickup": {"base": "Car", "CargoPlatform": {"Length": 2, "Width": 1.4, "Shift": [0, 0.8, -1]},
              "/Body": {"BoxCollider": {"Center": [0, 0.55, 0], "Size": [1.8, 0.5, 4.2]},
                        "BoxCollider#2": {"Center": [-0.85, 0.95, -1], "Size": [0.1, 0.3, 2.2]},
                        "BoxCollider#3": {"Center": [0.85, 0.95, -1], "Size": [0.1, 0.3, 2.2]},
                        "BoxCollider#4": {"Center": [0, 0.95, -2.07], "Size": [1.8, 0.3, 0.06]},
                        "BoxCollider#5": {"Center": [0, 0.95, 0.1], "Size": [1.8, 0.3, 0.1]}}},
            "Trailer": {"base": "Car", "AttachJointParameters": true, "CargoPlatform": {"Length": 2, "Width": 1.4, "Shift": [0, 0.8, 0]},
              "WheelVehiclePhysicsWP7": {"Mass": 400, "WheelSpringForce": 10000, "Wheels": [["RL"], ["RR"]], "AttachPoint": "Eye", "Pillar": "Leg"},
              "/Body": {"BoxCollider": {"Center": [0, 0.6, 0], "Size": [1.6, 0.4, 2.4]}}, "/Eye": {"position": [0, 0.45, 2.4]},
              "/Hitch": {"position": [0, 0.45, -1.4]}, "/Leg": {"BoxCollider": {"Center": [0, 0.2, 1.6], "Size": [0.1, 0.4, 0.1]}},
              "/Wheels": {"/FL": null, "/FR": null, "/RL": {"position": {"z": -0.2}}, "/RR": {"position": {"z": -0.2}}}},
            "Box": {"layer": "Vehicles", "RigidBody": {"Mass": 20}, "Cargo": {"Length": 0.9, "Width": 0.65, "Height": 0.7, "Lives": 2},
              "BoxCollider": {"Center": [0, 0.35, 0], "Size": [0.63, 0.7, 0.88], "Material": "physics/Cardboard"}}
          }})");
        // Two high and centred at y -1, so its top is at height 0; it reaches 1000 from the origin
        // each way along x and z.
        Ground = Content.Spawn(R"({"layer": "Ground", "BoxCollider": {"Center": [0, -1, 0], "Size": [2000, 2, 2000]}})");
    }

    // The name goes without its folder: "Car" loads "Test/Car". The yaw is in degrees, and by
    // default the vehicle stands at the origin unturned.
    static Handle<World::Vehicle> Spawn(std::string_view name, const Vector3& position = {}, float yaw = 0.0f)
    {
        const auto vehicle =
            Instantiate(Resources::RequireTemplate(fmt::format("Test/{}", name)))->GetComponent<World::Vehicle>();
        vehicle->MoveTO(position, FromEuler(0.0f, yaw, 0.0f));
        return vehicle;
    }

    Handle<Collider> AddBlock(const Vector3& center, const Vector3& size)
    {
        // The position is the middle of the block, not its foot: one of height 1 must be centred
        // at y 0.5 to stand on the ground.
        const auto block = Content.Spawn(R"({"BoxCollider": true})", {.Position = center})->GetComponent<BoxCollider>();
        block->SetSize(size);
        return block;
    }

    // Advances the one frame loop there is, so every vehicle spawned so far moves on, not just
    // one.
    static void Simulate(float seconds) { FrameLoop::Instance().RunFor(seconds); }

    // Declared before Ground, so it is built first and destroyed last.
    TestContent Content;
    Handle<SceneObject> Ground;
};
}
