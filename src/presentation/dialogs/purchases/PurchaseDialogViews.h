#pragma once

#include "presentation/dialogs/purchases/AbstractConfirmPurchaseDialog.h"

namespace Autoryn
{
class Image;
class Label;
}

namespace Autoryn::Ui
{
class LocalizedText;
}

namespace Autoryn::Presentation
{
class CardPurchaseDialogView final : public AbstractConfirmPurchaseDialogView
{
public:
    AUTORYN_REFLECTED(CardPurchaseDialogView);

    void SetCardView(const Handle<AbstractView>& view);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Transform> _cardViewRoot;
};

/// A purchase that is shown by its picture in the store.
class IconPurchaseDialogView : public AbstractConfirmPurchaseDialogView
{
public:
    AUTORYN_REFLECTED(IconPurchaseDialogView);

    void SetGamePurchaseId(const std::string& id) override;

protected:
    /// Titles the dialog by the name that the store gives the purchase.
    void SetTitleOf(const std::string& id) const;

    Handle<Image> _iconImage;

private:
    Handle<LocalizedText> _titleText;
};

class MoneyPurchaseDialogView final : public IconPurchaseDialogView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// Stays open after a purchase, under the suitcase that was bought.
class SuitcasePurchaseDialogView final : public IconPurchaseDialogView
{
public:
    AUTORYN_REFLECTED(SuitcasePurchaseDialogView);

    void SetGamePurchaseId(const std::string& id) override;
    void SetIncomingItemCount(std::int64_t count) override;

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Label> _quantityLabel;
};

/// A pack of crystals for real money. Stays open while the transaction runs; the animator gets the state's name as a trigger.
class ItemsIAPPurchaseDialogView final : public IconPurchaseDialogView
{
public:
    AUTORYN_REFLECTED(ItemsIAPPurchaseDialogView);

    void SetPrice(const std::string& price);
    void SetViewState(IAPPurchaseDialogViewState state);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Label> _priceLabel;
    IAPPurchaseDialogViewState _state = IAPPurchaseDialogViewState::None;
};
}
