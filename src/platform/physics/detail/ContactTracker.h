#pragma once

#include "platform/physics/Collision.h"

class btPersistentManifold;

namespace Autoryn
{
class PhysicsWorld;

/// Finds the pairs of colliders that touch or overlap after a step, compares them with those of the step before, and
/// tells the listeners. Reports come in the order in which the colliders became active, so that a run repeats.
class ContactTracker
{
public:
    void Collect(PhysicsWorld& world);
    void Report();
    /// Drops the pairs of colliders that are gone, and what was kept for triggers that are no longer in the world. Neither
    /// is ever reported again, but their links would keep a share of each collider's memory until the next step.
    void ForgetGone(const PhysicsWorld& world);

private:
    struct Pair
    {
        uint64_t Key;      ///< The ids of both colliders, the lower first.
        Collision Contact; ///< As the first collider sees it.
        Handle<RigidBody> OwnBody;
        float Distance = 0.0f;
        bool Asleep = false;
    };
    /// The outcome of one shape test between a trigger and another collider, at their placements.
    struct OverlapTest
    {
        uint64_t Key; ///< The trigger's id, then the other's.
        uint64_t TriggerPlacement;
        uint64_t OtherPlacement;
        bool Overlapping;
    };
    /// The fixed colliders whose boxes meet a trigger's box, as long as neither changes.
    struct FixedNeighbours
    {
        Vector3 Min;
        Vector3 Max;
        uint64_t TreeVersion = 0;
        uint64_t LastStep = 0;
        std::vector<ColliderState*> Colliders;
    };
    struct SortEntry
    {
        uint64_t Key;
        float Distance;
        uint32_t Index;
    };
    enum class Stage
    {
        Enter,
        Stay,
        Exit
    };

    static Pair MakePair(const ColliderState& first, const ColliderState& second);
    void CollectContacts(const btPersistentManifold& manifold);
    void CollectOverlaps(PhysicsWorld& world);
    void TestOverlap(const PhysicsWorld& world, const ColliderState& trigger, const ColliderState& other);
    bool Overlapping(const ColliderState& trigger, const ColliderState& other);
    const std::vector<ColliderState*>& FixedNear(const PhysicsWorld& world, const ColliderState& trigger);
    void Merge(std::vector<Pair>& pairs);
    static void Compare(const std::vector<Pair>& before, const std::vector<Pair>& now, void (*report)(const Pair&, Stage));
    static void ReportContact(const Pair& pair, Stage stage);
    static void ReportOverlap(const Pair& pair, Stage stage);

    std::vector<Pair> _contacts;
    std::vector<Pair> _contactsBefore;
    std::vector<Pair> _overlaps;
    std::vector<Pair> _overlapsBefore;
    // Most colliders keep still from step to step, and so do the answers about them. Sorted by key.
    std::vector<OverlapTest> _tests;
    std::vector<OverlapTest> _testsBefore;
    std::unordered_map<uint32_t, FixedNeighbours> _fixedNear; ///< By the trigger's id
    uint64_t _steps = 0;
    std::vector<SortEntry> _order;
    std::vector<Pair> _merged;
};
}
