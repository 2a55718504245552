#pragma once

#include "platform/scene/LayerMask.h"
#include "world/vehicles/physics/WheeledVehiclePhysics.h"

namespace Autoryn::World
{
/// The model of the player's and the traffic's cars. Each wheel is a ray; from its contact come the spring, slope-holding,
/// side, rolling and engine forces. The formulas are tuned for one pass in each step of 0.02 s.
class WheelVehiclePhysicsWP7 final : public WheeledVehiclePhysics
{
public:
    static constexpr float MaxStaticBreakingFriction = 0.05f;
    static constexpr float MaxStaticOrthoFriction = 0.075f;

    struct ForceAtPosition
    {
        Vector3 Force;
        Vector3 Position;
        std::string_view Label;
    };

    void Accelerate(float accelerateValue) override;
    /// The forces of the last step, for inspection.
    const std::vector<ForceAtPosition>& Forces() const { return _forces; }
    /// Levels pitch and roll whenever the car is in the air, for as long as the routine runs.
    Routine StabilizeInAir();

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;
    float RestingWheelShift() const override { return WheelSpringDistance() / 1.8f; }

private:
    void UpdateWheel(Wheel& wheel, const std::optional<RayHit>& hit);
    void ApplyWheelForces(Wheel& wheel, const Vector3& mount, const RayHit& hit);
    void UpdateGripLimits();
    bool IsInAir() const;

    Vector3 ApplyForceAtPosition(const Vector3& force, const Vector3& position, std::string_view label);
    Vector3 ApplyWheelSpringForce(Wheel& wheel, const Vector3& mount, const Vector3& up, float distance);
    Vector3 ApplyWheelStaticFriction(const Vector3& mount, const Vector3& springForce);
    Vector3 ApplyWheelOrthoFriction(Wheel& wheel, const Vector3& hitPoint);
    Vector3 ApplyWheelBreakingFriction(Wheel& wheel, const Vector3& hitPoint);
    Vector3 ApplyWheelAcceleration(const Wheel& wheel);
    Vector3 GetWheelRepulsionForce(const Vector3& rayDirection, const Vector3& surfaceNormal) const;

    std::vector<ForceAtPosition> _forces;
    float _targetAcceleration = 0.0f;
    float _dirSpeed = 0.0f;    // At the start of the step
    float _maxFriction = 0.0f; // The grip limits in force, m/s
    float _maxOrthoFriction = 0.0f;
};
}
