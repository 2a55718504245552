#pragma once

#include "world/navigation/graph/WaypointLink.h"

namespace Autoryn::World
{
/// A road's centre line near a point, see PathFinder::RoadNear.
struct RoadNearby
{
    Vector3 Direction; // Flat, of length 1
    float Distance = 0.0f;
};

/// A way between two places off the graph. It points into the graph, so keep it no longer than the location.
struct Route
{
    /// The start, its projection, the waypoints, the finish's projection and the finish.
    std::vector<Vector3> Points() const;
    /// The whole links that it uses, each turned the way it is driven.
    std::vector<const WaypointLink*> ToLinkList() const;

    WaypointWrapper Start;
    WaypointWrapper StartProjection;        // The nearest point of its link
    std::vector<const Waypoint*> Waypoints; // Empty when both ends lie on one link
    WaypointWrapper FinishProjection;
    WaypointWrapper Finish;
    std::array<const Waypoint*, 2> Previous{}; // The waypoint behind the start and the one beyond the finish
};
}
