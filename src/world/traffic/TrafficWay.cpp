/*
 * Keeps a position on a planned chain of links, and the waypoint that the car heads for.
 * IncreaseTotalDistance counts metres along the links, while PositionReached goes by where the car
 * really is and can move the position on to the next link. Both change links through
 * EnterNextLink, which plans anew on coming to the last one.
 */
#include "world/traffic/TrafficWay.h"

#include "core/KestrovLogger.h"
#include "core/geometry/Math3d.h"
#include "world/navigation/NavigationSystem.h"

namespace Autoryn::World
{
TrafficWay::TrafficWay(const SpawnPoint& start)
{
    Initialize(*start.Link);
    IncreaseTotalDistance(start.Time * start.Link->DirectLinkLength);
}

std::vector<const WaypointLink*> TrafficWay::GetLinks(const std::vector<const Waypoint*>& waypoints)
{
    std::vector<const WaypointLink*> links;
    for (size_t i = 1; i < waypoints.size(); ++i)
    {
        const Waypoint* from = waypoints[i - 1];
        const Waypoint* to = waypoints[i];
        const WaypointLink* link = from->GetDirectedLink(to);
        if (!link)
        {
            Core::KestrovLogger::ErrorFormat("Missed link from {} to {}", from->Name, to->Name);
            link = to->GetDirectedLink(from);
        }
        if (link)
            links.push_back(link);
    }
    return links;
}

void TrafficWay::IncreaseTotalDistance(float metres)
{
    _distanceOnLink += metres;
    while (_distanceOnLink > CurrentLink().DirectLinkLength && !IsOnLastLink())
    {
        // Taken off before the link changes. With links of 10 and 20 metres, 8 covered and 25 more
        // to go, 33 becomes 23, then 3 on the third link.
        _distanceOnLink -= CurrentLink().DirectLinkLength;
        EnterNextLink();
    }
}

Vector3 TrafficWay::GetPointWithDelta(float metres) const
{
    float distance = _distanceOnLink + metres;
    size_t index = _currentLink;
    while (index + 1 < _waypointsLinks.size() && distance > _waypointsLinks[index]->DirectLinkLength)
        distance -= _waypointsLinks[index++]->DirectLinkLength;
    return _waypointsLinks[index]->GetPointOnLink(distance / _waypointsLinks[index]->DirectLinkLength);
}

void TrafficWay::PositionReached(const Vector3& position)
{
    if (!IsNearPoint(CurrentWaypoint().Position(), position))
        return;
    if (_currentWaypoint == _currentLink)
        ++_currentWaypoint;
    else if (!IsOnLastLink())
    {
        // The car itself is at the link's end, so the next one starts at zero whatever the count
        // says.
        _distanceOnLink = 0.0f;
        EnterNextLink();
    }
}

bool TrafficWay::IsNearPoint(const Vector3& a, const Vector3& b) const
{
    return Core::Math3d::XZDistance(a, b) < ReachedRadius;
}

void TrafficWay::Initialize(const WaypointLink& link)
{
    _waypoints = NavigationSystem::GetWayWithLength(*link.Second, PlannedLinks);
    // Makes the given link the first of the plan. _distanceOnLink is left alone, so that the rest
    // carried over by IncreaseTotalDistance survives a new plan.
    _waypoints.insert(_waypoints.begin(), link.First);
    _waypointsLinks = GetLinks(_waypoints);
    _currentWaypoint = 0;
    _currentLink = 0;
}

void TrafficWay::EnterNextLink()
{
    ++_currentLink;
    // The new plan keeps the link that the driver has been looking along. If it stays the last, the lane ends there.
    if (IsOnLastLink())
        Initialize(CurrentLink());
    _currentWaypoint = _currentLink + 1;
}
}
