#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"
#include <string>
#include <vector>

namespace Autoryn::World
{
class ParkingPlacePrefabReference;

AUTORYN_ENUM(MapChunkState, None, Loaded, NotLoaded, Loading, Unloading);

/// One of a location's chunk scenes: where it is, and its objects once it has been loaded.
struct MapChunkInfo
{
    bool CanUnload() const { return LoadedObjects > 0; }
    void DestroyChunk();

    Bounds bounds;
    std::string path;

    Handle<SceneObject> ChunkRoot;
    Handle<SceneObject> ObjectsRoot;
    Handle<SceneObject> PrefabsRoot;
    std::vector<Handle<ParkingPlacePrefabReference>> ParkingPlacePrefabs;
    int TotalObjects = 0;
    int LoadedObjects = 0;
    MapChunkState State = MapChunkState::NotLoaded;
};

/// A place to drive in: the scene of its name, and the chunk scenes that stream in after it.
class Location final : public virtual Object
{
public:
    /// Reads the built-in list. Throws when it is faulty.
    static std::vector<Ref<Location>> LoadAll();

    bool operator==(const Location& other) const { return Name == other.Name; }

    std::string Name;
    std::vector<MapChunkInfo> Chunks;
};

/// Names the location that a scene belongs to.
class LocationInitializer final : public Component
{
public:
    AUTORYN_REFLECTED(LocationInitializer);

    std::string LocationName = "RudIraz";
};
}
