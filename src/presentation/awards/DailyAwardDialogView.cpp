/*
 * Announces a daily award and swaps it for one of another type once the player accepts. The
 * presenter writes the award's first item into the description text and refreshes it when the
 * award changes. A press of the button asks for the dialog to be hidden and gives that request a
 * callback, and the callback replaces the award in the player's list.
 */
#include "presentation/awards/DailyAwardDialogView.h"

#include "control/events/DialogEvents.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/ItemsAward.h"
#include "platform/base/Describe.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn::Presentation
{
namespace
{
/// The screens play awards of the type `WatchAD`, and leave daily ones to this dialog.
void PassOn(const Ref<ItemsAward>& dailyAward)
{
    // Removal comes first and decides the rest: if it reports failure, no new award is added, so
    // the items are never handed over without the daily award being taken.
    if (!CurrentPlayer().RemoveAward(dailyAward))
        return;

    // The new award gets its own `ItemQuantity` objects and shares none with the one just removed.
    ItemQuantities copies;
    for (const Ref<ItemQuantity>& item : dailyAward->AwardItems())
        copies.push_back(MakeRef<ItemQuantity>(item->GetItemType(), item->Quantity()));
    CurrentPlayer().AddAward(MakeRef<ItemsAward>(AwardType::WatchAD, nullptr, std::move(copies)));
}

class DailyAwardDialogPresenter final : public AbstractPresenter<ItemsAward, DailyAwardDialogView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        RefreshOn(Model()->Changed);
        Listen(View().ApplyButton().ButtonClicked, [this] {
            // The callback holds its own reference to the award and doesn't use the presenter, so
            // it can still run after the dialog and its presenter have gone.
            Post<HideDialogControlEvent>(
                View().GetDialogType(), [award = Model()] { PassOn(award); }, nullptr, false, HideDialogResult::None);
        });
    }

    void SetViewFields() override
    {
        // The text has room for one item, so only the first is announced, although `PassOn` copies
        // them all. An empty award reads as 0 of `Money`.
        const ItemQuantities& items = Model()->AwardItems();
        View().SetItemType(items.empty() ? ItemType::Money : items.front()->GetItemType());
        View().SetQuantity(items.empty() ? 0 : items.front()->Quantity());
    }
};
}

AUTORYN_DESCRIBE(DailyAwardDialogView, AbstractDialogView)
{
    type.Field("DescriptionText", &DailyAwardDialogView::_descriptionText)
        .Field("ApplyButton", &DailyAwardDialogView::_applyButton);
}

IButton& DailyAwardDialogView::ApplyButton() const
{
    return *_applyButton;
}

void DailyAwardDialogView::SetItemType(ItemType type)
{
    _descriptionText->AddParameter(TextParameters::ItemTypeText, type);
}

void DailyAwardDialogView::SetQuantity(std::int64_t quantity)
{
    _descriptionText->AddParameter(TextParameters::Num1, quantity);
}

Ref<IPresenter> DailyAwardDialogView::CreatePresenter()
{
    return MakeRef<DailyAwardDialogPresenter>(*this);
}
}
