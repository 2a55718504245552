#pragma once

#include "platform/base/Color.h"
#include "platform/base/Ref.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Autoryn
{
class Sprite;

/// A character or an inline icon, with what the tags around it ask for.
struct TextElement
{
    static constexpr char32_t IconCode = 0xFFFC;

    float SizeFor(float baseSize) const;

    char32_t Code = 0;
    Ref<Sprite> Icon;
    std::optional<Color> Tint; // Replaces the label's colour
    float SizeFactor = 1.0f;   // The size is the label's times this, plus the offset
    float SizeOffset = 0.0f;
    bool Bold = false;
    bool Italic = false;
    bool NoBreak = false;
};

/// Understands <b>, <i>, <nobr>, <br>, <color=#rrggbb|name>, <size=30|+4|-6|80%>, <style=name>, <sprite="sheet" name="icon">
/// and <sprite name="sprite">. Anything else between angle brackets stays as text; an unknown sprite or style is left out,
/// and invalid UTF-8 becomes U+FFFD.
std::vector<TextElement> ParseRichText(std::string_view text, bool readTags = true);
}
