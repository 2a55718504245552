/*
 * Decides which markers the minimap shows and what each looks like. PlayerMiniMapMarkersPresenter
 * turns the city's parking places, its loose cargo and the selected vehicle into marker views
 * through view caches. Each marker then has a presenter of its own, built on
 * AbstractMapMarkerPresenter, which asks its virtual methods for type, clamping and visibility.
 * Parking places are filtered twice by the same rule, IsOnMiniMap: once for the list and once for
 * the single marker's active flag.
 */
#include "control/FsmInfo.h"
#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/SimpleWorldObject.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "presentation/markers/MiniMapMarkerViews.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/views/ViewFactory.h"

namespace Autoryn::Presentation
{
namespace
{
Ref<VehicleSaleInfo> SelectedVehicle()
{
    return CurrentPlayer().GetGarage()->SelectedVehicleInfo();
}

// Base of the marker presenters. A derived class overrides the three getters and chooses its
// events in SubscribeEvents; nothing is subscribed here, so a marker that moves has to call
// FollowPosition itself.
template <class TModel, class TView>
class AbstractMapMarkerPresenter : public AbstractPresenter<TModel, TView>
{
public:
    using AbstractPresenter<TModel, TView>::AbstractPresenter;

protected:
    virtual std::string GetMarkerType() const = 0;
    virtual bool GetCanBeClamped() const { return true; }
    virtual bool GetActive() const { return true; }

    /// Never deferred, or a hidden marker could not come back.
    template <class... Events>
    void UpdateActiveOn(Events&... events)
    {
        (this->RegisterDisposable(events.Connect(this, [this] { this->View().SetActive(GetActive()); })), ...);
    }

    void FollowPosition()
    {
        // The place is taken from the event's arguments and not read back from the model.
        this->Listen(this->Model()->BeforePositionChanged,
                     [this](Vector3g position, float angle) { this->SetViewField([&] { Place(position, angle); }); });
    }

    void SetViewFields() override
    {
        this->View().SetType(GetMarkerType());
        this->View().SetCanBeClamped(GetCanBeClamped());
        Place(this->Model()->Position(), this->Model()->Angle());
        this->View().SetActive(GetActive());
    }

private:
    void Place(Vector3g position, float angle) const
    {
        this->View().SetPosition(position);
        this->View().SetAngle(angle);
    }
};

class ItemQuantityMiniMapMarkerPresenter final
    : public AbstractMapMarkerPresenter<ItemQuantityWorldObject, ItemQuantityMiniMapMarkerView>
{
    using AbstractMapMarkerPresenter::AbstractMapMarkerPresenter;

    bool IsGarbage() const { return Model()->GetItemQuantity()->GetItemType() == ItemType::Garbage; }
    // Cargo other than garbage uses the same marker type as a parking place whose visibility is
    // PickupStartPlace.
    std::string GetMarkerType() const override { return IsGarbage() ? "ItemQuantityWorldObject" : "PickupStartPlace"; }
    // Garbage is left out once it is beyond the map's view, while other cargo stays on the edge to
    // show the way.
    bool GetCanBeClamped() const override { return !IsGarbage(); }

    bool GetActive() const override
    {
        const Ref<VehicleSaleInfo> vehicle = SelectedVehicle();
        const auto collectsGarbage = [](const Ref<IMission>& mission) { return Is<GarbageMission>(mission); };
        // Three conditions have to hold together. The selected vehicle must be able to take the
        // cargo; the game must be paused or the vehicle must have an active mission; and garbage
        // also needs an active GarbageMission. Garbage thus stays hidden during a pause if the
        // vehicle has no such mission, although other cargo would show.
        return Model()->CanBeAttached(*vehicle) && (GameInfo::IsGamePaused() || vehicle->IsAnyActiveMission()) &&
               (!IsGarbage() || std::ranges::any_of(vehicle->ActiveMissions(), collectsGarbage));
    }

    void SubscribeEvents() override
    {
        Garage& garage = *CurrentPlayer().GetGarage();
        Follow(Model()->ExpireRemainTimeChanged, [this] { SetExpireTime(); });
        FollowPosition();
        Listen(Model()->Changed, [this] { SetViewFields(); });
        // These events cover the inputs of GetActive: whether the cargo can be attached, which
        // vehicle is selected, and the state of the game. A new condition there needs its event
        // here, or the marker keeps its old visibility.
        UpdateActiveOn(Model()->CanBeAttachedChanged, garage.VehicleInfoSelectionChanged, garage.SelectedVehicleChanged,
                       GameInfo::GameStatusChanged(), GameInfo::GameModeChanged());
    }

    void SetViewFields() override
    {
        SetExpireTime();
        AbstractMapMarkerPresenter::SetViewFields();
    }

    void SetExpireTime() const { View().SetExpireTime(Model()->ExpireRemainTime(), Model()->DetachTimeLimit()); }
};

// Covers both object visibilities. Such places get their own view class and are not clamped to the
// map's edge.
bool IsObject(ParkingPlaceVisibility visibility)
{
    return visibility == ParkingPlaceVisibility::ObjectTarget || visibility == ParkingPlaceVisibility::ObjectKey;
}

/// Whether the player has to drive there.
bool IsOnMiniMap(const ParkingPlace& place)
{
    // Being visible is not enough: a place that is neither a destination nor a pickup start is
    // left out.
    return place.Visible() && (place.IsDestinationPlace() || place.Visiblity() == ParkingPlaceVisibility::PickupStartPlace);
}

template <class TView>
class ParkingPlaceMiniMapMarkerPresenter : public AbstractMapMarkerPresenter<ParkingPlace, TView>
{
    using Base = AbstractMapMarkerPresenter<ParkingPlace, TView>;

public:
    using Base::Base;

protected:
    // The name of the visibility value serves as the key of the marker settings, so renaming a
    // value changes which settings are looked up.
    std::string GetMarkerType() const override { return EnumName(this->Model()->Visiblity()); }
    bool GetCanBeClamped() const override { return !IsObject(this->Model()->Visiblity()); }
    bool GetActive() const override { return IsOnMiniMap(*this->Model()); }

