#pragma once

#include "platform/base/Vector.h"

#include <optional>

namespace Autoryn::World
{
/// Finds, over several rays, the wall or roof that stands between a vehicle and its camera.
/// A roof beats any wall; among two of a kind the nearer wins.
class CameraObstacles
{
public:
    /// Casts one ray; true when its hit is the best so far. A wall narrower than `width` across the ray, whose hit lies
    /// within `near` metres of `from` along the ground, is looked past to what lies beyond it.
    bool GetClosestHit(const Vector3& from, const Vector3& to, float width = 0.0f, float near = 0.0f);
    /// The best hit, unless it lies further than a camera ever is.
    std::optional<Vector3> Obstacle() const;

private:
    static constexpr float MaxSqrDistance = 33.5f * 33.5f;

    float _sqrDistance = MaxSqrDistance + 1.0f;
    Vector3 _point;
    bool _isCeiling = false;
};
}
