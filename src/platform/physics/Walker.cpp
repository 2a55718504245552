/*
 * Steers a walking body towards a destination and swings its limbs to match. WalkController turns
 * the way left into a desired velocity, WalkingCharacter bends that velocity round the last body
 * it touched and hands it to the rigid body, and WalkCycle reads the resulting speed back when it
 * updates. The desired velocity holds until it is replaced, so the controller clears it on arrival
 * and on disabling.
 */
#include "platform/physics/Walker.h"

#include "platform/base/Describe.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn
{
AUTORYN_DESCRIBE(WalkingCharacter, Component)
{
    type.Field("Acceleration", &WalkingCharacter::_acceleration).Field("TurnSpeed", &WalkingCharacter::_turnSpeed);
}

namespace
{
constexpr float AvoidingTime = 1.0f;   // Seconds that a body met is kept in mind after the last touch
constexpr float SteppingAway = 0.5f;   // m/s, away from the body, on top of going round it
// For a unit normal this is a lean of 30 degrees from the vertical; contacts that lean less are
// passed over.
constexpr float MinSideContact = 0.5f; // Of the contact normal's length: flatter contacts are the ground or a step
}

void WalkingCharacter::OnEnabled()
{
    _desiredVelocity = {};
    _avoidingTime = 0.0f;
    _body = GetComponent<RigidBody>();
    _body->SetFreezeRotation(true);
}

void WalkingCharacter::OnCollisionStay(const Collision& collision)
{
    const Vector3 away = WithY(collision.Normal, 0.0f);
    if (!collision.OtherBody || Magnitude(away) < MinSideContact)
        return;
    // The side is chosen anew only once the last encounter has been forgotten. Clearing it at each
    // touch could make the character waver from side to side in front of one body.
    if (_avoidingTime <= 0.0f)
        _aside = 0.0f;
    _awayFromObstacle = Normalized(away);
    _obstacleVelocity = WithY(collision.OtherBody->Velocity(), 0.0f);
    _avoidingTime = AvoidingTime;
}

Vector3 WalkingCharacter::AvoidingVelocity()
{
    if (_avoidingTime <= 0.0f)
        return _desiredVelocity;
    _avoidingTime -= FrameTime::FixedDelta;

    const Vector3& away = _awayFromObstacle;
    Vector3 velocity = _desiredVelocity;
    const float speed = Magnitude(velocity);
    if (const float into = Dot(velocity, away); into < 0.0f)
    {
        // Along the body, on the side that the way leans to; straight at it, on the side already taken, or the right.
        const Vector3 right = Cross(Axis::Up, away);
        const float along = Dot(velocity, right);
        // More than a quarter of the speed must already run along the body to decide the side. At
        // 1.5 m/s the limit is 0.375, so -0.6 picks -1, while -0.3 picks 1.
        if (_aside == 0.0f)
            _aside = std::abs(along) > 0.25f * speed ? SignOrOne(along) : 1.0f;
        velocity = right * (_aside * speed) + away * SteppingAway;
    }
    // A body that comes on is kept at its distance.
    return velocity + away * std::max(Dot(_obstacleVelocity, away), 0.0f);
}

void WalkingCharacter::OnPhysicsStep()
{
    if (_body->IsKinematic())
        return;
    const Vector3 desired = AvoidingVelocity();
    const Vector3 velocity = _body->Velocity();
    // Only the horizontal part is steered. The vertical speed is passed through, so that falling
    // goes on as the simulation has it.
    _body->SetVelocity(WithY(MoveTowards(WithY(velocity, 0.0f), desired, _acceleration * FrameTime::FixedDelta), velocity.y));

    // Turning by angular velocity, not by the transform, keeps the pose interpolated.
    const Vector3 forward = WithY(GetTransform().Forward(), 0.0f);
    const float angle = desired == Vector3() ? 0.0f : SignedAngle(forward, desired, Axis::Up);
    // The rate that would close the angle in a single step is capped at the turn speed, so a small
    // remaining angle is not overshot.
    _body->SetAngularVelocity(Axis::Up * Clamp(angle / FrameTime::FixedDelta, -_turnSpeed, _turnSpeed) * DegreesToRadians);
}

AUTORYN_DESCRIBE(WalkController, Component)
{
    type.Field("Character", &WalkController::_character)
        .Field("StrollSpeed", &WalkController::_strollSpeed)
        .Field("WalkSpeed", &WalkController::_walkSpeed)
        .Field("RunSpeed", &WalkController::_runSpeed)
        .Field("ArrivalRadius", &WalkController::_arrivalRadius);
}

void WalkController::SetAccelerationAndDestination(float acceleration, const Vector3& destination)
{
    _acceleration = acceleration;
    _destination = destination;
}

Handle<WalkingCharacter> WalkController::Character() const
{
    return _character ? _character : GetComponent<WalkingCharacter>();
}

void WalkController::OnDisabled()
{
    _destination.reset();
    if (_character)
        _character->SetDesiredVelocity({});
}

void WalkController::OnPhysicsStep()
{
    _character = Character();
    const Vector3 toGo = _destination ? WithY(*_destination - _character->GetTransform().Position(), 0.0f) : Vector3();
    if (Magnitude(toGo) <= _arrivalRadius)
        return _character->SetDesiredVelocity({});

    const bool runs = std::abs(_acceleration) > 1.0f;
    // Running leaves the pace alone, so a later walk resumes from it. An acceleration of 0.5 takes
    // two seconds from stroll to full walk.
    if (!runs)
        _pace = Clamp01(_pace + _acceleration * FrameTime::FixedDelta);
    constexpr float SlowingRate = 3.0f; // Speed per metre that is left
    // Near the goal the distance sets the speed: a walk at 1.5 m/s slows over the last 0.5 m.
    _character->SetDesiredVelocity(ClampMagnitude(toGo * SlowingRate, runs ? _runSpeed : Lerp(_strollSpeed, _walkSpeed, _pace)));
}

AUTORYN_DESCRIBE(WalkCycle::Limb)
{
    type.Field("Bone", &Limb::Bone).Field("Swing", &Limb::Swing);
}

AUTORYN_DESCRIBE(WalkCycle, Component)
{
    type.Field("Limbs", &WalkCycle::_limbs).Field("StrideLength", &WalkCycle::_strideLength);
}

void WalkCycle::OnCreated()
{
    _body = GetComponentInParent<RigidBody>();
    for (Limb& limb : _limbs)
        limb.Rest = limb.Bone->LocalRotation();
}

void WalkCycle::OnUpdate()
{
    const float speed = _body ? Magnitude(ToXZ(_body->Velocity())) : 0.0f;
    _phase = Repeat(_phase + 2.0f * Pi * speed * FrameTime::Delta() / _strideLength, 2.0f * Pi);
    // Below 1 m/s the swing shrinks with the speed, so at rest the limbs are back in their rest
    // pose whatever the phase.
    const float swing = std::sin(_phase) * Clamp01(speed);
    for (const Limb& limb : _limbs)
        limb.Bone->SetLocalRotation(limb.Rest * AngleAxis(limb.Swing * swing, Axis::Right));
}
}
