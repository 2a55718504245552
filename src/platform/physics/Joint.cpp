/*
 * Holds two rigid bodies together with a Bullet six-axis constraint. `Connect` only records
 * anchors and axes and drops a constraint made earlier; `JointState::BeforeStep` builds the new
 * one as soon as both bodies have simulation state. Bullet leaves the forces it used in
 * `_feedback`, which `ReportBreaks` compares with the break force, so it has to run after the step
 * and before the next `BeforeStep` clears them.
 */
#include "platform/physics/Joint.h"

#include "platform/base/Describe.h"
#include "platform/base/Log.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/JointState.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace Autoryn
{
namespace
{
constexpr float FreeAngle = 180.0f;
// The middle angle of an Euler order is ambiguous at 90 degrees, so the range about x stops short
// of it.
constexpr float MaxMiddleAngle = 88.0f;
constexpr int SolverIterations = 30;
// Pulling freshly placed bodies together takes a great force, which must not break the joint unless they are far apart.
constexpr int SettlingSteps = 10;
constexpr float MaxSettlingGap = 1.0f;
}

AUTORYN_DESCRIBE(Joint, Component)
{
    type.Field("Anchor", &Joint::Anchor)
        .Field("LinearLimits", &Joint::LinearLimits)
        .Field("AngularLimits", &Joint::AngularLimits)
        .Field("BreakForce", &Joint::BreakForce)
        .Field("ConnectedBody", &Joint::_connected);
}

Joint::Joint() = default;

Joint::~Joint() = default;

void Joint::Connect(const Handle<RigidBody>& other)
{
    // `OwnState` finds the simulated body through this handle, and `OnEnabled` takes an empty one
    // to mean that `Connect` has not run.
    _body = GetComponent<RigidBody>();
    _connected = other;
    if (_state)
        _state->Release();
    if (!other)
        return;

    // By the transforms, which is where the caller has put the two, even if they trail the simulation.
    const Transform& own = GetTransform();
    const Quaternion toOther = Inverse(other->GetTransform().Rotation());
    // The simulated body has no scale, so the scale goes into the anchor: 1 along y on an object
    // scaled by 2 becomes 2.
    _ownAnchor = Anchor * own.WorldScale();
    _connectedAnchor = toOther * (own.TransformPoint(Anchor) - other->GetTransform().Position());
    _connectedAxes = toOther * own.Rotation();
    _body->WakeUp();
}

void Joint::OnEnabled()
{
    _state = std::make_unique<JointState>(*this);
    // A connected body set through the described field has not been through `Connect` yet. On a
    // later enabling `_body` is set, so the recorded middle of the ranges stays instead of moving
    // to the present poses.
    if (_connected && !_body)
        Connect(_connected);
}

void Joint::OnDisabled()
{
    _state.reset();
}

BodyState* Joint::OwnState() const
{
    return _body ? _body->_state.get() : nullptr;
}

BodyState* Joint::ConnectedState() const
{
    return _connected ? _connected->_state.get() : nullptr;
}

JointState::JointState(Joint& owner) : _world(PhysicsWorld::Shared()), _owner(owner)
{
    _world->Joints.push_back(this);
}

JointState::~JointState()
{
    // Must come while the members still live: Bullet holds plain pointers to the constraint and to
    // `_feedback`.
    Release();
    std::erase(_world->Joints, this);
}

void JointState::BeforeStep()
{
    // Bullet writes these only when it solves the constraint. Without the reset, a joint that is
    // not solved in this step would report its last force again.
    _feedback.m_appliedForceBodyA.setZero();
    _feedback.m_appliedForceBodyB.setZero();
    _feedback.m_appliedTorqueBodyA.setZero();
    _feedback.m_appliedTorqueBodyB.setZero();

    _settlingSteps = std::max(_settlingSteps - 1, 0);

    BodyState* own = _owner.OwnState();
    BodyState* other = _owner.ConnectedState();
    // A constraint cannot move two kinematic bodies. When a body has no state yet, or after a
    // `Release`, this is tried again in each call with the anchors that `Connect` recorded.
    if (_constraint || !own || !other || (own->Owner().IsKinematic() && other->Owner().IsKinematic()))
        return;

    // With x as the middle axis of the order, y and z may turn by more than a right angle.
    _constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
        other->Simulated(), own->Simulated(), ToBullet(_owner._connectedAnchor - other->CenterOfMass(), _owner._connectedAxes),
        ToBullet(_owner._ownAnchor - own->CenterOfMass(), Quaternion()), RO_ZXY);
    for (int axis = 0; axis < 3; ++axis)
    {
        // 120 about x becomes 88, and so does 180, so x never gets free. 180 about y or z turns
        // into -1, which gives a lower limit of 1 and an upper one of -1.
        const float degrees = axis == 0 ? std::min(_owner.AngularLimits.x, MaxMiddleAngle) : _owner.AngularLimits[axis];
        // A lower limit above the upper one frees the axis.
        const float radians = degrees >= FreeAngle ? -1.0f : degrees * DegreesToRadians;
        _constraint->setLimit(axis, -_owner.LinearLimits[axis], _owner.LinearLimits[axis]);
        _constraint->setLimit(3 + axis, -radians, radians);
    }
    _constraint->setOverrideNumSolverIterations(SolverIterations);
    _constraint->setJointFeedback(&_feedback);
    _bodies = {own, other};
    const float gap =
        _constraint->getCalculatedTransformA().getOrigin().distance(_constraint->getCalculatedTransformB().getOrigin());
    // The count drops at the start of each later call, so a joint built with a gap of 0.2 cannot
    // break in its first ten steps. With a gap of 1 or more it can break at once.
    _settlingSteps = gap < MaxSettlingGap ? SettlingSteps : 0;

    // The pair may already be in contact.
    btDiscreteDynamicsWorld& dynamics = _world->Dynamics();
    // `true` stops collisions between the two linked bodies. Contacts found before that are still
    // cached, hence the cleaning after it.
    dynamics.addConstraint(_constraint.get(), true);
    dynamics.getPairCache()->cleanProxyFromPairs(own->Simulated().getBroadphaseHandle(), dynamics.getDispatcher());
}

void JointState::Release(const BodyState& body)
{
    if (_bodies[0] == &body || _bodies[1] == &body)
        Release();
}

void JointState::Release()
{
    if (!_constraint)
        return;
    // Bodies that fell asleep while held would otherwise stay hanging where the joint left them.
    _constraint->getRigidBodyA().activate();
    _constraint->getRigidBodyB().activate();
    // The world keeps a plain pointer, so the constraint leaves it before it is destroyed.
    _world->Dynamics().removeConstraint(_constraint.get());
    _constraint.reset();
    _bodies = {};
}

void JointState::ReportBreaks(const PhysicsWorld& world)
{
    // Collected first, because disabling a joint destroys its state, which erases itself from
    // `world.Joints` and would upset a loop over that list. Body B is the joint's own body.
    std::vector<std::pair<Handle<Joint>, float>> broken;
    for (const JointState* joint : world.Joints)
        if (const float force = joint->_feedback.m_appliedForceBodyB.length();
            joint->_constraint && joint->_settlingSteps == 0 && force > joint->_owner.BreakForce)
            broken.emplace_back(&joint->_owner, force);

    for (const auto& [joint, force] : broken)
    {
        // Disabling removes the constraint, so listeners of `Broken` find the bodies already
        // loose. The event is a member of the joint, which is why the destruction comes last.
        joint->SetEnabled(false);
        Guarded([&joint = joint, force = force] { joint->Broken.Raise(force); });
        joint->DestroyComponentNow();
    }
}
}
