/*
 * Answers ray and sphere queries against the synced physics world and edits which colliders and
 * layers may meet. A query takes candidates from the world's search, filters them with `IsWanted`
 * and then tests the exact shape. The single-ray calls share `ForEachHit` and differ in what their
 * visitor keeps, while `RaycastEach` runs the same filter and test over a batch. `IsWanted` looks
 * at neither the ignore lists nor the layer matrix, so a query can find a collider whose contacts
 * are switched off.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace Autoryn
{
namespace
{
bool IsWanted(const ColliderState& collider, LayerMask layers, QueryTriggers triggers)
{
    // A body that does not detect collisions hides its colliders from queries as well. A collider
    // without a body has only the layer and trigger tests to pass.
    return layers.Contains(collider.Layer()) && (triggers == QueryTriggers::Hit || !collider.IsTrigger()) &&
           (!collider.Body() || collider.Body()->Owner().DetectsCollisions());
}

// `maxDistance` is a reference on purpose: a visitor may shorten the caller's variable during the
// search, and the exact test of the next candidate then uses the shorter reach.
void ForEachHit(const Ray& ray, const float& maxDistance, LayerMask layers, QueryTriggers triggers,
                FunctionRef<void(RayHit&)> visit)
{
    // A ray with a NaN or infinite part hits nothing and does not reach the search.
    if (!IsFinite(ray.Origin) || !IsFinite(ray.Direction))
        return;
    PhysicsWorld::Synced().AlongRay(ray, maxDistance, [&](const ColliderState& collider) {
        if (RayHit hit; IsWanted(collider, layers, triggers) && collider.Raycast(ray, maxDistance, hit))
            visit(hit);
    });
}

void ForEachInSphere(const Vector3& center, float radius, LayerMask layers, QueryTriggers triggers,
                     FunctionRef<void(const ColliderState&)> visit)
{
    const PhysicsWorld& world = PhysicsWorld::Synced();
    const btSphereShape sphere(radius);
    const btTransform pose = ToBullet(center, {});
    for (const btDbvt* tree : {&world.FixedColliders, &world.BodyColliders})
        PhysicsWorld::InBox(*tree, btDbvtVolume::FromCR(pose.getOrigin(), radius), [&](const ColliderState& collider) {
            // The tree compares boxes only. With radius 1, a small collider at (0.9, 0.9, 0) from
            // the centre lies in the box but about 1.27 away, and this test drops it.
            if (IsWanted(collider, layers, triggers) && collider.Shape()->Overlaps(collider.Pose(), sphere, pose))
                visit(collider);
        });
}
}

std::optional<RayHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layers, QueryTriggers triggers)
{
    std::optional<RayHit> nearest;
    ForEachHit(ray, maxDistance, layers, triggers, [&](RayHit& hit) {
        // Of two hits at the same distance the one visited first stays.
        if (nearest && hit.Distance >= nearest->Distance)
            return;
        // Shortens the reach that `ForEachHit` reads. From 100, a hit at 8 and then one at 5 leave
        // 5, so a collider at 6 no longer matters.
        maxDistance = hit.Distance;
        nearest = std::move(hit);
    });
    return nearest;
}

// The three spans run in parallel: `maxDistances` and `nearest` need an entry for each ray.
void Physics::RaycastEach(std::span<const Ray> rays, std::span<const float> maxDistances,
                          std::span<std::optional<RayHit>> nearest, LayerMask layers, QueryTriggers triggers)
{
    // The rays that a ray of its own would ask about, and how far each reaches so far.
    thread_local std::vector<Ray> asked;
    thread_local std::vector<float> reach;
    thread_local std::vector<std::size_t> askedFor;
    // The buffers keep their memory between calls on a thread, and so also the last call's entries
    // until they are cleared.
    asked.clear(), reach.clear(), askedFor.clear();
    for (std::size_t i = 0; i < rays.size(); ++i)
    {
        // Reset for the skipped rays too, so an old result in the caller's buffer cannot pass for
        // a hit.
        nearest[i].reset();
        if (IsFinite(rays[i].Origin) && IsFinite(rays[i].Direction))
        {
            asked.push_back(rays[i]);
            reach.push_back(maxDistances[i]);
            // Leads from the packed list back to the caller's index. If the second of three rays
            // is not finite, `askedFor` is {0, 2}, and a hit of packed ray 1 goes to `nearest[2]`.
            askedFor.push_back(i);
        }
    }
    if (asked.empty())
        return;
    PhysicsWorld::Synced().AlongRays(asked, reach, [&](std::size_t ray, const ColliderState& collider) {
        std::optional<RayHit>& found = nearest[askedFor[ray]];
        if (RayHit hit; IsWanted(collider, layers, triggers) && collider.Raycast(asked[ray], reach[ray], hit))
        {
            if (found && hit.Distance >= found->Distance)
                return;
            // The same shortening as in `Raycast`, for this ray alone. `reach` is a copy, so the
            // caller's distances stay as they were.
            reach[ray] = hit.Distance;
            found = std::move(hit);
        }
    });
}

int Physics::Raycast(const Ray& ray, std::span<RayHit> hits, float maxDistance, LayerMask layers, QueryTriggers triggers)
{
    size_t count = 0;
    ForEachHit(ray, maxDistance, layers, triggers, [&](RayHit& hit) {
        // Hits beyond the buffer are dropped in the order of the search, so a dropped one may be
        // nearer than those stored.
        if (count < hits.size())
            hits[count++] = std::move(hit);
    });
    return static_cast<int>(count);
}

std::vector<RayHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layers, QueryTriggers triggers)
{
    std::vector<RayHit> hits;
    ForEachHit(ray, maxDistance, layers, triggers, [&](RayHit& hit) { hits.push_back(std::move(hit)); });
    // Stable, so hits at equal distances keep the order in which the search met them.
    std::ranges::stable_sort(hits, {}, &RayHit::Distance);
    return hits;
}

bool Physics::CheckSphere(const Vector3& center, float radius, LayerMask layers, QueryTriggers triggers)
{
    bool found = false;
    ForEachInSphere(center, radius, layers, triggers, [&](const ColliderState&) { found = true; });
    return found;
}

std::vector<Handle<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask layers,
                                                     QueryTriggers triggers)
{
    std::vector<Handle<Collider>> found;
    ForEachInSphere(center, radius, layers, triggers,
                    [&](const ColliderState& collider) { found.push_back(collider.OwnerHandle()); });
    return found;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    for (const auto& [own, other] : {std::pair(&a, &b), std::pair(&b, &a)})
    {
        // Removing the entry first keeps it single however often the pair is ignored, and is all
        // that is needed when `ignore` is false. Handles of destroyed colliders go at the same
        // time.
        std::erase_if(own->_ignored, [other = other](const Handle<Collider>& entry) { return !entry || entry == other; });
        if (ignore)
            own->_ignored.emplace_back(other);
        // Drops the contacts that the two already have.
        own->Reshape();
    }
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore)
{
    PhysicsWorld& world = *PhysicsWorld::Shared();
    // Both rows change, which keeps the matrix symmetric: ignoring 8 and 9 takes 9 out of row 8
    // and 8 out of row 9.
    for (const auto& [own, other] : {std::pair(a, b), std::pair(b, a)})
    {
        LayerMask& met = world.LayerMatrix.at(own);
        met = ignore ? met & ~LayerMask::Of(other) : met | LayerMask::Of(other);
    }
    // Bodies may hold contacts made under the old matrix, so each one is marked, whatever its
    // layers.
    for (BodyState* body : world.Bodies)
        body->MarkReshaped();
}

LayerMask Physics::LayersMeeting(int layer)
{
    return PhysicsWorld::Shared()->LayerMatrix.at(layer);
}

void Physics::ForgetGone()
{
    PhysicsWorld::Shared()->ForgetGone();
}
}
