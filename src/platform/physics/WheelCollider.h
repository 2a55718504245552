#pragma once

#include "platform/physics/Collision.h"

namespace Autoryn
{
/// A tyre's grip, as a share of its load, over its slip: it rises to a peak and settles lower.
struct FrictionCurve
{
    float PeakSlip = 0.4f;
    float PeakGrip = 1.0f;
    float SlideSlip = 0.8f;
    float SlideGrip = 0.5f;
    float Stiffness = 1.0f; ///< Scales the whole curve.

    float Grip(float slip) const;
};

struct WheelHit
{
    Handle<Collider> Ground;
    Vector3 Point;
    Vector3 Normal;
    float ForwardSlip = 0.0f; ///< Positive while the tyre spins faster than it rolls.
    float SidewaysSlip = 0.0f;
};

/// A sprung, driven and steered wheel of the rigid body above it. It feels the ground with a ray and hangs from its
/// object's position, down its local y axis.
class WheelCollider final : public Component
{
public:
    AUTORYN_REFLECTED(WheelCollider);

    /// The contact of the last physics step.
    const std::optional<WheelHit>& GroundHit() const { return _hit; }
    Vector3 WheelPosition() const;
    Quaternion WheelRotation() const;
    float RevolutionsPerMinute() const;

    float Radius = 0.5f;
    float Mass = 20.0f;
    float SuspensionDistance = 0.3f;
    float Spring = 35000.0f;     ///< N/m.
    float Damper = 4500.0f;      ///< Ns/m.
    float TargetPosition = 0.5f; ///< The compression at rest, from 0 to 1.
    FrictionCurve ForwardFriction;
    FrictionCurve SidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f};

    float SubStepSpeed = 5.0f; ///< m/s. The tyre is solved in that many parts of a step below and above it.
    int SubStepsBelow = 5;
    int SubStepsAbove = 5;

    float MotorTorque = 0.0f; ///< Nm.
    float BrakeTorque = 0.0f;
    float SteerAngle = 0.0f; ///< Degrees.

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    std::optional<RayHit> FindGround() const;
    void Spin(float seconds);
    float Roll(float groundSpeed, float load, float sprungMass);

    Handle<RigidBody> _body;
    std::optional<WheelHit> _hit;
    int _wheelCount = 1;     ///< How many wheels share the body's weight.
    float _extension = 0.0f; ///< Metres below the object.
    float _spinRate = 0.0f;  ///< Radians per second.
    float _spinAngle = 0.0f; ///< Degrees.
};
}
