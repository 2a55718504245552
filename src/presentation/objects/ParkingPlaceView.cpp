/*
 * Shows a parking place in the world and decides when the player's vehicle has parked in it. The
 * presenter copies the place's position, visibility, cargo and waiting people into the view, and
 * switches the view off while the map has no use for it. On each update the view follows the
 * vehicle's approach, compares its bounds with a box made to fit it, and adds up the time it
 * stands inside. Once that time exceeds the delay, PlayerParked is raised once, and the stay must
 * end before it can be raised again.
 */
#include "presentation/objects/ParkingPlaceView.h"

#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/kinds/DeliveryMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "platform/base/Describe.h"
#include "platform/physics/Collider.h"
#include "platform/scene/FrameTime.h"
#include "presentation/objects/WorldItemViews.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/views/ViewFactory.h"
#include "world/engine/placeholders/FreezingObject.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/missionlogic/ParkingRules.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/cargo/CargoPlatform.h"

namespace Autoryn::Presentation
{
using namespace World;

namespace
{
// Keeps the list of item views for the place next to the view itself. The list is rebuilt when the
// items are arranged, adjusted when one is attached or detached, and handed to the view as a
// whole.
class ParkingPlacePresenter final : public AbstractPresenter<ParkingPlace, ParkingPlaceView>
{
    using AbstractPresenter::AbstractPresenter;

    void Initialize() override { UpdateViewCache(); }
    void UpdateViewCache() override { TakeItems(CurrentPlayer().GetCity()->GetItemsByOwner(Model())); }

    void Uninitialize() override
    {
        // The list is emptied before the views are destroyed, so nothing that runs during the
        // destruction finds them still listed. A handle whose view has already gone is skipped.
        for (const auto& view : std::exchange(_itemViews, {}))
            if (view)
                view->DestroyView(false);
    }

    void SubscribeEvents() override
    {
        RefreshOn(Model()->Changed);
        Listen(Model()->VisibilityChanged, [this] {
            View().SetVisibility(Model()->Visiblity());
            UpdateActive();
        });
        Listen(Model()->ItemsArranged, [this](const City::ItemObjects& items) {
            TakeItems(items);
            View().SetWorldObjectViews(_itemViews);
        });
        // The item may already be in the list from an earlier arrangement, so it is added only if
        // absent. The cargo platform is not touched here; it receives the view the next time the
        // whole list is handed over.
        Listen(Model()->ItemAttached, [this](const Ref<ItemQuantityWorldObject>& item) {
            const auto view = ViewFactory::GetOrCreateView<ItemQuantityWorldObjectView>(item);
            if (std::ranges::count(_itemViews, view) == 0)
                _itemViews.push_back(view);
        });
        Listen(Model()->ItemDettached, [this](const Ref<ItemQuantityWorldObject>& item) {
            // The view is only looked up, not created, since an item that was never shown has
            // nothing to take off the platform.
            if (const auto view = ViewFactory::GetView<ItemQuantityWorldObjectView>(item))
            {
                View().RemoveWorldObjectView(*view);
                std::erase(_itemViews, view);
            }
        });
        Listen(CurrentPlayer().GetGarage()->VehicleInfoSelectionChanged, [this] {
            SetVehicle();
            SetViewField([this] { UpdateMissionInfo(); });
        });

        const MissionSelection& selection = MissionSelection::Instance();
        Listen(selection.OnActivate, [this] { UpdateActive(); });
        Listen(selection.OnDeactivate, [this] { UpdateActive(); });
        Listen(selection.MissionChanged, [this] { UpdateActive(); });
    }

    void SetViewFields() override
    {
        const ParkingPlace& place = *Model();
        View().SetPeopleCount(PeopleWaiting());
        SetVehicle();
        View().SetPosition(place.Position(), place.Angle());
        // This must come before SetWorldObjectViews, because it may create the cargo platform,
        // without which the cargo is ignored.
        View().SetCargoPlatformInfo(place.CargoShift(), place.CargoLength(), place.CargoWidth());
        View().SetParkingDelay(place.ParkingDelay());
        View().SetVisibility(place.Visiblity());
        View().SetWorldObjectViews(_itemViews);
        UpdateMissionInfo();
        UpdateActive();
    }

