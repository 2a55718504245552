/*
 * Turns the stored list of locations into Location objects whose chunks carry only bounds and a
 * path, and resets a chunk's record when its scene objects go.
 */
#include "world/engine/location/Location.h"

#include "economy/core/persistence/KeysHolder.h"
#include "economy/core/persistence/PersistanceService.h"
#include "platform/base/Describe.h"

namespace Autoryn::World
{
namespace
{
Vector3 ReadVector(const Json& numbers)
{
    // A literal 0 is also a null pointer constant, so the typed zero keeps the index from being
    // confused with a text key.
    return {numbers[size_t{0}].AsFloat(), numbers[1].AsFloat(), numbers[2].AsFloat()};
}
}

AUTORYN_DESCRIBE(LocationInitializer, Component)
{
    type.Field("LocationName", &LocationInitializer::LocationName);
}

void MapChunkInfo::DestroyChunk()
{
    if (ChunkRoot)
        ChunkRoot->Destroy();
    ChunkRoot.Reset();
    ParkingPlacePrefabs.clear();
    TotalObjects = LoadedObjects = 0;
    State = MapChunkState::NotLoaded;
}

std::vector<Ref<Location>> Location::LoadAll()
{
    const Json list = Economy::ResourcePersistanceService().PersistanceStorage().ReadFsData(Economy::KeysHolder::LocationsKey);
    std::vector<Ref<Location>> locations;
    for (const Json& record : list.Items())
    {
        Location& location = *locations.emplace_back(MakeRef<Location>());
        location.Name = record["Name"].AsString();
        for (const Json& chunk : record["Chunks"].Items())
        {
            const Json& box = chunk["bounds"];
            // The stored extents are half sizes, so an extent of 50 gives a width of 100.
            location.Chunks.push_back(
                {.bounds = {ReadVector(box["center"]), ReadVector(box["extents"]) * 2.0f}, .path = chunk["path"].AsString()});
        }
    }
    return locations;
}
}
