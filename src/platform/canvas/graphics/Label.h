#pragma once

#include "platform/canvas/graphics/Graphic.h"
#include "platform/canvas/layout/Layout.h"
#include "platform/canvas/text/TextLayout.h"

namespace Autoryn
{
/// Shows rich text (see ParseRichText). It starts in the theme's style "body", centred, wrapping and shrinking to fit,
/// and lets pointers through.
class Label : public Graphic, public ILayoutElement
{
public:
    AUTORYN_REFLECTED(Label);

    Label();

    const std::string& Text() const { return _text; }
    void SetText(const std::string& text);
    /// Takes font, size, colour, outline, shadow and case from a style of the theme. Throws for an unknown name.
    void SetStyle(const std::string& name);

    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { SetTextProperty(_fontSize, size); }
    Alignment Align() const { return _align; }
    void SetAlign(Alignment align) { SetTextProperty(_align, align); }
    bool Wraps() const { return _wraps; }
    void SetWraps(bool wraps) { SetTextProperty(_wraps, wraps); }
    /// Text that does not fit is set smaller, down to this share of the font size. 1 never shrinks it.
    float MinScale() const { return _minScale; }
    void SetMinScale(float scale) { SetTextProperty(_minScale, scale); }
    TextOverflow Overflow() const { return _overflow; }
    void SetOverflow(TextOverflow overflow) { SetTextProperty(_overflow, overflow); }
    /// In ems.
    float Outline() const { return _outline; }
    void SetOutline(float width) { SetLookProperty(_outline, width); }
    const Color& OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(const Color& color) { SetLookProperty(_outlineColor, color); }

    /// The label that continues the lines for which this one has no room.
    const Handle<Label>& Linked() const { return _linked; }
    void SetLinked(const Handle<Label>& linked) { SetTextProperty(_linked, linked); }

    /// The text as it is set in the rectangle now. Brings a linked label up to date too.
    const TextLayout& GetLayout();
    bool IsOverflowing() { return GetLayout().Overflows; }
    bool IsTruncated() { return GetLayout().IsTruncated; }
    int LineCount() { return int(GetLayout().Lines.size()); }

    /// At the full font size: the width without wrapping, and the height at the rectangle's width.
    float PreferredWidth() const;
    float PreferredHeight() const;
    /// The text at its full size in a box of that width and of any height, as the preferred sizes measure it.
    TextLayout MeasureIn(float width) const;

    LayoutSize GetLayoutSize(int axis) const override;

protected:
    void BuildMesh(CanvasMesh& mesh) override;
    void CheckSources() override;

private:
    template <class T>
    void SetTextProperty(T& member, const T& value)
    {
        if (SetLookProperty(member, value))
            Invalidate();
    }

    void Invalidate();
    const std::vector<TextElement>& Elements() const;
    TextSettings SettingsFor(Vector2 box) const;
    TextLayout Fit(Vector2 box) const;
    void AddGlyphs(CanvasMesh& mesh, const std::optional<Color>& color, float growth, float drop) const;

    std::string _text;
    std::string _style;
    std::string _font;
    float _fontSize = 24.0f;
    float _minScale = 0.6f;
    float _lineHeight = 1.22f; // Ems
    Alignment _align = Alignment::Center;
    TextOverflow _overflow = TextOverflow::Overflow;
    bool _wraps = true;
    bool _isUppercase = false;
    bool _isRich = true;
    float _outline = 0.0f;
    float _shadow = 0.0f;
    Color _outlineColor;
    Handle<Label> _linked;

    mutable std::optional<std::vector<TextElement>> _elements;
    mutable std::optional<float> _preferredWidth;
    mutable std::optional<Vector2> _wrappedSize; // The width asked about, and the height at it
    std::optional<Vector2> _layoutBox;           // Empty while `_layout` is out of date
    TextLayout _layout;
};
}
