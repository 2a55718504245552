/*
 * Answers questions about lines, segments and planes in space, and about turns and convex hulls on
 * the XZ plane, where heights are ignored. The segment functions build on those for endless lines
 * and then test where the point found lies along the segment. The hull functions rest on the sign
 * of Turn. Cases without an answer, such as parallel lines, give an empty optional.
 */
#include "core/geometry/Math3d.h"

#include <algorithm>

namespace Autoryn::Core::Math3d
{
namespace
{
/// Twice the signed area of the triangle; positive for a counter-clockwise turn.
float Turn(const Vector3& a, const Vector3& b, const Vector3& c)
{
    // For (0, 0), (1, 0) and (0, 1) in x and z this gives 1, twice the area of 0.5.
    return a.x * (b.z - c.z) + b.x * (c.z - a.z) + c.x * (a.z - b.z);
}

void ExtendChain(std::vector<Vector3>& chain, const Vector3& point,
                 bool (*isConvex)(const Vector3&, const Vector3&, const Vector3&))
{
    // The tests are strict, so a middle point on a straight line is dropped too. The first point
    // always stays.
    while (chain.size() >= 2 && !isConvex(chain[chain.size() - 2], chain.back(), point))
        chain.pop_back();
    chain.push_back(point);
}
}

Vector3 SetVectorLength(const Vector3& vector, float size)
{
    return Normalized(vector) * size;
}

std::optional<Vector3> LinePlaneIntersection(const Vector3& linePoint, const Vector3& lineVec, const Vector3& planeNormal,
                                             const Vector3& planePoint)
{
    // Expects lineVec to have length 1, since its length enters here but not the direction below.
    // From height 5 straight down to a plane at 0, this is -1 and the distance -5 / -1 = 5. A
    // negative distance lies behind linePoint.
    const float approach = Dot(lineVec, planeNormal);
    if (approach == 0.0f)
        return std::nullopt;
    return linePoint + SetVectorLength(lineVec, Dot(planePoint - linePoint, planeNormal) / approach);
}

std::optional<Vector3> LinePlaneIntersection(const Vector3& linePoint, const Vector3& lineVec, const Plane& plane)
{
    const Vector3 normal = Normalized(plane.Normal);
    // Points p of the plane satisfy Dot(normal, p) + Offset = 0, so this is the one nearest the
    // origin.
    return LinePlaneIntersection(linePoint, lineVec, normal, normal * -plane.Offset);
}

Vector3 ProjectPointOnLine(const Vector3& linePoint, const Vector3& lineVec, const Vector3& point)
{
    // The dot product is the distance along the line only when lineVec has length 1.
    return linePoint + lineVec * Dot(point - linePoint, lineVec);
}

SegmentSide PointOnWhichSideOfLineSegment(const Vector3& linePoint1, const Vector3& linePoint2, const Vector3& point)
{
    const Vector3 lineVec = linePoint2 - linePoint1;
    const Vector3 pointVec = point - linePoint1;
    // A point exactly at the start counts as BeforeStart, while one at the end is On. The negated
    // test also sends a segment without length here.
    if (!(Dot(pointVec, lineVec) > 0.0f))
        return SegmentSide::BeforeStart;
    return Magnitude(pointVec) > Magnitude(lineVec) ? SegmentSide::BeyondEnd : SegmentSide::On;
}

Vector3 ProjectPointOnLineSegment(const Vector3& linePoint1, const Vector3& linePoint2, const Vector3& point)
{
    const Vector3 projected = ProjectPointOnLine(linePoint1, Normalized(linePoint2 - linePoint1), point);
    switch (PointOnWhichSideOfLineSegment(linePoint1, linePoint2, projected))
    {
    case SegmentSide::BeforeStart: return linePoint1;
    case SegmentSide::BeyondEnd: return linePoint2;
    default: return projected;
    }
}

std::optional<std::pair<Vector3, Vector3>> ClosestPointsOnTwoLines(const Vector3& linePoint1, const Vector3& lineVec1,
                                                                   const Vector3& linePoint2, const Vector3& lineVec2)
{
    const float a = Dot(lineVec1, lineVec1);
    const float b = Dot(lineVec1, lineVec2);
    const float e = Dot(lineVec2, lineVec2);
    // Zero for parallel lines, which have no single closest pair. The vectors need not have length
    // 1.
    const float determinant = a * e - b * b;
    if (determinant == 0.0f)
        return std::nullopt;

    const Vector3 offset = linePoint1 - linePoint2;
    const float c = Dot(lineVec1, offset);
    const float f = Dot(lineVec2, offset);
    return std::pair(linePoint1 + lineVec1 * ((b * f - c * e) / determinant),
                     linePoint2 + lineVec2 * ((a * f - c * b) / determinant));
}

bool AreLineSegmentsCrossing(const Vector3& pointA1, const Vector3& pointA2, const Vector3& pointB1, const Vector3& pointB2)
{
    const auto closest = ClosestPointsOnTwoLines(pointA1, Normalized(pointA2 - pointA1), pointB1, Normalized(pointB2 - pointB1));
    // Each closest point is tested against its own segment. The gap between the two is not
    // measured, so segments passing above each other count as crossing.
    return closest && PointOnWhichSideOfLineSegment(pointA1, pointA2, closest->first) == SegmentSide::On &&
           PointOnWhichSideOfLineSegment(pointB1, pointB2, closest->second) == SegmentSide::On;
}

float CounterClockwiseAngle(const Vector2& vec1, const Vector2& vec2)
{
    const float angle = std::atan2(vec2.y, vec2.x) - std::atan2(vec1.y, vec1.x);
    // Brings the difference into one positive turn: from 170 to -170 degrees it is -340, which
    // becomes 20.
    return angle < 0.0f ? angle + 2.0f * Pi : angle;
}

bool IsCounterClockwiseXZ(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return Turn(a, b, c) > 0.0f;
}

bool IsClockwiseXZ(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return Turn(a, b, c) < 0.0f;
}

std::vector<Vector3> ConvexHullXZ(std::vector<Vector3> points)
{
    if (points.size() < 2)
        return points;
    // Puts the ends of the hull first and last; the line between them divides the other points
    // into two chains.
    std::ranges::stable_sort(points, {}, [](const Vector3& point) { return std::pair(point.x, point.z); });

    std::vector<Vector3> upper{points.front()};
    std::vector<Vector3> lower{points.front()};
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const bool isLast = i + 1 == points.size();
        const bool isAbove = IsClockwiseXZ(points.front(), points[i], points.back());
        // The last point goes into both chains so that they meet. Points on the dividing line go
        // to the lower chain.
        if (isAbove || isLast)
            ExtendChain(upper, points[i], IsClockwiseXZ);
        if (!isAbove || isLast)
            ExtendChain(lower, points[i], IsCounterClockwiseXZ);
    }
    // Appends the lower chain backwards without its two ends, which the upper one already has. A
    // unit square gives (0, 0), (0, 1), (1, 1), (1, 0), which is clockwise.
    upper.insert(upper.end(), lower.rbegin() + 1, lower.rend() - 1);
    return upper;
}

bool IsInsideConvexHullXZ(const Vector3& source, std::span<const Vector3> points)
{
    if (points.size() < 3)
        return false;
    // The closing edge sets the side that the other edges must match, so the points have to be in
    // order around the hull. A source on an edge is not clockwise, which puts it inside a
    // clockwise hull, as ConvexHullXZ returns, but outside one listed the other way.
    const bool side = IsClockwiseXZ(points.back(), source, points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (IsClockwiseXZ(points[i], source, points[i + 1]) != side)
            return false;
    return true;
}
}
