/*
 * Registers the fields of two components, a graph holder and a named zone, under the strings given
 * here.
 */
#include "world/navigation/graph/WaypointsRoot.h"

#include "platform/base/Describe.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(WaypointsRoot, Component)
{
    type.Field("Graph", &WaypointsRoot::Graph);
}

AUTORYN_DESCRIBE(WaypointsZone, Component)
{
    type.Field("Polygon", &WaypointsZone::Polygon).Field("ZoneLocalizationKey", &WaypointsZone::ZoneLocalizationKey);
}
}
