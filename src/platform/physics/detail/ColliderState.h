#pragma once

#include "platform/physics/detail/Shapes.h"

namespace Autoryn
{
class BodyState;
class PhysicsWorld;

/// An active collider's presence in the world.
class ColliderState
{
public:
    /// The collider that the simulation means by an object and the index of one of its parts; may be null.
    static ColliderState* Of(const btCollisionObject& object, int part);

    explicit ColliderState(Collider& owner);
    ~ColliderState();

    void MarkMoved();
    void MarkReparented();
    /// Its shape, layer or body may have changed.
    void MarkChanged();
    void Sync();
    /// Follows its body to a new pose.
    void FollowBody();
    /// Takes it out of the world until the next `Sync`.
    void Leave();

    bool Ignores(const ColliderState& other) const;
    bool Raycast(const Ray& ray, float maxDistance, RayHit& hit) const;

    PhysicsWorld& World() const { return *_world; }
    Collider& Owner() const { return _owner; }
    const Handle<Collider>& OwnerHandle() const { return _handle; }
    uint32_t Id() const { return _id; }
    int Layer() const { return _layer; }
    bool IsTrigger() const { return _trigger; }
    BodyState* Body() const { return _body; }
    /// Null for a mesh collider without triangles.
    const SolidShape* Shape() const { return _shape.get(); }
    const btTransform& Pose() const { return _pose; }
    const btTransform& PoseInBody() const { return _poseInBody; }
    const btDbvtVolume& Box() const { return _leaf->volume; }
    /// Changes whenever its shape or its pose does, so that a test between two colliders that both keep theirs can be skipped.
    uint64_t Placement() const { return _placement; }

private:
    BodyState* FindBody() const;
    btTransform ObjectPose(const BodyState* body) const;
    void Enter(BodyState* body);
    void Place(const btTransform& pose);
    btDbvt& Tree() const;

    std::shared_ptr<PhysicsWorld> _world;
    Collider& _owner;
    Handle<Collider> _handle;
    uint32_t _id;
    int _staleSlot = -1;
    bool _changed = true;

    std::unique_ptr<SolidShape> _shape;
    std::unique_ptr<btCollisionObject> _fixedObject; ///< For a solid collider without a body.
    BodyState* _body = nullptr;
    btDbvtNode* _leaf = nullptr;
    btDbvtNode* _triggerLeaf = nullptr; ///< In `TriggerBoxes`, for a trigger
    btTransform _pose = btTransform::getIdentity();
    uint64_t _placement = 0;
    btTransform _poseInBody;
    Vector3 _scale;
    int _layer = 0;
    bool _trigger = false;
};
}
