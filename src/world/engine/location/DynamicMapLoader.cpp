/*
 * Switches map objects on and off a few at a time, to spread the work over frames. OneChunkLoader
 * picks the objects; ProcessQueue gets a budget from TakeAllowance each frame and calls ProcessOne
 * up to that many times. Initialize must come before InitChunk, UnloadAllChunks and Unitialize,
 * which use the loader unchecked, and must not be repeated without Unitialize between.
 */
#include "world/engine/location/DynamicMapLoader.h"

#include "core/KestrovLogger.h"
#include "economy/core/GameInfo.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/Math.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/GameEngine.h"
#include "world/engine/location/MapChunk.h"
#include "world/engine/location/OneChunkLoader.h"
#include "world/engine/placeholders/PrefabReference.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"

namespace Autoryn::World
{
namespace
{
void StopCastingShadows(const SceneObject& root)
{
    // Inactive children are included because an object may be set up before it is switched on.
    for (const Handle<MeshRenderer>& renderer : root.GetComponentsInChildren<MeshRenderer>(Search::IncludeInactive))
        renderer->CastShadows = false;
}
}

AUTORYN_REGISTER(DynamicMapLoader, Component);

void DynamicMapLoader::Initialize(const Ref<Location>& location, const Handle<WaypointsRoot>& waypointsRoot)
{
    const Handle<GraphicsQualityManager> quality = GameEngine::Instance()->GetGraphicsQualityManager();
    // Read once here, so a later change of quality counts only from the next Initialize.
    _useMixedLighting = quality && quality->IsMixedShadowsLighting();
    if (!_chunkLoader)
        _chunkLoader = GetObject().AddComponent<OneChunkLoader>();
    _chunkLoader->Initialize(location, waypointsRoot);
    StartCoroutineQueueProcessor();
}

void DynamicMapLoader::Unitialize(const Ref<Location>& location, const Handle<WaypointsRoot>& waypointsRoot)
{
    _chunkLoader->Unitialize(location, waypointsRoot);
    StopCoroutineQueueProcessor();
}

void DynamicMapLoader::StartCoroutineQueueProcessor()
{
    // Two processors would share one time account and both spend from it.
    if (_queueProcessorRoutine)
        Fail("StartCoroutineQueueProcessor already started");
    _queueProcessorRoutine = StartRoutine(ProcessQueue());
}

void DynamicMapLoader::StopCoroutineQueueProcessor()
{
    if (!_queueProcessorRoutine)
        Fail("StartCoroutineQueueProcessor already stopped");
    // The exchange empties the member, which lets the processor be started again.
    std::exchange(_queueProcessorRoutine, std::nullopt)->Stop();
}

void DynamicMapLoader::InitChunk(int index, MapChunk& chunk) const
{
    _chunkLoader->InitChunk(index, chunk);
    if (_useMixedLighting && chunk.ObjectsRoot)
        StopCastingShadows(*chunk.ObjectsRoot);
}

void DynamicMapLoader::UpdateParkingPlaces(const FreezingObject& marker) const
{
    if (_chunkLoader)
        _chunkLoader->UpdateParkingPlaces(marker);
}

Routine DynamicMapLoader::UnloadAllChunks() const
{
    return _chunkLoader->UnloadAllChunks();
}

void DynamicMapLoader::OnPhysicsStep()
{
    _lastFixedFrameCount = FrameTime::Frame();
}

Routine DynamicMapLoader::ProcessQueue()
{
    _unprocessedTime = 0.0f;
    for (;;)
    {
        for (int left = TakeAllowance(); left > 0; --left)
            if (!ProcessOne())
            {
                // Idle time must not pile up, or the next objects to arrive would all be handled
                // in one burst.
                _unprocessedTime = 0.0f;
                break;
            }
        co_await Wait::NextFrame();
    }
}

int DynamicMapLoader::TakeAllowance()
{
    if (!Economy::GameInfo::IsPlaying())
    {
        _unprocessedTime = 0.0f;
        return CoroutineActionsPerCallWhenPaused;
    }

    _unprocessedTime += FrameTime::UnscaledDelta();
    // Were ObjectsPerSecond 100, 0.025 seconds would make 2.5 objects due, rounded up to 3.
    // Returning 0 below keeps the time, so the work is put off and not lost.
    const int due = CeilToInt(_unprocessedTime * ObjectsPerSecond);
    // A little work can wait for a frame that carries no physics.
    if (_lastFixedFrameCount == FrameTime::Frame() && due < 3)
        return 0;

    const int allowance = std::max(due, MinimumCoroutineActionsPerCall);
    // The minimum can exceed what is due and push the time below zero, which later frames must
    // make up. While it is still negative, the minimum is granted without adding to the debt.
    if (_unprocessedTime > 0.0f)
        _unprocessedTime -= static_cast<float>(allowance) / ObjectsPerSecond;
    return allowance;
}

bool DynamicMapLoader::ProcessOne() const
{
    try
    {
        // Loading goes first: an object is switched off only when none waits to be switched on.
        if (const Handle<SceneObject> object = _chunkLoader->GetObjectForLoad())
        {
            object->SetActive(true);
            const auto placeholder = _useMixedLighting ? object->GetComponent<PrefabReference>() : nullptr;
            if (placeholder && placeholder->IsLightmapped())
                StopCastingShadows(*object);
        }
        else if (const Handle<SceneObject> leaving = _chunkLoader->GetObjectForUnload())
            leaving->SetActive(false);
        else
            return false;
    }
    catch (const std::exception& error)
    {
        Core::KestrovLogger::Exception("DynamicMapLoader: ", error);
    }
    // A failed object counts as handled too, so the queue moves on; an exception that escaped
    // would end the routine.
    return true;
}
}
