#pragma once

#include "platform/base/Vector.h"

#include <span>
#include <vector>

namespace Autoryn::Core
{
struct GeometryFindResult
{
    bool Found = false;
    Vector3 Point;                    // One corner
    std::vector<Vector3> Neighboring; // The three corners next to it, farthest first; empty when they cannot be told
};

/// Recognises rectangular boxes among small sets of vertices. Lengths closer than `maxError` count as equal.
namespace GeometryAnalyzer
{
/// The largest cosine between two edges at a corner.
constexpr float EPS = 0.02f;

/// For exactly the given vertices.
GeometryFindResult FindBox(std::span<const Vector3> vertices, float maxError);
/// For the vertices of a mesh, which may repeat each corner.
GeometryFindResult FindMeshBox(std::span<const Vector3> meshVertices, float maxError);

bool IsSimilar(const Vector3& first, const Vector3& second, float maxError);
std::vector<Vector3> GetUniqueVertices(std::span<const Vector3> vertices, float maxError);
/// Of all pairs.
std::vector<float> GetDistances(std::span<const Vector3> vertices);
int WellDistanceCount(std::span<const float> distances, float lookingDistance, float maxError);
/// Whether every edge and every diagonal of such a box occurs four times among the distances.
bool IsBox(std::span<const float> distances, std::span<const float> sides, float maxError);
/// The corners next to the first vertex.
std::vector<Vector3> NeighboringBoxPoints(std::span<const Vector3> vertices, std::array<float, 3> sides, float maxError);
}
}
