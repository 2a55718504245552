/*
 * Keeps traffic from appearing at certain waypoints by listing, for each enabled zone, the traffic
 * waypoints that lie within its box. Enabling a zone fills its list and then adds the zone to the
 * one held by the game engine, which DisablesSpawnAt searches; disabling undoes both. The lists
 * hold plain pointers, so a zone must leave the engine's list before it is gone.
 */
#include "world/engine/objects/WaypointTrafficSpawnDisableTrigger.h"

#include "platform/base/Describe.h"
#include "platform/physics/Collider.h"
#include "world/engine/GameEngine.h"
#include "world/engine/location/StaticsRoot.h"
#include "world/navigation/graph/Waypoint.h"
#include "world/navigation/graph/WaypointsRoot.h"

namespace Autoryn::World
{
AUTORYN_REGISTER(WaypointTrafficSpawnDisableTrigger, Component);

namespace
{
/// The game engine keeps them, as it outlives the scenes that hold the zones; none without an engine.
std::vector<const WaypointTrafficSpawnDisableTrigger*>* EnabledZones()
{
    const Handle<GameEngine> engine = GameEngine::Instance();
    return engine ? &engine->TrafficSpawnDisabledZones() : nullptr;
}
}

bool WaypointTrafficSpawnDisableTrigger::DisablesSpawnAt(const Waypoint& waypoint)
{
    const auto* zones = EnabledZones();
    return zones && std::ranges::any_of(*zones, [&](const WaypointTrafficSpawnDisableTrigger* zone) {
               return std::ranges::find(zone->_containsWaypoint, &waypoint) != zone->_containsWaypoint.end();
           });
}

// A scene that is torn down deletes its components without disabling them first.
WaypointTrafficSpawnDisableTrigger::~WaypointTrafficSpawnDisableTrigger()
{
    if (auto* zones = EnabledZones())
        std::erase(*zones, this);
}

void WaypointTrafficSpawnDisableTrigger::OnCreated()
{
    // The box serves only as a shape to measure, so its collider is switched off and takes no part
    // in collisions.
    GetComponent<BoxCollider>()->SetEnabled(false);
}

void WaypointTrafficSpawnDisableTrigger::OnEnabled()
{
    const Handle<StaticsRoot> location = GameEngine::Instance() ? GameEngine::Instance()->LocationStaticRoot() : nullptr;
    // Without a location the zone stays unregistered and its list empty until it is enabled again.
    if (!location)
        return;
    const Bounds zone = GetComponent<BoxCollider>()->WorldBounds();
    // Positions are compared once, here; a waypoint that moved later would keep its old standing.
    for (const Waypoint* waypoint : location->TrafficWaypointsRoot()->GetWaypoints())
        if (zone.Contains(waypoint->Position()))
            _containsWaypoint.emplace_back(waypoint);
    EnabledZones()->push_back(this);
}

void WaypointTrafficSpawnDisableTrigger::OnDisabled()
{
    if (auto* zones = EnabledZones())
        std::erase(*zones, this);
    // OnEnabled appends, so a list left full would hold its waypoints twice after the next
    // enabling.
    _containsWaypoint.clear();
}
}
