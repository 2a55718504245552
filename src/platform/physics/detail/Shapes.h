#pragma once

#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

namespace Autoryn
{
inline btVector3 ToBullet(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q)
{
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation)
{
    return btTransform(ToBullet(rotation), ToBullet(position));
}

/// A collider's geometry with its object's scale worked in.
struct ColliderShape
{
    enum class Kind
    {
        Box,
        Sphere,
        Capsule,
        Hull,
        Triangles
    };

    Kind Form;
    Vector3 Center;
    Vector3 Size; ///< Box: half sides. Sphere: x is the radius. Capsule: also y, the straight length. Mesh: the scale.
    Quaternion Rotation;
    Ref<Mesh> Source;
};

/// The triangles of a mesh with their search tree, shared by all its colliders.
struct TriangleTree;

/// A shape that can be put into the simulation, cast against and overlapped.
class SolidShape
{
public:
    /// `convex` turns triangles into their hull.
    SolidShape(const ColliderShape& description, bool convex);
    ~SolidShape();

    btCollisionShape& Get() const { return *_shape; }
    /// Its place in its object's axes.
    const btTransform& Offset() const { return _offset; }
    float Volume() const;

    /// Leaves the hit's target empty.
    bool Raycast(const btTransform& pose, const Ray& ray, float maxDistance, RayHit& hit) const;
    bool Overlaps(const btTransform& pose, const btConvexShape& other, const btTransform& otherPose) const;
    /// False when neither is convex.
    bool Overlaps(const btTransform& pose, const SolidShape& other, const btTransform& otherPose) const;

private:
    bool RaycastBox(const btVector3& origin, const btVector3& direction, float& distance, btVector3& normal) const;
    bool RaycastSphere(const btVector3& origin, const btVector3& direction, float& distance, btVector3& normal) const;
    bool RaycastGeneral(const btVector3& origin, const btVector3& direction, float& distance, btVector3& normal) const;

    ColliderShape _description;
    btTransform _offset;
    std::shared_ptr<TriangleTree> _triangles;
    std::unique_ptr<btCollisionShape> _shape;
};
}
