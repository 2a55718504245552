/*
 * Keeps one collider present in the physics world's trees and lists, as a part of the nearest body
 * above it or as a fixed object of its own. Changes are only queued when they happen; the world's
 * `Sync` later calls each queued collider, which either leaves and enters again or just moves.
 * Everything placed goes through `Place`, which keeps the pose, tree leaves, fixed object and
 * placement number in step. A null `_shape` means that the collider is out of the world.
 */
#include "platform/physics/detail/ColliderState.h"

#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/scene/Mesh.h"

#include <bit>

namespace Autoryn
{
namespace
{
// To the bit, as the tests that a placement stands for would see them.
bool SamePose(const btTransform& a, const btTransform& b)
{
    // Comparing bits tells 0 from -0, and takes a NaN as equal to itself, unlike `==`.
    const auto same = [](const btVector3& u, const btVector3& v) {
        return std::bit_cast<uint32_t>(u.x()) == std::bit_cast<uint32_t>(v.x()) &&
               std::bit_cast<uint32_t>(u.y()) == std::bit_cast<uint32_t>(v.y()) &&
               std::bit_cast<uint32_t>(u.z()) == std::bit_cast<uint32_t>(v.z());
    };
    return same(a.getOrigin(), b.getOrigin()) && same(a.getBasis()[0], b.getBasis()[0]) &&
           same(a.getBasis()[1], b.getBasis()[1]) && same(a.getBasis()[2], b.getBasis()[2]);
}
}

ColliderState* ColliderState::Of(const btCollisionObject& object, int part)
{
    // For a compound the part picks the child, and an index out of range, such as -1, gives null.
    // For a single shape the part is ignored. The user pointer is the one set in `Enter`.
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->isCompound())
    {
        const auto& compound = static_cast<const btCompoundShape&>(*shape);
        if (part < 0 || part >= compound.getNumChildShapes())
            return nullptr;
        shape = compound.getChildShape(part);
    }
    return static_cast<ColliderState*>(shape->getUserPointer());
}

ColliderState::ColliderState(Collider& owner)
    : _world(PhysicsWorld::Shared()), _owner(owner), _handle(&owner), _id(_world->NextId())
{
    MarkChanged();
}

ColliderState::~ColliderState()
{
    // The slot in the queue is blanked, not erased, as other colliders hold indices into the same
    // vector; the world's `Sync` skips nulls.
    Leave();
    if (_staleSlot >= 0)
        _world->StaleColliders[_staleSlot] = nullptr;
}

void ColliderState::MarkMoved()
{
    if (_staleSlot >= 0)
        return;
    _staleSlot = static_cast<int>(_world->StaleColliders.size());
    _world->StaleColliders.push_back(this);
}

void ColliderState::MarkReparented()
{
    if (FindBody() != _body)
        MarkChanged();
}

void ColliderState::MarkChanged()
{
    _changed = true;
    MarkMoved();
}

void ColliderState::Sync()
{
    _staleSlot = -1;
    const Vector3 scale = _owner.GetTransform().WorldScale();
    if (std::exchange(_changed, false) || !Approximately(scale, _scale))
    {
        Leave();
        _scale = scale;
        Enter(FindBody());
    }
    else if (_shape)
    {
        const btTransform pose = ObjectPose(_body) * _shape->Offset();
        // The body's own movement does not alter `pose`, so a collider in a body gets past this
        // test only when it has shifted relative to the body.
        if (!_body)
            Place(pose);
        else if (!(pose == _poseInBody))
        {
            _poseInBody = pose;
            FollowBody();
            if (!_trigger)
                _body->MarkReshaped();
        }
    }
}

void ColliderState::FollowBody()
{
    Place(_body->ObjectPose() * _poseInBody);
}

void ColliderState::Leave()
{
    if (!_shape)
        return;
    if (_leaf)
    {
        // `Tree` chooses by `_body`, so the leaf must go before `_body` is cleared below, or it
        // would be removed from the wrong tree.
        Tree().remove(std::exchange(_leaf, nullptr));
        if (!_body)
            _world->MarkFixedTreeChanged();
    }
    if (_triggerLeaf)
        _world->TriggerBoxes.remove(std::exchange(_triggerLeaf, nullptr));
    if (_trigger)
        std::erase(_world->Triggers, this);
    if (_fixedObject)
        _world->Dynamics().removeCollisionObject(_fixedObject.get());
    if (_body)
        std::exchange(_body, nullptr)->Remove(*this);
    // The fixed object points at the shape, so it goes first.
    _fixedObject.reset();
    _shape.reset();
}

bool ColliderState::Ignores(const ColliderState& other) const
{
    // One body that does not detect collisions is enough, on either side.
    const bool undetected =
        (_body && !_body->Owner().DetectsCollisions()) || (other._body && !other._body->Owner().DetectsCollisions());
    return undetected || std::ranges::any_of(_owner._ignored, [&](const auto& ignored) { return ignored == &other._owner; });
}

