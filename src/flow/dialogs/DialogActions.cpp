/*
 * Handles repair cards, rewarded videos and category upgrades as self-loops on a dialog's state. A
 * card and a video that awards a repair item share the same repair of the selected vehicle, and
 * both report the item change to analytics.
 */
#include "flow/dialogs/DialogActions.h"

#include "control/events/MenuEvents.h"
#include "control/machine/FiniteStateMachine.h"
#include "economy/city/AnalyticEventManager.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/settings/analytics/Analytics.h"
#include "flow/Screens.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Flow
{
using namespace Control;
using namespace Economy;
using World::AdsShowResult;

namespace
{
// A capacity of 25 repairs by 0.25. The vehicle is the one selected when this runs, which after a
// video is later than the request.
void RepairWith(const ItemQuantity& card)
{
    SelectedVehicle()->RepairOn(static_cast<float>(card.GetItem()->Capacity()) * 0.01f);
}

void ReportItems(const std::string& cause, ItemType type, int64_t quantity)
{
    Analytics::SendToAllPlatformEvent(AnalyticEventManager::CreateItemsChangesEvent(cause, type, quantity));
}

void UseRepairCard(const SelectRepairCardControlEvent& event)
{
    ItemQuantity& cards = *event.RepairCard;
    // With no card left there is neither a repair nor a report.
    if (cards.Quantity() < 1)
        return;
    RepairWith(cards);
    cards.Remove(1);
    ReportItems("UseRepairCard", cards.GetItemType(), -1);
}

// The first item alone decides. A repair item is used at once and its award removed instead of
// added. An award without items is added with no report.
void ApplyAward(const Ref<IAward>& award)
{
    const auto items = As<ItemsAward>(award);
    if (!items || items->AwardItems().empty())
    {
        CurrentPlayer().AddAward(award);
        return;
    }
    const Ref<ItemQuantity> item = items->AwardItems().front();
    const ItemType type = item->GetItemType();
    if (type == ItemType::RepairSmall || type == ItemType::RepairMiddle || type == ItemType::RepairLarge)
    {
        RepairWith(*item);
        CurrentPlayer().RemoveAward(award);
    }
    else
        CurrentPlayer().AddAward(award);
    ReportItems("WatchAd", type, item->Quantity());
}

Ref<CommandResult> CanUpgrade(const ConfirmCategoryUpgradeButtonClick& click)
{
    const VehicleComponent& component = *click.VehicleComponent;
    return component.IsLocked() ? component.Vehicle()->CanUpgrade() : component.CanUpgrade();
}
}

void AddRepairTransitions(State& dialog)
{
    AbstractFiniteStateMachine::On<SelectRepairCardControlEvent>(dialog, dialog).Do(&UseRepairCard);
    // The list of connections keeps each subscription after the handler returns, as the result
    // arrives in a callback. That callback holds the award itself, not the event.
    AbstractFiniteStateMachine::On<RewardedAdvertisementControlEvent>(dialog, dialog)
        .Do([videos = std::make_shared<Connections>()](const RewardedAdvertisementControlEvent& event) {
            *videos += World::AdvertisementsManager::Instance().ShowVideoAds(false).Subscribe(
                [award = event.Award](AdsShowResult result) {
                    // A skipped video earns the award too; any other result gives nothing.
                    if (result == AdsShowResult::Finished || result == AdsShowResult::Skipped)
                        ApplyAward(award);
                });
        });
}

void AddConfirmCategoryUpgradeTransition(State& dialog)
{
    // The action asks again instead of reusing the guard's result, so it executes a command made
    // at that moment.
    AbstractFiniteStateMachine::On<ConfirmCategoryUpgradeButtonClick>(dialog, dialog)
        .When([](const ConfirmCategoryUpgradeButtonClick& click) { return CanUpgrade(click)->IsOk(); })
        .Do([](const ConfirmCategoryUpgradeButtonClick& click) { CanUpgrade(click)->Execute(true); });
}
}
