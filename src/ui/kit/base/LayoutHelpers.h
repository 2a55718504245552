#pragma once

#include "platform/canvas/layout/LayoutGroup.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn
{
class Image;
}

namespace Autoryn::Ui
{
/// Pins its object to a named point of an image's sprite.
class AttachPoint final : public BaseWidget
{
public:
    /// False, leaving the object where it is, when the image has no sprite or the sprite no such point.
    static bool Attach(const Handle<Image>& image, std::string_view pointName, SceneObject& attached);
    void UpdatePosition();

private:
    void OnAfterFrame() override { UpdatePosition(); }

    Handle<Image> _image;
    Vector2 _attachPointPosition; // In the sprite's units, from its centre
};

/// Gives its rectangle the pivot of its image's sprite.
class ImageSpritePivotSetter final : public LayoutComponent, public ILayoutController
{
public:
    void ApplyLayout(int axis) override;
    bool ControlsSelf() const override { return true; }
};

/// Gives every character of the label on its object at least one cell, so that a counting number does not jitter.
class RichTextLayoutElementSize final : public LayoutComponent, public ILayoutElement
{
public:
    AUTORYN_REFLECTED(RichTextLayoutElementSize);
    LayoutSize GetLayoutSize(int axis) const override;
    int LayoutPriority() const override { return 1; }

private:
    Vector2 _cellSize;
};

/// Fans a hand of cards out from the middle of its lower edge.
class CardsLayoutGroup final : public LayoutGroup
{
public:
    /// Degrees, anticlockwise.
    static float GetCardAngleZ(int index, int totalCount);
    void ApplyLayout(int axis) override;

private:
    LayoutSize Measure(int axis) override;
};
}
