#pragma once

#include "platform/scene/Component.h"

namespace Autoryn::World
{
class Waypoint;

/// Marks a zone with its box collider, and lists the traffic waypoints inside it.
class WaypointTrafficSpawnDisableTrigger final : public Component
{
public:
    ~WaypointTrafficSpawnDisableTrigger() override;

    /// Empty while it is disabled.
    const std::vector<const Waypoint*>& ContainsWaypoint() const { return _containsWaypoint; }
    /// Whether an enabled zone lists the waypoint, so that traffic must not appear there.
    static bool DisablesSpawnAt(const Waypoint& waypoint);

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    std::vector<const Waypoint*> _containsWaypoint;
};
}