    void SubscribeEvents() override
    {
        const MissionSelection& selection = MissionSelection::Instance();
        this->Follow(this->Model()->ExpireRemainTimeChanged, [this] { SetExpireTime(); });
        // The mission selection is shared and not part of the place, so its events are needed as
        // well; GetState depends on it.
        this->RefreshOn(this->Model()->Changed, selection.MissionChanged, selection.OnActivate, selection.OnDeactivate);
        this->UpdateActiveOn(this->Model()->VisibilityChanged);
    }

    void SetViewFields() override
    {
        SetExpireTime();
        this->View().SetViewState(GetState());
        Base::SetViewFields();
    }

private:
    ParkingPlaceMapMarkerViewState GetState() const
    {
        using enum ParkingPlaceMapMarkerViewState;
        const Ref<IMission>& selected = MissionSelection::Instance().Mission();
        const auto mission = As<IFreerideMission>(selected);
        // With no mission selected the state is None. Selected needs a freeride mission that
        // starts at this very place; a selected mission of another kind gives Deselected, even if
        // it begins here.
        return !selected ? None : mission && mission->StartPlace() == this->Model() ? Selected : Deselected;
    }

    void SetExpireTime() const
    {
        this->View().SetExpireTime(this->Model()->ExpireRemainTime(), this->Model()->ExpireTimeLimit());
    }
};

class CampaignParkingPlaceMiniMapMarkerPresenter final
    : public ParkingPlaceMiniMapMarkerPresenter<CampaignParkingPlaceMiniMapMarkerView>
{
    using ParkingPlaceMiniMapMarkerPresenter::ParkingPlaceMiniMapMarkerPresenter;

    void SetViewFields() override
    {
        ParkingPlaceMiniMapMarkerPresenter::SetViewFields();
        // The first campaign mission that starts at this place supplies the icon, and the search
        // ends there. Missions of other kinds, or those that merely pass through the place, are
        // skipped.
        for (const Ref<IMission>& each : Model()->Missions())
            if (const auto mission = As<BaseCampaignMission>(each); mission && mission->StartPlace() == Model())
                return View().SetMissionTag(mission->GetMissionInfo().Tag);
    }
};

class SimpleWorldObjectMiniMapMarkerPresenter final
    : public AbstractMapMarkerPresenter<SimpleWorldObject, SimpleWorldObjectMiniMapMarkerView>
{
    using AbstractMapMarkerPresenter::AbstractMapMarkerPresenter;

    std::string GetMarkerType() const override { return Model()->IconName(); }
    // The icon name doubles as the marker type. The exception matches the parking places, where an
    // object target is not clamped either.
    bool GetCanBeClamped() const override { return Model()->IconName() != "ObjectTarget"; }
};

class PlayerMiniMapMarkerPresenter final : public AbstractMapMarkerPresenter<VehicleSaleInfo, PlayerMiniMapMarkerView>
{
    using AbstractMapMarkerPresenter::AbstractMapMarkerPresenter;

    std::string GetMarkerType() const override { return "Player"; }
    // A vehicle is marked only while it is the selected one and the mission state is active, so
    // SubscribeEvents listens to both.
    bool GetActive() const override { return Model()->IsSelected() && FsmInfo::Instance().MissionState->IsActive(); }

