#pragma once

#include "platform/base/Enum.h"

namespace Autoryn::Economy
{
/// Which city states and mission packs a vehicle serves. Two kinds match when they share a bit: see HasAnyFlag.
AUTORYN_FLAGS(VehicleKind, None = 0, LightWeight = 1, Pickup = 2, Wagon = 4, Universal = -1);

AUTORYN_ENUM(VehicleComponentType, None, Engine, Brakes, Suspension, Transmission, Turbo, Electronics, AudioSystems, Any = 100);

/// The slot that a visual upgrade fits.
AUTORYN_ENUM(UpgradeType, None, Skin, Wheels, FrontBumper, RearBumper, Headlights = 6, Spoilers, Fenders, HoodVents, AirIntake,
             RoofRack, BedCapsAndRails, SpareWheel, Footboards, Rooflights);
}
