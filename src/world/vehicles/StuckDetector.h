#pragma once

#include "platform/base/Vector.h"

namespace Autoryn::World
{
/// A vehicle is stuck when it falls out of the world, or its driver has tried both directions without moving it.
class StuckDetector
{
public:
    static constexpr float MaxStuckTime = 2.0f;

    /// Once in each physics step. It goes on answering true until the vehicle moves or `Reset` is called.
    bool Update(const Vector3& position, float speed, float verticalSpeed, float throttle);
    void Reset() { _forwardStuckTime = _backwardStuckTime = 0.0f; }

private:
    Vector3 _lastStuckPosition;
    float _forwardStuckTime = 0.0f;
    float _backwardStuckTime = 0.0f;
};
}
