/*
 * Bakes the drawings and paintings under art/textures into .ktx pictures at the same relative path
 * without the leading art folder. SVG text is drawn by DrawSvg and goes through Seamless when it
 * contains data-seamless. PNG bytes are decoded to RGBA by ReadPng and written unchanged in size.
 * A PNG that libpng can't decode ends in Fail with its path.
 */
#include "baker/Bakery.h"
#include "baker/Steps.h"
#include "baker/kit/Raster.h"
#include "platform/base/Error.h"

#include <png.h>

namespace Autoryn::Baker
{
namespace
{
/// Fades the last eighth of the picture into its beginning along both axes and drops it, so that the rest repeats without a seam.
Picture Seamless(const Picture& source)
{
    // A source 1152 pixels wide gives a tile of 1024 and an overlap of 128. Height isn't read, so
    // the source has to be square.
    const int size = source.Width * 8 / 9, overlap = source.Width - size;
    const auto at = [&](int x, int y) { return source.Sample((Vector2(x, y) + 0.5f) / static_cast<float>(source.Width)); };
    const auto weight = [&](int place) { return static_cast<float>(place) / static_cast<float>(overlap); };
    // At x = 0 the weight is 0 and the pixel just past the tile's last column shows, which makes
    // the repeat continuous.
    const auto row = [&](int x, int y) { return Lerp(at(x + size, y), at(x, y), weight(x)); };
    Picture tile{size, size};
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
        {
            const Vector4 pixel = Lerp(row(x, y + size), row(x, y), weight(y));
            for (int channel = 0; channel < 4; channel++)
                tile.Pixels.push_back(static_cast<uint8_t>(pixel[channel] * 255.0f + 0.5f));
        }
    return tile;
}

/// A picture that an artist painted, of any kind of PNG.
Picture ReadPng(const Bakery& bakery, const std::string& path)
{
    const std::string bytes = bakery.ReadText(path);
    png_image image{.version = PNG_IMAGE_VERSION};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        Fail("{}: {}", path, image.message);
    // Must be set between the two libpng calls: PNG_IMAGE_SIZE and the conversion on reading both
    // depend on it.
    image.format = PNG_FORMAT_RGBA;
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height)};
    picture.Pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr))
        Fail("{}: {}", path, image.message);
    return picture;
}
}

void BakeTextures(Bakery& bakery)
{
    for (const std::string& path : bakery.List("art/textures", ".svg"))
    {
        const std::string svg = bakery.ReadText(path);
        const Picture picture = svg.find("data-seamless") == std::string::npos ? DrawSvg(svg) : Seamless(DrawSvg(svg));
        picture.Write(bakery, std::filesystem::path(path).lexically_relative("art").replace_extension(".ktx").generic_string());
    }
    for (const std::string& path : bakery.List("art/textures", ".png"))
        ReadPng(bakery, path)
            .Write(bakery, std::filesystem::path(path).lexically_relative("art").replace_extension(".ktx").generic_string());
}
}
