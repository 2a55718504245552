/*
 * Declares a vehicle that has no wheels, replacing the wheel-based queries of its base with
 * answers that suit a character standing on its origin.
 */
#pragma once

#include "platform/physics/Ragdoll.h"
#include "world/vehicles/physics/BasicVehiclePhysics.h"

namespace Autoryn::World
{
/// Lets traffic, missions and the pool treat a walking character as a vehicle. Steering and throttle are only recorded;
/// `SetAccelerationAndDestination` moves it.
class HumanVehiclePhysics final : public BasicVehiclePhysics
{
public:
    AUTORYN_REFLECTED(HumanVehiclePhysics);

    float BaseMaxSteerAngle() const override { return 360.0f; }
    // The steering limit is fixed, so a new value is dropped.
    void SetBaseMaxSteerAngle(float) override {}
    void Steer(float steerValue) override { _steer = steerValue; }
    // The throttle is stored whatever AutoBreaks says, as the flag is only recorded here.
    void Accelerate(float accelerateValue) override { _acceleration = accelerateValue; }
    float GetSteer() const override { return _steer; }
    float GetAcceleration() const override { return _acceleration; }
    bool AutoBreaks() const override { return _autoBreaks; }
    void SetAutoBreaks(bool on) override { _autoBreaks = on; }
    void SetAccelerationAndDestination(float acceleration, const Vector3& destination) override;

    void Activate() override;
    void Deactivate() override;

    // The base version reads the first wheel and would throw without one.
    float WheelRadius() const override { return 0.0f; }
    void InitIgnoreSelfCollisions() override;
    void ResetWheelsPositions(float shiftValue) override;
    // As the origin is the lowest point, PlaceOnGround sets it exactly on the ground it hits.
    Vector3 GetLowestPoint() const override { return GetTransform().Position(); }

    // The type is qualified because the member has the same name.
    Handle<Autoryn::WalkController> WalkController;
    Handle<Ragdoll> PuppetController;

private:
    void EnableAnimator(bool enabled) const;

    float _steer = 0.0f;
    float _acceleration = 0.0f;
    bool _autoBreaks = false;
};
}
