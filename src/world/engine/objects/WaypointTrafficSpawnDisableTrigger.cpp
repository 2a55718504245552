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
std::vector<const WaypointTrafficSpawnDisableTrigger*>& EnabledZones()
{
    static std::vector<const WaypointTrafficSpawnDisableTrigger*> zones;
    return zones;
}
}

bool WaypointTrafficSpawnDisableTrigger::DisablesSpawnAt(const Waypoint& waypoint)
{
    return std::ranges::any_of(EnabledZones(), [&](const WaypointTrafficSpawnDisableTrigger* zone) {
        return std::ranges::find(zone->_containsWaypoint, &waypoint) != zone->_containsWaypoint.end();
    });
}

// A scene that is torn down deletes its components without disabling them first.
WaypointTrafficSpawnDisableTrigger::~WaypointTrafficSpawnDisableTrigger()
{
    std::erase(EnabledZones(), this);
}

void WaypointTrafficSpawnDisableTrigger::OnCreated()
{
    GetComponent<BoxCollider>()->SetEnabled(false);
}

void WaypointTrafficSpawnDisableTrigger::OnEnabled()
{
    const Handle<StaticsRoot> location = GameEngine::Instance() ? GameEngine::Instance()->LocationStaticRoot() : nullptr;
    if (!location)
        return;
    const Bounds zone = GetComponent<BoxCollider>()->WorldBounds();
    for (const Waypoint* waypoint : location->TrafficWaypointsRoot()->GetWaypoints())
        if (zone.Contains(waypoint->Position()))
            _containsWaypoint.emplace_back(waypoint);
    EnabledZones().push_back(this);
}

void WaypointTrafficSpawnDisableTrigger::OnDisabled()
{
    std::erase(EnabledZones(), this);
    _containsWaypoint.clear();
}
}
