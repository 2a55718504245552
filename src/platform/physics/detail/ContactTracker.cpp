#include "platform/physics/detail/ContactTracker.h"

#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace Autoryn
{
namespace
{
/// Surfaces this close count as touching, in metres.
constexpr float TouchDistance = 0.02f;

/// Whether the components of a class are listeners of a kind. Reports come at every step for every pair, and a cast across
/// the class tree costs far more than looking up its answer. Within objects of one class the listener lies at one distance from
/// the component, which is kept.
template <class Listener>
Global<std::unordered_map<const std::type_info*, std::optional<std::ptrdiff_t>>> listenerClasses;

template <class Listener>
Listener* AsListener(Component& component)
{
    char* const start = reinterpret_cast<char*>(&component);
    const auto [known, added] = listenerClasses<Listener>->try_emplace(&typeid(component));
    if (added)
        if (auto* listener = dynamic_cast<Listener*>(&component))
            known->second = reinterpret_cast<char*>(listener) - start;
    return known->second ? reinterpret_cast<Listener*>(start + *known->second) : nullptr;
}

template <class Listener, class Call>
void Tell(const Handle<Collider>& collider, const Handle<RigidBody>& body, const Call& call)
{
    const auto tellObject = [&](const SceneObject& object) {
        for (size_t i = 1; i < object.Components().size(); ++i)
        {
            Component* component = object.Components()[i].Get();
            if (auto* listener = component->IsActiveAndEnabled() ? AsListener<Listener>(*component) : nullptr)
                Guarded([&] { call(*listener); });
        }
    };
    tellObject(collider->GetObject());
    if (body && &body->GetObject() != &collider->GetObject())
        tellObject(body->GetObject());
}

Vector3 VelocityBeforeStep(const ColliderState& collider, const Vector3& point)
{
    return collider.Body() ? collider.Body()->VelocityBeforeStep(point) : Vector3();
}
}

void ContactTracker::Collect(PhysicsWorld& world)
{
    std::swap(_contacts, _contactsBefore);
    _contacts.clear();
    btDispatcher& dispatcher = *world.Dynamics().getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        CollectContacts(*dispatcher.getManifoldByIndexInternal(i));
    Merge(_contacts);

    std::swap(_overlaps, _overlapsBefore);
    _overlaps.clear();
    std::swap(_tests, _testsBefore);
    _tests.clear();
    ++_steps;
    CollectOverlaps(world);
    Merge(_overlaps);
    std::ranges::sort(_tests, {}, &OverlapTest::Key);
    if (_fixedNear.size() > 2 * world.Triggers.size())
        std::erase_if(_fixedNear, [&](const auto& entry) { return entry.second.LastStep != _steps; });
}

void ContactTracker::ForgetGone(const PhysicsWorld& world)
{
    // Only pairs of two live colliders are reported, and the ids of those that are gone never come again.
    const auto gone = [](const Pair& pair) { return !pair.Contact.Own || !pair.Contact.Other; };
    for (std::vector<Pair>* pairs : {&_contacts, &_contactsBefore, &_overlaps, &_overlapsBefore})
        std::erase_if(*pairs, gone);
    _merged.clear();
    std::erase_if(_fixedNear, [&](const auto& entry) {
        return std::ranges::none_of(world.Triggers, [&](const ColliderState* trigger) { return trigger->Id() == entry.first; });
    });
}

void ContactTracker::Report()
{
    Compare(_contactsBefore, _contacts, ReportContact);
    Compare(_overlapsBefore, _overlaps, ReportOverlap);
}

ContactTracker::Pair ContactTracker::MakePair(const ColliderState& first, const ColliderState& second)
{
    Pair pair{uint64_t{first.Id()} << 32 | second.Id(), {first.OwnerHandle(), second.OwnerHandle()}};
    if (first.Body())
        pair.OwnBody = first.Body()->OwnerHandle();
    if (second.Body())
        pair.Contact.OtherBody = second.Body()->OwnerHandle();
    return pair;
}

void ContactTracker::CollectContacts(const btPersistentManifold& manifold)
{
    for (int i = 0; i < manifold.getNumContacts(); ++i)
    {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        const ColliderState* first = ColliderState::Of(*manifold.getBody0(), point.m_index0);
        const ColliderState* second = ColliderState::Of(*manifold.getBody1(), point.m_index1);
        if (!first || !second || (point.getDistance() > TouchDistance && point.getAppliedImpulse() <= 0.0f))
            continue;

        Vector3 normal = FromBullet(point.m_normalWorldOnB);
        if (first->Id() > second->Id())
        {
            std::swap(first, second);
            normal = -normal;
        }
        Pair& pair = _contacts.emplace_back(MakePair(*first, *second));
        pair.Distance = point.getDistance();
        pair.Asleep = !manifold.getBody0()->isActive() && !manifold.getBody1()->isActive();
        Collision& contact = pair.Contact;
        contact.Point = FromBullet(point.getPositionWorldOnB());
        contact.Normal = normal;
        contact.Impulse = normal * point.getAppliedImpulse();
        contact.RelativeVelocity = VelocityBeforeStep(*second, contact.Point) - VelocityBeforeStep(*first, contact.Point);
    }
}

void ContactTracker::TestOverlap(const PhysicsWorld& world, const ColliderState& trigger, const ColliderState& other)
{
    const bool foundFromOtherSide = other.IsTrigger() && (!other.Body() || (trigger.Body() && other.Id() < trigger.Id()));
    if (foundFromOtherSide || other.Body() == trigger.Body() || !world.Meet(trigger, other))
        return;
    if (Overlapping(trigger, other))
        _overlaps.push_back(trigger.Id() < other.Id() ? MakePair(trigger, other) : MakePair(other, trigger));
}

// A trigger meets colliders with a body wherever their boxes meet, and one with a body meets fixed colliders too. Asking
// the bodies' tree about each trigger in turn was a third of the physics' share of a ride's frame in `tools/figures drive`:
// the triggers' boxes and the bodies' are walked at once, which finds the same pairs (those whose leaves' boxes meet), in
// an order that is not seen, as what they find is sorted.
void ContactTracker::CollectOverlaps(PhysicsWorld& world)
{
    struct Pairs final : btDbvt::ICollide
    {
        ContactTracker& Tracker;
        const PhysicsWorld& World;

        Pairs(ContactTracker& tracker, const PhysicsWorld& world) : Tracker(tracker), World(world) {}
        void Process(const btDbvtNode* trigger, const btDbvtNode* other) override
        {
            Tracker.TestOverlap(World, *static_cast<const ColliderState*>(trigger->data),
                                *static_cast<const ColliderState*>(other->data));
        }
    };
    Pairs pairs(*this, world);
    world.TriggerBoxes.collideTT(world.TriggerBoxes.m_root, world.BodyColliders.m_root, pairs);
    for (const ColliderState* trigger : world.Triggers)
        if (trigger->Body())
            for (ColliderState* other : FixedNear(world, *trigger))
                TestOverlap(world, *trigger, *other);
}

// Which colliders a box meets does not depend on the shape of the tree, only on the boxes in it, so the answer holds while
// no box changes. The order of the visits is not seen: what they find is sorted.
const std::vector<ColliderState*>& ContactTracker::FixedNear(const PhysicsWorld& world, const ColliderState& trigger)
{
    const auto [entry, added] = _fixedNear.try_emplace(trigger.Id());
    FixedNeighbours& near = entry->second;
    near.LastStep = _steps;
    const btDbvtVolume& box = trigger.Box();
    const Vector3 min = FromBullet(box.Mins());
    const Vector3 max = FromBullet(box.Maxs());
    if (!added && near.TreeVersion == world.FixedTreeVersion() && near.Min == min && near.Max == max)
        return near.Colliders;
    near.Min = min;
    near.Max = max;
    near.TreeVersion = world.FixedTreeVersion();
    near.Colliders.clear();
    PhysicsWorld::InBox(world.FixedColliders, box, [&](ColliderState& other) { near.Colliders.push_back(&other); });
    return near.Colliders;
}

bool ContactTracker::Overlapping(const ColliderState& trigger, const ColliderState& other)
{
    const uint64_t key = uint64_t{trigger.Id()} << 32 | other.Id();
    const auto before = std::ranges::lower_bound(_testsBefore, key, {}, &OverlapTest::Key);
    const bool known = before != _testsBefore.end() && before->Key == key && before->TriggerPlacement == trigger.Placement() &&
                       before->OtherPlacement == other.Placement();
    const bool overlapping =
        known ? before->Overlapping : trigger.Shape()->Overlaps(trigger.Pose(), *other.Shape(), other.Pose());
    _tests.push_back({key, trigger.Placement(), other.Placement(), overlapping});
    return overlapping;
}

// Leaves one entry for each pair: its deepest point, with the impulse of all its points. Light stand-ins are sorted in
// place of the pairs: the sort compares and moves them just as it would the pairs, so ties come out in the same order.
void ContactTracker::Merge(std::vector<Pair>& pairs)
{
    _order.clear();
    for (uint32_t i = 0; i < pairs.size(); ++i)
        _order.push_back({pairs[i].Key, pairs[i].Distance, i});
    std::ranges::sort(_order, {}, [](const SortEntry& entry) { return std::pair(entry.Key, entry.Distance); });

    _merged.clear();
    for (const SortEntry& entry : _order)
    {
        Pair& pair = pairs[entry.Index];
        if (!_merged.empty() && _merged.back().Key == pair.Key)
            _merged.back().Contact.Impulse += pair.Contact.Impulse;
        else
            _merged.push_back(std::move(pair));
    }
    std::swap(pairs, _merged);
}

void ContactTracker::Compare(const std::vector<Pair>& before, const std::vector<Pair>& now, void (*report)(const Pair&, Stage))
{
    const auto has = [](const std::vector<Pair>& pairs, const Pair& pair) {
        return std::ranges::binary_search(pairs, pair.Key, {}, &Pair::Key);
    };
    for (const Pair& pair : before)
        if (!has(now, pair) && pair.Contact.Own && pair.Contact.Other)
            report(pair, Stage::Exit);
    for (const Pair& pair : now)
        report(pair, has(before, pair) ? Stage::Stay : Stage::Enter);
}

void ContactTracker::ReportContact(const Pair& pair, Stage stage)
{
    if (stage == Stage::Stay && pair.Asleep)
        return;
    const auto callback = stage == Stage::Enter  ? &ICollisionListener::OnCollisionEnter
                          : stage == Stage::Stay ? &ICollisionListener::OnCollisionStay
                                                 : &ICollisionListener::OnCollisionExit;
    const Collision& seen = pair.Contact;
    const Collision mirrored{seen.Other, seen.Own, pair.OwnBody, seen.Point, -seen.Normal, -seen.RelativeVelocity, -seen.Impulse};
    Tell<ICollisionListener>(seen.Own, pair.OwnBody, [&](ICollisionListener& listener) { (listener.*callback)(seen); });
    Tell<ICollisionListener>(seen.Other, seen.OtherBody, [&](ICollisionListener& listener) { (listener.*callback)(mirrored); });
}

void ContactTracker::ReportOverlap(const Pair& pair, Stage stage)
{
    const auto tellBoth = [&](void (ITriggerListener::*callback)(Collider&)) {
        const Collision& seen = pair.Contact;
        Tell<ITriggerListener>(seen.Own, pair.OwnBody, [&](ITriggerListener& listener) { (listener.*callback)(*seen.Other); });
        Tell<ITriggerListener>(seen.Other, seen.OtherBody, [&](ITriggerListener& listener) { (listener.*callback)(*seen.Own); });
    };
    if (stage == Stage::Enter)
        tellBoth(&ITriggerListener::OnTriggerEnter);
    tellBoth(stage == Stage::Exit ? &ITriggerListener::OnTriggerExit : &ITriggerListener::OnTriggerStay);
}
}
