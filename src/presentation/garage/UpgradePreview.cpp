/*
 * Computes a vehicle's parameters after one component's next step: unlocking adds the component's
 * current contribution, while levelling swaps it for the next level's.
 */
#include "presentation/garage/UpgradePreview.h"

#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"

namespace Autoryn::Presentation
{
using namespace Economy;

VehicleParameters GetVehicleUpgradeParameters(const VehicleComponent& component)
{
    const auto& levels = component.Upgradable();
    const VehicleParameters vehicle = component.Vehicle()->VehicleParams();
    const VehicleParameters current = levels.CurrentLevel() ? levels.CurrentLevel()->LevelParams : VehicleParameters{};
    // A locked component does not count towards its vehicle's parameters yet.
    if (component.IsLocked())
        return vehicle + current;
    // With the vehicle at 100, the current level giving 20 and the next 30, the result is 110.
    return levels.NextLevel() ? vehicle - current + levels.NextLevel()->LevelParams : vehicle;
}
}
