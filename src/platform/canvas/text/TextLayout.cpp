/*
 * Breaks styled elements into rows, drops or trims what the box cannot hold, and turns the rest
 * into glyphs with pen positions. The constructor works in two passes: the first takes rows until
 * the text is used up and sums the full size, the second cuts, aligns and places the rows that
 * were kept. They are apart because the height of the kept rows must be known before the first can
 * be placed. Place repeats the advances and kerning of TakeRow, so widths and pens agree.
 */
#include "platform/canvas/text/TextLayout.h"

#include "platform/canvas/graphics/Sprite.h"
#include "platform/canvas/text/Font.h"

#include <algorithm>
#include <cmath>

namespace Autoryn
{
namespace
{
constexpr float Tolerance = 0.05f; // A box made to a text's preferred size must hold it despite rounding
constexpr char32_t EllipsisCode = 0x2026;

struct TextRow
{
    std::size_t First = 0;
    std::size_t End = 0;  // Without the blanks and the line feed that end it
    std::size_t Next = 0; // Where the next row starts
    float Width = 0.0f;
    float FontSize = 0.0f; // The largest in it
    bool SplitsWord = false;
};

class Typesetter
{
public:
    Typesetter(std::span<const TextElement> text, const TextSettings& settings) : _text(text), _settings(settings) {}

    Font* FaceOf(const TextElement& element) const { return element.Bold ? _settings.BoldFace : _settings.Face; }

    float AdvanceOf(const TextElement& element) const
    {
        const float ems =
            element.Icon ? TextLayout::IconHeight * element.Icon->Aspect() + 0.1f : FaceOf(element)->Advance(element.Code);
        return (ems + _settings.LetterSpacing) * element.SizeFor(_settings.Size);
    }

    float KerningBefore(std::size_t index, std::size_t first) const
    {
        // The test against `first` has to lead, as index - 1 would otherwise reach into the row
        // before, or before the text.
        if (index == first || _text[index].Icon || _text[index - 1].Icon || _text[index].Bold != _text[index - 1].Bold)
            return 0.0f;
        return FaceOf(_text[index])->Kerning(_text[index - 1].Code, _text[index].Code) * _text[index].SizeFor(_settings.Size);
    }

    /// The row that starts at `first`: up to a line feed, or to the last chance to break within `limit`.
    TextRow TakeRow(std::size_t first, float limit, bool breakAnywhere = false) const
    {
        // Needs `first` inside the text. Starting from that element's size gives an empty line its
        // height.
        TextRow row{first, first, first, 0.0f, _text[first].SizeFor(_settings.Size)};
        std::optional<TextRow> lastBreak;
        float pen = 0.0f;
        for (std::size_t i = first; i < _text.size(); ++i)
        {
            const TextElement& element = _text[i];
            if (element.Code == '\n')
            {
                row.Next = i + 1;
                return row;
            }
            pen += KerningBefore(i, first) + AdvanceOf(element);
            if (element.Code != ' ')
            {
                // The first visible element is taken whatever the limit. Without that, Next could
                // stay at `first` in a very narrow box and the constructor's loop would not end.
                if (pen > limit + Tolerance && row.End > first)
                {
                    row.SplitsWord = true;
                    // With elements 10 wide and a limit of 45, "ab cd" passes it at 'd', and the
                    // row saved at the blank comes back: End 2, Next 3, width 20. Only a row with
                    // no such break reports a split word.
                    return lastBreak.value_or(row);
                }
                row.End = i + 1;
                row.Width = pen;
                row.FontSize = std::max(row.FontSize, element.SizeFor(_settings.Size));
            }
            row.Next = i + 1;
            // A hyphen that starts a row or follows a blank, as in "-5", is no place to break.
            const bool isHyphen = element.Code == '-' && i > first && _text[i - 1].Code != ' ';
            if (!breakAnywhere && !element.NoBreak && row.End > first && (element.Code == ' ' || isHyphen))
                lastBreak = row;
        }
        return row;
    }

