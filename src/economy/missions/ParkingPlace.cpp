/*
 * Works out which marker a parking place shows, and its countdown, from the missions listed there.
 * Events from the missions, the mission selection, the game mode and the garage all lead to
 * `Change`, which tries the markers in rank order against each mission and stores the winner in
 * `_state`. `_visibility` is the marker as displayed, which can differ for a campaign target. The
 * other queries read `_state`, so they are only as fresh as the last `Change`; `UpdateTime` then
 * keeps the countdown current.
 */
#include "economy/missions/ParkingPlace.h"

#include "core/ParseHelper.h"
#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/DeliveryMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(ParkingPlace, AbstractEntity)
{
    // The id is the one member of this type saved here; listings, marker and countdown are not, so
    // missions have to list themselves again.
    type.FullName("Autoryn.Economy.Missions.ParkingPlace").Saved("0", "Id", &ParkingPlace::_id);
}

namespace
{
using enum ParkingPlaceVisibility;

/// The first marker that any listed mission earns is shown, so every finish outranks every start.
constexpr ParkingPlaceVisibility MarkersByRank[] = {
    CampaignTarget,     DeliveryDestination, TaxiDestinationPlace, PickupDestination, GarbageDestination,
    CampaignStartPlace, DeliveryStart,       TaxiStartPlace,       PickupStartPlace,  GarbageStartPlace};

// Null when the mission is of another kind, or is of this kind but ends elsewhere. Places are
// compared by address.
template <class T>
T* EndingAt(const ParkingPlace& place, IMission& mission)
{
    T* kind = As<T>(&mission);
    return kind && kind->Destination() == &place ? kind : nullptr;
}

template <class T>
T* StartingAt(const ParkingPlace& place, IMission& mission)
{
    T* kind = As<T>(&mission);
    return kind && kind->StartPlace() == &place ? kind : nullptr;
}

bool CanSeeCampaign(IMission& mission)
{
    if (mission.GetMissionKind() != MissionKind::CampaignMission || mission.IsFinished())
        return false;
    const Ref<IMission> parent = mission.ParentMission();
    // A mission whose turn has come stays visible even while its start test fails: having no
    // parent, or a finished one, is enough. With an unfinished parent, only a passing start test
    // shows it.
    return mission.CanStart()->IsOk() || !parent || parent->IsFinished();
}

template <class T>
bool ShowsCargoDestination(const ParkingPlace& place, IMission& mission)
{
    T* cargoRun = EndingAt<T>(place, mission);
    return cargoRun && cargoRun->IsVisibleDestination();
}

/// A cargo run may lead back to its start, so the vehicle that runs it still sees the place.
template <class T>
bool ShowsCargoStart(const ParkingPlace& place, IMission& mission, const Ref<VehicleSaleInfo>& vehicle)
{
    T* cargoRun = StartingAt<T>(place, mission);
    if (!cargoRun || !vehicle)
        return false;
    const bool runsIt = std::ranges::any_of(vehicle->ActiveMissions(), [&](const auto& active) { return active == &mission; });
    // A vehicle running another mission does not see this start; one with no active mission, or
    // one running this very mission, does if the mission also reports its start place visible.
    return (!vehicle->IsAnyActiveMission() || runsIt) && cargoRun->IsVisibleStartPlace();
}

bool EarnsMarker(ParkingPlaceVisibility marker, const ParkingPlace& place, IMission& mission, const Ref<VehicleSaleInfo>& vehicle)
{
    // Without a vehicle no start marker can be earned, whereas the destination markers do not look
    // at the vehicle at all.
    const bool isFree = vehicle && !vehicle->IsAnyActiveMission();
    switch (marker)
    {
    // The mission's destination is not compared with this place: being listed here, with an id
    // that has the campaign prefix, is what ties them together.
    case CampaignTarget:
        return Is<BaseCampaignMission>(&mission) && GameInfo::InCampaign() && mission.IsActive() &&
               place.Id().starts_with(ParkingPlace::CampaignParkingPrefix);
    case DeliveryDestination: return EndingAt<DeliveryMission>(place, mission) && mission.IsActive();
    case TaxiDestinationPlace: return EndingAt<TaxiMission>(place, mission) && mission.IsActive();
    case PickupDestination: return ShowsCargoDestination<PickupMission>(place, mission);
    case GarbageDestination: return ShowsCargoDestination<GarbageMission>(place, mission);
    case CampaignStartPlace: return isFree && CanSeeCampaign(mission) && mission.IsEnabledForVehicle(vehicle);
    // The start is tested against `ComplexMission`, while the destination above asks for
    // `DeliveryMission`.
    case DeliveryStart:
        return isFree && StartingAt<ComplexMission>(place, mission) && mission.IsOnOffer() &&
               mission.GetMissionState() == MissionState::Open;
    case TaxiStartPlace: return isFree && StartingAt<TaxiMission>(place, mission) && mission.IsOnOffer();
    case PickupStartPlace: return ShowsCargoStart<PickupMission>(place, mission, vehicle);
    case GarbageStartPlace: return ShowsCargoStart<GarbageMission>(place, mission, vehicle);
    default: return false;
    }
}

Ref<VehicleSaleInfo> SelectedVehicle()
{
    return CurrentPlayer().GetGarage()->SelectedVehicleInfo();
}
}

ParkingPlace::ParkingPlace(float x, float y, float z, float angle) : ParkingPlace(Vector3g(x, y, z), angle) {}

ParkingPlace::ParkingPlace(Vector3g position, float angle, std::string iconName) : _iconName(std::move(iconName))
{
    // Position and angle are inherited members, so they cannot be set in the initialiser list.
    _position = position;
    _angle = angle;
}

