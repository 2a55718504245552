#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "world/engine/location/ILocationSystem.h"

namespace Autoryn::World
{
class FreezingObject;
class IChunkLoader;
class MapChunk;

/// Switches the chunks' objects on a few at a time, so that no frame stalls.
class DynamicMapLoader final : public Component, public ILocationSystem
{
public:
    static constexpr int MinimumCoroutineActionsPerCall = 1;
    static constexpr int CoroutineActionsPerCallWhenPaused = 75;
    static constexpr int ObjectsPerSecond = 60;

    /// None before the first `Initialize`.
    const Handle<IChunkLoader>& ChunkLoader() const { return _chunkLoader; }

    void Initialize(const Ref<Location>& location, const Handle<WaypointsRoot>& waypointsRoot) override;
    void Unitialize(const Ref<Location>& location, const Handle<WaypointsRoot>& waypointsRoot) override;

    // Each throws when the processor is in that state already.
    void StartCoroutineQueueProcessor();
    void StopCoroutineQueueProcessor();

    void InitChunk(int index, MapChunk& chunk) const;
    /// Removes the parked cars that the marker stands on.
    void UpdateParkingPlaces(const FreezingObject& marker) const;
    Routine UnloadAllChunks() const;

private:
    void OnPhysicsStep() override;

    Routine ProcessQueue();
    int TakeAllowance();
    /// False when there was nothing to do.
    bool ProcessOne() const;

    Handle<IChunkLoader> _chunkLoader;
    bool _useMixedLighting = false;
    int _lastFixedFrameCount = -1;
    float _unprocessedTime = 0.0f; // Seconds; below 0 after a frame has done more than its share
    std::optional<RoutineHandle> _queueProcessorRoutine;
};
}
