#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8 everywhere. A malformed byte reads as U+FFFD and is never an error.
namespace Autoryn::Utf8
{
constexpr char32_t Replacement = 0xFFFD;

/// Reads the code point at `offset`, which must be inside the text, and moves `offset` past it.
char32_t Next(std::string_view text, size_t& offset);
void Append(std::string& text, char32_t codePoint);
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);

/// The length in UTF-16 units, which is what limits and reading times count.
int Length(std::string_view text);
/// The longest prefix of at most `units` UTF-16 units. Never cuts inside a character.
std::string Truncate(std::string_view text, int units);

/// Case mapping covers the Latin and Cyrillic letters of the supported languages.
char32_t ToLower(char32_t codePoint);
char32_t ToUpper(char32_t codePoint);
} // namespace Autoryn::Utf8

namespace Autoryn
{
enum class SplitMode
{
    KeepEmpty,
    SkipEmpty,
};

inline constexpr std::string_view WhiteSpace = " \t\r\n\v\f";

std::string Trim(std::string_view text, std::string_view characters = WhiteSpace);
std::string TrimStart(std::string_view text, std::string_view characters = WhiteSpace);
std::string TrimEnd(std::string_view text, std::string_view characters = WhiteSpace);
/// Empty, or nothing but white space.
bool IsBlank(std::string_view text);

std::vector<std::string> Split(std::string_view text, char separator, SplitMode mode = SplitMode::KeepEmpty);
std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitMode mode = SplitMode::KeepEmpty);
/// Splits at any one of the given ASCII characters.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitMode mode = SplitMode::KeepEmpty);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

bool Contains(std::string_view text, std::string_view part);
/// Replaces every occurrence, left to right. An empty `from` matches nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Numbers are read the same way in every locale: white space around, an optional sign, and "." as the decimal point.
// Anything else, or a value out of range, gives nothing.
std::optional<int32_t> TryParseInt(std::string_view text);
std::optional<int64_t> TryParseLong(std::string_view text);
/// Also reads an exponent, "NaN" and "Infinity". "," groups thousands, so "1,5" is 15.
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
/// "true" or "false", in any case.
std::optional<bool> TryParseBool(std::string_view text);
} // namespace Autoryn
