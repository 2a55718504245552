#pragma once

#include "platform/base/Event.h"

namespace Autoryn::World
{
/// The on-screen controls, as the player's controller sees them. Each event comes when its value changes.
class IDrivingControls : public virtual Object
{
public:
    /// None until the HUD has put its controls here.
    static Handle<IDrivingControls> Current();
    static void SetCurrent(const Handle<IDrivingControls>& controls);

    Event<float> VehicleSteerChanged;      // From -1 to 1
    Event<float> VehicleAccelerateChanged; // From -1 to 1
    Event<bool> VehicleAutoBreaksChanged;
    Event<bool> VehicleHandbrakeChanged;
};
}
