/*
 * Builds, measures and cuts polygons on the ground plane, and measures along lines made of
 * straight pieces. The sign of Turn underlies the polygon work: it gives areas their sign, puts
 * outlines in anticlockwise order and finds the corners that Triangulate may cut off. Polyline
 * keeps a running distance beside each point, and its queries first find the piece that holds a
 * distance, then work within that piece. Its derived lines go back through the constructor, which
 * drops repeated points and measures anew.
 */
#include "baker/kit/Outline.h"

#include "platform/base/Error.h"

namespace Autoryn::Baker
{
namespace
{
// An ear is a left turn whose triangle holds no other point. Points equal to a corner are ignored,
// because an outline bridged to a hole repeats some. A point on an edge blocks the ear, as does
// one a hair outside the base c-a, where the cut would run.
bool IsEar(const Outline& outline, const Vector2& a, const Vector2& b, const Vector2& c)
{
    return Turn(b - a, c - b) > 0.0f && std::ranges::none_of(outline, [&](const Vector2& p) {
               return p != a && p != b && p != c && Turn(b - a, p - a) >= 0.0f && Turn(c - b, p - b) >= 0.0f &&
                      Turn(a - c, p - c) >= -1e-3f;
           });
}

/// The same point whichever way round the edge is given, so that neighbours meet without a crack.
Vector2 Crossing(Vector2 a, Vector2 b, int axis, float line)
{
    // Ordering the ends makes the arithmetic identical for both directions. The ends must differ
    // along the axis, or the division below is by zero; callers check that they lie on different
    // sides of the line.
    if (a[axis] > b[axis])
        std::swap(a, b);
    Vector2 point = a + (b - a) * ((line - a[axis]) / (b[axis] - a[axis]));
    // Set exactly, so rounding can't leave the point slightly off the line.
    point[axis] = line;
    return point;
}
}

float HeadingOf(const Vector2& direction)
{
    // Taking x before y measures from +z towards +x: (0, 1) gives 0 and (1, 0) gives 90. For (-1,
    // 0) the arctangent is -90, which becomes 270.
    return std::fmod(std::atan2(direction.x, direction.y) * RadiansToDegrees + 360.0f, 360.0f);
}

Vector2 DirectionOf(float heading)
{
    return {std::sin(heading * DegreesToRadians), std::cos(heading * DegreesToRadians)};
}

Outline Rectangle(const Vector2& centre, const Vector2& size, float heading)
{
    const Vector2 z = DirectionOf(heading) * size.y * 0.5f, x = RightOf(DirectionOf(heading)) * size.x * 0.5f;
    return {centre - x - z, centre + x - z, centre + x + z, centre - x + z};
}

Outline Rectangle(const Rect& rect)
{
    return {rect.Min(), {rect.XMax(), rect.Y}, rect.Max(), {rect.X, rect.YMax()}};
}

Outline Ellipse(const Vector2& centre, const Vector2& radii, int sides)
{
    Outline outline;
    for (int i = 0; i < sides; i++)
    {
        // The half step puts the middle of a side, not a corner, on the +x axis. Four sides with
        // equal radii give an upright square, its first corner at 45 degrees.
        const float angle = (static_cast<float>(i) + 0.5f) * 2.0f * Pi / static_cast<float>(sides);
        outline.push_back(centre + radii * Vector2(std::cos(angle), std::sin(angle)));
    }
    return outline;
}

Outline Anticlockwise(Outline outline)
{
    if (SignedArea(outline) < 0.0f)
        std::ranges::reverse(outline);
    return outline;
}

std::vector<Vector3> Lifted(const Outline& outline, float y)
{
    std::vector<Vector3> points;
    for (const Vector2& point : outline)
        points.push_back(FromXZ(point, y));
    return points;
}

float SignedArea(const Outline& outline)
{
    float sum = 0.0f;
    // Adds up a fan of triangles from the first point. Those that turn right subtract, so outlines
    // that are not convex come out right too. A 4 by 3 rectangle sums to 12 + 12, halved to 12;
    // fewer than three points give 0.
    for (size_t i = 2; i < outline.size(); i++)
        sum += Turn(outline[i - 1] - outline[0], outline[i] - outline[0]);
    return sum * 0.5f;
}

Rect Extent(const Outline& outline)
{
    Vector2 min(Infinity), max(-Infinity);
    for (const Vector2& point : outline)
    {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Rect::FromMinMax(min, max);
}

bool Contains(const Outline& outline, const Vector2& point)
{
    bool inside = false;
    for (size_t i = 0; i < outline.size(); i++)
    {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // Counts the edges crossed on the way towards +x; an odd number means inside. Comparing
        // with > at both ends counts a corner at the point's height once or twice as needed, and
        // skips level edges, which Crossing could not divide by.
        if ((a.y > point.y) != (b.y > point.y) && point.x < Crossing(a, b, 1, point.y).x)
            inside = !inside;
    }
    return inside;
}

Vector2 NearestOnSegment(const Vector2& from, const Vector2& to, const Vector2& point)
{
    // The two ends must differ, since their squared distance is the divisor. From (0, 0) to (10,
    // 0), the point (3, 4) gives 30 / 100.
    return Lerp(from, to, Dot(point - from, to - from) / SqrMagnitude(to - from));
}

Outline Inset(const Outline& outline, float distance, bool closed)
{
    const size_t count = outline.size();
    Outline moved;
    for (size_t i = 0; i < count; i++)
    {
        Vector2 in = Normalized(outline[i] - outline[(i + count - 1) % count]);
        Vector2 out = Normalized(outline[(i + 1) % count] - outline[i]);
        if (!closed && i == 0)
            in = out;
        if (!closed && i == count - 1)
            out = in;
        // Dividing by 1 + Dot keeps both edges at the full distance: at a right angle the point
        // moves by `distance` along each axis. The floor of 0.5 takes over on turns sharper than
        // 120 degrees, so no point moves more than twice the distance.
        moved.push_back(outline[i] - RightOf(in + out) * (distance / std::max(1.0f + Dot(in, out), 0.5f)));
    }
    return moved;
}

std::vector<Outline> Triangulate(Outline outline)
{
    outline = Anticlockwise(std::move(outline));
    std::vector<Outline> triangles;
    while (outline.size() > 3 && SignedArea(outline) > 1e-6f)
    {
        // Cutting off the ear with the shortest base first keeps the triangles from growing into long slivers.
        const size_t count = outline.size();
        std::optional<size_t> best;
        float shortest = Infinity;
        for (size_t i = 0; i < count; i++)
        {
            const Vector2 a = outline[(i + count - 1) % count], c = outline[(i + 1) % count];
            if (SqrMagnitude(c - a) < shortest && IsEar(outline, a, outline[i], c))
            {
                shortest = SqrMagnitude(c - a);
                best = i;
            }
        }
        // A remnant this small is given up, and the triangles cut so far are returned without it.
        if (!best && SignedArea(outline) < 0.05f)
            return triangles;
        if (!best)
            Fail("The outline near ({:.0f}, {:.0f}) crosses itself", outline[0].x, outline[0].y);
        triangles.push_back({outline[(*best + count - 1) % count], outline[*best], outline[(*best + 1) % count]});
        // Only the ear's tip goes; its neighbours stay and may become ears themselves.
        outline.erase(outline.begin() + static_cast<ptrdiff_t>(*best));
    }
    if (outline.size() == 3)
        triangles.push_back(outline);
    return triangles;
}

Outline WithHole(const Outline& outer, const Outline& hole)
{
    const Outline around = Anticlockwise(outer), inside = Anticlockwise(hole);
    size_t from = 0, to = 0;
    for (size_t i = 0; i < around.size(); i++)
        for (size_t j = 0; j < inside.size(); j++)
            if (Distance(around[i], inside[j]) < Distance(around[from], inside[to]))
            {
                from = i;
                to = j;
            }
    // Walks all round the outer outline, then backwards round the hole, each time returning to its
    // starting corner, so the bridge is passed in both directions. Two squares give 5 + 5 points.
    // The reversed hole counts as negative area.
    Outline joined;
    for (size_t i = 0; i <= around.size(); i++)
        joined.push_back(around[(from + i) % around.size()]);
    for (size_t j = 0; j <= inside.size(); j++)
        joined.push_back(inside[(to + inside.size() - j) % inside.size()]);
    return joined;
}

std::vector<Outline> Slice(Outline convex, int axis, const std::vector<float>& lines)
{
    const Rect extent = Extent(convex);
    std::vector<Outline> pieces;
    for (const float line : lines)
    {
        if (line <= extent.Min()[axis] + 0.001f || line >= extent.Max()[axis] - 0.001f)
            continue;
        Outline below, above;
        for (size_t i = 0; i < convex.size(); i++)
        {
            const Vector2 a = convex[i], b = convex[(i + 1) % convex.size()];
            // A corner exactly on the line belongs to both pieces.
            if (a[axis] <= line)
                below.push_back(a);
            if (a[axis] >= line)
                above.push_back(a);
            if ((a[axis] - line) * (b[axis] - line) < 0.0f)
            {
                below.push_back(Crossing(a, b, axis, line));
                above.push_back(below.back());
            }
        }
        pieces.push_back(std::move(below));
        // Later lines cut only what is left above this one, which is why they must ascend.
        convex = std::move(above);
    }
    pieces.push_back(std::move(convex));
    return pieces;
}

Outline Bend(const Vector2& from, const Vector2& corner, const Vector2& to, int steps)
{
    Outline points{from};
    for (int i = 1; i < steps; i++)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // From (0, 0) round (2, 0) to (2, 2), t = 0.5 gives (1.5, 0.5): the curve passes inside
        // the corner without touching it.
        points.push_back(Lerp(Lerp(from, corner, t), Lerp(corner, to, t), t));
    }
    points.push_back(to);
    return points;
}

Polyline::Polyline(const Outline& points)
{
    for (const Vector2& point : points)
    {
        const float step = _points.empty() ? 0.0f : Distance(_points.back(), point);
        if (!_points.empty() && step < 0.01f)
            continue;
        // Must come before the point is added, as it tests for the first point by `_points` being
        // empty. Points (0, 0), (3, 4) and (3, 10) get the distances 0, 5 and 11.
        _distances.push_back(_points.empty() ? 0.0f : Length() + step);
        _points.push_back(point);
    }
    if (_points.size() < 2)
        Fail("A line needs two different points");
}

Polyline Polyline::Rounded(const Outline& corners, float reach)
{
    Outline points{corners.front()};
    for (size_t i = 1; i + 1 < corners.size(); i++)
    {
        const Vector2 back = corners[i - 1] - corners[i], ahead = corners[i + 1] - corners[i];
        // Half of each neighbouring piece at most, so the curves of two corners can meet but not
        // overlap. Where they meet, the constructor drops the repeated point.
        const float length = std::min({reach, Magnitude(back) * 0.5f, Magnitude(ahead) * 0.5f});
        // Sharper turns get more steps: an angle of 90 gives 14, and a nearly straight corner
        // still gets 2.
        const int steps = std::max(2, CeilToInt(Angle(-back, ahead) / 6.5f));
        for (const Vector2& point :
             Bend(corners[i] + Normalized(back) * length, corners[i], corners[i] + Normalized(ahead) * length, steps))
            points.push_back(point);
    }
    points.push_back(corners.back());
    return Polyline(points);
}

size_t Polyline::PieceAt(float distance) const
{
    // The first and last distances are left out of the search, so the result is a valid piece even
    // beyond the ends. With 0, 5 and 11, a distance of -2 or 3 gives piece 0, and 5 or 20 gives
    // piece 1.
    return static_cast<size_t>(std::upper_bound(_distances.begin() + 1, _distances.end() - 1, distance) - _distances.begin() - 1);
}

Vector2 Polyline::At(float distance, float right) const
{
    const size_t piece = PieceAt(distance);
    const Vector2 direction = DirectionAt(distance);
    // Before the start or past the end, the first or last piece is carried on straight.
    return _points[piece] + direction * (distance - _distances[piece]) + RightOf(direction) * right;
}

Vector2 Polyline::DirectionAt(float distance) const
{
    const size_t piece = PieceAt(distance);
    return Normalized(_points[piece + 1] - _points[piece]);
}

float Polyline::Project(const Vector2& point) const
{
    float best = 0.0f, nearest = Infinity;
    for (size_t i = 0; i + 1 < _points.size(); i++)
    {
        const Vector2 foot = NearestOnSegment(_points[i], _points[i + 1], point);
        // On a tie the earlier piece wins.
        if (Distance(foot, point) < nearest)
        {
            nearest = Distance(foot, point);
            best = _distances[i] + Distance(_points[i], foot);
        }
    }
    return best;
}

Polyline Polyline::Between(float from, float to) const
{
    // A corner very near an end would leave a piece too short to have a steady direction.
    const float margin = 0.5f;
    // The result is measured from 0 again. Leaving out a corner near an end makes the line cut
    // straight past it, so its length can fall slightly below to - from.
    Outline points{At(from)};
    for (size_t i = 0; i < _points.size(); i++)
        if (_distances[i] > from + margin && _distances[i] < to - margin)
            points.push_back(_points[i]);
    points.push_back(At(to));
    return Polyline(points);
}

Polyline Polyline::Reversed() const
{
    return Polyline(Outline(_points.rbegin(), _points.rend()));
}
}
