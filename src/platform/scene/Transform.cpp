/*
 * Keeps a local pose and works out the world pose only when it is read. Setters store local values
 * and call Invalidate, which marks this transform and its descendants as stale; the world getters
 * call Refresh, which brings the parents up to date first. Setters of world values convert to
 * local ones through the parent. SetParent makes the checks and tells the components, while Link
 * only changes the pointers.
 */
#include "platform/scene/Transform.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"

namespace Autoryn
{
namespace
{
/// An axis that is scaled to nothing gives 0.
Vector3 Unscale(const Vector3& value, const Vector3& scale)
{
    return {scale.x == 0.0f ? 0.0f : value.x / scale.x, scale.y == 0.0f ? 0.0f : value.y / scale.y,
            scale.z == 0.0f ? 0.0f : value.z / scale.z};
}
}

AUTORYN_DESCRIBE(Transform, Component)
{
    type.Property("Position", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("Rotation", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("Scale", &Transform::LocalScale, &Transform::SetLocalScale);
}

Vector3 Transform::LocalEulerAngles() const
{
    return ToEuler(_localRotation);
}

void Transform::SetLocalPosition(const Vector3& position)
{
    // Setting the same value again leaves the cache valid and calls no component.
    if (std::exchange(_localPosition, position) != position)
        Invalidate();
}

void Transform::SetLocalRotation(const Quaternion& rotation)
{
    if (std::exchange(_localRotation, rotation) != rotation)
        Invalidate();
}

void Transform::SetLocalScale(const Vector3& scale)
{
    if (std::exchange(_localScale, scale) != scale)
        Invalidate();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees)
{
    SetLocalRotation(FromEuler(degrees));
}

void Transform::ResetLocal()
{
    _localPosition = {};
    _localRotation = {};
    _localScale = Vector3(1.0f);
    Invalidate();
}

Vector3 Transform::Position() const
{
    Refresh();
    return _position;
}

Quaternion Transform::Rotation() const
{
    Refresh();
    return _rotation;
}

Vector3 Transform::EulerAngles() const
{
    return ToEuler(Rotation());
}

Vector3 Transform::WorldScale() const
{
    Refresh();
    return _worldScale;
}

const Matrix4& Transform::LocalToWorld() const
{
    Refresh();
    return _localToWorld;
}

// Needs a matrix that can be inverted, so no scale up the hierarchy may be zero.
// InverseTransformPoint has no such condition.
Matrix4 Transform::WorldToLocal() const
{
    return Inverse(LocalToWorld());
}

void Transform::SetPosition(const Vector3& position)
{
    // If the parent is scaled to zero along an axis, the local value there becomes 0, as no other
    // would make a difference.
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation)
{
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over many calls.
    SetLocalRotation(Normalized(_parent ? Inverse(_parent->Rotation()) * rotation : rotation));
}

void Transform::SetEulerAngles(const Vector3& degrees)
{
    SetRotation(FromEuler(degrees));
}

void Transform::SetPose(const Vector3& position, const Quaternion& rotation)
{
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::Right() const
{
    return Rotation() * Axis::Right;
}

Vector3 Transform::Up() const
{
    return Rotation() * Axis::Up;
}

Vector3 Transform::Forward() const
{
    return Rotation() * Axis::Forward;
}

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    return Autoryn::TransformPoint(LocalToWorld(), local);
}

Vector3 Transform::TransformVector(const Vector3& local) const
{
    return Autoryn::TransformVector(LocalToWorld(), local);
}

Vector3 Transform::TransformDirection(const Vector3& local) const
{
    return Rotation() * local;
}

// Undoing one level at a time keeps its precision far from the origin, and needs no invertible matrix.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    // Takes off position, rotation and scale in the reverse of the order in which they were
    // applied. At position 10 with scale 2 and no turn, 14 becomes (14 - 10) / 2 = 2.
    return Unscale(Inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const
{
    return Unscale(Inverse(_localRotation) * (_parent ? _parent->InverseTransformVector(world) : world), _localScale);
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const
{
    return Inverse(Rotation()) * world;
}

void Transform::Rotate(const Vector3& eulerDegrees)
{
    // Multiplying on the right makes the turn relative to the current rotation.
    SetLocalRotation(Normalized(_localRotation * FromEuler(eulerDegrees)));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees)
{
    const Quaternion turn = AngleAxis(degrees, axis);
    // Both the offset from the point and the object's own rotation are turned, so it keeps the
    // same side towards the point.
    SetPose(point + turn * (Position() - point), turn * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up)
{
    // A target at the object's own position gives no direction, so the rotation stays.
    if (const Vector3 direction = target - Position(); direction != Vector3())
        SetRotation(LookRotation(direction, up));
}

uint32_t Transform::Version() const
{
    // The version only goes up in Refresh, so a stale pose has to be worked out before the number
    // means anything. Several changes between two readings may add just one.
    Refresh();
    return _version;
}

Transform& Transform::Root()
{
    return _parent ? _parent->Root() : *this;
}

void Transform::SetParent(ParentLink link, bool keepWorldPose)
{
    Transform* const parent = link.Get();
    Transform* const former = _parent;
    SceneObject& object = GetObject();
    if (parent == former || object._dead)
        return;
    // IsChildOf is true for the transform itself, so this also refuses to make an object its own
    // parent.
    if (parent && parent->IsChildOf(*this))
        Fail("{} cannot become a child of its own descendant {}", object.Path(), parent->GetObject().Name());
    if (parent && (parent->GetObject()._dead || parent->GetObject()._template != object._template))
        Fail("{} cannot become a child of {}: a destroyed object, or only one is a template", object.Path(),
             parent->GetObject().Path());

    // World values have to be read before Link, after which they would follow from the new parent.
    // The same goes for Root, which must still be the former root here.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = WorldScale();
    object._keptAcrossScenes = Root().GetObject()._keptAcrossScenes;
    Link(parent);
    if (keepWorldPose)
    {
        SetPose(position, rotation);
        // A world scale of 4 under a parent with scale 2 becomes a local scale of 2.
        SetLocalScale(parent ? Unscale(scale, parent->WorldScale()) : scale);
    }

    // An object under construction is linked silently.
    if (object._building)
        return;
    SceneObject::HierarchyChanged();
    NotifyParentChanged();
    object.RefreshActivity();
    // Either may be null, when the object was or becomes a root.
    for (const Transform* changed : {former, parent})
        if (changed)
            changed->GetObject().Notify(&Component::OnChildrenChanged);
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    return this == &ancestor || (_parent && _parent->IsChildOf(ancestor));
}

Transform& Transform::Child(int index) const
{
    if (index < 0 || index >= ChildCount())
        Fail("{} has no child {}", GetObject().Path(), index);
    return *_children[index];
}

Handle<Transform> Transform::Find(std::string_view path) const
{
    const Handle<SceneObject> found = GetObject().Find(path);
    return found ? &found->GetTransform() : nullptr;
}

int Transform::SiblingIndex() const
{
    // Searches the parent's list, so the cost grows with the number of siblings. A root gives 0.
    return _parent ? static_cast<int>(std::ranges::find(_parent->_children, this) - _parent->_children.begin()) : 0;
}

void Transform::SetSiblingIndex(int index)
{
    if (!_parent)
        return;
    // The clamp is what lets SetAsLastSibling pass the largest int.
    index = Clamp(index, 0, _parent->ChildCount() - 1);
    if (index == SiblingIndex())
        return;
    // The index counts in the list without this child, which makes it the final place: moving A to
    // 2 in A, B, C leaves B, C and then inserts A at the end.
    std::erase(_parent->_children, this);
    _parent->_children.insert(_parent->_children.begin() + index, this);
    _parent->GetObject().Notify(&Component::OnChildrenChanged);
}

void Transform::SetAsLastSibling()
{
    SetSiblingIndex(std::numeric_limits<int>::max());
}

// Keeps both sides of the link in step: _parent and the parent's _children. The local pose is
// untouched, so the world pose may change, hence the Invalidate.
void Transform::Link(Transform* parent)
{
    if (_parent)
        std::erase(_parent->_children, this);
    _parent = parent;
    if (parent)
        parent->_children.push_back(this);
    Invalidate();
}

void Transform::NotifyParentChanged()
{
    GetObject().Notify(&Component::OnParentChanged);
    // Counting by index survives a callback that adds or removes children, where an iterator could
    // be left dangling.
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->NotifyParentChanged();
}

void Transform::Invalidate()
{
    // Watching components hear of each change to this transform, even if it is stale already.
    if (_sceneObject)
        for (const Ref<Component>& component : _sceneObject->_components)
            if (component->_watchesTransform)
                component->OnTransformChanged();
    if (!_stale)
        MarkStale();
}

void Transform::MarkStale()
{
    _stale = true;
    // A stale child has only stale descendants, so its whole branch can be skipped. Watchers there
    // are called once and not again until their pose has been read.
    for (Transform* child : _children)
        if (!child->_stale)
            child->Invalidate();
}

void Transform::Refresh() const
{
    if (!_stale)
        return;
    _localToWorld = Compose(_localPosition, _localRotation, _localScale);
    _rotation = _localRotation;
    _worldScale = _localScale;
    if (_parent)
    {
        // LocalToWorld refreshes the parent, so this has to come before the two lines that read
        // the parent's cached fields directly.
        _localToWorld = _parent->LocalToWorld() * _localToWorld;
        _rotation = _parent->_rotation * _rotation;
        _worldScale *= _parent->_worldScale;
    }
    // The fourth column of the matrix holds the translation.
    _position = Vector3(_localToWorld[3]);
    _stale = false;
    ++_version;
}
}
