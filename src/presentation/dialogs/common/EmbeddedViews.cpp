/*
 * Chooses, by the runtime type of a model, which view a dialog embeds for it, and puts that view
 * into its slot. The choice may be none, and the slot then hides, so a new kind of card or job
 * stays invisible until it gets a branch here.
 */
#include "presentation/dialogs/common/EmbeddedViews.h"

#include "economy/garage/cards/Cards.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemQuantity.h"
#include "presentation/cards/ItemsCardButtonViews.h"
#include "presentation/cards/UpgradableCardButtonViews.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/missions/DailyProgressViews.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/views/ViewFactory.h"

namespace Autoryn::Presentation
{
namespace
{
// Knows two kinds of daily task, one that counts items and one that counts cards; for any other
// the job slot stays hidden.
Handle<AbstractView> GetOrCreateJobProgressView(const Ref<IEntity>& task)
{
    if (Is<DailyMissionItemCounter>(task))
        return ViewFactory::GetOrCreateView<DailyMissionItemCounterProgressView>(task);
    if (Is<DailyCardCounter>(task))
        return ViewFactory::GetOrCreateView<DailyMissionCardCounterProgressView>(task);
    return nullptr;
}
}

Handle<AbstractView> GetOrCreateCardCloneView(const Ref<IEntity>& model)
{
    // Repair kits are matched on the model itself, as a bare quantity, while money below is
    // matched on the quantity inside an ItemsCard.
    const Ref<ItemQuantity> items = As<ItemQuantity>(model);
    if (items && IsRepairKit(items->GetItemType()))
        return ViewFactory::GetOrCreateView<RepairItemsCardCloneButtonView>(model);
    if (const Ref<ItemsCard> card = As<ItemsCard>(model); card && card->GetItemQuantity()->GetItemType() == ItemType::Money)
        return ViewFactory::GetOrCreateView<CurrencyItemsCardCloneButtonView>(model);
    if (Is<VehicleUpgradeCard>(model))
        return ViewFactory::GetOrCreateView<VehicleUpgradeCardCloneButtonView>(model);
    if (Is<VehicleCard>(model))
        return ViewFactory::GetOrCreateView<VehicleSaleInfoCardCloneButtonView>(model);
    return nullptr;
}

void FillSlot(const Handle<Transform>& slot, const Handle<AbstractView>& view)
{
    UiTools::SetActive(slot, static_cast<bool>(view));
    UiTools::AddChild(slot, view);
}

// The counter is fetched through a function and not stored, so the cache can follow the player to
// another job.
JobProgressViewCache::JobProgressViewCache(PresenterBase* owner)
    : ViewCache(
          owner, [] { return CurrentPlayer().JobMoneyCounter(); }, GetOrCreateJobProgressView)
{
}
}
