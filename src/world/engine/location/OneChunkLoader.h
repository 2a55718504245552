#pragma once

#include "economy/core/events/LoadEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "world/engine/location/ILocationSystem.h"
#include <deque>

namespace Autoryn::World
{
class FreezingObject;
class MapChunk;

struct MapChunkInfo;

/// One more chunk of the initial load has been activated.
class InstantLoadProgressEvent : public Economy::AbstractLoadProgressEvent
{
public:
    using AbstractLoadProgressEvent::AbstractLoadProgressEvent;
};

class InstantLoadEndEvent : public Economy::AbstractControlEvent
{
};

/// Brings a location's chunks in, and tells the map loader what to switch on and off.
class IChunkLoader : public ILocationSystem
{
public:
    virtual bool IntantLoadCompleted() const = 0;
    virtual void InitChunk(int index, MapChunk& chunk) = 0;
    virtual Routine LoadAssets() = 0;
    // None when there is nothing to do for now.
    virtual Handle<SceneObject> GetObjectForLoad() = 0;
    virtual Handle<SceneObject> GetObjectForUnload() = 0;
    virtual Routine UnloadAllChunks() = 0;
    // Remove the parked cars that any marker, or that one, stands on.
    virtual void UpdateParkingPlaces() = 0;
    virtual void UpdateParkingPlaces(const FreezingObject& marker) = 0;
    virtual Routine ClearData() = 0;
};

/// Loads every chunk, one at a time and in order, and keeps them all. A chunk that cannot be loaded is reported and left out.
class OneChunkLoader final : public Component, public IChunkLoader
{
public:
    void Initialize(const Ref<Location>& location, const Handle<WaypointsRoot>& waypointsRoot) override;
    void Unitialize(const Ref<Location>& location, const Handle<WaypointsRoot>& waypointsRoot) override;

    bool IntantLoadCompleted() const override { return _location && _instantLoadAwaitChunks < 0; }
    void InitChunk(int index, MapChunk& chunk) override;
    Routine LoadAssets() override;
    Handle<SceneObject> GetObjectForLoad() override;
    Handle<SceneObject> GetObjectForUnload() override { return nullptr; }
    Routine UnloadAllChunks() override;
    void UpdateParkingPlaces() override;
    void UpdateParkingPlaces(const FreezingObject& marker) override;
    Routine ClearData() override;

private:
    void OnUpdate() override { Tick(); }
    void OnPhysicsStep() override { Tick(); }

    void Tick();
    void LoadChunk(int index);
    void FinishChunkLoad(int index);
    void ActivateChunk(MapChunkInfo& chunk);
    void ActivateGroup(const Handle<SceneObject>& root);
    std::span<MapChunkInfo> Chunks() const;

    Ref<Location> _location;
    bool _loading = false;
    bool _isUnloading = false;
    int _nextChunk = 0;
    int _instantLoadAwaitChunks = -1; // -1 outside the initial load
    int _loadedChunks = 0;
    std::deque<int> _activatingChunks;
    std::deque<Handle<SceneObject>> _gameObjects;
    Connection _chunkLoaded;
};
}
