/*
 * Reads and writes UTF-8 and builds the text helpers on that. Decoding, measuring, truncating and
 * case work loop over Utf8::Next, which moves the offset by at least one byte a call, so they end
 * on malformed input too. Trimming, splitting, searching and replacing compare plain bytes and
 * decode nothing. The number parsers strip the text and leave the conversion to from_chars, with
 * an empty optional for a failure. Nothing is kept between calls.
 */
#include "platform/base/Strings.h"

#include <charconv>
#include <limits>

namespace Autoryn::Utf8
{
// The lead byte gives the number of tail bytes, and each of those adds six bits. E2 82 AC has two:
// 0xE2 & 0x0F is 2, then 0x82, then 0x20AC, the euro sign.
char32_t Next(std::string_view text, size_t& offset)
{
    const auto lead = static_cast<unsigned char>(text[offset++]);
    if (lead < 0x80)
        return lead;
    // 0x80 to 0xBF are tail bytes without a lead, 0xC0 and 0xC1 could only start overlong forms,
    // and above 0xF4 lies nothing in Unicode. Only this one byte is consumed.
    if (lead < 0xC2 || lead > 0xF4)
        return Replacement;

    const int tailLength = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t codePoint = lead & (0x3F >> tailLength);
    for (int i = 0; i < tailLength; ++i)
    {
        // The byte that breaks the sequence is not consumed, so it is read as the next character:
        // E2 41 gives U+FFFD and then "A".
        if (offset >= text.size() || (text[offset] & 0xC0) != 0x80)
            return Replacement;
        codePoint = codePoint << 6 | (text[offset++] & 0x3F);
    }

    // The smallest code point that needs each tail length. E0 80 80 decodes to 0, below 0x800, so
    // the whole sequence becomes a single U+FFFD.
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    const bool isSurrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < smallest[tailLength] || codePoint > 0x10FFFF || isSurrogate ? Replacement : codePoint;
}

void Append(std::string& text, char32_t codePoint)
{
    if (codePoint < 0x80)
    {
        text += static_cast<char>(codePoint);
        return;
    }
    constexpr unsigned leadBits[] = {0, 0xC0, 0xE0, 0xF0};
    const int tailLength = codePoint >= 0x10000 ? 3 : codePoint >= 0x800 ? 2 : 1;
    text += static_cast<char>(leadBits[tailLength] | codePoint >> (6 * tailLength));
    for (int i = tailLength - 1; i >= 0; --i)
        text += static_cast<char>(0x80 | (codePoint >> (6 * i) & 0x3F));
}

std::u32string Decode(std::string_view text)
{
    std::u32string codePoints;
    for (size_t offset = 0; offset < text.size();)
        codePoints += Next(text, offset);
    return codePoints;
}

std::string Encode(std::u32string_view codePoints)
{
    std::string text;
    for (const char32_t codePoint : codePoints)
        Append(text, codePoint);
    return text;
}

int Length(std::string_view text)
{
    int units = 0;
    for (size_t offset = 0; offset < text.size();)
        units += Next(text, offset) > 0xFFFF ? 2 : 1;
    return units;
}

std::string Truncate(std::string_view text, int units)
{
    size_t end = 0;
    // `end` follows `offset` only in the loop's increment, which the break skips, so it stays
    // before the character that did not fit. With one unit left, a character above U+FFFF is
    // dropped whole.
    for (size_t offset = 0; offset < text.size(); end = offset)
    {
        units -= Next(text, offset) > 0xFFFF ? 2 : 1;
        if (units < 0)
            break;
    }
    return std::string(text.substr(0, end));
}

namespace
{
/// A run of capitals whose small letters lie at a fixed distance.
struct CaseRange
{
    char32_t FirstUpper;
    char32_t LastUpper;
    char32_t FirstLower;
};

// The Latin capitals are split around U+00D7, the multiplication sign, which has no small letter.
// Ÿ has a range of its own because its small letter lies far from it, at U+00FF.
constexpr CaseRange CaseRanges[] = {
    {U'A', U'Z', U'a'}, {U'À', U'Ö', U'à'}, {U'Ø', U'Þ', U'ø'}, {U'Œ', U'Œ', U'œ'},
    {U'Ÿ', U'Ÿ', U'ÿ'}, {U'Ѐ', U'Џ', U'ѐ'}, {U'А', U'Я', U'а'},
};
} // namespace

char32_t ToLower(char32_t codePoint)
{
    for (const CaseRange& range : CaseRanges)
        if (codePoint >= range.FirstUpper && codePoint <= range.LastUpper)
            return codePoint - range.FirstUpper + range.FirstLower;
    return codePoint;
}

char32_t ToUpper(char32_t codePoint)
{
    // The first test keeps the unsigned subtraction from wrapping for code points below the range.
    for (const CaseRange& range : CaseRanges)
        if (codePoint >= range.FirstLower && codePoint - range.FirstLower <= range.LastUpper - range.FirstUpper)
            return codePoint - range.FirstLower + range.FirstUpper;
    return codePoint;
}
} // namespace Autoryn::Utf8

