/*
 * Measures meshes and point sets: a sum of signed tetrahedra gives the volume, and a search over
 * pairs of vertices gives a tight box. For each pair the search turns the pair's direction onto Z,
 * lets GetZAngleDeg pick the turn about Z with the least XY area, and keeps the rotation whose
 * BoundingBox has the least volume. The functions share no state and work on copies of the points.
 */
#include "core/geometry/MeshAnalyzer.h"

#include "core/geometry/GeometryAnalyzer.h"
#include "platform/base/Error.h"

namespace Autoryn::Core::MeshAnalyzer
{
float TriangleVolume(const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    return Dot(p1, Cross(p2, p3));
}

float MeshVolume(std::span<const Vector3> vertices, std::span<const std::uint32_t> triangles)
{
    float sum = 0.0f;
    // The bound drops an incomplete last triple: with 7 indices the loop reads from 0 and 3 and
    // stops at 6. Written as a sum, it also holds for an empty list, where an unsigned size minus
    // 2 would wrap.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        sum += TriangleVolume(vertices[triangles[i]], vertices[triangles[i + 1]], vertices[triangles[i + 2]]);
    // The sign is dropped only after summing, as tetrahedra on opposite sides of the mesh must
    // cancel outside it.
    return std::fabs(sum) / 6.0f;
}

Bounds BoundingBox(std::span<const Vector3> vertices)
{
    if (vertices.empty())
        Fail("A bounding box needs a vertex");
    // Starting at a vertex rather than the origin keeps the origin out of the box unless the
    // points surround it.
    Bounds box(vertices.front(), Vector3(0.0f));
    for (const Vector3& vertex : vertices)
        box.Encapsulate(vertex);
    return box;
}

MeshResult SmallestBoundingBox(std::span<const Vector3> meshVertices)
{
    // This result also stands when no pair exists, as with a single distinct vertex.
    MeshResult best{Quaternion(0.0f, 0.0f, 0.0f, 0.0f), Bounds(Vector3(0.0f), Vector3(10000.0f))};
    if (meshVertices.size() > MaxVertexCount)
        return best;

    // Try each pair of vertices as the direction of an edge, and find the best turn about that edge.
    const std::vector<Vector3> source = GeometryAnalyzer::GetUniqueVertices(meshVertices, 0.001f);
    for (std::size_t i = 0; i < source.size(); ++i)
        for (std::size_t j = i + 1; j < source.size(); ++j)
        {
            const Quaternion edgeToZ = Inverse(LookRotation(source[j] - source[i]));
            // The right factor acts first, so the edge already lies on Z and the second turn
            // leaves it there.
            const Quaternion rotation = FromEuler(0.0f, 0.0f, GetZAngleDeg(RotatePoints(source, edgeToZ))) * edgeToZ;
            const MeshResult candidate{rotation, BoundingBox(RotatePoints(source, rotation))};
            if (candidate.BoxVolume() < best.BoxVolume())
                best = candidate;
        }
    return best;
}

std::vector<Vector3> RotatePoints(std::span<const Vector3> source, const Quaternion& rotation)
{
    std::vector<Vector3> rotated(source.begin(), source.end());
    for (Vector3& point : rotated)
        point = rotation * point;
    return rotated;
}

std::vector<Vector3> RotatePoints(std::span<const Vector3> source, float angle)
{
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    std::vector<Vector3> rotated(source.begin(), source.end());
    for (Vector3& point : rotated)
        point = {cosine * point.x - sine * point.y, sine * point.x + cosine * point.y, point.z};
    return rotated;
}

float Get2DSquare(std::span<const Vector3> vertices, float angle)
{
    const Vector3 size = BoundingBox(RotatePoints(vertices, angle)).Size();
    return size.x * size.y;
}

float GetZAngleDeg(std::span<const Vector3> vertices)
{
    float low = 0.0f;
    // A quarter turn only swaps width and height, so larger angles bring no new area.
    float high = Pi / 2.0f;
    for (int step = 0; step < TernarySearchSteps; ++step)
    {
        const float third = (high - low) / 3.0f;
        // The third beside the larger area is cut off. Forty steps leave about 9e-8 of the
        // starting range.
        if (Get2DSquare(vertices, low + third) > Get2DSquare(vertices, high - third))
            low += third;
        else
            high -= third;
    }
    return (high + low) * RadiansToDegrees * 0.5f;
}
}
