#pragma once

#include "platform/scene/Component.h"
#include "world/navigation/graph/RoadGraph.h"

namespace Autoryn::World
{
/// Holds one of a location's two road graphs.
class WaypointsRoot final : public Component
{
public:
    AUTORYN_REFLECTED(WaypointsRoot);

    const std::vector<const Waypoint*>& GetWaypoints() const { return Graph->GetWaypoints(); }
    const std::vector<const WaypointLink*>& Links() const { return Graph->Links(); }

    Ref<RoadGraph> Graph = MakeRef<RoadGraph>();
};

/// Names an area of the town, for its authors.
class WaypointsZone final : public Component
{
public:
    AUTORYN_REFLECTED(WaypointsZone);

    Handle<Component> Polygon;
    std::string ZoneLocalizationKey;
};
}
