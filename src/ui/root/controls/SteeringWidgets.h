#pragma once

#include "platform/canvas/events/PointerEvent.h"
#include "ui/root/controls/AbstractControlWidget.h"

namespace Autoryn
{
class Slider;
}

namespace Autoryn::World
{
class IVehiclePhysics;
}

namespace Autoryn::Ui
{
/// Gives a steering value from -1 (left) to 1. The Left and Right keys stand in for a finger.
class AbstractWheelControlWidget : public AbstractControlWidget
{
public:
    /// An odd curve through 0 and 1, of which the share `a` is quadratic.
    static float MapToSqr(float linear, float a);
    /// `x` is the sideways pull, in g.
    float MapAccelerometerValueToWheelValue(float x) const;
    /// The steering that a key held for `travel` (-1 to 1) asks of a vehicle going at `speed` (m/s) with that lock (degrees).
    static float KeySteer(float travel, float speed, float maxSteerAngle);
    /// How a key turns the wheel of a car going at speed: the travel that it gives at once, and the seconds in which it
    /// gives the rest.
    struct SteerIn
    {
        float Bite;
        float RampSeconds;
    };
    static SteerIn KeySteerIn(float speed);

    float WheelValue() const { return _wheelValue; }
    void SetWheelValue(float value);
    /// Straight ahead.
    virtual void ResetValue() { SetWheelValue(0.0f); }

    bool AccelerometerEnabled = false; // Tilt also drives this widget
    float AccelerometerSensitivity = 0.0f;

    Event<float> WheelValueChanged;

protected:
    bool IsKeyHeld() const { return _keyTravel.has_value(); }
    /// Moves the control to where it gives this steering, from -1 to 1.
    virtual void MoveByKey(float steer) { SetWheelValue(steer); }
    float Tilt() const;
    /// The share of its way to the tilt that a control covers in this frame.
    static float TiltBlend();

    void Release() override;
    void OnUpdate() override;

private:
    /// A press of a key, or the last one: its direction, and the turns asked of the car and made by it, as metres gone times
    /// the tangent of the wheel's angle (a car turns by that over its wheelbase).
    struct KeyPress
    {
        float Direction = 0.0f;
        float Share = 1.0f; // Of what the key asks, as the last press the other way gave
        SteerIn In{};       // As the last press the other way steered in, or as the car's speed asks
        float Asked = 0.0f;
        float Made = 0.0f;
        float Held = 0.0f;       // Seconds
        float SinceLetGo = 0.0f; // Seconds
    };

    float SteerByKey(float travel, const World::IVehiclePhysics& physics);
    void EndPress();

    float _wheelValue = 0.0f;
    std::optional<float> _keyTravel;
    KeyPress _press;
    std::optional<KeyPress> _lastPress;
};

/// Steers by tilt alone, whatever `AccelerometerEnabled` says.
class WheelAccelerometerWidget final : public AbstractWheelControlWidget
{
    void OnAfterFrame() override;
};

/// Shares its object with its slider, so that both hear of a finger.
class WheelSliderWidget final : public AbstractWheelControlWidget, public IPointerDownHandler, public IPointerUpHandler
{
public:
    AUTORYN_REFLECTED(WheelSliderWidget);

    static float MapSliderValueToWheelValue(float sliderValue);

    bool IsPressed() const { return !_pointerIds.empty(); }
    void ResetValue() override;

    void OnPointerDown(PointerEvent& event) override { _pointerIds.push_back(event.PointerId); }
    void OnPointerUp(PointerEvent& event) override;

private:
    void MoveByKey(float steer) override;
    void Release() override;
    void OnEnabled() override;
    void OnAfterFrame() override;

    Handle<Slider> _slider;
    std::vector<int> _pointerIds;
};

/// A wheel that a finger turns, and that winds back when let go.
class WheelRotateWidget final : public AbstractWheelControlWidget,
                                public IPointerDownHandler,
                                public IPointerUpHandler,
                                public IDragHandler
{
public:
    AUTORYN_REFLECTED(WheelRotateWidget);

    /// Anticlockwise.
    float AngleRad() const { return _angleRad; }
    void SetAngleRad(float angle);
    bool IsPressed() const { return _isPressed; }
    bool IsDragging() const { return _isDragging; }
    float MapUIAngleToWheelValue(float uiAngleRad) const { return -(uiAngleRad / MaxAngleRad); }
    float MapWheelValueToUIAngle(float wheelValue) const { return -(MaxAngleRad * wheelValue); }
    void ResetValue() override;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent&) override { _isPressed = false; }
    void OnBeginDrag(PointerEvent&) override { _isDragging = true; }
    void OnDrag(PointerEvent& event) override { OnTouch(event); }
    void OnEndDrag(PointerEvent&) override { _isDragging = false; }

    float MaxAngleRad = 7.853982f; // To each side

private:
    void OnTouch(const PointerEvent& event);
    void MoveByKey(float steer) override { SetAngleRad(MapWheelValueToUIAngle(steer)); }
    void Release() override;
    void OnAfterFrame() override;

    Handle<RectTransform> _wheelImage;
    float _angleRad = 0.0f;
    bool _isPressed = false;
    bool _isDragging = false;
};
}
