/*
 * Connects collider components to the physics world through a `ColliderState` that exists only
 * while the component is enabled. Setters store their value and, through Reshape, mark that state
 * as changed; moves and new parents mark it in their own ways. Questions about the attached body
 * or a ray call Sync on the world before they read the state. Each concrete collider supplies its
 * bounds and a `ColliderShape` for a given scale, both worked out from its own fields.
 */
#include "platform/physics/Collider.h"

#include "platform/base/Describe.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/scene/Mesh.h"

namespace Autoryn
{
namespace
{
// Signs are dropped, so a mirrored scale still gives a positive factor: (-3, 1, 2) gives 3.
float Largest(const Vector3& scale)
{
    return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}
}

AUTORYN_DESCRIBE(PhysicMaterial)
{
    type.Field("DynamicFriction", &PhysicMaterial::DynamicFriction)
        .Field("StaticFriction", &PhysicMaterial::StaticFriction)
        .Field("Bounciness", &PhysicMaterial::Bounciness);
}

AUTORYN_DESCRIBE(Collider, Component)
{
    // The trigger flag goes through its setter, which reshapes; the material is bound straight to
    // its field and does not.
    type.Property("IsTrigger", &Collider::IsTrigger, &Collider::SetTrigger).Field("Material", &Collider::_material);
}

Collider::Collider()
{
    WatchTransform();
}

// Defined here because the header only declares `ColliderState`, and `unique_ptr` needs the whole
// type to delete it.
Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger)
{
    // `exchange` stores the new value and returns the old one, so setting the same value again
    // costs no reshape. The other setters that compare work the same way.
    if (std::exchange(_trigger, trigger) != trigger)
        Reshape();
}

Handle<RigidBody> Collider::AttachedBody() const
{
    // Without a state the world knows nothing of this collider, so the hierarchy is searched
    // instead, inactive objects included.
    if (!_state)
        return GetComponentInParent<RigidBody>(Search::IncludeInactive);
    _state->World().Sync();
    return _state->Body() ? _state->Body()->OwnerHandle() : nullptr;
}

Bounds Collider::WorldBounds() const
{
    return LocalBounds().Transformed(GetTransform().LocalToWorld());
}

std::optional<RayHit> Collider::Raycast(const Ray& ray, float maxDistance) const
{
    if (!_state)
        return std::nullopt;
    _state->World().Sync();
    RayHit hit;
    return _state->Raycast(ray, maxDistance, hit) ? std::optional(hit) : std::nullopt;
}

void Collider::OnEnabled()
{
    _state = std::make_unique<ColliderState>(*this);
}

void Collider::OnDisabled()
{
    _state.reset();
}

void Collider::OnParentChanged()
{
    if (_state)
        _state->MarkReparented();
}

void Collider::OnLayerChanged()
{
    Reshape();
}

void Collider::OnTransformChanged()
{
    if (_state)
        _state->MarkMoved();
}

void Collider::Reshape()
{
    // While disabled there is nothing to mark: the fields already hold the new values, and
    // OnEnabled builds a fresh state from this object.
    if (_state)
        _state->MarkChanged();
}

AUTORYN_DESCRIBE(BoxCollider, Collider)
{
    type.Property("Center", &BoxCollider::Center, &BoxCollider::SetCenter)
        .Property("Size", &BoxCollider::Size, &BoxCollider::SetSize);
}

void BoxCollider::SetCenter(const Vector3& center)
{
    if (std::exchange(_center, center) != center)
        Reshape();
}

void BoxCollider::SetSize(const Vector3& size)
{
    if (std::exchange(_size, size) != size)
        Reshape();
}

Bounds BoxCollider::LocalBounds() const
{
    // A negative size still yields a box with positive extents.
    return {_center, glm::abs(_size)};
}

ColliderShape BoxCollider::Shape(const Vector3& scale) const
{
    // Half extents, not the full size that the bounds use: size (2, 4, 6) at scale (2, 1, 1) gives
    // (2, 2, 3).
    return {ColliderShape::Kind::Box, _center * scale, _size * scale * 0.5f};
}

