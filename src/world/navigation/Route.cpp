/*
 * Turns a found route into a line of points to draw or a list of directed links to follow.
 */
#include "world/navigation/Route.h"

namespace Autoryn::World
{
std::vector<Vector3> Route::Points() const
{
    std::vector<Vector3> points{Start.Position(), StartProjection.Position()};
    for (const Waypoint* waypoint : Waypoints)
        points.push_back(waypoint->Position());
    points.push_back(FinishProjection.Position());
    points.push_back(Finish.Position());
    return points;
}

std::vector<const WaypointLink*> Route::ToLinkList() const
{
    std::vector<const WaypointLink*> links;
    const Waypoint* last = Previous[0];
    // Steps from the waypoint behind the start to the one beyond the finish: A, then B and C, then
    // D gives AB, BC, CD. Unlinked pairs are skipped.
    const auto goTo = [&](const Waypoint* next) {
        if (const WaypointLink* link = std::exchange(last, next)->GetDirectedLink(next))
            links.push_back(link);
    };
    std::ranges::for_each(Waypoints, goTo);
    goTo(Previous[1]);
    return links;
}
}
