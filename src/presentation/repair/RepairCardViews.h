#pragma once

#include "presentation/items/ItemStorageView.h"

namespace Autoryn::Core
{
class ICommandData;
}

namespace Autoryn::Ui
{
class SimpleButton;
class SuitcaseCardWidget;
}

namespace Autoryn::Presentation
{
/// The inventory's repair cards in a row. An advert takes the place of the small card while the player has none.
class AbstractItemStorageRepairCardView : public BaseItemStorageView
{
public:
    AUTORYN_REFLECTED(AbstractItemStorageRepairCardView);

    IButton& AdvertisementsButton() const;
    void SetAdvertisementButtonActive(bool active);
    /// An item requirement in the data tells what the advert restores.
    void SetCanShowAdvertisement(const Ref<ICommandData>& data);
    void SetItems(const std::vector<Handle<AbstractView>>& items) override;
    void AddItem(const Handle<AbstractView>& item) override;

private:
    void UpdateCardWidgets();

    Handle<SuitcaseCardWidget> _cardWidgetPrefab;
    Handle<SimpleButton> _advertisementsButton;
    std::vector<Handle<AbstractView>> _cardViews;
};

/// In the garage, a card that the player lacks leads to an offer.
class ItemStorageRepairCardView final : public AbstractItemStorageRepairCardView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// On the road, a card that the player lacks only gets a warning.
class VehicleBrokenItemStorageRepairCardView final : public AbstractItemStorageRepairCardView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// Whether the selected vehicle can be repaired with one of the cards.
Ref<ICommandData> CanUseRepair(const ItemQuantity& card);

/// Answers a refused repair: with an offer of the missing cards, or else with a warning.
void RefuseRepair(const Ref<ItemQuantity>& card, const Ref<ICommandData>& refusal);
}
