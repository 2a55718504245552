#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn
{
class Image;
class Label;
}

namespace Autoryn::Core
{
class ICommandData;
}

namespace Autoryn::Ui
{
class LocalizedText;
class RequiredConditionWidget;
class SimpleButton;
}

namespace Autoryn::Presentation
{
class AbstractCardButtonView;

/// One of the store's offers. Its button only asks for the confirmation dialog, which does the buying.
class AbstractGamePurchaseStoreView : public AbstractView
{
public:
    AUTORYN_REFLECTED(AbstractGamePurchaseStoreView);

    virtual void SetGamePurchaseId(const std::string&) {}
    virtual void SetIncomingItemCount(std::int64_t) {}
    /// Shows the price, if the answer names one.
    void SetCanPurchase(const Ref<ICommandData>& data);

    /// Offers are replaced while the store is open, so one that is given up goes at once.
    void DestroyView(bool) override { AbstractView::DestroyView(true); }

    Event<> PurchaseButtonClicked;

private:
    void OnEnabled() override;

    Handle<SimpleButton> _purchaseButton;
    Handle<RequiredConditionWidget> _requiredItemConditionWidget;
};

class CardPurchaseStoreView final : public AbstractGamePurchaseStoreView
{
public:
    AUTORYN_REFLECTED(CardPurchaseStoreView);

    void SetCardView(const Handle<AbstractCardButtonView>& view);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Transform> _cardViewRoot;
};

/// An offer with the title and picture of its id, and the count that it gives.
class AbstractPackPurchaseStoreView : public AbstractGamePurchaseStoreView
{
public:
    AUTORYN_REFLECTED(AbstractPackPurchaseStoreView);

    void SetGamePurchaseId(const std::string& id) override;
    void SetIncomingItemCount(std::int64_t count) override;

protected:
    Handle<Image> _iconImage;
    Handle<Label> _quantityLabel;

private:
    Handle<LocalizedText> _titleLabel;
};

class MoneyPurchaseStoreView final : public AbstractPackPurchaseStoreView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// Each suitcase's picture says where its count is drawn.
class SuitcasePurchaseStoreView final : public AbstractPackPurchaseStoreView
{
public:
    void SetGamePurchaseId(const std::string& id) override;

private:
    Ref<IPresenter> CreatePresenter() override;
};

class ItemsIAPPurchaseStoreView final : public AbstractPackPurchaseStoreView
{
public:
    AUTORYN_REFLECTED(ItemsIAPPurchaseStoreView);

    /// As the platform's store writes it. Without one the pack shows as unavailable.
    void SetPrice(const std::string& price);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<SceneObject> _priceRoot;
    Handle<Label> _priceLabel;
};
}