bool ColliderState::Raycast(const Ray& ray, float maxDistance, RayHit& hit) const
{
    if (!_shape || ray.Direction == Vector3() || !_shape->Raycast(_pose, ray, maxDistance, hit))
        return false;
    hit.Target = _handle;
    return true;
}

BodyState* ColliderState::FindBody() const
{
    // The search starts at the collider's own object and climbs, so the nearest body wins. A
    // `RigidBody` without a state is passed over.
    for (const Transform* at = &_owner.GetTransform(); at; at = at->ParentOrNull())
        for (const Ref<Component>& component : at->GetObject().Components())
            if (const auto* body = As<RigidBody>(component.Get()); body && body->_state)
                return body->_state.get();
    return nullptr;
}

// Within a body the pose is built from local values alone, so that it stays the same to the bit while the body moves.
btTransform ColliderState::ObjectPose(const BodyState* body) const
{
    const Transform& own = _owner.GetTransform();
    if (!body)
        return ToBullet(own.Position(), own.Rotation());

    const Transform& top = body->Owner().GetTransform();
    Vector3 position;
    Quaternion rotation;
    // The walk stops below the body's object, whose world scale alone is applied at the end. A
    // collider at (1, 0, 0) under an unrotated object at (0, 2, 0) with scale 2 gives (1, 0, 0),
    // then (2, 2, 0).
    for (const Transform* at = &own; at && at != &top; at = at->ParentOrNull())
    {
        position = at->LocalPosition() + at->LocalRotation() * (at->LocalScale() * position);
        rotation = at->LocalRotation() * rotation;
    }
    return ToBullet(position * top.WorldScale(), rotation);
}

void ColliderState::Enter(BodyState* body)
{
    const ColliderShape description = _owner.Shape(_scale);
    // Fewer than three indices make no triangle. The collider then stays out, with a null shape,
    // until it is marked changed or its scale differs.
    if (description.Form >= ColliderShape::Kind::Hull && (!description.Source || description.Source->IndexCount() < 3))
        return;

    _body = body;
    _layer = _owner.GetObject().Layer();
    _trigger = _owner.IsTrigger();
    _shape = std::make_unique<SolidShape>(description, body || _trigger);
    // A rebuilt shape needs a new number even at the same pose, or `ContactTracker` would reuse
    // overlap results of the old one.
    _placement = _world->NextPlacement();
    _shape->Get().setUserPointer(this);
    if (_trigger)
        _world->Triggers.push_back(this);

    const btTransform pose = ObjectPose(body) * _shape->Offset();
    if (body)
    {
        _poseInBody = pose;
        body->Add(*this);
        return FollowBody();
    }

    Place(pose);
    if (!_trigger)
    {
        _fixedObject = std::make_unique<btCollisionObject>();
        _fixedObject->setCollisionShape(&_shape->Get());
        _fixedObject->setWorldTransform(pose);
        _fixedObject->setActivationState(ISLAND_SLEEPING);
        // With a mask of 0, two fixed objects never pair: `PairFilter` needs the mask of one side
        // to admit the other's group.
        _world->Dynamics().addCollisionObject(_fixedObject.get(), static_cast<int>(LayerMask::Of(_layer).Bits), 0);
    }
}

void ColliderState::Place(const btTransform& pose)
{
    if (!SamePose(pose, _pose))
        _placement = _world->NextPlacement();
    _pose = pose;
    btVector3 min, max;
    _shape->Get().getAabb(pose, min, max);
    btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    // The slack spares the tree a change at every step.
    constexpr float Slack = 0.3f;
    constexpr float FlatPadding = 0.001f;
    box.Expand({FlatPadding, FlatPadding, FlatPadding});
    // `update` returns false while the leaf's box still contains the new one; otherwise it stores
    // the box grown by the slack. After a growth of 0.3, a shift of 0.1 usually changes nothing.
    const bool boxChanged = !_leaf || Tree().update(_leaf, box, Slack);
    if (!_leaf)
        _leaf = Tree().insert(box, this);
    // `ContactTracker` keeps its lists of fixed neighbours for as long as the tree's version
    // stands.
    if (boxChanged && !_body)
        _world->MarkFixedTreeChanged();
    if (_trigger)
    {
        // The second leaf copies the first one's box, slack included, so both trees give the same
        // answer for a trigger.
        if (!_triggerLeaf)
            _triggerLeaf = _world->TriggerBoxes.insert(_leaf->volume, this);
        else if (boxChanged)
            _world->TriggerBoxes.update(_triggerLeaf, _leaf->volume);
    }

    if (_fixedObject)
    {
        _fixedObject->setWorldTransform(pose);
        // Bullet refreshes only active objects here, and this one is set asleep.
        _world->Dynamics().updateSingleAabb(_fixedObject.get());
    }
}

btDbvt& ColliderState::Tree() const
{
    return _body ? _world->BodyColliders : _world->FixedColliders;
}
}
