#include "ui/root/controls/SteeringWidgets.h"

#include "platform/base/Describe.h"
#include "platform/canvas/controls/Slider.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn::Ui
{
namespace
{
constexpr float CurveShare = 0.85f;
constexpr float KeyRampSeconds = 0.3f;  // From straight ahead to full lock
constexpr float ReturnPerFrame = 0.05f; // Of the wheel's full lock
constexpr float DeadRadius = 2.0f;      // Around the wheel's hub
}

AUTORYN_REGISTER(AbstractWheelControlWidget, AbstractControlWidget);
AUTORYN_REGISTER(WheelAccelerometerWidget, AbstractWheelControlWidget);

AUTORYN_DESCRIBE(WheelSliderWidget, AbstractWheelControlWidget)
{
    type.Field("Slider", &WheelSliderWidget::_slider);
}

AUTORYN_DESCRIBE(WheelRotateWidget, AbstractWheelControlWidget)
{
    type.Field("WheelImage", &WheelRotateWidget::_wheelImage);
}

float AbstractWheelControlWidget::MapToSqr(float linear, float a)
{
    return SignOrOne(linear) * (a * linear * linear + (1.0f - a) * std::abs(linear));
}

float AbstractWheelControlWidget::MapAccelerometerValueToWheelValue(float x) const
{
    return MapToSqr(Clamp(AccelerometerSensitivity * x * 1.5f, -1.0f, 1.0f), CurveShare);
}

float AbstractWheelControlWidget::Tilt() const
{
    return MapAccelerometerValueToWheelValue(Input::Acceleration().x);
}

float AbstractWheelControlWidget::TiltBlend()
{
    return FrameTime::Delta() * 6.0f;
}

void AbstractWheelControlWidget::SetWheelValue(float value)
{
    value = Clamp(value, -1.0f, 1.0f);
    if (std::exchange(_wheelValue, value) != value)
        WheelValueChanged.Raise(value);
}

void AbstractWheelControlWidget::Release()
{
    _keyTravel.reset();
    ResetValue();
}

void AbstractWheelControlWidget::OnUpdate()
{
    const float direction = Input::KeyAxis(Key::Left, Key::Right);
    if (direction == 0.0f)
    {
        if (std::exchange(_keyTravel, std::nullopt))
            ResetValue();
        return;
    }

    // A change of direction starts from the middle.
    const float from = _keyTravel && *_keyTravel * direction > 0.0f ? *_keyTravel : 0.0f;
    _keyTravel = MoveTowards(from, direction, FrameTime::UnscaledDelta() / KeyRampSeconds);
    MoveByKey(*_keyTravel);
}

void WheelAccelerometerWidget::OnAfterFrame()
{
    if (!IsKeyHeld())
        SetWheelValue(Tilt());
}

float WheelSliderWidget::MapSliderValueToWheelValue(float sliderValue)
{
    return MapToSqr(2.0f * sliderValue - 1.0f, CurveShare);
}

void WheelSliderWidget::ResetValue()
{
    _slider->SetValue(0.5f);
    SetWheelValue(0.0f);
}

void WheelSliderWidget::OnPointerUp(PointerEvent& event)
{
    std::erase(_pointerIds, event.PointerId);
    ResetValue();
}

void WheelSliderWidget::MoveByKey(float travel)
{
    _slider->SetValue((travel + 1.0f) * 0.5f);
}

void WheelSliderWidget::Release()
{
    _pointerIds.clear();
    AbstractWheelControlWidget::Release();
}

void WheelSliderWidget::OnEnabled()
{
    _whileEnabled += _slider->ValueChanged.Connect([this](float value) { SetWheelValue(MapSliderValueToWheelValue(value)); });
    AbstractWheelControlWidget::OnEnabled();
}

void WheelSliderWidget::OnAfterFrame()
{
    if (!AccelerometerEnabled || IsPressed() || IsKeyHeld())
        return;
    const float tilt = Tilt();
    _slider->SetValue(Lerp(_slider->Value(), (tilt + 1.0f) * 0.5f, TiltBlend()));
    SetWheelValue(tilt);
}

void WheelRotateWidget::SetAngleRad(float angle)
{
    if (std::exchange(_angleRad, angle) == angle)
        return;
    _wheelImage->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle * RadiansToDegrees});
    SetWheelValue(MapUIAngleToWheelValue(angle));
}

void WheelRotateWidget::ResetValue()
{
    SetAngleRad(0.0f);
    SetWheelValue(0.0f);
}

void WheelRotateWidget::OnPointerDown(PointerEvent& event)
{
    _isPressed = true;
    OnTouch(event);
}

void WheelRotateWidget::OnTouch(const PointerEvent& event)
{
    const std::optional<Vector2> from = _wheelImage->ScreenToLocal(event.Position - event.Delta, event.PressCamera());
    const std::optional<Vector2> to = _wheelImage->ScreenToLocal(event.Position, event.PressCamera());
    if (from && to && Magnitude(*from) >= DeadRadius && Magnitude(*to) >= DeadRadius)
        SetAngleRad(Clamp(_angleRad + SignedAngle(*from, *to) * DegreesToRadians, -MaxAngleRad, MaxAngleRad));
}

void WheelRotateWidget::Release()
{
    _isPressed = false;
    _isDragging = false;
    AbstractWheelControlWidget::Release();
}

void WheelRotateWidget::OnAfterFrame()
{
    if (_isPressed || _isDragging || IsKeyHeld())
        return;
    if (!AccelerometerEnabled)
        return SetAngleRad(MoveTowards(_angleRad, 0.0f, MaxAngleRad * ReturnPerFrame));
    const float tilt = Tilt();
    SetAngleRad(Lerp(_angleRad, MapWheelValueToUIAngle(tilt), TiltBlend()));
    SetWheelValue(tilt);
}
}
