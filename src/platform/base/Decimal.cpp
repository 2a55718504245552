/*
 * Converts amounts held as whole millionths to and from doubles and text. Parsing goes through
 * `FromDouble`, and both it and the arithmetic end in `FromMillionths`, whose clamp keeps the next
 * sum from overflowing.
 */
#include "platform/base/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace Autoryn
{
namespace
{

// Small enough that the sum of two amounts cannot overflow.
constexpr int64_t MaxMillionths = 4'000'000'000'000'000'000;

} // namespace

Decimal Decimal::FromMillionths(int64_t millionths)
{
    Decimal result;
    result._millionths = std::clamp(millionths, -MaxMillionths, MaxMillionths);
    return result;
}

Decimal Decimal::FromDouble(double value)
{
    if (std::isnan(value))
        return {};
    constexpr auto limit = static_cast<double>(MaxMillionths);
    // Clamping precedes rounding because `llround` has no defined result for values beyond 64
    // bits.
    return FromMillionths(std::llround(std::clamp(value * Scale, -limit, limit)));
}

std::string Decimal::ToText() const
{
    const int64_t size = std::abs(_millionths);
    // The sign is written separately, since -0.5 has a whole part of 0.
    std::string text = fmt::format("{}{}", _millionths < 0 ? "-" : "", size / Scale);
    if (size % Scale != 0)
    {
        text += fmt::format(".{:06}", size % Scale);
        // The remainder is not zero here, so a digit survives after the point: "4.990000" becomes
        // "4.99".
        text.erase(text.find_last_not_of('0') + 1);
    }
    return text;
}

std::optional<Decimal> Decimal::FromText(std::string_view text)
{
    // A double keeps all six places of any amount below a billion.
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // `from_chars` stops quietly at trailing text and accepts "inf" and "nan", so both need their
    // own test.
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return FromDouble(value);
}

} // namespace Autoryn
