/*
 * Runs the city's states, mission events, parking places and navigation targets. Initialisation
 * starts each state, hooks the mission events and activates a state; from then on the active
 * state's pack events pass through relays to the city's own events, so listeners need to know the
 * city alone. Missions from packs and from the job container end in the same two handlers.
 * Switching states replays the old state's packs as removed and the new one's as added. Teardown
 * runs the states down first, while those relays still stand.
 */
#include "economy/city/City.h"

#include "economy/city/CityState.h"
#include "economy/core/GameInfo.h"
#include "economy/core/Relay.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(City, AbstractEntity)
{
    type.FullName("Autoryn.Economy.City").Saved("2", "States", &City::_states).Saved("4", "Id", &City::_id);
}

City::City()
{
    ResetStates();
}

City::~City() = default;

void City::ResetStates()
{
    // UpdateState looks the state up under this same key.
    _states = {{VehicleKind::Universal, MakeRef<CityState>(VehicleKind::Universal)}};
}

void City::CollectChildren(EntityList& children) const
{
    // The job container is not among the children, so Unregister has to clear it separately.
    children.Add(_parkingPlaces, _itemQuantityObjects, _states);
}

void City::Unregister(EntityContainer& container)
{
    _jobMissionContainer.Clear();
    AbstractEntity::Unregister(container);
}

void City::OnInitialize()
{
    _connections += _jobMissionContainer.MissionStarted.Connect(this, &City::OnMissionStarted);
    _connections += _jobMissionContainer.MissionFinished.Connect(this, &City::OnMissionFinished);
    for (const auto& [kind, state] : _states)
    {
        // The state collects its packs here, before the city listens to it; UpdateState at the end
        // announces them. As states are started in this loop, the entity list below leaves them
        // out.
        state->Initialize();
        _connections += state->MissionFinished.Connect(this, &City::OnMissionFinished);
        _connections += state->MissionStarted.Connect(this, &City::OnMissionStarted);
        _connections += Relay(state->Changed, Changed);
    }
    EntityList().Add(_parkingPlaces, _itemQuantityObjects).Initialize();
    for (const auto& item : _itemQuantityObjects)
        WatchExpiry(item);

    const Garage& garage = *CurrentPlayer().GetGarage();
    // Hooks the pickups that are in the garage at this moment, so the garage has to be filled
    // before the city is initialised.
    for (const Ref<VehicleSaleInfo>& vehicle : garage.VehiclesSaleInfos())
        if (vehicle->GetVehicleKind() == VehicleKind::Pickup)
            WatchCargo(vehicle);
    _connections += garage.VehicleInfoSelectionChanged.Connect(this, &City::UpdateState);
    _connections += GameInfo::GameStatusChanged().Connect(this, [this](GameStatus status) {
        UpdateState();
        if (status == GameStatus::MainMenu)
            DiscardVehicleItems();
    });
    UpdateState();
}

void City::OnUninitialize()
{
    // The active state's relays outlast this, so listeners hear each pack leave.
    _expiryWatches.clear();
    // States go first: each removes its own packs, so SetActiveState below finds an empty list and
    // raises no second removal.
    EntityList().Add(_states, _itemQuantityObjects, _parkingPlaces).Uninitialize();
    SetActiveState(nullptr);
}

void City::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

void City::UpdateTime(float deltaTime)
{
    // The local reference keeps the job alive even if its own update ends it and the container
    // lets it go.
    if (const Ref<IMission> job = _jobMissionContainer.Mission())
        job->UpdateTime(deltaTime);
    // Also a copy, so that places can come and go during an update without upsetting the loop.
    for (const Ref<ParkingPlace>& place : std::vector(_parkingPlaces))
        place->UpdateTime(deltaTime);
    // A copy, because an item that expires removes itself.
    for (const auto& item : ItemObjects(_itemQuantityObjects.rbegin(), _itemQuantityObjects.rend()))
        item->UpdateTime(deltaTime);
}

// States and packs

void City::UpdateState()
{
    SetActiveState(_states.GetOr(VehicleKind::Universal));
}

void City::SetActiveState(Ref<CityState> state)
{
    if (state == _activeState)
        return;
    // Stored before any event goes out, so that handlers which ask the city already get the new
    // state.
    const Ref<CityState> old = std::exchange(_activeState, state);
    _activeStateRelays.Clear();
    if (old)
    {
        old->SetIsActive(false);
        // The relays to the old state are cut by now, so the city raises the removals itself. The
        // packs stay in the old state.
        for (const Ref<IMissionPack>& pack : std::vector(old->MissionPacks()))
            MissionPackRemoved.Raise(pack);
    }
    if (state)
    {
        _activeStateRelays += Relay(state->SelectedMissionPackChanged, SelectedMissionPackChanged);
        _activeStateRelays += Relay(state->SelectedMissionPackCompleted, SelectedMissionPackCompleted);
        _activeStateRelays += Relay(state->MissionPackAdded, MissionPackAdded);
        _activeStateRelays += Relay(state->MissionPackRemoved, MissionPackRemoved);
        _activeStateRelays += Relay(state->Changed, Changed);
        state->SetIsActive(true);
        // These packs joined the state before its relays existed, so they are announced here.
        // GetMissionPacks already reads the new state.
        for (const Ref<IMissionPack>& pack : GetMissionPacks())
            MissionPackAdded.Raise(pack);
    }
    // Raised even when neither state has a selection; listeners then get null for both packs.
    SelectedMissionPackChanged.Raise(GetSelectedMissionPack(), old ? old->SelectedMissionPack() : nullptr);
    ActiveCityStateSwitched.Raise(state, old);
}

