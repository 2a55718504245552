/*
 * Answers containment, overlap, distance and ray queries on rectangles, boxes, planes and view
 * frustums. Boxes are kept as centre and half size, so many tests compare a distance from the
 * centre with the extents, axis by axis. A frustum is cut from a matrix as six inward planes and
 * then tested against boxes; a point is tested as a box of no size.
 */
#include "platform/base/Geometry.h"

namespace Autoryn
{

bool Rect::Contains(const Vector2& point) const
{
    return point.x >= X && point.x < XMax() && point.y >= Y && point.y < YMax();
}

bool Rect::Overlaps(const Rect& other) const
{
    // Strict comparisons, so rectangles that merely share an edge do not overlap.
    return other.XMax() > X && other.X < XMax() && other.YMax() > Y && other.Y < YMax();
}

Rect Rect::Intersection(const Rect& other) const
{
    const Vector2 min = glm::max(Min(), other.Min());
    // The outer max stops the size from going negative: for x ranges 0..2 and 5..6, min is 5 and
    // the upper end is raised from 2 to 5, giving width 0.
    return FromMinMax(min, glm::max(min, glm::min(Max(), other.Max())));
}

void Bounds::Encapsulate(const Vector3& point)
{
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other)
{
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const Vector3& point) const
{
    return glm::all(glm::lessThanEqual(glm::abs(point - Center), Extents));
}

bool Bounds::Intersects(const Bounds& other) const
{
    return glm::all(glm::lessThanEqual(glm::abs(other.Center - Center), Extents + other.Extents));
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const
{
    return glm::clamp(point, Min(), Max());
}

float Bounds::SqrDistance(const Vector3& point) const
{
    return Square(std::max(std::abs(point.x - Center.x) - Extents.x, 0.0f)) +
           Square(std::max(std::abs(point.y - Center.y) - Extents.y, 0.0f)) +
           Square(std::max(std::abs(point.z - Center.z) - Extents.z, 0.0f));
}

std::optional<float> Bounds::Raycast(const Ray& ray) const
{
    float enter = 0.0f;
    float leave = Infinity;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float offset = Center[axis] - ray.Origin[axis];
        if (ray.Direction[axis] == 0.0f)
        {
            // Dividing by a zero direction could give NaN. A parallel ray either stays between
            // these two faces, which sets no limit, or misses the box.
            if (std::abs(offset) > Extents[axis])
                return std::nullopt;
            continue;
        }
        // With the centre 5 away, an extent of 1 and a direction of 0.5, middle is 10 and reach 2,
        // so the ray is between these faces from 8 to 12.
        const float middle = offset / ray.Direction[axis];
        const float reach = Extents[axis] / std::abs(ray.Direction[axis]);
        enter = std::max(enter, middle - reach);
        leave = std::min(leave, middle + reach);
    }
    // Since enter starts at 0, a box wholly behind the origin has a negative leave and counts as a
    // miss.
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Matrix4& matrix) const
{
    Bounds result;
    result.Center = TransformPoint(matrix, Center);
    // Absolute values add up the farthest corner along each world axis: a square of half size 1
    // turned by 45 degrees gets about 1.41.
    for (int axis = 0; axis < 3; ++axis)
        result.Extents += glm::abs(Vector3(matrix[axis])) * Extents[axis];
    return result;
}

std::optional<float> Plane::Raycast(const Ray& ray) const
{
    const float approach = Dot(ray.Direction, Normal);
    if (std::abs(approach) < 1e-8f)
        return std::nullopt;
    const float distance = -SignedDistance(ray.Origin) / approach;
    return distance > 0.0f ? std::optional(distance) : std::nullopt;
}

Frustum Frustum::FromMatrix(const Matrix4& viewProjection)
{
    // glm stores columns, so the transpose makes the rows available by index.
    const Matrix4 rows = glm::transpose(viewProjection);
    Frustum frustum;
    for (int side = 0; side < 6; ++side)
    {
        const Vector4 equation = side % 2 == 0 ? rows[3] + rows[side / 2] : rows[3] - rows[side / 2];
        // Unit normals make SignedDistance a true length.
        const float length = Magnitude(Vector3(equation));
        frustum.Planes[side].Normal = Vector3(equation) / length;
        frustum.Planes[side].Offset = equation.w / length;
    }
    return frustum;
}

bool Frustum::Contains(const Vector3& point) const
{
    return Intersects(Bounds(point, Vector3(0.0f)));
}

bool Frustum::Intersects(const Bounds& bounds) const
{
    for (const Plane& plane : Planes)
    {
        // How far the box extends from its centre along the normal. Lying wholly behind one plane
        // is enough to reject it.
        const float reach = std::abs(plane.Normal.x) * bounds.Extents.x + std::abs(plane.Normal.y) * bounds.Extents.y +
                            std::abs(plane.Normal.z) * bounds.Extents.z;
        if (plane.SignedDistance(bounds.Center) < -reach)
            return false;
    }
    return true;
}

} // namespace Autoryn
