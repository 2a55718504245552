/*
 * Holds the managers that outlast a location and carries out the change from one location to
 * another. OnCreated registers the instance, collects the managers and subscribes to the statics
 * root, whose arrival gives access to the map loader, navigation and traffic. IEChangeLocation is
 * a routine that its caller steps: it unloads the old location, loads the new one, waits for its
 * chunks and then announces the name. An empty name stands for no location, both as a request and
 * as the result of a failed load.
 */
#include "world/engine/GameEngine.h"

#include "core/KestrovLogger.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Resources.h"
#include "platform/services/SignIn.h"
#include "world/engine/InputService.h"
#include "world/engine/Pool.h"
#include "world/engine/Progress.h"
#include "world/engine/SoundManager.h"
#include "world/engine/VersionHelper.h"
#include "world/engine/location/DynamicMapLoader.h"
#include "world/engine/location/Location.h"
#include "world/engine/location/OneChunkLoader.h"
#include "world/engine/location/StaticsRoot.h"
#include "world/engine/placeholders/CrowdManager.h"
#include "world/engine/placeholders/PrefabReference.h"
#include "world/engine/services/AdvertisementsManager.h"
#include "world/engine/services/AmazonMobileAnalytics.h"
#include "world/engine/services/HelpshiftManager.h"
#include "world/engine/services/IAPManager.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/navigation/NavigationSystem.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/MaterialsDamage.h"
#include "world/vehicles/SceneSingleton.h"
#include "world/vehicles/effects/EffectsManager.h"
#include "world/vehicles/environment/EnvironmentManager.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"
#include <cstdio>

