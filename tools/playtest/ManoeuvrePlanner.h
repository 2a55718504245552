#pragma once

#include "platform/base/Vector.h"
#include <functional>
#include <vector>

namespace Autoryn::Playtest
{
/// A place on the ground as (x, z), and a heading in radians that turns from +z towards +x.
struct Pose
{
    Vector2 Forward() const { return {std::sin(Heading), std::cos(Heading)}; }
    Vector2 Right() const { return {std::cos(Heading), -std::sin(Heading)}; }
    /// After driving that far, backwards if negative, on a circle. A positive curvature turns right.
    Pose Moved(float distance, float curvature = 0.0f) const;

    Vector2 Position;
    float Heading = 0.0f;
};

/// Into -pi to pi.
float WrapAngle(float radians);

/// Measured from the middle of the rear axle, in metres.
struct CarShape
{
    float Front;
    float Rear;
    float HalfWidth;
    float TurningRadius;
};

struct PathStep
{
    Pose At;
    float Curvature; // On the way here
    float Direction; // 1 forwards, -1 in reverse
};

struct ManoeuvreGoal
{
    Pose At;
    bool MayArriveInReverse = true;
};

/// A way for the rear axle to one of the goals, around all points that are blocked; empty when none was found.
std::vector<PathStep> PlanManoeuvre(const CarShape& car, const Pose& start, const std::vector<ManoeuvreGoal>& goals,
                                    float clearance, const std::function<bool(Vector2)>& isBlocked);
}
