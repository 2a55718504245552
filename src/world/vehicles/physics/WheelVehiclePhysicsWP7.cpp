/*
 * Moves a car by forces on a single rigid body, worked out from one ray per wheel in each physics
 * step. OnPhysicsStep takes over throttle and steering, casts the rays together, has UpdateWheel
 * place each wheel and turn its contact into forces, then sets the grip limits for the next step.
 * The contacts gather in _hitPoints, which afterwards tells whether the car is in the air. Forces
 * on the car itself pass through ApplyForceAtPosition, which applies and records them. A
 * simplified or kinematic vehicle takes no part in this.
 */
#include "world/vehicles/physics/WheelVehiclePhysicsWP7.h"

#include "platform/base/Describe.h"
#include "platform/physics/Physics.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/Layers.h"

namespace Autoryn::World
{
namespace
{
constexpr float Step = FrameTime::FixedDelta;
/// Spring values are given for a step of 0.033 s.
constexpr float SpringScale = 0.033f / Step;
constexpr float DriftingRearGrip = 0.3f;
constexpr float HandbrakeFrontDrag = 4.0f;
/// A body under a wheel is pushed as if the vehicle weighed at most this many times as much.
constexpr float MaxMassRatio = 10.0f;

/// Holds with the whole force up to a limit, and next to not at all beyond it.
Vector3 HoldOrBreakAway(const Vector3& force, float mass, float friction)
{
    // The limit is the change of speed, in m/s, that the force may give the whole mass in one
    // step. With 1000 kg, a friction of 0.05 and a step of 0.02 s it is 2500 N: 2400 N comes back
    // whole, while 2600 N shrinks to 0.05 N.
    return Magnitude(force) > mass * friction / Step ? Normalized(force) * friction : force;
}
}

AUTORYN_REGISTER(WheelVehiclePhysicsWP7, WheeledVehiclePhysics);

void WheelVehiclePhysicsWP7::Accelerate(float accelerateValue)
{
    // While the automatic brakes are off the value is dropped and the earlier target stays.
    if (AutoBreaks())
        _targetAcceleration = accelerateValue;
}

Routine WheelVehiclePhysicsWP7::StabilizeInAir()
{
    constexpr float Delay = 0.2f;
    constexpr float SmoothTime = 0.5f;
    while (true)
    {
        while (!IsInAir())
            co_await Wait::NextFrame();
        // Short hops are left alone: if a wheel touches down during the delay, the loop below does
        // not start and the wait for the next flight begins.
        co_await Wait::Seconds(Delay);

        // The damping keeps its rates here from frame to frame, and a new flight starts with new
        // ones. Yaw is not touched.
        for (Vector3 rate; IsInAir(); co_await Wait::NextFrame())
        {
            Vector3 attitude = ToEuler(Rigidbody()->Rotation());
            attitude.x = SmoothDampAngle(attitude.x, 0.0f, rate.x, SmoothTime, FrameTime::Delta());
            attitude.z = SmoothDampAngle(attitude.z, 0.0f, rate.z, SmoothTime, FrameTime::Delta());
            Rigidbody()->SetRotation(FromEuler(attitude));
        }
    }
}

void WheelVehiclePhysicsWP7::OnCreated()
{
    WheeledVehiclePhysics::OnCreated();
    // Both limits are 0 until now; without this the grip would have to creep up from nothing after
    // creation.
    _maxFriction = _maxOrthoFriction = MaxFriction;
}

void WheelVehiclePhysicsWP7::OnPhysicsStep()
{
    // Cleared ahead of the early return, so a vehicle that skips the step does not go on reporting
    // old forces.
    _forces.clear();
    if (_isSimplifiedPhysics || Rigidbody()->IsKinematic())
        return;

    _acceleration = _targetAcceleration;
    _steeringAngle = _desiredSteer;
    const float angle = GetEffectiveWheelAngle(_steeringAngle);
    for (Wheel& wheel : Wheels)
        if (wheel.IsSteeringWheel)
            SteerWheel(wheel, angle * wheel.SteerAngleModifier);

    // Wheels climb the vehicles of the other layer; leaving out their own keeps them off their own body.
    const Layers& layers = Layers::Get();
    // The layer of the first body collider stands for the whole vehicle, so there must be at least
    // one.
    const LayerMask groundLayers = BodyColliders.at(0)->GetObject().Layer() == layers.LayerVehicles
                                       ? layers.LayerMaskGroundOrDefaultOrTrafficVehicleOrRagdoll
                                       : layers.LayerMaskGroundOrDefaultOrVehicleOrRagdoll;
    _dirSpeed = GetDirSpeed();
    _hitPoints.clear();
    // The wheels' rays are asked together, so that what lies near the car is found once.
    thread_local std::vector<Ray> rays;
    // The buffers keep their memory between steps and are shared by the vehicles of a thread,
    // hence the clearing before use.
    thread_local std::vector<float> reaches;
    thread_local std::vector<std::optional<RayHit>> hits;
    rays.clear(), reaches.clear();
    const Vector3 up = GetTransform().Up();
    for (const Wheel& wheel : Wheels)
    {
        // The ray runs from one radius above the mount to the wheel's foot at full extension. With
        // a radius of 0.35 m and a spring of 0.2 m it is 0.9 m long; a hit at 0.8 m puts the wheel
        // 0.1 m below its mount, at half compression.
        rays.emplace_back(GetTransform().TransformPoint(wheel.LocalPosition) + up * wheel.Radius, -up);
        reaches.push_back(2.0f * wheel.Radius + WheelSpringDistance());
    }
    // Entries of an earlier call survive the resize, so the cast has to write an answer for each
    // ray, misses included.
    hits.resize(rays.size());
    Physics::RaycastEach(rays, reaches, hits, groundLayers);
    for (std::size_t i = 0; i < Wheels.size(); ++i)
        UpdateWheel(Wheels[i], hits[i]);

    // Runs after the wheels, so a change of the handbrake alters the limits from the next step on.
    UpdateGripLimits();
    if (_hitPoints.empty())
        DampInAir();
    UpdateLights(_dirSpeed);
    UpdateShadow();
}

void WheelVehiclePhysicsWP7::UpdateWheel(Wheel& wheel, const std::optional<RayHit>& hit)
{
    const Vector3 up = GetTransform().Up();
    const Vector3 mount = GetTransform().TransformPoint(wheel.LocalPosition);
    const float diameter = 2.0f * wheel.Radius;

    // Reset first, because side and rolling friction each add their own finding to it.
    wheel.InDrift = false;
    wheel.WheelTransform->SetPosition(mount - up * (hit ? std::max(hit->Distance - diameter, 0.0f) : WheelSpringDistance()));
    // The way covered in the step as a share of the circumference: 10 m/s gives 0.2 m, which turns
    // a wheel 0.7 m across by about 33 degrees. The car's speed is used, so wheels in the air turn
    // too.
    wheel.WheelForwardTransform->Rotate({_dirSpeed * Step * 360.0f / (Pi * diameter), 0.0f, 0.0f});
    if (!hit)
    {
        // Remembering full extension lets the damper feel the whole shortening on landing. The
        // last normal and point are kept, so they belong to a current contact only while
        // LastHitCollider is set.
        wheel.LastDistance = WheelSpringDistance();
        wheel.LastHitCollider = nullptr;
        return;
    }

    ApplyWheelForces(wheel, mount, *hit);
    wheel.LastHitCollider = hit->Target;
    wheel.LastHitNormal = hit->Normal;
    wheel.LastHitPoint = hit->Point;
    _hitPoints.push_back(hit->Point);
}

void WheelVehiclePhysicsWP7::ApplyWheelForces(Wheel& wheel, const Vector3& mount, const RayHit& hit)
{
    // The spring goes first because the static friction is derived from its force.
    const Vector3 spring = ApplyWheelSpringForce(wheel, mount, hit.Normal, std::max(hit.Distance - 2.0f * wheel.Radius, 0.0f));
    Vector3 total = spring;
    if (!Handbrake())
        total += ApplyWheelStaticFriction(mount, spring);
    total += ApplyWheelOrthoFriction(wheel, hit.Point);
    total += ApplyWheelBreakingFriction(wheel, hit.Point);
    if (wheel.IsEngineWheel && !Handbrake())
        total += ApplyWheelAcceleration(wheel);

    // A body underneath gets the opposite of the summed forces, reduced if it is light: a 1500 kg
    // car on a 50 kg body counts as 500 kg and passes on a third. The repulsion that follows is
    // not in the sum.
    if (const Handle<RigidBody> below = hit.Target->AttachedBody())
        below->AddForceAtPosition(-total * std::min(Mass(), MaxMassRatio * below->Mass()) / Mass(), hit.Point);
    ApplyForceAtPosition(GetTransform().Rotation() * GetWheelRepulsionForce(Axis::Down, hit.Normal), hit.Point, "WheelRepulsion");
}

void WheelVehiclePhysicsWP7::UpdateGripLimits()
{
    if (Handbrake())
    {
        // The handbrake cuts the limits at once, here from 2 to 0.35 m/s along the wheel with the
        // default tuning. After release they regain 2 percent of the missing part per step, so one
        // second later the limit along the wheel is back at about 1.4 m/s.
        _maxFriction = std::min(MaxFriction, MaxFrictionOnDrift);
        _maxOrthoFriction = std::min(MaxFriction, MaxOrthoFrictionOnDrift);
    }
    else
    {
        _maxFriction = Lerp(_maxFriction, MaxFriction, Step);
        _maxOrthoFriction = Lerp(_maxOrthoFriction, MaxFriction, Step);
    }
}

bool WheelVehiclePhysicsWP7::IsInAir() const
{
    // A simplified or kinematic vehicle leaves _hitPoints as it last was, so the contacts alone
    // would not tell.
    return !_isSimplifiedPhysics && !Rigidbody()->IsKinematic() && _hitPoints.empty();
}

Vector3 WheelVehiclePhysicsWP7::ApplyForceAtPosition(const Vector3& force, const Vector3& position, std::string_view label)
{
    _forces.push_back({force, position, label});
    Rigidbody()->AddForceAtPosition(force, position);
    return force;
}

Vector3 WheelVehiclePhysicsWP7::ApplyWheelSpringForce(Wheel& wheel, const Vector3& mount, const Vector3& up, float distance)
{
    const float compression = 1.0f - distance / WheelSpringDistance();
    // The exchange stores the new distance for the next step while handing out the old one. The
    // result is the share of the travel used up in this step, negative while the spring extends.
    const float shortening = (std::exchange(wheel.LastDistance, distance) - distance) / WheelSpringDistance();
    // With 0.2 m of travel, a move from 0.11 to 0.10 m gives a compression of 0.5 and a shortening
    // of 0.05. A damper of 6 makes that 0.5 * 1.495 = 0.7475, or about 24,670 N at a force of
    // 20,000. Fast extension can turn the share negative, and the wheel then pulls the car down.
    const float share = Clamp(compression * (1.0f + WheelSpringDamper() * shortening * SpringScale), -1.0f, 1.0f);
    return ApplyForceAtPosition(up * (WheelSpringForce() * share * SpringScale), mount, "WheelSpringForce");
}

// Cancels the horizontal part of the spring's force, which would roll the car down a slope.
Vector3 WheelVehiclePhysicsWP7::ApplyWheelStaticFriction(const Vector3& mount, const Vector3& springForce)
{
    // Only yaw is used, so both axes are level and the upright part of the force drops out. The
    // squared components of the two axes add up to 1 in x and in z (0.25 and 0.75 at 30 degrees),
    // so together the two parts make up the whole horizontal force.
    const Quaternion heading = AngleAxis(GetTransform().EulerAngles().y, Axis::Up);
    const Vector3 forward = heading * Axis::Forward;
    const Vector3 right = heading * Axis::Right;
    const Vector3 along = HoldOrBreakAway(forward * forward * springForce, Mass(), MaxStaticBreakingFriction);
    const Vector3 across = HoldOrBreakAway(right * right * springForce, Mass(), MaxStaticOrthoFriction);
    return ApplyForceAtPosition(-(along + across), mount, "WheelStaticFriction");
}

Vector3 WheelVehiclePhysicsWP7::ApplyWheelOrthoFriction(Wheel& wheel, const Vector3& hitPoint)
{
    const Vector3 side = wheel.Direction * GetSideDirection();
    const float slide = Dot(side, Rigidbody()->PointVelocity(hitPoint));
    wheel.InDrift |= std::abs(slide) > _maxOrthoFriction;

    // Under the handbrake the wheels that don't steer lose most of their side hold, so the tail
    // can swing out. For 1000 kg and the default tuning the most they give is 0.5 * 1000 * 3 * 0.3
    // = 450 N, against 6000 N in normal driving.
    const float grip = Handbrake() && !wheel.IsSteeringWheel ? DriftingRearGrip : 1.0f;
    const float force = Clamp(slide, -_maxOrthoFriction, _maxOrthoFriction) * Mass() * FrictionMul * grip;
    return ApplyForceAtPosition(-side * force, hitPoint, "WheelOrthoFriction");
}

Vector3 WheelVehiclePhysicsWP7::ApplyWheelBreakingFriction(Wheel& wheel, const Vector3& hitPoint)
{
    if (IsAttachedAsTrailer())
        return {};
    const Vector3 forward = wheel.Direction * GetDirection();
    const float rolling = Dot(forward, Rigidbody()->PointVelocity(hitPoint));
    // Positive when the throttle pushes the way the wheel rolls, negative when it works against
    // it, and 0 without throttle or motion.
    const float drive = rolling * _acceleration;
    const bool rollsFree = !Handbrake() && drive > 0.0f;
    // Only a wheel held against its motion skids at the limit; one that rolls to rest with no throttle does not slide.
    const bool held = Handbrake() || drive < 0.0f;
    wheel.InDrift |= held && std::abs(rolling) > _maxFriction;

    // Throttle against the motion brakes twice as hard as no throttle. At 10 m/s with 1000 kg and
    // the default tuning that is 3600 N against 1800 N per wheel. The handbrake replaces this
    // choice: steering wheels drag, the others roll without drag.
    float drag = rollsFree ? 0.0f : drive < 0.0f ? 2.0f : 1.0f;
    if (Handbrake())
        drag = wheel.IsSteeringWheel ? HandbrakeFrontDrag : 0.0f;
    const float force = Clamp(rolling, -_maxFriction, _maxFriction) * Mass() * FrictionMul * BreakingForceMultiplier * drag;
    return ApplyForceAtPosition(-forward * force, hitPoint, "WheelBreakingFriction");
}

// Drives the speed towards the throttle's share of the top speed, ever more weakly as that is neared.
Vector3 WheelVehiclePhysicsWP7::ApplyWheelAcceleration(const Wheel& wheel)
{
    // Must come before the target is worked out, since it may change the throttle.
    Coast();
    const float target = _acceleration * MaxSpeed() * (_acceleration < 0.0f ? 0.5f : 1.0f);
    // The speed is capped at MaxSpeed to keep the root from a negative number; from there on the
    // engine gives no force.
    const float reserve = std::sqrt((MaxSpeed() - std::min(std::abs(_dirSpeed), MaxSpeed())) / MaxSpeed());
    // At 10 of 40 m/s with full throttle, the reserve of 0.87 times the remaining 0.75 gives about
    // 0.65 of the force at standstill. Above the target speed the sign turns and the engine holds
    // the car back.
    const float force = AccelerationForceMultiplier * FrictionMul * reserve * EnginePower() * (target - _dirSpeed) / MaxSpeed();
    return ApplyForceAtPosition(wheel.Direction * GetDirection() * force, wheel.WheelTransform->Position(), "WheelAcceleration");
}

// In the body's axes: a face steeper than 60 degrees pushes back against the speed.
Vector3 WheelVehiclePhysicsWP7::GetWheelRepulsionForce(const Vector3& rayDirection, const Vector3& surfaceNormal) const
{
    // For a unit normal this is twice the sine of half its angle from upright: 0 on level ground,
    // 1 at 60 degrees and about 1.41 at a wall.
    const float steepness = Magnitude(surfaceNormal + rayDirection);
    if (steepness <= 1.0f)
        return {};
    const Quaternion rotation = Rigidbody()->Rotation();
    // The rotation parts are quaternion components, not degrees, so the last factor stays between
    // about 0.78 and 1.22. In reverse the negative speed turns the push forward and up.
    return (rayDirection + Axis::Back) * (EnginePower() * _dirSpeed * steepness / 6.0f) *
           (rotation.x / 10.0f + 1.0f + rotation.z / 5.0f);
}
}
