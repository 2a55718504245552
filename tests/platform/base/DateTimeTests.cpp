/*
 * These tests pin down calendar arithmetic, the text forms of dates and time spans, and exact
 * decimal sums. Parsers are given both valid text, which mostly has to come back unchanged, and
 * malformed text, which has to yield an empty result instead of an exception.
 */
#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Autoryn;

TEST(DateTime, CalendarFieldsFollowTheTicks)
{
    // Two seconds before the end of a leap day, so that adding two crosses into March. Its day of
    // the year is 31 + 29 = 60.
    const DateTime leapDay(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(leapDay.Ticks(), 638'448'479'980'000'000);
    EXPECT_EQ(leapDay.DayOfWeek(), 4);
    EXPECT_EQ(leapDay.DayOfYear(), 60);
    EXPECT_EQ(leapDay.AddSeconds(2), DateTime(2024, 3, 1));
    // Going past either end of the calendar stops at that end, even for infinity, while a day that
    // does not exist throws.
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    EXPECT_EQ(leapDay.AddSeconds(std::numeric_limits<double>::infinity()).Year(), 9999);
    EXPECT_ANY_THROW(DateTime(2023, 2, 29));
}

TEST(DateTime, TextKeepsTheKind)
{
    // The virtual clock starts at 10:00 UTC, which is 06:30 at this offset.
    VirtualClock::Install(VirtualClock::DefaultStart(), -TimeSpan(3, 30, 0));
    EXPECT_EQ(DateTime::Now().ToText(), "2024-06-03T06:30:00.0000000-03:30");
    for (const char* text : {"0001-01-01T00:00:00.0000000", "2024-02-29T23:59:58.1234567Z", "2024-06-03T06:30:00.0000001-03:30"})
        EXPECT_EQ(DateTime::FromText(text).value().ToText(), text);

    // Saved in another time zone: the same instant, on this device's clock.
    EXPECT_EQ(DateTime::FromText("2024-06-03T12:00:00+02:00"), DateTime::Now());

    for (const char* text : {"", "2024-13-01", "2024-06-03T24:00:00", "2024-06-03T10:00:00.", "2024-06-03x"})
        EXPECT_FALSE(DateTime::FromText(text)) << text;
}

TEST(DateTime, ReadsAndWritesHttpDates)
{
    const char* header = "Sun, 06 Nov 1994 08:49:37 GMT";
    EXPECT_EQ(DateTime::FromHttpDate(header).value().ToUnixSeconds(), 784111777);
    EXPECT_EQ(DateTime::FromUnixSeconds(784111777).ToHttpDate(), header);
    EXPECT_FALSE(DateTime::FromHttpDate("Sun, 06 Now 1994 08:49:37 GMT"));
}

TEST(TimeSpan, TextRoundTrips)
{
    // 93784.5 seconds are one day (86400), two hours (7200), three minutes (180) and 4.5 seconds.
    EXPECT_EQ(TimeSpan::FromSeconds(93784.5).ToText(), "1.02:03:04.5000000");
    for (const char* text : {"00:00:00", "-00:00:01.0000001", "12.23:59:59"})
        EXPECT_EQ(TimeSpan::FromText(text).value().ToText(), text);
    // Hours stop at 23, and anything longer needs the day part in front.
    EXPECT_FALSE(TimeSpan::FromText("25:00:00"));
}

TEST(Decimal, SumsOfPricesStayExact)
{
    Decimal total;
    for (int purchase = 0; purchase < 10; ++purchase)
        total += Decimal::FromText("0.99").value();
    // Ten times 0.99 is exactly 9.90, and the text drops the last zero.
    EXPECT_EQ(total.ToText(), "9.9");
    EXPECT_EQ((total - 10).ToText(), "-0.1");
    EXPECT_EQ(Decimal::FromText("1e2"), Decimal(100));
    EXPECT_FALSE(Decimal::FromText("4,99"));
}
