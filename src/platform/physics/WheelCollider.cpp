/*
 * Simulates a wheel as a ray, a spring and a tyre that rubs on the ground. Each physics step finds
 * the ground, derives the load from the suspension, and limits the drive and side forces by that
 * load before pushing the body and, in reverse, the ground. The spin rate carries over between
 * steps and is changed only by motor, brake, drag and tyre, so a wheel in the air keeps turning.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/base/Describe.h"
#include "platform/physics/Physics.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn
{
namespace
{
/// Slip is relative to the rolling speed, but to no less than this, in m/s; else it would be endless at rest.
constexpr float MinSlipSpeed = 4.0f;
/// The share of a slide that one step may cancel. All wheels push at once, so the whole would overshoot.
constexpr float SlideCorrection = 0.5f;
constexpr float MaxSpinRate = 300.0f; // rad/s
constexpr float SpinDrag = 0.25f;     // Nm per rad/s
}

// The result has no sign; callers use it as a limit in both directions. With the default curve a
// slip of 0.2 gives 1 - 0.5² = 0.75, and 0.4 gives the full 1. A peak slip of zero skips the first
// branch and so its division.
float FrictionCurve::Grip(float slip) const
{
    slip = std::abs(slip);
    if (slip < PeakSlip)
        return Stiffness * PeakGrip * (1.0f - Square(1.0f - slip / PeakSlip));
    return Stiffness * SmoothStep(PeakGrip, SlideGrip, InverseLerp(PeakSlip, SlideSlip, slip));
}

AUTORYN_DESCRIBE(WheelCollider, Component)
{
    type.Field("Radius", &WheelCollider::Radius)
        .Field("Mass", &WheelCollider::Mass)
        .Field("SuspensionDistance", &WheelCollider::SuspensionDistance)
        .Field("Spring", &WheelCollider::Spring)
        .Field("Damper", &WheelCollider::Damper)
        .Field("TargetPosition", &WheelCollider::TargetPosition);
}

Vector3 WheelCollider::WheelPosition() const
{
    return GetTransform().Position() - GetTransform().Up() * _extension;
}

Quaternion WheelCollider::WheelRotation() const
{
    return GetTransform().Rotation() * FromEuler(_spinAngle, SteerAngle, 0.0f);
}

float WheelCollider::RevolutionsPerMinute() const
{
    return _spinRate * 60.0f / (2.0f * Pi);
}

void WheelCollider::OnStart()
{
    _body = GetComponentInParent<RigidBody>();
    if (_body)
        _wheelCount = static_cast<int>(_body->GetComponentsInChildren<WheelCollider>().size());
}

void WheelCollider::OnPhysicsStep()
{
    _hit.reset();
    if (!_body || _body->IsKinematic())
        return;
    constexpr float Step = FrameTime::FixedDelta;
    _spinAngle = Repeat(_spinAngle + _spinRate * Step * RadiansToDegrees, 360.0f);

    const std::optional<RayHit> ground = FindGround();
    if (!ground)
    {
        _extension = SuspensionDistance;
        Spin(Step);
        return;
    }

    const Handle<RigidBody> groundBody = ground->Target->AttachedBody();
    const Vector3 velocity =
        _body->PointVelocity(ground->Point) - (groundBody ? groundBody->PointVelocity(ground->Point) : Vector3());
    const float sprungMass = _body->Mass() / static_cast<float>(_wheelCount);
    // The ray starts one radius above the object and the tyre ends one radius below the hub, hence
    // two radii. With a radius of 0.5, a hit at 1.1 m leaves the hub 0.1 m down.
    _extension = std::max(ground->Distance - 2.0f * Radius, 0.0f);
    const float compression = SuspensionDistance * (1.0f - TargetPosition) - _extension;
    // The body's share of weight is added outright, so the spring is neutral at the target
    // position and not below it. The floor of zero keeps the wheel from pulling the body down when
    // it rebounds.
    const float load =
        std::max(0.0f, sprungMass * Physics::GravityStrength + Spring * compression - Damper * Dot(velocity, ground->Normal));

    const Vector3 heading = GetTransform().TransformDirection(AngleAxis(SteerAngle, Axis::Up) * Axis::Forward);
    const Vector3 forward = Normalized(ProjectOnPlane(heading, ground->Normal));
    const Vector3 side = Cross(ground->Normal, forward);
    const float groundSpeed = Dot(velocity, forward);
    const float slide = Dot(velocity, side);
    const float slipSpeed = std::max(std::abs(groundSpeed), MinSlipSpeed);

    const float drive = Roll(groundSpeed, load, sprungMass);
    const float sideGrip = SidewaysFriction.Grip(slide / slipSpeed) * load;
    const float sideForce = Clamp(-slide * sprungMass * SlideCorrection / Step, -sideGrip, sideGrip);
    // Roll has already changed the spin rate here, so the forward slip is what remains after the
    // tyre has pushed.
    _hit = {ground->Target, ground->Point, ground->Normal, (_spinRate * Radius - groundSpeed) / slipSpeed, slide / slipSpeed};

    const Vector3 force = ground->Normal * load + forward * drive + side * sideForce;
    _body->AddForceAtPosition(force, WheelPosition());
    // The scaling limits the push on a light object: 50 kg under a share of 300 kg takes a sixth
    // of the force, and so is accelerated no harder than the share itself would be.
    if (groundBody)
        groundBody->AddForceAtPosition(-force * std::min(1.0f, groundBody->Mass() / sprungMass), ground->Point);
}

std::optional<RayHit> WheelCollider::FindGround() const
{
    const Vector3 up = GetTransform().Up();
    const Ray ray(GetTransform().Position() + up * Radius, -up);
    std::array<RayHit, 8> hits;
    const int count =
        Physics::Raycast(ray, hits, 2.0f * Radius + SuspensionDistance, Physics::LayersMeeting(GetObject().Layer()));

    std::optional<RayHit> nearest;
    for (const RayHit& hit : std::span(hits).first(count))
        if (hit.Target->AttachedBody() != _body && (!nearest || hit.Distance < nearest->Distance))
            nearest = hit;
    return nearest;
}

void WheelCollider::Spin(float seconds)
{
    const float inertia = 0.5f * Mass * Radius * Radius;
    _spinRate += MotorTorque * seconds / inertia;
    // Braking comes after the motor and stops at zero without reversing the wheel. A brake
    // stronger than the motor thus holds a still wheel at exactly zero, which Roll compares
    // against.
    _spinRate = MoveTowards(_spinRate, 0.0f, (BrakeTorque + SpinDrag * std::abs(_spinRate)) * seconds / inertia);
    _spinRate = Clamp(_spinRate, -MaxSpinRate, MaxSpinRate);
}

// Trades momentum between the spinning wheel and its share of the body, and returns the mean force on the body.
float WheelCollider::Roll(float groundSpeed, float load, float sprungMass)
{
    const int parts = std::max(1, std::abs(groundSpeed) < SubStepSpeed ? SubStepsBelow : SubStepsAbove);
    const float seconds = FrameTime::FixedDelta / static_cast<float>(parts);
    // The spin inertia divided by the radius squared, which lets the rim be treated as a mass
    // sliding along the ground.
    const float rimMass = 0.5f * Mass;
    const float bodyMass = sprungMass * SlideCorrection;
    const float brakeImpulse = BrakeTorque * seconds / Radius;

    float total = 0.0f;
    for (int part = 0; part < parts; ++part)
    {
        Spin(seconds);
        const float slip = _spinRate * Radius - groundSpeed;
        const float limit = ForwardFriction.Grip(slip / std::max(std::abs(groundSpeed), MinSlipSpeed)) * load * seconds;
        const bool locked = _spinRate == 0.0f && brakeImpulse >= limit;
        // This impulse would end the slip, shared between both masses. A slip of 2 m/s with 150 kg
        // and 10 kg gives 18.75 Ns: the rim loses 1.875 m/s and the ground speed gains 0.125. A
        // locked wheel counts as immovable, so the body alone takes the change.
        const float impulse = Clamp(slip / (1.0f / bodyMass + (locked ? 0.0f : 1.0f / rimMass)), -limit, limit);
        if (!locked)
            _spinRate -= impulse / (rimMass * Radius);
        groundSpeed += impulse / bodyMass;
        total += impulse;
    }
    return total / FrameTime::FixedDelta;
}
}
