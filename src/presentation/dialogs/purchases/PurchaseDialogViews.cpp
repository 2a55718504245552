/*
 * Implements the concrete purchase dialogs for cards, money, suitcases and in-app purchases. All
 * share the base presenter for price, count and refusal, and differ mainly in what a click on
 * confirm does: the card dialog hides before buying, the suitcase dialog buys while still open,
 * and the in-app dialog shows a waiting state and stays until the store has answered. The views
 * below only translate ids, counts and prices into icons and texts.
 */
#include "presentation/dialogs/purchases/PurchaseDialogViews.h"

#include "economy/core/events/MessageEvents.h"
#include "economy/garage/cards/ICard.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "presentation/cards/CardButtonView.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/dialogs/common/EmbeddedViews.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(CardPurchaseDialogView, AbstractConfirmPurchaseDialogView)
{
    type.Field("CardViewRoot", &CardPurchaseDialogView::_cardViewRoot);
}

AUTORYN_DESCRIBE(IconPurchaseDialogView, AbstractConfirmPurchaseDialogView)
{
    type.Field("IconImage", &IconPurchaseDialogView::_iconImage).Field("TitleText", &IconPurchaseDialogView::_titleText);
}

AUTORYN_REGISTER(MoneyPurchaseDialogView, IconPurchaseDialogView);

AUTORYN_DESCRIBE(SuitcasePurchaseDialogView, IconPurchaseDialogView)
{
    type.Field("QuantityLabel", &SuitcasePurchaseDialogView::_quantityLabel);
}

AUTORYN_DESCRIBE(ItemsIAPPurchaseDialogView, IconPurchaseDialogView)
{
    type.Field("PriceLabel", &ItemsIAPPurchaseDialogView::_priceLabel);
}

namespace
{
using IconPurchaseDialogPresenter = AbstractConfirmPurchaseDialogPresenter<GamePurchase, IconPurchaseDialogView>;

class CardPurchaseDialogPresenter final : public AbstractConfirmPurchaseDialogPresenter<CardPurchase, CardPurchaseDialogView>
{
    using AbstractConfirmPurchaseDialogPresenter::AbstractConfirmPurchaseDialogPresenter;

    void SetViewFields() override
    {
        AbstractConfirmPurchaseDialogPresenter::SetViewFields();
        View().SetCardView(_cardView.View());
    }

    /// An offer too must wait for the hide: the machine takes no request while it is busy.
    void OnConfirmButtonClicked() override
    {
        // The purchase is captured on its own, not through the presenter, because the callback
        // runs with the hide. Refusals take this way too, since PurchaseOrOffer asks again whether
        // buying is possible.
        RequestHide(View(), HideDialogResult::None, [purchase = Model()] { PurchaseOrOffer(purchase); });
    }

    ViewCache<AbstractView> _cardView{this, [this] { return GetCardViewModel(Model()->Card()); }, GetOrCreateCardCloneView};
};

class SuitcasePurchaseDialogPresenter final : public IconPurchaseDialogPresenter
{
    using IconPurchaseDialogPresenter::IconPurchaseDialogPresenter;

    void SubscribeEvents() override
    {
        IconPurchaseDialogPresenter::SubscribeEvents();
        // Opens the bought suitcase as soon as the player receives it. Suitcases of other types
        // than Store are passed over, and so is one that arrives while CanSet is false.
        Listen(CurrentPlayer().SuitcaseAdded, [this](const Ref<Suitcase>& suitcase) {
            if (suitcase->GetSuitcaseType() == SuitcaseType::Store && CanSet())
                Post<ShowSuitcaseDialogControlEvent>(suitcase);
        });
    }

