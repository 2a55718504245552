/*
 * Turns taps on a suitcase's cards into picks. A tap runs the model's command when that is
 * allowed, offers a rewarded video when picks have run short, and otherwise posts a message that
 * says why not. Each card on the screen gets its own answer, and whether the dialog may close is
 * derived from those answers, so both are sent to the view together whenever either of their
 * sources changes. Closing hides the dialog first; the callback then tells of the wheel's prize,
 * uses the suitcase, takes it from the player and may ask for a rating.
 */
#include "presentation/suitcases/SuitcaseDialogPresenter.h"

#include "control/events/DialogEvents.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/garage/cards/Cards.h"
#include "economy/garage/cards/ICard.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDataInfo.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Log.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/runtime/ConfirmDialog.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Presentation
{
namespace
{
/// The car whose look a card unlocks, if it is one.
Ref<VehicleSaleInfo> CarOfLook(const Ref<ICard>& card)
{
    // A paint reaches its car by way of its colour's skin, a visual upgrade directly. A break
    // anywhere on the way, such as a paint without a colour or a look without a category, gives
    // null, as does a card of neither kind.
    Ref<VehicleUpgrade> look;
    if (const auto upgrade = As<VisualUpgradeCard>(card))
        look = upgrade->Upgrade();
    else if (const auto paint = As<SkinColorCard>(card); paint && paint->GetColor())
        look = paint->GetColor()->GetVehicleSkin();
    const Ref<VehicleUpgradeCategory> category = look ? look->UpgradeCategory() : nullptr;
    return category ? category->Vehicle() : nullptr;
}

/// What the wheel says of its prize as it is collected: where it went. A look names its car, which need not be the one chosen.
std::string WonNoticeKey(const Ref<ICard>& won)
{
    if (Is<SkinColorCard>(won) || Is<VisualUpgradeCard>(won))
    {
        const Ref<VehicleSaleInfo> car = CarOfLook(won);
        // Without a car there is no name to put into the text, so this case has a key of its own.
        if (!car)
            return "&shop.wheel.lookWon&";
        return car == CurrentPlayer().GetGarage()->ChosenVehicleInfo() ? "&shop.wheel.lookWonFor&"
                                                                       : "&shop.wheel.lookWonForOther&";
    }
    if (Is<VehicleUpgradeCard>(won))
        return "&shop.wheel.partCardsWon&";
    if (Is<VehicleCard>(won))
        return "&shop.wheel.carCardsWon&";
    if (const auto items = As<ItemsCard>(won); items && items->GetItemQuantity())
        switch (items->GetItemQuantity()->GetItemType())
        {
        case ItemType::Money: return "&shop.wheel.coinsWon&";
        case ItemType::Crystal: return "&shop.wheel.crystalsWon&";
        case ItemType::RepairSmall:
        case ItemType::RepairMiddle:
        case ItemType::RepairLarge: return "&shop.wheel.repairWon&";
        default: break;
        }
    // An empty key means that there is nothing to say, and CloseButtonClicked then posts no
    // notice. Items of a type not listed above, or without a quantity, end here too.
    return {};
}
}

void AbstractSuitcaseDialogPresenter::SubscribeEvents()
{
    // A card's answer rests on whether it is among the applied ones and on whether CanApplyCard
    // can execute, so a change of either renews the whole set.
    Follow(Model()->AppliedCardsChanged, [this] { SetCanApplyAndClose(); });
    Follow(Model()->CanApplyCardCanExecuteChanged, [this] { SetCanApplyAndClose(); });
    Listen(View().CloseButton().ButtonClicked, [this] { OnCloseButtonClicked(); });
    Listen(View().AndroidBackButtonClicked, [this] {
        // The back button counts as a press of the close button, but only while that one is
        // active. OnCloseButtonClicked still decides whether closing is allowed.
        if (View().CloseButton().IsActive())
            OnCloseButtonClicked();
    });
    FollowCardViews();
}

void AbstractSuitcaseDialogPresenter::UpdateViewCache()
{
    AbstractPresenter::UpdateViewCache();
    // Connected after the base call, so that the signals come from the views that the list holds
    // once it has been updated.
    FollowCardViews();
}

void AbstractSuitcaseDialogPresenter::SetViewFields()
{
    SetCardViews();
    View().SetSuitcaseType(Model()->GetAwardType(), Model()->GetSuitcaseType());
    // The box looks as the suitcase did before it was opened: as the store's offer, with the number of cards that it
    // delivers, or as its award, with the number of free picks.
    const std::string& purchaseId = Model()->PurchaseId();
    const Ref<SuitcasePurchase> purchase = EntityContainer::Instance().GetModelById<SuitcasePurchase>(purchaseId);
    // Without a purchase of that id, a suitcase with 3 free picks takes the look assigned to 3 and
    // is labelled "3".
    View().SetPurchaseId(purchase ? purchaseId : GetAssignedSuitcasePurchaseId(Model()->FreeCardCount()));
    View().SetBoxText(std::to_string(purchase ? purchase->IncomingItemCount() : Model()->FreeCardCount()));
    SetCanApplyAndClose();
}

void AbstractSuitcaseDialogPresenter::SetCanApplyAndClose()
{
    View().SetCanClose(GetCanClose());
    View().SetCanApplyCards(GetCanApplyCardsCommandData());
}

AbstractSuitcaseDialogPresenter::CardView AbstractSuitcaseDialogPresenter::CreateCardView(const Ref<IEntity>& card)
{
    // A card without a target gives a null view, which is logged with the card's class. Such a
    // card cannot be tapped, and so must not hold up the closing of the dialog.
    const CardView view = As<ICard>(card)->HasTarget() ? GetOrCreateCardView(card) : nullptr;
    if (!view)
        Log::Warning("A suitcase holds a {} that cannot be shown", ClassName(*card));
    return view;
}

void AbstractSuitcaseDialogPresenter::FollowCardViews()
{
    // Cleared first, because this runs on subscribing and again on each update of the cache: a
    // view connected twice would answer one tap with two picks.
    _cardConnections.Clear();
    for (const CardView& view : _cardViews.ViewList())
        _cardConnections += view->Selected.Connect(this, &AbstractSuitcaseDialogPresenter::OnCardViewSelected);
}

Ref<ICard> AbstractSuitcaseDialogPresenter::CardOf(const CardView& view) const
{
    // Matched by the id of the card's view model, so the views need not have the order or the
    // number of the model's cards. Null when no card fits.
    for (const Ref<ICard>& card : Model()->Cards())
        if (GetCardViewModel(card)->Id() == view->Id())
            return card;
    return nullptr;
}

bool AbstractSuitcaseDialogPresenter::IsApplied(const Ref<ICard>& card) const
{
    return std::ranges::count(Model()->AppliedCards(), card) > 0;
}

Ref<ICommandData> AbstractSuitcaseDialogPresenter::GetCanApplyCardCommandData(const Ref<ICard>& card) const
{
    // CanApplyCard is not told which card is meant, so a card that was already picked has to be
    // told apart before it is asked.
    return IsApplied(card) ? CommandData::GetData(CommandStatus::CardAlreadyApplied) : DataOf(Model()->CanApplyCard());
}

AbstractSuitcaseDialogView::CardAnswers AbstractSuitcaseDialogPresenter::GetCanApplyCardsCommandData() const
{
    AbstractSuitcaseDialogView::CardAnswers answers;
    for (const CardView& view : _cardViews.ViewList())
        answers.emplace_back(view, GetCanApplyCardCommandData(CardOf(view)));
    return answers;
}

// One card that may still be picked is enough to keep the dialog open. With four cards and one
// free pick, all four answer Ok at first, which gives NeedOpenAllCards; once one is applied and
// CanApplyCard refuses the rest, closing is allowed. Without cards it is allowed at once.
Ref<ICommandData> AbstractSuitcaseDialogPresenter::GetCanClose() const
{
    // Only cards on the screen count: one that has no view could never be picked.
    for (const auto& [view, answer] : GetCanApplyCardsCommandData())
        if (answer->GetCommandStatus() == CommandStatus::Ok)
            return CommandData::GetData(CommandStatus::NeedOpenAllCards);
    return CommandData::Ok();
}

Ref<ICommandData> AbstractSuitcaseDialogPresenter::GetCanShowAdvertisementCommandData() const
{
    // With 3 free picks for 5 cards an advert can add one; with 5 for 5 there is nothing left to
    // earn.
    const bool canShow = Model()->FreeCardCount() < Model()->CardCount() && AdvertisementsManager::Instance().IsReady();
    return CommandData::GetData(canShow ? CommandStatus::Ok : CommandStatus::Error);
}

void AbstractSuitcaseDialogPresenter::OnCardViewSelected(const CardView& view)
{
    const Ref<ICard> card = CardOf(view);
    // Set before anything else, even if the pick is then refused, since OnPickEarned finds the
    // card again through the model's selection. The third card gives index 2.
    Model()->SetSelectedCardIndex(static_cast<int>(std::ranges::find(Model()->Cards(), card) - Model()->Cards().begin()));

    const Ref<ICommandData> canApply = GetCanApplyCardCommandData(card);
    const CommandStatus status = canApply->GetCommandStatus();
    if (status == CommandStatus::Ok)
        return Model()->CanApplyCard()->Execute(true);

    if (status == CommandStatus::RequiredOk || status == CommandStatus::NotEnoughItems)
    {
        const Ref<ICommandData> canWatch = GetCanShowAdvertisementCommandData();
        // The callback holds a reference to the presenter, as the reward is reported later than
        // this method returns.
        if (canWatch->IsOk())
            AdvertisementsManager::Instance().ShowRewardedVideo([self = RefOf(this)] { self->OnPickEarned(); });
        else
            Post<WarningMessageEvent>(SuitcaseKeyBuilder::BuildSuitcaseWatchAdButtonKey(canWatch));
        return;
    }

    // Left over are an applied card and the other refusals. While a free pick remains, the message
    // explains why this card cannot be taken; after that, it is the one about closing.
    const SuitcaseKind kind = Model()->GetSuitcaseKind();
    const Ref<ICommandData> canClose = GetCanClose();
    Post<WarningMessageEvent>(canClose->IsOk() ? SuitcaseKeyBuilder::BuildCloseButtonKey(kind, canClose)
                                               : SuitcaseKeyBuilder::BuildApplyCardButtonKey(kind, canApply));
}

void AbstractSuitcaseDialogPresenter::OnPickEarned()
{
    // The count goes up first, so that the answer asked for next already includes the earned pick.
    // If the selected card still cannot be applied, the pick stays available for another one.
    Model()->IncreaseFreeCardCount();
    if (GetCanApplyCardCommandData(Model()->SelectedCard())->GetCommandStatus() == CommandStatus::Ok)
        Model()->CanApplyCard()->Execute(true);
}

void AbstractSuitcaseDialogPresenter::OnCloseButtonClicked()
{
    const Ref<ICommandData> canClose = GetCanClose();
    if (canClose->IsOk())
        RequestHide(View(), HideDialogResult::None, [self = RefOf(this)] { self->CloseButtonClicked(); });
    else
        Post<WarningMessageEvent>(SuitcaseKeyBuilder::BuildCloseButtonKey(Model()->GetSuitcaseKind(), canClose));
}

void AbstractSuitcaseDialogPresenter::CloseButtonClicked()
{
    Post<CloseDialogControlEvent>(DialogType::ConfirmPurchase);
    // The wheel's prize is told of as it is collected, with where to find it, or it would seem to go nowhere.
    const Ref<ICard> won = Model()->GetSuitcaseKind() == SuitcaseKind::WheelOfFortune ? Model()->SelectedCard() : nullptr;
    // The selection alone does not prove a win, because a refused tap sets it too; the card must
    // also have been applied.
    if (const std::string said = won && IsApplied(won) ? WonNoticeKey(won) : std::string(); !said.empty())
    {
        // Told wherever the wheel was spun, as the plain notices are only in a drive; but as the good news it is.
        TextParameters parameters;
        // Only a look has a car. For coins, repairs and other cards the parameters stay empty.
        if (const Ref<VehicleSaleInfo> car = CarOfLook(won))
            parameters[TextParameters::Text1] = GarageKeyBuilder::BuildVehicleNameKey(car->Id());
        const auto notice = MakeRef<WarningMessageEvent>(said, parameters);
        notice->IsGoodNews = true;
        GameEventSystem::Instance().AddEvent(notice);
    }
    Model()->Use();

    Player& player = CurrentPlayer();
    player.RemoveSuitcase(Model());
    // With two suitcases held, closing the first leaves one and ends here; the rating is
    // considered only when none is left.
    if (!player.Suitcases().empty())
        return;

    const Ref<CommandResult> canRate = player.GetPlayerDataInfo()->CanShowRateMeDialog();
    if (DataOf(canRate)->IsOk())
    {
        canRate->Execute(false);
        Post<ShowRateGameDialogControlEvent>();
    }
}
}
