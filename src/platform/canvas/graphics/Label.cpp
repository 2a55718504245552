/*
 * Sets rich text in a rectangle and turns its glyphs into quads. The text is parsed into elements,
 * Fit lays them out at a size that suits the box, and BuildMesh draws the result. The stages are
 * cached apart: Invalidate drops the measures and the layout, while SetText and SetStyle also drop
 * the elements. BuildMesh takes `_layout` as it stands, so GetLayout, which CheckSources calls,
 * has to run before it. A linked label is handed the elements left over instead of parsing its own
 * text.
 */
#include "platform/canvas/graphics/Label.h"

#include "platform/base/Describe.h"
#include "platform/base/Strings.h"
#include "platform/canvas/Theme.h"
#include "platform/canvas/graphics/CanvasMesh.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/canvas/text/Font.h"
#include "platform/scene/Resources.h"

namespace Autoryn
{
namespace
{
const TemplateShorthand TextKey("text", "Label", "Text");
const TemplateShorthand StyleKey("style", "Label", "Style");
const TemplateShorthand InkKey("ink", "Label", "Ink");
const TemplateShorthand AlignKey("align", "Label", "Align");

constexpr int FitSteps = 6;
constexpr float ItalicSlant = 0.2f;
constexpr float MaxGrowth = Font::FieldReach * 0.85f; // Beyond it the field has no slope left to smooth the edge with
}

AUTORYN_DESCRIBE(Label, Graphic, ILayoutElement)
{
    // "Ink" repeats the colour after the style, which would otherwise overwrite it in a copy.
    type.Property(
            "Style", [](const Label& label) { return label._style; }, &Label::SetStyle)
        .Property("Ink", &Label::GetColor, &Label::SetColor)
        .Property("Text", &Label::Text, &Label::SetText)
        .Property("Size", &Label::FontSize, &Label::SetFontSize)
        .Property("MinScale", &Label::MinScale, &Label::SetMinScale)
        .Property("Align", &Label::Align, &Label::SetAlign)
        .Property("Wrap", &Label::Wraps, &Label::SetWraps)
        .Property("Overflow", &Label::Overflow, &Label::SetOverflow)
        .Property("Outline", &Label::Outline, &Label::SetOutline)
        .Property("OutlineColor", &Label::OutlineColor, &Label::SetOutlineColor)
        .Field("LineHeight", &Label::_lineHeight)
        .Field("Uppercase", &Label::_isUppercase)
        .Field("Rich", &Label::_isRich)
        .Field("Linked", &Label::_linked);
}

Label::Label()
{
    SetRaycastTarget(false);
    SetStyle("body");
}

void Label::SetText(const std::string& text)
{
    if (text == _text)
        return;
    _text = text;
    _elements.reset();
    Invalidate();
}

void Label::SetStyle(const std::string& name)
{
    // Looked up before any member changes, so an unknown name throws and leaves the label as it
    // was.
    const TextStyle& style = Theme::Current().TextStyleOf(name);
    _style = name;
    _font = style.FontName;
    _fontSize = style.Size;
    _outline = style.Outline;
    _outlineColor = style.OutlineColor;
    _shadow = style.Shadow;
    _isUppercase = style.Uppercase;
    SetColor(style.Tint);
    _elements.reset();
    Invalidate();
}

const TextLayout& Label::GetLayout()
{
    const Vector2 box = GetRect().Size();
    if (_layoutBox == box)
        return _layout;
    _layout = Fit(box);
    _layoutBox = box;
    MarkMeshDirty();
    if (_linked && _linked != this)
    {
        // The elements go over already parsed and in their final case: of 50 with 30 shown, the
        // next label gets the last 20. Invalidate then drops what was computed from the old ones
        // but keeps these.
        _linked->_elements = std::vector(Elements().begin() + std::ptrdiff_t(_layout.ShownCount), Elements().end());
        _linked->Invalidate();
        // A longer chain has to pass its remainder on at once. Requiring a shown element means
        // that each step hands on fewer, so even a ring of labels comes to an end.
        if (_linked->_linked && _layout.ShownCount > 0)
            _linked->GetLayout();
    }
    return _layout;
}

float Label::PreferredWidth() const
{
    if (!_preferredWidth)
        _preferredWidth = TextLayout(Elements(), SettingsFor(Vector2(TextSettings::Unbounded))).Size.x;
    return *_preferredWidth;
}

float Label::PreferredHeight() const
{
    const float width = GetRect().Size().x;
    // The height holds for one width only, so a rectangle of another width is measured again.
    if (!_wrappedSize || _wrappedSize->x != width)
        _wrappedSize = Vector2(width, TextLayout(Elements(), SettingsFor({width, TextSettings::Unbounded})).Size.y);
    return _wrappedSize->y;
}

TextLayout Label::MeasureIn(float width) const
{
    return TextLayout(Elements(), SettingsFor({width, TextSettings::Unbounded}));
}

LayoutSize Label::GetLayoutSize(int axis) const
{
    return {0.0f, axis == 0 ? PreferredWidth() : PreferredHeight(), 0.0f};
}

void Label::CheckSources()
{
    GetLayout();
}

void Label::BuildMesh(CanvasMesh& mesh)
{
    // The outline fades with the text: at alpha 0.5 each, it is drawn at 0.25. The passes run from
    // back to front, with the shadow as thick as the outline.
    const Color outlineColor = _outlineColor.WithAlpha(_outlineColor.A * GetColor().A);
    if (_shadow > 0.0f)
        AddGlyphs(mesh, outlineColor, _outline, _shadow);
    if (_outline > 0.0f)
        AddGlyphs(mesh, outlineColor, _outline, 0.0f);
    AddGlyphs(mesh, std::nullopt, 0.0f, 0.0f);
}

void Label::Invalidate()
{
    _preferredWidth.reset();
    _wrappedSize.reset();
    _layoutBox.reset();
    MarkMeshDirty();
    if (IsActiveAndEnabled())
        MarkLayoutDirty();
}

const std::vector<TextElement>& Label::Elements() const
{
    if (!_elements)
    {
        _elements = ParseRichText(_text, _isRich);
        // Done after parsing, so that the markup itself keeps its case.
        if (_isUppercase)
            for (TextElement& element : *_elements)
                element.Code = Utf8::ToUpper(element.Code);
    }
    return *_elements;
}

TextSettings Label::SettingsFor(Vector2 box) const
{
    Theme& theme = Theme::Current();
    // With a linked label the text is cut whatever the overflow setting, because the cut decides
    // where the next label begins.
    return {&theme.FontOf(_font),
            &theme.FontOf("heavy"),
            _fontSize,
            _lineHeight,
            _outline * 0.3f,
            box,
            _wraps,
            _align,
            _linked ? TextOverflow::Truncate : _overflow};
}

TextLayout Label::Fit(Vector2 box) const
{
    // A split word counts as not fitting, so text shrinks before a word is broken. Linked text
    // keeps its full size, as the rest moves on.
    const auto fits = [](const TextLayout& layout) { return !layout.Overflows && !layout.SplitsWord; };
    TextSettings settings = SettingsFor(box);
    TextLayout best(Elements(), settings);
    if (fits(best) || _minScale >= 1.0f || _linked)
        return best;

    float low = settings.Size = _fontSize * _minScale;
    float high = _fontSize;
    best = TextLayout(Elements(), settings);
    // `low` fits, `high` does not, and `best` is the layout at `low`. From size 24 with a share of
    // 0.6 the search spans 14.4 to 24, tries 19.2 first, and narrows the gap to 9.6 / 64 = 0.15.
    // If even the smallest size does not fit, the loop never starts and that layout is returned.
    for (int step = 0; step < FitSteps && fits(best); ++step)
    {
        settings.Size = (low + high) * 0.5f;
        TextLayout trial(Elements(), settings);
        (fits(trial) ? low : high) = settings.Size;
        if (low == settings.Size)
            best = std::move(trial);
    }
    return best;
}

/// With no colour given it adds the text itself, icons included. Growth and drop are in ems.
void Label::AddGlyphs(CanvasMesh& mesh, const std::optional<Color>& color, float growth, float drop) const
{
    const Rect rect = GetRect().LocalRect();
    // A lower threshold in the distance field gives a thicker glyph: no growth means 0.5, half of
    // FieldReach 0.25, and the cap 0.075.
    const float edge = 0.5f - 0.5f * std::min(growth, MaxGrowth) / Font::FieldReach;
    for (const TextLayout::Glyph& glyph : _layout.Glyphs)
    {
        const Vector2 pen = Vector2(rect.X, rect.YMax() - drop * glyph.Size) + glyph.Pen;
        if (const Ref<Sprite>& icon = glyph.Element.Icon)
        {
            const Vector2 size = Vector2(icon->Aspect(), 1.0f) * (TextLayout::IconHeight * glyph.Size);
            // Centred on the height of the capitals, a twentieth of an em to the right of the pen.
            const Vector2 corner = pen + Vector2(0.05f * glyph.Size, (glyph.Face->CapHeight() * glyph.Size - size.y) * 0.5f);
            // Icons keep their own colours and take only the label's alpha. The shadow and outline
            // passes leave them out.
            if (!color)
                mesh.PartFor(icon->GetTexture()).AddQuad(Rect(corner, size), icon->Uv, Colors::White.WithAlpha(GetColor().A));
            continue;
        }
        const GlyphImage& image = glyph.Face->ImageOf(glyph.Element.Code);
        if (image.Box.IsEmpty())
            continue;
        const std::optional<Color>& tint = glyph.Element.Tint;
        CanvasMeshPart& part = mesh.PartFor(image.Page, FlatShading::DistanceField);
        const std::size_t first = part.Vertices.size();
        part.AddQuad(Rect(pen + image.Box.Min() * glyph.Size, image.Box.Size() * glyph.Size), image.Uv,
                     color.value_or(tint ? tint->WithAlpha(tint->A * GetColor().A) : GetColor()), edge);
        // Slants about the baseline: a corner 15 units above it moves 3 to the right, one below it
        // to the left. The part may already hold other glyphs, hence `first`.
        if (glyph.Element.Italic)
            for (FlatVertex& vertex : std::span(part.Vertices).subspan(first))
                vertex.Position.x += (vertex.Position.y - pen.y) * ItalicSlant;
    }
}
}
