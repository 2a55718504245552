/*
 * Holds the state of one visual part of a vehicle: locked, seen, mounted and coloured. The setters
 * swap in the new value and raise their event only if it differs, so repeated calls stay silent.
 * The part stores its car's id rather than a link, and finds its category through the current
 * player's garage when needed, as for its card weight.
 */
#include "economy/garage/VehicleUpgrade.h"

#include "economy/city/City.h"
#include "economy/core/RefLists.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleConstants.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
// The level, resource path, parameters and world object are not listed, so they have to be set
// again after loading.
AUTORYN_DESCRIBE(VehicleUpgrade, AbstractEntity, ILockable)
{
    type.FullName("Autoryn.Economy.Existing.VehicleUpgrade")
        .Saved("0", "UpgradeType", &VehicleUpgrade::_upgradeType)
        .Saved("1", "IsLocked", &VehicleUpgrade::_isLocked)
        .Saved("3", "CarId", &VehicleUpgrade::_carId)
        .Saved("4", "UpgradeId", &VehicleUpgrade::_upgradeId)
        .Saved("5", "_isEnabled", &VehicleUpgrade::_isEnabled)
        .Saved("6", "_selectedColorIndex", &VehicleUpgrade::_selectedColorIndex)
        .Saved("7", "_isShowed", &VehicleUpgrade::_isShowed)
        .Saved("8", "Id", &VehicleUpgrade::_id);
}

// A part built from ids starts locked, whereas the default constructor leaves it unlocked.
VehicleUpgrade::VehicleUpgrade(std::string carId, std::string upgradeId, UpgradeType type)
    : _upgradeType(type), _isLocked(true), _carId(std::move(carId)), _upgradeId(std::move(upgradeId))
{
}

Ref<VehicleUpgradeCategory> VehicleUpgrade::UpgradeCategory() const
{
    // The result is used at once, so the car id must belong to a vehicle in the garage. The
    // category itself may be absent, and the result is then empty.
    const auto vehicle = CurrentPlayer().GetGarage()->GetVehicleById(_carId);
    return FirstOrNone(vehicle->UpgrageCategories(),
                       [this](const auto& category) { return category->GetUpgradeType() == _upgradeType; });
}

void VehicleUpgrade::SetIsEnabled(bool isEnabled)
{
    // Only this part changes here; the category's other upgrades are not touched.
    if (std::exchange(_isEnabled, isEnabled) != isEnabled)
        EnabledChanged.Raise(isEnabled);
}

void VehicleUpgrade::SetSelectedColorIndex(int index)
{
    if (std::exchange(_selectedColorIndex, index) == index)
        return;
    SelectedColorIndexChanged.Raise(index);
    Change();
}

void VehicleUpgrade::SetVehicleUpgradeObject(const Handle<Object>& object)
{
    if (std::exchange(_vehicleUpgradeObject, object) != object)
        VehicleUpgradeObjectChanged.Raise(object);
}

bool VehicleUpgrade::Unlock()
{
    // Takes the old value while clearing the flag, so a second call returns false and raises
    // nothing.
    if (!std::exchange(_isLocked, false))
        return false;
    UpdateNewCount();
    Unlocked.Raise();
    return true;
}

void VehicleUpgrade::SetIsShowed(bool isShowed)
{
    if (std::exchange(_isShowed, isShowed) == isShowed)
        return;
    UpdateNewCount();
    IsShowedChanged.Raise(isShowed);
    Change();
}

float VehicleUpgrade::CardSelectProbability() const
{
    const auto category = UpgradeCategory();
    // Starts from the vehicle's constants and adds the category's, so a formula can combine both.
    // The category must exist.
    ParserContext context = VehicleConstants(*category->Vehicle());
    context.AddConstant("category_upgrades_total", category->Upgrades().size());
    // Includes this upgrade while it is locked: with five upgrades of which two are unlocked, the
    // total is 5 and the remainder 3.
    context.AddConstant("category_upgrades_remain", std::ranges::count_if(category->Upgrades(), &VehicleUpgrade::IsLocked));
    context.AddConstant("category_unlock_level", category->UnlockLevel());
    context.AddConstant("is_skin", category->GetUpgradeType() == UpgradeType::Skin);
    context.AddConstant("is_skin_color", category->UnlockLevel()); // A number despite its name; formulas rely on that
    return ExpressionParser::Evaluate(CurrentPlayer().GetCity()->GetGlobalVariables().VisualUpgradeProbabilityExpression(),
                                      &context);
}

bool VehicleUpgrade::Equals(const VehicleUpgrade& other) const
{
    // Compares the exact class, so a VehicleSkin never equals a plain VehicleUpgrade with the same
    // ids. Lock, colour and mounted state play no part.
    return typeid(other) == typeid(*this) && other._upgradeId == _upgradeId && other._carId == _carId;
}

void VehicleUpgrade::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}
}
