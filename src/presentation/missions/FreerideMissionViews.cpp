/*
 * Connects a mission's parking places to its progress. GetOrCreateFreerideMissionView picks a view
 * class by the mission's type, and that view creates the matching presenter. While updating its
 * view cache, the presenter obtains views for the start place and the destination and connects
 * handlers to their parkings. A handler moves the load or executes a command on the model, and the
 * freeride presenters also act on the model's own finish and fail notices. Subclasses differ
 * mainly in which of these hooks they replace, some with empty bodies to leave the ending to
 * something else.
 */
#include "presentation/missions/FreerideMissionViews.h"

#include "control/events/GameFlowEvents.h"
#include "economy/city/City.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/DeliveryMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "platform/base/Describe.h"
#include "presentation/objects/ParkingPlaceView.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/views/ViewFactory.h"

namespace Autoryn::Presentation
{
namespace
{
/// Keeps the view of one of a mission's places, and listens to the parkings there.
class PlaceLink
{
public:
    using Handler = std::function<void(const Ref<VehicleSaleInfo>&)>;

    /// Returns the view that it has let go of, if any.
    Handle<ParkingPlaceView> Update(const Ref<ParkingPlace>& place, Handler onParked = nullptr)
    {
        // A null place gives a null view, so Update(nullptr) is also the way to let go of the
        // current one.
        const Handle<ParkingPlaceView> view = place ? ViewFactory::GetOrCreateView<ParkingPlaceView>(place) : nullptr;
        // The same view keeps its existing connection, and the new handler is dropped. This lets
        // callers repeat Update on each cache update without connecting twice.
        if (view == _view)
            return nullptr;
        // The connection is replaced before the view is swapped, so the handler follows the new
        // view. With no view an empty connection takes its place.
        _parked = view ? view->PlayerParked.Connect(std::move(onParked)) : Connection();
        return std::exchange(_view, view);
    }

private:
    Handle<ParkingPlaceView> _view;
    Connection _parked;
};

/// A mission with a destination. Its view stays in the world afterwards, switched off by its own presenter.
template <class TMission>
class DestinationPresenter : public AbstractPresenter<TMission, AbstractView>
{
public:
    using AbstractPresenter<TMission, AbstractView>::AbstractPresenter;

protected:
    // Subclasses return null here when parking at one destination must not drive the mission.
    virtual Ref<ParkingPlace> Destination() const { return this->Model()->Destination(); }
    // Asks the model at the moment of parking, so the command decides whether the mission can
    // really finish.
    virtual void OnDestinationParked(const Ref<VehicleSaleInfo>&) { this->Model()->CanFinish()->Execute(false); }

    void Initialize() override { this->UpdateViewCache(); }
    // The returned view is deliberately ignored: unlike the start place's view, the destination's
    // is not destroyed when the presenter goes.
    void Uninitialize() override { _destination.Update(nullptr); }
    void SubscribeEvents() override { this->RefreshOn(this->Model()->Changed); }

    void UpdateViewCache() override
    {
        // Destination() is read anew on each update, so a mission whose destination changes has
        // its handler moved to the new place.
        _destination.Update(Destination(), [this](const Ref<VehicleSaleInfo>& vehicle) { OnDestinationParked(vehicle); });
        PresenterBase::UpdateViewCache();
    }

private:
    PlaceLink _destination;
};

using DeliveryMissionPresenter = DestinationPresenter<DeliveryMission>;

/// Ends its mission as soon as the model says that it can be finished or failed.
template <class TMission>
class AbstractFreerideMissionPresenter : public DestinationPresenter<TMission>
{
    using Base = DestinationPresenter<TMission>;

public:
    using Base::Base;

protected:
    // Does nothing by default; a mission that loads something at its start overrides it.
    virtual void OnStartPlaceParked(const Ref<VehicleSaleInfo>&) {}
    // The three hooks from here on are the points where a mission type departs from the common
    // course. Overriding one with an empty body means that the notice is still received but ends
    // nothing.
    virtual void OnCanFinishChanged(const CommandResult& result) { result.Execute(false); }
    virtual void OnCanFailChanged(const CommandResult& result) { result.Execute(false); }

