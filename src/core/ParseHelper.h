#pragma once

#include "platform/base/Enum.h"

/// Turns the text cells of the configuration into values. A cell that is empty or malformed gives the fallback.
namespace Autoryn::Core::ParseHelper
{
using Cells = std::vector<std::string>;

std::string ParseId(std::string_view text);
int ParseInt(std::string_view text, int fallback = 0);
std::int64_t ParseLong(std::string_view text, std::int64_t fallback = 0);
std::uint64_t ParseULong(std::string_view text, std::uint64_t fallback = 0);
/// "," groups thousands, so "1,5" is 15. Also reads a trailing sign, "(3)" as -3, and the currency sign.
float ParseFloat(std::string_view text, float fallback = 0.0f);
/// "25" is 0.25. The fallback is in percent too.
float ParsePersent(std::string_view text, float fallback = 0.0f);
/// "yes", "no", "true" or "false", in any case.
bool ParseBool(std::string_view text, bool fallback = false);

/// Underscores and case are ignored, and names joined by "," combine as bits. Numbers are not names.
std::optional<int> TryParseEnumValue(const EnumTable& table, std::string_view text);

template <NamedEnum E>
E ParseEnumValue(std::string_view text, E fallback = E())
{
    return static_cast<E>(TryParseEnumValue(EnumTableOf<E>(), text).value_or(static_cast<int>(fallback)));
}

/// Parses each cell up to the last one that is not empty.
template <class Parse>
auto ParseList(Cells cells, Parse parse)
{
    while (!cells.empty() && cells.back().empty())
        cells.pop_back();
    std::vector<decltype(parse(std::string_view()))> values;
    for (const std::string& cell : cells)
        values.push_back(parse(cell));
    return values;
}

/// Splits at "," and ";".
std::vector<std::string> ParseIdList(std::string_view text);
std::vector<float> ParsePersentList(std::string_view text);
std::vector<float> ParseFloatList(Cells cells);
std::vector<std::int64_t> ParseLongList(Cells cells);
std::vector<std::uint64_t> ParseULongList(Cells cells);

template <NamedEnum E>
std::vector<E> ParseEnumValueList(Cells cells)
{
    return ParseList(std::move(cells), [](std::string_view cell) { return ParseEnumValue<E>(cell); });
}
}
