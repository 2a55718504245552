#include "platform/base/Format.h"

#include "platform/base/Error.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <utility>

namespace Autoryn
{
namespace
{
/// A number as decimal digits: 0.Digits times ten to the power of Point. Zero has no digits.
struct DecimalDigits
{
    bool IsNegative = false;
    std::string Digits;
    int Point = 0;

    static DecimalDigits OfInteger(int64_t value)
    {
        DecimalDigits number{value < 0, TrimStart(std::to_string(value), "-"), 0};
        number.Point = static_cast<int>(number.Digits.size());
        number.DropTrailingZeros();
        return number;
    }

    /// From a text of the form "-1.234e+05".
    static DecimalDigits OfScientific(std::string_view text)
    {
        const size_t exponent = text.find('e');
        DecimalDigits number{text.starts_with('-'), Replace(TrimStart(text.substr(0, exponent), "-"), ".", ""),
                             TryParseInt(text.substr(exponent + 1)).value_or(0) + 1};
        number.DropTrailingZeros();
        return number;
    }

    bool IsZero() const { return Digits.empty(); }

    void RoundToDecimals(int decimals)
    {
        const int keep = Point + decimals;
        if (keep >= static_cast<int>(Digits.size()))
            return;
        const bool roundsUp = keep >= 0 && Digits[keep] >= '5';
        Digits.resize(std::max(keep, 0));
        if (roundsUp)
        {
            Digits = TrimEnd(Digits, "9");
            if (Digits.empty())
            {
                Digits = "0";
                ++Point;
            }
            ++Digits.back();
        }
        DropTrailingZeros();
    }

    std::string Whole(int minimumDigits) const
    {
        std::string whole;
        for (int i = std::min(Point - minimumDigits, 0); i < Point; ++i)
            whole += DigitAt(i);
        return whole;
    }

    std::string Fraction(int minimumDigits) const
    {
        std::string fraction;
        for (int i = Point; i < std::max(static_cast<int>(Digits.size()), Point + minimumDigits); ++i)
            fraction += DigitAt(i);
        return fraction;
    }

    std::string Sign() const { return IsNegative && !IsZero() ? "-" : ""; }

    void ScaleToPercent() { Point += IsZero() ? 0 : 2; }

private:
    char DigitAt(int index) const { return index >= 0 && index < static_cast<int>(Digits.size()) ? Digits[index] : '0'; }

    void DropTrailingZeros()
    {
        Digits = TrimEnd(Digits, "0");
        if (Digits.empty())
            Point = 0;
    }
};

std::string Grouped(std::string whole)
{
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(at, ",");
    return whole;
}

std::string WithPoint(const std::string& fraction)
{
    return fraction.empty() ? fraction : "." + fraction;
}

std::string Fixed(DecimalDigits number, int decimals, bool isGrouped)
{
    number.RoundToDecimals(decimals);
    const std::string whole = number.Whole(1);
    return number.Sign() + (isGrouped ? Grouped(whole) : whole) + WithPoint(number.Fraction(decimals));
}

std::string General(DecimalDigits number, int significantDigits)
{
    number.RoundToDecimals(significantDigits - number.Point);
    const int exponent = number.Point - 1;
    if (exponent > -5 && exponent < significantDigits)
        return number.Sign() + number.Whole(1) + WithPoint(number.Fraction(0));
    return fmt::format("{}{}{}E{:+03}", number.Sign(), number.Digits[0], WithPoint(number.Digits.substr(1)), exponent);
}

/// One section of a custom format, taken apart.
struct Picture
{
    /// The literal text before each digit place of the whole part.
    std::vector<std::string> BeforeWholePlaces;
    /// The literal text between the whole part and the point.
    std::string BeforePoint;
    /// The literal text after the point, or after the whole part when there is no point.
    std::string Suffix;
    int MinimumWhole = 0;
    int MinimumDecimals = 0;
    int MaximumDecimals = 0;
    bool HasPoint = false;
    bool IsGrouped = false;
    bool IsPercent = false;

    explicit Picture(std::string_view text)
    {
        for (size_t i = 0; i < text.size(); ++i)
        {
            const char symbol = text[i];
            if (symbol == '0' || symbol == '#')
                AddPlace(symbol == '0');
            else if (symbol == '.' && !HasPoint)
            {
                HasPoint = true;
                BeforePoint = std::exchange(Suffix, {});
            }
            else if (symbol == ',' && !BeforeWholePlaces.empty() && !HasPoint)
                IsGrouped = true;
            else if (symbol == '\\' && i + 1 < text.size())
                Suffix += text[++i];
            else if (symbol == '\'' || symbol == '"')
            {
                const size_t end = std::min(text.find(symbol, i + 1), text.size());
                Suffix += text.substr(i + 1, end - i - 1);
                i = end;
            }
            else
            {
                IsPercent |= symbol == '%';
                Suffix += symbol;
            }
        }
    }

    DecimalDigits Fit(DecimalDigits number) const
    {
        if (IsPercent)
            number.ScaleToPercent();
        number.RoundToDecimals(MaximumDecimals);
        return number;
    }

