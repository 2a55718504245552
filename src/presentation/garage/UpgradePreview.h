#pragma once

#include "economy/garage/VehicleParameters.h"

namespace Autoryn::Economy
{
class VehicleComponent;
}

namespace Autoryn::Presentation
{
/// The parameters that the component's vehicle would have after the component's next step.
Economy::VehicleParameters GetVehicleUpgradeParameters(const Economy::VehicleComponent& component);
}
