/*
 * Fills the shared widgets of the purchase dialogs and decides what a click on buy leads to.
 * PurchaseOrOffer runs the purchase if it is possible now, and otherwise hands the refusal to
 * AnswerRefusedPurchase, which picks an offer or a warning.
 */
#include "presentation/dialogs/purchases/AbstractConfirmPurchaseDialog.h"

#include "economy/core/events/MessageEvents.h"
#include "platform/base/Describe.h"
#include "platform/base/Log.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/widgets/RequirementWidgets.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractConfirmPurchaseDialogView, AbstractConfirmDialogView)
{
    using Self = AbstractConfirmPurchaseDialogView;
    type.Field("DescriptionText", &Self::_descriptionText)
        .Field("RequiredItemConditionWidget", &Self::_requiredItemConditionWidget);
}

void AbstractConfirmPurchaseDialogView::SetCanPurchase(const Ref<ICommandData>& data)
{
    ShowPrice(_requiredItemConditionWidget, data);
}

void AbstractConfirmPurchaseDialogView::SetIncomingItemCount(std::int64_t count)
{
    _descriptionText->AddParameter(TextParameters::Num1, count);
}

void PurchaseOrOffer(const Ref<GamePurchase>& purchase)
{
    // A purchase that is not initialised yet is ignored without a message.
    if (!purchase->IsInitialized())
        return;
    // The answer is asked for at the moment of the call, not taken from what the dialog last
    // showed.
    if (const Ref<CommandResult> result = purchase->CanPurchase(); result->IsOk())
        result->Execute(false);
    else
        AnswerRefusedPurchase(purchase, result->GetCommandData(), purchase);
}

void AnswerRefusedPurchase(const Ref<GamePurchase>& purchase, const Ref<ICommandData>& refusal, const Ref<IEntity>& moneyModel)
{
    // Only a lack of items can lead to an offer; any other refusal is told to the player as text.
    if (refusal->GetCommandStatus() != CommandStatus::NotEnoughItems)
    {
        GameEventSystem::Post<WarningMessageEvent>(refusal->ToString());
        return;
    }

    const Ref<ItemQuantityCommandData> shortfall = ShortfallOf(refusal);
    if (!shortfall)
        return;
    // The offer for money opens on moneyModel, which may be another entity than the purchase,
    // while the one for crystals always opens on the purchase itself.
    if (shortfall->ItemType == ItemType::Money)
        ShowOffer(ItemType::Money, moneyModel);
    else if (shortfall->ItemType == ItemType::Crystal)
        ShowOffer(ItemType::Crystal, purchase);
    else
        Log::Warning("The purchase \"{}\" lacks {}, for which there is no offer", purchase->Id(), EnumName(shortfall->ItemType));
}
}
