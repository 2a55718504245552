/*
 * Decides when the tutorials about the selected vehicle may start and which component, repair
 * item, upgrade or colour they point at. Most of them search for a target, and finding one is what
 * allows the start. The upgrade tutorial follows the selected mission and gives away the cards it
 * asks for; once it is completed, the two level-up tutorials no longer offer themselves. The
 * command results of CanUpgrade tell the searches whether an upgrade is possible now, short of
 * items or ruled out for another reason.
 */
#include "economy/player/tutorials/VehicleTutorials.h"

#include "economy/core/RefLists.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/campaign/AbstractMissionExtension.h"
#include "economy/player/Player.h"
#include "economy/player/store/CardPurchase.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
namespace
{
// The time left must exceed this; exactly 59 seconds does not start the tutorial.
constexpr float RepairTutorialMinRemainTime = 59.0f; // Seconds

// Callers use the result without a test, so a vehicle must be selected in the garage.
Ref<VehicleSaleInfo> SelectedVehicle()
{
    return CurrentPlayer().GetGarage()->SelectedVehicleInfo();
}

// True if the upgrade can go ahead or only items stand in its way, as opposed to a lock or some
// other refusal.
bool LacksOnlyItems(const CommandResult& upgrade)
{
    return upgrade.IsOk() || upgrade.GetCommandStatus() == CommandStatus::NotEnoughItems;
}

/// The cards are there; at most the price is missing.
bool HasCardsFor(const CommandResult& upgrade)
{
    // The data of a refusal names the item that is short. Short of crystals, the cards are there
    // and the answer is true; short of cards it is false, and so it is when the data names no
    // item.
    const auto shortfall = As<ItemQuantityCommandData>(upgrade.GetCommandData());
    return upgrade.IsOk() || (LacksOnlyItems(upgrade) && shortfall && shortfall->ItemType != ItemType::Cards);
}

// Compares the unlock level, less one, with the vehicle's current level index. An unlock level of
// 5 matches index 4; 0 and 1 both match index 0, as the difference is kept from going negative.
bool IsUnlockedByNextLevel(const VehicleComponent& component, const VehicleSaleInfo& vehicle)
{
    return std::max(0, component.UnlockLevel() - 1) == vehicle.Upgradable().CurrentLevelIndex();
}

Ref<VehicleComponent> FirstUpgradableComponent(const VehicleSaleInfo& vehicle)
{
    return FirstOrNone(vehicle.Components(), [](const auto& component) { return component->CanUpgrade()->IsOk(); });
}

/// The component to upgrade or unlock for the selected mission, the easiest first; none when the mission waits for no upgrade.
Ref<VehicleComponent> ComponentForSelectedMission()
{
    const auto mission = MissionSelection::Instance().Mission();
    const auto condition = mission ? AbstractMissionExtension::GetVehicleComponentUpgradedNodeExpression(*mission) : nullptr;
    // Without such a condition, or once it is met, no upgrade stands between the player and the
    // mission.
    if (!condition || condition->Evaluate()->IsOk())
        return nullptr;

    const auto vehicle = SelectedVehicle();
    // First choice: a component that can be upgraded at once.
    if (const auto upgradable = FirstUpgradableComponent(*vehicle))
        return upgradable;

    // Asked once and used by both searches below, for a locked component is reached by upgrading
    // the vehicle.
    const auto vehicleUpgrade = vehicle->CanUpgrade();
    const auto isNextToUnlock = [&](const auto& component) {
        return component->IsLocked() && IsUnlockedByNextLevel(*component, *vehicle);
    };
    // Second choice: a locked component that the vehicle's next level opens, if that level can be
    // bought now.
    if (const auto unlockable = vehicleUpgrade->IsOk() ? FirstOrNone(vehicle->Components(), isNextToUnlock) : nullptr)
        return unlockable;

    // Last choice: the same two ways, but with items still missing, which the tutorial's gift is
    // there to supply. Results that are already fine also pass LacksOnlyItems, but the searches
    // above have returned those.
    return FirstOrNone(vehicle->Components(), [&](const auto& component) {
        return LacksOnlyItems(*component->CanUpgrade()) || (isNextToUnlock(component) && LacksOnlyItems(*vehicleUpgrade));
    });
}

/// The selected vehicle's visual upgrades that show a badge.
std::vector<Ref<VehicleUpgrade>> NewUpgrades()
{
    // The order of the categories, and of the upgrades in them, is kept, so the searches that take
    // the first match depend on it.
    std::vector<Ref<VehicleUpgrade>> upgrades;
    for (const auto& category : SelectedVehicle()->UpgrageCategories())
        if (category->NewCount() > 0)
            std::ranges::copy_if(category->Upgrades(), std::back_inserter(upgrades),
                                 [](const auto& upgrade) { return upgrade->NewCount() > 0; });
    return upgrades;
}
}

AUTORYN_DESCRIBE(UpgradeVehicleTutorial, Tutorial)
{
    // The keys 0 and 1 belong to DescribeSaved.
    type.Saved("2", "IsSuitcaseAlreadyGifted", &UpgradeVehicleTutorial::_isSuitcaseAlreadyGifted);
    DescribeSaved(type, "Autoryn.Economy.Existing.UpgradeVehicleTutorial");
}

AUTORYN_DESCRIBE(RepairTutorial, Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.RepairTutorial");
}

AUTORYN_DESCRIBE(VehicleBrokenTutorial, Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.VehicleBrokenTutorial");
}