    /// Returns where the pen ends.
    float Place(const TextRow& row, Vector2 pen, std::vector<TextLayout::Glyph>& glyphs) const
    {
        for (std::size_t i = row.First; i < row.End; ++i)
        {
            pen.x += KerningBefore(i, row.First);
            if (_text[i].Code != ' ')
                glyphs.push_back({_text[i], FaceOf(_text[i]), _text[i].SizeFor(_settings.Size), pen});
            pen.x += AdvanceOf(_text[i]);
        }
        return pen.x;
    }

private:
    std::span<const TextElement> _text;
    const TextSettings& _settings;
};

/// Room left in the box before the content, of which `share` goes in front; none in an unbounded box.
float Lead(float box, float content, float share)
{
    // An infinite box times a share of 0 would give NaN. Content wider than the box gives a
    // negative lead: 100 against 120 at a half is -10.
    return std::isfinite(box) ? (box - content) * share : 0.0f;
}
}

TextLayout::TextLayout(std::span<const TextElement> text, const TextSettings& settings) : ShownCount(text.size())
{
    const Typesetter setter(text, settings);
    const bool cuts = settings.Overflow != TextOverflow::Overflow;
    std::vector<TextRow> rows;
    float shownHeight = 0.0f;
    for (std::size_t next = 0; next < text.size();)
    {
        const TextRow row = setter.TakeRow(next, settings.Wrap ? settings.Box.x : TextSettings::Unbounded);
        next = row.Next;
        Size = Vector2(std::max(Size.x, row.Width), Size.y + row.FontSize * settings.LineHeight);
        SplitsWord |= row.SplitsWord;
        // The first row stays even if it is too tall. Size has already counted this row, so
        // dropped rows still show in Size and Overflows.
        if (cuts && !rows.empty() && Size.y > settings.Box.y + Tolerance)
            ShownCount = std::min(ShownCount, row.First);
        else
        {
            rows.push_back(row);
            shownHeight = Size.y;
        }
    }
    Overflows = Size.x > settings.Box.x + Tolerance || Size.y > settings.Box.y + Tolerance;

    float top = -Lead(settings.Box.y, shownHeight, ShareOf(settings.Align, 1));
    for (TextRow& row : rows)
    {
        const bool isCut = cuts && (row.Width > settings.Box.x + Tolerance || (&row == &rows.back() && ShownCount < text.size()));
        TextElement mark = text[row.First];
        mark.Code = EllipsisCode;
        mark.Icon.Reset();
        const float markWidth = isCut && settings.Overflow == TextOverflow::Ellipsis ? setter.AdvanceOf(mark) : 0.0f;
        // Taken again with room for the mark, and now it may end inside a word: a box of 100 and a
        // mark of 12 leave 88. A cut row that has the room already keeps its length and just gains
        // the mark.
        if (isCut && row.Width + markWidth > settings.Box.x + Tolerance)
            row = setter.TakeRow(row.First, settings.Box.x - markWidth, true);
        IsTruncated |= isCut;

        // Capitals sit in the middle of their line, so a label looks centred in a button.
        const float height = row.FontSize * settings.LineHeight;
        // At size 24, line height 1.2 and a cap height of 0.7, the line is 28.8 and the capitals
        // 16.8, so the baseline lies 22.8 below the top, with 6 free above and below the capitals.
        Vector2 pen(Lead(settings.Box.x, row.Width + markWidth, ShareOf(settings.Align, 0)),
                    top - (height + row.FontSize * settings.Face->CapHeight()) * 0.5f);
        pen.x = setter.Place(row, pen, Glyphs);
        if (markWidth > 0.0f)
            Glyphs.push_back({mark, setter.FaceOf(mark), mark.SizeFor(settings.Size), pen});
        Lines.push_back({int(row.End - row.First), row.Width + markWidth});
        top -= height;
    }
}
}