namespace Autoryn::World
{
using Core::KestrovLogger;

namespace
{
constexpr char LevelLogicPath[] = "Prefabs/LevelLogic";
constexpr char EmptySceneName[] = "Empty";

SceneSingleton<GameEngine> instance;
Global<Event<Handle<LevelLogic>>> levelLogicLoaded;
Global<Event<std::string>> locationNameChanged;
// Optional, so that a list that was loaded and came out empty differs from one not loaded yet and
// is not loaded again.
Global<std::optional<std::vector<Ref<Location>>>> availableLocations;
}

AUTORYN_DESCRIBE(GameEngine, Component) {}

Handle<GameEngine> GameEngine::Instance()
{
    return instance.Get();
}

Event<Handle<LevelLogic>>& GameEngine::LevelLogicLoaded()
{
    return *levelLogicLoaded;
}

Event<std::string>& GameEngine::LocationNameChanged()
{
    return *locationNameChanged;
}

const std::vector<Ref<Location>>& GameEngine::GetLocationList()
{
    if (!*availableLocations)
        *availableLocations = Location::LoadAll();
    return **availableLocations;
}

Ref<Location> GameEngine::GetLocationByName(std::string_view name)
{
    // The match is exact, and the first of several locations with the same name wins.
    for (const Ref<Location>& location : GetLocationList())
        if (location->Name == name)
            return location;
    return nullptr;
}

void GameEngine::OnCreated()
{
    KestrovLogger::Log("GameEngine is starting");
    // Straight to the console, which the logger reaches only with errors.
    fmt::print(stderr, "{}", VersionHelper::VersionLine());

    instance.Set(this);
    GetObject().SetName("GameEngine");
    // A change of location loads other scenes, and the engine has to outlive them to see the
    // change through.
    GetObject().KeepAcrossScenes();
    // Has to come before the check of _environmentManager below, which would otherwise find it
    // unset and leave it without news of the location.
    TakeManagers();
    FrameLoop::Instance().SetTargetFrameRate(60);
    _connections += StaticsRoot::Loaded().Connect(this, &GameEngine::OnStaticsRootLoaded);
    if (_environmentManager)
        _connections += LocationNameChanged().Connect(_environmentManager.Get(), &EnvironmentManager::OnLocationNameChanged);

    // The economy needs these before the player is loaded, which another object's start may already do.
    IAPManager::Instance();
    AmazonMobileAnalytics::Instance().Init();
}

void GameEngine::OnStart()
{
    AdvertisementsManager::Instance().Start();
    HelpshiftManager::Instance().Start();
}

void GameEngine::OnFocusChanged(bool focused)
{
    AmazonMobileAnalytics::Instance().OnFocusChanged(focused);
}

void GameEngine::OnDestroyed()
{
    // LocationNameChanged is a global event that outlives this object, so the connections have to
    // be cut here.
    _connections.Clear();
    _locationStaticRoot.Reset();
}

void GameEngine::TakeManagers()
{
    _pool = GetComponent<Pool>();
    _effectsManager = GetComponent<EffectsManager>();
    _materialsDamage = GetComponent<MaterialsDamage>();
    _soundManager = GetComponent<SoundManager>();
    _inputService = GetComponent<InputService>();
    _crowdManager = GetComponent<CrowdManager>();
    _environmentManager = GetComponentInChildren<EnvironmentManager>();
    _graphicsQualityManager = GetComponentInChildren<GraphicsQualityManager>();
    // Looked up in the whole scene, not on the engine's own object. It may be missing;
    // LoadLevelLogicFromResourcePrefab can supply it later.
    _levelLogic = Scene::Instance().FindComponent<LevelLogic>();
    if (_levelLogic)
        _levelLogic->GetObject().KeepAcrossScenes();
}

void GameEngine::OnStaticsRootLoaded(const Handle<StaticsRoot>& root)
{
    _locationStaticRoot = root;
    // A null root means that there is no location's root any more, and the pool is emptied with
    // it.
    if (!root && _pool)
        _pool->Clear();
}

Handle<DynamicMapLoader> GameEngine::GetDynamicMapLoader() const
{
    // Null while no statics root is loaded, so callers have to check; ChunkLoader passes that null
    // on.
    return _locationStaticRoot ? _locationStaticRoot->GetDynamicMapLoader() : nullptr;
}

Handle<IChunkLoader> GameEngine::ChunkLoader() const
{
    const Handle<DynamicMapLoader> mapLoader = GetDynamicMapLoader();
    return mapLoader ? mapLoader->ChunkLoader() : nullptr;
}

Handle<NavigationSystem> GameEngine::GetNavigationSystem() const
{
    return _locationStaticRoot ? _locationStaticRoot->GetNavigationSystem() : nullptr;
}

Handle<TrafficManager> GameEngine::GetTrafficManager() const
{
    return _locationStaticRoot ? _locationStaticRoot->GetTrafficManager() : nullptr;
}

// The name is taken by value because the routine is suspended between steps, and a reference could
// outlive the caller's string.
Routine GameEngine::IEChangeLocation(std::string locationName)
{
    if (locationName == _locationName)
    {
        // Nothing is reloaded when the location is already the current one, but listeners are
        // still told its name. Asking for no location when there is none raises nothing.
        if (!locationName.empty())
            LocationNameChanged().Raise(locationName);
        co_return;
    }

    const bool unloads = !_locationName.empty();
    const bool loads = !locationName.empty();
    // With both an unload and a load, each takes half of the progress: an unload at 0.6 reports
    // 0.3, a load at 0.6 reports 0.8. Alone, either one runs over the full range from 0 to 1.
    const float scale = unloads && loads ? 0.5f : 1.0f;
    if (unloads)
        for (Routine unload = IEUnloadLocation(); unload.Step();)
            co_yield unload.Progress() * scale;

    // Set before the load, since IEWaitLoadComplete clears it on failure; setting it afterwards
    // would bring the failed name back.
    _locationName = locationName;
    if (loads)
        for (Routine load = IELoadLocation(locationName); load.Step();)
            co_yield load.Progress() * scale + (1.0f - scale);

    // Raises the field, not the argument: after a failed load listeners get the empty name.
    LocationNameChanged().Raise(_locationName);
}

Routine GameEngine::IEUnloadLocation()
{
    // Fetched when the unload is set up, while the statics root is still there. Without a loader
    // an action that does nothing takes its place in the list.
    const Handle<IChunkLoader> chunkLoader = ChunkLoader();
    return IEProgressList(chunkLoader ? chunkLoader->UnloadAllChunks() : IEProgressAction([] {}),
                          IEProgressAction(&PrefabReference::ClearPrefabReferencesCache), IEProgressSceneLoad(EmptySceneName));
}

Routine GameEngine::IELoadLocation(std::string locationName)
{
    return IEProgressList(IEProgressSceneLoad(locationName), IEWaitLoadComplete(locationName));
}

Routine GameEngine::IEWaitLoadComplete(std::string locationName)
{
    // A statics root and its chunk loader come with their scene, so they are not worth waiting for once that is in.
    while (_locationStaticRoot && _locationStaticRoot->LocationName == locationName && ChunkLoader())
    {
        // The loop's condition is checked anew at each step, so a root that disappears during the
        // wait ends in the error below and not in an endless wait.
        if (_locationStaticRoot->IsStarted() && ChunkLoader()->IntantLoadCompleted())
        {
            co_yield 1.0f;
            co_return;
        }
        co_yield 0.0f;
    }
    KestrovLogger::ErrorFormat("The location {} could not be loaded", locationName);
    _locationName.clear();
}

Handle<Vehicle> GameEngine::ActivateVehicle(const Handle<VehicleResourceLink>& link, const Vector3& position,
                                            const Quaternion& rotation, ParentLink parent, bool* isInstantiated) const
{
    // Needs a Pool on the engine's object, as _pool is not checked here.
    return _pool->Activate(link, position, rotation, parent, isInstantiated);
}

void GameEngine::DeactivateVehicle(IVehicle& vehicle) const
{
    _pool->DeActivate(vehicle);
}

bool GameEngine::LoadLevelLogicFromResourcePrefab()
{
    const Handle<SceneObject> original = Resources::LoadTemplate(LevelLogicPath);
    // Checked before anything is replaced, so a failure leaves the current level logic as it was.
    if (!original || !original->GetComponent<LevelLogic>())
        return false;

    const Handle<SceneObject> copy = Instantiate(original);
    if (_levelLogic)
        _levelLogic->GetObject().Destroy();
    _levelLogic = copy->GetComponent<LevelLogic>();
    copy->KeepAcrossScenes();
    // Raised last, when the old logic has been told to go and the new one is stored and kept
    // across scenes.
    LevelLogicLoaded().Raise(_levelLogic);
    KestrovLogger::LogFormat("The level logic was loaded from {}", LevelLogicPath);
    return true;
}
}