    std::string Draw(const DecimalDigits& number) const
    {
        const std::string whole = number.Whole(MinimumWhole);
        const int digits = static_cast<int>(whole.size());
        const int places = static_cast<int>(BeforeWholePlaces.size());
        std::string text = places > 0 ? BeforeWholePlaces.front() : BeforePoint;
        if (places == 0 && !HasPoint)
            return Suffix;

        // Positions count from the point; digits that have no place go to the first one.
        for (int position = std::max(digits, places); position > 0; --position)
        {
            if (position < places)
                text += BeforeWholePlaces[places - position];
            if (position > digits)
                continue;
            text += whole[digits - position];
            if (IsGrouped && position > 1 && position % 3 == 1)
                text += ',';
        }
        return text + (places > 0 ? BeforePoint : "") + WithPoint(number.Fraction(MinimumDecimals)) + Suffix;
    }

private:
    void AddPlace(bool isRequired)
    {
        if (HasPoint)
        {
            ++MaximumDecimals;
            if (isRequired)
                MinimumDecimals = MaximumDecimals;
            return;
        }
        BeforeWholePlaces.push_back(std::exchange(Suffix, {}));
        if (isRequired || MinimumWhole > 0)
            ++MinimumWhole;
    }
};

std::string Custom(const DecimalDigits& number, std::string_view format)
{
    std::vector<std::string> sections = Split(format, ';');
    sections.resize(3);
    const bool usesNegativeSection = number.IsNegative && !sections[1].empty();
    const Picture picture(sections[usesNegativeSection ? 1 : 0]);
    const DecimalDigits fitted = picture.Fit(number);
    if (fitted.IsZero())
        return Picture(sections[sections[2].empty() ? 0 : 2]).Draw(fitted);
    return (usesNegativeSection ? "" : fitted.Sign()) + picture.Draw(fitted);
}

/// A letter with at most two digits of precision, such as "F2".
bool IsStandard(std::string_view format)
{
    return format.size() <= 3 && std::isalpha(static_cast<unsigned char>(format[0])) != 0 &&
           format.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

std::string FormatDigits(DecimalDigits number, std::string_view format, int significantDigits)
{
    if (format.empty())
        return General(number, significantDigits);
    if (!IsStandard(format))
        return Custom(number, format);

    const std::optional<int> precision = TryParseInt(format.substr(1));
    switch (std::toupper(format[0]))
    {
    case 'D': number.RoundToDecimals(0); return number.Sign() + number.Whole(std::max(precision.value_or(1), 1));
    case 'F': return Fixed(number, precision.value_or(2), false);
    case 'N': return Fixed(number, precision.value_or(2), true);
    case 'P': number.ScaleToPercent(); return Fixed(number, precision.value_or(2), true) + " %";
    case 'G': return General(number, precision.value_or(0) > 0 ? *precision : significantDigits);
    default: Fail("Unknown number format \"{}\"", format);
    }
}

std::string FormatInteger(int64_t value, std::string_view format)
{
    if (format.empty())
        return std::to_string(value);
    if (IsStandard(format) && std::toupper(format[0]) == 'X')
    {
        const std::string digits =
            fmt::format("{:0{}x}", static_cast<uint64_t>(value), TryParseInt(format.substr(1)).value_or(1));
        return format[0] == 'X' ? ToUpper(digits) : digits;
    }
    return FormatDigits(DecimalDigits::OfInteger(value), format, 19);
}

template <class T>
std::string FormatReal(T value, std::string_view format, int significantDigits)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (format == "R" || format == "r")
    {
        char buffer[32];
        const char* end = std::to_chars(buffer, std::end(buffer), value, std::chars_format::scientific).ptr;
        return General(DecimalDigits::OfScientific(std::string_view(buffer, end)), 17);
    }
    return FormatDigits(DecimalDigits::OfScientific(fmt::format("{:.{}e}", value, significantDigits - 1)), format,
                        significantDigits);
}

/// `item` is the text between the braces.
std::string FormatItem(std::string_view item, std::span<const FormatValue> values, std::string_view pattern)
{
    constexpr int maxWidth = 1000;
    const size_t colon = item.find(':');
    const std::string_view head = item.substr(0, colon);
    const size_t comma = head.find(',');
    const std::optional<int> index = TryParseInt(head.substr(0, comma));
    const std::optional<int> width = comma == std::string_view::npos ? 0 : TryParseInt(head.substr(comma + 1));
    if (!index || *index < 0 || static_cast<size_t>(*index) >= values.size() || !width || *width < -maxWidth || *width > maxWidth)
        Fail("Cannot fill item \"{}\" of the format \"{}\"", item, pattern);

    const std::string text = values[*index].ToString(colon == std::string_view::npos ? "" : item.substr(colon + 1));
    const std::string padding(std::max(std::abs(*width) - Utf8::Length(text), 0), ' ');
    return *width < 0 ? text + padding : padding + text;
}
} // namespace

std::string FormatValue::ToString(std::string_view format) const
{
    if (const auto* integer = std::get_if<int64_t>(&_value))
        return FormatInteger(*integer, format);
    if (const auto* single = std::get_if<float>(&_value))
        return FormatReal(*single, format, 7);
    if (const auto* real = std::get_if<double>(&_value))
        return FormatReal(*real, format, 15);
    if (const auto* flag = std::get_if<bool>(&_value))
        return *flag ? "True" : "False";
    return std::get<std::string>(_value);
}

std::string FormatValues(std::string_view pattern, std::span<const FormatValue> values)
{
    std::string text;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        const char symbol = pattern[i];
        if (symbol != '{' && symbol != '}')
            text += symbol;
        else if (i + 1 < pattern.size() && pattern[i + 1] == symbol)
            text += pattern[i++];
        else
        {
            const size_t end = pattern.find('}', i);
            if (symbol == '}' || end == std::string_view::npos)
                Fail("Unbalanced brace in the format \"{}\"", pattern);
            text += FormatItem(pattern.substr(i + 1, end - i - 1), values, pattern);
            i = end;
        }
    }
    return text;
}
} // namespace Autoryn
