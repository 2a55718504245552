/*
 * Builds the triangles for sprites, plain textures and a cover with a hole in it. Setters store a
 * value and mark the mesh dirty; the base class calls BuildMesh at the next drawing. Image fits
 * the sprite, lays it out in nine slices and trims it to the fill amount, while HoleMask follows
 * another rectangle by checking it before each drawing. Image also keeps CanvasSystem's count of
 * opaque images in step with its own state.
 */
#include "platform/canvas/graphics/Image.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasSystem.h"
#include "platform/canvas/graphics/CanvasMesh.h"
#include "platform/render/Texture.h"
#include "platform/scene/Resources.h"

namespace Autoryn
{
namespace
{
const TemplateShorthand SpriteKey("sprite", "Image", "Sprite");
const TemplateShorthand TintKey("tint", "Image", "Color");

/// In an area smaller than the sprite, the borders shrink alike on both axes: corners stay round, and the middle is never
/// squeezed so hard that it takes a blurred mipmap.
float BorderScaleFor(const Rect& area, const Sprite& sprite, float wanted)
{
    // An axis without borders sets no limit. A 100 by 50 sprite with borders on both axes, in an
    // area of 60 by 50, gets min(1, 0.6, 1) = 0.6 for a wanted scale of 1.
    for (const int axis : {0, 1})
        if (sprite.Border.Sum(axis) > 0.0f)
            wanted = std::min(wanted, area.Size()[axis] / sprite.Size[axis]);
    return wanted;
}

void AddSlices(CanvasMeshPart& part, const Sprite& sprite, const Rect& area, float scale, Color32 color)
{
    // The scale applies to positions only, while uv keeps the full border. With a width of 200,
    // side borders of 20 and scale 0.5, x is 0, 10, 190, 200. Rows run from the top, so y falls
    // while v rises. Missing borders give empty quads, which AddQuad drops, so a plain sprite ends
    // up as one quad.
    const Insets& border = sprite.Border;
    const Rect& uv = sprite.Uv;
    const Vector2 uvPerUnit = uv.Size() / sprite.Size;
    const std::array x{area.X, area.X + border.Left * scale, area.XMax() - border.Right * scale, area.XMax()};
    const std::array y{area.YMax(), area.YMax() - border.Top * scale, area.Y + border.Bottom * scale, area.Y};
    const std::array u{uv.X, uv.X + border.Left * uvPerUnit.x, uv.XMax() - border.Right * uvPerUnit.x, uv.XMax()};
    const std::array v{uv.Y, uv.Y + border.Top * uvPerUnit.y, uv.YMax() - border.Bottom * uvPerUnit.y, uv.YMax()};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            part.AddQuad(Rect::FromMinMax({x[column], y[row + 1]}, {x[column + 1], y[row]}),
                         Rect::FromMinMax({u[column], v[row]}, {u[column + 1], v[row + 1]}), color);
}

Rect FilledPart(Rect area, FillMode fill, float amount)
{
    // Indexes 0 and 1 are the position, 2 and 3 the size. For X 10, width 100 and amount 0.25,
    // Right gives X 10 and Left gives X 85, both 25 wide. The shift needs the full size, so it
    // comes before the shrinking.
    const int axis = fill == FillMode::Up || fill == FillMode::Down;
    if (fill == FillMode::Left || fill == FillMode::Down)
        area[axis] += area[axis + 2] * (1.0f - amount);
    area[axis + 2] *= amount;
    return area;
}

void CutToRect(CanvasMeshPart& part, const Rect& area)
{
    // Each axis gets one plane at the low edge and one at the high edge, both facing inwards.
    // Cutting crops the picture, where a smaller quad would squeeze it.
    for (const Vector3& axis : {Axis::Right, Axis::Up})
    {
        part.Cut(Plane(axis, Vector3(area.Min(), 0.0f)));
        part.Cut(Plane(-axis, Vector3(area.Max(), 0.0f)));
    }
}

/// A sector of more than half a turn is not convex, so each half is cut by itself.
void CutToSector(CanvasMeshPart& part, Vector2 center, float turns, float side)
{
    const Vector3 point(center, 0.0f);
    // The sector starts at the top. Clockwise, a quarter turn has the normal (0, 1) and leaves the
    // top right quarter; three quarters have (0, -1), which adds the lower left quarter to the
    // whole right half.
    const float angle = turns * 2.0f * Pi;
    // Copied before the first cut, while the part still holds both halves.
    CanvasMeshPart secondHalf = part;
    part.Cut(Plane(Axis::Right * side, point));
    secondHalf.Cut(Plane(Axis::Left * side, point));
    (turns > 0.5f ? secondHalf : part).Cut(Plane(Vector3(-std::cos(angle) * side, std::sin(angle), 0.0f), point));
    if (turns > 0.5f)
        part.Vertices.insert(part.Vertices.end(), secondHalf.Vertices.begin(), secondHalf.Vertices.end());
}

void AddBand(CanvasMeshPart& part, const std::vector<Vector2>& inner, Color32 innerColor, const std::vector<Vector2>& outer,
             Color32 outerColor)
{
    // Point i of one outline is joined to point i of the other, so both need the same number of
    // points. The last point joins up with the first, which closes the ring.
    for (std::size_t i = 0; i < inner.size(); ++i)
    {
        const std::size_t next = (i + 1) % inner.size();
        const auto vertex = [](Vector2 point, Color32 color) { return FlatVertex{Vector3(point, 0.0f), Vector2(0.0f), color}; };
        part.Vertices.insert(part.Vertices.end(),
                             {vertex(inner[i], innerColor), vertex(outer[i], outerColor), vertex(outer[next], outerColor),
                              vertex(outer[next], outerColor), vertex(inner[next], innerColor), vertex(inner[i], innerColor)});
    }
}
}

AUTORYN_DESCRIBE(Image, Graphic, ILayoutElement)
{
    type.Property(
            "Sprite", [](const Image& image) { return image._sprite ? image._sprite->Name : std::string(); },
            &Image::SetSpriteName)
        .Property("Fit", &Image::Fit, &Image::SetFit)
        .Property("BorderScale", &Image::BorderScale, &Image::SetBorderScale)
        .Property("Fill", &Image::Fill, &Image::SetFill)
        .Property("FillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Property("Opaque", &Image::IsOpaque, &Image::SetOpaque);
}

AUTORYN_DESCRIBE(TextureImage, Graphic)
{
    type.Property("Texture", &TextureImage::GetTexture, &TextureImage::SetTexture)
        .Property("UvRect", &TextureImage::UvRect, &TextureImage::SetUvRect);
}

AUTORYN_DESCRIBE(HoleMask, Graphic)
{
    type.Field("Hole", &HoleMask::_hole).Field("CornerRadius", &HoleMask::_cornerRadius).Field("Softness", &HoleMask::_softness);
}

void Image::SetSprite(const Ref<Sprite>& sprite)
{
    // An inactive image need not mark the layout here, because OnEnabled does so later.
    if (SetLookProperty(_sprite, sprite) && IsActiveAndEnabled())
        MarkLayoutDirty();
}

void Image::SetSpriteName(const std::string& name)
{
    const Ref<Sprite> sprite = name.empty() ? nullptr : Sprite::Find(name);
    if (!sprite && !name.empty())
        Fail("There is no sprite \"{}\"", name);
    SetSprite(sprite);
}

void Image::SetOpaque(bool opaque)
{
    // Only images that are both enabled and opaque are counted. The exchange stands first so that
    // the flag is stored on a disabled image too, for OnEnabled to count.
    if (std::exchange(_isOpaque, opaque) != opaque && IsActiveAndEnabled())
        CanvasSystem::CountOpaqueImages(opaque ? 1 : -1);
}

void Image::OnEnabled()
{
    Graphic::OnEnabled();
    if (_isOpaque)
        CanvasSystem::CountOpaqueImages(1);
}

void Image::OnDisabled()
{
    Graphic::OnDisabled();
    if (_isOpaque)
        CanvasSystem::CountOpaqueImages(-1);
}

void Image::SetNativeSize()
{
    if (_sprite)
        GetRect().SetSize(_sprite->Size);
}

LayoutSize Image::GetLayoutSize(int axis) const
{
    // A sprite with borders is made to stretch, so it reports the default size instead of its own.
    return _sprite && !_sprite->HasBorder() ? LayoutSize{0.0f, _sprite->Size[axis], 0.0f} : LayoutSize();
}

void Image::BuildMesh(CanvasMesh& mesh)
{
    Rect area = GetRect().LocalRect();
    // An amount of 1 or more counts as full and skips all trimming.
    const bool isPartial = _fill != FillMode::None && _fillAmount < 1.0f;
    if (!_sprite || area.IsEmpty() || (isPartial && _fillAmount == 0.0f))
        return;
    if (_fit != ImageFit::Stretch && !_sprite->HasBorder() && !_sprite->Page.empty())
    {
        // A 100 by 50 sprite in a 200 by 200 area has the ratios 2 and 4. Cover takes 4 and spills
        // over the sides at 400 by 200; the other fit takes 2 and gives 200 by 100, centered.
        const Vector2 ratio = area.Size() / _sprite->Size;
        const Vector2 size = _sprite->Size * (_fit == ImageFit::Cover ? std::max(ratio.x, ratio.y) : std::min(ratio.x, ratio.y));
        area = Rect(area.Center() - size * 0.5f, size);
    }

    CanvasMeshPart& part = mesh.PartFor(_sprite->GetTexture());
    const float scale = BorderScaleFor(area, *_sprite, _borderScale);
    const bool turns = _fill == FillMode::Clockwise || _fill == FillMode::Anticlockwise;
    const Rect filled = isPartial && !turns ? FilledPart(area, _fill, _fillAmount) : area;

    // A sliced bar keeps its rounded end for as long as there is room for it.
    const bool shrinks = _sprite->HasBorder() && BorderScaleFor(filled, *_sprite, scale) == scale;
    // Take a sprite 40 wide with side borders, at scale 1 in an area 200 wide. Half full, the
    // slices are laid out in 100 units and keep their end. At 0.1 only 20 are left, which would
    // halve the scale, so the full bar is drawn and cut to 20 below.
    AddSlices(part, *_sprite, shrinks ? filled : area, scale, GetColor());
    if (isPartial && turns)
        CutToSector(part, area.Center(), _fillAmount, _fill == FillMode::Clockwise ? 1.0f : -1.0f);
    else if (isPartial && !shrinks)
        CutToRect(part, filled);
}

void TextureImage::SetTexture(const Ref<Texture>& texture)
{
    SetLookProperty(_texture, texture);
}

void TextureImage::BuildMesh(CanvasMesh& mesh)
{
    // _uvRect counts from the bottom but AddQuad from the top: Y 0 with height 0.25 becomes 1 -
    // 0.25 = 0.75.
    if (_texture)
        mesh.PartFor(_texture).AddQuad(GetRect().LocalRect(), {_uvRect.X, 1.0f - _uvRect.YMax(), _uvRect.Width, _uvRect.Height},
                                       GetColor());
}

void HoleMask::CheckSources()
{
    // The hole does not report its moves, so its bounds are read before each drawing; the mesh is
    // rebuilt only if they differ. A missing or inactive hole gives an empty rectangle, and with
    // it a cover without a hole.
    SetLookProperty(_holeArea, _hole && _hole->GetObject().IsActiveInHierarchy() ? _hole->BoundsIn(GetTransform()) : Rect());
}

void HoleMask::BuildMesh(CanvasMesh& mesh)
{
    const Rect area = GetRect().LocalRect();
    CanvasMeshPart& part = mesh.PartFor(nullptr);
    if (_holeArea.IsEmpty() || !_holeArea.Overlaps(area))
    {
        part.AddQuad(area, Rect(), GetColor());
        return;
    }
    // The radius stays above zero so that every outline below has the same number of points, as
    // AddBand needs.
    const float radius = Clamp(_cornerRadius, 0.01f, std::min(_holeArea.Width, _holeArea.Height) * 0.5f);
    // Growing the radius along with the rectangle keeps a band equally wide around the corners.
    const auto grown = [&](float by) {
        return RoundedOutline(Rect(_holeArea.Min() - by, _holeArea.Size() + 2.0f * by), radius + by);
    };
    // The first band fades from clear at the hole's edge to the full color _softness further out.
    // The second is solid and extends by another width plus height, so it can run beyond the
    // rectangle until CutToRect trims it.
    AddBand(part, grown(0.0f), GetColor().WithAlpha(0.0f), grown(_softness), GetColor());
    AddBand(part, grown(_softness), GetColor(), grown(_softness + area.Width + area.Height), GetColor());
    CutToRect(part, area);
}
}
