#pragma once

#include "economy/settings/GameSettings.h"
#include "ui/root/controls/SteeringWidgets.h"
#include "ui/root/controls/ThrottleWidgets.h"
#include "world/vehicles/controls/IDrivingControls.h"

namespace Autoryn::Ui
{
using World::ControlState;

AUTORYN_ENUM(ControlsVisibleState, None, InTutorial);

/// What the player drives with. It shows one steering and one throttle widget, and passes their values on to the vehicle.
class HUDControlWidget final : public BaseWidget, public World::IDrivingControls
{
public:
    AUTORYN_REFLECTED(HUDControlWidget);

    /// None until a type has been chosen.
    const Handle<AbstractWheelControlWidget>& WheelControl() const { return _wheelControl; }
    const Handle<AbstractThrottleControlWidget>& ThrottleControl() const { return _throttleControl; }
    /// A device that cannot sense tilt gets the slider in its place.
    void SetWheelControl(Economy::EnumControlTypeControlWheel type);
    void SetThrottleControl(Economy::EnumControlTypeControlThrottle type);

    // A half that is disabled or hidden returns to rest.
    void EnableControlPart(ControlState parts) override;
    void DisableControlPart(ControlState parts) override;
    void SetVisibleControlPart(ControlState parts, bool visible) override;
    void SetParkingHolds(bool on) override;

    void SetHandbrakeEnabled(bool enabled) const;
    void SetAccelerometerEnabled(bool enabled) const;
    void SetAccelerometerSensitivity(float sensitivity) const;
    /// From lock to lock.
    void SetWheelRotateMaxAngle(int degrees) const;
    void SetFlipControlEnabled(bool flip) const;
    void SetControlsVisibleState(ControlsVisibleState state) const;

private:
    void OnCreated() override;
    void UpdateControls() const;

    // In the order of their settings' values.
    std::array<AbstractWheelControlWidget*, 3> WheelControls() const;
    std::array<AbstractThrottleControlWidget*, 3> ThrottleControls() const;

    Handle<WheelSliderWidget> _wheelSlider;
    Handle<WheelRotateWidget> _wheelRotate;
    Handle<WheelAccelerometerWidget> _wheelAccelerometer;
    Handle<ThrottleAutoWidget> _throttleAuto;
    Handle<ThrottleManualWidget> _throttleManual;
    Handle<ThrottleForwardBackwardWidget> _throttleForwardBackwardWidget;

    ControlState _visibleControl = ControlState::Wheel | ControlState::Accel;
    ControlState _enabledControl = ControlState::Wheel | ControlState::Accel;
    Handle<AbstractWheelControlWidget> _wheelControl;
    Handle<AbstractThrottleControlWidget> _throttleControl;
    Connection _wheelConnection;
    Connections _throttleConnections;
};
}
