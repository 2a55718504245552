#pragma once

#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/ColliderState.h"

#include <btBulletDynamicsCommon.h>

namespace Autoryn
{
/// An active rigid body's presence in the world. The simulated body's origin is the centre of mass, not the object's origin.
class BodyState
{
public:
    explicit BodyState(RigidBody& owner);
    ~BodyState();

    void Add(ColliderState& collider);
    void Remove(ColliderState& collider);
    void OnTransformChanged();
    /// Its colliders, mass or kind have changed.
    void MarkReshaped();
    void ApplySettings();
    void Sync();
    void Teleport(const Vector3& position, const Quaternion& rotation);

    void BeforeStep();
    void AfterStep();
    bool NeedsShowing(float fraction) const;
    void ShowPose(float fraction);

    PhysicsWorld& World() const { return *_world; }
    RigidBody& Owner() const { return _owner; }
    const Handle<RigidBody>& OwnerHandle() const { return _handle; }
    btRigidBody& Simulated() { return _simulated; }
    bool IsInWorld() const { return _inWorld; }
    const Vector3& CenterOfMass() const { return _centerOfMass; }
    const Vector3& Position() const { return _pose.Position; }
    const Quaternion& Rotation() const { return _pose.Rotation; }
    btTransform ObjectPose() const;
    Vector3 VelocityBeforeStep(const Vector3& point) const;

private:
    struct Pose
    {
        Vector3 Position;
        Quaternion Rotation;

        bool operator==(const Pose&) const = default;
    };

    void MarkStale();
    void Withdraw();
    void Rebuild();
    Vector3 CenterOfColliders() const;
    btVector3 InertiaPerKilogram() const;
    void PlaceSimulated();
    void StopAtFixedColliders(const btVector3& from);
    Pose ReadTransform() const;

    std::shared_ptr<PhysicsWorld> _world;
    RigidBody& _owner;
    Handle<RigidBody> _handle;
    std::vector<ColliderState*> _colliders;
    btCompoundShape _shape;
    btRigidBody _simulated{1.0f, nullptr, &_shape};
    Vector3 _centerOfMass;

    Pose _pose;         ///< The object's pose in the simulation.
    Pose _previousPose; ///< The same before the last step.
    Pose _shownPose;    ///< What the transform read when we last looked: any other value was written by the game.
    Vector3 _centerBeforeStep;
    Vector3 _velocityBeforeStep;
    Vector3 _spinBeforeStep;

    bool _inWorld = false;
    bool _stale = false;
    bool _reshaped = true;
    bool _showsTruePose = true;
    bool _showing = false;
};
}
