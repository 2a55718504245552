// Every <symbol> of the SVG sheets in ui/sprites becomes a sprite; docs/interface.md lists the attributes that it may have.
// The sheets are drawn as one document, so they share gradients, classes and shapes.

#include "baker/Bakery.h"
#include "baker/Steps.h"
#include "baker/sprites/AtlasPage.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Strings.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace Autoryn::Baker
{
namespace
{
constexpr std::string_view Folder = "ui/sprites";
constexpr float DefaultDensity = 2.0f; // Pixels per canvas unit

std::string Attribute(std::string_view tag, const std::string& name, std::string_view fallback = {})
{
    const std::size_t at = tag.find(" " + name + "=\"");
    if (at == tag.npos)
        return std::string(fallback);
    const std::size_t start = at + name.size() + 3;
    return std::string(tag.substr(start, tag.find('"', start) - start));
}

/// Each line of the table names an atlas and the beginnings of its sprites' names; or a page of their own within an atlas, as
/// "MainAtlas/Town", and the whole names of sprites that go on it, which keep their atlas. A page may take several lines.
struct TableLine
{
    std::string Atlas;
    std::string Page; // Empty for a line that names an atlas
    std::vector<std::string> Names;

    bool Holds(const std::string& sprite) const
    {
        return std::ranges::any_of(
            Names, [&](const std::string& name) { return Page.empty() ? sprite.starts_with(name) : sprite == name; });
    }
};

std::vector<TableLine> ReadTable(const std::string& table)
{
    std::vector<TableLine> lines;
    for (const std::string& line : Split(table, '\n', SplitMode::SkipEmpty))
    {
        std::vector<std::string> words = Split(line, ' ', SplitMode::SkipEmpty);
        const std::size_t slash = words.front().find('/');
        TableLine& read = lines.emplace_back();
        read.Atlas = words.front().substr(0, slash);
        read.Page = slash == std::string::npos ? "" : words.front().substr(slash + 1);
        read.Names.assign(words.begin() + 1, words.end());
    }
    return lines;
}

std::string AtlasOf(const std::string& sprite, const std::vector<TableLine>& table)
{
    for (const TableLine& line : table)
        if (line.Page.empty() && line.Holds(sprite))
            return line.Atlas;
    return "MainAtlas";
}

/// The pages that a picture goes on: those of its atlas, or of the page of its own that the table gives it there.
std::string PagesOf(const PageSprite& sprite, const std::vector<TableLine>& table)
{
    std::set<std::string> atlases;
    for (const PageSprite::Name& name : sprite.Names)
        atlases.insert(name.Atlas);
    // A picture that the main atlas names too stays with that one, which is never unloaded.
    const std::string atlas = atlases.contains("MainAtlas") ? "MainAtlas" : fmt::format("{}", fmt::join(atlases, "+"));
    for (const TableLine& line : table)
        if (!line.Page.empty() && line.Atlas == atlas &&
            std::ranges::any_of(sprite.Names, [&](const PageSprite::Name& name) { return line.Holds(name.Sprite); }))
            return fmt::format("{}/{}", atlas, line.Page);
    return atlas;
}

bool AnyIsNamed(const std::vector<PageSprite>& sprites, const std::string& name)
{
    return std::ranges::any_of(sprites, [&](const PageSprite& sprite) {
        return std::ranges::any_of(sprite.Names, [&](const PageSprite::Name& other) { return other.Sprite == name; });
    });
}

PageSprite ReadSymbol(std::string_view tag, const std::string& file, const std::vector<TableLine>& atlasTable)
{
    PageSprite sprite;
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::istringstream(Attribute(tag, "viewBox")) >> left >> top >> width >> height;
    if (Attribute(tag, "id").empty() || width <= 0.0f || height <= 0.0f)
        Fail("{}: {}> needs an id and a viewBox", file, tag);

    for (const std::string& name : Split(Attribute(tag, "id") + " " + Attribute(tag, "data-also"), ' ', SplitMode::SkipEmpty))
        sprite.Names.push_back({name, AtlasOf(name, atlasTable)});
    const float scale = TryParseFloat(Attribute(tag, "data-scale")).value_or(1.0f);
    const float density = TryParseFloat(Attribute(tag, "data-density")).value_or(DefaultDensity);
    sprite.Width = width * scale;
    sprite.Height = height * scale;
    sprite.PixelWidth = int(std::lround(sprite.Width * density));
    sprite.PixelHeight = int(std::lround(sprite.Height * density));
    sprite.Border = Attribute(tag, "data-border");

    std::istringstream points(Attribute(tag, "data-points"));
    for (PageSprite::Point point; points >> point.Key >> point.X >> point.Y;)
        sprite.Points.push_back({point.Key, (point.X - left - width * 0.5f) * scale, (top + height * 0.5f - point.Y) * scale});
    return sprite;
}

std::vector<uint8_t> Draw(const AtlasPage& page, const std::string& definitions)
{
    std::string document = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}"><defs>{}</defs>)",
                                       page.Width(), page.Height(), definitions);
    for (const PageSprite& sprite : page.Sprites())
        document += fmt::format(
            R"svg(<clipPath id="cell-{0}"><rect {1}/></clipPath><g clip-path="url(#cell-{0})"><use href="#{0}" {1}/></g>)svg",
            sprite.Names.front().Sprite,
            fmt::format(R"(x="{}" y="{}" width="{}" height="{}")", sprite.X, sprite.Y, sprite.PixelWidth, sprite.PixelHeight));
    document += "</svg>";

    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &error);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, page.Width(), page.Height());
    cairo_t* painter = cairo_create(surface);
    const ScopeExit release([&] {
        cairo_destroy(painter);
        cairo_surface_destroy(surface);
        g_clear_object(&svg);
        g_clear_error(&error);
    });
    const RsvgRectangle viewport{0.0, 0.0, double(page.Width()), double(page.Height())};
    if (!svg || !rsvg_handle_render_document(svg, painter, &viewport, &error))
        Fail("{}: {}", Folder, error->message);
    cairo_surface_flush(surface);

    // Cairo's pixels are premultiplied ARGB words.
    std::vector<uint8_t> pixels;
    const auto* words = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    for (const uint32_t word : std::span(words, std::size_t(page.Width() * page.Height())))
    {
        const uint32_t alpha = word >> 24;
        for (const int shift : {16, 8, 0})
            pixels.push_back(alpha == 0 ? 0 : uint8_t(std::min((word >> shift & 255) * 255 / alpha, 255u)));
        pixels.push_back(uint8_t(alpha));
    }
    return pixels;
}
}

