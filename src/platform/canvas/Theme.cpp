/*
 * Reads two JSON files into tables by name in the constructor, then answers lookups from them.
 * Colours, styles and icon prefixes are complete from then on, while a font is loaded when it is
 * first asked for. Some lookups end in Fail for an unknown name; the others return an empty result
 * and leave the decision to the caller.
 */
#include "platform/canvas/Theme.h"

#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/canvas/text/Font.h"
#include "platform/scene/Resources.h"
#include "platform/serial/Json.h"

namespace Autoryn
{
namespace
{
constexpr std::string_view ThemeFile = "ui/styles.json";
constexpr std::string_view PaletteFile = "constants/palette.json";

Global<Theme> theme;

std::string RequireFile(std::string_view file)
{
    std::optional<std::string> bytes = Resources::ReadFile(file);
    if (!bytes)
        Fail("{} is missing", file);
    // The move is spelled out because *bytes is not a plain local variable: returning it as it
    // stands would copy the whole file.
    return std::move(*bytes);
}

// Returns a reference into the table, good for as long as the entry stays there. The kind only
// serves the error text.
template <class Table>
const auto& Require(const Table& table, std::string_view name, std::string_view kind)
{
    const auto entry = table.find(name);
    if (entry == table.end())
        Fail("The theme has no {} \"{}\"", kind, name);
    return entry->second;
}
}

Theme& Theme::Current()
{
    return *theme;
}

Theme::Theme()
{
    const Json file = Json::ParseContent(RequireFile(ThemeFile), ThemeFile);
    for (const auto& [name, path] : file["Fonts"].Members())
        _fontFiles[name] = path.AsString();
    // The palette must be read before the styles below, as ColorOf looks in _colors. An entry may
    // itself name another colour, but only one that has been read already.
    const Json palette = Json::ParseContent(RequireFile(PaletteFile), PaletteFile);
    for (const auto& [name, color] : palette.Members())
        _colors[name] = ColorOf(color.AsString());
    // A style without an OutlineColor takes the palette's "outline", so that entry must exist as
    // soon as one style leaves the colour out.
    for (const auto& [name, style] : file["TextStyles"].Members())
        _textStyles[name] = {style["Font"].AsString(),
                             style["Size"].AsFloat(),
                             ColorOf(style["Color"].AsString()),
                             style.GetFloat("Outline"),
                             ColorOf(style.GetString("OutlineColor", "outline")),
                             style.GetFloat("Shadow"),
                             style.GetBool("Uppercase")};
    for (const auto& [name, style] : file["SpanStyles"].Members())
        _spanStyles[name] = {ColorOf(style["Color"].AsString()), style.GetBool("Bold")};
    for (const auto& [name, prefix] : file["IconSheets"].Members())
        _iconPrefixes[name] = prefix.AsString();
}

std::optional<Color> Theme::FindColor(std::string_view text) const
{
    if (text.starts_with('#'))
        return Color::Parse(text);
    // The test gives 1 or 0 characters to skip, so "$gold" and "gold" find the same entry.
    const auto entry = _colors.find(text.substr(text.starts_with('$')));
    return entry == _colors.end() ? std::nullopt : std::optional(entry->second);
}

Color Theme::ColorOf(std::string_view name) const
{
    const std::optional<Color> color = FindColor(name);
    if (!color)
        Fail("The theme has no colour \"{}\"", name);
    return *color;
}

const TextStyle& Theme::TextStyleOf(std::string_view name) const
{
    return Require(_textStyles, name, "text style");
}

Font& Theme::FontOf(std::string_view name)
{
    auto font = _fonts.find(name);
    // A missing entry is loaded and kept, so later calls with the same name get the same Font and
    // read no file.
    if (font == _fonts.end())
        font = _fonts.emplace(name, MakeRef<Font>(RequireFile(Require(_fontFiles, name, "font")))).first;
    return *font->second;
}

const SpanStyle* Theme::FindSpanStyle(std::string_view name) const
{
    const auto style = _spanStyles.find(name);
    return style == _spanStyles.end() ? nullptr : &style->second;
}

std::string Theme::IconPrefix(std::string_view sheet) const
{
    const auto prefix = _iconPrefixes.find(sheet);
    return prefix == _iconPrefixes.end() ? std::string() : prefix->second;
}
}
