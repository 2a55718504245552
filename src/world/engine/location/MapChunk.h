#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Autoryn::World
{
class ParkingPlacePrefabReference;

/// The root of a chunk scene. It reports to the map loader as soon as there is one.
class MapChunk final : public Component
{
public:
    AUTORYN_REFLECTED(MapChunk);

    int ArrayIndex = 0; // In the location's chunks
    Handle<SceneObject> ObjectsRoot;
    Handle<SceneObject> PrefabsRoot;
    std::vector<Handle<ParkingPlacePrefabReference>> ParkingPlacePrefabs;

private:
    void OnCreated() override;
    Routine Register();
};
}
