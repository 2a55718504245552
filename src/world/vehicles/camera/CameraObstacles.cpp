#include "world/vehicles/camera/CameraObstacles.h"

#include "platform/physics/Physics.h"
#include "world/engine/Layers.h"

namespace Autoryn::World
{
namespace
{
constexpr std::size_t MaxHits = 50;
constexpr float CeilingSlope = 0.7f;     // How far a surface's normal must point down
constexpr float MinCeilingHeight = 3.0f; // Lower things are awnings and signs, metres
}

bool CameraObstacles::GetClosestHit(const Vector3& from, const Vector3& to)
{
    const bool hasLength = !Approximately(from, to);
    std::array<RayHit, MaxHits> hits;
    const int count = Physics::Raycast({from, hasLength ? to - from : Axis::Up}, hits, hasLength ? Distance(from, to) : 1.0f,
                                       Layers::Get().LayerMaskDefault);
    if (count == 0)
        return false;

    const RayHit& hit = *std::ranges::min_element(hits.begin(), hits.begin() + count, {}, &RayHit::Distance);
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
