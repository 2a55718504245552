#include "platform/render/detail/Bc1.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace Autoryn::Bc1
{
namespace
{
using Pixel = std::array<int, 3>;

/// The squared error of a block, 10 for each pixel, below which fitting its ends again to its picks gains next to nothing.
constexpr float RefitAbove = 160.0f;

constexpr int Expand5(int value)
{
    return (value << 3) | (value >> 2);
}

constexpr int Expand6(int value)
{
    return (value << 2) | (value >> 4);
}

Pixel Unpack(std::uint16_t color)
{
    return {Expand5(color >> 11), Expand6((color >> 5) & 63), Expand5(color & 31)};
}

/// What each of the four picks stands for.
std::array<Pixel, 4> Palette(std::uint16_t first, std::uint16_t second)
{
    const Pixel a = Unpack(first), b = Unpack(second);
    std::array<Pixel, 4> palette{a, b, {}, {}};
    for (int channel = 0; channel < 3; ++channel)
        if (first > second)
        {
            palette[2][channel] = (2 * a[channel] + b[channel] + 1) / 3;
            palette[3][channel] = (a[channel] + 2 * b[channel] + 1) / 3;
        }
        else
            palette[2][channel] = (a[channel] + b[channel]) / 2;
    return palette;
}

struct Color
{
    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;

    Color operator+(const Color& other) const { return {R + other.R, G + other.G, B + other.B}; }
    Color operator-(const Color& other) const { return {R - other.R, G - other.G, B - other.B}; }
    Color operator*(float factor) const { return {R * factor, G * factor, B * factor}; }
    bool operator==(const Color&) const = default;
};

float Dot(const Color& a, const Color& b)
{
    return a.R * b.R + a.G * b.G + a.B * b.B;
}

using Pixels = std::array<Color, BlockSide * BlockSide>;

/// The nearest colour of 5, 6 and 5 bits.
std::uint16_t Pack(const Color& color)
{
    const auto level = [](float value, int top) {
        return std::clamp(static_cast<int>(value * static_cast<float>(top) / 255.0f + 0.5f), 0, top);
    };
    return static_cast<std::uint16_t>(level(color.R, 31) << 11 | level(color.G, 63) << 5 | level(color.B, 31));
}

/// The two ends of the block's colours along the axis on which they spread the most.
std::array<Color, 2> Ends(const Pixels& pixels)
{
    Color mean;
    for (const Color& pixel : pixels)
        mean = mean + pixel;
    mean = mean * (1.0f / static_cast<float>(pixels.size()));

    // The spread's matrix, whose main eigenvector a few steps of multiplying by it find, starting from its column of the
    // channel that varies most.
    float rr = 0.0f, rg = 0.0f, rb = 0.0f, gg = 0.0f, gb = 0.0f, bb = 0.0f;
    for (const Color& pixel : pixels)
    {
        const Color away = pixel - mean;
        rr += away.R * away.R;
        rg += away.R * away.G;
        rb += away.R * away.B;
        gg += away.G * away.G;
        gb += away.G * away.B;
        bb += away.B * away.B;
    }
    Color axis = rr >= gg && rr >= bb ? Color{rr, rg, rb} : gg >= bb ? Color{rg, gg, gb} : Color{rb, gb, bb};
    for (int step = 0; step < 4; ++step)
    {
        const Color next{rr * axis.R + rg * axis.G + rb * axis.B, rg * axis.R + gg * axis.G + gb * axis.B,
                         rb * axis.R + gb * axis.G + bb * axis.B};
        const float largest = std::max({std::abs(next.R), std::abs(next.G), std::abs(next.B)});
        if (largest <= 0.0f)
            break;
        axis = next * (1.0f / largest);
    }
    const float length = std::sqrt(Dot(axis, axis));
    if (length <= 0.0f)
        return {mean, mean};
    axis = axis * (1.0f / length);

    float lowest = 0.0f, highest = 0.0f;
    for (const Color& pixel : pixels)
    {
        const float along = Dot(pixel - mean, axis);
        lowest = std::min(lowest, along);
        highest = std::max(highest, along);
    }
    return {mean + axis * highest, mean + axis * lowest};
}

/// Two end colours and a pick for each pixel, with the squared error of what they stand for.
struct Fit
{
    std::uint16_t First = 0;
    std::uint16_t Second = 0;
    std::uint32_t Picks = 0;
    float Error = 0.0f;
};

/// The nearest of the four colours for each pixel. They lie on the line between the two ends, so the nearest is the one
/// nearest along it.
Fit Pick(const Pixels& pixels, const std::array<Color, 2>& ends)
{
    Fit fit{Pack(ends[0]), Pack(ends[1])};
    // The first must be the larger for four picks; two equal ones leave every pixel on the first.
    if (fit.First < fit.Second)
        std::swap(fit.First, fit.Second);
    std::array<Color, 4> colors;
    const std::array<Pixel, 4> palette = Palette(fit.First, fit.Second);
    for (std::size_t pick = 0; pick < 4; ++pick)
        colors[pick] = {static_cast<float>(palette[pick][0]), static_cast<float>(palette[pick][1]),
                        static_cast<float>(palette[pick][2])};
    const Color line = colors[0] - colors[1];
    const float scale = fit.First == fit.Second ? 0.0f : 3.0f / Dot(line, line);
    // From the second end, at 0, to the first, at 3.
    constexpr std::array<std::uint32_t, 4> steps{1, 3, 2, 0};
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        const float along = Dot(pixels[i] - colors[1], line) * scale;
        const std::uint32_t pick =
            fit.First == fit.Second ? 0 : steps[static_cast<std::size_t>(std::clamp(static_cast<int>(along + 0.5f), 0, 3))];
        fit.Picks |= pick << (2 * i);
        const Color away = pixels[i] - colors[pick];
        fit.Error += Dot(away, away);
    }
    return fit;
}

/// The ends that best fit the pixels, in least squares, for the picks that they were given.
std::optional<std::array<Color, 2>> Refit(const Pixels& pixels, std::uint32_t picks)
{
    // How much of the first end each pick holds.
    constexpr std::array<float, 4> shares{1.0f, 0.0f, 2.0f / 3.0f, 1.0f / 3.0f};
    float firstFirst = 0.0f, secondSecond = 0.0f, firstSecond = 0.0f;
    Color towardsFirst, towardsSecond;
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        const float share = shares[picks >> (2 * i) & 3], rest = 1.0f - share;
        firstFirst += share * share;
        secondSecond += rest * rest;
        firstSecond += share * rest;
        towardsFirst = towardsFirst + pixels[i] * share;
        towardsSecond = towardsSecond + pixels[i] * rest;
    }
    const float determinant = firstFirst * secondSecond - firstSecond * firstSecond;
    if (std::abs(determinant) < 1e-3f)
        return std::nullopt;
    return std::array{(towardsFirst * secondSecond - towardsSecond * firstSecond) * (1.0f / determinant),
                      (towardsSecond * firstFirst - towardsFirst * firstSecond) * (1.0f / determinant)};
}

