#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

#include <memory>
#include <string>

namespace Autoryn
{
class Texture;

/// A glyph's picture: a distance field, so one picture is sharp at every size and gives outlines too.
struct GlyphImage
{
    Rect Box; // In ems from the pen on the baseline, the field's margin included; empty for a blank
    Rect Uv;
    Ref<Texture> Page;
};

/// One face. All measures are in ems.
class Font : public virtual Object
{
public:
    /// How far the distance field reaches from a glyph's edge, which it holds as 0.5.
    static constexpr float FieldReach = 10.0f / 56.0f;

    /// Throws when the bytes are no font.
    explicit Font(std::string fileBytes);
    ~Font() override;

    float CapHeight() const;
    /// A character that the face lacks has the measures and the picture of its "missing" glyph.
    float Advance(char32_t character);
    float Kerning(char32_t left, char32_t right);
    const GlyphImage& ImageOf(char32_t character);

private:
    struct Face;
    std::shared_ptr<Face> _face;
};
}