    void SubscribeEvents() override
    {
        State& running = *FsmInfo::Instance().MissionState;
        FollowPosition();
        UpdateActiveOn(Model()->SelectionChanged, running.OnActivate, running.OnDeactivate);
    }
};

// Picks the view class from the place's visibility. ObjectTarget and ObjectKey share one class,
// and whatever is left gets the plain marker. The entity has to be a ParkingPlace, as the result
// of the cast is used at once.
Handle<AbstractView> GetOrCreateParkingPlaceMapMarkerView(const Ref<IEntity>& place)
{
    const ParkingPlaceVisibility visibility = As<ParkingPlace>(place)->Visiblity();
    if (visibility == ParkingPlaceVisibility::CampaignStartPlace)
        return ViewFactory::GetOrCreateView<CampaignParkingPlaceMiniMapMarkerView>(place);
    if (IsObject(visibility))
        return ViewFactory::GetOrCreateView<ObjectTargetParkingPlaceMiniMapMarkerView>(place);
    return ViewFactory::GetOrCreateView<ParkingPlaceMiniMapMarkerView>(place);
}

class PlayerMiniMapMarkersPresenter final : public AbstractPresenter<Player, PlayerMiniMapMarkersView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        City& city = *Model()->GetCity();
        RefreshOn(Model()->Changed, Model()->GetGarage()->VehicleInfoSelectionChanged, city.ParkingPlaceRemoved);
        // Hidden places are watched too. They have no marker and so no presenter that could notice
        // them becoming visible; without this they would not enter the list on that change.
        for (const Ref<ParkingPlace>& place : city.ParkingPlaces())
            Watch(*place);
        Listen(city.ParkingPlaceAdded, [this](const Ref<ParkingPlace>& place) {
            // A new place is watched before the list is rebuilt, whether or not it is visible yet.
            Watch(*place);
            UpdatePlaces();
        });
        // Cargo is added and removed one marker at a time, with no rebuild of the others.
        Listen(city.ItemQuantityWorldObjectAdded, [this](const Ref<ItemQuantityWorldObject>& item) { _items.AddModel(item); });
        Listen(city.ItemQuantityWorldObjectRemoved,
               [this](const Ref<ItemQuantityWorldObject>& item) { _items.RemoveModel(item); });
    }

    void SetViewFields() override
    {
        _places.SetViews();
        _items.SetViews();
        View().SetPlayerMapMarkerView(_player.View());
    }

    void Watch(const ParkingPlace& place)
    {
        Listen(place.VisibilityChanged, [this] { UpdatePlaces(); });
    }

    void UpdatePlaces()
    {
        // The cache has to read the filtered list again before SetViews, which would otherwise
        // pass on the old set of markers.
        _places.UpdateViewCache();
        _places.SetViews();
    }

    std::vector<Ref<ParkingPlace>> GetParkingPlaces() const
    {
        std::vector<Ref<ParkingPlace>> places = Model()->GetCity()->ParkingPlaces();
        // The filter works on a local vector, so the city's own list keeps its hidden places.
        std::erase_if(places, [](const Ref<ParkingPlace>& place) { return !IsOnMiniMap(*place); });
        return places;
    }

    // The empty fourth argument is the callback for adding a single view. Places do without it,
    // because UpdatePlaces hands over the whole list. The last argument replaces the default way
    // of making a view, so that the class can depend on the visibility.
    ViewCacheList<ParkingPlaceMiniMapMarkerView> _places{
        this,
        [this] { return GetParkingPlaces(); },
        [this](const auto& views) { View().SetParkingPlaceMapMarkerViews(views); },
        {},
        &GetOrCreateParkingPlaceMapMarkerView};
    ViewCacheList<ItemQuantityMiniMapMarkerView> _items{
        this, [this] { return Model()->GetCity()->ItemQuantityObjects(); },
        [this](const auto& views) { View().SetItemQuantityMapMarkerViews(views); }};
    // The model is whichever vehicle is selected, which is why the presenter refreshes on
    // VehicleInfoSelectionChanged.
    ViewCache<PlayerMiniMapMarkerView> _player{this, &SelectedVehicle};
};
}

Ref<IPresenter> ItemQuantityMiniMapMarkerView::CreatePresenter()
{
    return MakeRef<ItemQuantityMiniMapMarkerPresenter>(*this);
}

Ref<IPresenter> ParkingPlaceMiniMapMarkerView::CreatePresenter()
{
    return MakeRef<ParkingPlaceMiniMapMarkerPresenter<ParkingPlaceMiniMapMarkerView>>(*this);
}

Ref<IPresenter> CampaignParkingPlaceMiniMapMarkerView::CreatePresenter()
{
    return MakeRef<CampaignParkingPlaceMiniMapMarkerPresenter>(*this);
}

Ref<IPresenter> SimpleWorldObjectMiniMapMarkerView::CreatePresenter()
{
    return MakeRef<SimpleWorldObjectMiniMapMarkerPresenter>(*this);
}

Ref<IPresenter> PlayerMiniMapMarkerView::CreatePresenter()
{
    return MakeRef<PlayerMiniMapMarkerPresenter>(*this);
}

Ref<IPresenter> PlayerMiniMapMarkersView::CreatePresenter()
{
    return MakeRef<PlayerMiniMapMarkersPresenter>(*this);
}
}
