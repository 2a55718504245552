/*
 * Keeps the list of enabled no-spawn markers that dynamic placeholders consult before making a
 * copy, and tells the map loader about each new marker so that places already filled can be looked
 * at again.
 */
#include "world/engine/placeholders/FreezingObject.h"

#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "world/engine/GameEngine.h"
#include "world/engine/HelperFunctions.h"
#include "world/engine/location/DynamicMapLoader.h"

namespace Autoryn::World
{
namespace
{
Global<std::vector<Handle<FreezingObject>>> enabledMarkers;
}

AUTORYN_DESCRIBE(FreezingObject, Component)
{
    type.Field("Radius", &FreezingObject::Radius);
}

const std::vector<Handle<FreezingObject>>& FreezingObject::FreezingObjects()
{
    return *enabledMarkers;
}

void FreezingObject::OnCreated()
{
    Bounds = HelperFunctions::GetLocalBounds(GetTransform(), true, true, false);
    // A box with a diagonal under 0.01 counts as empty and is measured once more with the last
    // option on.
    if (Magnitude(Bounds.Size()) < 0.01f)
        Bounds = HelperFunctions::GetLocalBounds(GetTransform(), true, true, true);
}

void FreezingObject::OnEnabled()
{
    // The marker joins the list before the loader is called, so a check made from there already
    // finds it.
    enabledMarkers->push_back(this);
    if (const auto engine = GameEngine::Instance(); engine && engine->GetDynamicMapLoader())
        engine->GetDynamicMapLoader()->UpdateParkingPlaces(*this);
}

void FreezingObject::OnDisabled()
{
    if (auto* markers = enabledMarkers.IfCreated())
        std::erase(*markers, this);
}
}
