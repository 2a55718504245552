/*
 * Shows the offers of the store and starts their purchase. Each view creates its presenter, which
 * fills in the offer, keeps its price and quantity up to date, and answers the purchase button.
 * The shared presenter template decides between a confirmation dialog and a warning; presenters
 * for cards and in-app purchases replace the dialog and add what else their offers show. Nothing
 * is bought here: a click ends in a posted event.
 */
#include "presentation/store/StoreOfferViews.h"

#include "control/events/DialogEvents.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "presentation/cards/CardButtonView.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/LayoutHelpers.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/widgets/RequirementWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
// Members of the base are reached through `this->`, because the base depends on the template
// parameters and its names are not found otherwise.
template <class TPurchase, class TView>
class AbstractGamePurchaseStorePresenter : public AbstractPresenter<TPurchase, TView>
{
public:
    using AbstractPresenter<TPurchase, TView>::AbstractPresenter;

protected:
    // The step that subclasses replace to open another dialog. It is reached only after
    // OnPurchaseButtonClicked has let the click through.
    virtual void ShowConfirmation() { GameEventSystem::Post<ShowConfirmPurchaseDialogControlEvent>(this->Model()); }

    void SubscribeEvents() override
    {
        this->Follow(this->Model()->CanPurchaseChanged, [this] { this->View().SetCanPurchase(CanPurchase()); });
        this->Listen(this->View().PurchaseButtonClicked, [this] { OnPurchaseButtonClicked(); });
        // What an offer brings is asked of the model again at each new level, so the quantity
        // shown does not go stale while the store is open.
        this->Listen(CurrentPlayer().LevelChanged, [this] { SetIncomingItemCount(); });
    }

    void SetViewFields() override
    {
        this->View().SetGamePurchaseId(this->Model()->Id());
        this->View().SetCanPurchase(CanPurchase());
        SetIncomingItemCount();
    }

    void OnIsActiveChanged(bool isActive) override
    {
        PresenterBase::OnIsActiveChanged(isActive);
        // Counts again whenever the offer comes back into view, which catches changes that no
        // event here announces.
        if (isActive)
            SetIncomingItemCount();
    }

private:
    // Evaluated anew at each call, so a click is judged by the state at that moment and not by
    // what was last drawn.
    Ref<ICommandData> CanPurchase() const { return DataOf(this->Model()->CanPurchase()); }
    void SetIncomingItemCount() { this->View().SetIncomingItemCount(this->Model()->IncomingItemCount()); }

    void OnPurchaseButtonClicked()
    {
        // It is the dialog that turns a shortfall into an offer of what is missing.
        const Ref<ICommandData> data = CanPurchase();
        // An offer for 500 with only 300 in hand still opens the dialog. Any other obstacle gives
        // a warning whose text is chosen from the same result.
        if (data->IsOk() || data->GetCommandStatus() == CommandStatus::NotEnoughItems)
            ShowConfirmation();
        else
            GameEventSystem::Post<WarningMessageEvent>(StoreKeyBuilder::BuildGamePurchaseButtonKey(data));
    }
};

using MoneyPurchaseStorePresenter = AbstractGamePurchaseStorePresenter<GamePurchase, AbstractGamePurchaseStoreView>;
using SuitcasePurchaseStorePresenter = MoneyPurchaseStorePresenter;

// Adds the picture of the card to the common offer, and sends the first card of a car through the
// purchase of the car.
class CardPurchaseStorePresenter final : public AbstractGamePurchaseStorePresenter<CardPurchase, CardPurchaseStoreView>
{
    using AbstractGamePurchaseStorePresenter::AbstractGamePurchaseStorePresenter;

    /// The first card of a car not yet bought is the car itself: it is bought as the cars screen sells it, with all that
    /// comes with a purchase.
    void ShowConfirmation() override
    {
        const auto card = As<VehicleCard>(Model()->Card());
        // Stays null for a card that is not a vehicle card, which then takes the ordinary
        // confirmation below.
        const Ref<VehicleSaleInfo> vehicle = card ? card->Vehicle() : nullptr;
        if (vehicle && !vehicle->IsPurchased())
            Post<ShowConfirmVehiclePurchaseDialogControlEvent>(vehicle->GetCardPurchase());
        else
            AbstractGamePurchaseStorePresenter::ShowConfirmation();
    }

    void SubscribeEvents() override
    {
        AbstractGamePurchaseStorePresenter::SubscribeEvents();
        Listen(Model()->PurchaseCompleted, [this] {
            // The view is looked up when the purchase completes, so the trigger reaches the card
            // shown then, and is skipped if there is none.
            if (_cardView.View())
                _cardView.View()->SetTrigger(CardViewTrigger::StorePurchased);
        });
    }

    void SetViewFields() override
    {
        AbstractGamePurchaseStorePresenter::SetViewFields();
        View().SetCardView(_cardView.View());
    }

    // Asks the model for its card through a function instead of holding on to one, so the cache
    // works from the card that the model names at the time.
    ViewCache<AbstractCardButtonView> _cardView{this, [this] { return Model()->Card(); }, GetOrCreateCardView};
};

