/*
 * Converts durations and clock readings to and from ticks, calendar fields and text. Date ticks
 * count from the start of year 1, so `CalendarDay` and `TicksOf` shift by a fixed number of days
 * to use the std::chrono calendar, which counts from 1970. The parsers run one `FieldReader`
 * across the whole text and ask once, at the end, whether it succeeded. Conversions between local
 * time and UTC ask the current `Clock` for the offset at the time of the call, so their results
 * depend on the installed clock.
 */
#include "platform/base/DateTime.h"

#include "platform/base/Clock.h"
#include "platform/base/Error.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fmt/format.h>

namespace Autoryn
{
namespace
{

// Days from 1 January of year 1 to 1 January 1970.
constexpr int64_t DaysBeforeUnixEpoch = 719'162;
// The last tick of 31 December 9999.
constexpr int64_t MaxDateTicks = 3'652'059 * TimeSpan::TicksPerDay - 1;
constexpr std::array<std::string_view, 7> DayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> MonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// `ticks` must not be negative, or the division would round towards the following day; the
// `DateTime` constructors keep to that. Tick 0 gives day -719,162, which is 1 January of year 1.
std::chrono::year_month_day CalendarDay(int64_t ticks)
{
    return std::chrono::sys_days(std::chrono::days(ticks / TimeSpan::TicksPerDay - DaysBeforeUnixEpoch));
}

std::optional<int64_t> TicksOf(int year, int month, int day, int hour, int minute, int second)
{
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    if (!within(year, 1, 9999) || !within(month, 1, 12) || !within(day, 1, 31) || !within(hour, 0, 23) ||
        !within(minute, 0, 59) || !within(second, 0, 59))
        return std::nullopt;

    const std::chrono::year_month_day date = std::chrono::year(year) / month / day;
    // The range check lets day 31 through for every month, so 30 February is caught here.
    if (!date.ok())
        return std::nullopt;
    const int64_t days = std::chrono::sys_days(date).time_since_epoch().count() + DaysBeforeUnixEpoch;
    return days * TimeSpan::TicksPerDay + TimeSpan(hour, minute, second).Ticks();
}

/// Reads the fields of a date from left to right and remembers whether any of them was malformed.
class FieldReader
{
public:
    explicit FieldReader(std::string_view text) : _rest(text) {}

    bool Succeeded() const { return !_failed && _rest.empty(); }

    bool Skip(std::string_view literal)
    {
        if (!_rest.starts_with(literal))
            return false;
        _rest.remove_prefix(literal.size());
        return true;
    }

    void Expect(std::string_view literal) { _failed |= !Skip(literal); }

    int Number(int minDigits, int maxDigits)
    {
        int value = 0;
        int digits = 0;
        // Digits beyond `maxDigits` stay in the text and make the next read fail: with two
        // allowed, "123" gives 12 and leaves "3". The limit also keeps `value` from overflowing.
        for (; digits < maxDigits && AtDigit(); ++digits)
            value = value * 10 + TakeDigit();
        _failed |= digits < minDigits;
        return value;
    }

    int NumberAfter(std::string_view separator)
    {
        Expect(separator);
        return Number(2, 2);
    }

    /// The ticks of an optional ".fffffff"; digits finer than a tick are dropped.
    int64_t Fraction()
    {
        if (!Skip("."))
            return 0;
        _failed |= !AtDigit();
        int64_t ticks = 0;
        // The first digit is worth 1,000,000 ticks, so ".25" gives 2,000,000 + 500,000. After
        // seven digits the weight is 0: further digits are still consumed, as `Succeeded` needs an
        // empty rest, but add nothing.
        for (int64_t weight = TimeSpan::TicksPerSecond / 10; AtDigit(); weight /= 10)
            ticks += weight * TakeDigit();
        return ticks;
    }

    template <size_t Count>
    int OneOf(const std::array<std::string_view, Count>& names)
    {
        for (size_t index = 0; index < Count; ++index)
            if (Skip(names[index]))
                return static_cast<int>(index);
        _failed = true;
        return 0;
    }

private:
    bool AtDigit() const { return !_rest.empty() && _rest.front() >= '0' && _rest.front() <= '9'; }

    int TakeDigit()
    {
        const int digit = _rest.front() - '0';
        _rest.remove_prefix(1);
        return digit;
    }

