#pragma once

#include "platform/canvas/controls/Selectable.h"

namespace Autoryn
{
AUTORYN_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

/// Moves the anchors of a handle and of a fill, each across its own parent.
class Slider : public Selectable, public IDragHandler
{
public:
    AUTORYN_REFLECTED(Slider);

    float Value() const { return _value; }
    /// Clamps and rounds the value, and raises ValueChanged when it differs, as a drag does.
    void SetValue(float value);
    float NormalizedValue() const { return InverseLerp(_minValue, _maxValue, _value); }
    void SetNormalizedValue(float value) { SetValue(Lerp(_minValue, _maxValue, value)); }
    /// Draws the handle and the fill at a normalized value other than the slider's own, until the value is next set.
    void ShowNormalizedValue(float value) const;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool whole);

    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);
    /// 0 when it lies across, 1 when it stands.
    int SlideAxis() const { return int(_direction) / 2; }
    bool IsReversed() const { return int(_direction) % 2 == 1; }
    const Handle<RectTransform>& HandleRect() const { return _handle; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPotentialDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

    Event<float> ValueChanged;

protected:
    void OnEnabled() override;

private:
    const RectTransform& Track() const;
    void ShowValue() const { ShowNormalizedValue(NormalizedValue()); }

    float _value = 0.0f;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Handle<RectTransform> _fill;
    Handle<RectTransform> _handle;
    float _grabOffset = 0.0f; // From the handle to the finger that took hold of it, along the track
};
}
