#include "platform/canvas/graphics/Sprite.h"

#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/render/Graphics.h"
#include "platform/render/Texture.h"
#include "platform/scene/Resources.h"
#include "platform/serial/Json.h"

#include <algorithm>
#include <cmath>

namespace Autoryn
{
namespace
{
Vector2 ReadPair(const Json& numbers, std::size_t first = 0)
{
    return {numbers[first].AsFloat(), numbers[first + 1].AsFloat()};
}

/// All sprites of the pages under "ui/atlases", each described by a JSON file beside its texture.
struct SpriteIndex
{
    SpriteIndex()
    {
        const Ref<Sprite> white = MakeRef<Sprite>();
        white->Name = "white";
        Sprites[white->Name] = white;
        for (const std::string& file : Resources::ListFiles("ui/atlases", ".json"))
            AddPage(file, Json::ParseContent(Resources::ReadFile(file).value_or(""), file));
    }

    void AddPage(const std::string& file, const Json& page)
    {
        const Vector2 pageSize = ReadPair(page["Size"]);
        for (const auto& [name, entry] : page["Sprites"].Members())
        {
            const Ref<Sprite> sprite = MakeRef<Sprite>();
            sprite->Name = name;
            sprite->Atlas = entry["Atlas"].AsString();
            sprite->Page = std::filesystem::path(file).replace_extension(".ktx").generic_string();
            sprite->Uv = Rect(ReadPair(entry["Pixels"]) / pageSize, ReadPair(entry["Pixels"], 2) / pageSize);
            sprite->Size = ReadPair(entry["Size"]);
            const Vector2 pixelsPerUnit = ReadPair(entry["Pixels"], 2) / sprite->Size;
            sprite->PixelsPerUnit = std::min(pixelsPerUnit.x, pixelsPerUnit.y);
            float& density = Pages.try_emplace(sprite->Page, Page{.Density = sprite->PixelsPerUnit}).first->second.Density;
            density = std::min(density, sprite->PixelsPerUnit);
            sprite->Border = Insets::FromText(entry.GetString("Border", "0")).value_or(Insets());
            if (const Json* points = entry.Find("Points"))
                for (const auto& [key, point] : points->Members())
                    sprite->AttachPoints[key] = ReadPair(point);
            if (const auto pivot = sprite->AttachPoints.find("Pivot"); pivot != sprite->AttachPoints.end())
                sprite->Pivot += pivot->second / sprite->Size;
            if (!Sprites.emplace(name, sprite).second)
                Fail("{}: another atlas has a sprite \"{}\" too", file, name);
        }
    }

    struct Page
    {
        float Density = 0.0f; // The fewest pixels to a unit of any sprite on it
        // Kept by whatever draws it, which may be more than its sprites: a screen can draw a page that they have let go.
        WeakRef<Texture> Picture;
    };

    /// The first mip level of a page that the screen can show: of the screen's pixels to a unit, which the quality
    /// level's resolution sets, against its coarsest sprite's. It holds the peak memory of `tools/figures drive`, where
    /// a unit is a pixel and most pages have two pixels to a unit, so that the device holds a quarter of each.
    int FinestLevel(const Page& page) const
    {
        if (ScreenScale <= 0.0f)
            return 0;
        const float magnified = ScreenScale / page.Density;
        // A software device samples the nearest mipmap, and another blends the two around; a little slack lets a sprite
        // of exactly twice the screen's pixels count as such.
        const float level = -std::log2(magnified) + (Graphics::IsSoftwareDevice() ? 0.5f : 1e-3f);
        return std::max(static_cast<int>(std::floor(level)), 0);
    }

    void ApplyFinestLevel(const Page& page) const
    {
        if (const Ref<Texture> texture = page.Picture.Lock())
            texture->SetFinestLevel(FinestLevel(page));
    }

    std::map<std::string, Ref<Sprite>, std::less<>> Sprites;
    std::map<std::string, Page, std::less<>> Pages;
    float ScreenScale = 0.0f;
};

Global<SpriteIndex> spriteIndex;

// A template gives any Ref<Sprite> field by the sprite's name.
const ResourceLoader SpriteLoader(typeid(Sprite), {}, [](const ResourceRequest& request) { return Sprite::Find(request.Path); });
}

Ref<Sprite> Sprite::Find(std::string_view name)
{
    const auto entry = spriteIndex->Sprites.find(name);
    return entry == spriteIndex->Sprites.end() ? nullptr : entry->second;
}

std::vector<Ref<Sprite>> Sprite::InAtlas(std::string_view atlas)
{
    std::vector<Ref<Sprite>> sprites;
    for (const auto& [name, sprite] : spriteIndex->Sprites)
        if (sprite->Atlas == atlas)
            sprites.push_back(sprite);
    return sprites;
}

std::vector<std::string> Sprite::PagesOnlyOf(std::string_view atlas)
{
    std::map<std::string_view, bool> alone; // Page to whether only this atlas has sprites on it
    for (const auto& [name, sprite] : spriteIndex->Sprites)
        if (!sprite->Page.empty())
        {
            const bool ours = sprite->Atlas == atlas;
            const auto [entry, isNew] = alone.emplace(sprite->Page, ours);
            entry->second = entry->second && ours;
        }
    std::vector<std::string> pages;
    for (const auto& [page, isAlone] : alone)
        if (isAlone)
            pages.emplace_back(page);
    return pages;
}

void Sprite::SetScreenScale(float pixelsPerUnit)
{
    SpriteIndex& index = *spriteIndex;
    if (std::exchange(index.ScreenScale, pixelsPerUnit) == pixelsPerUnit)
        return;
    for (const auto& [name, page] : index.Pages)
        index.ApplyFinestLevel(page);
}

Ref<Texture> Sprite::GetTexture() const
{
    if (!_texture && !Page.empty())
    {
        _texture = Texture::Load(Page);
        if (const auto page = spriteIndex->Pages.find(Page); page != spriteIndex->Pages.end())
        {
            page->second.Picture = _texture;
            spriteIndex->ApplyFinestLevel(page->second);
        }
    }
    return _texture;
}
}
