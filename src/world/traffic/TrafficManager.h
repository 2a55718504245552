#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "world/engine/location/ILocationSystem.h"
#include "world/traffic/VehiclePrefabInfo.h"
#include "world/vehicles/VehicleType.h"
#include <map>

namespace Autoryn::Economy
{
class Player;
}

namespace Autoryn::World
{
class IVehicle;
class SpawnPlace;
class TrafficAI;
class TrafficLinksGrid;

struct SpawnPoint;

enum class VehicleSpawnStatus
{
    New = 0,
    Spawned = 1,
    OutOfPlayingArea = 2,
};

/// A traffic car on the road.
struct VehicleSpawnInfo
{
    Handle<IVehicle> Vehicle;
    Handle<TrafficAI> Driver;
    VehiclePrefabInfo* Prefab = nullptr;                 // The record that it is booked on
    int SkinId = 0;                                      // The skin installed; 0 when the template has none
    std::string VehicleName;                             // The template's name
    VehicleSpawnStatus Status = VehicleSpawnStatus::New; // Cars are spawned as New, and nothing moves them on yet
};

/// Keeps a few cars driving round the player: takes them from the pool just out of sight, and gives them back further out.
/// Disabling it clears the roads.
class TrafficManager final : public Component, public ILocationSystem
{
public:
    AUTORYN_REFLECTED(TrafficManager);

    static constexpr int MaximumTrafficVehicles = 7;
    static constexpr int MinimumTrafficVehicles = 2;     // Below it, spawning takes no luck
    static constexpr float MinimumSpawnDeltaTime = 1.0f; // Seconds
    static constexpr float GlobalSpawnChance = 0.5f;
    /// A car held up by the player for this long blinks, then leaves the road, and another comes in out of sight.
    static constexpr float GiveWayTime = 10.0f; // Seconds
    static constexpr float GiveWayBlinkTime = 1.0f;

    TrafficManager();
    ~TrafficManager() override;

    /// The manager of the loaded location; none between locations.
    static Handle<TrafficManager> Current();

    void Initialize(const Ref<Location>& location, const Handle<WaypointsRoot>& root) override;
    void Unitialize(const Ref<Location>& location, const Handle<WaypointsRoot>& root) override;

    // The ground that the camera sees, and the wider area in which cars live. Both are empty without a location.
    bool CheckInsideVisibleArea(const Vector3& point) const;
    bool CheckInsideOuterArea(const Vector3& point) const;
    /// Moves both with the game camera and the player. Every physics step does so while the traffic runs; switched off, as a
    /// lesson has it, the areas would stay where it was switched off, and what asks of them must move them itself.
    void UpdateAreas();

    /// Removes the cars that the player's vehicle may overlap.
    void RemoveVehiclesNearPlayer();
    void Clear();

    /// In the order in which they came.
    const std::vector<VehicleSpawnInfo>& SpawnedVehicles() const { return _spawnedVehicles; }
    /// A car of that type that has left the playing area, drawn at random; none if there is no such car.
    const VehicleSpawnInfo* GetSpawnedVehicleInfo(VehicleTypeEnum type) const;

    Handle<Transform> SpawnedVehiclesRoot;
    Handle<SceneObject> CarsPrefab; // Each child has the VehicleResourceLink of one car

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void OnPhysicsStep() override;
    void FollowCity(const Economy::Player& player);

    void CollectTemplates();
    void WarmUpPool();

    void TrySpawn();
    void AddSpawnPlace(const SpawnPoint& point);
    bool IsAvailable(const VehiclePrefabInfo& prefab) const;
    bool SpawnVehicle();
    Handle<TrafficAI> AttachAI(const Handle<IVehicle>& vehicle, const SpawnPoint& point);
    Handle<TrafficAI> GetFreeController();
    void GiveWayToThePlayer();
    void RemoveVehiclesIf(FunctionRef<bool(const VehicleSpawnInfo&)> condition);

    std::map<VehicleTypeEnum, std::vector<VehiclePrefabInfo>> _vehiclesByType;
    std::vector<VehicleSpawnInfo> _spawnedVehicles;
    std::vector<Handle<TrafficAI>> _trafficControllers; // Kept for reuse
    std::unique_ptr<TrafficLinksGrid> _trafficLinksGrid;
    Handle<SpawnPlace> _spawnPlace;
    Handle<SceneObject> _trafficManagerRoot;
    Handle<SceneObject> _aiRoot;
    double _lastSpawnTime = 0.0; // Physics time
    Connections _connections;
    Connection _missionFinished;
};
}
