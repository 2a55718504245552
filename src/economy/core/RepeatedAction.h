#pragma once

#include "platform/base/Ref.h"

#include <functional>

namespace Autoryn::Economy
{
namespace TimeHelper
{
constexpr int SECONDS_IN_HOUR = 3600;
}

/// Anything that advances with game time.
class ITimeDependent : public virtual Object
{
public:
    /// `deltaTime` is the seconds since the previous call.
    virtual void UpdateTime(float deltaTime) = 0;
};

/// Runs an action every so many seconds of game time, at most once per update.
class RepeatedAction : public ITimeDependent
{
public:
    using Action = std::function<void()>;

    explicit RepeatedAction(float period) : RepeatedAction(nullptr, period) {}
    /// The first update runs the action.
    RepeatedAction(Action action, float period) : RepeatedAction(std::move(action), period, period, false) {}
    RepeatedAction(Action action, float period, float startTime, bool useOverflow);

    /// With overflow, the seconds beyond the period carry over, so a backlog is worked off one run per update.
    void Initialize(Action action, float period, float startTime, bool useOverflow);
    void UpdateTime(float deltaTime) override;
    /// The action never runs again.
    void Dispose();

    float Period() const { return _period; }
    float TimePassed() const { return _currentTime; }
    /// Negative while there is a backlog.
    float TimeRemaining() const { return _period - _currentTime; }

private:
    Action _action;
    float _period = 0.0f;
    float _currentTime = 0.0f;
    bool _useOverflow = false;
};
}
