#pragma once

#include "platform/base/Enum.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Autoryn
{
/// How the device stores a texture's pixels. Rgb8 reads alpha as 1; Rgb565 keeps 5, 6 and 5 bits of each. Bc1 is RGB in
/// 4 bits a pixel: each block of 4 x 4 has two colours of 5, 6 and 5 bits, and for each pixel one of four steps from the
/// one to the other. It suits smooth pictures, and comes only from a file.
AUTORYN_ENUM(TextureFormat, Rgba8, R8, Rgb8, Rgb565, Bc1);

/// A texture as the baker writes it and the device takes it: every mip level from the full size down, in the layout of
/// the device, in the standard container of version 2 (".ktx"), each level deflated on its own. Uncompressed rows run
/// from the top with no padding; Bc1 holds whole blocks, those at the right and bottom edges filled out. In memory the
/// levels are inflated.
struct TextureFile
{
    struct Level
    {
        int Width = 0;
        int Height = 0;
        std::size_t Offset = 0; // Into Bytes
        std::size_t Size = 0;
    };

    TextureFormat Format = TextureFormat::Rgba8;
    int Width = 0;
    int Height = 0;
    std::vector<Level> Levels; // From the full size down
    int FirstRead = 0;         // The first level whose bytes were read; those above it have none
    std::string Bytes;         // The levels read, inflated; empty after ReadHeader

    std::span<const std::uint8_t> Pixels(const Level& level) const
    {
        return {reinterpret_cast<const std::uint8_t*>(Bytes.data()) + level.Offset, level.Size};
    }

    /// What a level of that size takes in the file's layout.
    static std::size_t LevelBytes(TextureFormat format, int width, int height);
    /// The mip levels that a picture of the size has, down to 1 x 1.
    static int FullLevelCount(int width, int height);

    /// The file of a picture whose levels are given in the file's layout, from the full size down. Throws for a level of
    /// the wrong size or more levels than the picture has.
    static std::string Write(TextureFormat format, int width, int height, std::span<const std::string> levels);

    /// Reads, inflates and checks the file from the level `first` on, or from its last level if it has fewer. Throws an
    /// error that names it when it is missing, cut short, damaged, or not a texture in a format above.
    static TextureFile Read(const std::filesystem::path& file, int first = 0);
    /// The same from bytes in memory; `name` is for the errors.
    static TextureFile Parse(std::string bytes, std::string_view name);
    /// Only the size, format and levels, read from the start of the file: the levels' Offset and Size stay 0.
    static TextureFile ReadHeader(const std::filesystem::path& file);
};
}
