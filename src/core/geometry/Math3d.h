#pragma once

#include "platform/base/Geometry.h"

#include <optional>
#include <span>
#include <vector>

/// Lines, planes and segments, and the ground plane XZ, where clockwise is as seen with X to the right and Z up.
namespace Autoryn::Core::Math3d
{
enum class SegmentSide
{
    On,
    BeforeStart, // The start itself too
    BeyondEnd
};

inline Vector3 XZSubtract(const Vector3& first, const Vector3& second)
{
    return WithY(first - second, 0.0f);
}

inline float XZDistance(const Vector3& first, const Vector3& second)
{
    return Magnitude(ToXZ(first - second));
}

Vector3 SetVectorLength(const Vector3& vector, float size);

/// The line's direction must have unit length. None for a parallel line.
std::optional<Vector3> LinePlaneIntersection(const Vector3& linePoint, const Vector3& lineVec, const Vector3& planeNormal,
                                             const Vector3& planePoint);
std::optional<Vector3> LinePlaneIntersection(const Vector3& linePoint, const Vector3& lineVec, const Plane& plane);

/// The line's direction must have unit length.
Vector3 ProjectPointOnLine(const Vector3& linePoint, const Vector3& lineVec, const Vector3& point);
/// For a point on the segment's line.
SegmentSide PointOnWhichSideOfLineSegment(const Vector3& linePoint1, const Vector3& linePoint2, const Vector3& point);
Vector3 ProjectPointOnLineSegment(const Vector3& linePoint1, const Vector3& linePoint2, const Vector3& point);

/// A point on each line; none for parallel lines.
std::optional<std::pair<Vector3, Vector3>> ClosestPointsOnTwoLines(const Vector3& linePoint1, const Vector3& lineVec1,
                                                                   const Vector3& linePoint2, const Vector3& lineVec2);
/// Segments that pass over each other count as crossing.
bool AreLineSegmentsCrossing(const Vector3& pointA1, const Vector3& pointA2, const Vector3& pointB1, const Vector3& pointB2);

/// Radians in [0, 2 pi).
float CounterClockwiseAngle(const Vector2& vec1, const Vector2& vec2);
bool IsCounterClockwiseXZ(const Vector3& a, const Vector3& b, const Vector3& c);
bool IsClockwiseXZ(const Vector3& a, const Vector3& b, const Vector3& c);

/// The corners, clockwise from the one with the least X. Points on an edge are dropped.
std::vector<Vector3> ConvexHullXZ(std::vector<Vector3> points);
/// The polygon may wind either way.
bool IsInsideConvexHullXZ(const Vector3& source, std::span<const Vector3> points);
}
