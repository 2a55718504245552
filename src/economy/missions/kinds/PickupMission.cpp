/*
 * Carries a set of cargo objects from one place to another, telling where each piece is by its
 * owner: start place, vehicle, destination or none. Start puts the objects into the city, loads
 * what fits and leaves the rest at the start place. Changes of an item then drive navigation and
 * the places' markers, while expiry takes it out of the list and makes the commands check again.
 * Finish decides on the extra award, discards the objects and empties the list.
 */
#include "economy/missions/kinds/PickupMission.h"

#include "economy/city/City.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/MissionCommands.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/IAward.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(PickupMission, AbstractFreerideMission, AbstractMission, IMission)
{
    type.FullName("Autoryn.Economy.Missions.PickupMission").Saved("0", "Items", &PickupMission::_items);
    DescribeProgress(type, "ikhjmno4gf");
}

namespace
{
class PickupMissionFinishCommand : public MissionFinishCommand
{
public:
    using MissionFinishCommand::MissionFinishCommand;

protected:
    void SubscribeEvents() override
    {
        MissionFinishCommand::SubscribeEvents();
        const auto& mission = Mission<PickupMission>();
        RecheckOn(mission.ItemExpired);
        // A mission may have no destination, as the default constructor sets none.
        if (const Ref<ParkingPlace> destination = mission.Destination())
            RecheckOn(destination->ItemAttached);
        for (const auto& item : mission.Items())
            RecheckOn(item->Changed);
    }

    Ref<ICommandData> InternalCanExecute() override
    {
        const Ref<ICommandData> data = MissionFinishCommand::InternalCanExecute();
        const auto& mission = Mission<PickupMission>();
        // Lost cargo needs its own test: with an empty list IsAllCargoAtDestination is true, and
        // the mission could be finished with nothing delivered.
        if (data->IsOk() && (mission.IsAllCargoLost() || !mission.IsAllCargoAtDestination()))
            return CommandData::GetData(CommandStatus::IncorrectMissionState);
        return data;
    }
};

class PickupMissionFailCommand : public MissionFailCommand
{
public:
    using MissionFailCommand::MissionFailCommand;

protected:
    void SubscribeEvents() override
    {
        MissionFailCommand::SubscribeEvents();
        RecheckOn(Mission<PickupMission>().ItemExpired);
    }

    Ref<ICommandData> InternalCanExecute() override
    {
        // Losing the last piece is a reason to fail in itself, so the base conditions are skipped.
        if (Mission().IsActive() && Mission<PickupMission>().IsAllCargoLost())
            return FailCommandData::GetData(CommandStatus::MissionExpired);
        return MissionFailCommand::InternalCanExecute();
    }
};

City& PlayerCity()
{
    return *CurrentPlayer().GetCity();
}

// Builds a predicate for the item algorithms. A null holder matches nothing; without that test, an
// item without an owner would count as held by a missing place or vehicle.
template <class Holder>
auto HeldBy(Ref<Holder> holder)
{
    return [holder](const Ref<ItemQuantityWorldObject>& item) { return holder && item->Owner() == holder; };
}
}

PickupMission::PickupMission() : AbstractFreerideMission({}) {}

// The total is read from _items after the move, which works because _items is declared before
// _totalItemsCount and members are initialized in that order. The total keeps its value when cargo
// expires.
PickupMission::PickupMission(const Ref<ParkingPlace>& start, const Ref<ParkingPlace>& destination,
                             std::vector<Ref<ItemQuantityWorldObject>> items, MissionTerms terms)
    : AbstractFreerideMission(std::move(terms), start, destination), _items(std::move(items)),
      _totalItemsCount(static_cast<int>(_items.size()))
{
}

void PickupMission::OnInitialize()
{
    AbstractFreerideMission::OnInitialize();
    ListAtDestination();
}

void PickupMission::OnUninitialize()
{
    // Disconnecting comes first, so that discarding the items below cannot call back into the
    // mission.
    _cargoConnections.Clear();
    AbstractFreerideMission::OnUninitialize();
    for (const auto& item : _items)
        PlayerCity().DiscardItemQuantityWorldObject(item);
}

Ref<ICommand> PickupMission::CreateFinishCommand()
{
    return MakeRef<PickupMissionFinishCommand>(*this);
}

Ref<ICommand> PickupMission::CreateFailCommand()
{
    return MakeRef<PickupMissionFailCommand>(*this);
}

void PickupMission::Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime)
{
    for (const auto& item : _items)
    {
        PlayerCity().AddItemQuantityWorldObject(item);
        // The handler is stored in the item's own event, so a strong reference would make the item
        // keep itself alive.
        _cargoConnections += item->ExpireRemainTimeChanged.Connect(
            this, [this, cargo = WeakRef<ItemQuantityWorldObject>(item)] { OnItemExpireRemainTimeChanged(cargo.Lock()); });
        _cargoConnections += item->Changed.Connect(this, &PickupMission::OnItemChanged);
        item->SetCanBeAttachedSelf(true);
    }
    AbstractFreerideMission::Start(vehicle, currentTime);
    // Runs over a copy, because an expiring item is erased from _items by its handler. Pieces that
    // do not fit, or all of them without a vehicle, wait at the start place.
    for (const auto& item : std::vector(_items))
        if (!PutItemToVehicle(vehicle, item))
            PlayerCity().AttachItemQuantityWorldObject(item, StartPlace());
}

