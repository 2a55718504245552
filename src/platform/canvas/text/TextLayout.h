#pragma once

#include "platform/base/Vector.h"
#include "platform/canvas/Alignment.h"
#include "platform/canvas/text/RichText.h"

#include <limits>
#include <span>

namespace Autoryn
{
class Font;

/// What becomes of text that does not fit its box.
AUTORYN_ENUM(TextOverflow, Overflow, Truncate, Ellipsis);

struct TextSettings
{
    static constexpr float Unbounded = std::numeric_limits<float>::infinity();

    Font* Face = nullptr;
    Font* BoldFace = nullptr;
    float Size = 24.0f;
    float LineHeight = 1.2f;    // Ems
    float LetterSpacing = 0.0f; // Ems
    Vector2 Box = Vector2(Unbounded, Unbounded);
    bool Wrap = true;
    Alignment Align = Alignment::TopLeft;
    TextOverflow Overflow = TextOverflow::Overflow;
};

/// Text broken into lines and placed in a box whose top left corner is the origin, y up.
class TextLayout
{
public:
    static constexpr float IconHeight = 1.15f; // Ems

    struct Glyph
    {
        TextElement Element;
        Font* Face;
        float Size;
        Vector2 Pen; // On the baseline
    };

    struct Line
    {
        int CharacterCount;
        float Width;
    };

    TextLayout() = default;
    TextLayout(std::span<const TextElement> text, const TextSettings& settings);

    std::vector<Glyph> Glyphs;          // Those that show
    std::vector<Line> Lines;            // Those that show
    Vector2 Size = Vector2(0.0f, 0.0f); // Of the whole text, shown or not
    std::size_t ShownCount = 0;         // Elements before the first line that was cut off
    bool Overflows = false;             // The whole text is wider or taller than the box
    bool IsTruncated = false;
    bool SplitsWord = false; // A word was too long for a line of its own
};
}
