#pragma once

#include "platform/base/Color.h"

#include <filesystem>
#include <vector>

namespace Autoryn
{
/// Pixels in memory, top row first.
struct Bitmap
{
    int Width = 0;
    int Height = 0;
    std::vector<Color32> Pixels;

    /// Both throw an error that names the file.
    static Bitmap Load(const std::filesystem::path& file);
    void SavePng(const std::filesystem::path& file) const;

    void FlipRows();
    Color32 At(int x, int y) const { return Pixels.at(static_cast<std::size_t>(y * Width + x)); }
};
}