AUTORYN_DESCRIBE(SphereCollider, Collider)
{
    type.Property("Center", &SphereCollider::Center, &SphereCollider::SetCenter)
        .Property("Radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetCenter(const Vector3& center)
{
    if (std::exchange(_center, center) != center)
        Reshape();
}

void SphereCollider::SetRadius(float radius)
{
    if (std::exchange(_radius, radius) != radius)
        Reshape();
}

Bounds SphereCollider::LocalBounds() const
{
    return {_center, Vector3(2.0f * _radius)};
}

Bounds SphereCollider::WorldBounds() const
{
    // Sized like the sphere in Shape, which stays round under uneven scale by taking the largest
    // axis. Radius 0.5 at scale (1, 3, 2) gives a box of side 3, whatever the rotation.
    return {GetTransform().TransformPoint(_center), Vector3(2.0f * _radius * Largest(GetTransform().WorldScale()))};
}

ColliderShape SphereCollider::Shape(const Vector3& scale) const
{
    return {ColliderShape::Kind::Sphere, _center * scale, Vector3(_radius * Largest(scale))};
}

AUTORYN_DESCRIBE(CapsuleCollider, Collider)
{
    type.Property("Center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter)
        .Property("Radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Property("Height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
        .Property("Direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetCenter(const Vector3& center)
{
    if (std::exchange(_center, center) != center)
        Reshape();
}

void CapsuleCollider::SetRadius(float radius)
{
    if (std::exchange(_radius, radius) != radius)
        Reshape();
}

void CapsuleCollider::SetHeight(float height)
{
    if (std::exchange(_height, height) != height)
        Reshape();
}

void CapsuleCollider::SetDirection(const Vector3& direction)
{
    // A zero vector has no direction to normalise, so it falls back to up. The other capsule
    // methods rely on this being of unit length.
    _direction = direction == Vector3() ? Axis::Up : Normalized(direction);
    Reshape();
}

Bounds CapsuleCollider::LocalBounds() const
{
    // The straight part extends along the direction, and the caps add a diameter on every axis.
    // Height 2 and radius 0.5 along y give (1, 2, 1); a height below the diameter leaves just a
    // sphere.
    return {_center, glm::abs(_direction) * std::max(_height - 2.0f * _radius, 0.0f) + 2.0f * _radius};
}

ColliderShape CapsuleCollider::Shape(const Vector3& scale) const
{
    // The weights are 0 along a capsule's own axis and 1 across it, so stretching it lengthwise
    // does not thicken it. Along y at scale (2, 5, 3), radius 0.5 becomes 1.5. Dividing by the
    // largest weight keeps the radius unchanged at scale 1 for slanted directions too; it cannot
    // be zero, as a unit vector has at most one component of length 1.
    const float radius = _radius * Largest(scale * (1.0f - _direction * _direction)) / Largest(1.0f - _direction * _direction);
    // Length of the middle part without the caps: height 2 in that example grows to 10, less 3 for
    // the caps, which leaves 7. It stops at 0 when the caps alone are longer.
    const float straight = std::max(_height * Magnitude(_direction * scale) - 2.0f * radius, 0.0f);
    // The sizes describe a capsule along y, which the rotation then turns to its direction.
    return {ColliderShape::Kind::Capsule, _center * scale, {radius, straight, radius}, FromToRotation(Axis::Up, _direction)};
}

AUTORYN_DESCRIBE(MeshCollider, Collider)
{
    type.Property("Mesh", &MeshCollider::GetMesh, &MeshCollider::SetMesh)
        .Property("IsConvex", &MeshCollider::IsConvex, &MeshCollider::SetConvex);
}

void MeshCollider::SetMesh(Ref<Mesh> mesh)
{
    _mesh = std::move(mesh);
    // Not compared with the old mesh, so setting the same one again also reshapes.
    Reshape();
}

void MeshCollider::SetConvex(bool convex)
{
    if (std::exchange(_convex, convex) != convex)
        Reshape();
}

Bounds MeshCollider::LocalBounds() const
{
    return _mesh ? _mesh->GetBounds() : Bounds();
}

ColliderShape MeshCollider::Shape(const Vector3& scale) const
{
    // The mesh is handed over unscaled, with the scale in the place where the other shapes put
    // their dimensions.
    return {_convex ? ColliderShape::Kind::Hull : ColliderShape::Kind::Triangles, {}, scale, {}, _mesh};
}
}
