/*
 * Adds up elapsed seconds and calls a function once they reach the period, then either starts
 * again from zero or keeps the excess for later updates.
 */
#include "economy/core/RepeatedAction.h"

#include <limits>

namespace Autoryn::Economy
{
namespace
{
constexpr float MaxBacklogPeriods = 10.0f;
}

RepeatedAction::RepeatedAction(Action action, float period, float startTime, bool useOverflow)
{
    Initialize(std::move(action), period, startTime, useOverflow);
}

void RepeatedAction::Initialize(Action action, float period, float startTime, bool useOverflow)
{
    _action = std::move(action);
    _period = period;
    _useOverflow = useOverflow;
    // With overflow, a period of 2 and a start of 50 give a ratio of 25, above 10, so the time
    // begins at 20.
    const bool isCapped = useOverflow && startTime > period && startTime / period > MaxBacklogPeriods;
    _currentTime = isCapped ? MaxBacklogPeriods * period : startTime;
}

void RepeatedAction::UpdateTime(float deltaTime)
{
    _currentTime += deltaTime;
    if (!(_currentTime >= _period))
        return;
    // The time is settled before the action runs, so an action that calls Initialize keeps the
    // values it sets.
    _currentTime = _useOverflow ? _currentTime - _period : 0.0f;
    if (const Action action = _action) // A copy: it may dispose this object
        action();
}

void RepeatedAction::Dispose()
{
    _period = std::numeric_limits<float>::max();
    _action = nullptr;
}
}
