/*
 * Models a delivery as a limited storage of required items that starts out full. Whether the
 * mission can start depends on the player's inventory: the requirements are merged into counts per
 * type and compared with what the player owns. Once initialized, the mission passes the storage's
 * events on as its own, and an interaction with an item moves one unit from the selected vehicle
 * into the storage.
 */
#include "economy/missions/kinds/DeliveryMission.h"

#include "economy/core/Relay.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/MissionCommands.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/IAward.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(DeliveryMission, AbstractFreerideMission, AbstractMission, IMission)
{
    DescribeProgress(type.FullName("Autoryn.Economy.Missions.DeliveryMission"), "hjgilmn3fe");
}

namespace
{
/// Looks at the inventory alone, and starts without a vehicle: that is busy with the tour.
class DeliveryMissionStartCommand : public MissionStartCommand
{
public:
    using MissionStartCommand::MissionStartCommand;

protected:
    void SubscribeEvents() override { RecheckOn(CurrentPlayer().Inventory()->Changed); }

    Ref<ICommandData> InternalCanExecute() override
    {
        DeliveryMission::ItemCounts requirements;
        DeliveryMission::MergeRequirements(requirements, *Mission<DeliveryMission>().RequiredItems());
        return DeliveryMission::CheckInventory(requirements);
    }

    void Run(AbstractMission& mission) override
    {
        // The start is queued, and the tour may have ended in the meantime.
        if (mission.GetMissionState() == MissionState::Open)
            MissionStartCommand::Run(mission);
    }
};
}

void DeliveryMission::MergeRequirements(ItemCounts& total, const Requirements& source)
{
    // A type seen for the first time starts from zero, so several deliveries can be merged into
    // one total: 2 of a type from one and 3 from the next give 5.
    for (const auto& [type, entry] : source.Items())
        total[type] += entry->Quantity();
}

// Stops at the first shortage in map order. With 5 required and 3 owned, the data carries 2
// missing and 5 required.
Ref<ICommandData> DeliveryMission::CheckInventory(const ItemCounts& requirements)
{
    for (const auto& [type, required] : requirements)
        if (const int64_t owned = CurrentPlayer().Inventory()->CountOf(type); owned < required)
            return MakeRef<ItemQuantityCommandData>(CommandStatus::NotEnoughItems, type, required - owned, required);
    // An empty map has no first element to read, so no requirements yield ItemType::None with a
    // count of 0 and still pass.
    const auto [type, count] = requirements.empty() ? ItemCounts::value_type(ItemType::None, 0) : *requirements.begin();
    return MakeRef<ItemQuantityCommandData>(CommandStatus::RequiredOk, type, count);
}

// Delegates with an empty list so that _requiredItems exists here too; the storage methods forward
// to it without a null check.
DeliveryMission::DeliveryMission() : DeliveryMission(nullptr, nullptr, {}) {}

// The same quantity is passed as both count and limit, so nothing more can be put in until
// something has been taken out.
DeliveryMission::DeliveryMission(const Ref<ParkingPlace>& start, const Ref<ParkingPlace>& destination,
                                 const ItemQuantities& requiredItems, MissionTerms terms)
    : AbstractFreerideMission(std::move(terms), start, destination)
{
    std::vector<Ref<ItemLimitedQuantity>> entries;
    for (const Ref<ItemQuantity>& item : requiredItems)
        entries.push_back(MakeRef<ItemLimitedQuantity>(item->GetItemType(), item->Quantity(), item->Quantity()));
    _requiredItems = MakeRef<Requirements>(entries);
}

void DeliveryMission::CollectChildren(EntityList& children) const
{
    AbstractFreerideMission::CollectChildren(children);
    children.Add(_requiredItems);
}

void DeliveryMission::OnInitialize()
{
    AbstractFreerideMission::OnInitialize();
    _requiredItems->Initialize();
    _connections += Relay(_requiredItems->ItemAdded, ItemAdded);
    _connections += Relay(_requiredItems->ItemRemoved, ItemRemoved);
    // A null source makes PutInStorage fall back to the selected vehicle.
    _connections += _requiredItems->ItemInteracted.Connect(this, [this](const Ref<ItemQuantity>& item) {
        PutInStorage(*item, nullptr, 1);
        ItemInteracted.Raise(item);
    });
    ListAtDestination();
}

void DeliveryMission::OnUninitialize()
{
    AbstractFreerideMission::OnUninitialize();
    _requiredItems->Uninitialize();
}

Ref<ICommand> DeliveryMission::CreateStartCommand()
{
    return MakeRef<DeliveryMissionStartCommand>(*this);
}

// A single pizza entry is enough to make the whole delivery a pizza delivery, whatever else it
// holds.
FreerideMissionType DeliveryMission::GetFreerideMissionType() const
{
    return _requiredItems->Items().contains(ItemType::Pizza) ? FreerideMissionType::Pizza : FreerideMissionType::Delivery;
}

bool DeliveryMission::PutInStorage(const IItem& item, Ref<IItemStorage> from, int itemCount)
{
    if (!from)
        from = CurrentPlayer().GetGarage()->SelectedVehicleInfo();
    const ItemType type = item.GetItemType();
    // The order matters: the source is counted first, and it loses items only after the storage
    // has accepted them. A refused Add therefore leaves the source as it was.
    return from && from->CountOf(type) >= itemCount && _requiredItems->Add(type, itemCount) && from->Remove(type, itemCount);
}
}
