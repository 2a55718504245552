/*
 * Registers the events that the menu's buttons and lists send. A click that says everything by its
 * class is only registered, while one that concerns a particular item describes a single field
 * that holds it. The receiver thus learns what was asked from the class and what it applies to
 * from the field.
 */
#include "control/events/MenuEvents.h"

#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgrade.h"
#include "economy/player/awards/IAward.h"
#include "economy/player/items/ItemQuantity.h"
#include "platform/base/Describe.h"

namespace Autoryn::Control
{
using namespace Economy;

// Signals without described data; which button was pressed is known from the class alone.
AUTORYN_REGISTER(BackButtonClickEvent, AbstractControlEvent);
AUTORYN_REGISTER(CampaignButtonClickEvent, AbstractControlEvent);
AUTORYN_REGISTER(CarsButtonClickEvent, AbstractControlEvent);
AUTORYN_REGISTER(ControlSettingsButtonClickEvent, AbstractControlEvent);
AUTORYN_REGISTER(CustomizeButtonClickEvent, AbstractControlEvent);
AUTORYN_REGISTER(FreerideButtonClickEvent, AbstractControlEvent);
AUTORYN_REGISTER(GarageButtonClickEvent, AbstractControlEvent);
AUTORYN_REGISTER(GarageUpgradesButtonClickEvent, AbstractControlEvent);
AUTORYN_REGISTER(InMissionRestartButtonClickControlEvent, AbstractControlEvent);
AUTORYN_REGISTER(PauseButtonClickEvent, AbstractControlEvent);
AUTORYN_REGISTER(SettingsButtonClickEvent, AbstractControlEvent);
AUTORYN_REGISTER(VehicleComponentsButtonClickEvent, AbstractControlEvent);
AUTORYN_REGISTER(VisualCardsButtonClickEvent, AbstractControlEvent);

AUTORYN_DESCRIBE(StoreButtonClickEvent, AbstractControlEvent)
{
    // The name in quotes is separate from the member's identifier, so the compiler does not notice
    // if a rename changes only one of them. This holds for the blocks below as well.
    type.Field("StoreViewState", &StoreButtonClickEvent::StoreViewState);
}

AUTORYN_DESCRIBE(ShowUpgradesButtonClickEvent, AbstractControlEvent)
{
    type.Field("UpgradeType", &ShowUpgradesButtonClickEvent::UpgradeType);
}

// Its parent is the event described just above, not `AbstractControlEvent`, so `UpgradeType` is
// described there and not repeated.
AUTORYN_REGISTER(UpgradeTypeButtonClickEvent, ShowUpgradesButtonClickEvent);

AUTORYN_DESCRIBE(SelectVehicleComponentControlEvent, AbstractControlEvent)
{
    type.Field("VehicleComponent", &SelectVehicleComponentControlEvent::VehicleComponent);
}

// Has the same field as `SelectVehicleComponentControlEvent` but is no relative of it: selecting a
// component and confirming its upgrade stay separate events.
AUTORYN_DESCRIBE(ConfirmCategoryUpgradeButtonClick, AbstractControlEvent)
{
    type.Field("VehicleComponent", &ConfirmCategoryUpgradeButtonClick::VehicleComponent);
}

AUTORYN_DESCRIBE(EnableVehicleUpgradeControlEvent, AbstractControlEvent)
{
    type.Field("VehicleUpgrade", &EnableVehicleUpgradeControlEvent::VehicleUpgrade);
}

AUTORYN_DESCRIBE(SelectSkinColorControlEvent, AbstractControlEvent)
{
    type.Field("VehicleUpgradeColor", &SelectSkinColorControlEvent::VehicleUpgradeColor);
}

AUTORYN_DESCRIBE(SelectRepairCardControlEvent, AbstractControlEvent)
{
    type.Field("RepairCard", &SelectRepairCardControlEvent::RepairCard);
}

AUTORYN_DESCRIBE(RewardedAdvertisementControlEvent, AbstractControlEvent)
{
    type.Field("Award", &RewardedAdvertisementControlEvent::Award);
}

}
