#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Event.h"

namespace Autoryn::World
{
/// The two halves of the controls.
AUTORYN_FLAGS(ControlState, None = 0, Wheel = 1, Accel = 2);

/// The on-screen controls, as the player's controller sees them. Each event comes when its value changes.
class IDrivingControls : public virtual Object
{
public:
    /// None until the HUD has put its controls here.
    static Handle<IDrivingControls> Current();
    static void SetCurrent(const Handle<IDrivingControls>& controls);

    virtual void EnableControlPart(ControlState parts) = 0;
    virtual void DisableControlPart(ControlState parts) = 0;
    virtual void SetVisibleControlPart(ControlState parts, bool visible) = 0;
    /// Whether the throttle keys keep the holds with which a car is parked: a short press from a standstill moves it a
    /// little and stops it when let go. On until the player's controller finds the car in a street, away from every
    /// parking place of the mission, where a let-go car rolls on. Controls without keys ignore it.
    virtual void SetParkingHolds(bool on) { (void)on; }

    Event<float> VehicleSteerChanged;      // From -1 to 1
    Event<float> VehicleAccelerateChanged; // From -1 to 1
    Event<bool> VehicleAutoBreaksChanged;
    Event<bool> VehicleHandbrakeChanged;
};
}
