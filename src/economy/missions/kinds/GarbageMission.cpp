/*
 * Runs a collecting job in which garbage goes from the street into the truck and from there to the
 * start place, which is also the destination. Start listens to the truck's attach and detach
 * events, and each of them recomputes where navigation points. Unloading discards the objects,
 * raises the delivered count and pays a share; the count's event makes the finish command check
 * itself again. Selecting the mission makes the city's garbage collectable, and deselecting it
 * reverses that.
 */
#include "economy/missions/kinds/GarbageMission.h"

#include "economy/city/City.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/MissionCommands.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/IAward.h"
#include "economy/player/items/ItemManager.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(GarbageMission, AbstractFreerideMission, AbstractMission, IMission)
{
    DescribeProgress(type.FullName("Autoryn.Economy.Missions.GarbageMission"), "hjgilmn3fe");
}

namespace
{
class GarbageMissionFinishCommand : public MissionFinishCommand
{
public:
    using MissionFinishCommand::MissionFinishCommand;

protected:
    void SubscribeEvents() override
    {
        MissionFinishCommand::SubscribeEvents();
        // The result depends on the delivered count, so without this the command would miss the
        // unloading that reaches the requirement.
        RecheckOn(Mission<GarbageMission>().DeliveredItemCountChanged);
    }

    // Enough garbage outweighs being late or canceled. With 5 of 5 delivered, a late mission gives
    // Ok; with 3 of 5 it returns the base's late result, and with 3 of 5 in time it gives Error
    // even though the base agreed.
    Ref<ICommandData> InternalCanExecute() override
    {
        const Ref<ICommandData> data = MissionFinishCommand::InternalCanExecute();
        const bool isLateOrCanceled = IsLateOrCanceled(*data);
        if (Mission<GarbageMission>().IsEnoughDelivered() && (data->IsOk() || isLateOrCanceled))
            return CommandData::Ok();
        return isLateOrCanceled ? data : CommandData::GetData(CommandStatus::Error);
    }
};

class GarbageMissionFailCommand : public MissionFailCommand
{
public:
    using MissionFailCommand::MissionFailCommand;

protected:
    Ref<ICommandData> InternalCanExecute() override
    {
        // Once enough is delivered, the base conditions for failing are not consulted.
        return Mission<GarbageMission>().IsEnoughDelivered() ? FailCommandData::Ok() : MissionFailCommand::InternalCanExecute();
    }
};

City& PlayerCity()
{
    return *CurrentPlayer().GetCity();
}

// Acts on all garbage of the player's city, not on a set owned by the mission.
void SetGarbageCollectable(bool isCollectable)
{
    for (const auto& garbage : PlayerCity().GetGarbage())
    {
        garbage->SetCanBeAttachedSelf(isCollectable);
        garbage->Change();
    }
}
}

GarbageMission::GarbageMission() : AbstractFreerideMission({}) {}

GarbageMission::GarbageMission(int64_t requiredItemCount, const Ref<ParkingPlace>& start, MissionTerms terms)
    : AbstractFreerideMission(std::move(terms), start), _requiredItemCount(requiredItemCount)
{
}

void GarbageMission::OnUninitialize()
{
    _vehicleConnections.Clear();
    AbstractFreerideMission::OnUninitialize();
}

Ref<ICommand> GarbageMission::CreateFinishCommand()
{
    return MakeRef<GarbageMissionFinishCommand>(*this);
}

Ref<ICommand> GarbageMission::CreateFailCommand()
{
    return MakeRef<GarbageMissionFailCommand>(*this);
}

void GarbageMission::OnSelect()
{
    SetGarbageCollectable(true);
}

void GarbageMission::OnDeselect()
{
    SetGarbageCollectable(false);
}

void GarbageMission::Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime)
{
    AbstractFreerideMission::Start(vehicle, currentTime);
    if (const Ref<VehicleSaleInfo> truck = Vehicle())
    {
        _vehicleConnections += truck->ItemAttached.Connect(this, &GarbageMission::UpdateNavigation);
        _vehicleConnections += truck->ItemDettached.Connect(this, &GarbageMission::UpdateNavigation);
    }
    // No attach event has arrived yet, so the first targets have to be set by hand.
    UpdateNavigation();
}

