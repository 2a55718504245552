/*
 * Holds a colour in two forms: Color, four floats for arithmetic, and Color32, four bytes for
 * storage. The Color operators work on alpha like the other channels and do not clamp, so a result
 * may leave [0, 1] until it is turned into bytes. Color converts to Color32 implicitly, while the
 * way back is an explicit ToColor.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Autoryn
{

/// Display (sRGB) values in [0, 1] with straight alpha.
struct Color
{
    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;
    float A = 0.0f;

    // Transparent black, whereas the constructor with three values gives an opaque colour.
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : R(r), G(g), B(b), A(a) {}

    /// From 0xRRGGBB.
    static constexpr Color FromRgb(std::uint32_t rgb, float alpha = 1.0f)
    {
        // 0xFF8000 gives 1, 128 / 255 and 0. Bits above the lowest 24 are ignored.
        return {static_cast<float>((rgb >> 16) & 255u) / 255.0f, static_cast<float>((rgb >> 8) & 255u) / 255.0f,
                static_cast<float>(rgb & 255u) / 255.0f, alpha};
    }
    // Hue counts in whole turns and wraps: 0 and 1 are red, 1/3 is green.
    static Color FromHsv(float hue, float saturation, float value);
    /// Reads "RGB", "RGBA", "RRGGBB" or "RRGGBBAA", with or without a leading "#".
    static std::optional<Color> Parse(std::string_view text);
    /// "RRGGBBAA".
    std::string ToHex() const;

    constexpr Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }
    // The weights add up to 1, so a grey gives its own value. Alpha has no part in it.
    constexpr float Luminance() const { return 0.299f * R + 0.587f * G + 0.114f * B; }
    constexpr bool operator==(const Color&) const = default;

    // Lets reflection treat a colour as a tuple of floats.
    using value_type = float;
    static constexpr int length() { return 4; }
    // Color::Parse relies on this order, red to alpha, to fill channels by index.
    constexpr float& operator[](int i) { return i == 0 ? R : i == 1 ? G : i == 2 ? B : A; }
    constexpr const float& operator[](int i) const { return i == 0 ? R : i == 1 ? G : i == 2 ? B : A; }
};

constexpr Color operator+(const Color& a, const Color& b)
{
    return {a.R + b.R, a.G + b.G, a.B + b.B, a.A + b.A};
}
// Channels may go negative, which LerpUnclamped needs to move downwards. Two opaque colours leave
// an alpha of 0.
constexpr Color operator-(const Color& a, const Color& b)
{
    return {a.R - b.R, a.G - b.G, a.B - b.B, a.A - b.A};
}
constexpr Color operator*(const Color& a, const Color& b)
{
    return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A};
}
// Scales alpha too; to darken a colour and keep its opacity, follow with WithAlpha.
constexpr Color operator*(const Color& a, float k)
{
    return {a.R * k, a.G * k, a.B * k, a.A * k};
}
// A t outside [0, 1] goes past the ends: from 0.2 to 0.6, a t of 1.5 gives 0.8.
constexpr Color LerpUnclamped(const Color& from, const Color& to, float t)
{
    return from + (to - from) * t;
}
Color Lerp(const Color& from, const Color& to, float t);

namespace Colors
{
inline constexpr Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Black{0.0f, 0.0f, 0.0f};
inline constexpr Color Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color White{1.0f, 1.0f, 1.0f};
inline constexpr Color Red{1.0f, 0.0f, 0.0f};
inline constexpr Color Green{0.0f, 1.0f, 0.0f};
inline constexpr Color Blue{0.0f, 0.0f, 1.0f};
// Its green is 0.92, so it does not equal the colour parsed from "FF0".
inline constexpr Color Yellow{1.0f, 0.92f, 0.0f};
inline constexpr Color Cyan{0.0f, 1.0f, 1.0f};
inline constexpr Color Magenta{1.0f, 0.0f, 1.0f};
} // namespace Colors

/// A colour as vertices and images store it.
struct Color32
{
    // Opaque white by default, unlike Color.
    std::uint8_t R = 255;
    std::uint8_t G = 255;
    std::uint8_t B = 255;
    std::uint8_t A = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) : R(r), G(g), B(b), A(a) {}
    // Clamps each channel to [0, 1] and rounds it to the nearest byte.
    Color32(const Color& color);

    // Turning the result back into a Color32 gives the same bytes.
    constexpr Color ToColor() const { return {R / 255.0f, G / 255.0f, B / 255.0f, A / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;
};

} // namespace Autoryn
