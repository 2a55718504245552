/*
 * Builds a fresh formula context from the vehicle's state at the moment of the call: its lock,
 * card weight, starting level and potential level.
 */
#include "economy/garage/VehicleConstants.h"

#include "economy/garage/VehicleSaleInfo.h"

namespace Autoryn::Economy
{
ParserContext VehicleConstants(const VehicleSaleInfo& vehicle)
{
    ParserContext context;
    context.AddConstant("vehicle_is_locked", vehicle.IsLocked());
    context.AddConstant("vehicle_probability", vehicle.CardSelectProbability());
    context.AddConstant("vehicle_start_level", vehicle.VehicleStartLevel());
    context.AddConstant("vehicle_potential_level", vehicle.Upgradable().PotentialLevelIndex());
    return context;
}
}
