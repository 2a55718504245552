/*
 * Tracks a piece of cargo in the world and decides when a vehicle may take it. While it has no
 * holder, UpdateTime adds up the time it lies free and ExpireRemainTime subtracts that from the
 * limit; a holder stops the clock and makes the remaining time infinite. Expiry only shows as a
 * remaining time of zero: the object does not remove itself.
 */
#include "economy/player/items/ItemQuantityWorldObject.h"

#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(ItemQuantityWorldObject, AbstractEntity, IWorldObject)
{
    // _canBeAttachedSelf is not among the saved fields, so it has to be set again after loading.
    type.FullName("Autoryn.Economy.Items.ItemQuantityWorldObject")
        .Saved("0", "Position", &ItemQuantityWorldObject::_position)
        .Saved("1", "Angle", &ItemQuantityWorldObject::_angle)
        .Saved("2", "ItemQuantity", &ItemQuantityWorldObject::_itemQuantity)
        .Saved("3", "VehicleSlot", &ItemQuantityWorldObject::_vehicleSlot)
        .Saved("4", "_detachedTime", &ItemQuantityWorldObject::_detachedTime)
        .Saved("5", "DetachTimeLimit", &ItemQuantityWorldObject::_detachTimeLimit)
        .Saved("6", "_owner", &ItemQuantityWorldObject::_owner)
        .Saved("7", "Id", &ItemQuantityWorldObject::_id);
}

AUTORYN_DESCRIBE(ItemQuantityWorldObjectInfo)
{
    type.FullName("Autoryn.Economy.Items.ItemQuantityWorldObjectInfo")
        .Saved("0", "Id", &ItemQuantityWorldObjectInfo::Id)
        .Saved("1", "ItemType", &ItemQuantityWorldObjectInfo::ItemType)
        .Saved("2", "Quantity", &ItemQuantityWorldObjectInfo::Quantity)
        .Saved("3", "Position", &ItemQuantityWorldObjectInfo::Position)
        .Saved("4", "YRotation", &ItemQuantityWorldObjectInfo::YRotation);
}

ItemQuantityWorldObject::ItemQuantityWorldObject(Ref<ItemQuantity> quantity, const Ref<IItemQuantityHolder>& owner)
    : _itemQuantity(std::move(quantity)), _owner(owner)
{
}

void ItemQuantityWorldObject::SetOwner(const Ref<IItemQuantityHolder>& owner)
{
    // The clock restarts at pick-up and stands still while the cargo is carried, so cargo that is
    // dropped again has its full limit. Setting the present holder again changes nothing.
    if (owner && owner != _owner)
        _detachedTime = 0.0f;
    _owner = owner;
}

void ItemQuantityWorldObject::SetCanBeAttachedSelf(bool canBeAttached)
{
    // The flag is stored before the event, so a listener that reads it sees the new value.
    if (std::exchange(_canBeAttachedSelf, canBeAttached) != canBeAttached)
        CanBeAttachedChanged.Raise(canBeAttached);
}

bool ItemQuantityWorldObject::IsEnabledForVehicle(const VehicleSaleInfo& vehicle) const
{
    return vehicle.GetVehicleKind() == VehicleKind::Pickup;
}

bool ItemQuantityWorldObject::CanBeAttached(const VehicleSaleInfo& vehicle) const
{
    // The tests stop at the first that fails, so the vehicle is asked about room only when it is a
    // pickup in freeride. The last one keeps cargo from being taken off its present holder.
    return _canBeAttachedSelf && IsEnabledForVehicle(vehicle) && GameInfo::InFreeride() && vehicle.CanAdd(*_itemQuantity) &&
           !IsAttached();
}

float ItemQuantityWorldObject::ExpireRemainTime() const
{
    // With a limit of 60 and 45 seconds elapsed, 15 remain; after 70 the result is 0. The limit
    // starts at 0, so free cargo has no time left until one is set.
    if (!IsAttached() && _detachTimeLimit < std::numeric_limits<float>::max())
        return std::max(0.0f, _detachTimeLimit - _detachedTime);
    return std::numeric_limits<float>::infinity();
}

bool ItemQuantityWorldObject::IsPaused() const
{
    return !GameInfo::IsPlaying();
}

void ItemQuantityWorldObject::UpdateTime(float deltaTime)
{
    if (IsAttached() || IsPaused() || IsWatchedByPlayer())
        return;

    const float before = ExpireRemainTime();
    _detachedTime += deltaTime;
    // A positive step raises the event even when the remaining time stays the same, as it does
    // without a limit or after expiry.
    if (deltaTime > 0.0f || ExpireRemainTime() != before)
        ExpireRemainTimeChanged.Raise();
}

bool ItemQuantityWorldObject::IsWatchedByPlayer() const
{
    const Player& player = CurrentPlayer();
    const auto vehicle = player.GetGarage()->SelectedVehicleInfo();
    // Distances are compared squared: offsets of 9 and 12 on two axes give 81 + 144 = 225, which
    // is just not near enough.
    if (vehicle && Vector3g::DistanceSquared(vehicle->Position(), _position) < FreezeSquaredDistance)
        return true;
    // A navigation target on the cargo also holds the clock, however far away the vehicle is.
    const auto& target = player.GetCity()->PlayerNavigationTarget();
    return target && Vector3g::DistanceSquared(*target, _position) < 1.0f;
}

void ItemQuantityWorldObject::CollectChildren(EntityList& children) const
{
    children.Add(_itemQuantity);
}

// The id keeps tenths of a position unit, so two infos of one type lying closer than that can
// share an id. The count is not part of it.
ItemQuantityWorldObjectInfo::ItemQuantityWorldObjectInfo(Economy::ItemType type, int64_t count, Vector3g position)
    : ItemQuantityWorldObjectInfo(
          fmt::format("{}_{}_{}_{}", type, ToInt(position.X * 10.0f), ToInt(position.Y * 10.0f), ToInt(position.Z * 10.0f)), type,
          count, position)
{
}

ItemQuantityWorldObjectInfo::ItemQuantityWorldObjectInfo(std::string id, Economy::ItemType type, int64_t count, Vector3g position,
                                                         float yRotation)
    : Id(std::move(id)), ItemType(type), Quantity(count), Position(position), YRotation(yRotation)
{
}
}