void GarbageMission::Finish(bool completed)
{
    // The unloadings have already paid their shares, so the award is emptied before the base class
    // finishes the mission.
    ClearAward();
    _vehicleConnections.Clear();
    AbstractFreerideMission::Finish(completed);
}

std::optional<Vector3g> GarbageMission::TargetPosition() const
{
    // GoodsCapacity is the current load. An active mission with an empty truck has no single
    // target, as the garbage lies scattered; otherwise the target is the start place. The vehicle
    // is not touched while the mission is inactive.
    return IsActive() && Vehicle()->GoodsCapacity() == 0 ? std::nullopt : PositionOf(StartPlace());
}

void GarbageMission::SetDeliveredItemCount(int64_t count)
{
    // std::exchange stores the new count and returns the old one, so setting the same value again
    // raises no event.
    if (std::exchange(_deliveredItemCount, count) != count)
        DeliveredItemCountChanged.Raise(this, count);
}

bool GarbageMission::IsVisibleDestination() const
{
    return IsActive() && (_parking || Vehicle()->CountOf(ItemType::Garbage) > 0);
}

bool GarbageMission::PutItemToVehicle(Ref<ItemQuantityWorldObject> item)
{
    const Ref<VehicleSaleInfo> truck = Vehicle();
    if (!truck || !truck->CanAdd(*item->GetItemQuantity()))
    {
        Change();
        return false;
    }
    PlayerCity().MoveItemQuantityWorldObject(item, truck);
    return true;
}

// Counts objects, not their quantities: three objects add 3 to the delivered count and, with 10
// required, pay 3 of 10 shares. _parking stays set throughout, because moving the garbage out
// empties the truck and would otherwise hide the destination halfway.
bool GarbageMission::PutItemsToDestination(std::vector<Ref<ItemQuantityWorldObject>> items)
{
    _parking = true;
    for (const auto& item : items)
    {
        item->SetCanBeAttachedSelf(false);
        PlayerCity().MoveItemQuantityWorldObject(item, Destination());
    }
    for (const auto& item : items)
        PlayerCity().DiscardItemQuantityWorldObject(item);
    UpdateNavigation();
    SetDeliveredItemCount(_deliveredItemCount + std::ssize(items));
    PayShare(std::ssize(items), _requiredItemCount);
    _parking = false;
    Change();
    return true;
}

void GarbageMission::UpdateNavigation()
{
    const Ref<VehicleSaleInfo> truck = Vehicle();
    if (GetMissionState() != MissionState::InProgress || !truck)
        return;

    const int64_t carried = truck->CountOf(ItemType::Garbage);
    // Counts the load as if it were delivered: with 10 required, 6 delivered and 4 aboard, the
    // truck is sent back. After the requirement is met this stays false, so from then on only a
    // full truck is sent back.
    const bool hasEnough = !IsEnoughDelivered() && _deliveredItemCount + carried >= _requiredItemCount;
    // Compares the space taken by the garbage with the truck's maximum: 5 pieces of capacity 2
    // fill a truck of 10.
    const bool isFull =
        static_cast<uint64_t>(carried) * ItemManager::GetItem(ItemType::Garbage)->Capacity() >= truck->GoodsMaxCapacity();
    if (hasEnough || isFull)
        PlayerCity().SetPossibleNavigationTarget(TargetPosition());
    else
    {
        std::vector<Vector3g> positions;
        for (const auto& garbage : PlayerCity().GetGarbage())
            if (!garbage->IsAttached())
                positions.push_back(garbage->Position());
        PlayerCity().SetPossibleNavigationTargets(std::move(positions));
    }
    // The destination's visibility depends on the load, which may just have changed.
    if (const Ref<ParkingPlace> destination = Destination())
        destination->Change();
}
}
