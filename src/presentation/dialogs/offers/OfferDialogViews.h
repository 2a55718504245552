/*
 * Declares the views of the offer dialogs, with one distinct type for each pair of model and kind
 * of offer. Two templates produce most of these types and the aliases give them names. A view
 * holds widgets and setters and creates its presenter in CreatePresenter; that presenter then
 * feeds it the command's answer through SetCanBuy.
 */
#pragma once

#include "core/commands/CommandData.h"
#include "economy/garage/cards/CardKind.h"
#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Economy
{
// Declarations are enough here, since the header uses the models at most as template arguments;
// the code that needs the full types is in the .cpp.
class AbstractMission;
class ComplexMission;
class GamePurchase;
class ItemQuantity;
class Suitcase;
class VehicleComponent;
class VehicleSaleInfo;
}

namespace Autoryn::Ui
{
class LocalizedText;
}

namespace Autoryn::Presentation
{
// An offer opens for the model whose command was refused for a lack of items, and leads to where they can be had.

class AbstractOfferDialogView : public AbstractConfirmDialogView
{
public:
    /// The present answer of the refused command.
    virtual void SetCanBuy(const Ref<ICommandData>&) {}
};

/// Leads to a tab of the store.
template <class TModel, DialogType Type>
class StoreOfferDialogView final : public AbstractOfferDialogView
{
    // The body is in the .cpp, so each combination of TModel and Type has to be instantiated
    // there; an alias used without that does not link.
    Ref<IPresenter> CreatePresenter() override;
};

using BaseCampaignMissionOfferBuyCrystalsDialogView = StoreOfferDialogView<AbstractMission, DialogType::OfferBuyCrystals>;
using GamePurchaseOfferBuyCrystalsDialogView = StoreOfferDialogView<GamePurchase, DialogType::OfferBuyCrystals>;
using SuitcaseOfferBuyCrystalsDialogView = StoreOfferDialogView<Suitcase, DialogType::OfferBuyCrystals>;
using VehicleSaleInfoOfferBuyCrystalsDialogView = StoreOfferDialogView<VehicleSaleInfo, DialogType::OfferBuyCrystals>;
using VehicleUpgradeCategoryOfferBuyCrystalsDialogView = StoreOfferDialogView<VehicleComponent, DialogType::OfferBuyCrystals>;

using GamePurchaseOfferBuyMoneyDialogView = StoreOfferDialogView<GamePurchase, DialogType::OfferBuyMoney>;
using PizzaMissionOfferBuyMoneyDialogView = StoreOfferDialogView<ComplexMission, DialogType::OfferBuyMoney>;
using VehicleSaleInfoOfferBuyMoneyDialogView = StoreOfferDialogView<VehicleSaleInfo, DialogType::OfferBuyMoney>;
using VehicleUpgradeCategoryOfferBuyMoneyDialogView = StoreOfferDialogView<VehicleComponent, DialogType::OfferBuyMoney>;

/// Leads to the store's suitcases or to a job, with the missing card put into their suitcases.
class AbstractOfferBuyCardsDialogView : public AbstractOfferDialogView
{
public:
    AUTORYN_REFLECTED(AbstractOfferBuyCardsDialogView);

    IButton& GoToShopButton() const { return *_goToShopButton; }
    IButton& EarnButton() const { return *_earnButton; }
    // Fills the numbers and the item name of the description, or removes them if the answer has no
    // price.
    void SetCanBuy(const Ref<ICommandData>& data) override;
    // Selects the description text by kind of card; the values in it come from SetCanBuy.
    void SetCardType(CardType type);
    // Places the card's view under the card root; the view is created by the presenter's cache,
    // not here.
    void SetCardView(const Handle<AbstractView>& view);

private:
    Handle<LocalizedText> _descriptionLabel;
    Handle<IButton> _goToShopButton;
    Handle<IButton> _earnButton;
    Handle<Transform> _cardViewRoot;
};

// TModel must offer GetCardPurchase, from which the presenter takes the card.
template <class TModel>
class OfferBuyCardsDialogView final : public AbstractOfferBuyCardsDialogView
{
    Ref<IPresenter> CreatePresenter() override;
};

using VehicleSaleInfoOfferBuyCardsDialogView = OfferBuyCardsDialogView<VehicleSaleInfo>;
using VehicleUpgradeCategoryOfferBuyCardsDialogView = OfferBuyCardsDialogView<VehicleComponent>;

// Not an instance of the template above, because it has a button of its own and its model is the
// item itself, not something that holds a card purchase.
class RepairOfferBuyCardsDialogView final : public AbstractOfferBuyCardsDialogView
{
public:
    AUTORYN_REFLECTED(RepairOfferBuyCardsDialogView);

    IButton& AdvertisementsButton() const { return *_advertisementsButton; }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<IButton> _advertisementsButton;
};
}
