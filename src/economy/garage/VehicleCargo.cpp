/*
 * Moves goods and people in and out of the vehicle's inventory under two separate limits. Each
 * move is checked against the capacities first, then made in the inventory, and announced only if
 * both succeed. Arranging the load and reporting distance travelled only update state and raise
 * events.
 */
#include "economy/garage/VehicleSaleInfo.h"

#include "economy/core/GameInfo.h"

namespace Autoryn::Economy
{
namespace
{
struct Space
{
    uint64_t Goods = 0;
    uint64_t Humans = 0;
};

Space SpaceOf(const ItemQuantities& items)
{
    Space space;
    for (const auto& item : items)
    {
        space.Goods += item->Capacity();
        space.Humans += item->HumanCapacity();
    }
    return space;
}
}

// Both limits must hold, and filling up exactly is allowed: with 8 of 10 goods on board an item of
// 2 fits, one of 3 does not.
bool VehicleSaleInfo::CanAdd(const ItemQuantity& item) const
{
    return GoodsCapacity() + item.Capacity() <= GoodsMaxCapacity() &&
           HumansCapacity() + item.HumanCapacity() <= HumansMaxCapacity();
}

bool VehicleSaleInfo::CanRemove(const ItemQuantities& items) const
{
    const Space space = SpaceOf(items);
    return CanRemove(space.Goods, space.Humans);
}

// With 5 on board and room for 10, taking 6 gives 2^64 - 1, which is above 10, so the answer is
// false.
bool VehicleSaleInfo::CanRemove(uint64_t itemsCapacity, uint64_t itemsHumanCapacity) const
{
    // Taking more than is on board wraps around, and so fails too.
    return GoodsCapacity() - itemsCapacity <= GoodsMaxCapacity() && HumansCapacity() - itemsHumanCapacity <= HumansMaxCapacity();
}

bool VehicleSaleInfo::Add(const ItemQuantity& item, bool raiseEvent)
{
    const Ref<ItemQuantity> moved = item.Clone(); // The item may be the inventory's own entry
    if (!CanAdd(*moved) || !_inventory->Add(*moved))
        return false;
    OnCargoMoved(moved, raiseEvent ? &ItemAdded : nullptr);
    return true;
}

bool VehicleSaleInfo::Remove(const ItemQuantity& item, bool raiseEvent)
{
    const Ref<ItemQuantity> moved = item.Clone();
    if (!CanRemove(*moved) || !_inventory->Remove(*moved))
        return false;
    OnCargoMoved(moved, raiseEvent ? &ItemRemoved : nullptr);
    return true;
}

void VehicleSaleInfo::OnCargoMoved(const Ref<ItemQuantity>& item, const Event<Ref<ItemQuantity>>* event)
{
    // An item that takes no room is still moved, but neither Change nor the item event is raised
    // for it.
    if (item->Capacity() == 0 && item->HumanCapacity() == 0)
        return;
    Change();
    if (event)
        event->Raise(item);
}

bool VehicleSaleInfo::RemoveAll(ItemQuantities items)
{
    // Measured before the items are moved into the inventory call, since the list cannot be relied
    // on afterwards. Unlike Remove, this raises no event per item.
    const Space space = SpaceOf(items);
    if (!CanRemove(space.Goods, space.Humans) || !_inventory->RemoveAll(std::move(items)))
        return false;
    if (space.Goods != 0 || space.Humans != 0)
        Change();
    return true;
}

Connection VehicleSaleInfo::RegisterChangeAction(ItemType type, ChangeAction action)
{
    return _inventory->RegisterChangeAction(type, std::move(action));
}

void VehicleSaleInfo::ArrangeItems(const std::vector<Ref<ItemQuantityWorldObject>>& objects)
{
    const auto arranged = objects; // Listeners may change the caller's list
    // Slots follow the list order from 0, and the common event waits until every object has its
    // slot.
    int slot = 0;
    for (const auto& object : arranged)
    {
        object->SetVehicleSlot(slot++);
        object->Change();
    }
    ItemsArranged.Raise(arranged);
}

void VehicleSaleInfo::DistanceTravelled(Vector3g position, float angle, float distance)
{
    if (!GameInfo::IsInGame())
        return;
    // The position is set first, so listeners to the distance read where the vehicle now is.
    SetPosition(position, angle);
    TravelledDistanceChanged.Raise(distance);
}
}