    void OnConfirmButtonClicked() override
    {
        // Buys without hiding first, so that the listener for SuitcaseAdded above is still
        // subscribed when the suitcase arrives. A refused purchase goes the inherited way instead.
        if (const Ref<CommandResult> result = Model()->CanPurchase(); result->IsOk())
            result->Execute(false);
        else
            IconPurchaseDialogPresenter::OnConfirmButtonClicked();
    }
};

class ItemsIapPurchaseDialogPresenter final
    : public AbstractConfirmPurchaseDialogPresenter<ItemsIAPGamePurchase, ItemsIAPPurchaseDialogView>
{
    using AbstractConfirmPurchaseDialogPresenter::AbstractConfirmPurchaseDialogPresenter;

    void SubscribeEvents() override
    {
        AbstractConfirmPurchaseDialogPresenter::SubscribeEvents();
        // The result comes by event and not from the click, so these two listeners are what closes
        // the dialog after a purchase.
        Listen(Model()->PurchaseCompleted, [this] { OnCloseButtonClicked(); });
        Listen(Model()->IAPPurchaseFailed, [this](const Ref<IGamePurchase>&, PurchaseResult reason) {
            // A player who cancelled knows why nothing was bought and gets no warning; the dialog
            // closes in either case.
            if (reason != PurchaseResult::UserCancelled)
                Post<WarningMessageEvent>(StoreKeyBuilder::BuildPurchaseFailMessageKey(reason));
            OnCloseButtonClicked();
        });
    }

    void SetViewFields() override
    {
        AbstractConfirmPurchaseDialogPresenter::SetViewFields();
        View().SetPrice(Model()->Price);
    }

    void OnConfirmButtonClicked() override
    {
        // The waiting state is requested before the purchase starts, so that it precedes any
        // result. If the purchase is refused there is nothing to wait for, and
        // ConfirmButtonClicked below answers the refusal.
        if (Model()->CanPurchase()->IsOk())
            Post<ShowConfirmIAPPurchaseDialogControlEvent>(Model(), IAPPurchaseDialogViewState::WaitTransaction);
        ConfirmButtonClicked();
    }
};
}

Ref<IPresenter> CardPurchaseDialogView::CreatePresenter()
{
    return MakeRef<CardPurchaseDialogPresenter>(*this);
}

void CardPurchaseDialogView::SetCardView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_cardViewRoot, view);
}

void IconPurchaseDialogView::SetGamePurchaseId(const std::string& id)
{
    _iconImage->SetSprite(SpriteManager::GetGamePurchaseStoreIcon(id));
    SetTitleOf(id);
}

void IconPurchaseDialogView::SetTitleOf(const std::string& id) const
{
    // The title is optional: a dialog whose layout has none shows just the icon.
    if (_titleText)
        _titleText->SetSourceString(StoreKeyBuilder::BuildGamePurchaseTitleKey(id));
}

Ref<IPresenter> MoneyPurchaseDialogView::CreatePresenter()
{
    // Money needs no steps beyond the shared ones, so the common presenter is used as it is.
    return MakeRef<IconPurchaseDialogPresenter>(*this);
}

Ref<IPresenter> SuitcasePurchaseDialogView::CreatePresenter()
{
    return MakeRef<SuitcasePurchaseDialogPresenter>(*this);
}

// Replaces the inherited version instead of extending it, because the suitcase icon is set
// together with the quantity label; only the title is shared.
void SuitcasePurchaseDialogView::SetGamePurchaseId(const std::string& id)
{
    ShowSuitcaseIcon(_iconImage, *_quantityLabel, id);
    SetTitleOf(id);
}

void SuitcasePurchaseDialogView::SetIncomingItemCount(std::int64_t count)
{
    // The count appears twice, in the description through the base and on the label here. The
    // presenter calls this after SetGamePurchaseId, so the label ends up with this count.
    IconPurchaseDialogView::SetIncomingItemCount(count);
    _quantityLabel->SetText(std::to_string(count));
}

Ref<IPresenter> ItemsIAPPurchaseDialogView::CreatePresenter()
{
    return MakeRef<ItemsIapPurchaseDialogPresenter>(*this);
}

void ItemsIAPPurchaseDialogView::SetPrice(const std::string& price)
{
    // A store that cannot be reached names no price.
    ConfirmButton()->SetIsValid(!price.empty());
    // An empty price gives the localized text for unavailable, next to a confirm button marked
    // invalid; any other string is shown exactly as it came.
    _priceLabel->SetText(price.empty() ? TextParameters::LocalizeString("&dialogs.iapPurchase.unavailable&") : price);
}

void ItemsIAPPurchaseDialogView::SetViewState(IAPPurchaseDialogViewState state)
{
    // The state is shown by the window's animator, so with any other kind of window the call has
    // no effect and _state keeps its value.
    if (const auto* window = As<AnimatorDialogWindow>(&GetDialogWindow()))
        SwitchState(window->Saver(), _state, state);
}
}