std::vector<Ref<IMissionPack>> City::GetMissionPacks() const
{
    return _activeState ? _activeState->MissionPacks() : std::vector<Ref<IMissionPack>>();
}

Ref<IMissionPack> City::GetSelectedMissionPack() const
{
    return _activeState ? _activeState->SelectedMissionPack() : nullptr;
}

bool City::SetSelectedMissionPack(Ref<IMissionPack> pack)
{
    // A null pack clears the selection and still returns true. The car is lent before the state
    // takes the pack, so handlers of the selection change run after the loan.
    if (!_activeState)
        return false;
    // The pack's car is only lent while its missions are looked at or played: the car the player chose comes back with a
    // finished pack, a job, or the garage.
    if (pack && !pack->IsChallenge())
        if (const Ref<VehicleSaleInfo> vehicle = GetMissionPackVehicle(*pack); vehicle && vehicle->IsPurchased())
            CurrentPlayer().GetGarage()->LendVehicle(vehicle);
    _activeState->SetSelectedMissionPack(std::move(pack));
    return true;
}

Ref<VehicleSaleInfo> City::GetMissionPackVehicle(const IMissionPack& pack) const
{
    Garage& garage = *CurrentPlayer().GetGarage();
    // A pack with nothing left to pass offers jobs, which any car of the player's that the pack admits can drive: the one
    // chosen stays, so that the player works in the car they chose rather than the one the pack's missions were written for.
    const Ref<VehicleSaleInfo> chosen = garage.ChosenVehicleInfo();
    // Say a finished pack requires car A and the player chose their own car B, which the pack
    // admits. B is returned if its kind has a job slot 0; with an empty slot id, or while the pack
    // is unfinished, it is A. A challenge always gets A.
    const bool keepsChosen = !pack.IsChallenge() && pack.IsComplete() && chosen && chosen->IsPurchased() &&
                             pack.IsEnabledForVehicle(chosen) &&
                             !JobMissionContainer::SlotIdFor(chosen->GetVehicleKind(), 0).empty();
    return keepsChosen ? chosen : garage.GetVehicleById(pack.GetRequiredVehicleId());
}

// Missions

void City::OnMissionStarted(const Ref<IMission>& mission)
{
    // Laid out before MissionStarted is raised, so that listeners already find the garbage in
    // place.
    GenerateGarbage(*mission);
    // The mission joins its vehicle only after this event, so these would be other missions.
    const Ref<VehicleSaleInfo> vehicle = CurrentPlayer().GetGarage()->SelectedVehicleInfo();
    if (!vehicle || !vehicle->IsAnyActiveMission())
        SetPossibleNavigationTarget(mission->TargetPosition());
    MissionStarted.Raise(mission);
}

void City::OnMissionFinished(const Ref<IMission>& mission, bool completed)
{
    // GetGarbage returns a list of its own, so discarding does not disturb this loop.
    for (const auto& garbage : GetGarbage())
        DiscardItemQuantityWorldObject(garbage);
    if (completed)
    {
        // Counted before the event below, so listeners read the new totals. A completed freeride
        // mission raises both counters, a failed one neither.
        CurrentPlayer().IncrementMissionsPassed(1);
        if (mission->GetMissionKind() == MissionKind::FreerideMission)
            CurrentPlayer().IncrementFreerideMissionsPassed(1);
    }
    MissionFinished.Raise(mission, completed);
    // Comes after the event, so targets set by a MissionFinished handler are wiped too.
    ClearNavigationTargetForce();
}

void City::AddMissions(const std::vector<Ref<IMission>>& missions)
{
    // Nothing is stored here: taxi missions are announced, and the active state reports a change
    // whatever the missions are.
    for (const Ref<IMission>& mission : missions)
        if (const auto taxi = As<TaxiMission>(mission))
            TaxiMissionAdded.Raise(taxi);
    if (_activeState)
        _activeState->Change();
}

void City::RemoveMission(const Ref<IFreerideMission>& mission)
{
    if (const auto taxi = As<TaxiMission>(mission))
        TaxiMissionRemoved.Raise(taxi);
    if (mission && _activeState)
        _activeState->Change();
}

// Parking places and navigation

void City::AddParkingPlace(const Ref<ParkingPlace>& place)
{
    _parkingPlaces.push_back(place);
    ParkingPlaceAdded.Raise(place);
}

void City::RemoveParkingPlace(Ref<ParkingPlace> place)
{
    // Erases every entry equal to the place but raises one event, and none for an unknown place.
    // The parameter is a value because a reference into the list would not survive the erasing.
    if (std::erase(_parkingPlaces, place) > 0)
        ParkingPlaceRemoved.Raise(place);
}

void City::SetPlayerNavigationTarget(std::optional<Vector3g> target)
{
    // The exchange yields the former target, so writing the same target again stays silent.
    if (std::exchange(_playerNavigationTarget, target) != target)
        PlayerNavigationTargetChanged.Raise(target);
}

void City::SetPossibleNavigationTargets(std::vector<Vector3g> targets)
{
    _possibleNavigationTargets = std::move(targets);
    PossibleNavigationTargetsChanged.Raise(_possibleNavigationTargets);
}

void City::SetPossibleNavigationTarget(std::optional<Vector3g> target)
{
    // No target becomes an empty list, which is still announced.
    SetPossibleNavigationTargets(target ? std::vector{*target} : std::vector<Vector3g>());
}
}
