#include "platform/base/Timers.h"

#include "platform/base/Global.h"
#include "platform/base/Log.h"

namespace Autoryn::Timers
{
namespace
{
struct Schedule
{
    double Now = 0.0;
    Event<> Frame;
    /// Each timer is an event with one listener, which gives it an ordinary connection.
    std::multimap<double, std::unique_ptr<Event<>>> Due;
};

Global<Schedule> schedule;
}

Connection After(double seconds, std::function<void()> action)
{
    std::erase_if(schedule->Due, [](const auto& timer) { return !timer.second->HasListeners(); });
    const double due = schedule->Now + (seconds > 0.0 ? seconds : 0.0);
    return schedule->Due.emplace(due, std::make_unique<Event<>>())->second->Connect(std::move(action));
}

Connection EveryFrame(std::function<void()> action)
{
    return schedule->Frame.Connect([action = std::move(action)] { Guarded(action); });
}

void Advance(double realSeconds)
{
    schedule->Now += realSeconds;

    // Taken out first, so that a timer set by one of these waits for the next frame.
    std::vector<std::unique_ptr<Event<>>> ripe;
    auto& due = schedule->Due;
    while (!due.empty() && due.begin()->first <= schedule->Now)
        ripe.push_back(std::move(due.extract(due.begin()).mapped()));
    for (const auto& timer : ripe)
        Guarded([&] { timer->Raise(); });
    schedule->Frame.Raise();
}

double Now()
{
    return schedule->Now;
}
}
