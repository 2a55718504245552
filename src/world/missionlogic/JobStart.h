#pragma once

#include "platform/base/Vector.h"
#include <optional>
#include <vector>

namespace Autoryn::World
{
struct JobStartPose
{
    Vector3 Position;
    float Angle = 0.0f; // Degrees about the vertical
};

/// Where a job's vehicle starts: in the driving lane beside its start place, on the side of the road whose lane leads the
/// shorter way to the destination, and facing along it. A place off the town's roads, or a job without a destination, keeps
/// its own pose.
JobStartPose FindJobStartPose(const Vector3& place, float angle, const std::optional<Vector3>& destination);
/// Whether a way, from its first point, heads the way a vehicle faces once it is some metres along: a way that first runs
/// on to the waypoint just ahead and turns back there does not.
bool SetsOffAhead(const std::vector<Vector3>& points, const Vector3& forward);
}