namespace Autoryn
{
namespace
{
std::string_view SkipStart(std::string_view text, std::string_view characters)
{
    const size_t first = text.find_first_not_of(characters);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view SkipEnd(std::string_view text, std::string_view characters)
{
    // When nothing else is in the text, npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

// After the last separator `end` is npos, and substr cuts the huge length down to the rest of the
// text. "a,,b" gives "a", "" and "b", or without the empty part under SkipEmpty. An empty text
// gives one empty part or none.
template <class Finder>
std::vector<std::string> SplitWith(std::string_view text, size_t separatorLength, SplitMode mode, Finder findFrom)
{
    std::vector<std::string> parts;
    for (size_t start = 0;;)
    {
        const size_t end = findFrom(start);
        const std::string_view part = text.substr(start, end - start);
        if (!part.empty() || mode == SplitMode::KeepEmpty)
            parts.emplace_back(part);
        if (end == std::string_view::npos)
            return parts;
        start = end + separatorLength;
    }
}

// Malformed bytes come out as an encoded U+FFFD, three bytes each, so the result can outgrow the
// reserved size.
std::string MapCase(std::string_view text, char32_t (*map)(char32_t))
{
    std::string result;
    result.reserve(text.size());
    for (size_t offset = 0; offset < text.size();)
        Utf8::Append(result, map(Utf8::Next(text, offset)));
    return result;
}

/// The text without the white space and the plus sign, which `from_chars` refuses.
std::string_view NumberText(std::string_view text)
{
    text = SkipEnd(SkipStart(text, WhiteSpace), WhiteSpace);
    // "+-5" keeps its plus and is refused; without it the text would read as -5.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    return text;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it can't use, so "12a" is refused only by
    // the check on `stop`. Empty text is an error already.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

template <class T>
std::optional<T> ParseReal(std::string_view text)
{
    text = NumberText(text);
    if (text == "NaN")
        return std::numeric_limits<T>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<T>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<T>::infinity();
    // from_chars would also take spellings such as "inf" and "nan", so other letters are turned
    // away here.
    if (text.find_first_not_of("0123456789+-.,eE") != std::string_view::npos)
        return std::nullopt;

    // A group separator stands after a digit of the whole part.
    const size_t firstDigit = text.find_first_of("0123456789");
    // Without a point or exponent this is npos, and the whole part runs to the end. "1,234.5"
    // becomes "1234.5", while the comma in "1.5,0" or ",5" stays and makes the parse fail.
    const size_t wholeEnd = text.find_first_of(".eE");
    std::string digits;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ',' || i < firstDigit || i > wholeEnd)
            digits += text[i];
    return ParseWhole<T>(digits);
}
} // namespace

std::string Trim(std::string_view text, std::string_view characters)
{
    return std::string(SkipEnd(SkipStart(text, characters), characters));
}

std::string TrimStart(std::string_view text, std::string_view characters)
{
    return std::string(SkipStart(text, characters));
}

std::string TrimEnd(std::string_view text, std::string_view characters)
{
    return std::string(SkipEnd(text, characters));
}

bool IsBlank(std::string_view text)
{
    return SkipStart(text, WhiteSpace).empty();
}

std::vector<std::string> Split(std::string_view text, char separator, SplitMode mode)
{
    return SplitWith(text, 1, mode, [&](size_t start) { return text.find(separator, start); });
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitMode mode)
{
    // An empty separator would be found at `start` again and again without moving on, so it counts
    // as not found and the text stays one part.
    return SplitWith(text, separator.size(), mode,
                     [&](size_t start) { return separator.empty() ? std::string_view::npos : text.find(separator, start); });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitMode mode)
{
    return SplitWith(text, 1, mode, [&](size_t start) { return text.find_first_of(separators, start); });
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
            text += separator;
        text += parts[i];
    }
    return text;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    for (size_t found = 0; !from.empty() && (found = text.find(from)) != std::string_view::npos;)
    {
        result.append(text.substr(0, found)).append(to);
        // The search goes on behind the match and never looks at what was put in: "aaa" with "aa"
        // replaced by "b" gives "ba".
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

std::string ToLower(std::string_view text)
{
    return MapCase(text, Utf8::ToLower);
}

std::string ToUpper(std::string_view text)
{
    return MapCase(text, Utf8::ToUpper);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    size_t inA = 0;
    size_t inB = 0;
    while (inA < a.size() && inB < b.size())
        if (Utf8::ToLower(Utf8::Next(a, inA)) != Utf8::ToLower(Utf8::Next(b, inB)))
            return false;
    // Both must be used up, or a text would equal its own prefix.
    return inA == a.size() && inB == b.size();
}

std::optional<int32_t> TryParseInt(std::string_view text)
{
    return ParseWhole<int32_t>(NumberText(text));
}

std::optional<int64_t> TryParseLong(std::string_view text)
{
    return ParseWhole<int64_t>(NumberText(text));
}

std::optional<float> TryParseFloat(std::string_view text)
{
    return ParseReal<float>(text);
}

std::optional<double> TryParseDouble(std::string_view text)
{
    return ParseReal<double>(text);
}

std::optional<bool> TryParseBool(std::string_view text)
{
    const std::string word = ToLower(Trim(text));
    if (word == "true" || word == "false")
        return word == "true";
    return std::nullopt;
}
} // namespace Autoryn
