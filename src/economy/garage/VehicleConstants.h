#pragma once

#include "core/formula/ParserContext.h"
#include "economy/core/CoreNames.h"

namespace Autoryn::Economy
{
class VehicleSaleInfo;

/// The constants by which the card-weight formulas of components and upgrades know their vehicle.
ParserContext VehicleConstants(const VehicleSaleInfo& vehicle);
}
