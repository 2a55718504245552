/*
 * Presents the dialogs that stand in for a refused command and lead to where the lacking items can
 * be had. The RefusalOf overloads turn each model into one common shape, an answer plus an event,
 * so a single base presenter can show the answer, refresh it on the event and close the dialog
 * once the answer is Ok. Derived presenters add only the ways out: a store tab, or for cards the
 * store's suitcases or a job, both with the card registered through SeekCard first. The view
 * setters and the type registrations follow at the end.
 */
#include "presentation/dialogs/offers/OfferDialogViews.h"

#include "control/events/MenuEvents.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "presentation/cards/CardButtonView.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/dialogs/common/EmbeddedViews.h"
#include "presentation/dialogs/offers/WantedCard.h"
#include "presentation/world/WorldContainer.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Presentation
{
namespace
{
/// The command of a model that an offer stands in for: its present answer, and when that may have changed.
template <class... Args>
struct Refusal
{
    // A snapshot taken when RefusalOf ran; it does not follow the model, so callers ask again
    // after each change.
    Ref<ICommandData> Answer;
    // Refers to an event that lives in the model or the inventory. The Refusal itself may be a
    // temporary, but the owner of the event has to outlive the use of this reference.
    const Event<Args...>& Changed;
};

using CommandRefusal = Refusal<Ref<CommandResult>>;

CommandRefusal RefusalOf(GamePurchase& purchase)
{
    return {DataOf(purchase.CanPurchase()), purchase.CanPurchaseChanged};
}

CommandRefusal RefusalOf(Suitcase& suitcase)
{
    return {DataOf(suitcase.CanApplyCard()), suitcase.CanApplyCardCanExecuteChanged};
}

CommandRefusal RefusalOf(VehicleSaleInfo& vehicle)
{
    return {DataOf(vehicle.CanUpgrade()), vehicle.CanUpgradeChanged};
}

CommandRefusal RefusalOf(VehicleComponent& component)
{
    return {DataOf(component.CanUpgrade()), component.CanUpgradeChanged};
}

// The overload is chosen at compile time from the presenter's TModel, so a dialog made for
// AbstractMission asks about the speed-up whatever the run-time type of the mission is.
CommandRefusal RefusalOf(AbstractMission& mission)
{
    return {DataOf(mission.CanSpeedup()), mission.CanSpeedupChanged};
}

/// A delivery has to be paid for before it starts.
CommandRefusal RefusalOf(ComplexMission& mission)
{
    return {DataOf(mission.CanStart()), mission.CanStartChanged};
}

// A repair kit has no command of its own to ask, so the answer is built from the inventory: with 0
// kits of this type it is NotEnoughItems, with 1 or more RequiredOk. The quantity held in the
// argument plays no part. The event is the inventory's, and its arguments differ from those of the
// other overloads, which is why Refusal is a template.
Refusal<ItemQuantityEventArgs> RefusalOf(ItemQuantity& repairKit)
{
    const auto& inventory = CurrentPlayer().Inventory();
    const CommandStatus status =
        inventory->CountOf(repairKit.GetItemType()) > 0 ? CommandStatus::RequiredOk : CommandStatus::NotEnoughItems;
    return {MakeRef<ItemQuantityCommandData>(status, repairKit.GetItemType(), 1, 1), inventory->Changed};
}

// Chooses the kind of description text for a card. Item cards are unwrapped to their quantity
// first, and a bare ItemQuantity, as the repair offer passes, is taken as it is. An item of
// another type than the three tested falls through to the later tests, and whatever matches none
// of them counts as Teleport.
CardType CardTypeOf(const Ref<IEntity>& card)
{
    const Ref<ItemsCard> itemsCard = As<ItemsCard>(card);
    if (const Ref<ItemQuantity> items = itemsCard ? itemsCard->GetItemQuantity() : As<ItemQuantity>(card))
    {
        if (IsRepairKit(items->GetItemType()))
            return CardType::Repair;
        if (items->GetItemType() == ItemType::Money)
            return CardType::Money;
        if (items->GetItemType() == ItemType::Crystal)
            return CardType::Crystal;
    }
    if (Is<VehicleUpgradeCard>(card))
        return CardType::VehicleUpgrade;
    if (Is<VehicleCard>(card))
        return CardType::Vehicle;
    return Is<VisualUpgradeCard>(card) ? CardType::VisualUpgrade : CardType::Teleport;
}

/// Closes itself when the refused command has become possible, and never runs it.
template <class TModel, class TView>
class AbstractOfferDialogPresenter : public AbstractConfirmDialogPresenter<TModel, TView>
{
    using Base = AbstractConfirmDialogPresenter<TModel, TView>;

public:
    using Base::Base;

protected:
    void SubscribeEvents() override
    {
        Base::SubscribeEvents();
        // The event only says that the answer may have changed; its arguments are ignored and the
        // model is asked anew. For a repair kit, a count going from 0 to 1 turns NotEnoughItems
        // into RequiredOk.
        this->Listen(RefusalOf(*this->Model()).Changed, [this] {
            this->SetViewField([this] { this->View().SetCanBuy(CanApply()); });
            if (CanApply()->IsOk())
                this->OnCloseButtonClicked();
        });
    }

    // Gives the view its first answer; later ones come through the listener in SubscribeEvents.
    void SetViewFields() override { this->View().SetCanBuy(CanApply()); }

private:
    Ref<ICommandData> CanApply() const { return RefusalOf(*this->Model()).Answer; }
};

// Works on the abstract view, so for one model the crystal and the money dialog share this
// presenter and differ only in the tab given to the constructor.
template <class TModel>
class StoreOfferDialogPresenter final : public AbstractOfferDialogPresenter<TModel, AbstractOfferDialogView>
{
public:
    StoreOfferDialogPresenter(AbstractOfferDialogView& view, StoreViewState tab)
        : AbstractOfferDialogPresenter<TModel, AbstractOfferDialogView>(view), _tab(tab)
    {
    }

private:
    // Opens the store only; the player comes back to the refused command on their own.
    void ConfirmButtonClicked() override { GoToStore(_tab); }

    StoreViewState _tab;
};

// TModel is either ItemQuantity, which is itself the thing wanted, or a model whose
// GetCardPurchase names the card. It also needs a RefusalOf overload above.
template <class TModel, class TView = AbstractOfferBuyCardsDialogView>
class OfferBuyCardsDialogPresenter : public AbstractOfferDialogPresenter<TModel, TView>
{
    using Base = AbstractOfferDialogPresenter<TModel, TView>;

public:
    using Base::Base;

protected:
    void SubscribeEvents() override
    {
        Base::SubscribeEvents();
        // Like the confirm button it goes only once the offer has gone, which would otherwise stay over the store.
        this->Listen(this->View().GoToShopButton().ButtonClicked, [this] { this->OnConfirmButtonClicked(); });
        // The card is fetched at the click and kept by value, so the callback that runs with the
        // hide needs nothing from this presenter. SeekCard comes before StartJob so that the card
        // is registered when the job is requested.
        this->Listen(this->View().EarnButton().ButtonClicked, [this] {
            RequestHide(this->View(), HideDialogResult::None, [card = As<ICard>(GetCardModel())] {
                SeekCard(SuitcaseType::FreerideMission, card);
                WorldContainer::Instance().StartJob();
            });
        });
    }

    void SetViewFields() override
    {
        Base::SetViewFields();
        // The view shows a single card, however many are still missing; the numbers stand in the
        // description.
        if (const Handle<AbstractCardButtonView> cardView = _cardView.View())
            cardView->SetCardCount(1);

        TView& view = this->View();
        view.SetCardType(CardTypeOf(GetCardModel()));
        view.SetCardView(_cardView.View());

        // A repair kit cannot be put into a suitcase, so it only has the way to the store.
        const bool isCard = Is<ICard>(GetCardModel());
        view.ConfirmButton()->SetActive(isCard);
        view.GoToShopButton().SetActive(!isCard);
        view.EarnButton().SetActive(isCard);
    }

    void ConfirmButtonClicked() override
    {
        // For a repair kit, which is no ICard, this passes null: the store's suitcases are left
        // without a wanted card and the player gets no card counter.
        SeekCard(SuitcaseType::Store, As<ICard>(GetCardModel()));
        GoToStore(StoreViewState::Suitcase);
    }

private:
    Ref<IEntity> GetCardModel() const
    {
        // The branch must be decided at compile time, because ItemQuantity need not have a
        // GetCardPurchase for the other one to compile.
        if constexpr (std::is_same_v<TModel, ItemQuantity>)
            return this->Model();
        else
            return this->Model()->GetCardPurchase()->Card();
    }

    ViewCache<AbstractCardButtonView> _cardView{this, [this] { return GetCardModel(); }, GetOrCreateCardCloneView};
};

class RepairOfferBuyCardsDialogPresenter final : public OfferBuyCardsDialogPresenter<ItemQuantity, RepairOfferBuyCardsDialogView>
{
    using OfferBuyCardsDialogPresenter::OfferBuyCardsDialogPresenter;

    void SubscribeEvents() override
    {
        OfferBuyCardsDialogPresenter::SubscribeEvents();
        // Whether an advert can be shown may change while the dialog is open, so the button's
        // state is worked out again on each change of readiness.
        Follow(AdvertisementsManager::Instance().IsReadyChanged, [this] { ShowCanShowAdvertisement(); });
    }

    void SetViewFields() override
    {
        OfferBuyCardsDialogPresenter::SetViewFields();
        View().AdvertisementsButton().SetActive(false); // The dialog below this one offers the advert
        ShowCanShowAdvertisement();
    }

    void ShowCanShowAdvertisement() { ShowIsPossible(View().AdvertisementsButton(), CheckAdvertisement()->IsOk()); }
};
}

template <class TModel, DialogType Type>
Ref<IPresenter> StoreOfferDialogView<TModel, Type>::CreatePresenter()
{
    // The tab follows from the template argument: OfferBuyCrystals opens IAP, and any other type
    // opens Money.
    return MakeRef<StoreOfferDialogPresenter<TModel>>(*this, Type == DialogType::OfferBuyCrystals ? StoreViewState::IAP
                                                                                                  : StoreViewState::Money);
}

template <class TModel>
Ref<IPresenter> OfferBuyCardsDialogView<TModel>::CreatePresenter()
{
    return MakeRef<OfferBuyCardsDialogPresenter<TModel>>(*this);
}

Ref<IPresenter> RepairOfferBuyCardsDialogView::CreatePresenter()
{
    return MakeRef<RepairOfferBuyCardsDialogPresenter>(*this);
}

void AbstractOfferBuyCardsDialogView::SetCanBuy(const Ref<ICommandData>& data)
{
    using Key = TextParameters;
    // An answer without a price takes the parameters out again, so that the numbers of an earlier
    // answer do not stay in the text.
    if (const Ref<ItemQuantityCommandData> price = PriceOf(data))
        _descriptionLabel->AddParameters({{Key::Num1, price->Current()},
                                          {Key::Num2, price->Delta},
                                          {Key::Num3, price->Total},
                                          {Key::ItemTypeText, price->ItemType}});
    else
        _descriptionLabel->RemoveParameters({Key::Num1, Key::Num2, Key::Num3, Key::ItemTypeText});
}

// Chooses the sentence only; its numbers and item name come separately from SetCanBuy, so a
// complete description needs both calls.
void AbstractOfferBuyCardsDialogView::SetCardType(CardType type)
{
    _descriptionLabel->SetSourceString(DialogsKeyBuilder::BuildOfferBuyCardsDescriptionKey(type));
}

void AbstractOfferBuyCardsDialogView::SetCardView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_cardViewRoot, view);
}

