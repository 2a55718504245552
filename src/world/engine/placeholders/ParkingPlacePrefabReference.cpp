/*
 * Fills parking places with randomly chosen cars and slowly exchanges them where the player can't
 * see it. A place makes one attempt when it is enabled and then registers with the manager, if
 * there is one. On physics steps during a game the manager makes at most one change, trying an
 * empty place first and a filled one otherwise. Intervals between changes and a rest period for
 * each place, both in frames, hold the pace down.
 */
#include "world/engine/placeholders/ParkingPlacePrefabReference.h"

#include "economy/core/GameInfo.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/GameEngine.h"
#include "world/engine/HelperFunctions.h"
#include "world/engine/ResourceManager.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include <unordered_map>

namespace Autoryn::World
{
namespace
{
// Scales every place's chance: a SpawnChance of 0.5 fills the place in about 40 of 100 attempts
// that nothing blocks.
constexpr float SpawnChanceFactor = 0.8f;

struct Refills
{
    // Keyed by position, not by object, so a place that is loaded anew carries on with its old
    // count.
    std::unordered_map<int, uint32_t> Counts; // By the hash of the place's position
    uint32_t RandomOffset = Random().Next(21, 500);
};

Global<Refills> refills;
Global<Handle<PrefabReferenceManager>> manager;

bool IsOutOfSight(const ParkingPlacePrefabReference& place)
{
    // Without a traffic manager no place counts as out of sight, and nothing is exchanged.
    const Handle<TrafficManager> traffic = GameEngine::Instance()->GetTrafficManager();
    return traffic && !traffic->CheckInsideOuterArea(place.ReferencePosition());
}
}

AUTORYN_DESCRIBE(ParkingPlacePrefabReference, DynamicPrefabReference)
{
    type.Field("SpawnChance", &ParkingPlacePrefabReference::SpawnChance);
}

AUTORYN_REGISTER(PrefabReferenceManager, Component);

Handle<SceneObject> ParkingPlacePrefabReference::ReferenceObject()
{
    if (!_referenceObject && Reference && Reference->GetTransform().ChildCount() > 0)
    {
        // The seed is the sum of position hash, run offset and refill count: 1000, 100 and 3 give
        // 1103, and the next attempt 1104. The same three values pick the same car, and the pick
        // is kept until it is reset.
        const int key = HelperFunctions::GetHash(ReferencePosition());
        Random random(static_cast<uint32_t>(key) + refills->RandomOffset + refills->Counts[key]);
        const Transform& cars = Reference->GetTransform();
        _referenceObject = &cars.Child(random.Next(cars.ChildCount())).GetObject();
    }
    return _referenceObject;
}

namespace
{
/// A car that has just been taken away stays in the scene until the end of the frame.
bool IsGoing(const SceneObject& object)
{
    if (object.IsDoomed())
        return true;
    // The doomed object may be a parent of the one that holds the body, so the check climbs to the
    // top.
    const Handle<Transform> parent = object.GetTransform().Parent();
    return parent && IsGoing(parent->GetObject());
}
}

bool ParkingPlacePrefabReference::IsTaken()
{
    // A car that the player has pushed out of its own bay, or any other loose body, keeps the chosen car out while any of it
    // stands where that car would: the car would be made inside it.
    const Handle<SceneObject> car = ResourceManager::GetPrefab(ReferenceObject());
    if (!car)
        return false;
    const Transform& shape = car->GetTransform();
    Footprint own = ExtractPointsFromCollider(shape, HelperFunctions::GetLocalBounds(shape, true, true, false), shape);
    float reach = 0.0f;
    for (Vector3& point : own)
    {
        // The reach is measured while the corners are still in the car's own space, as the
        // distance from its origin. After that they are turned and moved to the place and
        // flattened to height zero, ready for comparison in plan.
        reach = std::max(reach, Magnitude(point));
        point = WithY(ReferencePosition() + GetTransform().Rotation() * point, 0.0f);
    }

    const Vector3 centre = ReferencePosition() + Vector3(0.0f, TakenCheckHeight, 0.0f);
    // The sphere only gathers candidates; the outlines decide. A car reaching 2.5 metres is
    // searched for within 3.0, and a tiny one within at least 0.9.
    for (const Handle<Collider>& collider : Physics::OverlapSphere(centre, std::max(reach + 0.5f, TakenCheckRadius)))
    {
        const Handle<RigidBody> body = collider->AttachedBody();
        // Scenery without a body, kinematic bodies and cars about to vanish do not block the
        // place.
        if (!body || body->IsKinematic() || IsGoing(body->GetObject()))
            continue;
        Footprint other = ExtractLocalPointsFromCollider(collider->GetTransform(), collider->LocalBounds());
        for (Vector3& point : other)
            point.y = 0.0f;
        if (Overlap(own, other))
            return true;
    }
    return false;
}

void ParkingPlacePrefabReference::SpawnPrefab()
{
    if (IsInstanceSpawned() || !Reference)
        return;
    // The count goes up and the old pick is dropped before IsTaken, which makes the new pick by
    // asking for the car. The base class then spawns that same car. A failed attempt counts too,
    // so the next one draws afresh.
    ++refills->Counts[HelperFunctions::GetHash(ReferencePosition())];
    _referenceObject.Reset();
    if (!IsTaken() && Random::Shared().Value() <= SpawnChance * SpawnChanceFactor)
        DynamicPrefabReference::SpawnPrefab();
}

void ParkingPlacePrefabReference::DestroyPrefab()
{
    DynamicPrefabReference::DestroyPrefab();
    // The count is untouched here, so until the next attempt the place would name the same car
    // again.
    _referenceObject.Reset();
}

void ParkingPlacePrefabReference::OnEnabled()
{
    SpawnPrefab();
    // The manager has to exist before the place is enabled, or the place is not taken into the
    // exchange.
    if (*manager)
        (*manager)->AddPrefabReference(*this);
}

void ParkingPlacePrefabReference::OnDisabled()
{
    // The manager uses its records without checking the handles, so a record must leave together
    // with its place.
    if (const auto* current = manager.IfCreated(); current && *current)
        (*current)->RemovePrefabReference(*this);
}

bool PrefabReferenceManager::ParkingPlacePrefabReferenceInfo::CanSpawn() const
{
    // A place emptied at frame 1000 can be filled again from frame 3701 on.
    return LastChangeFrame + FreezeTimeAfterRemove < FrameTime::Frame() && !PrefabReference->IsInstanceSpawned() &&
           IsOutOfSight(*PrefabReference);
}

void PrefabReferenceManager::ParkingPlacePrefabReferenceInfo::Spawn()
{
    PrefabReference->SpawnPrefab();
    // A failed attempt does not start the rest period, so the place stays eligible.
    if (PrefabReference->IsInstanceSpawned())
        LastChangeFrame = FrameTime::Frame();
}

bool PrefabReferenceManager::ParkingPlacePrefabReferenceInfo::CanRemove() const
{
    // A car put in at frame 1000 can be taken away from frame 4601 on.
    return LastChangeFrame + FreezeTimeAfterSpawn < FrameTime::Frame() && PrefabReference->IsInstanceSpawned() &&
           IsOutOfSight(*PrefabReference);
}

void PrefabReferenceManager::ParkingPlacePrefabReferenceInfo::Remove()
{
    PrefabReference->DestroyPrefab();
    LastChangeFrame = FrameTime::Frame();
}

float PrefabReferenceManager::ParkingPlacePrefabReferenceInfo::DistanceTo(const Vector3& position) const
{
    return Magnitude(PrefabReference->ReferencePosition() - position);
}

float PrefabReferenceManager::ParkingPlacePrefabReferenceInfo::DistanceFromPlayer() const
{
    // Needs a current player vehicle, as the result is used unchecked.
    return DistanceTo(CurrentPlayerVehicle()->CachedPosition());
}

Handle<PrefabReferenceManager> PrefabReferenceManager::Instance()
{
    return *manager;
}

void PrefabReferenceManager::OnCreated()
{
    *manager = this;
}

bool PrefabReferenceManager::RemovePrefabReference(const ParkingPlacePrefabReference& place)
{
    return std::erase_if(PrefabReferences, [&](const Info& record) { return record.PrefabReference.Identity() == &place; }) > 0;
}

void PrefabReferenceManager::OnPhysicsStep()
{
    if (!Economy::GameInfo::IsInGame())
        return;
    // Out of sight is outside the traffic's areas, which stay where the traffic was switched off: a lesson that switched it
    // off at its start had cars taken away and put in by the road before the player's eyes once he had driven on.
    if (const Handle<TrafficManager> traffic = GameEngine::Instance()->GetTrafficManager();
        traffic && !traffic->IsActiveAndEnabled())
        traffic->UpdateAreas();

    const int frame = FrameTime::Frame();
    // When no place qualifies, the time of the last spawn stays as it is and the search is
    // repeated on the next step. A removal is considered only if there is nothing to fill now.
    if (Info* empty = _lastSpawnFrame + SpawnVehiclesInterval < frame ? PickRecord(&Info::CanSpawn) : nullptr)
    {
        empty->Spawn();
        // After a failure the next attempt comes two frames later.
        _lastSpawnFrame = empty->PrefabReference->IsInstanceSpawned() ? frame : frame - SpawnVehiclesInterval + 1;
    }
    else if (Info* filled = _lastRemoveFrame + RemoveVehiclesInterval < frame ? PickRecord(&Info::CanRemove) : nullptr)
    {
        filled->Remove();
        _lastRemoveFrame = frame;
    }
}

PrefabReferenceManager::Info* PrefabReferenceManager::PickRecord(bool (Info::*test)() const)
{
    const int count = static_cast<int>(PrefabReferences.size());
    // With five records and a start of 3 the order is 3, 4, 0, 1, 2, so each is tested at most
    // once. The pointer returned is into the vector and holds only until places are added or
    // removed.
    const int start = Random::Shared().Next(count);
    for (int offset = 0; offset < count; ++offset)
        if (Info& record = PrefabReferences[(start + offset) % count]; (record.*test)())
            return &record;
    return nullptr;
}
}
