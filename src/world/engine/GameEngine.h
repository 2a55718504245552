#pragma once

#include "platform/base/Event.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include <string>
#include <vector>

namespace Autoryn::World
{
class CrowdManager;
class DynamicMapLoader;
class EffectsManager;
class EnvironmentManager;
class GraphicsQualityManager;
class IChunkLoader;
class NavigationSystem;
class InputService;
class IVehicle;
class LevelLogic;
class Location;
class MaterialsDamage;
class Pool;
class SoundManager;
class StaticsRoot;
class TrafficManager;
class Vehicle;
class VehicleResourceLink;
class WaypointTrafficSpawnDisableTrigger;

/// The root of the running game. It outlives every scene, hands out the world's managers and changes the location.
class GameEngine final : public Component
{
public:
    AUTORYN_REFLECTED(GameEngine);

    static constexpr char DefaultLocationName[] = "RudIraz";

    /// None when the scene has none.
    static Handle<GameEngine> Instance();

    static Event<Handle<LevelLogic>>& LevelLogicLoaded();
    /// At the end of every location change, with the new name; empty for no location.
    static Event<std::string>& LocationNameChanged();

    static const std::vector<Ref<Location>>& GetLocationList();
    static Ref<Location> GetLocationByName(std::string_view name);

    const Handle<Pool>& GetPool() const { return _pool; }
    const Handle<EffectsManager>& GetEffectsManager() const { return _effectsManager; }
    const Handle<MaterialsDamage>& GetMaterialsDamage() const { return _materialsDamage; }
    const Handle<SoundManager>& GetSoundManager() const { return _soundManager; }
    const Handle<InputService>& GetInputService() const { return _inputService; }
    const Handle<CrowdManager>& GetCrowdManager() const { return _crowdManager; }
    const Handle<EnvironmentManager>& GetEnvironmentManager() const { return _environmentManager; }
    const Handle<GraphicsQualityManager>& GetGraphicsQualityManager() const { return _graphicsQualityManager; }
    /// None until it has been loaded.
    const Handle<LevelLogic>& GetLevelLogic() const { return _levelLogic; }

    // All of these are empty while no location is loaded.
    const std::string& LocationName() const { return _locationName; }
    const Handle<StaticsRoot>& LocationStaticRoot() const { return _locationStaticRoot; }
    /// The zones where traffic must not appear, each while it is enabled.
    std::vector<const WaypointTrafficSpawnDisableTrigger*>& TrafficSpawnDisabledZones() { return _trafficSpawnDisabledZones; }
    Handle<DynamicMapLoader> GetDynamicMapLoader() const;
    Handle<IChunkLoader> ChunkLoader() const;
    Handle<NavigationSystem> GetNavigationSystem() const;
    Handle<TrafficManager> GetTrafficManager() const;

    /// Yields progress from 0 to 1. An empty name only unloads. Faulty location data is logged and ends the routine.
    Routine IEChangeLocation(std::string locationName);

    /// See Pool.
    Handle<Vehicle> ActivateVehicle(const Handle<VehicleResourceLink>& link, const Vector3& position, const Quaternion& rotation,
                                    ParentLink parent, bool* isInstantiated = nullptr) const;
    void DeactivateVehicle(IVehicle& vehicle) const;

    void LoadLocalLevelLogic() { LoadLevelLogicFromResourcePrefab(); }
    /// False, changing nothing, when there is no such resource.
    bool LoadLevelLogicFromResourcePrefab();

private:
    void OnCreated() override;
    void OnStart() override;
    void OnFocusChanged(bool focused) override;
    void OnDestroyed() override;

    void TakeManagers();
    void OnStaticsRootLoaded(const Handle<StaticsRoot>& root);
    Routine IEUnloadLocation();
    Routine IELoadLocation(std::string locationName);
    Routine IEWaitLoadComplete(std::string locationName);

    Handle<Pool> _pool;
    Handle<EffectsManager> _effectsManager;
    Handle<MaterialsDamage> _materialsDamage;
    Handle<SoundManager> _soundManager;
    Handle<InputService> _inputService;
    Handle<CrowdManager> _crowdManager;
    Handle<EnvironmentManager> _environmentManager;
    Handle<GraphicsQualityManager> _graphicsQualityManager;
    Handle<LevelLogic> _levelLogic;
    Handle<StaticsRoot> _locationStaticRoot;
    std::vector<const WaypointTrafficSpawnDisableTrigger*> _trafficSpawnDisabledZones;
    std::string _locationName;
    Connections _connections;
};
}
