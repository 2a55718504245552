#pragma once

#include "world/traffic/SpawnPoint.h"

namespace Autoryn::World
{
/// A random way over traffic links with a position on it. It plans further whenever its end comes near.
class TrafficWay
{
public:
    static constexpr int PlannedLinks = 20;

    explicit TrafficWay(const SpawnPoint& start);

    /// The link from each waypoint to the next. A missing one is logged and replaced by the one back, if there is that.
    static std::vector<const WaypointLink*> GetLinks(const std::vector<const Waypoint*>& waypoints);

    /// The one that the car heads for.
    const Waypoint& CurrentWaypoint() const { return *_waypoints[_currentWaypoint]; }
    const WaypointLink& CurrentLink() const { return *_waypointsLinks[_currentLink]; }
    /// The position has come to the end of a lane that leads nowhere.
    bool IsFinished() const { return IsOnLastLink() && _distanceOnLink >= CurrentLink().DirectLinkLength; }

    void IncreaseTotalDistance(float metres);
    /// The point that far ahead of the position, or the end of the plan.
    Vector3 GetPointWithDelta(float metres) const;
    /// Heads for the next waypoint if the car has come to this one.
    void PositionReached(const Vector3& position);
    bool IsNearPoint(const Vector3& a, const Vector3& b) const;

    float ReachedRadius = 3.0f;

private:
    bool IsOnLastLink() const { return _currentLink + 1 == _waypointsLinks.size(); }
    /// Starts a new plan with that link.
    void Initialize(const WaypointLink& link);
    void EnterNextLink();

    std::vector<const Waypoint*> _waypoints;
    std::vector<const WaypointLink*> _waypointsLinks; // One fewer, and never none
    size_t _currentWaypoint = 0;
    size_t _currentLink = 0;
    float _distanceOnLink = 0.0f;
};
}
