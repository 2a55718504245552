/*
 * Draws a value as a bar. SetValue turns it into a share and passes that to the virtual
 * UpdateForeground, which fills an image in the base class and moves anchors in the mask bar.
 * OnCreated takes the same path, so the described value shows from the start.
 */
#include "ui/kit/controls/ProgressBar.h"

#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(ProgressBar, Component)
{
    type.Field("Foreground", &ProgressBar::_foreground).Field("Value", &ProgressBar::_value);
}

AUTORYN_DESCRIBE(MaskProgressBar, ProgressBar)
{
    type.Field("MaskRectTransform", &MaskProgressBar::_maskRectTransform);
    type.Field("Axis", &MaskProgressBar::_axis).Field("Inverse", &MaskProgressBar::_inverse);
}

void ProgressBar::SetValue(float value)
{
    _value = value;
    // The test comes before the clamp, or positive infinity would draw a full bar.
    UpdateForeground(std::isfinite(value) ? Clamp01(value) : 0.0f);
}

Color ProgressBar::ForegroundColor() const
{
    return _foreground->GetColor();
}

void ProgressBar::SetForegroundColor(const Color& color)
{
    _foreground->SetColor(color);
}

void ProgressBar::UpdateForeground(float share)
{
    _foreground->SetFillAmount(share);
}

void MaskProgressBar::UpdateForeground(float share)
{
    Vector2 min = _maskRectTransform->AnchorMin();
    Vector2 max = _maskRectTransform->AnchorMax();
    // With a share of 0.3 the rectangle spans 0 to 0.3 of its parent, or 0.3 to 1 when inverse;
    // the other axis keeps its anchors.
    min[_axis] = _inverse ? share : 0.0f;
    max[_axis] = _inverse ? 1.0f : share;
    _maskRectTransform->SetAnchorMin(min);
    _maskRectTransform->SetAnchorMax(max);
    _maskRectTransform->GetObject().SetActive(share > 0.0f);
}
}
