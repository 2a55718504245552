/*
 * Flattens a link's cubic curve into a line of points by recursive halving, then measures that
 * line on two scales. The constructor fills the points first, sums their chords into the real
 * lengths, and scales those to the stored length. The lookup by distance walks points and scaled
 * lengths by one index, so these arrays must stay equal in size and order.
 */
#include "world/navigation/drawing/WaypointLinkApproximation.h"

#include "core/geometry/Math3d.h"

namespace Autoryn::World
{
namespace
{
Vector3 Median(const Vector3& a, const Vector3& b)
{
    return (a + b) / 2.0f;
}

/// Appends the curve's points after p0.
void Subdivide(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float segmentLength, float precision,
               std::vector<Vector3>& points)
{
    const Vector3 direction = Normalized(p3 - p0);
    const auto offChord = [&](const Vector3& handle) {
        return SqrMagnitude(Core::Math3d::ProjectPointOnLine(p0, direction, handle) - handle);
    };
    // Written as a negated comparison so that a NaN distance also ends the recursion.
    if (!(Distance(p0, p3) >= segmentLength) || precision > offChord(p1) + offChord(p2))
    {
        points.push_back(p3);
        return;
    }

    // De Casteljau's construction at one half: `middle` lies on the curve, and both halves meet
    // there.
    const Vector3 q0 = Median(p0, p1), q1 = Median(p1, p2), q2 = Median(p2, p3);
    const Vector3 r0 = Median(q0, q1), r1 = Median(q1, q2);
    const Vector3 middle = Median(r0, r1);
    // The first half must go first to keep the points in order; each call leaves out its own
    // start, so `middle` is added once.
    Subdivide(p0, q0, r0, middle, segmentLength, precision, points);
    Subdivide(middle, r1, q2, p3, segmentLength, precision, points);
}
}

WaypointLinkApproximation::WaypointLinkApproximation(const WaypointLink& link, float minApproximationStep,
                                                     float isLinePrecisionFactor)
    : Points(Approximate(link.First->Position(), link.GetControlPoint(WaypointLink::FirstOutPoint),
                         link.GetControlPoint(WaypointLink::SecondInPoint), link.Second->Position(), minApproximationStep,
                         isLinePrecisionFactor))
{
    RealLengths.push_back(0.0f);
    for (size_t i = 1; i < Points.size(); ++i)
        RealLengths.push_back(RealLengths.back() + Distance(Points[i - 1], Points[i]));

    // Chords summing to 8 with a stored length of 10 give 1.25, so a point measured at 4 is listed
    // at 5. A link of no length gets 0 rather than a division by zero.
    const float scale = RealLengths.back() > 0.0f ? link.DirectLinkLength / RealLengths.back() : 0.0f;
    for (const float length : RealLengths)
        Lengths.push_back(length * scale);
}

std::vector<Vector3> WaypointLinkApproximation::Approximate(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                                            const Vector3& p3, float segmentLength, float precision)
{
    std::vector<Vector3> points{p0};
    Subdivide(p0, p1, p2, p3, segmentLength, precision, points);
    return points;
}

Vector3 WaypointLinkApproximation::GetPointOnLink(float length) const
{
    // A negative length falls to the first piece and is extended backwards beyond the start.
    for (size_t i = 1; i < Points.size(); ++i)
        if (length <= Lengths[i])
            return Points[i - 1] + Normalized(Points[i] - Points[i - 1]) * (length - Lengths[i - 1]);
    return Points.back();
}
}
