/*
 * Turns a collider's description into a Bullet collision shape and answers ray and overlap
 * questions against it. The constructor settles the form once, and the later queries branch on it.
 * Rays are moved into the shape's own space, where boxes and spheres are solved directly and the
 * rest go to Bullet's cast. Overlaps compare two convex shapes, or one convex shape with the
 * nearby triangles of a mesh. Colliders of the same mesh share one triangle tree, found through a
 * map that does not keep it alive.
 */
#include "platform/physics/detail/Shapes.h"

#include "platform/base/Global.h"
#include "platform/scene/Mesh.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace Autoryn
{
namespace
{
/// Bullet's view of a mesh's copies. Indices take 16 bits where they fit, as they do in every mesh of the town.
struct TriangleArray final : btTriangleIndexVertexArray
{
    // Bullet stores the pointers and copies nothing, so the three vectors must outlive this object
    // and must not be resized after it is built.
    TriangleArray(const std::vector<Vector3>& positions, const std::vector<std::uint32_t>& indices,
                  std::vector<std::uint16_t>& shortIndices, std::vector<int>& longIndices)
    {
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(indices.size() / 3);
        part.m_numVertices = static_cast<int>(positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(positions.data());
        part.m_vertexStride = sizeof(Vector3);
        part.m_vertexType = PHY_FLOAT;
        // The highest index is one less than the count, so 65,536 vertices still fit: their last
        // index is 65,535.
        const bool fitsShort = positions.size() <= std::numeric_limits<std::uint16_t>::max() + std::size_t(1);
        if (fitsShort)
        {
            shortIndices.assign(indices.begin(), indices.end());
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(shortIndices.data());
            part.m_triangleIndexStride = 3 * sizeof(std::uint16_t);
        }
        else
        {
            longIndices.assign(indices.begin(), indices.end());
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(longIndices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
        }
        part.m_indexType = fitsShort ? PHY_SHORT : PHY_INTEGER;
        // The type is passed again because `addIndexedMesh` overwrites the part's own with its
        // second argument, which defaults to 32-bit integers.
        addIndexedMesh(part, part.m_indexType);
    }
};
}

struct TriangleTree
{
    // The comma expression makes `RequireData` run before the positions are copied. Members are
    // built in the order of their declaration, so the index vectors must stand before `Triangles`,
    // which fills them, and `Shape` after it, since its constructor builds the search tree from
    // those triangles.
    explicit TriangleTree(const Ref<Mesh>& mesh)
        : Source(mesh), Version(mesh->Version()), Positions((mesh->RequireData("collision"), mesh->Positions)),
          Triangles(Positions, mesh->Indices, ShortIndices, LongIndices), Shape(&Triangles, true)
    {
        mesh->Copied();
    }

    Ref<Mesh> Source;
    uint32_t Version;
    std::vector<Vector3> Positions; ///< Copies, since the mesh may be edited.
    std::vector<std::uint16_t> ShortIndices;
    std::vector<int> LongIndices; ///< For a mesh of more than 65,536 vertices
    TriangleArray Triangles;
    btBvhTriangleMeshShape Shape;
};

namespace
{
using Kind = ColliderShape::Kind;

constexpr float MinSize = 0.005f;
constexpr float MaxMargin = 0.04f;
constexpr float HullMargin = 0.01f;

// Weak, so that only the colliders keep a tree alive.
Global<std::unordered_map<const Mesh*, std::weak_ptr<TriangleTree>>> triangleTrees;

// A tree of an older version is not reused. The new one takes over its entry, while colliders that
// still hold the old one keep it until they let go.
std::shared_ptr<TriangleTree> TreeOf(const Ref<Mesh>& mesh)
{
    if (const auto known = triangleTrees->find(mesh.Get()); known != triangleTrees->end())
        if (auto tree = known->second.lock(); tree && tree->Version == mesh->Version())
            return tree;
    // The entry goes with its tree, so that nothing of a level's trees stays behind once the level has gone.
    const auto forget = [](TriangleTree* tree) {
        // The deleter runs once the last owner has gone, so the tree's own entry has expired by
        // then. An entry that has not expired belongs to a newer tree of the same mesh and must
        // stay.
        if (auto* trees = triangleTrees.IfCreated())
            if (const auto entry = trees->find(tree->Source.Get()); entry != trees->end() && entry->second.expired())
                trees->erase(entry);
        delete tree;
    };
    std::shared_ptr<TriangleTree> tree(new TriangleTree(mesh), forget);
    (*triangleTrees)[mesh.Get()] = tree;
    return tree;
}

// The scale is worked into the points. Bounds are not updated point by point but once at the end,
// after the margin is set, because they include it.
std::unique_ptr<btCollisionShape> MakeHull(const Mesh& mesh, const Vector3& scale)
{
    mesh.RequireData("collision");
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& position : mesh.Positions)
        hull->addPoint(ToBullet(position * scale), false);
    mesh.Copied();
    hull->optimizeConvexHull();
    hull->setMargin(HullMargin);
    hull->recalcLocalAabb();
    return hull;
}

// `Distance` measures between the shapes without their margins and returns true when those are
// apart. With margins of 0.04 and 0.01, shapes up to 0.05 apart therefore count as touching. When
// it returns false, they either penetrate or the solver failed, and failure counts as no overlap.
bool ConvexOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB)
{
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, poseB.getOrigin() - poseA.getOrigin(), result))
        return result.distance <= a.getMargin() + b.getMargin();
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

struct TriangleOverlap final : btTriangleCallback
{
    TriangleOverlap(const btConvexShape& shape, const btTransform& pose) : Shape(shape), Pose(pose) {}

    // Bullet offers no way to stop the walk, so once something is found the remaining triangles
    // skip the costly test. The margin is zeroed because the default one would thicken each
    // triangle.
    void processTriangle(btVector3* corners, int, int) override
    {
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        triangle.setMargin(0.0f);
        Found = Found || ConvexOverlap(triangle, btTransform::getIdentity(), Shape, Pose);
    }

    const btConvexShape& Shape;
    btTransform Pose;
    bool Found = false;
};
}

