#pragma once

#include "platform/base/Geometry.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/scene/Transform.h"

namespace Autoryn
{
class Collider;
class ColliderState;
class Mesh;
class RigidBody;
struct ColliderShape;

struct RayHit
{
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0.0f;
    Handle<Collider> Target;
};

/// A shape in the physics world: part of the nearest rigid body above it, or fixed when there is none.
/// Its object's layer decides what it meets.
class Collider : public Component
{
public:
    AUTORYN_REFLECTED(Collider);

    Collider();
    ~Collider() override;

    /// A trigger stops nothing; it reports what overlaps it to `ITriggerListener`s.
    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);
    /// May be none.
    const Ref<PhysicMaterial>& Material() const { return _material; }
    void SetMaterial(Ref<PhysicMaterial> material) { _material = std::move(material); }

    Handle<RigidBody> AttachedBody() const;
    /// In the object's own space. Both boxes also work on an inactive object and in a template.
    virtual Bounds LocalBounds() const = 0;
    virtual Bounds WorldBounds() const;

    /// Against this collider alone, which must be active. A ray that starts inside misses.
    std::optional<RayHit> Raycast(const Ray& ray, float maxDistance) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnParentChanged() override;
    void OnLayerChanged() override;
    void OnTransformChanged() override;

    virtual ColliderShape Shape(const Vector3& scale) const = 0;
    void Reshape();

private:
    friend class ColliderState;
    friend class Physics;
    friend class RigidBody;

    std::unique_ptr<ColliderState> _state;
    Ref<PhysicMaterial> _material;
    std::vector<Handle<Collider>> _ignored;
    bool _trigger = false;
};

class BoxCollider final : public Collider
{
public:
    AUTORYN_REFLECTED(BoxCollider);

    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);
    Bounds LocalBounds() const override;

private:
    ColliderShape Shape(const Vector3& scale) const override;

    Vector3 _center;
    Vector3 _size{1.0f};
};

class SphereCollider final : public Collider
{
public:
    AUTORYN_REFLECTED(SphereCollider);

    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;

private:
    ColliderShape Shape(const Vector3& scale) const override;

    Vector3 _center;
    float _radius = 0.5f;
};

class CapsuleCollider final : public Collider
{
public:
    AUTORYN_REFLECTED(CapsuleCollider);

    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// From tip to tip.
    float Height() const { return _height; }
    void SetHeight(float height);
    /// The local axis along which it lies; y by default.
    const Vector3& Direction() const { return _direction; }
    void SetDirection(const Vector3& direction);
    Bounds LocalBounds() const override;

private:
    ColliderShape Shape(const Vector3& scale) const override;

    Vector3 _center;
    Vector3 _direction{0.0f, 1.0f, 0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
};

/// Triangles, which rays hit only from the front. On a rigid body, as a trigger or when convex, it is their hull.
class MeshCollider final : public Collider
{
public:
    AUTORYN_REFLECTED(MeshCollider);

    const Ref<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(Ref<Mesh> mesh);
    bool IsConvex() const { return _convex; }
    void SetConvex(bool convex);
    Bounds LocalBounds() const override;

private:
    ColliderShape Shape(const Vector3& scale) const override;

    Ref<Mesh> _mesh;
    bool _convex = false;
};
}
