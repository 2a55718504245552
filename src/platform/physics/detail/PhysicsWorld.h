#pragma once

#include <span>

#include "platform/base/Event.h"
#include "platform/physics/Physics.h"
#include "platform/physics/detail/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

namespace Autoryn
{
class BodyState;
class JointState;

/// The simulation, and the trees through which rays and triggers find colliders. Components change it lazily: they mark
/// their state as stale, and `Sync` catches up before any step or question. Every state shares ownership of the world, so
/// the order in which they go at shutdown does not matter.
class PhysicsWorld
{
public:
    static const std::shared_ptr<PhysicsWorld>& Shared();
    /// The world with all changes applied.
    static PhysicsWorld& Synced();

    PhysicsWorld();
    ~PhysicsWorld();

    void Sync();
    bool Meet(const ColliderState& a, const ColliderState& b) const;

    /// Visits the colliders whose boxes the ray or box may touch. The visitor of a ray may shorten it.
    void AlongRay(const Ray& ray, const float& maxDistance, FunctionRef<void(ColliderState&)> visit) const;
    static void InBox(const btDbvt& tree, const btDbvtVolume& box, FunctionRef<void(ColliderState&)> visit);
    /// For each ray in turn, visits what `AlongRay` would, in the same order, walking the trees once for rays that lie
    /// close together. The visitor of a ray may shorten it.
    void AlongRays(std::span<const Ray> rays, std::span<float> maxDistances,
                   FunctionRef<void(std::size_t, ColliderState&)> visit) const;

    btDiscreteDynamicsWorld& Dynamics() { return _dynamics; }
    /// True while the transforms are given the poses of the simulation, rather than the other way round.
    bool IsShowingPoses() const { return _showingPoses; }
    uint32_t NextId() { return ++_lastId; }
    uint64_t NextPlacement() { return ++_lastPlacement; }
    /// Changes whenever a box in `FixedColliders` comes, goes or changes.
    uint64_t FixedTreeVersion() const { return _fixedTreeVersion; }
    void MarkFixedTreeChanged() { ++_fixedTreeVersion; }
    void ForgetGone() { _contacts.ForgetGone(*this); }

    btDbvt FixedColliders;
    btDbvt BodyColliders;
    /// The boxes of the triggers once more, as they are in `FixedColliders` or `BodyColliders`, to be met with the
    /// bodies' in one walk of both trees.
    btDbvt TriggerBoxes;
    std::vector<BodyState*> Bodies;
    std::vector<ColliderState*> Triggers;
    std::vector<JointState*> Joints;
    std::vector<ColliderState*> StaleColliders; ///< Null where one has gone.
    std::vector<BodyState*> StaleBodies;
    std::vector<BodyState*> PosesToShow;
    std::array<LayerMask, LayerTable::Count> LayerMatrix;

private:
    struct PairFilter final : btOverlapFilterCallback
    {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    static btDefaultCollisionConstructionInfo PoolSizes();
    void ReadLayerMatrix();
    void Step();
    /// `fraction` runs from the pose before the last step to the one after it.
    void ShowPoses(float fraction);

    mutable std::vector<const btDbvtNode*> _fixedNearRays;
    mutable std::vector<const btDbvtNode*> _bodiesNearRays;
    btDefaultCollisionConfiguration _configuration{PoolSizes()};
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _dynamics{&_dispatcher, &_broadphase, &_solver, &_configuration};
    PairFilter _pairFilter;
    ContactTracker _contacts;
    Connections _hooks;
    uint32_t _lastId = 0;
    uint64_t _lastPlacement = 0;
    uint64_t _fixedTreeVersion = 0;
    bool _showingPoses = false;
};
}
