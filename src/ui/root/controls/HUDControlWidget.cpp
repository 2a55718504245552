/*
 * Keeps one chosen steering widget and one chosen throttle widget, and raises their values again
 * as the vehicle's steering, throttle and brake events. Two masks, one for enabled halves and one
 * for visible halves, are combined with the choice in UpdateControls, which every change of choice
 * or mask must call to take effect. Until a widget of a half has been chosen, all three of that
 * half stay disabled and hidden. Settings are written to the unchosen widgets as well, so they
 * still hold after a later switch.
 */
#include "ui/root/controls/HUDControlWidget.h"

#include "platform/base/Describe.h"
#include "platform/input/Input.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Ui
{
using namespace Economy;

AUTORYN_DESCRIBE(HUDControlWidget, BaseWidget)
{
    using Self = HUDControlWidget;
    type.Field("WheelSlider", &Self::_wheelSlider)
        .Field("WheelRotate", &Self::_wheelRotate)
        .Field("WheelAccelerometer", &Self::_wheelAccelerometer)
        .Field("ThrottleAuto", &Self::_throttleAuto)
        .Field("ThrottleManual", &Self::_throttleManual)
        .Field("ThrottleForwardBackward", &Self::_throttleForwardBackwardWidget);
}

void HUDControlWidget::OnCreated()
{
    BaseWidget::OnCreated();
    SetCurrent(this);
}

std::array<AbstractWheelControlWidget*, 3> HUDControlWidget::WheelControls() const
{
    return {&*_wheelSlider, &*_wheelRotate, &*_wheelAccelerometer};
}

std::array<AbstractThrottleControlWidget*, 3> HUDControlWidget::ThrottleControls() const
{
    return {&*_throttleAuto, &*_throttleManual, &*_throttleForwardBackwardWidget};
}

void HUDControlWidget::SetWheelControl(EnumControlTypeControlWheel type)
{
    using enum EnumControlTypeControlWheel;
    if (type == Accelerometer && !Input::HasAccelerometer())
        type = Slider;

    // While it is still heard, so that the vehicle does not keep its last value.
    if (_wheelControl)
        _wheelControl->ResetValue();
    // The setting's value is the index, so WheelControls must keep the enum's order; a value
    // outside the array throws.
    _wheelControl = WheelControls().at(static_cast<std::size_t>(type));
    _wheelConnection = _wheelControl->WheelValueChanged.Connect([this](float value) { VehicleSteerChanged.Raise(value); });

    // The manual lever has one layout, and stays where it was put.
    const ThrottleButtonsState layout = type == Accelerometer ? ThrottleButtonsState::Full : ThrottleButtonsState::Compact;
    for (AbstractThrottleControlWidget* throttle :
         std::initializer_list<AbstractThrottleControlWidget*>{&*_throttleForwardBackwardWidget, &*_throttleAuto})
        throttle->SetThrottleForwardBackwardButtonsState(layout);
    UpdateControls();
}

void HUDControlWidget::SetThrottleControl(EnumControlTypeControlThrottle type)
{
    AbstractThrottleControlWidget* throttle = ThrottleControls().at(static_cast<std::size_t>(type));
    // Choosing the same throttle again leaves its values alone, so a held pedal is not dropped. A
    // real switch resets the old one before its connections are cleared below, so that the vehicle
    // still hears it come to rest.
    if (_throttleControl && _throttleControl != throttle)
        _throttleControl->ResetValues();
    _throttleControl = throttle;
    // Without this, connections would pile up and a throttle chosen twice would raise each change
    // twice.
    _throttleConnections.Clear();
    _throttleConnections +=
        throttle->ThrottleValueChanged.Connect([this](float value) { VehicleAccelerateChanged.Raise(value); });
    _throttleConnections += throttle->AutoBreaksValueChanged.Connect([this](bool on) { VehicleAutoBreaksChanged.Raise(on); });
    _throttleConnections +=
        throttle->HandbrakeValueChanged.Connect([this](bool pulled) { VehicleHandbrakeChanged.Raise(pulled); });
    UpdateControls();
}

void HUDControlWidget::EnableControlPart(ControlState parts)
{
    _enabledControl |= parts;
    UpdateControls();
}

void HUDControlWidget::DisableControlPart(ControlState parts)
{
    _enabledControl &= ~parts;
    UpdateControls();
}

void HUDControlWidget::SetVisibleControlPart(ControlState parts, bool visible)
{
    // Only the named parts change: with both halves visible, hiding Wheel leaves Accel as it was.
    _visibleControl = visible ? _visibleControl | parts : _visibleControl & ~parts;
    UpdateControls();
}

void HUDControlWidget::SetParkingHolds(bool on)
{
    for (AbstractThrottleControlWidget* throttle : ThrottleControls())
        throttle->SetParkingHolds(on);
}

void HUDControlWidget::UpdateControls() const
{
    // Enabled and visible are separate: a chosen half that is disabled but visible stays on screen
    // and takes no input. SetEnabled comes first, because the two calls after it read IsEnabled.
    const auto update = [this](AbstractControlWidget& widget, bool isChosen, ControlState half) {
        widget.SetEnabled(isChosen && HasFlag(_enabledControl, half));
        // A widget that has never been enabled has not had the chance to shut itself off.
        widget.SetInteractable(widget.IsEnabled());
        widget.SetBlocksRaycasts(widget.IsEnabled());
        widget.GetObject().SetActive(isChosen && HasFlag(_visibleControl, half));
    };
    for (AbstractThrottleControlWidget* throttle : ThrottleControls())
        update(*throttle, _throttleControl == throttle, ControlState::Accel);
    for (AbstractWheelControlWidget* wheel : WheelControls())
        update(*wheel, _wheelControl == wheel, ControlState::Wheel);
}

void HUDControlWidget::SetHandbrakeEnabled(bool enabled) const
{
    for (AbstractThrottleControlWidget* throttle : ThrottleControls())
        throttle->SetHandbrakeEnabled(enabled);
}

void HUDControlWidget::SetAccelerometerEnabled(bool enabled) const
{
    // Goes to all three, though the accelerometer widget steers by tilt whatever this says.
    for (AbstractWheelControlWidget* wheel : WheelControls())
        wheel->AccelerometerEnabled = enabled;
}

void HUDControlWidget::SetAccelerometerSensitivity(float sensitivity) const
{
    for (AbstractWheelControlWidget* wheel : WheelControls())
        wheel->AccelerometerSensitivity = sensitivity;
}

void HUDControlWidget::SetWheelRotateMaxAngle(int degrees) const
{
    // Half the range goes to each side: 900 degrees gives 450, or about 7.854 radians. The wheel
    // divides by this angle to get its value, so degrees must be above zero.
    _wheelRotate->MaxAngleRad = static_cast<float>(degrees) * 0.5f * DegreesToRadians;
}

void HUDControlWidget::SetFlipControlEnabled(bool flip) const
{
    // Finds the widgets by interface among the children, so one that implements IFlipableWidget
    // needs no field here.
    UiTools::ForEachComponentInChildren<IFlipableWidget>(*this,
                                                         [flip](IFlipableWidget& widget) { widget.SetFlipHorizontal(flip); });
}

void HUDControlWidget::SetControlsVisibleState(ControlsVisibleState state) const
{
    // The enumerator's number is what is passed on, so reordering ControlsVisibleState changes
    // what "State" receives.
    Saver().SetInteger("State", static_cast<int>(state));
}
}