    void SubscribeEvents() override
    {
        Base::SubscribeEvents();
        TMission& mission = *this->Model();
        // The result is dereferenced at once, so the model has to send a non-null one.
        this->Listen(mission.CanFinishChanged, [this](const Ref<CommandResult>& result) { OnCanFinishChanged(*result); });
        this->Listen(mission.CanFailChanged, [this](const Ref<CommandResult>& result) { OnCanFailChanged(*result); });
        // A timeout does not end the mission here; it only posts the event that enables the
        // restart control. Failing still goes through CanFailChanged.
        this->Listen(mission.MissionTimeout, [] { GameEventSystem::Post<EnableRestartMissionControlEvent>(); });
        // A command reports changes only once it has been asked.
        mission.CanFinish();
        // Both answers are discarded, since the calls matter only for starting the notices. They
        // come after the Listen calls so that a notice raised by asking finds its handler in
        // place.
        mission.CanFail();
    }

    void UpdateViewCache() override
    {
        UpdateStartPlace(this->Model()->StartPlace());
        Base::UpdateViewCache();
    }

    void Uninitialize() override
    {
        Base::Uninitialize();
        // With null the start place's view is let go of and destroyed, after the base has released
        // the destination.
        UpdateStartPlace(nullptr);
    }

private:
    void UpdateStartPlace(const Ref<ParkingPlace>& place)
    {
        // Update returns a view only when the place has really changed, so a repeated update with
        // the same place destroys nothing.
        if (const auto old =
                _startPlace.Update(place, [this](const Ref<VehicleSaleInfo>& vehicle) { OnStartPlaceParked(vehicle); }))
            old->DestroyView(false);
    }

    PlaceLink _startPlace;
};

// The items that the current player's city records as owned by this vehicle, in other words what
// it carries when it parks.
City::ItemObjects LoadOf(const Ref<VehicleSaleInfo>& vehicle)
{
    return CurrentPlayer().GetCity()->GetItemsByOwner(vehicle);
}

/// A ride ends by parking, and only so.
class TaxiMissionPresenter final : public AbstractFreerideMissionPresenter<TaxiMission>
{
    using AbstractFreerideMissionPresenter::AbstractFreerideMissionPresenter;

    // Being able to finish is not enough for a ride: the inherited destination handler executes
    // the command once the vehicle parks. Failing stays automatic.
    void OnCanFinishChanged(const CommandResult&) override {}
};

class GarbageMissionPresenter final : public AbstractFreerideMissionPresenter<GarbageMission>
{
    using AbstractFreerideMissionPresenter::AbstractFreerideMissionPresenter;

    // Parking only unloads. The mission ends through the inherited CanFinishChanged handler, once
    // the model reports that it can.
    void OnDestinationParked(const Ref<VehicleSaleInfo>& vehicle) override { Model()->PutItemsToDestination(LoadOf(vehicle)); }
};

class PickupMissionPresenter final : public AbstractFreerideMissionPresenter<PickupMission>
{
    using AbstractFreerideMissionPresenter::AbstractFreerideMissionPresenter;

    /// What does not fit stays at the place.
    void OnStartPlaceParked(const Ref<VehicleSaleInfo>& vehicle) override
    {
        // The place's view can report a parking while the mission is not active, and then nothing
        // may be loaded.
        if (!Model()->IsActive())
            return;
        // Walks a copy of the list, so that loading may change the model's items without upsetting
        // the loop. The owner test skips items that are already in a vehicle or delivered.
        for (const Ref<ItemQuantityWorldObject>& item : std::vector(Model()->Items()))
            if (As<ParkingPlace>(item->Owner()) == Model()->StartPlace())
                Model()->PutItemToVehicle(vehicle, item);
    }

    void OnDestinationParked(const Ref<VehicleSaleInfo>& vehicle) override
    {
        // As with garbage, unloading leaves the finish to the model's notice.
        if (Model()->IsActive())
            Model()->PutItemsToDestination(LoadOf(vehicle));
    }
};

/// Its script ends a campaign mission.
class CampaignMissionPresenter final : public AbstractFreerideMissionPresenter<BaseCampaignMission>
{
    using AbstractFreerideMissionPresenter::AbstractFreerideMissionPresenter;

