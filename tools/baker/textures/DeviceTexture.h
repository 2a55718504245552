#pragma once

#include "platform/io/TextureFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Autoryn::Baker
{
/// How a picture is stored for the device.
struct TextureOptions
{
    std::optional<TextureFormat> Format; // By default Bc1 for an opaque picture and Rgba8 for one with any transparency
    bool MipLevels = true;               // False for a texture that is only ever sampled at its full size
};

/// A picture ready for the device: its pixels in the format that the options choose, with every mip level unless they
/// leave them out.
struct DeviceTexture
{
    TextureFormat Format = TextureFormat::Rgba8;
    std::string File; // In the container that TextureFile reads
    /// For a picture in Bc1: the same levels uncompressed, in Rgb565, for a device that cannot sample the blocks.
    std::string Uncompressed;
};

/// Rows of 8 bits a channel run from the top; channels is 1, 3 or 4. Each mip level halves the one above, max(1, side / 2)
/// each way: a pixel is the rounded average of each channel of the 2 x 2 above it, an odd last row or column is left out,
/// and along a side of one pixel the pair is that pixel twice.
DeviceTexture MakeDeviceTexture(int width, int height, int channels, std::span<const std::uint8_t> pixels,
                                const TextureOptions& options);
}
