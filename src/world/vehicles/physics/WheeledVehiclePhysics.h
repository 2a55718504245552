#pragma once

#include "world/vehicles/physics/BasicVehiclePhysics.h"
#include "world/vehicles/physics/BlobShadow.h"

namespace Autoryn
{
class Joint;
}

namespace Autoryn::World
{
/// The limits of the joint that couples the trailer or container on its object.
class AttachJointParameters final : public Component
{
public:
    AUTORYN_REFLECTED(AttachJointParameters);

    float AngularXLimit = 30.0f; // Degrees
    float AngularYLimit = 90.0f;
    float AngularZLimit = 30.0f;
    float BreakForce = 20000.0f; // Newtons
};

/// What the two wheel models share: tuning, steering, lamps, the shadow and couplings.
class WheeledVehiclePhysics : public BasicVehiclePhysics
{
public:
    AUTORYN_REFLECTED(WheeledVehiclePhysics);

    float BaseMaxSteerAngle() const override { return MaxSteerAngle; }
    void SetBaseMaxSteerAngle(float degrees) override { MaxSteerAngle = degrees; }
    void Steer(float steerValue) override { _desiredSteer = MaxSteerAngle * steerValue; }
    float GetSteer() const override { return MaxSteerAngle == 0.0f ? 0.0f : _steeringAngle / MaxSteerAngle; }
    float GetAcceleration() const override { return _acceleration; }
    bool AutoBreaks() const override { return _autoBreaks; }
    void SetAutoBreaks(bool on) override;
    /// The full angle up to 3 m/s, half of it from `MaxSpeed` on.
    float GetEffectiveWheelAngle(float steeringAngle) const;

    // Values of 0 or less are refused.
    float WheelSpringDistance() const { return _wheelSpringDistance; }
    void SetWheelSpringDistance(float metres);
    float WheelSpringForce() const { return _wheelSpringForce; }
    void SetWheelSpringForce(float force);
    float WheelSpringDamper() const { return _wheelSpringDamper; }
    void SetWheelSpringDamper(float damper);

    float ShadowAlpha() const { return _shadow.Alpha(); }
    void SetShadowAlpha(float alpha) { _shadow.SetAlpha(alpha); }
    /// Puts the shadow back under the vehicle, fully opaque.
    void ResetShadow() { _shadow.Reset(); }

    VehiclePose GetTrailerAttachedPositionAndRotation(const IVehiclePhysics& tractor, bool keepRotation) const override;
    void AttachToTractor(Handle<IVehiclePhysics> tractor, bool keepRotation, bool breakable) override;
    /// Also frees a container.
    void DetachFromTractor() override;
    void AttachContainer(Handle<IVehiclePhysics> holder) override;
    void DetachContainer() override;

    Handle<Transform> CenterOfMass;
    Handle<Collider> Pillar; // A support leg, switched off while coupled
    Handle<SceneObject> HeadLights;
    Handle<SceneObject> RearLights; // The reversing lamps
    Handle<SceneObject> StopLights;
    Handle<SceneObject> Shadow;

    float MaxSteerAngle = 45.0f;          // Degrees
    float FrictionMul = 3.0f;             // Scales every tyre force
    float MaxFriction = 2.0f;             // The sliding speed, m/s, from which grip grows no more
    float MaxFrictionOnDrift = 0.35f;     // The same along the wheel, under the handbrake
    float MaxOrthoFrictionOnDrift = 0.5f; // And across it
    float AccelerationForceMultiplier = 0.1f;
    float BreakingForceMultiplier = 0.3f;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    /// With the automatic brakes off, lets the throttle ebb; when it has run out they come on again.
    void Coast();
    void SteerWheel(Wheel& wheel, float degrees);
    /// Stops a pitch or roll that would swing past level within this step.
    void DampInAir();
    void UpdateLights(float currentSpeed);
    void UpdateShadow();

    std::vector<Vector3> _hitPoints; // The ground contacts of this step, in wheel order
    float _desiredSteer = 0.0f;      // Degrees
    float _steeringAngle = 0.0f;
    float _acceleration = 0.0f; // The throttle in use
    bool _isSimplifiedPhysics = false;

private:
    const AttachJointParameters& JointParameters() const;
    Joint& AddJoint(const IVehiclePhysics& other);
    void Uncouple();
    void OnJointBroken();

    BlobShadow _shadow;
    Handle<Joint> _joint;
    float _wheelSpringDistance = 0.2f;
    float _wheelSpringForce = 20000.0f;
    float _wheelSpringDamper = 6.0f;
    bool _autoBreaks = true;
};
}
