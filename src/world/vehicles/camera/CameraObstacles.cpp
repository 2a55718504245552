#include "world/vehicles/camera/CameraObstacles.h"

#include "platform/physics/Physics.h"
#include "world/engine/Layers.h"

#include <algorithm>

namespace Autoryn::World
{
namespace
{
constexpr std::size_t MaxHits = 50;
constexpr float CeilingSlope = 0.7f;     // How far a surface's normal must point down
constexpr float MinCeilingHeight = 3.0f; // Lower things are awnings and signs, metres
}

bool CameraObstacles::GetClosestHit(const Vector3& from, const Vector3& to, float width, float near)
{
    const bool hasLength = !Approximately(from, to);
    const Vector3 direction = hasLength ? Normalized(to - from) : Axis::Up;
    const float length = hasLength ? Distance(from, to) : 1.0f;
    std::array<RayHit, MaxHits> hits;
    const int count = Physics::Raycast({from, direction}, hits, length, Layers::Get().LayerMaskDefault);
    if (count == 0)
        return false;
    std::stable_sort(hits.begin(), hits.begin() + count,
                     [](const RayHit& a, const RayHit& b) { return a.Distance < b.Distance; });

    // A post that the vehicle stands against is no wall to keep in front of: the camera was pulled in straight over the
    // vehicle, which then filled the screen with nothing of the way around it, under whatever hung over it. Rays beside
    // this one, half the width to either side, that both pass it show that it is narrow; the view looks past it.
    const Vector3 across = Normalized(Cross(Axis::Up, direction)) * (0.5f * width);
    const auto isNarrow = [&](const RayHit& hit) {
        if (!(width > 0.0f) || Dot(direction, hit.Normal) >= 0.0f || Dot(Axis::Down, hit.Normal) > CeilingSlope ||
            Distance(ToXZ(hit.Point), ToXZ(from)) >= near || SqrMagnitude(across) < 1e-6f)
            return false;
        return std::ranges::all_of(std::array{across, -across}, [&](const Vector3& side) {
            const std::optional<RayHit> beside =
                Physics::Raycast({from + side, direction}, hit.Distance + width, Layers::Get().LayerMaskDefault);
            return !beside || Dot(direction, beside->Normal) >= 0.0f;
        });
    };
    // The far side of a post looked past is passed too.
    float pastPost = -1.0f;
    const auto first = std::find_if(hits.begin(), hits.begin() + count, [&](const RayHit& hit) {
        if (hit.Distance < pastPost && Dot(direction, hit.Normal) >= 0.0f)
            return false;
        if (!isNarrow(hit))
            return true;
        pastPost = hit.Distance + width;
        return false;
    });
    if (first == hits.begin() + count)
        return false;
    const RayHit& hit = *first;
    if (Dot(to - from, hit.Normal) >= 0.0f)
        return false;
    const float sqrDistance = SqrMagnitude(hit.Point - from);
    const bool isCeiling = Dot(Axis::Down, hit.Normal) > CeilingSlope;
    const bool isBetter = isCeiling == _isCeiling ? sqrDistance < _sqrDistance : isCeiling;
    if (!isBetter || (isCeiling && hit.Point.y - from.y < MinCeilingHeight))
        return false;

    _sqrDistance = sqrDistance;
    _point = hit.Point;
    _isCeiling = isCeiling;
    return true;
}

std::optional<Vector3> CameraObstacles::Obstacle() const
{
    return _sqrDistance < MaxSqrDistance ? std::optional(_point) : std::nullopt;
}
}
