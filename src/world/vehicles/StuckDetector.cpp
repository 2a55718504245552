/*
 * Adds up the time of strong throttle each way while the vehicle stays near one spot, and clears
 * both sums once it moves.
 */
#include "world/vehicles/StuckDetector.h"

#include "platform/scene/FrameTime.h"

namespace Autoryn::World
{
namespace
{
constexpr float MovedDistance = 0.5f;
constexpr float MovingSpeed = 0.5f / 3.6f;
constexpr float FallingSpeed = -30.0f;
constexpr float ForwardThrottle = 0.7f;
constexpr float BackwardThrottle = -0.5f;
constexpr float MinTimeEachWay = 0.75f;
}

bool StuckDetector::Update(const Vector3& position, float speed, float verticalSpeed, float throttle)
{
    if (Distance(position, _lastStuckPosition) >= MovedDistance || std::abs(speed) >= MovingSpeed)
    {
        // The spot changes only here, so slow creeping adds up to the half metre and counts as
        // moving.
        _lastStuckPosition = position;
        Reset();
    }
    else if (throttle > ForwardThrottle)
        _forwardStuckTime += FrameTime::FixedDelta;
    else if (throttle < BackwardThrottle)
        _backwardStuckTime += FrameTime::FixedDelta;

    // 0.75 s and 1 s are too little; 0.75 s and 1.25 s reach the total.
    const bool triedBothWays = std::min(_forwardStuckTime, _backwardStuckTime) >= MinTimeEachWay;
    return verticalSpeed < FallingSpeed || (triedBothWays && _forwardStuckTime + _backwardStuckTime >= MaxStuckTime);
}
}
