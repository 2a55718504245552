#pragma once

// Polygons and lines on the ground plane. A point is (x, z); anticlockwise runs from +x towards +z.

#include "platform/base/Geometry.h"

#include <vector>

namespace Autoryn::Baker
{
using Outline = std::vector<Vector2>;

inline Vector2 RightOf(const Vector2& direction)
{
    return {direction.y, -direction.x};
}

/// Positive when `b` points to the left of `a`.
inline float Turn(const Vector2& a, const Vector2& b)
{
    return a.x * b.y - a.y * b.x;
}

/// The yaw, in [0, 360), that turns +z to the direction, and back.
float HeadingOf(const Vector2& direction);
Vector2 DirectionOf(float heading);

/// These are anticlockwise. A rectangle's size is (across, along) its heading.
Outline Rectangle(const Vector2& centre, const Vector2& size, float heading = 0.0f);
Outline Rectangle(const Rect& rect);
Outline Ellipse(const Vector2& centre, const Vector2& radii, int sides);
Outline Anticlockwise(Outline outline);

std::vector<Vector3> Lifted(const Outline& outline, float y);
float SignedArea(const Outline& outline);
Rect Extent(const Outline& outline);
bool Contains(const Outline& outline, const Vector2& point);
Vector2 NearestOnSegment(const Vector2& from, const Vector2& to, const Vector2& point);

/// Moves every point to the left of the line's direction, which is inwards for an anticlockwise outline.
Outline Inset(const Outline& outline, float distance, bool closed = true);
/// Cuts a simple outline into triangles. It may touch itself, as one that is bridged to a hole does.
std::vector<Outline> Triangulate(Outline outline);
/// One outline that covers the area between the two.
Outline WithHole(const Outline& outer, const Outline& hole);
/// Cuts a convex outline along those of the ascending lines that cross it: x = value for axis 0, z = value for axis 1.
std::vector<Outline> Slice(Outline convex, int axis, const std::vector<float>& lines);
/// The points of a quadratic curve, both ends included.
Outline Bend(const Vector2& from, const Vector2& corner, const Vector2& to, int steps);

/// A line of straight pieces, measured in metres from its start.
class Polyline
{
public:
    Polyline() = default;
    /// Repeated points are dropped.
    explicit Polyline(const Outline& points);
    /// With each inner corner rounded off, beginning at most `reach` before it.
    static Polyline Rounded(const Outline& corners, float reach);

    const Outline& Points() const { return _points; }
    float Length() const { return _distances.back(); }
    float DistanceOfPoint(size_t index) const { return _distances[index]; }
    /// The point `right` metres beside the line.
    Vector2 At(float distance, float right = 0.0f) const;
    Vector2 DirectionAt(float distance) const;
    /// How far along the line its nearest point to this one is.
    float Project(const Vector2& point) const;
    Polyline Between(float from, float to) const;
    Polyline Reversed() const;
    Outline Beside(float right) const { return Inset(_points, -right, false); }

private:
    size_t PieceAt(float distance) const;

    Outline _points;
    std::vector<float> _distances;
};
}
