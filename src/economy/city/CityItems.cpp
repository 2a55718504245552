// The city's loose items: cargo and garbage.

#include "economy/city/City.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/missions/generation/MissionPackGenerator.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace Autoryn::Economy
{
namespace
{
// Both limits are inclusive: a point exactly 15 metres from the vehicle is refused.
constexpr float MinGarbageDistanceToVehicle = 15; // Metres
constexpr float MinGarbageDistanceToGarbage = 5;

Global<std::vector<ItemQuantityWorldObjectInfo>> garbageInfos;
// Shared by the garbage and the expiry limits, so the items laid out by GenerateGarbage draw their
// limits from its seeded sequence too.
Global<Random> itemRandom;

ItemType TypeOfItem(const Ref<ItemQuantityWorldObject>& item)
{
    return item->GetItemQuantity()->GetItemType();
}
}

std::vector<ItemQuantityWorldObjectInfo>& City::GarbageInfos()
{
    // A load that leaves the list empty is tried again at the next call. Callers get the cached
    // list itself, so whoever wants to reorder it needs a copy.
    if (garbageInfos->empty())
        ResourcePersistanceService().TryLoad("garbage_bugs", *garbageInfos);
    return *garbageInfos;
}

City::ItemObjects City::GetItemsByOwner(const Ref<IItemQuantityHolder>& owner) const
{
    ItemObjects items = _itemQuantityObjects;
    // A null owner selects the items that lie free.
    std::erase_if(items, [&](const auto& item) { return item->Owner() != owner; });
    // Stable, so items of one type keep the order in which they joined the city.
    std::ranges::stable_sort(items, {}, TypeOfItem);
    return items;
}

City::ItemObjects City::GetGarbage() const
{
    ItemObjects items = _itemQuantityObjects;
    std::erase_if(items, [](const auto& item) { return TypeOfItem(item) != ItemType::Garbage; });
    return items;
}

void City::AddItemQuantityWorldObject(Ref<ItemQuantityWorldObject> item)
{
    item->Register(EntityContainer::Instance());
    item->Initialize();
    _itemQuantityObjects.push_back(item);
    // With a limit of 60 seconds, a draw of 0.25 gives 1.25 * 60 = 75 seconds. The spread keeps
    // items dropped together from all vanishing at once.
    item->SetDetachTimeLimit(static_cast<float>(itemRandom->NextDouble() + 1) * _worldObjectExpireTimeLimit);
    WatchExpiry(item);
    ItemQuantityWorldObjectAdded.Raise(item);
}

void City::RemoveItemQuantityWorldObject(Ref<ItemQuantityWorldObject> item)
{
    // A second removal of the same item ends here, without events.
    if (std::erase(_itemQuantityObjects, item) == 0)
        return;
    // The watch goes before the item is uninitialised, so nothing the item reports on its way out
    // can start another removal. Listeners of the event below still get an initialised, registered
    // item.
    _expiryWatches.erase(item.Get());
    ItemQuantityWorldObjectRemoved.Raise(item);
    item->Uninitialize();
    item->Unregister(EntityContainer::Instance());
}

void City::WatchExpiry(const Ref<ItemQuantityWorldObject>& item)
{
    // The handler hangs on the item's own event, where a strong reference would keep the item
    // alive for good. Assigning by key also replaces an earlier watch, so an item has one at most.
    _expiryWatches[item.Get()] =
        item->ExpireRemainTimeChanged.Connect(this, [this, watched = WeakRef<ItemQuantityWorldObject>(item)] {
            if (watched->ExpireRemainTime() <= 0)
                RemoveItemQuantityWorldObject(watched.Lock());
        });
}

void City::AttachItemQuantityWorldObject(Ref<ItemQuantityWorldObject> item, Ref<IItemQuantityHolder> owner, bool raiseEvent)
{
    if (item->IsAttached())
        return;
    // The owner must not be null. It is set before GetItemsByOwner runs, or the new item would be
    // missing from the arrangement.
    item->SetOwner(owner);
    // Silently, or the cargo hook would make a second object.
    if (const auto vehicle = As<VehicleSaleInfo>(owner))
        vehicle->Add(*item->GetItemQuantity(), false);
    owner->ArrangeItems(GetItemsByOwner(owner));
    // The flag governs only this call to the holder; the item and the city report their change
    // either way.
    if (raiseEvent)
        owner->AttachItemQuantityWorldObject(item);
    item->Change();
    Change();
}

void City::DetachItemQuantityWorldObject(Ref<ItemQuantityWorldObject> item, bool raiseEvent)
{
    // Held here because SetOwner(nullptr) makes the item forget the holder, which is still to be
    // told.
    const Ref<IItemQuantityHolder> owner = item->Owner();
    if (!owner)
        return;
    // Silent as well: the ItemRemoved hook in WatchCargo would otherwise remove an object from the
    // city, while a detached item is meant to stay in it.
    if (const auto vehicle = As<VehicleSaleInfo>(owner))
        vehicle->Remove(*item->GetItemQuantity(), false);
    item->SetOwner(nullptr);
    if (raiseEvent)
        owner->DettachItemQuantityWorldObject(item);
    item->Change();
    Change();
}

void City::MoveItemQuantityWorldObject(Ref<ItemQuantityWorldObject> item, Ref<IItemQuantityHolder> owner)
{
    // Has to come first, as attaching ignores an item that still has a holder.
    DetachItemQuantityWorldObject(item);
    AttachItemQuantityWorldObject(std::move(item), std::move(owner));
}

void City::DiscardItemQuantityWorldObject(Ref<ItemQuantityWorldObject> item, bool raiseEvent)
{
    // RemoveItemQuantityWorldObject does not touch the holder, so without this step a vehicle
    // would keep the quantity in its inventory.
    DetachItemQuantityWorldObject(item, raiseEvent);
    RemoveItemQuantityWorldObject(std::move(item));
}

void City::DiscardVehicleItems()
{
    // Walks a copy, since discarding erases from the list. Items with other holders stay.
    for (const auto& item : ItemObjects(_itemQuantityObjects))
        if (Is<VehicleSaleInfo>(item->Owner()))
            DiscardItemQuantityWorldObject(item);
}

/// Gives each piece of cargo that enters the truck through its inventory an object, and takes it away again.
void City::WatchCargo(const Ref<VehicleSaleInfo>& vehicle)
{
    VehicleSaleInfo* truck = vehicle.Get(); // Alive whenever its own events are raised
    _connections += truck->ItemAdded.Connect(this, [this, truck](const Ref<ItemQuantity>& quantity) {
        // The object is created with its owner already set. Going through
        // AttachItemQuantityWorldObject would add the quantity to the truck a second time.
        AddItemQuantityWorldObject(MakeRef<ItemQuantityWorldObject>(quantity, truck));
        truck->ArrangeItems(GetItemsByOwner(truck));
    });
    _connections += truck->ItemRemoved.Connect(this, [this, truck](const Ref<ItemQuantity>& quantity) {
        const ItemObjects carried = GetItemsByOwner(truck);
        // Matches by type alone, not by amount: of two objects of one type, the one that joined
        // the city first goes.
        if (const auto item = std::ranges::find(carried, quantity->GetItemType(), TypeOfItem); item != carried.end())
            RemoveItemQuantityWorldObject(*item);
        truck->ArrangeItems(GetItemsByOwner(truck));
    });
}

void City::GenerateGarbage(const IMission& mission)
{
    const Ref<VehicleSaleInfo> vehicle = CurrentPlayer().GetGarage()->SelectedVehicleInfo();
    const int maxCount = _globalVariables.GarbageMaxCount();
    if (!vehicle || maxCount <= 0)
        return;

    // The seed comes from the mission's id and its count of completions, so a retry after a
    // failure shuffles the same points into the same order, while a completed mission gets a new
    // seed next time.
    const ScopedSeed seeded(*itemRandom, MissionPackGenerator::SeedOf(mission.Id(), mission.CompleteCount()));
    // A failure here must not disturb the start of the mission.
    Guarded([&] {
        // Copied, so that shuffling and cutting leave the cached list whole.
        std::vector<ItemQuantityWorldObjectInfo> points = GarbageInfos();
        itemRandom->Shuffle(points);
        // The limit counts the points looked at, so a blocked one is not made up for.
        points.resize(std::min(points.size(), static_cast<size_t>(maxCount)));
        // With 40 points and a limit of 5, five points are looked at; if two are blocked, three
        // pieces appear.
        for (const ItemQuantityWorldObjectInfo& point : points)
        {
            const auto blocks = [&](const Ref<ItemQuantityWorldObject>& garbage) {
                return garbage->Id() == point.Id ||
                       Vector3g::Distance(garbage->Position(), point.Position) <= MinGarbageDistanceToGarbage;
            };
            // The garbage is read afresh for each point, so pieces laid earlier in this loop
            // count: of two points 4 metres apart, only the first gets one.
            if (Vector3g::Distance(vehicle->Position(), point.Position) <= MinGarbageDistanceToVehicle ||
                std::ranges::any_of(GetGarbage(), blocks))
                continue;
            const auto garbage = MakeRef<ItemQuantityWorldObject>(MakeRef<ItemQuantity>(point.ItemType, point.Quantity));
            // Id, position and flag are set before the item is added, because adding announces it
            // to listeners.
            garbage->SetId(point.Id);
            garbage->SetPosition(point.Position);
            garbage->SetCanBeAttachedSelf(true);
            AddItemQuantityWorldObject(garbage);
        }
    });
}
}
