#pragma once

#include "platform/base/Enum.h"
#include "ui/root/controls/AbstractControlWidget.h"

#include <optional>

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
class SimpleButton;
class TwoThrottleSlider;

/// Compact keeps to one side of the screen. Full uses both, which tilt steering leaves free.
AUTORYN_ENUM(ThrottleButtonsState, Compact, Full);

/// One layout of a throttle.
struct ThrottleButtonsWidget
{
    AUTORYN_REFLECTED(ThrottleButtonsWidget);

    Handle<SceneObject> Root;
    Handle<Slider> Pedal;
    Handle<SimpleButton> HandBrakeButton;
    Handle<TwoThrottleSlider> TwoButtons; // Where buttons move the pedal
};

/// Turns a slider and a button into a throttle from -1 (reverse) to 1 and a handbrake.
/// The Up, Down and Ctrl keys stand in for fingers. An arrow gives part throttle at once and eases the pedal the rest of
/// the way down as a foot would, so that a tap creeps and a short press still moves the car.
class AbstractThrottleControlWidget : public AbstractControlWidget
{
public:
    AUTORYN_REFLECTED(AbstractThrottleControlWidget);

    float ThrottleValue() const { return _throttleValue; }
    void SetThrottleValue(float value);
    bool AutoBreaksValue() const { return _autoBreaksValue; }
    void SetAutoBreaksValue(bool on);
    bool HandbrakeValue() const { return _handbrakeValue; }
    void SetHandbrakeValue(bool pulled);
    /// Whether the handbrake is offered.
    bool HandbrakeEnabled() const;
    void SetHandbrakeEnabled(bool enabled);
    void ResetValues();

    /// Also puts the slider at rest.
    void SetThrottleForwardBackwardButtonsState(ThrottleButtonsState state);
    float SliderNormalizedValue() const;
    void SetSliderNormalizedValue(float value) const;
    bool IsSliderPointerDown() const { return _isSliderPointerDown; }
    bool IsHandbrakePointerDown() const;
    virtual float MapSliderValueToThrottleValue(float normalizedValue) const;
    /// Whether the keys park: a short press from a standstill stops the car when let go, and a let-go car stops soon.
    /// Off, in a street, a let-go car rolls on and slows gently.
    bool ParkingHolds() const { return _parkingHolds; }
    void SetParkingHolds(bool on) { _parkingHolds = on; }

    /// What a held arrow asks of a car: the speed it had that way when the arrow was pressed, and how long it is held.
    struct KeyAsk
    {
        float FromSpeed = 0.0f; // Metres per second
        float Seconds = 0.0f;   // Held, in real time, as a player counts it
    };
    /// The throttle, 0 to 1, that brings a car going at speed, of at most topSpeed that way, to what a key asks.
    static float KeyThrottle(const KeyAsk& ask, float speed, float topSpeed, bool backwards);
    /// The throttle, 0 to 1, that brings a car going at speed, of at most topSpeed that way, to the speed asked.
    static float ThrottleForSpeed(float asked, float speed, float topSpeed);

    std::vector<Handle<ITooltipTutorialTarget>> GetTooltipTutorialTargets() override;
    std::vector<Handle<ITooltipTutorialTarget>> GetHandbrakeTooltipTutorialTargets() const;

    Event<float> ThrottleValueChanged;
    Event<bool> AutoBreaksValueChanged;
    Event<bool> HandbrakeValueChanged;

protected:
    virtual float RestPosition() const { return 0.5f; }
    /// The travel to each side of the rest that gives no throttle, as a share of the slider.
    virtual float DeadZone() const { return 0.0f; }
    virtual bool SpringsBack() const { return true; }

private:
    void OnCreated() override;
    void OnUpdate() override;
    void Release() override;

    const ThrottleButtonsWidget& Buttons() const;
    void ListenToButtons();
    void PollThrottleKeys();
    /// Once the arrows are let go.
    void CoastOrStop(const World::IVehiclePhysics& physics);
    /// Where the slider gives that throttle, which is not 0.
    float SliderValueFor(float throttle) const;
    void PollHandbrakeKeys();

    ThrottleButtonsWidget _compactButtonsWidget;
    ThrottleButtonsWidget _fullButtonsWidget; // May be left out

    ThrottleButtonsState _buttonsState = ThrottleButtonsState::Compact;
    Connections _buttonConnections;
    float _throttleValue = 0.0f;
    bool _autoBreaksValue = false;
    bool _handbrakeValue = false;
    bool _isSliderPointerDown = false;
    bool _isThrottleKeyHeld = false;
    bool _parkingHolds = true;
    float _keyTravel = 0.0f; // From -1 (Down held all the way) to 1, past the bite
    KeyAsk _keyAsk;
    /// A car rolling on after its arrow was let go: the speed forward that it is asked to keep, in metres per second.
    struct Coast
    {
        float Speed = 0.0f;
        float Course = 0.0f;   // What it would be asked if nothing but its coast had slowed the car
        float Seconds = 0.0f;  // Since the arrow was let go, in the world's time
        float Firmness = 0.0f; // From 1, where the car is braked to a stop as from a parking pace, to 0 to coast
        float BrakedTo = 0.0f; // The speed that braking holds the car under
    };
    std::optional<Coast> _coast;
    bool _isHandbrakeKeyHeld = false;
};

/// One pedal that rests at a third of its travel: above that it drives, below it brakes and reverses.
class ThrottleAutoWidget final : public AbstractThrottleControlWidget
{
public:
    static constexpr float PedalIdlePercent = 0.33f;
    static constexpr float IdleDeadZone = 0.05f; // To each side

    float MapSliderValueToThrottleValue(float normalizedValue) const override;

private:
    float RestPosition() const override { return PedalIdlePercent; }
    float DeadZone() const override { return IdleDeadZone; }
};

/// A button for each direction.
class ThrottleForwardBackwardWidget final : public AbstractThrottleControlWidget
{
};

/// A lever that stays where it is put.
class ThrottleManualWidget final : public AbstractThrottleControlWidget
{
public:
    float MapSliderValueToThrottleValue(float normalizedValue) const override;

private:
    float DeadZone() const override { return LeverDeadZone; }
    bool SpringsBack() const override { return false; }

    static constexpr float LeverDeadZone = 0.1f;
};
}
