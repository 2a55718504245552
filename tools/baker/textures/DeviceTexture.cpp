/*
 * Turns rows of 8-bit pixels into finished texture files held in memory. MakeDeviceTexture widens
 * the input to RGBA once, so that halving and both encoders handle a single layout. It then
 * encodes each level before shrinking it into the next. Shrinking works on the unencoded pixels,
 * so losses from block compression or from rounding to fewer bits do not build up down the chain.
 */
#include "baker/textures/DeviceTexture.h"

#include "baker/Bakery.h"
#include "platform/base/Error.h"

#include <algorithm>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>
#pragma GCC diagnostic pop

namespace Autoryn::Baker
{
namespace
{
/// Tightly packed RGBA rows of 8 bits a channel.
struct Rgba
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;

    // Does no range check: callers clamp x and y to the level first. In a level 5 wide, (2, 1) is
    // pixel 7, at byte 28.
    const std::uint8_t* At(int x, int y) const
    {
        return &Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4];
    }
};

Rgba Expand(int width, int height, int channels, std::span<const std::uint8_t> pixels)
{
    // The exact size matters to the loop below, which steps by whole pixels and reads up to
    // `channels` bytes at each step.
    if ((channels != 1 && channels != 3 && channels != 4) ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels))
        Fail("{} bytes are not a picture of {}x{} pixels of {} channels", pixels.size(), width, height, channels);
    Rgba rgba{width, height, {}};
    rgba.Pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t at = 0; at < pixels.size(); at += static_cast<std::size_t>(channels))
    {
        const std::uint8_t* pixel = &pixels[at];
        // A single channel is repeated as grey, so 90 becomes 90, 90, 90, 255, and the R8 output
        // can take it back from red. Without a fourth channel, alpha is 255, which makes the
        // picture count as opaque.
        rgba.Pixels.insert(rgba.Pixels.end(), {pixel[0], pixel[channels > 1 ? 1 : 0], pixel[channels > 1 ? 2 : 0],
                                               channels == 4 ? pixel[3] : std::uint8_t(255)});
    }
    return rgba;
}

Rgba Halve(const Rgba& level)
{
    Rgba half{std::max(level.Width / 2, 1), std::max(level.Height / 2, 1), {}};
    half.Pixels.reserve(static_cast<std::size_t>(half.Width) * static_cast<std::size_t>(half.Height) * 4);
    for (int y = 0; y < half.Height; ++y)
        for (int x = 0; x < half.Width; ++x)
        {
            // The clamp only acts on a side of one pixel. At width 5 the half is 2 wide, and the
            // furthest column read is 3.
            const int left = std::min(2 * x, level.Width - 1), right = std::min(2 * x + 1, level.Width - 1);
            const int top = std::min(2 * y, level.Height - 1), bottom = std::min(2 * y + 1, level.Height - 1);
            for (int channel = 0; channel < 4; ++channel)
                half.Pixels.push_back(
                    static_cast<std::uint8_t>((level.At(left, top)[channel] + level.At(right, top)[channel] +
                                               level.At(left, bottom)[channel] + level.At(right, bottom)[channel] + 2) /
                                              4));
        }
    return half;
}

/// Rows with no padding, as the container holds them.
std::string Uncompressed(const Rgba& level, TextureFormat format)
{
    std::string bytes;
    bytes.reserve(TextureFile::LevelBytes(format, level.Width, level.Height));
    // To the nearest step, as the device would round them.
    const auto bits = [](std::uint8_t value, int steps) { return (value * steps + 127) / 255; };
    for (int y = 0; y < level.Height; ++y)
    {
        for (int x = 0; x < level.Width; ++x)
        {
            const std::uint8_t* pixel = level.At(x, y);
            // Formats not named here are written as four bytes a pixel, so Bc1 has to go through
            // Blocks instead.
            if (format == TextureFormat::Rgb565)
            {
                const auto packed =
                    static_cast<std::uint16_t>(bits(pixel[0], 31) << 11 | bits(pixel[1], 63) << 5 | bits(pixel[2], 31));
                // The two bytes go out in the byte order of the machine that bakes.
                bytes.append(reinterpret_cast<const char*>(&packed), 2);
            }
            else
                bytes.append(reinterpret_cast<const char*>(pixel), format == TextureFormat::R8     ? 1
                                                                   : format == TextureFormat::Rgb8 ? 3
                                                                                                   : 4);
        }
    }
    return bytes;
}

/// Blocks of 4 x 4 from the top left; those over an edge repeat its last row or column.
std::string Blocks(const Rgba& level)
{
    // Rounded up, so a width of 5 takes two blocks and a 1 x 1 level still takes one.
    const int across = (level.Width + 3) / 4, down = (level.Height + 3) / 4;
    // Sized in full beforehand, as rows may be encoded in parallel: each writes only its own
    // range, and the string must not grow meanwhile.
    std::string bytes(TextureFile::LevelBytes(TextureFormat::Bc1, level.Width, level.Height), '\0');
    const auto encodeRow = [&](std::size_t row) {
        std::uint8_t block[64];
        for (int column = 0; column < across; ++column)
        {
            // At width 5, the second block reads column 4 four times.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    std::memcpy(&block[(y * 4 + x) * 4],
                                level.At(std::min(column * 4 + x, level.Width - 1),
                                         std::min(static_cast<int>(row) * 4 + y, level.Height - 1)),
                                4);
            // The 0 asks for blocks without alpha, 8 bytes each, so the source's alpha is dropped.
            stb_compress_dxt_block(reinterpret_cast<unsigned char*>(
                                       &bytes[(row * static_cast<std::size_t>(across) + static_cast<std::size_t>(column)) * 8]),
                                   block, 0, STB_DXT_HIGHQUAL);
        }
    };
    // Only the largest pictures are worth the threads.
    if (down >= 256)
        ParallelFor(static_cast<std::size_t>(down), encodeRow);
    else
        for (int row = 0; row < down; ++row)
            encodeRow(static_cast<std::size_t>(row));
    return bytes;
}
}

DeviceTexture MakeDeviceTexture(int width, int height, int channels, std::span<const std::uint8_t> pixels,
                                const TextureOptions& options)
{
    Rgba level = Expand(width, height, channels, pixels);
    DeviceTexture texture;
    bool opaque = true;
    // One pixel with alpha 254 is enough to choose Rgba8, unless the options name a format, which
    // wins whatever the alpha.
    for (std::size_t alpha = 3; alpha < level.Pixels.size() && opaque; alpha += 4)
        opaque = level.Pixels[alpha] == 255;
    texture.Format = options.Format.value_or(opaque ? TextureFormat::Bc1 : TextureFormat::Rgba8);
    std::vector<std::string> levels, uncompressed;
    const int count = options.MipLevels ? TextureFile::FullLevelCount(width, height) : 1;
    for (int index = 0; index < count; ++index)
    {
        // Replaces the level in place, so both encodings of a level must be made before the next
        // turn.
        if (index > 0)
            level = Halve(level);
        if (texture.Format != TextureFormat::Bc1)
            levels.push_back(Uncompressed(level, texture.Format));
        else
        {
            levels.push_back(Blocks(level));
            uncompressed.push_back(Uncompressed(level, TextureFormat::Rgb565));
        }
    }
    texture.File = TextureFile::Write(texture.Format, width, height, levels);
    // Filled only for Bc1; for other formats the second file stays an empty string.
    if (!uncompressed.empty())
        texture.Uncompressed = TextureFile::Write(TextureFormat::Rgb565, width, height, uncompressed);
    return texture;
}
}
