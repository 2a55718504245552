#pragma once

#include "flow/tutorials/TutorialStates.h"

namespace Autoryn::Economy
{
class CardPurchase;
class IMissionPack;
class ItemQuantity;
class VehicleComponent;
class VehicleUpgrade;
class VehicleUpgradeCategory;
class VehicleUpgradeColor;
}

namespace Autoryn::Flow
{
// What the tutorials point at, and what the player must do there. Views are looked up each time a step is entered.

/// Reads what the running tutorial chose when it started.
template <class T>
using Selector = std::function<Ref<T>()>;

template <class Event>
bool IsEvent(const Control::ControlEventRef& event)
{
    return Is<Event>(event);
}

/// Whether the model is the purchase of that vehicle.
bool IsPurchaseOf(const Ref<Economy::IEntity>& model, std::string_view vehicleId);

FadeStep VehicleComponentLevelFade();
FadeStep VehicleLevelFade();
FadeStep VehicleLevelRequirementFade();
FadeStep VehicleLevelBarUpgradeFade();
FadeStep VehicleBrokenRepairItemStorageFade();

ButtonStep SpeedUpRepairButtonClick();
ButtonStep VehicleComponentLevelUpButtonClick();
ButtonStep ConfirmCategoryUpgradeClick();
ButtonStep CloseCategoryUpgradeButtonClick();
ButtonStep ConfirmStartMissionButtonClick();
ButtonStep MapGoToUpgradesButtonClick();
ButtonStep BackButtonClick();
ButtonStep InMissionRestartButtonClick();
ButtonStep ContinueVehicleBrokenDialogButtonClick();

ButtonStep SelectVehicleComponent(Selector<Economy::VehicleComponent> component);
ButtonStep SelectVehicleUpgradeCategory(Selector<Economy::VehicleUpgradeCategory> category);
ButtonStep EnableVehicleUpgrade(Selector<Economy::VehicleUpgrade> upgrade);
ButtonStep SelectVehicleUpgradeColor(Selector<Economy::VehicleUpgradeColor> color);
ButtonStep SelectRepairCard(Selector<Economy::ItemQuantity> card);
ButtonStep ConfirmBuyVehicleButtonClick(Selector<Economy::CardPurchase> purchase);
/// Complete when one of the pack's missions is selected, or the purchase of its vehicle is opened.
ButtonStep SelectMissionPack(Selector<Economy::IMissionPack> pack);
}