void BakeSprites(Bakery& bakery)
{
    const std::vector<TableLine> atlasTable = ReadTable(bakery.ReadText(fmt::format("{}/atlases.txt", Folder)));
    std::string definitions;
    std::vector<PageSprite> sprites;
    for (const std::string& file : bakery.List(Folder, ".svg"))
    {
        const std::string sheet = bakery.ReadText(file);
        const std::size_t start = sheet.find('>', sheet.find("<svg")) + 1;
        definitions += sheet.substr(start, sheet.rfind("</svg>") - start);
        for (std::size_t at = sheet.find("<symbol"); at != sheet.npos; at = sheet.find("<symbol", at + 1))
            sprites.push_back(ReadSymbol(std::string_view(sheet).substr(at, sheet.find('>', at) - at), file, atlasTable));
    }

    // Each atlas has pages of its own, so that unloading it frees them, and a screen that draws only a few of an atlas's
    // sprites all the time has them on a page of their own, so that the rest may leave the device while it shows. Within
    // those, small sprites come first: the controls and icons that every screen mixes then share a page, and so a draw call.
    std::map<std::string, std::vector<PageSprite>> byPages;
    for (PageSprite& sprite : sprites)
        byPages[PagesOf(sprite, atlasTable)].push_back(std::move(sprite));
    // A misspelt name would leave its sprite on the atlas's other pages, and keep them on the device.
    for (const TableLine& line : atlasTable)
        for (const std::string& name : line.Names)
            if (!line.Page.empty() && !AnyIsNamed(byPages[fmt::format("{}/{}", line.Atlas, line.Page)], name))
                Fail("{}/atlases.txt: {} has no sprite \"{}\" for a page of its own", Folder, line.Atlas, name);
    std::vector<AtlasPage> pages;
    for (auto& [group, members] : byPages)
    {
        std::ranges::stable_sort(members, {}, &PageSprite::PixelHeight);
        std::ranges::move(AtlasPage::Pack(members), std::back_inserter(pages));
    }
    ParallelFor(pages.size(),
                [&](std::size_t i) { pages[i].Write(bakery, fmt::format("sprites{}", i), Draw(pages[i], definitions)); });
}
}