// An offer with a price given as text by the model, unlike the others, whose price comes with the
// result of CanPurchase.
class ItemsIAPPurchaseStorePresenter final
    : public AbstractGamePurchaseStorePresenter<ItemsIAPGamePurchase, ItemsIAPPurchaseStoreView>
{
    using AbstractGamePurchaseStorePresenter::AbstractGamePurchaseStorePresenter;

    // Replaces the common dialog altogether, so the base version is not called.
    void ShowConfirmation() override
    {
        Post<ShowConfirmIAPPurchaseDialogControlEvent>(Model(), IAPPurchaseDialogViewState::None);
    }

    void SubscribeEvents() override
    {
        AbstractGamePurchaseStorePresenter::SubscribeEvents();
        // The price is a plain field, read only in SetViewFields; without a refresh on this event,
        // one that arrives later would not appear.
        RefreshOn(Model()->Changed);
    }

    void SetViewFields() override
    {
        AbstractGamePurchaseStorePresenter::SetViewFields();
        View().SetPrice(Model()->Price);
    }
};
}

AUTORYN_DESCRIBE(AbstractGamePurchaseStoreView, AbstractView)
{
    using Self = AbstractGamePurchaseStoreView;
    type.Field("PurchaseButton", &Self::_purchaseButton)
        .Field("RequiredItemConditionWidget", &Self::_requiredItemConditionWidget);
}

AUTORYN_DESCRIBE(CardPurchaseStoreView, AbstractGamePurchaseStoreView)
{
    type.Field("CardViewRoot", &CardPurchaseStoreView::_cardViewRoot);
}

AUTORYN_DESCRIBE(AbstractPackPurchaseStoreView, AbstractGamePurchaseStoreView)
{
    using Self = AbstractPackPurchaseStoreView;
    type.Field("TitleLabel", &Self::_titleLabel)
        .Field("IconImage", &Self::_iconImage)
        .Field("QuantityLabel", &Self::_quantityLabel);
}

// These two add no fields of their own, so they are registered without a description.
AUTORYN_REGISTER(MoneyPurchaseStoreView, AbstractPackPurchaseStoreView);
AUTORYN_REGISTER(SuitcasePurchaseStoreView, AbstractPackPurchaseStoreView);

AUTORYN_DESCRIBE(ItemsIAPPurchaseStoreView, AbstractPackPurchaseStoreView)
{
    type.Field("PriceRoot", &ItemsIAPPurchaseStoreView::_priceRoot).Field("PriceLabel", &ItemsIAPPurchaseStoreView::_priceLabel);
}

// Shows the price only where the status comes with one: when the purchase is possible at a cost,
// or when too little is in hand. For any other status, or data of another type, the widget is
// hidden.
void AbstractGamePurchaseStoreView::SetCanPurchase(const Ref<ICommandData>& data)
{
    const CommandStatus status = data->GetCommandStatus();
    const bool hasPrice = status == CommandStatus::RequiredOk || status == CommandStatus::NotEnoughItems;
    const Ref<ItemQuantityCommandData> price = hasPrice ? As<ItemQuantityCommandData>(data) : nullptr;

    UiTools::SetActive(_requiredItemConditionWidget, static_cast<bool>(price));
    // A layout may leave the widget out. A Total of 500 with a Delta of 0 is drawn as met, with
    // any other Delta as not met.
    if (price && _requiredItemConditionWidget)
        _requiredItemConditionWidget->SetContent(EnumName(price->ItemType), price->Total, price->Delta == 0);
}

void AbstractGamePurchaseStoreView::OnEnabled()
{
    AbstractView::OnEnabled();
    // Held in _whileEnabled like the other connections that belong to one period of being enabled,
    // and therefore made again at each enabling.
    _whileEnabled += _purchaseButton->ButtonClicked.Connect([this] { PurchaseButtonClicked.Raise(); });
}

void CardPurchaseStoreView::SetCardView(const Handle<AbstractCardButtonView>& view)
{
    UiTools::AddChild(_cardViewRoot, view);
}

void AbstractPackPurchaseStoreView::SetGamePurchaseId(const std::string& id)
{
    // An offer that has no picture of its own keeps the template's.
    if (const Ref<Sprite> icon = SpriteManager::GetGamePurchaseStoreIcon(id))
        _iconImage->SetSprite(icon);
    // The title is set as a key built from the id, not as finished text.
    _titleLabel->SetSourceString(StoreKeyBuilder::BuildGamePurchaseTitleKey(id));
}

void AbstractPackPurchaseStoreView::SetIncomingItemCount(std::int64_t count)
{
    _quantityLabel->SetText(std::to_string(count));
}

// The base chooses the picture first; then the quantity is hung on the point of that picture named
// for it.
void SuitcasePurchaseStoreView::SetGamePurchaseId(const std::string& id)
{
    AbstractPackPurchaseStoreView::SetGamePurchaseId(id);
    AttachPoint::Attach(_iconImage, "QuantityLabel", _quantityLabel->GetObject());
}

void ItemsIAPPurchaseStoreView::SetPrice(const std::string& price)
{
    // An offer without a price hides the whole group, not just the text. The label is still
    // written, so an old price cannot reappear with the group.
    UiTools::SetActive(_priceRoot, !price.empty());
    _priceLabel->SetText(price);
}

Ref<IPresenter> CardPurchaseStoreView::CreatePresenter()
{
    return MakeRef<CardPurchaseStorePresenter>(*this);
}

Ref<IPresenter> MoneyPurchaseStoreView::CreatePresenter()
{
    return MakeRef<MoneyPurchaseStorePresenter>(*this);
}

// The same presenter type as for money, under another name; the two offers differ only in how the
// view places the quantity.
Ref<IPresenter> SuitcasePurchaseStoreView::CreatePresenter()
{
    return MakeRef<SuitcasePurchaseStorePresenter>(*this);
}

Ref<IPresenter> ItemsIAPPurchaseStoreView::CreatePresenter()
{
    return MakeRef<ItemsIAPPurchaseStorePresenter>(*this);
}
}
