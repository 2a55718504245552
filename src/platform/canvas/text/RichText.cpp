/*
 * Turns marked-up UTF-8 text into a flat list of elements, each carrying the whole look that
 * applied where it stood. Parse walks the text once and hands what lies between angle brackets to
 * ReadTag, which changes the current look, adds an element, or refuses, so that the bracket is
 * read as a plain character. Opening tags save the look they replace on a stack, where Close finds
 * what to give back. A Parser serves one text, because Parse moves its result out.
 */
#include "platform/canvas/text/RichText.h"

#include "platform/base/Strings.h"
#include "platform/canvas/Theme.h"
#include "platform/canvas/graphics/Sprite.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Autoryn
{
namespace
{
constexpr std::string_view Padding = " \"'";

std::string_view Unquote(std::string_view text)
{
    // Text of nothing but padding gives npos, so min removes it whole; the search below then gives
    // npos too, and npos + 1 wraps to 0, an empty result.
    text.remove_prefix(std::min(text.find_first_not_of(Padding), text.size()));
    return text.substr(0, text.find_last_not_of(Padding) + 1);
}

class Parser
{
public:
    std::vector<TextElement> Parse(std::string_view text, bool readTags)
    {
        for (std::size_t at = 0; at < text.size();)
        {
            if (readTags && text[at] == '<')
            {
                // Stopping at a second '<' keeps a lone one as text: in "1 < 2 <b>" the first
                // search ends at the next '<', so only "<b>" is tried as a tag.
                const std::size_t end = text.find_first_of("<>", at + 1);
                if (end != text.npos && text[end] == '>' && ReadTag(text.substr(at + 1, end - at - 1)))
                {
                    at = end + 1;
                    continue;
                }
            }
            const char32_t code = Utf8::Next(text, at);
            if (code >= ' ' || code == '\n' || code == '\t')
                Add(code == '\t' ? U' ' : code);
        }
        return std::move(_elements);
    }

private:
    /// A tag that is still open, and the look that it replaced.
    struct OpenTag
    {
        std::string Name;
        TextElement Before;
    };

    TextElement& Add(char32_t code)
    {
        _elements.push_back(_look);
        _elements.back().Code = code;
        return _elements.back();
    }

    bool ReadTag(std::string_view tag)
    {
        if (tag.starts_with('/'))
            return Close(ToLower(Unquote(tag.substr(1))));

        // For size="30" the name ends at '=', and the value shrinks from ="30" to ="30 to 30, as
        // Unquote runs both before and after the '=' is dropped.
        const std::size_t nameEnd = std::min(tag.find_first_of(" ="), tag.size());
        const std::string name = ToLower(tag.substr(0, nameEnd));
        std::string_view value = Unquote(tag.substr(nameEnd));
        if (value.starts_with('='))
            value = Unquote(value.substr(1));

        if (name == "br")
            Add('\n');
        else if (name == "sprite")
            AddIcon(value);
        else
        {
            // Saved before Open touches the look and pushed only on success. The setters that
            // refuse do so before they change anything, so a refused tag leaves no trace.
            const TextElement before = _look;
            if (!Open(name, value))
                return false;
            _open.push_back({name, before});
        }
        return true;
    }

    bool Open(std::string_view name, std::string_view value)
    {
        if (name == "b")
            _look.Bold = true;
        else if (name == "i")
            _look.Italic = true;
        else if (name == "nobr")
            _look.NoBreak = true;
        else if (name == "size")
            return SetSize(value);
        else if (name == "color")
            return SetColor(value);
        else if (name == "style")
            SetStyle(value);
        else
            return false;
        return true;
    }

    bool Close(std::string_view name)
    {
        // A known name with nothing open is swallowed, while an unknown one, "</br>" included, is
        // left as text.
        if (name != "b" && name != "i" && name != "nobr" && name != "size" && name != "color" && name != "style")
            return false;
        const auto tag = std::find_if(_open.rbegin(), _open.rend(), [&](const OpenTag& open) { return open.Name == name; });
        if (tag == _open.rend())
            return true;

        // Tags may close out of order, so each gives back only what it changed.
        const TextElement& before = tag->Before;
        if (name == "b" || name == "style")
            _look.Bold = before.Bold;
        if (name == "color" || name == "style")
            _look.Tint = before.Tint;
        if (name == "i")
            _look.Italic = before.Italic;
        if (name == "nobr")
            _look.NoBreak = before.NoBreak;
        if (name == "size")
        {
            _look.SizeFactor = before.SizeFactor;
            _look.SizeOffset = before.SizeOffset;
        }
        // The base of the next reverse position is the forward iterator to this very tag. `before`
        // refers into it, so the erase comes last.
        _open.erase(std::next(tag).base());
        return true;
    }

    bool SetSize(std::string_view value)
    {
        // On a label of 24, "+4" gives factor 1 and offset 4, so 28; "80%" gives 0.8 and 0, so
        // 19.2; "30" gives 0 and 30. A size replaces the enclosing one instead of building on it.
        const bool isRelative = value.starts_with('+') || value.starts_with('-');
        const bool isPercent = value.ends_with('%');
        // from_chars rejects a leading '+' but reads '-', so only the plus is removed.
        value.remove_prefix(value.starts_with('+'));
        float number = 0.0f;
        if (std::from_chars(value.data(), value.data() + value.size(), number).ec != std::errc() || !std::isfinite(number))
            return false;
        _look.SizeFactor = isPercent ? number / 100.0f : isRelative ? 1.0f : 0.0f;
        _look.SizeOffset = isPercent ? 0.0f : number;
        return true;
    }

    bool SetColor(std::string_view value)
    {
        const std::optional<Color> color = Theme::Current().FindColor(value);
        if (color)
            _look.Tint = color;
        return color.has_value();
    }

    void SetStyle(std::string_view name)
    {
        if (const SpanStyle* style = Theme::Current().FindSpanStyle(name))
        {
            _look.Tint = style->Tint;
            _look.Bold |= style->Bold;
        }
    }

    void AddIcon(std::string_view attributes)
    {
        const std::size_t nameAt = attributes.find("name=");
        if (nameAt == attributes.npos)
            return;
        // With a sheet, the icon's name is lowered and prefixed; without one it is looked up
        // exactly as written.
        const std::string_view sheet = Unquote(attributes.substr(0, nameAt));
        const std::string_view name = Unquote(attributes.substr(nameAt + 5));
        if (Ref<Sprite> icon =
                Sprite::Find(sheet.empty() ? std::string(name) : Theme::Current().IconPrefix(sheet) + ToLower(name)))
            Add(TextElement::IconCode).Icon = std::move(icon);
    }

    std::vector<TextElement> _elements;
    std::vector<OpenTag> _open;
    TextElement _look;
};
}

float TextElement::SizeFor(float baseSize) const
{
    // A size of -30 on a label of 24 would come to -6; the clamp makes it 1.
    return std::clamp(baseSize * SizeFactor + SizeOffset, 1.0f, 1000.0f);
}

std::vector<TextElement> ParseRichText(std::string_view text, bool readTags)
{
    return Parser().Parse(text, readTags);
}
}
