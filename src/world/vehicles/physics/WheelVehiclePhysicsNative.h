#pragma once

#include "world/vehicles/physics/WheeledVehiclePhysics.h"

namespace Autoryn
{
class WheelCollider;
}

namespace Autoryn::World
{
/// Drives a car on the engine's wheel colliders: it sets only torques, tyre stiffness and the steering angle.
class WheelVehiclePhysicsNative final : public WheeledVehiclePhysics
{
public:
    AUTORYN_REFLECTED(WheelVehiclePhysicsNative);

    void Accelerate(float accelerateValue) override;
    void InitWheels() override;
    /// The box of the body and the wheels, around a centre in the car's own space.
    Bounds CalculateBoundsIncWheels();

    float SideFrictionMul = 1.0f;
    float BrakeFrictionMul = 1.0f; // On the side grip of a handbraked wheel

protected:
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    void CreateWheelColliders();
    void UpdateWheel(Wheel& wheel, WheelCollider& collider);
    void ApplyWheelBreakingFriction(WheelCollider& collider) const;
    void ApplyWheelAcceleration(WheelCollider& collider);

    std::vector<Handle<WheelCollider>> _wheelColliders; // In the order of Wheels
};
}
