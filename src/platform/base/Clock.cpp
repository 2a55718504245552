/*
 * Supplies the current time and the offset from UTC, from the system or from a clock installed in
 * its place. Both sit in one Global, so code that asks Clock::Current follows an installed clock
 * without knowing of it.
 */
#include "platform/base/Clock.h"

#include "platform/base/Global.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace Autoryn
{
namespace
{

class DeviceClock final : public Clock
{
public:
    DateTime UtcNow() const override
    {
        using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
        const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
        return DateTime::UnixEpoch() + TimeSpan::FromTicks(sinceEpoch.count());
    }

    // Asks for the offset at the given instant, not at present, so a summer date keeps its
    // daylight saving time in winter. An offset of 19800 seconds becomes 330 minutes; a failed
    // conversion gives zero.
    TimeSpan UtcOffset(DateTime utc) const override
    {
        const std::time_t instant = utc.WithKind(DateTimeKind::Utc).ToUnixSeconds();
        std::tm local{};
        if (!localtime_r(&instant, &local))
            return {};
        // Saved dates carry the offset in whole minutes.
        return TimeSpan(0, static_cast<int>(local.tm_gmtoff / 60), 0);
    }
};

struct ClockState
{
    DeviceClock Device;
    std::shared_ptr<Clock> Installed;
};

Global<ClockState> State;

} // namespace

Clock& Clock::Current()
{
    // The reference does not keep an installed clock alive, so fetch it anew after Install.
    return State->Installed ? *State->Installed : State->Device;
}

void Clock::Install(std::shared_ptr<Clock> clock)
{
    State->Installed = std::move(clock);
}

VirtualClock::VirtualClock(DateTime utcNow, TimeSpan utcOffset) : _utcTicks(utcNow.Ticks()), _utcOffset(utcOffset) {}

std::shared_ptr<VirtualClock> VirtualClock::Install(DateTime utcNow, TimeSpan utcOffset)
{
    auto clock = std::make_shared<VirtualClock>(utcNow, utcOffset);
    Clock::Install(clock);
    return clock;
}

DateTime VirtualClock::DefaultStart()
{
    return DateTime(2024, 6, 3, 10, 0, 0, DateTimeKind::Utc);
}

void VirtualClock::AdvanceSeconds(double seconds)
{
    // Rounds to the nearest tick, so one step is off by half a tick at most.
    Advance(TimeSpan::FromTicks(std::llround(seconds * TimeSpan::TicksPerSecond)));
}

} // namespace Autoryn
