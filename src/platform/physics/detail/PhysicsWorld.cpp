#include "platform/physics/detail/PhysicsWorld.h"

#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/JointState.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Resources.h"
#include "platform/serial/Json.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace Autoryn
{
namespace
{
Global<std::shared_ptr<PhysicsWorld>> world;

bool ShapesMeet(const btCollisionShape* a, const btCollisionShape* b)
{
    const auto* first = static_cast<const ColliderState*>(a->getUserPointer());
    const auto* second = static_cast<const ColliderState*>(b->getUserPointer());
    return !first || !second || first->World().Meet(*first, *second);
}

bool MixMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA, const btCollisionObjectWrapper* b,
                  int, int indexB)
{
    const btCollisionObject& objectA = *a->getCollisionObject();
    const btCollisionObject& objectB = *b->getCollisionObject();
    constexpr float SlidingSpeed = 0.1f;
    const bool sliding =
        objectA.getInterpolationLinearVelocity().distance(objectB.getInterpolationLinearVelocity()) > SlidingSpeed;

    point.m_combinedFriction = point.m_combinedRestitution = 0.0f;
    for (const ColliderState* state : {ColliderState::Of(objectA, indexA), ColliderState::Of(objectB, indexB)})
    {
        const PhysicMaterial* material = state ? state->Owner().Material().Get() : nullptr;
        if (material)
        {
            point.m_combinedFriction += 0.5f * (sliding ? material->DynamicFriction : material->StaticFriction);
            point.m_combinedRestitution += 0.5f * material->Bounciness;
        }
        else
            point.m_combinedFriction += 0.5f * PhysicMaterial::DefaultFriction;
    }
    return true;
}

bool RayTouches(const btDbvtVolume& box, const Ray& ray, float maxDistance)
{
    float enter = 0.0f;
    float leave = maxDistance;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float toMin = box.Mins()[axis] - ray.Origin[axis];
        const float toMax = box.Maxs()[axis] - ray.Origin[axis];
        if (ray.Direction[axis] != 0.0f)
        {
            const auto [nearSide, farSide] = std::minmax({toMin / ray.Direction[axis], toMax / ray.Direction[axis]});
            enter = std::max(enter, nearSide);
            leave = std::min(leave, farSide);
        }
        else if (toMin > 0.0f || toMax < 0.0f)
            return false;
    }
    return enter <= leave;
}

/// The leaves whose boxes meet the box, in the order in which `Walk` reaches them.
void GatherLeaves(const btDbvtNode* node, const btDbvtVolume& box, std::vector<const btDbvtNode*>& leaves)
{
    if (!node || !Intersect(box, node->volume))
        return;
    if (node->isleaf())
        return leaves.push_back(node);
    GatherLeaves(node->childs[0], box, leaves);
    GatherLeaves(node->childs[1], box, leaves);
}

template <class Test>
void Walk(const btDbvtNode* node, const Test& touches, FunctionRef<void(ColliderState&)> visit)
{
    if (!node || !touches(node->volume))
        return;
    if (node->isleaf())
        return visit(*static_cast<ColliderState*>(node->data));
    Walk(node->childs[0], touches, visit);
    Walk(node->childs[1], touches, visit);
}
}

const std::shared_ptr<PhysicsWorld>& PhysicsWorld::Shared()
{
    if (!*world)
        *world = std::make_shared<PhysicsWorld>();
    return *world;
}

PhysicsWorld& PhysicsWorld::Synced()
{
    Shared()->Sync();
    return *Shared();
}

// A ride through the town with its traffic keeps about 750 contact manifolds at most. Beyond the pool, Bullet allocates
// each one by itself, so a smaller pool changes no result.
btDefaultCollisionConstructionInfo PhysicsWorld::PoolSizes()
{
    btDefaultCollisionConstructionInfo sizes;
    sizes.m_defaultMaxPersistentManifoldPoolSize = 1024;
    return sizes;
}

