#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Autoryn
{
/// A value on its way into a text: a flag, a number or a string. An enum becomes its name.
class FormatValue
{
public:
    FormatValue() = default;
    FormatValue(bool value) : _value(value) {}
    FormatValue(char value) : _value(std::string(1, value)) {}
    FormatValue(float value) : _value(value) {}
    FormatValue(double value) : _value(value) {}
    FormatValue(const char* value) : _value(std::string(value)) {}
    FormatValue(std::string_view value) : _value(std::string(value)) {}
    FormatValue(std::string value) : _value(std::move(value)) {}

    template <std::integral T>
    FormatValue(T value) : _value(static_cast<int64_t>(value))
    {
    }

    template <class T>
    requires std::is_enum_v<T> FormatValue(T value) : _value(std::string(EnumName(value))) {}

    template <class T>
    requires requires(const T& value) { std::string(value.ToString()); }
    FormatValue(const T& value) : _value(std::string(value.ToString())) {}

    /// Flags read "True" or "False". Numbers follow `format`, the same in every locale, and round half away from zero:
    ///  - none or "G": 7 significant digits for a float, 15 for a double; "R": as many as it takes to read it back;
    ///  - "D2" padded digits, "F2" fixed decimals, "N0" grouped thousands, "P0" per cent, "X8" hexadecimal;
    ///  - a picture of "0", "#", ".", ",", "%" and literal text, such as "0.0" or "#,0";
    ///  - up to three pictures split by ";" for positive, negative and zero, such as "+0;-0;0". An empty one means the first.
    std::string ToString(std::string_view format = {}) const;

    bool operator==(const FormatValue&) const = default;

private:
    std::variant<std::string, bool, int64_t, float, double> _value;
};

/// One value as text, for example `ToText(seconds, "F2")`.
inline std::string ToText(const FormatValue& value, std::string_view format = {})
{
    return value.ToString(format);
}

/// Fills "{index[,width][:format]}" items; "{{" and "}}" are braces. Throws on a malformed pattern or a missing value.
std::string FormatValues(std::string_view pattern, std::span<const FormatValue> values);

/// For example `Format("{0}:{1:D2}", minutes, seconds)`. The pattern may come from content.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args)
{
    const FormatValue values[] = {FormatValue(args)..., FormatValue()};
    return FormatValues(pattern, std::span(values, sizeof...(Args)));
}
} // namespace Autoryn