    std::string_view _rest;
    bool _failed = false;
};

} // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds)
{
    if (std::isnan(milliseconds))
        return {};
    constexpr double limit = static_cast<double>(INT64_MAX / TicksPerMillisecond);
    // Clamping comes first so that neither the rounding nor the multiplication can overflow;
    // infinities end at the limits too. Rounding before multiplying gives whole milliseconds: 1.5
    // becomes 2, or 20,000 ticks.
    return FromTicks(std::llround(std::clamp(milliseconds, -limit, limit)) * TicksPerMillisecond);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const
{
    // The limit is moved to the other side of the comparison because adding first would already
    // overflow.
    if (other._ticks > 0 && _ticks > INT64_MAX - other._ticks)
        return MaxValue();
    if (other._ticks < 0 && _ticks < INT64_MIN - other._ticks)
        return FromTicks(INT64_MIN);
    return FromTicks(_ticks + other._ticks);
}

std::string TimeSpan::ToText() const
{
    // Negating the smallest value saturates to `MaxValue`, so the recursion goes one level deep at
    // most.
    if (_ticks < 0)
        return "-" + (-*this).ToText();

    std::string text = Days() > 0 ? fmt::format("{}.", Days()) : "";
    text += fmt::format("{:02}:{:02}:{:02}", Hours(), Minutes(), Seconds());
    if (const int64_t fraction = _ticks % TicksPerSecond)
        text += fmt::format(".{:07}", fraction);
    return text;
}

std::optional<TimeSpan> TimeSpan::FromText(std::string_view text)
{
    FieldReader reader(text);
    const bool negative = reader.Skip("-");
    int days = 0;
    // The first number is hours unless a "." follows, which makes it days: "1.02:03:04" is one day
    // and two hours. It may have eight digits to leave room for the days.
    int hours = reader.Number(1, 8);
    if (reader.Skip("."))
    {
        days = hours;
        hours = reader.Number(1, 2);
    }
    const int minutes = reader.NumberAfter(":");
    const int seconds = reader.NumberAfter(":");
    const int64_t fraction = reader.Fraction();
    // The bound on days keeps `days * TicksPerDay` within 64 bits; the additions below saturate by
    // themselves.
    if (!reader.Succeeded() || days > MaxValue().Days() || hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;

    const TimeSpan span = FromTicks(days * TicksPerDay) + TimeSpan(hours, minutes, seconds) + FromTicks(fraction);
    return negative ? -span : span;
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(std::clamp<int64_t>(ticks, 0, MaxDateTicks)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : _kind(kind)
{
    const std::optional<int64_t> ticks = TicksOf(year, month, day, hour, minute, second);
    if (!ticks)
        Fail("No such date: {}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
    _ticks = *ticks;
}

DateTime DateTime::UnixEpoch()
{
    return DateTime(DaysBeforeUnixEpoch * TimeSpan::TicksPerDay, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds)
{
    // Counts far outside the calendar saturate as a span and are then clamped by the constructor
    // to the first or last supported tick.
    return UnixEpoch().AddSeconds(static_cast<double>(seconds));
}

int64_t DateTime::ToUnixSeconds() const
{
    // Subtraction ignores the kind, so both sides must be UTC.
    return (ToUniversalTime() - UnixEpoch()).Ticks() / TimeSpan::TicksPerSecond;
}

DateTime DateTime::UtcNow()
{
    return Clock::Current().UtcNow();
}

DateTime DateTime::Now()
{
    return UtcNow().ToLocalTime();
}

int DateTime::Year() const
{
    return static_cast<int>(CalendarDay(_ticks).year());
}

int DateTime::Month() const
{
    return static_cast<int>(static_cast<unsigned>(CalendarDay(_ticks).month()));
}

int DateTime::Day() const
{
    return static_cast<int>(static_cast<unsigned>(CalendarDay(_ticks).day()));
}

int DateTime::DayOfYear() const
{
    return (*this - DateTime(Year(), 1, 1)).Days() + 1;
}

// Day 0 gives 1, Monday; the Unix epoch gives 719,163 % 7 = 4, Thursday. `DayNames` is indexed by
// this result and so starts with Sunday.
int DateTime::DayOfWeek() const
{
    // The calendar starts on a Monday.
    return static_cast<int>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::ToUniversalTime() const
{
    if (_kind == DateTimeKind::Utc)
        return *this;

    // The offset depends on the instant that is being sought; a second look settles it near a daylight-saving change.
    const Clock& clock = Clock::Current();
    const DateTime reading = WithKind(DateTimeKind::Utc);
    // Suppose the offset changes from +1 to +2 hours at 01:00 UTC and the local reading is 01:30.
    // The inner lookup at 01:30 UTC finds +2 and guesses 23:30 the day before; the lookup there
    // finds +1, which gives the right 00:30.
    return reading - clock.UtcOffset(reading - clock.UtcOffset(reading));
}

DateTime DateTime::ToLocalTime() const
{
    if (_kind == DateTimeKind::Local)
        return *this;
    // The shifted ticks still carry the old kind until they are relabelled.
    return (*this + Clock::Current().UtcOffset(WithKind(DateTimeKind::Utc))).WithKind(DateTimeKind::Local);
}

std::string DateTime::ToText() const
{
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}", Year(), Month(), Day(), Hour(), Minute(),
                                   Second(), _ticks % TimeSpan::TicksPerSecond);
    if (_kind == DateTimeKind::Utc)
        text += 'Z';
    else if (_kind == DateTimeKind::Local)
    {
        const TimeSpan offset = Clock::Current().UtcOffset(ToUniversalTime());
        // The sign is written separately because an offset of minus 30 minutes has 0 hours and
        // would lose it. Both parts of a negative offset are negative, -5 and -30 for -05:30,
        // hence the two `abs` calls.
        text +=
            fmt::format("{}{:02}:{:02}", offset.Ticks() < 0 ? '-' : '+', std::abs(offset.Hours()), std::abs(offset.Minutes()));
    }
    return text;
}

std::optional<DateTime> DateTime::FromText(std::string_view text)
{
    FieldReader reader(text);
    const int year = reader.Number(4, 4);
    const int month = reader.NumberAfter("-");
    const int day = reader.NumberAfter("-");

    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t fraction = 0;
    if (reader.Skip("T") || reader.Skip(" "))
    {
        hour = reader.Number(2, 2);
        minute = reader.NumberAfter(":");
        second = reader.NumberAfter(":");
        fraction = reader.Fraction();
    }

    const bool isUtc = reader.Skip("Z");
    std::optional<TimeSpan> offset;
    if (const bool east = reader.Skip("+"); east || reader.Skip("-"))
    {
        const int hours = reader.Number(2, 2);
        // `hours` is read in a statement of its own because the order in which arguments are
        // evaluated is not fixed, and the reader must move from left to right.
        const TimeSpan size(hours, reader.NumberAfter(":"), 0);
        offset = east ? size : -size;
    }

    const std::optional<int64_t> ticks = TicksOf(year, month, day, hour, minute, second);
    if (!reader.Succeeded() || !ticks || (isUtc && offset))
        return std::nullopt;

    const DateTime reading(*ticks + fraction, isUtc ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    // Subtracting the offset gives UTC, and `ToLocalTime` takes the unspecified kind as just that:
    // 12:00+02:00 becomes 10:00 UTC, then local time.
    return offset ? (reading - *offset).ToLocalTime() : reading;
}

std::string DateTime::ToHttpDate() const
{
    // An unspecified reading is printed unchanged as GMT, whereas `ToUniversalTime` would take it
    // as local.
    const DateTime utc = _kind == DateTimeKind::Local ? ToUniversalTime() : *this;
    return fmt::format("{}, {:02} {} {:04} {:02}:{:02}:{:02} GMT", DayNames[static_cast<size_t>(utc.DayOfWeek())], utc.Day(),
                       MonthNames[static_cast<size_t>(utc.Month() - 1)], utc.Year(), utc.Hour(), utc.Minute(), utc.Second());
}

std::optional<DateTime> DateTime::FromHttpDate(std::string_view text)
{
    FieldReader reader(text);
    // Only the presence of a known day name matters; the index is dropped and the date comes from
    // the other fields.
    reader.OneOf(DayNames);
    const int day = reader.NumberAfter(", ");
    reader.Expect(" ");
    const int month = reader.OneOf(MonthNames) + 1;
    reader.Expect(" ");
    const int year = reader.Number(4, 4);
    const int hour = reader.NumberAfter(" ");
    const int minute = reader.NumberAfter(":");
    const int second = reader.NumberAfter(":");
    reader.Expect(" GMT");

    const std::optional<int64_t> ticks = TicksOf(year, month, day, hour, minute, second);
    if (!reader.Succeeded() || !ticks)
        return std::nullopt;
    return DateTime(*ticks, DateTimeKind::Utc);
}

} // namespace Autoryn
