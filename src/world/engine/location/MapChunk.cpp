/*
 * Hands a chunk scene's roots over to the map loader through a routine that starts when the root
 * component is created.
 */
#include "world/engine/location/MapChunk.h"

#include "platform/base/Describe.h"
#include "world/engine/GameEngine.h"
#include "world/engine/location/DynamicMapLoader.h"
#include "world/engine/placeholders/ParkingPlacePrefabReference.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(MapChunk, Component)
{
    type.Field("ArrayIndex", &MapChunk::ArrayIndex)
        .Field("ObjectsRoot", &MapChunk::ObjectsRoot)
        .Field("PrefabsRoot", &MapChunk::PrefabsRoot)
        .Field("ParkingPlacePrefabs", &MapChunk::ParkingPlacePrefabs);
}

void MapChunk::OnCreated()
{
    StartRoutine(Register());
}

Routine MapChunk::Register()
{
    // The scene may come up before the engine has a chunk loader, so registering straight away
    // could find nothing to report to.
    co_await Wait::Until([] { return GameEngine::Instance() && GameEngine::Instance()->ChunkLoader(); });
    GameEngine::Instance()->GetDynamicMapLoader()->InitChunk(ArrayIndex, *this);
}
}
