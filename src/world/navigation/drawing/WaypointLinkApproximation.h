#pragma once

#include "world/navigation/graph/WaypointLink.h"

namespace Autoryn::World
{
/// A link's direct curve as a line of points: few where it is straight, many in a bend.
class WaypointLinkApproximation
{
public:
    static constexpr float MinApproximationStep = 0.05f;
    static constexpr float IsLinePrecisionFactor = 0.0002f;

    explicit WaypointLinkApproximation(const WaypointLink& link, float minApproximationStep = MinApproximationStep,
                                       float isLinePrecisionFactor = IsLinePrecisionFactor);

    /// Halves a cubic curve until each piece is shorter than `segmentLength`, which must be positive, or until the squared
    /// distances of its handles from its chord sum to less than `precision`.
    static std::vector<Vector3> Approximate(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                            float segmentLength, float precision);

    /// Beyond the end it is the last point.
    Vector3 GetPointOnLink(float length) const;
    /// In bytes.
    size_t Size() const { return Points.size() * (sizeof(Vector3) + 2 * sizeof(float)); }

    std::vector<Vector3> Points;
    std::vector<float> Lengths;     // To each point, scaled to end at the link's stored length
    std::vector<float> RealLengths; // The same as measured
};
}