AUTORYN_REGISTER(AbstractOfferDialogView, AbstractConfirmDialogView);

AUTORYN_REGISTER(BaseCampaignMissionOfferBuyCrystalsDialogView, AbstractOfferDialogView);
AUTORYN_REGISTER(GamePurchaseOfferBuyCrystalsDialogView, AbstractOfferDialogView);
AUTORYN_REGISTER(SuitcaseOfferBuyCrystalsDialogView, AbstractOfferDialogView);
AUTORYN_REGISTER(VehicleSaleInfoOfferBuyCrystalsDialogView, AbstractOfferDialogView);
AUTORYN_REGISTER(VehicleUpgradeCategoryOfferBuyCrystalsDialogView, AbstractOfferDialogView);

AUTORYN_REGISTER(GamePurchaseOfferBuyMoneyDialogView, AbstractOfferDialogView);
AUTORYN_REGISTER(PizzaMissionOfferBuyMoneyDialogView, AbstractOfferDialogView);
AUTORYN_REGISTER(VehicleSaleInfoOfferBuyMoneyDialogView, AbstractOfferDialogView);
AUTORYN_REGISTER(VehicleUpgradeCategoryOfferBuyMoneyDialogView, AbstractOfferDialogView);

// The code of the class never assigns these handles, while its setters and accessors dereference
// them, so a handle added to the class needs its own entry here.
AUTORYN_DESCRIBE(AbstractOfferBuyCardsDialogView, AbstractOfferDialogView)
{
    using Self = AbstractOfferBuyCardsDialogView;
    type.Field("DescriptionLabel", &Self::_descriptionLabel)
        .Field("GoToShopButton", &Self::_goToShopButton)
        .Field("EarnButton", &Self::_earnButton)
        .Field("CardViewRoot", &Self::_cardViewRoot);
}

AUTORYN_REGISTER(VehicleSaleInfoOfferBuyCardsDialogView, AbstractOfferBuyCardsDialogView);
AUTORYN_REGISTER(VehicleUpgradeCategoryOfferBuyCardsDialogView, AbstractOfferBuyCardsDialogView);

AUTORYN_DESCRIBE(RepairOfferBuyCardsDialogView, AbstractOfferBuyCardsDialogView)
{
    type.Field("AdvertisementsButton", &RepairOfferBuyCardsDialogView::_advertisementsButton);
}
}