    /// The passengers of the open taxi rides that start here.
    int PeopleWaiting() const
    {
        // Two open rides that start here with 2 and 3 passengers give 5. A ride that merely ends
        // here, or is not open, adds nothing.
        int count = 0;
        for (const Ref<IMission>& mission : Model()->Missions())
            if (const auto ride = As<TaxiMission>(mission);
                ride && ride->GetMissionState() == MissionState::Open && ride->StartPlace() == Model())
                count += static_cast<int>(ride->Passangers()->Quantity());
        return count;
    }

    /// The first job of the place decides.
    void UpdateMissionInfo()
    {
        // An invisible place, or one without a free-ride mission, leaves the destination mark as
        // it was last set.
        if (!Model()->Visible())
            return;
        const std::vector<Ref<IMission>> missions = Model()->Missions();
        const auto first =
            std::ranges::find_if(missions, [](const Ref<IMission>& mission) { return Is<IFreerideMission>(mission); });
        if (first == missions.end())
            return;
        const auto job = As<IFreerideMission>(*first);
        const auto delivery = As<DeliveryMission>(job);
        // Only taxi and delivery jobs can turn the mark on, and only at the place where they end;
        // for other kinds of job it is switched off.
        const bool isDestination = (Is<TaxiMission>(job) || delivery) && job->Destination() == Model();
        View().SetMissionInfo(job->GetFreerideMissionType(), isDestination);
    }

    void SetVehicle() { View().SetVehicle(CurrentPlayer().GetGarage()->SelectedVehicleInfo()); }
    void TakeItems(const City::ItemObjects& items)
    {
        _itemViews = ViewFactory::GetOrCreateViews<ItemQuantityWorldObjectView>(items);
    }

    /// While the map is up, only the start of the selected mission stays in the world.
    void UpdateActive()
    {
        const MissionSelection& selection = MissionSelection::Instance();
        const auto mission = As<IFreerideMission>(selection.Mission());
        // A selected mission that is not a free-ride one gives a null here, so while the selection
        // is active the places are all hidden.
        View().SetActive(Model()->Visible() && (!selection.IsActive() || (mission && mission->StartPlace() == Model())));
    }

