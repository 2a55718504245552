/*
 * Fills a paged window with one card for each upgrade found in the player's garage. The presenter
 * walks vehicles, categories and upgrades in Initialize, making a temporary model and a view for
 * each, and SetViewFields hands the views over as pages. It owns both collections, so Uninitialize
 * must take them down again.
 */
#include "presentation/cards/VisualCardsDebugWindowView.h"

#include "economy/core/entities/EntityContainer.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleUpgrade.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/garage/cards/Cards.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "presentation/cards/VisualCardButtonViews.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/views/ViewFactory.h"

namespace Autoryn::Presentation
{
namespace
{
/// Its cards exist only for the window, and are never applied.
class VisualCardsDebugWindowPresenter final : public AbstractPresenter<Player, VisualCardsDebugWindowView>
{
    using AbstractPresenter::AbstractPresenter;

    void Initialize() override
    {
        for (const Ref<VehicleSaleInfo>& vehicle : Model()->GetGarage()->VehiclesSaleInfos())
            for (const Ref<VehicleUpgradeCategory>& category : vehicle->UpgrageCategories())
                for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
                    AddCard(upgrade);
    }

    void AddCard(const Ref<VehicleUpgrade>& upgrade)
    {
        // The vector holds a reference to the model until Uninitialize, which needs it to undo the
        // registration.
        const Ref<VisualUpgradeCard> card = _visualUpgradeCardModels.emplace_back(MakeRef<VisualUpgradeCard>(upgrade));
        card->Register(EntityContainer::Instance());
        card->Initialize();
        // Views are grouped by vehicle id, so upgrades from different categories of one vehicle
        // share a page.
        _visualUpgradeCardViews[upgrade->CarId()].push_back(ViewFactory::GetOrCreateView<VisualUpgradeCardButtonView>(card));
    }

    void SetViewFields() override { View().SetPages(_visualUpgradeCardViews); }

    void Uninitialize() override
    {
        // The views go before the models they show. Exchanging the map for an empty one first
        // means that a repeated call finds nothing to destroy, and the check inside skips handles
        // whose view has already gone.
        for (const auto& [carId, views] : std::exchange(_visualUpgradeCardViews, {}))
            for (const Handle<AbstractView>& view : views)
                if (view)
                    view->DestroyView(true);

        for (const Ref<VisualUpgradeCard>& card : std::exchange(_visualUpgradeCardModels, {}))
        {
            // Undoes AddCard in reverse: the card was registered and then initialized, so it is
            // uninitialized before it leaves the container.
            card->Uninitialize();
            card->Unregister(EntityContainer::Instance());
        }
    }

    std::vector<Ref<VisualUpgradeCard>> _visualUpgradeCardModels;
    VisualCardsDebugWindowView::Pages _visualUpgradeCardViews;
};
}

AUTORYN_REGISTER(VisualCardsDebugWindowView, AbstractPagedWindowView);

Ref<IPresenter> VisualCardsDebugWindowView::CreatePresenter()
{
    return MakeRef<VisualCardsDebugWindowPresenter>(*this);
}
}
