/*
 * Converts colours between floats, bytes, hex text and HSV. ToHex and Color32 share ToByte, so
 * both give the same bytes for a colour.
 */
#include "platform/base/Color.h"

#include "platform/base/Math.h"

#include <charconv>
#include <fmt/format.h>

namespace Autoryn
{
namespace
{

std::uint8_t ToByte(float value)
{
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128. NaN fails the comparison and gives
    // 0.
    return value > 0.0f ? static_cast<std::uint8_t>(std::min(value, 1.0f) * 255.0f + 0.5f) : 0;
}

} // namespace

Color Color::FromHsv(float hue, float saturation, float value)
{
    const auto channel = [&](float shift) {
        // For hue 0, red's sector is 5, which clamps to 0 and leaves the full value; green's is 3,
        // which gives 1 and takes the whole saturation off.
        const float sector = Repeat(shift + hue * 6.0f, 6.0f);
        return value * (1.0f - saturation * Clamp01(std::min(sector, 4.0f - sector)));
    };
    return {channel(5.0f), channel(3.0f), channel(1.0f)};
}

std::optional<Color> Color::Parse(std::string_view text)
{
    if (text.starts_with('#'))
        text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8)
        return std::nullopt;
    const std::size_t digits = text.size() > 4 ? 2 : 1;
    // Starts opaque, so text without alpha digits keeps an alpha of 1.
    Color color = Colors::Black;
    for (int channel = 0; !text.empty(); ++channel, text.remove_prefix(digits))
    {
        unsigned value = 0;
        // Parsing has to use up the channel's digits, so "1G" is refused.
        if (std::from_chars(text.data(), text.data() + digits, value, 16).ptr != text.data() + digits)
            return std::nullopt;
        // A single digit counts as doubled: 8 / 15 equals 0x88 / 255.
        color[channel] = static_cast<float>(value) / (digits == 2 ? 255.0f : 15.0f);
    }
    return color;
}

std::string Color::ToHex() const
{
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", ToByte(R), ToByte(G), ToByte(B), ToByte(A));
}

Color Lerp(const Color& from, const Color& to, float t)
{
    return LerpUnclamped(from, to, Clamp01(t));
}

Color32::Color32(const Color& color) : R(ToByte(color.R)), G(ToByte(color.G)), B(ToByte(color.B)), A(ToByte(color.A)) {}

} // namespace Autoryn