PhysicsWorld::PhysicsWorld()
{
    ReadLayerMatrix();
    gCompoundChildShapePairCallback = gCompoundCompoundChildShapePairCallback = ShapesMeet;
    gContactAddedCallback = MixMaterials;
    _dynamics.getPairCache()->setOverlapFilterCallback(&_pairFilter);
    _dynamics.setGravity({0.0f, -Physics::GravityStrength, 0.0f});
    _dynamics.setForceUpdateAllAabbs(false);

    btContactSolverInfo& solver = _dynamics.getSolverInfo();
    solver.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    solver.m_restitutionVelocityThreshold = 2.0f;

    FrameLoop& loop = FrameLoop::Instance();
    _hooks += loop.Hook(FramePhase::PreparePhysics, [this] { ShowPoses(1.0f); });
    _hooks += loop.Hook(FramePhase::Physics, [this] { Step(); });
    _hooks += loop.Hook(FramePhase::Interpolate, [this] { ShowPoses(FrameTime::StepFraction()); });
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Sync()
{
    // Colliders go first: they may give their body a new shape.
    for (ColliderState* collider : StaleColliders)
        if (collider)
            collider->Sync();
    StaleColliders.clear();
    for (BodyState* body : StaleBodies)
        body->Sync();
    StaleBodies.clear();
}

bool PhysicsWorld::Meet(const ColliderState& a, const ColliderState& b) const
{
    return LayerMatrix[a.Layer()].Contains(b.Layer()) && !a.Ignores(b);
}

void PhysicsWorld::AlongRay(const Ray& ray, const float& maxDistance, FunctionRef<void(ColliderState&)> visit) const
{
    const auto touches = [&](const btDbvtVolume& box) { return RayTouches(box, ray, maxDistance); };
    Walk(FixedColliders.m_root, touches, visit);
    Walk(BodyColliders.m_root, touches, visit);
}

// A box that a ray touches lies within every box above it in the tree, and the ray touches those as well, as far as it reached
// when the walk came to them, as it reaches no less: so the ray's own walk comes to just the leaves among those that meet a
// box around the whole ray whose own boxes it touches, in the order of the walk. One walk finds those leaves for all the
// rays; the box is a centimetre wider all round than the rays, far more than the rounding of either test could leave out.
void PhysicsWorld::AlongRays(std::span<const Ray> rays, std::span<float> maxDistances,
                             FunctionRef<void(std::size_t, ColliderState&)> visit) const
{
    constexpr float Spare = 0.01f;
    btVector3 low(Infinity, Infinity, Infinity);
    btVector3 high(-Infinity, -Infinity, -Infinity);
    for (std::size_t i = 0; i < rays.size(); ++i)
        for (const Vector3& end : {rays[i].Origin, rays[i].GetPoint(maxDistances[i])})
        {
            low.setMin(ToBullet(end));
            high.setMax(ToBullet(end));
        }
    const btVector3 spare(Spare, Spare, Spare);
    const btDbvtVolume around = btDbvtVolume::FromMM(low - spare, high + spare);
    _fixedNearRays.clear();
    _bodiesNearRays.clear();
    GatherLeaves(FixedColliders.m_root, around, _fixedNearRays);
    GatherLeaves(BodyColliders.m_root, around, _bodiesNearRays);
    for (std::size_t i = 0; i < rays.size(); ++i)
        for (const std::vector<const btDbvtNode*>* leaves : {&_fixedNearRays, &_bodiesNearRays})
            for (const btDbvtNode* leaf : *leaves)
                if (RayTouches(leaf->volume, rays[i], maxDistances[i]))
                    visit(i, *static_cast<ColliderState*>(leaf->data));
}

void PhysicsWorld::InBox(const btDbvt& tree, const btDbvtVolume& box, FunctionRef<void(ColliderState&)> visit)
{
    Walk(
        tree.m_root, [&](const btDbvtVolume& other) { return Intersect(box, other); }, visit);
}

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const
{
    // A proxy's group holds the layers of its colliders; its mask is 0 unless it moves under forces.
    return (a->m_collisionFilterGroup & b->m_collisionFilterMask) || (b->m_collisionFilterGroup & a->m_collisionFilterMask);
}

void PhysicsWorld::ReadLayerMatrix()
{
    LayerMatrix.fill(LayerMask::All());
    const auto text = Resources::ReadFile("layers.json");
    if (!text)
        return;
    const auto find = [](const std::string& name) {
        const int layer = LayerTable::Find(name);
        if (layer < 0)
            Fail("layers.json: unknown layer \"{}\"", name);
        return layer;
    };

    const Json file = Json::ParseContent(*text, "layers.json");
    for (const auto& [name, partners] : file["MeetsOnly"].Members())
    {
        const int layer = find(name);
        LayerMask met;
        for (const Json& partner : partners.Items())
            met = met | LayerMask::Of(find(partner.AsString()));
        LayerMatrix[layer] = LayerMatrix[layer] & met;
        for (int other = 0; other < LayerTable::Count; ++other)
            if (!met.Contains(other))
                LayerMatrix[other] = LayerMatrix[other] & ~LayerMask::Of(layer);
    }
}

void PhysicsWorld::Step()
{
    Sync();
    for (JointState* joint : Joints)
        joint->BeforeStep();
    for (BodyState* body : Bodies)
        body->BeforeStep();

    _dynamics.stepSimulation(FrameTime::FixedDelta, 0);

    for (BodyState* body : Bodies)
        body->AfterStep();
    // Colliders that came in one by one leave the tree lopsided.
    FixedColliders.optimizeIncremental(1);
    _contacts.Collect(*this);
    ShowPoses(1.0f);
    _contacts.Report();
    JointState::ReportBreaks(*this);
}

void PhysicsWorld::ShowPoses(float fraction)
{
    Sync();
    for (BodyState* body : Bodies)
        if (body->NeedsShowing(fraction))
            PosesToShow.push_back(body);

    // Showing a body drags along the transforms of bodies below it, which then join the list to be put right.
    _showingPoses = true;
    for (size_t i = 0; i < PosesToShow.size(); ++i)
        PosesToShow[i]->ShowPose(fraction);
    _showingPoses = false;
    PosesToShow.clear();
}
}
