/*
 * Keeps a Bullet body and its RigidBody component in agreement. Changes from the game mark the
 * state stale, and Sync later takes over the transform and rebuilds the compound shape if needed.
 * BeforeStep and AfterStep belong on either side of the simulation, and ShowPose writes the
 * outcome, blended if wanted, back to the transform. Poses kept here are those of the object,
 * while Bullet holds the centre of mass, so each crossing between the two applies that offset.
 */
#include "platform/physics/detail/BodyState.h"

#include "platform/base/Log.h"
#include "platform/physics/detail/JointState.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn
{
namespace
{
constexpr float MaxAngularSpeed = 7.0f; // rad/s
constexpr float ContinuousClearance = 0.05f;

/// The share lost in a second by something that loses `drag` of itself per second continuously.
float DampingOf(float drag)
{
    return 1.0f - std::exp(-std::max(drag, 0.0f));
}

/// The middle of a shape's box, in the axes of its body's object.
btVector3 CenterOf(const ColliderState& collider)
{
    btVector3 min, max;
    collider.Shape()->Get().getAabb(collider.PoseInBody(), min, max);
    return (min + max) * 0.5f;
}
}

BodyState::BodyState(RigidBody& owner) : _world(PhysicsWorld::Shared()), _owner(owner), _handle(&owner)
{
    _pose = _previousPose = _shownPose = ReadTransform();
    // Otherwise Bullet would replace the body's own gravity with the world's when the body is
    // added.
    _simulated.setFlags(BT_DISABLE_WORLD_GRAVITY);
    _simulated.setLinearVelocity(ToBullet(owner._idleVelocity));
    _simulated.setAngularVelocity(ToBullet(owner._idleAngularVelocity));
    _world->Bodies.push_back(this);
    MarkStale();
}

BodyState::~BodyState()
{
    while (!_colliders.empty())
    {
        _colliders.back()->MarkChanged();
        _colliders.back()->Leave();
    }
    Withdraw();
    std::erase(_world->Bodies, this);
    // This comes last because removing a solid collider marks the body stale again and may put it
    // back on the list.
    std::erase(_world->StaleBodies, this);
}

void BodyState::Add(ColliderState& collider)
{
    _colliders.push_back(&collider);
    if (!collider.IsTrigger())
        MarkReshaped();
}

void BodyState::Remove(ColliderState& collider)
{
    std::erase(_colliders, &collider);
    if (!collider.IsTrigger())
    {
        // The compound points at the collider's shape, so it must let go now rather than at the
        // next Sync.
        Withdraw();
        MarkReshaped();
    }
}

void BodyState::OnTransformChanged()
{
    if (_showing)
        return;
    // While poses are being shown, a parent's move drags this transform along. A simulated body
    // must not follow it, so it is queued to have its own pose shown again.
    if (_world->IsShowingPoses() && !_owner.IsKinematic())
        _world->PosesToShow.push_back(this);
    else
        MarkStale();
}

void BodyState::MarkReshaped()
{
    _reshaped = true;
    MarkStale();
}

void BodyState::ApplySettings()
{
    // Bullet expects the share of speed lost in one second. A drag of 1 gives about 0.63, and even
    // a huge drag stays within 1.
    _simulated.setDamping(DampingOf(_owner._drag), DampingOf(_owner._angularDrag));
    _simulated.setGravity({0.0f, _owner._useGravity ? -Physics::GravityStrength : 0.0f, 0.0f});
    _simulated.setAngularFactor(_owner._freezeRotation ? 0.0f : 1.0f);
    if (_owner._freezeRotation)
        _simulated.setAngularVelocity({0.0f, 0.0f, 0.0f});
    // Solves v²/2 = threshold for the speed: 0.005 gives 0.1 m/s, and 0.2 rad/s for the spin.
    const float sleepSpeed = std::sqrt(2.0f * _owner._sleepThreshold);
    _simulated.setSleepingThresholds(sleepSpeed, 2.0f * sleepSpeed);
}

void BodyState::Sync()
{
    _stale = false;
    // A new parent gives the same pose back with rounding errors; that is no move.
    const Pose written = ReadTransform();
    // The allowance grows with the distance from the origin, as float rounding does: at 1000 m it
    // is about 0.2 mm. The comparison is with the shown pose, since an interpolated transform
    // rightly differs from the simulated one.
    const float tolerance = 1e-5f + 2e-7f * Magnitude(written.Position);
    if (Distance(written.Position, _shownPose.Position) > tolerance ||
        glm::length(written.Rotation - _shownPose.Rotation) > 1e-6f)
        Teleport(written.Position, written.Rotation);
    if (std::exchange(_reshaped, false))
        Rebuild();
}

void BodyState::Teleport(const Vector3& position, const Quaternion& rotation)
{
    if (!IsFinite(position) || !std::isfinite(glm::length(rotation)))
    {
        Log::Error("{} was given a pose that is not finite", _owner.GetObject().Path());
        // For a simulated body this makes NeedsShowing ask for the last good pose, which then
        // replaces the refused one.
        _showsTruePose = false;
        return;
    }
    // All three poses are set alike, so that interpolation does not sweep the object across the
    // jump.
    _pose = _previousPose = _shownPose = {position, rotation};
    _showsTruePose = true;
    PlaceSimulated();
    _simulated.activate(true);
    for (JointState* joint : _world->Joints)
        joint->Release(*this);
    for (ColliderState* collider : _colliders)
        collider->FollowBody();
}

void BodyState::BeforeStep()
{
    _previousPose = _pose;
    _centerBeforeStep = FromBullet(_simulated.getCenterOfMassPosition());
    // What the game pushes with in this step counts, so that a body driven against a wall is seen to close on it.
    const btScalar step = FrameTime::FixedDelta;
    // Forces waiting in Bullet are added by hand, as its velocity does not include them until the
    // step runs.
    _velocityBeforeStep =
        FromBullet(_simulated.getLinearVelocity() + _simulated.getTotalForce() * (_simulated.getInvMass() * step));
    _spinBeforeStep =
        FromBullet(_simulated.getAngularVelocity() + _simulated.getInvInertiaTensorWorld() * _simulated.getTotalTorque() * step);
}

void BodyState::AfterStep()
{
    // A sleeping body needs no more: BeforeStep has made both poses equal, so there is nothing to
    // blend.
    if (_owner._kinematic || !_simulated.isActive())
        return;
    if (const float spin = _simulated.getAngularVelocity().length(); spin > MaxAngularSpeed)
        _simulated.setAngularVelocity(_simulated.getAngularVelocity() * (MaxAngularSpeed / spin));
    if (_owner._continuous)
        StopAtFixedColliders(ToBullet(_centerBeforeStep));

    const btTransform& pose = _simulated.getCenterOfMassTransform();
    // Undoes the centre offset of PlaceSimulated. With the centre 1 m up the object and Bullet's
    // centre at height 5, an upright object stands at 4.
    _pose = {FromBullet(pose(-ToBullet(_centerOfMass))), Normalized(FromBullet(pose.getRotation()))};
    _showsTruePose = false;
    for (ColliderState* collider : _colliders)
        collider->FollowBody();
}

bool BodyState::NeedsShowing(float fraction) const
{
    return !_owner._kinematic && (!_showsTruePose || (_owner._interpolate && fraction < 1.0f && _previousPose != _pose));
}

void BodyState::ShowPose(float fraction)
{
    _showsTruePose = !_owner._interpolate || fraction >= 1.0f || _previousPose == _pose;
    _showing = true;
    if (_showsTruePose)
        _owner.GetTransform().SetPose(_pose.Position, _pose.Rotation);
    else
        _owner.GetTransform().SetPose(Lerp(_previousPose.Position, _pose.Position, fraction),
                                      Lerp(_previousPose.Rotation, _pose.Rotation, fraction));
    _showing = false;
    // Read back instead of copied, because passing through the parent's transform rounds the pose,
    // and Sync would take the difference for a move by the game.
    _shownPose = ReadTransform();
}

btTransform BodyState::ObjectPose() const
{
    return ToBullet(_pose.Position, _pose.Rotation);
}

Vector3 BodyState::VelocityBeforeStep(const Vector3& point) const
{
    return _velocityBeforeStep + Cross(_spinBeforeStep, point - _centerBeforeStep);
}

void BodyState::MarkStale()
{
    if (!std::exchange(_stale, true))
        _world->StaleBodies.push_back(this);
}

void BodyState::Withdraw()
{
    if (!std::exchange(_inWorld, false))
        return;
    for (JointState* joint : _world->Joints)
        joint->Release(*this);

    // What rests on the body must not stay asleep in the air.
    btDispatcher& dispatcher = *_world->Dynamics().getDispatcher();
    // The contacts must be walked before the body is removed, since Bullet drops them along with
    // it.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        const btPersistentManifold& contact = *dispatcher.getManifoldByIndexInternal(i);
        if (contact.getNumContacts() > 0 && (contact.getBody0() == &_simulated || contact.getBody1() == &_simulated))
            (contact.getBody0() == &_simulated ? contact.getBody1() : contact.getBody0())->activate();
    }

    _world->Dynamics().removeRigidBody(&_simulated);
    while (_shape.getNumChildShapes() > 0)
        _shape.removeChildShapeByIndex(_shape.getNumChildShapes() - 1);
}

