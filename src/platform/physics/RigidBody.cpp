/*
 * The component side of a simulated body: it keeps the settings, while a `BodyState` holds the
 * Bullet body for as long as the component is enabled. Setters store their value and then either
 * `Retune`, which applies settings at once, or `Reshape`, which marks the state for rebuilding.
 * Calls that need the present pose or push the body go through `Synced`, which syncs the world
 * first. Without a state, poses come from the transform and velocities from the idle fields.
 */
#include "platform/physics/RigidBody.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace Autoryn
{
namespace
{
// Bullet takes a mass of 0 for a body that cannot move, so `SetMass(0)` stores 0.001.
constexpr float MinMass = 0.001f;

bool IsImmediate(ForceMode mode)
{
    return mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
}

bool IgnoresMass(ForceMode mode)
{
    return mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
}

/// One NaN would spread to every body that is touched.
btVector3 Checked(const Vector3& value, const RigidBody& body)
{
    if (!IsFinite(value))
        Fail("{} was given a force or velocity that is not finite", body.GetObject().Path());
    return ToBullet(value);
}
}

AUTORYN_DESCRIBE(RigidBody, Component)
{
    type.Property("Mass", &RigidBody::Mass, &RigidBody::SetMass)
        .Field("CenterOfMass", &RigidBody::_centerOfMass)
        .Property("Drag", &RigidBody::Drag, &RigidBody::SetDrag)
        .Property("AngularDrag", &RigidBody::AngularDrag, &RigidBody::SetAngularDrag)
        .Property("UseGravity", &RigidBody::UsesGravity, &RigidBody::SetUseGravity)
        .Property("IsKinematic", &RigidBody::IsKinematic, &RigidBody::SetKinematic)
        .Property("FreezeRotation", &RigidBody::FreezesRotation, &RigidBody::SetFreezeRotation)
        .Property("DetectCollisions", &RigidBody::DetectsCollisions, &RigidBody::SetDetectCollisions)
        .Property("SleepThreshold", &RigidBody::SleepThreshold, &RigidBody::SetSleepThreshold)
        .Field("IsContinuous", &RigidBody::_continuous)
        .Field("Interpolate", &RigidBody::_interpolate);
}

RigidBody::RigidBody()
{
    WatchTransform();
}

RigidBody::~RigidBody() = default;

void RigidBody::SetMass(float kilograms)
{
    kilograms = std::max(MinMass, kilograms);
    // Compared after clamping, so setting the same mass again, or 0 twice, rebuilds nothing.
    if (std::exchange(_mass, kilograms) != kilograms)
        Reshape();
}

Vector3 RigidBody::CenterOfMass() const
{
    const BodyState* state = Synced();
    return state ? state->CenterOfMass() : _centerOfMass.value_or(Vector3());
}

void RigidBody::SetCenterOfMass(const Vector3& local)
{
    // An unset centre differs from any value, so even setting the origin reshapes the body: it
    // then has a fixed centre instead of none given.
    if (std::exchange(_centerOfMass, local) != local)
        Reshape();
}

Vector3 RigidBody::WorldCenterOfMass() const
{
    // For a body at (0, 1, 0) turned by 180 degrees about z, a centre of (0, -0.2, 0) lies at (0,
    // 1.2, 0).
    return Position() + Rotation() * CenterOfMass();
}

void RigidBody::SetDrag(float drag)
{
    _drag = drag;
    Retune();
}

void RigidBody::SetAngularDrag(float drag)
{
    _angularDrag = drag;
    Retune();
}

void RigidBody::SetUseGravity(bool use)
{
    _useGravity = use;
    Retune();
}

void RigidBody::SetKinematic(bool kinematic)
{
    if (_kinematic == kinematic)
        return;
    // Done while `_kinematic` still has its old value.
    if (BodyState* state = Synced())
        state->ShowPose(1.0f);
    _kinematic = kinematic;
    // A velocity kept from earlier must not come back when the body is next made dynamic.
    _idleVelocity = _idleAngularVelocity = {};
    Reshape();
    WakeUp();
}

void RigidBody::SetFreezeRotation(bool freeze)
{
    _freezeRotation = freeze;
    Retune();
}

void RigidBody::SetDetectCollisions(bool detect)
{
    if (std::exchange(_detectCollisions, detect) != detect)
        Reshape();
}

Vector3 RigidBody::Position() const
{
    const BodyState* state = Synced();
    return state ? state->Position() : GetTransform().Position();
}

Quaternion RigidBody::Rotation() const
{
    const BodyState* state = Synced();
    return state ? state->Rotation() : GetTransform().Rotation();
}

void RigidBody::SetPosition(const Vector3& position)
{
    // Moves the transform, and `OnTransformChanged` passes that on to the state. The rotation is
    // the simulated one, since the transform may trail it.
    GetTransform().SetPose(position, Rotation());
}

void RigidBody::SetRotation(const Quaternion& rotation)
{
    GetTransform().SetPose(Position(), rotation);
}

Vector3 RigidBody::Velocity() const
{
    // Zero even while the object is being moved through its transform, and so `PointVelocity` is
    // zero too.
    if (_kinematic)
        return {};
    return _state ? FromBullet(_state->Simulated().getLinearVelocity()) : _idleVelocity;
}

void RigidBody::SetVelocity(const Vector3& velocity)
{
    // Checked before the cases part, so that a value that is not finite is caught for a disabled
    // or kinematic body as well.
    const btVector3 checked = Checked(velocity, *this);
    // A live dynamic body takes the velocity at once, a disabled one keeps it in the idle field,
    // and a kinematic one drops it.
    if (BodyState* state = Movable())
    {
        state->Simulated().setLinearVelocity(checked);
        // Setting zero does not wake the body, which `Sleep` relies on through `Stop`.
        if (velocity != Vector3())
            WakeUp();
    }
    else if (!_kinematic)
        _idleVelocity = velocity;
}

Vector3 RigidBody::AngularVelocity() const
{
    if (_kinematic)
        return {};
    return _state ? FromBullet(_state->Simulated().getAngularVelocity()) : _idleAngularVelocity;
}

void RigidBody::SetAngularVelocity(const Vector3& velocity)
{
    const btVector3 checked = Checked(velocity, *this);
    if (BodyState* state = Movable())
    {
        state->Simulated().setAngularVelocity(checked);
        if (velocity != Vector3())
            WakeUp();
    }
    else if (!_kinematic)
        _idleAngularVelocity = velocity;
}

Vector3 RigidBody::PointVelocity(const Vector3& worldPoint) const
{
    // Spinning at 2 rad/s about y adds (0, 0, -2) at a point 1 m along x from the centre of mass.
    return Velocity() + Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

void RigidBody::Stop()
{
    SetVelocity({});
    SetAngularVelocity({});
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode)
{
    AddForceAtPosition(force, WorldCenterOfMass(), mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode)
{
    BodyState* state = Movable();
    // Leaves before `WakeUp`, so a caller that passes a zero force in every step does not keep the
    // body awake.
    if (!state || force == Vector3())
        return;
    // Bullet divides by the mass, so modes that ignore it multiply first: an acceleration of 2 on
    // 1200 kg becomes a force of 2400.
    const btVector3 push = Checked(IgnoresMass(mode) ? force * _mass : force, *this);
    // Bullet wants the offset from the centre of mass in world axes, not a point in the world.
    const btVector3 arm = Checked(position - WorldCenterOfMass(), *this);
    // An impulse changes the velocity now, while a force is gathered until the step uses it.
    if (IsImmediate(mode))
        state->Simulated().applyImpulse(push, arm);
    else
        state->Simulated().applyForce(push, arm);
    WakeUp();
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode)
{
    BodyState* state = Movable();
    if (!state || torque == Vector3())
        return;
    btRigidBody& body = state->Simulated();
    btVector3 twist = Checked(torque, *this);
    if (IgnoresMass(mode))
    {
        const btMatrix3x3& axes = body.getCenterOfMassTransform().getBasis();
        // Inertia is given per local axis, so the vector is turned into the body's axes, scaled
        // there and turned back. Unrotated with an inertia of (2, 3, 4), an asked (0, 5, 0)
        // becomes (0, 15, 0), which Bullet divides back to 5.
        twist = axes * ((twist * axes) * body.getLocalInertia());
    }
    if (IsImmediate(mode))
        body.applyTorqueImpulse(twist);
    else
        body.applyTorque(twist);
    WakeUp();
}

bool RigidBody::IsSleeping() const
{
    BodyState* state = Synced();
    // A disabled body counts as sleeping.
    return !state || !state->Simulated().isActive();
}

void RigidBody::Sleep()
{
    Stop();
    // Bullet ignores this request on a body whose deactivation is switched off.
    if (BodyState* state = Synced())
        state->Simulated().setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp()
{
    // `true` wakes kinematic bodies too, which Bullet's plain `activate()` passes over.
    if (BodyState* state = Synced())
        state->Simulated().activate(true);
}

void RigidBody::SetSleepThreshold(float threshold)
{
    _sleepThreshold = std::max(0.0f, threshold);
    Retune();
}

void RigidBody::OnEnabled()
{
    _state = std::make_unique<BodyState>(*this);
    // After the state exists, so that the colliders on this object and below it are reshaped with
    // the body in place.
    ReattachColliders();
}

void RigidBody::OnDisabled()
{
    // Read while the state still lives; after the reset both getters would only return the idle
    // fields themselves.
    _idleVelocity = Velocity();
    _idleAngularVelocity = AngularVelocity();
    _state.reset();
}

void RigidBody::OnTransformChanged()
{
    if (_state)
        _state->OnTransformChanged();
}

BodyState* RigidBody::Synced() const
{
    if (_state)
        _state->World().Sync();
    return _state.get();
}

BodyState* RigidBody::Movable() const
{
    // Null for a kinematic or disabled body, which the force and torque calls take as nothing to
    // push.
    return _kinematic ? nullptr : Synced();
}

void RigidBody::Retune()
{
    if (_state)
        _state->ApplySettings();
}

void RigidBody::Reshape()
{
    if (_state)
        _state->MarkReshaped();
}

void RigidBody::ReattachColliders()
{
    for (const Handle<Collider>& collider : GetComponentsInChildren<Collider>())
        collider->Reshape();
}
}