SolidShape::SolidShape(const ColliderShape& description, bool convex)
    : _description(description), _offset(ToBullet(description.Center, description.Rotation))
{
    Vector3& size = _description.Size;
    // Without a mesh these are lengths: -2 becomes 2 and 0 becomes 0.005. With a mesh they are a
    // scale, whose sign matters, so they are left alone.
    if (!description.Source)
        size = glm::max(glm::abs(size), Vector3(MinSize));
    else if (convex)
        _description.Form = Kind::Hull;

    switch (_description.Form)
    {
    case Kind::Box:
        _shape = std::make_unique<btBoxShape>(ToBullet(size));
        // The margin lies inside the box, so it must stay below the smallest half side. A half
        // side of 0.01 gives a margin of 0.005.
        _shape->setMargin(std::min({MaxMargin, size.x * 0.5f, size.y * 0.5f, size.z * 0.5f}));
        break;
    case Kind::Sphere: _shape = std::make_unique<btSphereShape>(size.x); break;
    case Kind::Capsule: _shape = std::make_unique<btCapsuleShape>(size.x, size.y); break;
    case Kind::Hull: _shape = MakeHull(*description.Source, size); break;
    case Kind::Triangles:
        // The scaled shape only refers to the shared tree, so `_triangles` must hold it for as
        // long as `_shape` exists. Keeping the scale outside lets colliders of different scales
        // use one tree.
        _triangles = TreeOf(description.Source);
        _shape = std::make_unique<btScaledBvhTriangleMeshShape>(&_triangles->Shape, ToBullet(size));
        break;
    }
}

SolidShape::~SolidShape() = default;

float SolidShape::Volume() const
{
    const Vector3& size = _description.Size;
    const float ball = 4.0f / 3.0f * Pi * size.x * size.x * size.x;
    if (_description.Form == Kind::Sphere)
        return ball;
    if (_description.Form == Kind::Capsule)
        return ball + Pi * size.x * size.x * size.y;
    btVector3 min, max;
    _shape->getAabb(btTransform::getIdentity(), min, max);
    return (max.x() - min.x()) * (max.y() - min.y()) * (max.z() - min.z());
}

// Boxes and spheres are solved exactly: the iterative cast is rough enough to make a wheel tremble.
bool SolidShape::Raycast(const btTransform& pose, const Ray& ray, float maxDistance, RayHit& hit) const
{
    const btVector3 origin = pose.invXform(ToBullet(ray.Origin));
    // A vector to the left of a matrix is multiplied by its transpose, which for a rotation is the
    // inverse. Lengths do not change, so distances found in the shape's space hold in the world
    // too.
    const btVector3 direction = ToBullet(ray.Direction) * pose.getBasis();
    float distance = maxDistance;
    btVector3 normal(0.0f, 0.0f, 0.0f);
    const bool found = _description.Form == Kind::Box      ? RaycastBox(origin, direction, distance, normal)
                       : _description.Form == Kind::Sphere ? RaycastSphere(origin, direction, distance, normal)
                                                           : RaycastGeneral(origin, direction, distance, normal);
    if (found)
        hit = {ray.GetPoint(distance), Normalized(FromBullet(pose.getBasis() * normal)), distance};
    return found;
}

