#pragma once

#include "world/navigation/graph/WaypointLink.h"

namespace Autoryn::World
{
/// A smooth curve through linked waypoints. Its lengths are straight distances between them.
class WaypointPath
{
public:
    /// Logs and throws when two neighbours are not linked.
    explicit WaypointPath(std::vector<const IWaypoint*> waypoints);

    float PathLength() const { return _length.back(); }
    Vector3 GetPoint(float length) const;
    /// Both ends, and a point at every step between them.
    std::vector<Vector3> ApproximateWithFixedStep(float step) const;
    std::vector<Vector3> Approximate(int pointCount) const;

private:
    void CalculateControlPoints();
    /// On the segment that ends at that waypoint.
    Vector3 GetIntermediatePoint(float length, size_t index) const;

    std::vector<const IWaypoint*> _waypoints;
    std::vector<Vector3> _controlPoints; // Two for each segment
    std::vector<float> _length{0.0f};    // To each waypoint
};
}
