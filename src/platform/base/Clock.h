#pragma once

#include "platform/base/DateTime.h"

#include <atomic>
#include <memory>

namespace Autoryn
{

/// The wall clock and the time zone behind `DateTime::UtcNow` and `DateTime::Now`.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual DateTime UtcNow() const = 0;
    /// Local time minus UTC at the given instant.
    virtual TimeSpan UtcOffset(DateTime utc) const = 0;

    /// The device's clock, unless another one was installed since the globals were last reset.
    static Clock& Current();
    /// Null goes back to the device's clock.
    static void Install(std::shared_ptr<Clock> clock);
};

/// A clock that moves only when told to, for tests and repeatable runs.
class VirtualClock final : public Clock
{
public:
    explicit VirtualClock(DateTime utcNow = DefaultStart(), TimeSpan utcOffset = {});

    /// Makes a virtual clock and installs it.
    static std::shared_ptr<VirtualClock> Install(DateTime utcNow = DefaultStart(), TimeSpan utcOffset = {});
    /// Monday, 3 June 2024, 10:00 UTC.
    static DateTime DefaultStart();

    DateTime UtcNow() const override { return DateTime(_utcTicks, DateTimeKind::Utc); }
    TimeSpan UtcOffset(DateTime) const override { return _utcOffset; }

    void SetUtcNow(DateTime utcNow) { _utcTicks = utcNow.Ticks(); }
    void SetUtcOffset(TimeSpan utcOffset) { _utcOffset = utcOffset; }
    void Advance(TimeSpan span) { SetUtcNow(UtcNow() + span); }
    /// Keeps fractions of a millisecond, so that frame times add up.
    void AdvanceSeconds(double seconds);

private:
    std::atomic<int64_t> _utcTicks; // Workers may read the clock.
    TimeSpan _utcOffset;
};

} // namespace Autoryn
