/*
 * Declares the common base of the purchase dialogs: a view with price and description, a presenter
 * that keeps them current, and the functions that buy or answer a refusal. The presenter passes
 * the purchase's id, its present answer and the incoming count to the view, and sends a confirmed
 * click to PurchaseOrOffer. Concrete dialogs override single steps.
 */
#pragma once

#include "economy/core/commands/CommandResult.h"
#include "economy/player/store/GamePurchase.h"
#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Ui
{
class LocalizedText;
class RequiredConditionWidget;
}

namespace Autoryn::Presentation
{
/// What an offer of the store costs and brings.
class AbstractConfirmPurchaseDialogView : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(AbstractConfirmPurchaseDialogView);

    // Does nothing by default, for views that show nothing derived from the id.
    virtual void SetGamePurchaseId(const std::string&) {}
    virtual void SetCanPurchase(const Ref<ICommandData>& data);
    virtual void SetIncomingItemCount(std::int64_t count);

protected:
    Handle<LocalizedText> _descriptionText;

private:
    Handle<RequiredConditionWidget> _requiredItemConditionWidget;
};

/// Buys; or else offers what is missing, or says why not.
void PurchaseOrOffer(const Ref<GamePurchase>& purchase);
/// A shortfall of money is offered for `moneyModel`.
void AnswerRefusedPurchase(const Ref<GamePurchase>& purchase, const Ref<ICommandData>& refusal, const Ref<IEntity>& moneyModel);

// TPurchase has to provide CanPurchase with its change event, Id and IncomingItemCount, and a
// reference to it must convert to one to GamePurchase.
template <class TPurchase, class TView>
class AbstractConfirmPurchaseDialogPresenter : public AbstractConfirmDialogPresenter<TPurchase, TView>
{
    using Base = AbstractConfirmDialogPresenter<TPurchase, TView>;

public:
    using Base::Base;

protected:
    void SubscribeEvents() override
    {
        Base::SubscribeEvents();
        this->Follow(this->Model()->CanPurchaseChanged, [this] { ShowCanPurchase(); });
    }

    void SetViewFields() override
    {
        // The id goes first and the count last; a view that writes the same label from both relies
        // on this order.
        this->View().SetGamePurchaseId(this->Model()->Id());
        ShowCanPurchase();
        this->View().SetIncomingItemCount(this->Model()->IncomingItemCount());
    }

    void OnIsActiveChanged(bool isActive) override
    {
        Base::OnIsActiveChanged(isActive);
        // No event is followed for the incoming count, so it is read again whenever the dialog
        // becomes active.
        if (isActive)
            this->View().SetIncomingItemCount(this->Model()->IncomingItemCount());
    }

    void ConfirmButtonClicked() override { PurchaseOrOffer(this->Model()); }

private:
    void ShowCanPurchase() { this->View().SetCanPurchase(DataOf(this->Model()->CanPurchase())); }
};
}
