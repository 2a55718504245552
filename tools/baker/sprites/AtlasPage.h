#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Autoryn::Baker
{
class Bakery;

/// One picture of a page, and what the game is told about it.
struct PageSprite
{
    struct Name
    {
        std::string Sprite;
        std::string Atlas;
    };

    struct Point
    {
        std::string Key;
        float X = 0.0f; // Canvas units from the centre, y up
        float Y = 0.0f;
    };

    std::vector<Name> Names;
    int PixelWidth = 0;
    int PixelHeight = 0;
    float Width = 0.0f; // Canvas units
    float Height = 0.0f;
    std::string Border{}; // "left top right bottom", for nine slices
    std::vector<Point> Points{};
    int X = 0; // Set by AtlasPage::Pack
    int Y = 0;
};

/// A page of sprites, written as "ui/atlases/NAME.ktx" with its description, where the game finds them by name.
/// Each sprite stands in a cell with a clear margin, on a grid as wide as the margin, so that the smaller mip levels stay clean.
class AtlasPage
{
public:
    static constexpr int MaxSide = 2048;
    static constexpr int Margin = 4;

    /// Fills pages in the order of the sprites, each with as many as it takes, and cuts each to the cells that it holds,
    /// so that sprites near each other in the order share a page. Throws for a sprite that is larger than a page.
    static std::vector<AtlasPage> Pack(const std::vector<PageSprite>& sprites);

    /// In the order in which they were given.
    const std::vector<PageSprite>& Sprites() const { return _sprites; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    /// The pixels are RGBA with straight alpha, Width by Height, top row first.
    void Write(Bakery& bakery, const std::string& name, std::vector<uint8_t> pixels) const;

private:
    std::vector<PageSprite> _sprites;
    int _width = 0;
    int _height = 0;
};
}
