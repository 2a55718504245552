/*
 * Recognises a box by the distances between its vertices, so its position and rotation do not
 * matter. FindMeshBox first merges repeated vertices and goes on only with eight corners. FindBox
 * then tries triples of distances as sides until IsBox accepts one, and NeighboringBoxPoints looks
 * for the corners at the ends of those sides.
 */
#include "core/geometry/GeometryAnalyzer.h"

#include <algorithm>

namespace Autoryn::Core::GeometryAnalyzer
{
GeometryFindResult FindBox(std::span<const Vector3> vertices, float maxError)
{
    const std::vector<float> distances = GetDistances(vertices);
    // Eight corners have 28 distances and so 3276 triples to try. The first that fits wins.
    for (std::size_t i = 0; i < distances.size(); ++i)
        for (std::size_t j = i + 1; j < distances.size(); ++j)
            for (std::size_t k = j + 1; k < distances.size(); ++k)
                if (const std::array sides{distances[i], distances[j], distances[k]}; IsBox(distances, sides, maxError))
                    return {true, vertices.front(), NeighboringBoxPoints(vertices, sides, maxError)};
    return {};
}

GeometryFindResult FindMeshBox(std::span<const Vector3> meshVertices, float maxError)
{
    const std::vector<Vector3> corners = GetUniqueVertices(meshVertices, maxError);
    return corners.size() == 8 ? FindBox(corners, maxError) : GeometryFindResult();
}

bool IsSimilar(const Vector3& first, const Vector3& second, float maxError)
{
    return Distance(first, second) < maxError;
}

std::vector<Vector3> GetUniqueVertices(std::span<const Vector3> vertices, float maxError)
{
    std::vector<Vector3> unique;
    // The first of several close vertices is kept, and the order stays.
    for (const Vector3& vertex : vertices)
        if (std::ranges::none_of(unique, [&](const Vector3& kept) { return IsSimilar(kept, vertex, maxError); }))
            unique.push_back(vertex);
    return unique;
}

std::vector<float> GetDistances(std::span<const Vector3> vertices)
{
    std::vector<float> distances;
    for (std::size_t i = 0; i < vertices.size(); ++i)
        for (std::size_t j = i + 1; j < vertices.size(); ++j)
            distances.push_back(Distance(vertices[i], vertices[j]));
    return distances;
}

int WellDistanceCount(std::span<const float> distances, float lookingDistance, float maxError)
{
    return static_cast<int>(
        std::ranges::count_if(distances, [&](float distance) { return std::fabs(distance - lookingDistance) < maxError; }));
}

bool IsBox(std::span<const float> distances, std::span<const float> sides, float maxError)
{
    // Each bit of the mask includes one side. With sides 1, 2 and 3, mask 3 gives the face
    // diagonal sqrt(5) and mask 7 the space diagonal sqrt(14).
    for (unsigned spanned = 1; spanned < 1u << sides.size(); ++spanned)
    {
        float squared = 0.0f;
        for (std::size_t side = 0; side < sides.size(); ++side)
            if (spanned & 1u << side)
                squared += Square(sides[side]);
        // More than four is fine, since equal lengths are counted together: a cube has 12 edges of
        // one length.
        if (WellDistanceCount(distances, std::sqrt(squared), maxError) < 4)
            return false;
    }
    return true;
}

std::vector<Vector3> NeighboringBoxPoints(std::span<const Vector3> vertices, std::array<float, 3> sides, float maxError)
{
    std::ranges::sort(sides, std::greater<>());
    const Vector3& corner = vertices.front();
    const auto verticesAt = [&](float distance) {
        std::vector<Vector3> found;
        for (const Vector3& vertex : vertices.subspan(1))
            if (std::fabs(Distance(vertex, corner) - distance) <= maxError)
                found.push_back(vertex);
        return found;
    };
    const auto areApart = [&](const Vector3& a, const Vector3& b) {
        // Length alone can mistake a diagonal for a side. With sides 3, 4 and 5, the diagonal over
        // 3 and 4 is also 5 long, but its cosine with the side of 3 is 0.6. In a cube this also
        // keeps one corner from being taken twice, as its cosine with itself is 1.
        return Dot(Normalized(a - corner), Normalized(b - corner)) <= EPS;
    };

    for (const Vector3& first : verticesAt(sides[0]))
        for (const Vector3& second : verticesAt(sides[1]))
            for (const Vector3& third : verticesAt(sides[2]))
                if (areApart(first, second) && areApart(first, third) && areApart(second, third))
                    return {first, second, third};
    return {};
}
}
