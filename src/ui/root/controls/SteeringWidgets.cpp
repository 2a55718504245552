#include "ui/root/controls/SteeringWidgets.h"

#include "platform/base/Describe.h"
#include "platform/canvas/controls/Slider.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameTime.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

namespace Autoryn::Ui
{
namespace
{
constexpr float CurveShare = 0.85f;
constexpr float KeyBite = 0.2f;        // The share of full lock that a key gives as soon as it is pressed
constexpr float KeyRampSeconds = 0.5f; // From that to full lock
constexpr float KeyTownBite = 0.45f;   // The same at town speeds, see KeySteerIn
constexpr float KeyTownRampSeconds = 0.25f;
constexpr float KeyTownFrom = 3.0f;        // Metres per second; slower, a key steers in as to park
constexpr float KeyTownSpeed = 6.0f;       // Metres per second; faster, it steers in as at town speeds
constexpr float KeyShareSeconds = 0.5f;    // For a press held past a tap to ask for its whole turn again
constexpr float KeyTurnSpeed = 5.0f;       // Metres per second at which a key gives the wheel its own travel, see KeySteer
constexpr float KeyTurnSpeedLeast = 2.0f;  // Metres per second; slower, a key turns the car more slowly
constexpr float KeyCountsFromSpeed = 0.5f; // Metres per second; slower, a press counts for less, as a standing car cannot turn
constexpr float KeyMemorySeconds = 1.5f;   // In which a tap tempers the next press the other way
constexpr float KeyTapSeconds = 0.6f;      // The longest press that counts as a tap; held longer, a press steers by sight
constexpr float KeyLeastShare = 0.25f;     // Of its turn, the least that a press the other way asks for
constexpr float KeyLeastAsked = 0.05f;     // Metres times the tangent; a tap that asked less is not remembered
constexpr float ReturnPerFrame = 0.05f;    // Of the wheel's full lock
constexpr float DeadRadius = 2.0f;         // Around the wheel's hub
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
    _press = {};
    _lastPress.reset();
    ResetValue();
}

// For the same wheel a car turns faster the faster it goes, so a tap at 2 m/s turned it a quarter of what it did at 8,
// and a tap that corrected another while the car picked up speed overshot it. A key asks instead for the rate of turn that
// its travel gives at KeyTurnSpeed: more wheel when slower (down to KeyTurnSpeedLeast, and never past full lock), less
// when faster.
float AbstractWheelControlWidget::KeySteer(float travel, float speed, float maxSteerAngle)
{
    const float share = KeyTurnSpeed / std::max(std::abs(speed), KeyTurnSpeedLeast);
    if (!(maxSteerAngle > 0.0f) || maxSteerAngle >= 90.0f)
        return travel;
    const float lock = maxSteerAngle * DegreesToRadians;
    const float angle = std::atan(std::tan(std::abs(travel) * lock) * share);
    return std::copysign(std::min(angle / lock, 1.0f), travel);
}

// Below KeyTurnSpeedLeast even full lock cannot give the rate of turn that a key asks, so a tap at a crawl turns the car less
// than the same tap once it rolls, and a tap that corrected one made from a stop left the car well off its line. A press
// the other way soon after asks instead for the share of its turn that the car made of the last press, as far as the car
// can make it; once let go the wheel is straight at once, at any speed.
float AbstractWheelControlWidget::SteerByKey(float travel, const World::IVehiclePhysics& physics)
{
    const float lockDegrees = physics.BaseMaxSteerAngle();
    const float speed = std::abs(physics.GetDirSpeed());
    if (!(lockDegrees > 0.0f) || lockDegrees >= 90.0f)
        return travel;
    const float lock = lockDegrees * DegreesToRadians;
    // The rate of turn asked, as metres per second times the tangent of the wheel's angle.
    const float asked = KeyTurnSpeed * std::tan(std::abs(travel) * lock);
    const float tangent =
        _press.Share < 1.0f ? _press.Share * asked / std::max(speed, 0.1f) : asked / std::max(speed, KeyTurnSpeedLeast);
    const float angle = std::min(std::atan(tangent), lock);
    const float counts = FrameTime::Delta() * Clamp01(speed / KeyCountsFromSpeed);
    _press.Asked += counts * _press.Share * asked;
    _press.Made += counts * speed * std::tan(angle);
    return std::copysign(angle / lock, travel);
}

// Steering in as gently as suits a car being parked, a tap at town speeds, to move over a lane or to correct a drift
// towards the kerb, turned the car a third to a half of what a finger at the end of the slider did, and a newcomer who
// tapped to correct drifted onto the pavement or into the oncoming lane. At town speeds a key bites deeper and reaches
// its end sooner.
AbstractWheelControlWidget::SteerIn AbstractWheelControlWidget::KeySteerIn(float speed)
{
    const float town = InverseLerp(KeyTownFrom, KeyTownSpeed, speed);
    return {.Bite = Lerp(KeyBite, KeyTownBite, town), .RampSeconds = Lerp(KeyRampSeconds, KeyTownRampSeconds, town)};
}

void AbstractWheelControlWidget::EndPress()
{
    if (_press.Held <= KeyTapSeconds && _press.Asked >= KeyLeastAsked)
        _lastPress = KeyPress{
            .Direction = _press.Direction, .Share = Clamp(_press.Made / _press.Asked, KeyLeastShare, 1.0f), .In = _press.In};
    _press = {};
}

void AbstractWheelControlWidget::OnUpdate()
{
    const float direction = Input::KeyAxis(Key::Left, Key::Right);
    if (_lastPress && (_lastPress->SinceLetGo += FrameTime::Delta()) > KeyMemorySeconds)
        _lastPress.reset();
    if (direction == 0.0f)
    {
        if (std::exchange(_keyTravel, std::nullopt))
        {
            EndPress();
            ResetValue();
        }
        return;
    }

    // A key turns the wheel a little at once and further while held, so that a tap steers in proportion to its length;
    // a change of direction starts again from the bite. A tap that corrects another steers in as that one did, though
    // the car has picked up speed since.
    const Handle<World::Vehicle> vehicle = World::CurrentPlayerVehicle();
    const World::IVehiclePhysics* physics = vehicle ? vehicle->VehiclePhysics().Get() : nullptr;
    const bool goesOn = _keyTravel && *_keyTravel * direction > 0.0f;
    if (!goesOn)
    {
        if (_keyTravel)
            EndPress();
        const bool tempers = _lastPress && _lastPress->Direction * direction < 0.0f;
        _press = {.Direction = direction,
                  .Share = tempers ? _lastPress->Share : 1.0f,
                  .In = tempers ? _lastPress->In : KeySteerIn(physics ? std::abs(physics->GetDirSpeed()) : 0.0f)};
        _lastPress.reset();
    }
    // Held past a tap, a press asks for its whole turn again.
    _press.Held += FrameTime::UnscaledDelta();
    if (_press.Held > KeyTapSeconds)
        _press.Share = MoveTowards(_press.Share, 1.0f, FrameTime::UnscaledDelta() / KeyShareSeconds);
    const float delta = FrameTime::UnscaledDelta() * (1.0f - _press.In.Bite) / _press.In.RampSeconds;
    _keyTravel = goesOn ? MoveTowards(*_keyTravel, direction, delta) : direction * _press.In.Bite;
    MoveByKey(physics ? SteerByKey(*_keyTravel, *physics) : *_keyTravel);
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

// The slider's curve gives a finger fine control near the middle; a key asks it for the steering itself.
void WheelSliderWidget::MoveByKey(float steer)
{
    const float share = std::abs(steer) >= 1.0f
                            ? 1.0f
                            : (std::sqrt(Square(1.0f - CurveShare) + 4.0f * CurveShare * std::abs(steer)) - (1.0f - CurveShare)) /
                                  (2.0f * CurveShare);
    _slider->SetValue((std::copysign(share, steer) + 1.0f) * 0.5f);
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
