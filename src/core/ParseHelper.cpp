/*
 * Scalar parsers trim the text or hand it to a TryParse function, then put the fallback in place
 * of a missing number. The list parsers run those same functions over the cells through ParseList,
 * so a malformed cell takes the parser's default and does not end the list. Ids and percentages
 * arrive as one text and pass through SplitList first.
 */
#include "core/ParseHelper.h"

#include "core/KestrovLogger.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <charconv>

namespace Autoryn::Core::ParseHelper
{
namespace
{
Cells SplitList(std::string_view text)
{
    return SplitAny(text, ",;", SplitMode::SkipEmpty);
}

/// Rewrites the number styles of accounting in the plain one.
std::string WithLeadingSign(std::string_view text)
{
    constexpr std::string_view currencySign = "\xC2\xA4";
    // The sign goes before the trim, so that a space between it and the number goes too.
    const std::string number = Trim(Replace(text, currencySign, ""));
    // Passing both tests takes at least two characters, so the length below cannot wrap. "( 3 )"
    // gives "-3".
    if (number.starts_with('(') && number.ends_with(')'))
        return "-" + Trim(number.substr(1, number.size() - 2));
    if (number.ends_with('-') || number.ends_with('+'))
        return number.back() + number.substr(0, number.size() - 1);
    return number;
}
}

std::string ParseId(std::string_view text)
{
    return Trim(text);
}

int ParseInt(std::string_view text, int fallback)
{
    return TryParseInt(text).value_or(fallback);
}

std::int64_t ParseLong(std::string_view text, std::int64_t fallback)
{
    return TryParseLong(text).value_or(fallback);
}

std::uint64_t ParseULong(std::string_view text, std::uint64_t fallback)
{
    const std::string digits = Trim(text);
    const char* const end = digits.data() + digits.size();
    std::uint64_t value = 0;
    // from_chars accepts no leading plus, so it is stepped over.
    const auto result = std::from_chars(digits.data() + (digits.starts_with('+') ? 1 : 0), end, value);
    // The digits must fill the whole text: "12x" stops early and gives the fallback, as does a
    // number too large for 64 bits.
    return result.ec == std::errc() && result.ptr == end ? value : fallback;
}

float ParseFloat(std::string_view text, float fallback)
{
    if (text.empty())
        return fallback;
    if (const auto plain = TryParseFloat(text))
        return *plain;
    return TryParseFloat(WithLeadingSign(text)).value_or(fallback);
}

float ParsePersent(std::string_view text, float fallback)
{
    return TryParseFloat(text).value_or(fallback) / 100.0f;
}

bool ParseBool(std::string_view text, bool fallback)
{
    const std::string word = ToLower(Trim(text));
    if (word == "yes" || word == "no")
        return word == "yes";
    return TryParseBool(word).value_or(fallback);
}

std::optional<int> TryParseEnumValue(const EnumTable& table, std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    int combined = 0;
    for (const std::string& part : Split(Replace(text, "_", ""), ','))
    {
        const std::optional<int> value = table.Parse(Trim(part), true);
        // One unknown name voids the whole result, so no partial set of bits gets out.
        if (!value)
        {
            KestrovLogger::LogFormat("Enum {} not contains value {}", table.Name(), text);
            return std::nullopt;
        }
        // Names worth 1 and 4 give 5.
        combined |= *value;
    }
    return combined;
}

std::vector<std::string> ParseIdList(std::string_view text)
{
    return ParseList(SplitList(text), ParseId);
}

std::vector<float> ParsePersentList(std::string_view text)
{
    // A bare function pointer would lose the default fallback, and ParseList passes one argument.
    return ParseList(SplitList(text), [](std::string_view cell) { return ParsePersent(cell); });
}

std::vector<float> ParseFloatList(Cells cells)
{
    // Cells "1", "", "2", "" give 1, 0, 2.
    return ParseList(std::move(cells), [](std::string_view cell) { return ParseFloat(cell); });
}

std::vector<std::int64_t> ParseLongList(Cells cells)
{
    return ParseList(std::move(cells), [](std::string_view cell) { return ParseLong(cell); });
}

std::vector<std::uint64_t> ParseULongList(Cells cells)
{
    return ParseList(std::move(cells), [](std::string_view cell) { return ParseULong(cell); });
}
}
