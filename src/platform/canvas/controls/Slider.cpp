/*
 * Turns a pointer's place along a track into a value, and the value into anchors. Dragging,
 * pressing the track and changing a limit all end in SetValue, which corrects the value, redraws
 * and then tells listeners.
 */
#include "platform/canvas/controls/Slider.h"

#include "platform/base/Describe.h"

namespace Autoryn
{
namespace
{
// Changes one axis only and keeps the anchors of the other.
void SetAnchors(RectTransform& rect, int axis, float from, float to)
{
    Vector2 min = rect.AnchorMin();
    Vector2 max = rect.AnchorMax();
    min[axis] = from;
    max[axis] = to;
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
}
}

AUTORYN_DESCRIBE(Slider, Selectable)
{
    type.Field("Min", &Slider::_minValue)
        .Field("Max", &Slider::_maxValue)
        .Field("WholeNumbers", &Slider::_wholeNumbers)
        .Field("Value", &Slider::_value)
        .Field("Direction", &Slider::_direction)
        .Field("Fill", &Slider::_fill)
        .Field("Handle", &Slider::_handle);
}

void Slider::SetValue(float value)
{
    // NaN differs even from itself, so once stored it would raise ValueChanged on every call.
    value = std::isnan(value) ? _minValue : Clamp(value, _minValue, _maxValue);
    if (_wholeNumbers)
        value = Round(value);
    const bool differs = std::exchange(_value, value) != value;
    // Redraws even when the value is the same, since a limit may have moved: 5 stands at 0.5 of 0
    // to 10, but at 0.25 of 0 to 20.
    ShowValue();
    if (differs)
        ValueChanged.Raise(value);
}

void Slider::SetMinValue(float value)
{
    _minValue = value;
    SetValue(_value);
}

void Slider::SetMaxValue(float value)
{
    _maxValue = value;
    SetValue(_value);
}

void Slider::SetWholeNumbers(bool whole)
{
    _wholeNumbers = whole;
    SetValue(_value);
}

// The axis and the reversal come from the enumerator's number, so their order matters: TopToBottom
// is 3, which gives axis 1 and reversed.
void Slider::SetDirection(SliderDirection direction)
{
    _direction = direction;
    ShowValue();
}

void Slider::OnPointerDown(PointerEvent& event)
{
    Selectable::OnPointerDown(event);
    const std::optional<Vector2> point = Track().ScreenToLocal(event.Position, event.PressCamera());
    const bool grabsHandle = point && _handle && _handle->ContainsScreenPoint(event.Position, event.PressCamera());
    // Keeps the handle from jumping to the finger: gripped at 130 while it stands at 120, it goes
    // to 140 when the finger reaches 150. A press elsewhere has no offset and moves the handle at
    // once.
    _grabOffset = grabsHandle ? (*point)[SlideAxis()] - _handle->GetTransform().LocalPosition()[SlideAxis()] : 0.0f;
    if (!grabsHandle)
        OnDrag(event);
}

void Slider::OnPotentialDrag(PointerEvent& event)
{
    event.UseDragThreshold = false;
}

void Slider::OnDrag(PointerEvent& event)
{
    const Rect track = Track().LocalRect();
    const std::optional<Vector2> point = Track().ScreenToLocal(event.Position, event.PressCamera());
    if (!point || !CanInteract())
        return;
    const int axis = SlideAxis();
    const float share = InverseLerp(track.Min()[axis], track.Max()[axis], (*point)[axis] - _grabOffset);
    SetNormalizedValue(IsReversed() ? 1.0f - share : share);
}

void Slider::OnEnabled()
{
    ShowValue();
}

// The pointer has to be measured in the rectangle that the anchors refer to, the parent of the
// handle or else of the fill.
const RectTransform& Slider::Track() const
{
    const Handle<RectTransform>& moved = _handle ? _handle : _fill;
    return moved ? *moved->ParentRect() : GetRect();
}

void Slider::ShowNormalizedValue(float value) const
{
    value = Clamp(value, 0.0f, 1.0f);
    const float place = IsReversed() ? 1.0f - value : value;
    // The fill runs from the end where the value is lowest. At 0.25 from right to left, it spans
    // 0.75 to 1 and the handle stands at 0.75.
    if (_fill)
        SetAnchors(*_fill, SlideAxis(), IsReversed() ? place : 0.0f, IsReversed() ? 1.0f : place);
    if (_handle)
        SetAnchors(*_handle, SlideAxis(), place, place);
}
}