AUTORYN_DESCRIBE(VehicleComponentLevelUpTutorial, Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.VehicleComponentLevelUpTutorial");
}

AUTORYN_DESCRIBE(VehicleLevelUpTutorial, Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.VehicleLevelUpTutorial");
}

AUTORYN_DESCRIBE(CustomizeColorTutorial, Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.CustomizeColorTutorial");
}

AUTORYN_DESCRIBE(CustomizeUpgradeTutorial, Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.CustomizeUpgradeTutorial");
}

bool UpgradeVehicleTutorial::InternalCanStart() const
{
    return static_cast<bool>(ComponentForSelectedMission());
}

// The gift fits the purchase that the player is led to: a locked component needs the vehicle's
// next level, so the vehicle's card is given, and an open one gets its own. Component and gift are
// in place before the base class raises its events.
void UpgradeVehicleTutorial::StartTutorial()
{
    _component = ComponentForSelectedMission();
    if (_component)
        GiveSuitcaseFor(
            (_component->IsLocked() ? _component->Vehicle()->GetCardPurchase() : _component->GetCardPurchase())->Card());
    Tutorial::StartTutorial();
}

void UpgradeVehicleTutorial::CompleteTutorial()
{
    // Let go before Completed is raised, so handlers no longer see the component.
    _component.Reset();
    ITutorialWithSuitcase::CompleteTutorial();
}

bool RepairTutorial::InternalCanStart() const
{
    const auto vehicle = SelectedVehicle();
    return vehicle->IsBrokenForGui() && vehicle->BrokenRemainTime() > RepairTutorialMinRemainTime;
}

// A broken vehicle is not enough: the player must also hold a repair item to be pointed at.
bool VehicleBrokenTutorial::InternalCanStart() const
{
    return SelectedVehicle()->IsBroken() && FindSelection();
}

// Unlike the other selecting tutorials, this one searches after Starting and Started were raised.
// The selection thus reflects the inventory as the handlers left it, and they cannot read it yet.
void VehicleBrokenTutorial::StartTutorial()
{
    Tutorial::StartTutorial();
    _selection = FindSelection();
}

Ref<ItemQuantity> VehicleBrokenTutorial::FindSelection() const
{
    const auto& inventory = CurrentPlayer().Inventory();
    // Goes from small to large, so the smallest kind held is offered. With no small, two middle
    // and one large item, it is the middle one.
    for (const ItemType type : {ItemType::RepairSmall, ItemType::RepairMiddle, ItemType::RepairLarge})
        if (inventory->CountOf(type) > 0)
            return inventory->GetItemQuantity(type);
    return nullptr;
}

Ref<VehicleComponent> VehicleComponentLevelUpTutorial::FindSelection() const
{
    const auto vehicle = SelectedVehicle();
    if (const auto upgradable = FirstUpgradableComponent(*vehicle))
        return upgradable;
    // With nothing to upgrade at once, a component whose cards are complete will do, even if the
    // price is still missing.
    return FirstOrNone(vehicle->Components(), [](const auto& component) { return HasCardsFor(*component->CanUpgrade()); });
}

namespace
{
/// The mission's upgrade tutorial leads through the choice of a part and its upgrade, from the car's level that it needs: once
/// it is done, the garage's tutorials of a part's or a level's upgrade would teach the same again, on whichever car comes next.
bool IsUpgradeTaught()
{
    // A player without this tutorial counts as not taught.
    const Ref<Tutorial> taught = CurrentPlayer().GetTutorial(TutorialType::UpgradeVehicleTutorial);
    return taught && taught->IsCompleted();
}
}

bool VehicleComponentLevelUpTutorial::InternalCanStart() const
{
    // The base class's test runs FindSelection, which is spared once the upgrade has been taught.
    return !IsUpgradeTaught() && SelectingTutorial::InternalCanStart();
}

bool VehicleLevelUpTutorial::InternalCanStart() const
{
    return !IsUpgradeTaught() && SelectingTutorial::InternalCanStart();
}

// Points at the component that the vehicle's next level unlocks, not at the vehicle. Without the
// cards for that level, or without such a component, there is no target and the tutorial cannot
// start.
Ref<VehicleComponent> VehicleLevelUpTutorial::FindSelection() const
{
    const auto vehicle = SelectedVehicle();
    if (!HasCardsFor(*vehicle->CanUpgrade()))
        return nullptr;
    return FirstOrNone(vehicle->Components(), [&](const auto& component) { return IsUnlockedByNextLevel(*component, *vehicle); });
}

Ref<VehicleUpgradeColor> CustomizeColorTutorial::FindSelection() const
{
    // A locked colour cannot be chosen yet, and one already shown is no longer news.
    const auto isNew = [](const auto& color) { return !color->IsLocked() && !color->IsShowed(); };
    // Only the mounted skin shows its swatches, so no other can be pointed at.
    for (const auto& upgrade : NewUpgrades())
        if (const auto skin = As<VehicleSkin>(upgrade); skin && skin->IsEnabled())
            if (const auto color = FirstOrNone(skin->Colors(), isNew))
                return color;
    return nullptr;
}

// Takes the first upgrade with a badge that is not fitted; if all of them are fitted, there is no
// target and no start.
Ref<VehicleUpgrade> CustomizeUpgradeTutorial::FindSelection() const
{
    // A fitted skin is new only for a colour: that one cannot be fitted again, and the colour tutorial shows it.
    return FirstOrNone(NewUpgrades(), [](const auto& upgrade) { return !upgrade->IsEnabled(); });
}
}
