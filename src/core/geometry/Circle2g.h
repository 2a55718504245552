#pragma once

#include "core/geometry/Vector3g.h"

namespace Autoryn::Core
{
/// A circle on the ground plane. Heights are ignored.
struct Circle2g
{
    AUTORYN_REFLECTED(Circle2g);

    float X = 0.0f;
    float Z = 0.0f;
    float R = 0.0f;

    constexpr float DistanceSquared(Vector3g position) const { return Vector3g::PlaneDistanceSquared({X, 0, Z}, position); }
    float Distance(Vector3g position) const { return std::sqrt(DistanceSquared(position)); }
    /// The boundary is inside.
    constexpr bool Contains(Vector3g position) const { return DistanceSquared(position) <= R * R; }
};
}