void ParkingPlace::OnInitialize()
{
    // Connects every event passed in to the same recomputation, whatever arguments the event
    // carries.
    const auto recomputeOn = [this](const auto&... events) {
        ((_connections += events.Connect(this, [this] { Change(); })), ...);
    };
    const MissionSelection& selection = MissionSelection::Instance();
    const Garage& garage = *CurrentPlayer().GetGarage();
    recomputeOn(selection.OnActivate, selection.OnDeactivate, selection.MissionChanged, GameInfo::GameModeChanged(),
                GameInfo::GameStatusChanged(), garage.SelectedVehicleChanged, garage.VehicleInfoSelectionChanged);
}

void ParkingPlace::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

float ParkingPlace::ParkingDelay() const
{
    return CurrentPlayer().GetCity()->GetGlobalVariables().ParkingDelay();
}

std::vector<Ref<IMission>> ParkingPlace::Missions() const
{
    std::vector<Ref<IMission>> missions;
    // Listings hold weak references, so a mission that has been destroyed is skipped here although
    // its entry remains.
    for (const Listing& listing : _listings)
        if (Ref<IMission> mission = listing.Mission.Lock())
            missions.push_back(std::move(mission));
    return missions;
}

void ParkingPlace::AddMission(const Ref<IMission>& mission)
{
    // A second listing of the same mission would connect the listeners twice and recompute twice
    // for each change.
    if (!mission || std::ranges::any_of(_listings, [&](const Listing& listing) { return listing.Mission == mission; }))
        return;
    const auto recompute = [this] { Change(); };
    // The connections live inside the listing, so erasing it in `RemoveMission` takes them along.
    Listing& listing = _listings.emplace_back(Listing{mission, {}});
    listing.Listeners += mission->Changed.Connect(this, recompute);
    listing.Listeners += mission->CanStartChanged.Connect(this, recompute);
    listing.Listeners += mission->CanFinishChanged.Connect(this, recompute);
    Change();
}

void ParkingPlace::RemoveMission(const Ref<IMission>& mission)
{
    if (std::erase_if(_listings, [&](const Listing& listing) { return listing.Mission == mission; }) > 0)
        Change();
}

Ref<IMission> ParkingPlace::FindMission(ParkingPlaceVisibility marker, const Ref<VehicleSaleInfo>& vehicle) const
{
    // `Missions()` returns strong references, which keep each mission alive while it is being
    // tested. The earliest added match wins.
    for (const Ref<IMission>& mission : Missions())
        if (EarnsMarker(marker, *this, *mission, vehicle))
            return mission;
    return nullptr;
}

ParkingPlaceVisibility ParkingPlace::IsNeedToBeVisible(const Ref<VehicleSaleInfo>& vehicle) const
{
    if (!_listings.empty())
        for (const ParkingPlaceVisibility marker : MarkersByRank)
            if (FindMission(marker, vehicle))
                return marker;
    return None;
}

Ref<IFreerideMission> ParkingPlace::GetActiveMission() const
{
    // Searches again for the stored marker with the vehicle selected now. For `None` no mission
    // qualifies and the result is null, as it is when the match is not a freeride mission.
    return As<IFreerideMission>(FindMission(_state, SelectedVehicle()));
}

bool ParkingPlace::IsStartPlace() const
{
    // Relies on the enum's numbering: starts are even and destinations odd, so a new marker must
    // keep to this. `Visible()` keeps `None` from passing as a start.
    return Visible() && static_cast<int>(_state) % 2 == 0;
}

bool ParkingPlace::IsDestinationPlace() const
{
    return static_cast<int>(_state) % 2 == 1;
}

/// The campaign's markers have no countdown.
Ref<IMission> ParkingPlace::TimedMission() const
{
    return Visible() && _state != CampaignStartPlace && _state != CampaignTarget ? GetActiveMission() : nullptr;
}

void ParkingPlace::Change()
{
    // A place without missions needs no vehicle, and so can also be recomputed while the player is being unloaded.
    Change(_listings.empty() ? nullptr : SelectedVehicle());
}

void ParkingPlace::Change(const Ref<VehicleSaleInfo>& vehicle)
{
    // Must come first, because `IsStartPlace` and `TimedMission` below read `_state`.
    _state = IsNeedToBeVisible(vehicle);
    // Only a campaign target takes its marker from the icon name. `_state` keeps the real marker,
    // on which the parity tests and the mission search depend.
    const ParkingPlaceVisibility shown =
        _state == CampaignTarget ? ParseHelper::ParseEnumValue(_iconName, CampaignTarget) : _state;
    if (std::exchange(_visibility, shown) != shown)
        VisibilityChanged.Raise(shown);
    const Ref<IMission> offer = IsStartPlace() ? TimedMission() : nullptr;
    _expireTimeLimit = offer ? offer->ExpireTimeLimit() : NoExpiry;
    // Raised on every recomputation, even if the marker is the same, unlike `VisibilityChanged`.
    Changed.Raise();
}

// The elapsed time is not used: the remaining time is read afresh from the mission, so no error
// can build up here.
void ParkingPlace::UpdateTime(float)
{
    if (!Visible())
        return;
    float remain = NoExpiry;
    // A start counts down the time left on the offer, a destination the time left to finish the
    // mission.
    if (const Ref<IMission> mission = TimedMission())
        remain = IsStartPlace() ? mission->ExpireRemainTime() : mission->RemainTime();
    // Going from 12 to 11.5 raises the event; reading 12 twice does not.
    if (std::exchange(_expireRemainTime, remain) != remain)
        ExpireRemainTimeChanged.Raise();
}
}