    // Without a destination the link stays empty and no parking finishes the mission. The start
    // place and the timeout are still handled by the base.
    Ref<ParkingPlace> Destination() const override { return nullptr; }
    void OnCanFinishChanged(const CommandResult&) override {}
    void OnCanFailChanged(const CommandResult&) override {}
};

// Supplies CreatePresenter for a view class, so each mission view needs only to name its
// presenter. The second parameter lets a view derive from something other than the freeride base.
template <class Presenter, class Base = AbstractFreerideMissionView>
class MissionViewOf : public Base
{
    Ref<IPresenter> CreatePresenter() override { return MakeRef<Presenter>(*this); }
};

// clang-format off
class DeliveryMissionView final : public MissionViewOf<DeliveryMissionPresenter, AbstractView> {};
// clang-format on

class ComplexMissionPresenter final : public AbstractFreerideMissionPresenter<ComplexMission>
{
    using AbstractFreerideMissionPresenter::AbstractFreerideMissionPresenter;

    // The destinations belong to the child deliveries, each of which has its own view and
    // presenter listening there.
    Ref<ParkingPlace> Destination() const override { return nullptr; }
    // Hangs the children's views under this view's transform, so they sit below it in the
    // hierarchy.
    void SetViewFields() override { UiTools::AddChilds(&View().GetTransform(), _childMissionViews.ViewList()); }

    std::vector<Ref<IMission>> Deliveries() const
    {
        // Works on a copy, so erasing the other kinds leaves the model's own list whole.
        std::vector<Ref<IMission>> deliveries = Model()->Missions();
        std::erase_if(deliveries, [](const Ref<IMission>& mission) { return !Is<DeliveryMission>(mission); });
        return deliveries;
    }

    // Takes its models from Deliveries(). Each view in it runs a DeliveryMissionPresenter, which
    // finishes that delivery on parking; the complex mission itself ends by its own notice.
    ViewCacheList<DeliveryMissionView> _childMissionViews{this, [this] { return Deliveries(); }};
};

// clang-format off
class TaxiMissionView final : public MissionViewOf<TaxiMissionPresenter> {};
class PickupMissionView final : public MissionViewOf<PickupMissionPresenter> {};
class GarbageMissionView final : public MissionViewOf<GarbageMissionPresenter> {};
class ComplexMissionView final : public MissionViewOf<ComplexMissionPresenter> {};
class CampaignMissionView final : public MissionViewOf<CampaignMissionPresenter> {};
// clang-format on
}

AUTORYN_REGISTER(AbstractFreerideMissionView, AbstractView);
// Registered directly under AbstractView, matching the base that this view is declared with.
AUTORYN_REGISTER(DeliveryMissionView, AbstractView);
AUTORYN_REGISTER(TaxiMissionView, AbstractFreerideMissionView);
AUTORYN_REGISTER(PickupMissionView, AbstractFreerideMissionView);
AUTORYN_REGISTER(GarbageMissionView, AbstractFreerideMissionView);
AUTORYN_REGISTER(ComplexMissionView, AbstractFreerideMissionView);
AUTORYN_REGISTER(CampaignMissionView, AbstractFreerideMissionView);

Handle<AbstractView> GetOrCreateFreerideMissionView(const Ref<IEntity>& mission)
{
    // The first match wins, so the order matters for a mission that fits several tests. A delivery
    // has no test here, because its view comes from the complex mission's list.
    if (Is<TaxiMission>(mission))
        return ViewFactory::GetOrCreateView<TaxiMissionView>(mission);
    if (Is<PickupMission>(mission))
        return ViewFactory::GetOrCreateView<PickupMissionView>(mission);
    if (Is<GarbageMission>(mission))
        return ViewFactory::GetOrCreateView<GarbageMissionView>(mission);
    if (Is<ComplexMission>(mission))
        return ViewFactory::GetOrCreateView<ComplexMissionView>(mission);
    if (Is<ICampaignMission>(mission))
        return ViewFactory::GetOrCreateView<CampaignMissionView>(mission);
    return nullptr;
}
}