void EncodeBlock(const std::array<std::uint8_t, BlockSide * BlockSide * 3>& bytes, std::uint8_t* out)
{
    Fit fit;
    Pixels pixels;
    // Most blocks of a smooth picture are of one colour.
    bool flat = true;
    for (std::size_t i = 3; i < bytes.size(); i += 3)
        flat &= bytes[i] == bytes[0] && bytes[i + 1] == bytes[1] && bytes[i + 2] == bytes[2];
    if (flat)
        fit.First = fit.Second = Pack({static_cast<float>(bytes[0]), static_cast<float>(bytes[1]), static_cast<float>(bytes[2])});
    else
    {
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = {static_cast<float>(bytes[3 * i]), static_cast<float>(bytes[3 * i + 1]),
                         static_cast<float>(bytes[3 * i + 2])};
        fit = Pick(pixels, Ends(pixels));
    }
    // The picks found, in turn, give ends that fit them better.
    if (fit.First != fit.Second && fit.Error > RefitAbove)
        if (const std::optional<std::array<Color, 2>> ends = Refit(pixels, fit.Picks))
            if (const Fit better = Pick(pixels, *ends); better.Error < fit.Error)
                fit = better;
    for (int i = 0; i < 2; ++i)
    {
        out[i] = static_cast<std::uint8_t>(fit.First >> (8 * i));
        out[2 + i] = static_cast<std::uint8_t>(fit.Second >> (8 * i));
    }
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<std::uint8_t>(fit.Picks >> (8 * i));
}
}

void Encode(const std::uint8_t* rgb, int width, int rows, std::uint8_t* blocks)
{
    if (width <= 0 || rows <= 0)
        return;
    std::array<std::uint8_t, BlockSide * BlockSide * 3> block;
    for (int top = 0; top < rows; top += BlockSide)
        for (int left = 0; left < width; left += BlockSide)
        {
            for (int y = 0; y < BlockSide; ++y)
            {
                const std::uint8_t* row = rgb + static_cast<std::size_t>(std::min(top + y, rows - 1)) * width * 3;
                std::uint8_t* to = block.data() + y * BlockSide * 3;
                if (left + BlockSide <= width)
                    std::memcpy(to, row + static_cast<std::size_t>(left) * 3, BlockSide * 3);
                else
                    for (int x = 0; x < BlockSide; ++x)
                        std::memcpy(to + x * 3, row + static_cast<std::size_t>(std::min(left + x, width - 1)) * 3, 3);
            }
            EncodeBlock(block, blocks);
            blocks += BlockBytes;
        }
}

void Decode(const std::uint8_t* blocks, int width, int rows, std::uint8_t* rgb)
{
    for (int top = 0; top < rows; top += BlockSide)
        for (int left = 0; left < width; left += BlockSide, blocks += BlockBytes)
        {
            const std::array<Pixel, 4> palette = Palette(static_cast<std::uint16_t>(blocks[0] | blocks[1] << 8),
                                                         static_cast<std::uint16_t>(blocks[2] | blocks[3] << 8));
            const std::uint32_t picks = static_cast<std::uint32_t>(blocks[4]) | static_cast<std::uint32_t>(blocks[5]) << 8 |
                                        static_cast<std::uint32_t>(blocks[6]) << 16 | static_cast<std::uint32_t>(blocks[7]) << 24;
            for (int y = 0; y < BlockSide && top + y < rows; ++y)
                for (int x = 0; x < BlockSide && left + x < width; ++x)
                {
                    const Pixel& color = palette[picks >> (2 * (y * BlockSide + x)) & 3];
                    std::uint8_t* pixel = rgb + (static_cast<std::size_t>(top + y) * width + left + x) * 3;
                    for (int channel = 0; channel < 3; ++channel)
                        pixel[channel] = static_cast<std::uint8_t>(color[channel]);
                }
        }
}
}
