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
    int X = 0; // Set by AtlasPage::TryAdd
    int Y = 0;
};

/// Packs sprites in rows and writes "ui/atlases/NAME.png" with its description, where the game finds them by name.
/// Add them in order of height.
class AtlasPage
{
public:
    static constexpr int Width = 2048;

    /// False when the page is full.
    bool TryAdd(PageSprite sprite);
    const std::vector<PageSprite>& Sprites() const { return _sprites; }
    /// Of the rows in use.
    int Height() const { return _y + _rowHeight; }

    /// The pixels are RGBA with straight alpha, Width by Height, top row first.
    void Write(Bakery& bakery, const std::string& name, std::vector<uint8_t> pixels) const;

private:
    std::vector<PageSprite> _sprites;
    int _x = 0;
    int _y = 0;
    int _rowHeight = 0;
};
}
