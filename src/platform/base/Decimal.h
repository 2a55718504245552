#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Autoryn
{

/// An exact amount with six decimal places, for real-money prices and their sums. Arithmetic saturates.
class Decimal
{
public:
    /// Its text is stored as a number, not as a string.
    static constexpr bool IsNumber = true;

    constexpr Decimal() = default;
    constexpr Decimal(int whole) : _millionths(whole * Scale) {}

    /// Rounds to the nearest millionth; NaN gives zero.
    static Decimal FromDouble(double value);
    double ToDouble() const { return static_cast<double>(_millionths) / Scale; }
    float ToFloat() const { return static_cast<float>(ToDouble()); }

    /// The shortest exact form: "0", "4.99", "-0.5".
    std::string ToText() const;
    /// Accepts any JSON number.
    static std::optional<Decimal> FromText(std::string_view text);

    Decimal operator+(Decimal other) const { return FromMillionths(_millionths + other._millionths); }
    Decimal operator-(Decimal other) const { return FromMillionths(_millionths - other._millionths); }
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }
    constexpr auto operator<=>(const Decimal&) const = default;

private:
    static constexpr int64_t Scale = 1'000'000;

    static Decimal FromMillionths(int64_t millionths);

    int64_t _millionths = 0;
};

} // namespace Autoryn
