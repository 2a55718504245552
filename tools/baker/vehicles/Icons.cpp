#include "baker/vehicles/Icons.h"

#include "baker/Bakery.h"
#include "baker/sprites/AtlasPage.h"
#include "platform/base/Error.h"

namespace Autoryn::Baker
{
void Icons::Add(std::vector<std::string> names, Mesh mesh, const Portrait& portrait)
{
    _icons.push_back({std::move(names), std::move(mesh), portrait});
}

void Icons::Write(Bakery& bakery, const std::string& name)
{
    const float pixelsPerUnit = 1.5f;
    std::ranges::stable_sort(_icons, {}, [](const Icon& icon) { return icon.Pose.Height; });
    std::vector<PageSprite> sprites;
    for (const Icon& icon : _icons)
    {
        PageSprite& sprite = sprites.emplace_back(
            PageSprite{{}, icon.Pose.Width, icon.Pose.Height, icon.Pose.Width / pixelsPerUnit, icon.Pose.Height / pixelsPerUnit});
        for (const std::string& alias : icon.Names)
            sprite.Names.push_back({alias, "CardAtlas"});
    }
    // The icons fill as many pages as they need: the first is NAME, the next NAME1, NAME2 and so on.
    const std::vector<AtlasPage> pages = AtlasPage::Pack(sprites);
    std::vector<std::pair<size_t, size_t>> places; // the page and the place on it of each icon, whose order pages keep
    for (size_t page = 0; page < pages.size(); page++)
        for (size_t sprite = 0; sprite < pages[page].Sprites().size(); sprite++)
            places.emplace_back(page, sprite);

    std::vector<std::vector<uint8_t>> pixels;
    for (const AtlasPage& page : pages)
        pixels.emplace_back(static_cast<size_t>(page.Width()) * page.Height() * 4);
    ParallelFor(_icons.size(), [&](size_t index) {
        const Picture picture = DrawPortrait(_icons[index].Subject, _icons[index].Pose);
        const auto [pageIndex, spriteIndex] = places[index];
        const AtlasPage& page = pages[pageIndex];
        const PageSprite& place = page.Sprites()[spriteIndex];
        for (int y = 0; y < picture.Height; y++)
            std::copy_n(&picture.Pixels[y * picture.Width * 4], picture.Width * 4,
                        &pixels[pageIndex][((place.Y + y) * page.Width() + place.X) * 4]);
    });
    for (size_t i = 0; i < pages.size(); i++)
        pages[i].Write(bakery, i == 0 ? name : name + std::to_string(i), std::move(pixels[i]));
}
}
