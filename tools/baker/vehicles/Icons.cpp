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
    const std::vector<AtlasPage> pages = AtlasPage::Pack(sprites);
    if (pages.size() != 1)
        Fail("The icons do not fit on one page");
    const AtlasPage& page = pages.front();

    std::vector<uint8_t> pixels(static_cast<size_t>(page.Width()) * page.Height() * 4);
    ParallelFor(_icons.size(), [&](size_t index) {
        const Picture picture = DrawPortrait(_icons[index].Subject, _icons[index].Pose);
        const PageSprite& place = page.Sprites()[index];
        for (int y = 0; y < picture.Height; y++)
            std::copy_n(&picture.Pixels[y * picture.Width * 4], picture.Width * 4,
                        &pixels[((place.Y + y) * page.Width() + place.X) * 4]);
    });
    page.Write(bakery, name, std::move(pixels));
}
}