// Intersects the spans in which the ray is between each pair of faces. With half sides of 1, a ray
// from x = -3 along +x enters at 2 and leaves at 4, so it hits at 2 with the normal -x. Only one
// component of `normal` is written, so it must come in as zero.
bool SolidShape::RaycastBox(const btVector3& origin, const btVector3& direction, float& distance, btVector3& normal) const
{
    float enter = -Infinity;
    float leave = Infinity;
    int face = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float half = _description.Size[axis];
        if (direction[axis] == 0.0f)
        {
            // A ray parallel to these faces never crosses them: it misses if it starts outside
            // them, and otherwise they set no limit. This also avoids dividing by zero.
            if (std::abs(origin[axis]) > half)
                return false;
            continue;
        }
        const float side = SignOrOne(direction[axis]) * half;
        if (const float nearSide = (-side - origin[axis]) / direction[axis]; nearSide > enter)
        {
            enter = nearSide;
            face = axis;
        }
        leave = std::min(leave, (side - origin[axis]) / direction[axis]);
    }
    // A negative entry means that the ray starts inside the box or has it behind, and neither is a
    // hit.
    if (enter < 0.0f || enter > leave || enter > distance)
        return false;
    distance = enter;
    normal[face] = -SignOrOne(direction[face]);
    return true;
}

// Needs a direction of unit length. With radius 1 and an origin 3 before the centre, the closest
// point is at 3, half the chord is 1 and the hit is at 2. The normal keeps the radius as its
// length; `Raycast` normalizes it.
bool SolidShape::RaycastSphere(const btVector3& origin, const btVector3& direction, float& distance, btVector3& normal) const
{
    const float toClosest = -origin.dot(direction);
    const float halfChordSquared = Square(_description.Size.x) - (origin + direction * toClosest).length2();
    if (halfChordSquared < 0.0f)
        return false;
    const float enter = toClosest - std::sqrt(halfChordSquared);
    if (enter < 0.0f || enter > distance)
        return false;
    distance = enter;
    normal = origin + direction * enter;
    return true;
}

bool SolidShape::RaycastGeneral(const btVector3& origin, const btVector3& direction, float& distance, btVector3& normal) const
{
    const btTransform identity = btTransform::getIdentity();
    const btTransform from(btQuaternion::getIdentity(), origin);
    // A sphere of radius zero stands for the starting point. Rays that start inside a convex shape
    // find nothing, as with boxes and spheres.
    if (_shape->isConvex() && Overlaps(identity, btSphereShape(0.0f), from))
        return false;

    // The cast works in fractions of its length, so it must not reach far beyond the shape.
    btVector3 center;
    float radius = 0.0f;
    _shape->getBoundingSphere(center, radius);
    // No point of the shape is further away than this. For a bounding radius of 1 centred 10 away,
    // a ray of 1000 is cut to 11.
    const float length = std::min(distance, center.distance(origin) + radius);
    const btTransform to(btQuaternion::getIdentity(), origin + direction * length);

    btCollisionWorld::ClosestRayResultCallback result(from.getOrigin(), to.getOrigin());
    // Triangles are hit from their front only. The second flag picks the GJK cast for convex
    // shapes.
    result.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btCollisionObject carrier;
    btCollisionWorld::rayTestSingle(from, to, &carrier, _shape.get(), identity, result);
    if (!result.hasHit())
        return false;
    distance = result.m_closestHitFraction * length;
    normal = result.m_hitNormalWorld;
    return true;
}

bool SolidShape::Overlaps(const btTransform& pose, const btConvexShape& other, const btTransform& otherPose) const
{
    // In this shape's own space, which keeps the precision far from the origin.
    const btTransform relative = pose.inverseTimes(otherPose);
    if (_shape->isConvex())
        return ConvexOverlap(static_cast<const btConvexShape&>(*_shape), btTransform::getIdentity(), other, relative);

    // The other shape's bounds in the mesh's space limit the walk to triangles near it.
    btVector3 min, max;
    other.getAabb(relative, min, max);
    TriangleOverlap overlap(other, relative);
    static_cast<const btConcaveShape&>(*_shape).processAllTriangles(&overlap, min, max);
    return overlap.Found;
}

bool SolidShape::Overlaps(const btTransform& pose, const SolidShape& other, const btTransform& otherPose) const
{
    if (other._shape->isConvex())
        return Overlaps(pose, static_cast<const btConvexShape&>(*other._shape), otherPose);
    // Swaps the roles, so that the convex shape is the one tested against the triangles.
    return _shape->isConvex() && other.Overlaps(otherPose, *this, pose);
}
}
