/*
 * Checks the text helpers: UTF-8 reading and cutting, splitting and case mapping, number parsing,
 * and number and pattern formatting. Most of the tests are tables of input and exact expected
 * output, and the edge cases in them define the behaviour that callers get. Numbers are read and
 * written with fixed separators, a point for decimals and a comma for groups.
 */
#include "platform/base/Enum.h"
#include "platform/base/Error.h"
#include "platform/base/Format.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
AUTORYN_ENUM(Fuel, Petrol, Diesel);

TEST(Utf8, CountsAndCutsInUtf16UnitsWithoutSplittingACharacter)
{
    const std::string text = "aя😀b";
    // The emoji takes two UTF-16 units and the other three characters one each. A cut at 3 would
    // fall inside the pair, so it moves back to 2.
    EXPECT_EQ(Utf8::Length(text), 5);
    EXPECT_EQ(Utf8::Truncate(text, 2), "aя");
    EXPECT_EQ(Utf8::Truncate(text, 3), "aя");
    EXPECT_EQ(Utf8::Truncate(text, 4), "aя😀");
    EXPECT_EQ(Utf8::Truncate(text, 9), text);
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(text)), text);
}

TEST(Utf8, ReadsMalformedBytesAsReplacements)
{
    EXPECT_EQ(Utf8::Decode("\xD1z"), U"\uFFFDz");
    // These three bytes would encode a surrogate, which UTF-8 forbids. The whole sequence becomes
    // one replacement, as does the unfinished one below.
    EXPECT_EQ(Utf8::Decode("\xED\xA0\x80"), U"\uFFFD");
    EXPECT_EQ(Utf8::Decode("\xF0\x9F"), U"\uFFFD");
}

TEST(Strings, SplitsReplacesAndMapsCase)
{
    using Parts = std::vector<std::string>;
    EXPECT_EQ(Split("a,,b,", ','), (Parts{"a", "", "b", ""}));
    EXPECT_EQ(Split("a<p><p>b", "<p>", SplitMode::SkipEmpty), (Parts{"a", "b"}));
    // What was put in is not searched again, or this would never end.
    EXPECT_EQ(Replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(Trim(" \t\n"), "");
    EXPECT_EQ(ToUpper("Ёжик élan ×"), "ЁЖИК ÉLAN ×");
    EXPECT_TRUE(EqualsIgnoreCase("ТАКСИ_1", "такси_1"));
    EXPECT_FALSE(EqualsIgnoreCase("taxi", "taxi1"));
}

TEST(Strings, ParsesWholeNumbersOnly)
{
    EXPECT_EQ(TryParseInt(" +42 "), 42);
    EXPECT_EQ(TryParseLong("-9223372036854775808"), INT64_MIN);
    // A comma groups digits and is dropped, so this is fifteen. One that comes first or after the
    // point is refused below.
    EXPECT_EQ(TryParseFloat("1,5"), 15.0f);
    EXPECT_EQ(TryParseFloat("-.5e1"), -5.0f);
    // 2147483648 is one more than an int can hold.
    for (const char* text : {"", "+-1", "1.0", "2147483648", "12x"})
        EXPECT_FALSE(TryParseInt(text)) << text;
    for (const char* text : {"", "inf", ",5", "1.5,0", "1e99", "0x10"})
        EXPECT_FALSE(TryParseFloat(text)) << text;
}

TEST(Format, Numbers)
{
    // Rounding works on the short decimal form, halves going away from zero: 2.675f is stored as
    // about 2.67499995 and still gives 2.68. In a pattern of three sections, an empty third one
    // leaves zero to the first ("+0"), while a quoted empty text prints nothing. The section is
    // chosen after rounding, so -0.2 counts as zero. INT64_MIN has no positive counterpart, so its
    // digits can't be had by negating it.
    const std::tuple<FormatValue, const char*, const char*> cases[] = {
        {0.1f, "", "0.1"},
        {4.99, "", "4.99"},
        {1e7f, "", "1E+07"},
        {0.00001, "", "1E-05"},
        {0.0f, "", "0"},
        {true, "", "True"},
        {NAN, "F2", "NaN"},
        {Fuel::Diesel, "", "Diesel"},
        {7, "D2", "07"},
        {-7, "D2", "-07"},
        {255, "X4", "00FF"},
        {1234567, "N0", "1,234,567"},
        {2.675f, "F2", "2.68"},
        {9.996, "F2", "10.00"},
        {-0.001, "F1", "0.0"},
        {0.5f, "F0", "1"},
        {0.256f, "P0", "26 %"},
        {0.04f, "0.0", "0.0"},
        {12.0f, "0.##", "12"},
        {5, "00", "05"},
        {1234.5, "#,0.0", "1,234.5"},
        {1234567, "# ### ##0", "1 234 567"},
        {0.5, "0%", "50%"},
        {3, "0' km'", "3 km"},
        {3, "+0;-0;", "+3"},
        {-3, "+0;-0;", "-3"},
        {0, "+0;-0;", "+0"},
        {0, "+0;-0;0", "0"},
        {-2, "+0;-0;0", "-2"},
        {3, "+0;'';''", "+3"},
        {-3, "+0;'';''", ""},
        {0, "+0;'';''", ""},
        {-0.2f, "+0;-0;none", "none"},
        {INT64_MIN, "D", "-9223372036854775808"},
        {16777216.0f, "R", "16777216"},
    };
    for (const auto& [value, format, expected] : cases)
        EXPECT_EQ(value.ToString(format), expected) << format;
}

TEST(Format, FillsItemsAndRefusesMalformedPatterns)
{
    // Widths count characters, not bytes: "я" is two bytes long and still gets two blanks, before
    // it for 3 and after it for -3. Doubled braces stand for one.
    EXPECT_EQ(Format("{1}:{0:D2} {{{2,3}|{2,-3}}}", 5, 2, "я"), "2:05 {  я|я  }");
    for (const char* pattern : {"{1}", "{", "}", "{x}", "{0,99999999}"})
        EXPECT_THROW(Format(pattern, 1), Error) << pattern;
}
}
}