    std::vector<Handle<ItemQuantityWorldObjectView>> _itemViews;
};

// Picks the icon that the indicator shows during a stay. Deliveries share the taxi's icon and
// garbage jobs share the pickup's, at both their start and their destination.
IconEnum IconOf(ParkingPlaceVisibility visibility)
{
    using enum ParkingPlaceVisibility;
    switch (visibility)
    {
    case TaxiStartPlace:
    case TaxiDestinationPlace:
    case DeliveryStart:
    case DeliveryDestination: return IconEnum::Taxi;
    case CampaignStartPlace:
    case CampaignTarget: return IconEnum::Campaign;
    case PickupStartPlace:
    case PickupDestination:
    case GarbageStartPlace:
    case GarbageDestination: return IconEnum::Pickup;
    default: return IconEnum::None;
    }
}

/// Of the start places only a pickup's is parked in, to load.
bool HasMarker(ParkingPlaceVisibility visibility)
{
    using enum ParkingPlaceVisibility;
    return visibility != TaxiStartPlace && visibility != DeliveryStart && visibility != CampaignStartPlace &&
           visibility != GarbageStartPlace;
}

// Narrower than HasMarker: a pickup's start and a campaign target are marked and can be parked in,
// but only these four destinations get the hand-over and the view from above.
bool IsDropBox(ParkingPlaceVisibility visibility)
{
    using enum ParkingPlaceVisibility;
    return visibility == TaxiDestinationPlace || visibility == DeliveryDestination || visibility == PickupDestination ||
           visibility == GarbageDestination;
}
}

AUTORYN_DESCRIBE(ParkingPlaceView, AbstractView)
{
    type.Field("CargoPlatform", &ParkingPlaceView::_cargoPlatform)
        .Field("ParkingObject", &ParkingPlaceView::_parkingObject)
        .Field("FreezingObject", &ParkingPlaceView::_freezingObject)
        .Field("ParkingCollider", &ParkingPlaceView::_parkingCollider)
        .Field("PeopleRoot", &ParkingPlaceView::_peopleRoot)
        .Field("DestinationMark", &ParkingPlaceView::_destinationMark)
        .Field("Overview", &ParkingPlaceView::_overview);
}

Ref<IPresenter> ParkingPlaceView::CreatePresenter()
{
    return MakeRef<ParkingPlacePresenter>(*this);
}

void ParkingPlaceView::OnCreated()
{
    AbstractView::OnCreated();
    // Stays off until SetVisibility brings a visibility other than None.
    _freezingObject->SetEnabled(false);
    // Half the width and the whole length of the collider make the radius: a collider 4 wide and 6
    // long gives the hypotenuse of 2 and 6, about 6.3.
    _freezingObject->Radius = std::hypot(_parkingCollider->Size().x / 2.0f, _parkingCollider->Size().z);
}

void ParkingPlaceView::OnEnabled()
{
    AbstractView::OnEnabled();
    // A place that is switched on again starts with no time counted and can report a parking
    // again, even if it had reported before it was disabled.
    EndStay();
}

// Withdraws what the place has put outside itself, namely the hint, the indicator, the overview
// and the entry in the level logic, because no update will run to do so while it is disabled.
void ParkingPlaceView::OnDisabled()
{
    _hint.Taken();
    HideIndicator();
    SetOverview(false);
    SetHandedOver(false);
    AbstractView::OnDisabled();
}

void ParkingPlaceView::DestroyView(bool andDisable)
{
    SetVehicle(nullptr);
    AbstractView::DestroyView(andDisable);
}

void ParkingPlaceView::SetVehicle(const Ref<VehicleSaleInfo>& vehicle)
{
    // Time stood with one vehicle must not count for another. The same vehicle set again, as on a
    // refresh, leaves the stay alone.
    if (std::exchange(_vehicle, vehicle) != vehicle && _showed)
        EndStay();
}

void ParkingPlaceView::SetPosition(Vector3g position, float angle)
{
    const Vector3 angles = GetTransform().LocalEulerAngles();
    GetTransform().SetLocalPosition({position.X, position.Y, position.Z});
    // Only the heading comes from the place; the tilt about the other two axes is kept as it was.
    GetTransform().SetLocalEulerAngles({angles.x, angle, angles.z});
}

void ParkingPlaceView::SetCargoPlatformInfo(Vector3g shift, float length, float width)
{
    // A place without a usable area gets no platform: 0 by 2 is turned away, 3 by 2 is not. A
    // platform made earlier is kept with its old size.
    if (length * width <= 0.1f)
        return;
    if (!_cargoPlatform)
        _cargoPlatform = GetObject().AddComponent<CargoPlatform>();
    _cargoPlatform->Length = length;
    _cargoPlatform->Width = width;
    _cargoPlatform->Shift = {shift.X, shift.Y, shift.Z};
}

void ParkingPlaceView::SetVisibility(ParkingPlaceVisibility visibility)
{
    if (_parkingObject)
        _parkingObject->SetActive(HasMarker(visibility));
    _iconEnum = IconOf(visibility);
    _isDropBox = IsDropBox(visibility);
    _freezingObject->SetEnabled(visibility != ParkingPlaceVisibility::None);
}

void ParkingPlaceView::SetWorldObjectViews(const std::vector<Handle<ItemQuantityWorldObjectView>>& views) const
{
    if (!_cargoPlatform)
        return;
    const std::vector<Handle<Cargo>> cargoes = CargoOf(views);
    // The whole list is placed anew at each refresh, so the sound is held back while it happens.
    // All cargo is removed before any is added, so that pieces already on the platform are not put
    // there twice.
    _cargoPlatform->IgnorePlaySoundOnAddCargo = true;
    for (const Handle<Cargo>& cargo : cargoes)
        _cargoPlatform->RemoveCargo(cargo, false);
    for (const Handle<Cargo>& cargo : cargoes)
        _cargoPlatform->AddPhysicsCargo(cargo, true, 1.0f);
    _cargoPlatform->IgnorePlaySoundOnAddCargo = false;
}

void ParkingPlaceView::RemoveWorldObjectView(const ItemQuantityWorldObjectView& view) const
{
    if (_cargoPlatform)
        _cargoPlatform->RemoveCargo(view.GetCargo(), false);
}

void ParkingPlaceView::SetPeopleCount(int count) const
{
    if (!_peopleRoot)
        return;
    // The children of the root are the figures: with 5 of them and a count of 3 the first three
    // are on, and a count of 8 shows all five.
    for (int i = 0; i < _peopleRoot->ChildCount(); ++i)
        _peopleRoot->Child(i).GetObject().SetActive(i < count);
}

void ParkingPlaceView::SetMissionInfo(FreerideMissionType, bool isDestination) const
{
    if (_destinationMark)
        _destinationMark->SetActive(isDestination);
}

void ParkingPlaceView::HideIndicator()
{
    // The flag is cleared even if there is no indicator at the moment, and an indicator that this
    // place did not show is not hidden, as it may be in use by another place.
    if (std::exchange(_showed, false) && IParkingIndicator::Current())
        IParkingIndicator::Current()->Hide();
}

// Forgets the stay altogether. HideIndicator alone keeps the counted time, which is what a vehicle
// that is merely too fast needs.
void ParkingPlaceView::EndStay()
{
    HideIndicator();
    _currentDelay = 0.0f;
    _reported = false;
}

// Adds the marker to the level's job parkings or removes it. The flag changes only together with
// the level logic, so each marker is added once and removed once; with no level logic the call
// does nothing and can be repeated later.
void ParkingPlaceView::SetHandedOver(bool handedOver)
{
    if (_handedOver == handedOver || !_parkingObject)
        return;
    const Handle<LevelLogic> logic = LevelLogic::Current();
    if (!logic)
        return;
    _handedOver = handedOver;
    if (handedOver)
        logic->AddJobParking(&_parkingObject->GetTransform());
    else
        logic->RemoveJobParking(_parkingObject->GetTransform());
}

void ParkingPlaceView::SetOverview(bool on)
{
    if (_overview && _overview->IsActiveSelf() != on)
        _overview->SetActive(on);
}

// The box is handed over well before the view from above takes over, so that it is among the places that the view finds
// as it comes on, and the keys' parking holds have it by the time the vehicle is near; farther off it is not, so that the
// view does not reach out to frame another job's box across the town.
void ParkingPlaceView::FollowApproach()
{
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    const bool marked =
        _isDropBox && !_reported && _parkingObject && _parkingObject->IsActiveInHierarchy() && GameInfo::IsInGame() && vehicle;
    // Heights are left out, so a box 30 away along the ground and 10 higher counts as 30. Infinity
    // for an unmarked box fails the test below, which withdraws the box and closes the overview by
    // the same path.
    const float distance =
        marked ? Distance(WithY(vehicle->GetTransform().Position(), 0.0f), WithY(GetTransform().Position(), 0.0f)) : Infinity;
    SetHandedOver(distance < HandOverNear);
    if (!_handedOver || !_overview)
        return SetOverview(false);
    // Both sides are squared, which spares a square root.
    const bool slow = SqrMagnitude(vehicle->GetSpeed()) < Square(OverviewSpeed);
    // The overview opens within OverviewNear, and only for a slow vehicle, but closes past
    // OverviewFar whatever the speed. Either condition flips the present state.
    if (_overview->IsActiveSelf() ? distance > OverviewFar : distance < OverviewNear && slow)
        SetOverview(!_overview->IsActiveSelf());
}

// Gives the marker the box's width and length in world units by dividing out the parent's scale: a
// width of 3 under a parent scaled by 2 needs a local scale of 1.5. Its height is kept, and a
// difference too small to see is not written.
void ParkingPlaceView::PaintMarker(const Vector3& boxSize)
{
    Transform& marker = _parkingObject->GetTransform();
    const Vector3 inherited = marker.Parent() ? marker.Parent()->WorldScale() : Vector3(1.0f);
    const Vector3 scale{boxSize.x / inherited.x, marker.LocalScale().y, boxSize.z / inherited.z};
    if (Distance(scale, marker.LocalScale()) > 0.001f)
        marker.SetLocalScale(scale);
}

void ParkingPlaceView::OnUpdate()
{
    // Runs before the tests that may leave this method early, so that a box no longer marked is
    // also withdrawn.
    FollowApproach();
    // Parking is tested only where the box is marked.
    if (!_parkingObject || !_parkingObject->IsActiveInHierarchy() || !GameInfo::IsInGame() || !_vehicle || !IsActive())
        return;
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    if (!vehicle)
        return HideIndicator();
    // The box fits the vehicle tested, and the marker is painted as large as it: painted at one size for every car, it was
    // most of a metre longer than the box that takes a small car, and a car wholly inside its lines was told "The back is
    // out of the box".
    const Bounds bounds = vehicle->VehiclePhysics()->LocalBounds();
    // The margin is added to the whole size: a vehicle 2 wide and 4.5 long gets a box of 3 by 5.5,
    // half a unit to spare on each side. The large addition in height keeps a difference in level
    // from deciding the test.
    const Bounds box{{}, bounds.Size() + Vector3(1.0f, 13.0f, 1.0f)};
    PaintMarker(box.Size());
    const bool isInside = HelperFunctions::ObjectInsideObject(vehicle->GetTransform(), bounds, GetTransform(), box);
    // This is the square of the speed, and so are the limits it is compared with.
    const float speed = SqrMagnitude(vehicle->GetSpeed());
    // A car that stands over the box and is not taken is told why, as in the lessons: by the box where a job ended, players
    // stood a third of the car's width over a line, or with its nose past the front, for six looks with nothing said.
    if (isInside)
        _hint.Taken();
    else
        _hint.Report(speed <= ParkingObject::MaximumParkingSpeed, GetTransform(), box.Size(), vehicle->GetTransform(), bounds);
    // Too fast, wherever it is, the vehicle keeps what it has stood in the box so far.
    if (speed > 1.0f)
        return HideIndicator();
    if (!isInside)
        return EndStay();
    // After a report the vehicle may go on standing in the box without being counted again;
    // standing still outside it is what clears the flag.
    if (_reported)
        return;

    // The time is tested before this frame's is added, and must exceed the delay. With a delay of
    // 1 second and frames of 0.25, five frames bring it to 1.25 and the sixth reports.
    if (_currentDelay > _parkingDelay)
    {
        // Set before the event is raised, so that nothing the handlers set off can report the same
        // stay twice.
        _reported = true;
        HideIndicator();
        // Back to the chase view before the job ends, which raises that view over the car.
        SetOverview(false);
        SetHandedOver(false);
        RewardParking(HelperFunctions::GetParkedQuality(vehicle->GetTransform(), bounds, GetTransform(), box));
        // The event gets a reference of its own, so the vehicle stays valid for the handlers even
        // if one of them makes this view change or drop _vehicle.
        return PlayerParked.Raise(Ref(_vehicle));
    }
    if (const Handle<IParkingIndicator> indicator = IParkingIndicator::Current())
    {
        // Show is called once per appearance, while the fill is set on every frame of the stay.
        if (!std::exchange(_showed, true))
            indicator->Show(GetTransform().Position() + Vector3(0.0f, 4.0f, 0.0f), _iconEnum);
        // The small addition to the delay prevents a division by zero for a place without one.
        // With a delay of 2 the fill runs from 0.01 at the start to just over 1 at the end.
        indicator->SetFillAmount(_currentDelay / (_parkingDelay + 0.01f) + 0.01f);
    }
    _currentDelay += FrameTime::Delta();
}
}