void PickupMission::Finish(bool completed)
{
    ClearAward();
    // Has to be worked out before the items are discarded and the list cleared. If 1 of 5 pieces
    // expired and the other 4 arrived, the mission can be completed, but the sizes differ and the
    // extra award is cleared.
    const bool isFlawless = completed && IsAllCargoAtDestination() && std::ssize(_items) == _totalItemsCount;
    if (const Ref<IAward> extra = ExtraAward(); extra && !isFlawless)
        extra->Clear();

    _cargoConnections.Clear();
    const auto isOnBoard = HeldBy(Vehicle());
    for (const auto& item : std::vector(_items))
        PlayerCity().DiscardItemQuantityWorldObject(item, completed || !isOnBoard(item));
    _items.clear();
    AbstractFreerideMission::Finish(completed);
}

bool PickupMission::IsAllCargoAtDestination() const
{
    // True for an empty list, so callers that care must also ask IsAllCargoLost or compare the
    // count with the total.
    return std::ranges::all_of(_items, HeldBy(Destination()));
}

// The start place shows only while a piece waiting there would also fit into the vehicle, so it
// disappears when the vehicle is full.
bool PickupMission::IsVisibleStartPlace() const
{
    const Ref<VehicleSaleInfo> vehicle = Vehicle();
    const auto isWaiting = HeldBy(StartPlace());
    return IsActive() && std::ranges::any_of(_items, [&](const auto& item) {
               return isWaiting(item) && vehicle->CanAdd(*item->GetItemQuantity());
           });
}

bool PickupMission::IsVisibleDestination() const
{
    return IsActive() && (_forceVisible || std::ranges::any_of(_items, HeldBy(Vehicle())));
}

bool PickupMission::PutItemToVehicle(const Ref<VehicleSaleInfo>& vehicle, Ref<ItemQuantityWorldObject> item)
{
    if (!vehicle || !vehicle->CanAdd(*item->GetItemQuantity()))
        return false;
    PlayerCity().MoveItemQuantityWorldObject(item, vehicle);
    return true;
}

bool PickupMission::PutItemsToDestination(std::vector<Ref<ItemQuantityWorldObject>> items)
{
    // Each move takes cargo off the vehicle, and the last one would hide the destination before
    // the unloading is done.
    _forceVisible = true;
    for (const auto& item : items)
    {
        item->SetCanBeAttachedSelf(false);
        PlayerCity().MoveItemQuantityWorldObject(item, Destination());
    }
    if (!items.empty())
    {
        _deliveredItemCount += std::ssize(items);
        DeliveredItemCountChanged.Raise(this, _deliveredItemCount);
    }
    // The share is measured against the original total, so expired cargo is never paid: 4 pieces
    // delivered out of 5 earn 4 of 5 shares.
    PayShare(std::ssize(items), _totalItemsCount);
    _forceVisible = false;
    // Comes after the flag is reset, so that the places are refreshed against the real load.
    RefreshPlaces();
    return true;
}

std::optional<Vector3g> PickupMission::TargetPosition() const
{
    // A loaded vehicle goes to the destination, which is also the answer while the mission is
    // inactive. An empty one goes to the first waiting piece, or has no target if none waits.
    if (!IsActive() || Vehicle()->GoodsCapacity() != 0)
        return PositionOf(Destination());
    const std::vector<Vector3g> waiting = WaitingCargoPositions();
    return waiting.empty() ? std::nullopt : std::optional(waiting.front());
}

/// The pieces that have fallen off, then the start place if some are still there.
std::vector<Vector3g> PickupMission::WaitingCargoPositions() const
{
    std::vector<Vector3g> positions;
    for (const auto& item : _items)
        if (!item->IsAttached())
            positions.push_back(item->Position());
    // Added once, however many pieces are still there. A match also proves that the start place is
    // not null.
    if (std::ranges::any_of(_items, HeldBy(StartPlace())))
        positions.push_back(StartPlace()->Position());
    return positions;
}

void PickupMission::RefreshPlaces()
{
    for (const Ref<ParkingPlace>& place : {StartPlace(), Destination()})
        if (place)
            place->Change();
}

void PickupMission::OnItemChanged()
{
    // Items already report changes while Start is setting them up, and these must not move the
    // navigation before the mission runs.
    if (GetMissionState() != MissionState::InProgress)
        return;
    if (const Ref<VehicleSaleInfo> vehicle = Vehicle(); vehicle && vehicle->GoodsCapacity() != 0)
        PlayerCity().SetPossibleNavigationTarget(TargetPosition());
    else
        PlayerCity().SetPossibleNavigationTargets(WaitingCargoPositions());
    RefreshPlaces();
}

void PickupMission::OnItemExpireRemainTimeChanged(const Ref<ItemQuantityWorldObject>& item)
{
    // An item that is no longer in the list was handled before, so its expiry is reported once.
    if (item->ExpireRemainTime() > 0 || std::erase(_items, item) == 0)
        return;
    OnItemChanged();
    // Raised after the erase, so that the commands checking again see the shortened list.
    ItemExpired.Raise();
}
}
