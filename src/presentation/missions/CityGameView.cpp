/*
 * Fills the city view with a view for each active mission of the selected vehicle and for each
 * item quantity object of the city. Missions are read afresh from the garage, so a change of
 * vehicle or of its info rebuilds the cache, while items are added and removed one by one as the
 * city reports them.
 */
#include "presentation/missions/CityGameView.h"

#include "economy/city/City.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "platform/base/Describe.h"
#include "presentation/missions/FreerideMissionViews.h"
#include "presentation/objects/WorldItemViews.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Presentation
{
namespace
{
class CityGamePresenter final : public AbstractPresenter<City, CityGameView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        RefreshOn(Model()->Changed);
        Listen(Model()->ItemQuantityWorldObjectAdded,
               [this](const Ref<ItemQuantityWorldObject>& item) { _items.AddModel(item); });
        Listen(Model()->ItemQuantityWorldObjectRemoved,
               [this](const Ref<ItemQuantityWorldObject>& item) { _items.RemoveModel(item); });

        // A mission that starts or ends changes its vehicle. It needs its presenter also while the HUD is hidden.
        const auto rebuild = [this] {
            // The cache comes first: SetViewFields attaches whatever ViewList holds, so the other
            // way round it would attach the previous vehicle's missions.
            UpdateViewCache();
            SetViewFields();
        };
        const Garage& garage = *CurrentPlayer().GetGarage();
        Listen(garage.SelectedVehicleChanged, rebuild);
        Listen(garage.VehicleInfoSelectionChanged, rebuild);
    }

    void SetViewFields() override { UiTools::AddChilds(&View().GetTransform(), _missions.ViewList()); }

    // The source looks up the selected vehicle each time it is called, so no vehicle is captured
    // here and the same list serves whichever one is selected.
    ViewCacheList<AbstractFreerideMissionView> _missions{
        this,
        [] { return CurrentPlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions(); },
        {},
        {},
        &GetOrCreateFreerideMissionView};
    ViewCacheList<ItemQuantityWorldObjectView> _items{this, [this] { return Model()->ItemQuantityObjects(); }};
};
}

AUTORYN_REGISTER(CityGameView, AbstractView);

Ref<IPresenter> CityGameView::CreatePresenter()
{
    return MakeRef<CityGamePresenter>(*this);
}
}
