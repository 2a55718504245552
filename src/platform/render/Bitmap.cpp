/*
 * Reads images into four-byte pixels and writes them as PNG through stb, throwing when either
 * fails.
 */
#include "platform/render/Bitmap.h"

#include "platform/base/Error.h"

#include <cstring>
#include <stb_image.h>
#include <stb_image_write.h>

namespace Autoryn
{
Bitmap Bitmap::Load(const std::filesystem::path& file)
{
    Bitmap bitmap;
    int channels = 0;
    // The 4 asks for four channels whatever the file holds, so that the bytes match `Color32`. The
    // pointer frees them even if the resize below throws.
    const std::unique_ptr<stbi_uc, void (*)(void*)> bytes(stbi_load(file.c_str(), &bitmap.Width, &bitmap.Height, &channels, 4),
                                                          stbi_image_free);
    if (!bytes)
        Fail("Cannot read the image '{}': it is missing or damaged", file.string());
    bitmap.Pixels.resize(static_cast<std::size_t>(bitmap.Width) * static_cast<std::size_t>(bitmap.Height));
    std::memcpy(bitmap.Pixels.data(), bytes.get(), bitmap.Pixels.size() * sizeof(Color32));
    return bitmap;
}

void Bitmap::SavePng(const std::filesystem::path& file) const
{
    if (Pixels.empty() || !stbi_write_png(file.c_str(), Width, Height, 4, Pixels.data(), Width * 4))
        Fail("Cannot write the image '{}'", file.string());
}

// Swaps rows from both ends towards the middle. Of three rows, 0 and 2 change places and 1 stays.
void Bitmap::FlipRows()
{
    for (int top = 0, bottom = Height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(Pixels.begin() + top * Width, Pixels.begin() + (top + 1) * Width, Pixels.begin() + bottom * Width);
}
}
