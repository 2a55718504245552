#include "baker/sprites/AtlasPage.h"

#include "baker/Bakery.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Autoryn::Baker
{
namespace
{
constexpr int MaxHeight = 2048;
constexpr int Margin = 4; // Around each sprite, and the grid that they stand on, so that the smaller mipmaps stay clean

int CellSize(int pixels)
{
    return (pixels + Margin - 1) / Margin * Margin + 2 * Margin;
}

/// Gives the clear pixels near a shape its colour, or filtering would draw a dark fringe around it.
void BleedColors(std::vector<uint8_t>& pixels)
{
    const int count = int(pixels.size() / 4);
    std::vector<uint8_t> distance(pixels.size() / 4);
    for (int i = 0; i < count; ++i)
        distance[i] = pixels[4 * i + 3] > 0 ? 0 : 255;
    for (int pass = 1; pass <= Margin + 2; ++pass)
        for (int i = AtlasPage::Width; i < count - AtlasPage::Width; ++i)
            for (const int neighbour : std::array{i - 1, i + 1, i - AtlasPage::Width, i + AtlasPage::Width})
                if (distance[i] == 255 && distance[neighbour] < pass)
                {
                    std::copy_n(&pixels[4 * neighbour], 3, &pixels[4 * i]);
                    distance[i] = uint8_t(pass);
                }
}
}

bool AtlasPage::TryAdd(PageSprite sprite)
{
    const int width = CellSize(sprite.PixelWidth);
    const int height = CellSize(sprite.PixelHeight);
    const bool startsRow = _x + width > Width;
    if (width > Width || (startsRow ? Height() : _y) + height > MaxHeight)
        return false;
    if (startsRow)
    {
        _y = Height();
        _x = _rowHeight = 0;
    }
    sprite.X = _x + Margin;
    sprite.Y = _y + Margin;
    _x += width;
    _rowHeight = std::max(_rowHeight, height);
    _sprites.push_back(std::move(sprite));
    return true;
}

void AtlasPage::Write(Bakery& bakery, const std::string& name, std::vector<uint8_t> pixels) const
{
    BleedColors(pixels);
    bakery.WritePng("ui/atlases/" + name + ".png", Width, Height(), 4, pixels);

    std::vector<std::string> entries;
    for (const PageSprite& sprite : _sprites)
    {
        std::vector<std::string> points;
        for (const PageSprite::Point& point : sprite.Points)
            points.push_back(fmt::format(R"("{}": [{}, {}])", point.Key, point.X, point.Y));
        for (const PageSprite::Name& alias : sprite.Names)
            entries.push_back(fmt::format(
                R"(  "{}": {{"Atlas": "{}", "Pixels": [{}, {}, {}, {}], "Size": [{}, {}], "Border": "{}", "Points": {{{}}}}})",
                alias.Sprite, alias.Atlas, sprite.X, sprite.Y, sprite.PixelWidth, sprite.PixelHeight, sprite.Width, sprite.Height,
                sprite.Border.empty() ? "0" : sprite.Border, fmt::join(points, ", ")));
    }
    bakery.Write("ui/atlases/" + name + ".json",
                 fmt::format("{{\"Size\": [{}, {}], \"Sprites\": {{\n{}\n}}}}\n", Width, Height(), fmt::join(entries, ",\n")));
}
}
