/*
 * Carries the player's menu requests to the state machines as typed events. A transition picks an
 * event by its class, subclasses included, so an event without fields says all it has to say by
 * its type, and the others add the one value that the choice concerns. Posted events reach the
 * root machine, which offers them along the chain of current states. While a tutorial runs, the
 * root wraps them in `InTutorialControlEvent`, so an edge that waits for one of these classes
 * directly does not match then.
 */
#pragma once

#include "control/WindowType.h"
#include "economy/core/events/GameEvent.h"
#include "economy/garage/VehicleKind.h"

namespace Autoryn::Economy
{
// The events hold these only through `Ref`, so declarations are enough here.
class IAward;
class ItemQuantity;
class VehicleComponent;
class VehicleUpgrade;
class VehicleUpgradeColor;
}

// What the player asks for in the menus. Selecting a vehicle or a mission is declared with the model, which posts those too.
namespace Autoryn::Control
{
// clang-format off
struct BackButtonClickEvent : Economy::AbstractControlEvent {};
struct CampaignButtonClickEvent : Economy::AbstractControlEvent {};
struct CarsButtonClickEvent : Economy::AbstractControlEvent {};
struct ControlSettingsButtonClickEvent : Economy::AbstractControlEvent {};
struct CustomizeButtonClickEvent : Economy::AbstractControlEvent {};
struct FreerideButtonClickEvent : Economy::AbstractControlEvent {};
struct GarageButtonClickEvent : Economy::AbstractControlEvent {};
struct GarageUpgradesButtonClickEvent : Economy::AbstractControlEvent {};
struct InMissionRestartButtonClickControlEvent : Economy::AbstractControlEvent {};
struct PauseButtonClickEvent : Economy::AbstractControlEvent {};
struct SettingsButtonClickEvent : Economy::AbstractControlEvent {};
struct VehicleComponentsButtonClickEvent : Economy::AbstractControlEvent {};
struct VisualCardsButtonClickEvent : Economy::AbstractControlEvent {};
// clang-format on

struct StoreButtonClickEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(StoreButtonClickEvent);
    explicit StoreButtonClickEvent(Control::StoreViewState storeViewState) : StoreViewState(storeViewState) {}

    // The type is written with its namespace because the member has the same name and hides it
    // inside the struct.
    Control::StoreViewState StoreViewState;
};

struct ShowUpgradesButtonClickEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(ShowUpgradesButtonClickEvent);
    explicit ShowUpgradesButtonClickEvent(Economy::UpgradeType upgradeType) : UpgradeType(upgradeType) {}

    Economy::UpgradeType UpgradeType;
};

// Being a subclass, it also matches an edge declared for `ShowUpgradesButtonClickEvent`. Where one
// state has edges for both, the one added first wins, so the edge for this narrower class has to
// be added first.
struct UpgradeTypeButtonClickEvent : ShowUpgradesButtonClickEvent
{
    using ShowUpgradesButtonClickEvent::ShowUpgradesButtonClickEvent;
};

struct SelectVehicleComponentControlEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(SelectVehicleComponentControlEvent);
    explicit SelectVehicleComponentControlEvent(Ref<Economy::VehicleComponent> vehicleComponent)
        : VehicleComponent(std::move(vehicleComponent))
    {
    }

    Ref<Economy::VehicleComponent> VehicleComponent;
};

// Has the same payload as `SelectVehicleComponentControlEvent` but no relation to it, so an edge
// for selecting does not take a confirmation.
struct ConfirmCategoryUpgradeButtonClick : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(ConfirmCategoryUpgradeButtonClick);
    explicit ConfirmCategoryUpgradeButtonClick(Ref<Economy::VehicleComponent> vehicleComponent)
        : VehicleComponent(std::move(vehicleComponent))
    {
    }

    Ref<Economy::VehicleComponent> VehicleComponent;
};

struct EnableVehicleUpgradeControlEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(EnableVehicleUpgradeControlEvent);
    explicit EnableVehicleUpgradeControlEvent(Ref<Economy::VehicleUpgrade> vehicleUpgrade)
        : VehicleUpgrade(std::move(vehicleUpgrade))
    {
    }

    // The running transition keeps the event until it has finished, so the upgrade can still be
    // read in a later frame of its work.
    Ref<Economy::VehicleUpgrade> VehicleUpgrade;
};

struct SelectSkinColorControlEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(SelectSkinColorControlEvent);
    explicit SelectSkinColorControlEvent(Ref<Economy::VehicleUpgradeColor> vehicleUpgradeColor)
        : VehicleUpgradeColor(std::move(vehicleUpgradeColor))
    {
    }

    Ref<Economy::VehicleUpgradeColor> VehicleUpgradeColor;
};

struct SelectRepairCardControlEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(SelectRepairCardControlEvent);
    explicit SelectRepairCardControlEvent(Ref<Economy::ItemQuantity> repairCard) : RepairCard(std::move(repairCard)) {}

    Ref<Economy::ItemQuantity> RepairCard;
};

struct RewardedAdvertisementControlEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(RewardedAdvertisementControlEvent);
    explicit RewardedAdvertisementControlEvent(Ref<Economy::IAward> award) : Award(std::move(award)) {}

    Ref<Economy::IAward> Award;
};
}
