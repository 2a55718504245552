/*
 * Streams a location's chunk scenes in one after another and hands out their objects for switching
 * on. A finished scene registers through InitChunk, which fills in its record and queues its
 * index; Tick later activates one queued chunk and starts the next load. Activation puts the
 * children of the chunk's roots into _gameObjects, and GetObjectForLoad gives them out singly and
 * ends the initial load once nothing is left. Initialize comes first, since the other steps work
 * on the chunks of its location.
 */
#include "world/engine/location/OneChunkLoader.h"

#include "core/KestrovLogger.h"
#include "economy/core/events/GameEventSystem.h"
#include "platform/base/Error.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"
#include "world/engine/GameEngine.h"
#include "world/engine/location/Location.h"
#include "world/engine/location/MapChunk.h"
#include "world/engine/placeholders/ParkingPlacePrefabReference.h"
#include "world/traffic/TrafficManager.h"

namespace Autoryn::World
{
using Economy::GameEventSystem;

void OneChunkLoader::Initialize(const Ref<Location>& location, const Handle<WaypointsRoot>&)
{
    _location = location;
    _instantLoadAwaitChunks = static_cast<int>(location->Chunks.size());
    _nextChunk = 0;
    _isUnloading = false;
}

void OneChunkLoader::Unitialize(const Ref<Location>&, const Handle<WaypointsRoot>&)
{
    _gameObjects.clear();
    _activatingChunks.clear();
    _instantLoadAwaitChunks = -1;
    _loadedChunks = 0;
    _location.Reset();
}

std::span<MapChunkInfo> OneChunkLoader::Chunks() const
{
    return _location ? std::span(_location->Chunks) : std::span<MapChunkInfo>();
}

void OneChunkLoader::InitChunk(int index, MapChunk& chunk)
{
    // A load that was under way when unloading began can still deliver its scene, which is dropped
    // here.
    if (_isUnloading)
        return chunk.GetObject().Destroy();
    // A record takes one root only; a second scene with the same index would otherwise replace the
    // first, and DestroyChunk would no longer reach that one.
    if (index < 0 || index >= std::ssize(Chunks()) || Chunks()[index].ChunkRoot)
        Fail("The chunk {} has the index {}, which is unknown or taken", chunk.GetObject().Name(), index);

    MapChunkInfo& record = Chunks()[index];
    record.ChunkRoot = &chunk.GetObject();
    record.ObjectsRoot = chunk.ObjectsRoot;
    record.PrefabsRoot = chunk.PrefabsRoot;
    record.ParkingPlacePrefabs = chunk.ParkingPlacePrefabs;
    _activatingChunks.push_back(index);
}

void OneChunkLoader::Tick()
{
    if (!_activatingChunks.empty())
    {
        MapChunkInfo& chunk = Chunks()[_activatingChunks.front()];
        _activatingChunks.pop_front();
        ActivateChunk(chunk);
        // One chunk is activated per tick, so four chunks report 0.25, 0.5, 0.75 and 1.
        const float progress = static_cast<float>(++_loadedChunks) / static_cast<float>(_instantLoadAwaitChunks);
        GameEventSystem::Post<InstantLoadProgressEvent>(progress, "Loading " + _location->Name + " " + chunk.path);
    }

    // A chunk that already has its root is passed over, because InitChunk has queued it; the loop
    // ends at the first load it starts.
    while (!_loading && !_isUnloading && _nextChunk < std::ssize(Chunks()))
        if (const int index = _nextChunk++; !Chunks()[index].ChunkRoot)
            LoadChunk(index);
}

void OneChunkLoader::LoadChunk(int index)
{
    _loading = true;
    const Ref<SceneLoad> load = SceneLoader::LoadInBackground(Chunks()[index].path, SceneLoadMode::Additive);
    // Finishing inside the load's last step lets the next tick take the chunk and start the next one.
    _chunkLoaded = load->Completed.Connect(this, [this, index] { FinishChunkLoad(index); });
}

void OneChunkLoader::FinishChunkLoad(int index)
{
    _loading = false;
    // Unitialize or ClearData may have taken the chunks away while the load ran, so the index is
    // tested again.
    if (_isUnloading || index >= std::ssize(Chunks()))
        return;

    if (const MapChunkInfo& chunk = Chunks()[index]; chunk.ChunkRoot)
        chunk.ChunkRoot->GetTransform().SetParent(this);
    else
    {
        // It still takes its turn, so that the initial load comes to an end.
        Core::KestrovLogger::ErrorFormat("The chunk {} is missing or damaged", chunk.path);
        _activatingChunks.push_back(index);
    }
}

void OneChunkLoader::ActivateChunk(MapChunkInfo& chunk)
{
    chunk.TotalObjects = chunk.LoadedObjects = 0;
    ActivateGroup(chunk.ObjectsRoot);
    // The choice is made at activation: without enabled traffic the prefabs root is not switched
    // on and its children are not queued.
    if (const auto traffic = GameEngine::Instance()->GetTrafficManager(); traffic && traffic->IsEnabled())
        ActivateGroup(chunk.PrefabsRoot);
}

void OneChunkLoader::ActivateGroup(const Handle<SceneObject>& root)
{
    // A missing chunk has empty roots and falls out here, which lets it count towards the progress
    // without adding objects.
    if (!root || root->IsActiveSelf())
        return;
    root->SetActive(true);
    for (const Transform* child : root->GetTransform().Children())
        _gameObjects.emplace_back(&child->GetObject());
}

Handle<SceneObject> OneChunkLoader::GetObjectForLoad()
{
    while (!_gameObjects.empty())
    {
        const Handle<SceneObject> object = _gameObjects.front();
        _gameObjects.pop_front();
        if (object)
            return object;
    }
    // The objects must have run out and each chunk must have been activated. Setting -1 before the
    // event makes it fire once and lets listeners already see IntantLoadCompleted as true; a
    // location with no chunks gets here on the first call.
    if (_instantLoadAwaitChunks >= 0 && _loadedChunks >= _instantLoadAwaitChunks && !_isUnloading)
    {
        _instantLoadAwaitChunks = -1;
        _loadedChunks = 0;
        GameEventSystem::Post<InstantLoadEndEvent>();
    }
    return nullptr;
}

Routine OneChunkLoader::LoadAssets()
{
    // The chunks are part of the content, so there is nothing to fetch.
    co_yield 0.0f;
}

Routine OneChunkLoader::UnloadAllChunks()
{
    _isUnloading = true;
    _gameObjects.clear();
    _activatingChunks.clear();

    // A reference of its own keeps the records alive between yields, even if _location is replaced
    // or reset meanwhile.
    const Ref<Location> location = _location;
    const size_t count = Chunks().size();
    for (size_t index = 0; index < count; ++index)
    {
        location->Chunks[index].DestroyChunk();
        co_yield static_cast<float>(index) / static_cast<float>(count);
    }
    co_yield 1.0f;
}

Routine OneChunkLoader::ClearData()
{
    _activatingChunks.clear();
    _location = MakeRef<Location>();
    co_await Wait::NextFrame();
    Resources::ReleaseUnused();
}

void OneChunkLoader::UpdateParkingPlaces()
{
    for (const MapChunkInfo& chunk : Chunks())
        for (const Handle<ParkingPlacePrefabReference>& place : chunk.ParkingPlacePrefabs)
            if (place)
                place->CheckSpawnPoints();
}

void OneChunkLoader::UpdateParkingPlaces(const FreezingObject& marker)
{
    for (const MapChunkInfo& chunk : Chunks())
        for (const Handle<ParkingPlacePrefabReference>& place : chunk.ParkingPlacePrefabs)
            if (place)
                place->CheckSpawnPoints(marker);
}
}
