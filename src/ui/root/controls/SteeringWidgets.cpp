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
constexpr float KeyBite = 0.2f;             // The share of full lock that a key gives as soon as it is pressed
constexpr float KeyRampSeconds = 0.5f;      // From that to full lock
constexpr float KeyTurnSpeed = 5.0f;        // Metres per second at which a key gives the wheel its own travel, see KeySteer
constexpr float KeyTurnSpeedLeast = 2.0f;   // Metres per second; slower, a key turns the car more slowly
constexpr float KeyOwedFromSpeed = 0.5f;    // Metres per second; slower, a car cannot make the turn a key asks, nor owe it
constexpr float KeyPaybackSeconds = 0.25f;  // In which the car is asked to make good a turn it owes
constexpr float KeyOwedMostSeconds = 0.25f; // Of a full turn asked, the most that a car may owe
constexpr float KeyForgetSeconds = 0.5f;    // In which a turn owed is forgotten by an arrow held past its ramp or a car at rest
constexpr float ReturnPerFrame = 0.05f;     // Of the wheel's full lock
constexpr float DeadRadius = 2.0f;          // Around the wheel's hub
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
    _owedTurn = 0.0f;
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

// Below KeyTurnSpeedLeast even full lock cannot give the rate of turn a key asks, so a tap at a crawl turned the car a third
// of what the same tap did once it rolled, and a tap that corrected one made from a stop left the car well off its line.
// What a car could not make of a tap it owes, and it makes it good once it can, also after the key is let go: as a real
// car's wheel stays turned at a crawl until the car has come round. A tap the other way pays the debt first. An arrow held
// past its ramp is steered by sight, and a car at rest cannot turn, so both forget what is owed.
float AbstractWheelControlWidget::SteerByKey(float travel, const World::IVehiclePhysics& physics)
{
    const float lockDegrees = physics.BaseMaxSteerAngle();
    if (!(lockDegrees > 0.0f) || lockDegrees >= 90.0f)
        return travel;
    const float lock = lockDegrees * DegreesToRadians;
    const float speed = std::abs(physics.GetDirSpeed());
    const float delta = FrameTime::Delta();
    // Rates of turn, as metres per second times the tangent of the wheel's angle.
    const float asked = std::copysign(KeyTurnSpeed * std::tan(std::abs(travel) * lock), travel);
    const float wanted = asked + _owedTurn / KeyPaybackSeconds;
    const float angle = Clamp(std::atan(wanted / std::max(speed, KeyTurnSpeedLeast)), -lock, lock);
    const float most = KeyTurnSpeed * std::tan(lock) * KeyOwedMostSeconds;
    const float owed = std::abs(travel) >= 1.0f || speed < 0.05f
                           ? MoveTowards(_owedTurn, 0.0f, delta * most / KeyForgetSeconds)
                           : _owedTurn + delta * (asked * Clamp01(speed / KeyOwedFromSpeed) - speed * std::tan(angle));
    // Paid, or overpaid, or too little to turn the car.
    const bool paid = travel == 0.0f && (owed * _owedTurn <= 0.0f || std::abs(owed) < 0.01f * most);
    _owedTurn = paid ? 0.0f : Clamp(owed, -most, most);
    return angle / lock;
}

void AbstractWheelControlWidget::OnUpdate()
{
    const float direction = Input::KeyAxis(Key::Left, Key::Right);
    const Handle<World::Vehicle> vehicle = World::CurrentPlayerVehicle();
    const World::IVehiclePhysics* physics = vehicle ? vehicle->VehiclePhysics().Get() : nullptr;
    if (!physics || IsTouched())
        _owedTurn = 0.0f;
    if (direction == 0.0f)
    {
        const bool steered = std::exchange(_keyTravel, std::nullopt) || _owedTurn != 0.0f;
        if (_owedTurn != 0.0f)
            MoveByKey(SteerByKey(0.0f, *physics));
        if (steered && _owedTurn == 0.0f)
            ResetValue();
        return;
    }

    // A key turns the wheel a little at once and further while held, so that a tap steers in proportion to its length;
    // a change of direction starts again from the bite.
    const bool goesOn = _keyTravel && *_keyTravel * direction > 0.0f;
    const float delta = FrameTime::UnscaledDelta() * (1.0f - KeyBite) / KeyRampSeconds;
    _keyTravel = goesOn ? MoveTowards(*_keyTravel, direction, delta) : direction * KeyBite;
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
