#pragma once

#include "platform/base/Geometry.h"

#include <span>
#include <vector>

namespace Autoryn::Core
{
struct MeshResult
{
    Quaternion Rotation; // Applied to the vertices
    Bounds Box;          // Around the rotated vertices

    float BoxVolume() const { return Box.Size().x * Box.Size().y * Box.Size().z; }
};

/// Measures small meshes.
namespace MeshAnalyzer
{
constexpr int TernarySearchSteps = 40;
constexpr std::size_t MaxVertexCount = 100;

/// Six times the signed volume of the tetrahedron with the origin.
float TriangleVolume(const Vector3& p1, const Vector3& p2, const Vector3& p3);
/// Of a closed mesh, whichever way it is wound.
float MeshVolume(std::span<const Vector3> vertices, std::span<const std::uint32_t> triangles);

/// Throws when there are no vertices.
Bounds BoundingBox(std::span<const Vector3> vertices);
/// Searches for the rotation under which the box is smallest. A mesh that is empty or has too many vertices gets an all-zero
/// rotation and a box of 10000 a side.
MeshResult SmallestBoundingBox(std::span<const Vector3> meshVertices);

std::vector<Vector3> RotatePoints(std::span<const Vector3> source, const Quaternion& rotation);
/// About the Z axis, in radians.
std::vector<Vector3> RotatePoints(std::span<const Vector3> source, float angle);
/// The area of the bounds in XY after a turn about Z.
float Get2DSquare(std::span<const Vector3> vertices, float angle);
/// The turn about Z, in [0, 90] degrees, that makes that area smallest.
float GetZAngleDeg(std::span<const Vector3> vertices);
}
}
