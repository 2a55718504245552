/*
 * Looks up layers by name and combines them into masks, all in the default initialisers of one
 * struct. Members are initialised in the order of their declaration, so a mask made from a layer
 * number has to stand below that number. The names must match those in the layer table.
 */
#pragma once

#include "platform/scene/LayerMask.h"

namespace Autoryn::World
{
/// The game's layers and the masks built from them: `Layers::Get().LayerGround`.
struct Layers
{
    static const Layers& Get();

    int LayerDefault = LayerTable::Find("Default");
    int LayerUI = LayerTable::Find("UI");
    int LayerWaypoints = LayerTable::Find("Waypoints");
    int LayerReflectiveObjects = LayerTable::Find("ReflectiveObjects");
    int LayerNGui = LayerTable::Find("nGui");
    int LayerNotCastShadow = LayerTable::Find("NotCastShadow");
    int LayerUI3DWorldRoad = LayerTable::Find("UI3DWorldRoad");
    int LayerVehicles = LayerTable::Find("Vehicles");
    int LayerPlayer = LayerTable::Find("Player");
    int LayerGround = LayerTable::Find("Ground");
    int LayerTriggers = LayerTable::Find("Triggers");
    int LayerTrafficVehicles = LayerTable::Find("TrafficVehicles");
    int LayerNightLights = LayerTable::Find("NightLights");
    int LayerTrafficGhosts = LayerTable::Find("TrafficGhosts");
    int LayerPreview = LayerTable::Find("Preview");
    int LayerCharacter = LayerTable::Find("Character");
    int LayerRagdoll = LayerTable::Find("Ragdoll");

    // Every layer but the triggers. It reads LayerTriggers, which therefore has to be declared
    // above.
    LayerMask LayerMaskNotTriggers = ~LayerMask::Of(LayerTriggers);
    LayerMask LayerMaskDefault = LayerMask::Of(LayerDefault);
    // Masks of several layers are looked up by name again and do not depend on the numbers above.
    // A renamed layer must be changed in both places.
    LayerMask LayerMaskGroundOrDefault = LayerMask::Named({"Ground", "Default"});
    LayerMask LayerMaskGroundOrDefaultOrTrafficVehicleOrRagdoll =
        LayerMask::Named({"Ground", "Default", "TrafficVehicles", "Ragdoll"});
    LayerMask LayerMaskGroundOrDefaultOrVehicleOrRagdoll = LayerMask::Named({"Ground", "Default", "Vehicles", "Ragdoll"});
    LayerMask LayerMaskGroundOrDefaultOrVehicleOrTrafficOrCharacterOrRagdoll =
        LayerMask::Named({"Ground", "Default", "Vehicles", "TrafficVehicles", "Character", "Ragdoll"});
    LayerMask LayerMaskVehicles = LayerMask::Of(LayerVehicles);
    // This layer has a mask but no number of its own here.
    LayerMask LayerMaskWorldMap = LayerMask::Named({"WorldMap"});
    LayerMask LayerMaskNightLights = LayerMask::Of(LayerNightLights);
};
}
