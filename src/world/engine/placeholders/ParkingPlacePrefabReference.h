#pragma once

#include "world/engine/placeholders/PrefabReference.h"

namespace Autoryn::World
{
/// A place where a parked car may stand. The children of its `Reference` are the cars to choose from.
class ParkingPlacePrefabReference final : public DynamicPrefabReference
{
public:
    AUTORYN_REFLECTED(ParkingPlacePrefabReference);

    /// The chosen car. It follows from the place's position and how often it has been refilled, and differs from run to run.
    Handle<SceneObject> ReferenceObject() override;
    bool IsReferenceDynamic() const override { return true; }
    /// One attempt to fill the place with a newly chosen car. None comes while a loose body stands where it would.
    void SpawnPrefab() override;
    void DestroyPrefab() override;
    float CalculateActivateRadius() const override { return 3.0f; }

    float SpawnChance = 0.0f;

private:
    static constexpr float TakenCheckHeight = 0.8f; // Metres above the place, about a car's middle
    static constexpr float TakenCheckRadius = 0.9f; // The least reach of the search for bodies in the way

    void OnEnabled() override;
    void OnDisabled() override;
    bool IsPhysical() const override { return true; }
    bool IsTaken();

    Handle<SceneObject> _referenceObject;
};

/// Slowly turns the parked cars over, out of the player's sight.
class PrefabReferenceManager final : public Component
{
public:
    // Frames.
    static constexpr int SpawnVehiclesInterval = 2700;
    static constexpr int RemoveVehiclesInterval = 3600;

    struct ParkingPlacePrefabReferenceInfo
    {
        // Frames.
        static constexpr int FreezeTimeAfterSpawn = 3600;
        static constexpr int FreezeTimeAfterRemove = 2700;

        bool CanSpawn() const;
        void Spawn();
        bool CanRemove() const;
        void Remove();
        float DistanceTo(const Vector3& position) const;
        float DistanceFromPlayer() const;

        Handle<ParkingPlacePrefabReference> PrefabReference;
        int LastChangeFrame = 0;
    };

    /// None until one has been created.
    static Handle<PrefabReferenceManager> Instance();

    void AddPrefabReference(ParkingPlacePrefabReference& place) { PrefabReferences.push_back({&place}); }
    bool RemovePrefabReference(const ParkingPlacePrefabReference& place);

    std::vector<ParkingPlacePrefabReferenceInfo> PrefabReferences;

private:
    using Info = ParkingPlacePrefabReferenceInfo;

    void OnCreated() override;
    void OnPhysicsStep() override;
    /// The first that passes the test, going round from a random one; null when none does.
    Info* PickRecord(bool (Info::*test)() const);

    int _lastSpawnFrame = 0;
    int _lastRemoveFrame = 0;
};
}