void BodyState::Rebuild()
{
    Withdraw();
    // The centre comes first, because both the child poses and the inertia below are measured from
    // it.
    _centerOfMass = _owner._centerOfMass ? *_owner._centerOfMass : CenterOfColliders();

    LayerMask layers;
    for (const ColliderState* collider : _colliders)
        if (!collider->IsTrigger())
        {
            btTransform pose = collider->PoseInBody();
            pose.getOrigin() -= ToBullet(_centerOfMass);
            _shape.addChildShape(pose, &collider->Shape()->Get());
            layers = layers | LayerMask::Of(collider->Layer());
        }
    // Bullet's box for a compound grows as children are added but does not shrink when they are
    // removed by index.
    _shape.recalculateLocalAabb();

    const bool kinematic = _owner._kinematic;
    const float mass = kinematic ? 0.0f : _owner._mass;
    // Setting a mass of zero also flags the body as static. The flags are therefore written
    // afterwards, which leaves a kinematic body kinematic only.
    _simulated.setMassProps(mass, InertiaPerKilogram() * mass);
    _simulated.setCollisionFlags(btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                                 (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
    if (kinematic)
    {
        _simulated.setLinearVelocity({0.0f, 0.0f, 0.0f});
        _simulated.setAngularVelocity({0.0f, 0.0f, 0.0f});
        _previousPose = _pose;
    }
    ApplySettings();
    PlaceSimulated();

    const bool meetsOthers = _owner._detectCollisions && layers != LayerMask();
    _world->Dynamics().addRigidBody(&_simulated, meetsOthers ? static_cast<int>(layers.Bits) : 0,
                                    meetsOthers && !kinematic ? ~0 : 0);
    _inWorld = true;
}

Vector3 BodyState::CenterOfColliders() const
{
    btVector3 sum(0.0f, 0.0f, 0.0f);
    float volume = 0.0f;
    for (const ColliderState* collider : _colliders)
        if (!collider->IsTrigger())
        {
            // Weights the middle of each box by volume: volume 1 at x = 0 and volume 3 at x = 2
            // put the centre at 1.5.
            sum += CenterOf(*collider) * collider->Shape()->Volume();
            volume += collider->Shape()->Volume();
        }
    return volume > 0.0f ? FromBullet(sum / volume) : Vector3();
}

// About the object's own axes; the products of inertia are left out.
btVector3 BodyState::InertiaPerKilogram() const
{
    btVector3 sum(0.0f, 0.0f, 0.0f);
    float volume = 0.0f;
    for (const ColliderState* collider : _colliders)
    {
        if (collider->IsTrigger())
            continue;
        btVector3 own;
        collider->Shape()->Get().calculateLocalInertia(1.0f, own);
        const btMatrix3x3& axes = collider->PoseInBody().getBasis();
        // Turns the shape's inertia into the object's axes: each result sums the shape's three
        // values, weighted by the squares of one row of the rotation.
        const btVector3 turned = own.dot3(axes[0] * axes[0], axes[1] * axes[1], axes[2] * axes[2]);
        const btVector3 arm = CenterOf(*collider) - ToBullet(_centerOfMass);
        const btVector3 squares = arm * arm;
        // The parallel axis rule for one kilogram: an offset of 2 m along y adds 4 about x and z,
        // and nothing about y.
        const btVector3 shifted(squares.y() + squares.z(), squares.x() + squares.z(), squares.x() + squares.y());
        sum += (turned + shifted) * collider->Shape()->Volume();
        volume += collider->Shape()->Volume();
    }
    // Bullet reads zero inertia as a body that cannot turn, so one without solid volume gets a
    // plain value instead.
    return volume > 0.0f ? sum / volume : btVector3(1.0f, 1.0f, 1.0f);
}

void BodyState::PlaceSimulated()
{
    const btTransform pose = ToBullet(_pose.Position + _pose.Rotation * _centerOfMass, _pose.Rotation);
    _simulated.setCenterOfMassTransform(pose);
    // Without this a kinematic body would be given the speed of its jump.
    _simulated.setInterpolationWorldTransform(pose);
    // Keeps Bullet's broad phase in line with the jump before the next step. During Rebuild the
    // body is still outside, and adding it sets the box.
    if (_inWorld)
        _world->Dynamics().updateSingleAabb(&_simulated);
}

// The centre is held just short of the surface; the shape then overlaps it, and the next step solves a usual contact.
void BodyState::StopAtFixedColliders(const btVector3& from)
{
    const Vector3 move = FromBullet(_simulated.getCenterOfMassPosition() - from);
    const float length = Magnitude(move);
    // The first solid collider stands for the whole body when deciding which layers it meets; with
    // triggers alone there is nothing to stop.
    const auto solid = std::ranges::find(_colliders, false, &ColliderState::IsTrigger);
    if (length < ContinuousClearance || solid == _colliders.end())
        return;

    const Ray path(FromBullet(from), move);
    float free = length;
    _world->AlongRay(path, free, [&](const ColliderState& other) {
        // Each hit shortens the free length, so later colliders count only if they are nearer.
        // Colliders that belong to a body are passed over.
        if (RayHit hit; !other.Body() && !other.IsTrigger() && _world->Meet(**solid, other) && other.Raycast(path, free, hit))
            free = hit.Distance;
    });
    if (free < length)
    {
        // Only the position is changed, not the velocity. For a move of 2 m with a wall at 1.2 m,
        // the centre ends at 1.15 m, and never behind its starting point.
        const btVector3 stop = ToBullet(path.GetPoint(std::max(free - ContinuousClearance, 0.0f)));
        _simulated.setCenterOfMassTransform(btTransform(_simulated.getCenterOfMassTransform().getBasis(), stop));
    }
}

BodyState::Pose BodyState::ReadTransform() const
{
    return {_owner.GetTransform().Position(), _owner.GetTransform().Rotation()};
}
}
