#pragma once

#include "core/containers/KDTree.h"
#include "world/navigation/graph/Waypoint.h"

namespace Autoryn::World
{
class WaypointXZTree : public Core::XZTree<const Waypoint*>
{
public:
    static WaypointXZTree BuildFromWaypoints(const std::vector<const Waypoint*>& waypoints)
    {
        WaypointXZTree tree;
        for (const Waypoint* waypoint : waypoints)
            tree.Add(waypoint->Position(), waypoint);
        return tree;
    }

    /// Null when the tree is empty.
    const Waypoint* NearestWaypoint(const Vector3& position) const { return Nearest(position); }

    /// The nearest waypoint that is neither this one nor linked to it, such as one of the next lane.
    /// Null unless it is among the two nearest, or very close and among the five nearest.
    const Waypoint* UnlinkedNeighbour(const Waypoint& waypoint) const
    {
        constexpr float closeSquaredDistance = 5.0f;
        auto search = NearestNeighbors(waypoint.Position(), 5);
        for (int skipped = 0; search.MoveNext(); ++skipped)
        {
            const Waypoint* other = search.Current();
            if (other != &waypoint && !waypoint.GetLink(other) && !other->GetLink(&waypoint))
                return skipped < 2 || search.CurrentDistance() < closeSquaredDistance ? other : nullptr;
        }
        return nullptr;
    }
};
}
