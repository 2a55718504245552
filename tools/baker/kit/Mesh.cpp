/*
 * Builds meshes as plain lists of vertices in which every three form a triangle and none are
 * shared. The Add methods all end in AddPolygon, which gives a flat polygon one normal; Smooth,
 * Tint and Ground then rework the finished vertices. The order of a triangle's corners goes with
 * its normal, so code that moves, reorders or drops vertices has to treat them in whole triangles.
 */
#include "baker/kit/Mesh.h"

#include "baker/kit/Outline.h"

#include <map>

namespace Autoryn::Baker
{
namespace
{
// The direction follows the order of the corners and the length is twice the area: a unit square
// gives a vector of length 2.
Vector3 AreaNormal(const Ring& corners)
{
    Vector3 sum;
    for (size_t i = 2; i < corners.size(); i++)
        sum += Cross(corners[i - 1] - corners[0], corners[i] - corners[0]);
    return sum;
}

using Facet = std::array<Vector3, 3>;

std::vector<Facet> Icosahedron()
{
    // Even steps lie on the upper ring and odd ones on the lower, 36 degrees apart. The two
    // constants put the points on the unit sphere, as 0.8944² + 0.4472² is about 1.
    const auto onRing = [](int step) {
        const float angle = static_cast<float>(step % 10) * Pi / 5.0f;
        return Vector3(std::cos(angle) * 0.8944f, step % 2 == 0 ? 0.4472f : -0.4472f, std::sin(angle) * 0.8944f);
    };
    std::vector<Facet> facets;
    for (int i = 0; i < 10; i++)
    {
        // Each round adds one facet of the middle band and one that joins two points of a ring to
        // its pole, 20 in all. Their corner order is mixed; AddBall turns them outwards.
        facets.push_back({onRing(i), onRing(i + 1), onRing(i + 2)});
        facets.push_back({onRing(i), i % 2 == 0 ? Axis::Up : Axis::Down, onRing(i + 2)});
    }
    return facets;
}

// Splits each facet into four, 20 into 80, and pushes the new corners out onto the unit sphere.
std::vector<Facet> Subdivided(const std::vector<Facet>& facets)
{
    std::vector<Facet> finer;
    for (const auto& [a, b, c] : facets)
    {
        const Vector3 ab = Normalized(a + b), bc = Normalized(b + c), ca = Normalized(c + a);
        finer.insert(finer.end(), {{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}});
    }
    return finer;
}
}

Paint Paint::Shaded(float factor) const
{
    Paint shaded = *this;
    shaded.Rgb *= factor;
    return shaded;
}

Bounds Mesh::GetBounds() const
{
    Vector3 min(Infinity), max(-Infinity);
    for (const Vertex& vertex : Vertices)
    {
        min = glm::min(min, vertex.Position);
        max = glm::max(max, vertex.Position);
    }
    // Without vertices the limits are still infinite, so empty bounds are returned instead.
    return IsEmpty() ? Bounds() : Bounds::FromMinMax(min, max);
}

void Mesh::AddPolygon(const Ring& corners, const Paint& paint)
{
    // A polygon without area has no direction, and normalising its zero vector would give invalid
    // normals.
    const Vector3 area = AreaNormal(corners);
    if (SqrMagnitude(area) < 1e-14f)
        return;
    const Vector3 normal = glm::normalize(area);
    // The fan starts at corner 0, which suits flat, convex polygons. Slivers are left out one by
    // one, so a loft's four-cornered side that narrows to a point still yields its one real
    // triangle.
    for (size_t i = 2; i < corners.size(); i++)
        if (SqrMagnitude(Cross(corners[i - 1] - corners[0], corners[i] - corners[0])) > 1e-14f)
            for (const size_t corner : {size_t{0}, i - 1, i})
                Vertices.push_back({corners[corner], normal, paint});
}

void Mesh::AddFacing(Ring corners, const Vector3& outward, const Paint& paint)
{
    if (Dot(AreaNormal(corners), outward) < 0.0f)
        std::ranges::reverse(corners);
    AddPolygon(corners, paint);
}

// Joins point i of each ring to point i of the next, so all rings need the same number of points
// in the same direction. The last lid is reversed to face away from the first.
void Mesh::AddLoft(const std::vector<Ring>& rings, const Paint& paint, bool lids)
{
    for (size_t level = 1; level < rings.size(); level++)
    {
        const Ring &low = rings[level - 1], &high = rings[level];
        for (size_t i = 0; i < low.size(); i++)
        {
            const size_t next = (i + 1) % low.size();
            AddPolygon({low[i], high[i], high[next], low[next]}, paint);
        }
    }
    if (lids)
    {
        AddPolygon(rings.front(), paint);
        AddPolygon(Ring(rings.back().rbegin(), rings.back().rend()), paint);
    }
}

void Mesh::AddBox(const Vector3& base, const Vector3& size, const Paint& paint)
{
    const Outline outline = Rectangle(ToXZ(base), ToXZ(size));
    AddLoft({Lifted(outline, base.y), Lifted(outline, base.y + size.y)}, paint);
}

void Mesh::AddPanel(const Vector3& centre, float width, float height, const Paint& paint)
{
    const Vector3 x(width * 0.5f, 0.0f, 0.0f), y(0.0f, height * 0.5f, 0.0f);
    AddPolygon({centre - x - y, centre + x - y, centre + x + y, centre - x + y}, paint);
}

// A profile point is a radius and a height. Listing the points in the opposite order turns all the
// faces over.
void Mesh::AddLathe(std::span<const Vector2> profile, int sides, const Paint& paint)
{
    std::vector<Ring> rings;
    for (const Vector2& point : profile)
        rings.push_back(Lifted(Ellipse({}, Vector2(point.x), sides), point.y));
    AddLoft(rings, paint);
}

void Mesh::AddBall(const Vector3& radii, bool fine, float roughness, const Paint& paint)
{
    const size_t first = Vertices.size();
    for (const Facet& facet : fine ? Subdivided(Icosahedron()) : Icosahedron())
    {
        Ring corners;
        for (const Vector3& corner : facet)
        {
            // The bump depends only on the corner's position and the ball's size, so facets that
            // share a corner move it equally and no gaps open.
            const float bump = std::sin(corner.x * 7.1f + corner.y * 12.3f + corner.z * 9.7f + radii.x * 31.0f);
            corners.push_back(corner * radii * (1.0f + roughness * bump));
        }
        AddFacing(corners, facet[0], paint);
    }
    // Darkens the ball towards its underside, leaving earlier vertices alone: the factor is 0.896
    // at mid-height and 0.766 at the bottom of an even ball.
    for (size_t i = first; i < Vertices.size(); i++)
        Vertices[i].Surface.Rgb *= Lerp(0.74f, 1.0f, 0.6f + 0.5f * Vertices[i].Position.y / radii.y);
}

void Mesh::AddBeam(const Vector3& from, const Vector3& to, float thickness, const Paint& paint)
{
    Mesh beam;
    // The box is laid along z, starting at the origin and centred on the axis, so that one
    // rotation and a move bring it into place.
    beam.AddBox({0.0f, -thickness * 0.5f, Distance(from, to) * 0.5f}, {thickness, thickness, Distance(from, to)}, paint);
    // A rotation needs an up direction that is not parallel to the beam, so a nearly upright one
    // uses forward.
    const bool upright = std::abs(Normalized(to - from).y) > 0.999f;
    Append(beam, Compose(from, LookRotation(to - from, upright ? Axis::Forward : Axis::Up)));
}

void Mesh::AddPrism(std::span<const Vector2> points, float width, const Paint& paint)
{
    // With the outline anticlockwise, the right of every edge points outwards, which the side
    // faces below rely on.
    const Outline outline = Anticlockwise(Outline(points.begin(), points.end()));
    const auto at = [&](const Vector2& point, float side) { return Vector3(side * width * 0.5f, point.y, point.x); };
    for (size_t i = 0; i < outline.size(); i++)
    {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        AddFacing({at(a, -1), at(a, 1), at(b, 1), at(b, -1)}, at(RightOf(b - a), 0), paint);
    }
    // The ends are triangulated because a fan from one corner would not fit a hollowed outline.
    for (const Outline& triangle : Triangulate(outline))
        for (const float side : {-1.0f, 1.0f})
            AddFacing({at(triangle[0], side), at(triangle[1], side), at(triangle[2], side)}, Axis::Right * side, paint);
}

void Mesh::Append(const Mesh& other)
{
    Vertices.insert(Vertices.end(), other.Vertices.begin(), other.Vertices.end());
}

void Mesh::Append(const Mesh& other, const Matrix4& matrix)
{
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling. No
    // axis may be scaled to 0, as the matrix must have an inverse.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
    const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0.0f;
    for (size_t i = 0; i < other.Vertices.size(); i++)
    {
        // Mirroring flips the facing of triangles, so their corners are read backwards: 3, 4, 5
        // become 5, 4, 3.
        Vertex vertex = other.Vertices[mirrored ? i / 3 * 3 + 2 - i % 3 : i];
        vertex.Position = TransformPoint(matrix, vertex.Position);
        vertex.Normal = glm::normalize(normalMatrix * vertex.Normal);
        Vertices.push_back(vertex);
    }
}

void Mesh::Mirror()
{
    // The copy is needed because Append would otherwise read from the list it is extending.
    Append(Mesh(*this), Placed({}, 0.0f, {-1.0f, 1.0f, 1.0f}));
}

void Mesh::Tint(const Paint& paint)
{
    for (Vertex& vertex : Vertices)
        if (vertex.Surface.IsCoat)
        {
            // A coat's own colour acts as shading, such as that of AddBall, and is saved to be
            // multiplied into the new paint.
            const Vector3 shading = vertex.Surface.Rgb;
            vertex.Surface = paint;
            vertex.Surface.Rgb *= shading;
        }
}

void Mesh::Smooth(float angle)
{
    const auto keyOf = [](const Vector3& p) {
        return std::array{RoundToInt(p.x * 1000.0f), RoundToInt(p.y * 1000.0f), RoundToInt(p.z * 1000.0f)};
    };
    std::map<std::array<int, 3>, std::vector<Vector3>> normals;
    for (const Vertex& vertex : Vertices)
    {
        std::vector<Vector3>& here = normals[keyOf(vertex.Position)];
        // Equal normals count once, so a flat side made of several triangles weighs no more than
        // one made of a single triangle.
        if (std::ranges::find(here, vertex.Normal) == here.end())
            here.push_back(vertex.Normal);
    }
    // Normals within the angle are blended: at 60 degrees the limit is 0.5, so the right-angled
    // edges of a box, with a dot product of 0, stay sharp.
    const float limit = std::cos(angle * DegreesToRadians);
    for (Vertex& vertex : Vertices)
    {
        Vector3 sum;
        for (const Vector3& normal : normals[keyOf(vertex.Position)])
            if (Dot(normal, vertex.Normal) >= limit)
                sum += normal;
        vertex.Normal = Normalized(sum);
    }
}

void Mesh::Ground(float reach, float darkest)
{
    std::vector<Vertex> kept;
    for (size_t i = 0; i < TriangleCount(); i++)
    {
        // Triangles that lie on the ground and face down are dropped.
        if (std::ranges::all_of(Triangle(i),
                                [](const Vertex& vertex) { return vertex.Position.y < 0.001f && vertex.Normal.y < -0.9f; }))
            continue;
        for (Vertex vertex : Triangle(i))
        {
            // Sides darken towards the ground, while faces that look up keep their colour. With a
            // reach of 2 and a darkest value of 0.5, a side vertex at height 1 gets 0.75.
            vertex.Surface.Rgb *= Lerp(darkest, 1.0f, vertex.Normal.y > 0.9f ? 1.0f : vertex.Position.y / reach);
            kept.push_back(vertex);
        }
    }
    Vertices = std::move(kept);
}

Matrix4 Placed(const Vector3& position, float yaw, const Vector3& scale)
{
    return Compose(position, FromEuler(0.0f, yaw, 0.0f), scale);
}
}
