#pragma once

#include "platform/base/Enum.h"
#include "platform/canvas/graphics/Graphic.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/canvas/layout/Layout.h"

namespace Autoryn
{
/// The way an image fills up. The turning ones start at the top.
AUTORYN_ENUM(FillMode, None, Right, Left, Up, Down, Clockwise, Anticlockwise);

/// How a sprite without a border meets a rectangle of another shape: inside it, over all of it and beyond, or distorted.
AUTORYN_ENUM(ImageFit, Contain, Cover, Stretch);

/// Shows a sprite; with none it draws nothing. A sprite with a border stretches in nine slices.
class Image : public Graphic, public ILayoutElement
{
public:
    AUTORYN_REFLECTED(Image);

    const Ref<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(const Ref<Sprite>& sprite);
    /// Throws for an unknown name; the empty name means none.
    void SetSpriteName(const std::string& name);

    ImageFit Fit() const { return _fit; }
    void SetFit(ImageFit fit) { SetLookProperty(_fit, fit); }
    float BorderScale() const { return _borderScale; }
    void SetBorderScale(float scale) { SetLookProperty(_borderScale, scale); }

    FillMode Fill() const { return _fill; }
    void SetFill(FillMode fill) { SetLookProperty(_fill, fill); }
    float FillAmount() const { return _fillAmount; }
    /// Clamped to [0, 1].
    void SetFillAmount(float amount) { SetLookProperty(_fillAmount, amount > 0.0f ? std::min(amount, 1.0f) : 0.0f); }

    /// Whether the sprite has no transparent pixel. Such an image, shown whole and at full strength over the whole screen,
    /// hides what the cameras would draw there, which is then left undrawn.
    bool IsOpaque() const { return _isOpaque; }
    void SetOpaque(bool opaque);

    /// Gives the rectangle the sprite's size.
    void SetNativeSize();

    LayoutSize GetLayoutSize(int axis) const override;

protected:
    void BuildMesh(CanvasMesh& mesh) override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Ref<Sprite> _sprite;
    ImageFit _fit = ImageFit::Contain;
    float _borderScale = 1.0f;
    FillMode _fill = FillMode::None;
    float _fillAmount = 1.0f;
    bool _isOpaque = false;
};

/// Shows a texture, such as a camera's target, stretched over the rectangle.
class TextureImage : public Graphic
{
public:
    AUTORYN_REFLECTED(TextureImage);

    const Ref<Texture>& GetTexture() const { return _texture; }
    void SetTexture(const Ref<Texture>& texture);
    /// The part shown, as fractions of the picture from its lower left corner.
    const Rect& UvRect() const { return _uvRect; }
    void SetUvRect(const Rect& rect) { SetLookProperty(_uvRect, rect); }

protected:
    void BuildMesh(CanvasMesh& mesh) override;

private:
    Ref<Texture> _texture;
    Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

/// Covers its rectangle with its colour, but for a soft rounded hole where another rectangle is. Pointers hit the hole too.
class HoleMask : public Graphic
{
public:
    AUTORYN_REFLECTED(HoleMask);

    const Handle<RectTransform>& Hole() const { return _hole; }
    void SetHole(const Handle<RectTransform>& hole) { _hole = hole; }

protected:
    void BuildMesh(CanvasMesh& mesh) override;
    void CheckSources() override;

private:
    Handle<RectTransform> _hole;
    float _cornerRadius = 16.0f;
    float _softness = 14.0f; // The width of the fade around the hole
    Rect _holeArea;
};
}
