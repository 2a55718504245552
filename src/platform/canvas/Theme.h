#pragma once

#include "platform/base/Color.h"
#include "platform/base/Ref.h"

#include <map>

namespace Autoryn
{
class Font;

/// How a label looks.
struct TextStyle
{
    std::string FontName;
    float Size = 24.0f;
    Color Tint = Colors::White;
    float Outline = 0.0f; // Ems, up to about 0.15
    Color OutlineColor = Colors::Black;
    float Shadow = 0.0f; // Ems downwards; it has the outline's colour
    bool Uppercase = false;
};

/// What a <style> tag does to a stretch of text.
struct SpanStyle
{
    Color Tint;
    bool Bold = false;
};

/// The named colours, fonts and text styles of the interface, read from "constants/palette.json" and "ui/styles.json".
class Theme
{
public:
    static Theme& Current();

    Theme();

    /// "#rrggbb[aa]" or a name of the palette.
    std::optional<Color> FindColor(std::string_view text) const;
    // These throw for an unknown name.
    Color ColorOf(std::string_view name) const;
    const TextStyle& TextStyleOf(std::string_view name) const;
    Font& FontOf(std::string_view name);

    const SpanStyle* FindSpanStyle(std::string_view name) const;
    /// What the names of a text icon sheet's sprites begin with.
    std::string IconPrefix(std::string_view sheet) const;

private:
    template <class T>
    using Table = std::map<std::string, T, std::less<>>;

    Table<Color> _colors;
    Table<TextStyle> _textStyles;
    Table<SpanStyle> _spanStyles;
    Table<std::string> _iconPrefixes;
    Table<std::string> _fontFiles;
    Table<Ref<Font>> _fonts; // Those in use so far
};
}
