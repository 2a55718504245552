/*
 * Mirrors widgets and layout groups. A widget records the wanted flip per axis, 0 for horizontal
 * and 1 for vertical, and Apply calls Mirror only where that differs from what is already
 * mirrored. Layout groups reverse their list of children instead.
 */
#include "ui/kit/base/Flipable.h"

#include "platform/base/Describe.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(AbstractFlipableWidget, BaseWidget)
{
    using Self = AbstractFlipableWidget;
    type.Property("FlipHorizontal", &Self::FlipHorizontal, &Self::SetFlipHorizontal);
    type.Property("FlipVertical", &Self::FlipVertical, &Self::SetFlipVertical);
}

AUTORYN_REGISTER(FlipableWidget, AbstractFlipableWidget);
AUTORYN_REGISTER(FlipableScaleWidget, AbstractFlipableWidget);
AUTORYN_REGISTER(HorizontalLayoutGroupFlipable, LinearLayout);
AUTORYN_REGISTER(VerticalLayoutGroupFlipable, LinearLayout);

void AbstractFlipableWidget::SetFlipped(int axis, bool flip)
{
    _flipped[axis] = flip;
    // While inactive only the wish is stored, and OnEnabled applies it. Flipping on and off again
    // in between mirrors nothing.
    if (IsActiveAndEnabled())
        Apply();
}

void AbstractFlipableWidget::OnEnabled()
{
    BaseWidget::OnEnabled();
    Apply();
}

void AbstractFlipableWidget::Apply()
{
    for (int axis = 0; axis < 2; ++axis)
        if (std::exchange(_mirrored[axis], _flipped[axis]) != _flipped[axis])
            Mirror(axis);
}

void FlipableWidget::Mirror(int axis)
{
    RectTransform& rect = GetRect();
    Vector2 position = rect.AnchoredPosition();
    Vector2 pivot = rect.Pivot();
    Vector2 min = rect.AnchorMin();
    Vector2 max = rect.AnchorMax();
    position[axis] = -position[axis];
    pivot[axis] = 1.0f - pivot[axis];
    // The exchange hands back the old maximum while storing the new one. Anchors 0.1 and 0.4
    // become 0.6 and 0.9, so the minimum stays below the maximum.
    min[axis] = 1.0f - std::exchange(max[axis], 1.0f - min[axis]);
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
}

void FlipableScaleWidget::Mirror(int axis)
{
    Vector3 scale = GetTransform().LocalScale();
    scale[axis] = -scale[axis];
    GetTransform().SetLocalScale(scale);
}

void HorizontalOrVerticalLayoutGroupFlipable::SetFlipped(bool flip)
{
    // Needed because the alignment is mirrored relative to its current value; a repeated call
    // would turn it back.
    if (flip == _flipped)
        return;
    SetLayoutProperty(_flipped, flip);
    // The alignment counts through a grid of three by three, row by row. In a row 3 becomes 5, in
    // a column 1 becomes 7.
    const int row = static_cast<int>(ChildAlignment()) / 3;
    const int column = static_cast<int>(ChildAlignment()) % 3;
    SetChildAlignment(static_cast<Alignment>(IsVertical() ? (2 - row) * 3 + column : row * 3 + 2 - column));
}

void HorizontalOrVerticalLayoutGroupFlipable::GatherChildren()
{
    LinearLayout::GatherChildren();
    if (_flipped)
        std::ranges::reverse(_children);
}
}
