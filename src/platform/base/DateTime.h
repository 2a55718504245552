#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Autoryn
{

/// A signed duration in ticks of 100 ns. Arithmetic and conversions saturate instead of overflowing.
class TimeSpan
{
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : _ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond)
    {
    }

    static constexpr TimeSpan Zero() { return {}; }
    static constexpr TimeSpan MaxValue() { return FromTicks(INT64_MAX); }
    static constexpr TimeSpan FromTicks(int64_t ticks)
    {
        TimeSpan span;
        span._ticks = ticks;
        return span;
    }

    /// These round to whole milliseconds; NaN gives zero.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds) { return FromMilliseconds(seconds * 1000.0); }
    static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60.0); }
    static TimeSpan FromHours(double hours) { return FromSeconds(hours * 3600.0); }
    static TimeSpan FromDays(double days) { return FromSeconds(days * 86400.0); }

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    /// "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToText() const;
    static std::optional<TimeSpan> FromText(std::string_view text);

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const { return *this + -other; }
    TimeSpan operator-() const { return _ticks == INT64_MIN ? MaxValue() : FromTicks(-_ticks); }
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t _ticks = 0;
};

enum class DateTimeKind
{
    Unspecified,
    Utc,
    Local
};

/// A reading of a clock, in ticks of 100 ns since the start of year 1, within the years 1 to 9999.
/// Comparison and subtraction look at the ticks only: bring both sides to one kind first.
class DateTime
{
public:
    constexpr DateTime() = default;
    /// Ticks outside the supported years are clamped.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// Throws for a day or a time of day that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return {}; }
    static DateTime MaxValue() { return DateTime(INT64_MAX); }
    static DateTime UnixEpoch();
    static DateTime FromUnixSeconds(int64_t seconds);

    /// Readings of the installed `Clock`.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today() { return Now().Date(); }

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }

    int Year() const;
    int Month() const;
    int Day() const;
    /// 1 for the first of January.
    int DayOfYear() const;
    /// 0 for Sunday to 6 for Saturday.
    int DayOfWeek() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    int Millisecond() const { return TimeOfDay().Milliseconds(); }
    TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(_ticks % TimeSpan::TicksPerDay); }
    /// The midnight that starts this day.
    DateTime Date() const { return *this - TimeOfDay(); }

    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
    DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
    DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
    DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }

    DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }
    /// An unspecified reading is taken to be of the other kind.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    int64_t ToUnixSeconds() const;

    /// ISO 8601 with seven fraction digits, then "Z" (UTC), the offset (local) or nothing (unspecified).
    std::string ToText() const;
    /// The time of day and the fraction may be absent. A text with an offset gives the same instant in local time.
    static std::optional<DateTime> FromText(std::string_view text);

    /// "Sun, 06 Nov 1994 08:49:37 GMT", the form of HTTP headers.
    std::string ToHttpDate() const;
    static std::optional<DateTime> FromHttpDate(std::string_view text);

    DateTime operator+(TimeSpan span) const { return DateTime((TimeSpan::FromTicks(_ticks) + span).Ticks(), _kind); }
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    TimeSpan operator-(DateTime other) const { return TimeSpan::FromTicks(_ticks - other._ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    constexpr bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    constexpr auto operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

private:
    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

} // namespace Autoryn
