#pragma once

#include "economy/core/Capabilities.h"
#include "economy/player/items/ItemQuantity.h"

namespace Autoryn::Economy
{
class ItemQuantityWorldObject;
class VehicleSaleInfo;

/// Carries pieces of cargo that are visible in the world.
class IItemQuantityHolder : public virtual IEntity
{
public:
    Event<Ref<ItemQuantityWorldObject>> ItemAttached;
    Event<Ref<ItemQuantityWorldObject>> ItemDettached;
    Event<std::vector<Ref<ItemQuantityWorldObject>>> ItemsArranged;

    /// These two only announce it: the object itself records its holder.
    virtual void AttachItemQuantityWorldObject(const Ref<ItemQuantityWorldObject>& object) { ItemAttached.Raise(object); }
    virtual void DettachItemQuantityWorldObject(const Ref<ItemQuantityWorldObject>& object) { ItemDettached.Raise(object); }
    virtual void ArrangeItems(const std::vector<Ref<ItemQuantityWorldObject>>& objects) = 0;
};

/// A piece of cargo that lies in the city, where it expires, or is carried by a holder.
class ItemQuantityWorldObject : public AbstractEntity,
                                public IWorldObject,
                                public ITimeDependent,
                                public IChangable,
                                public IExpiring
{
public:
    AUTORYN_REFLECTED(ItemQuantityWorldObject);

    /// The expiry clock holds while the player's vehicle is within 15 m.
    static constexpr float FreezeSquaredDistance = 225.0f;

    Event<bool> CanBeAttachedChanged;

    ItemQuantityWorldObject() = default;
    explicit ItemQuantityWorldObject(Ref<ItemQuantity> quantity, const Ref<IItemQuantityHolder>& owner = nullptr);

    const Ref<ItemQuantity>& GetItemQuantity() const { return _itemQuantity; }

    Ref<IItemQuantityHolder> Owner() const { return _owner.Lock(); }
    /// A new holder restarts the expiry clock; none keeps it.
    void SetOwner(const Ref<IItemQuantityHolder>& owner);
    bool IsAttached() const { return static_cast<bool>(_owner); }
    int VehicleSlot() const { return _vehicleSlot; }
    void SetVehicleSlot(int slot) { _vehicleSlot = slot; }

    /// Whether it may be picked up at all.
    bool CanBeAttachedSelf() const { return _canBeAttachedSelf; }
    void SetCanBeAttachedSelf(bool canBeAttached);
    bool IsEnabledForVehicle(const VehicleSaleInfo& vehicle) const;
    bool CanBeAttached(const VehicleSaleInfo& vehicle) const;

    /// Seconds that it may lie free; the largest float means no limit.
    float DetachTimeLimit() const { return _detachTimeLimit; }
    void SetDetachTimeLimit(float seconds) { _detachTimeLimit = seconds; }
    float ExpireRemainTime() const override;
    bool IsPaused() const;
    void UpdateTime(float deltaTime) override;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override { Children().Initialize(); }
    void OnUninitialize() override { Children().Uninitialize(); }

private:
    bool IsWatchedByPlayer() const;

    Ref<ItemQuantity> _itemQuantity;
    WeakRef<IItemQuantityHolder> _owner;
    int _vehicleSlot = 0;
    float _detachedTime = 0.0f; // Seconds
    float _detachTimeLimit = 0.0f;
    bool _canBeAttachedSelf = false;
};

/// Describes a piece of cargo to be placed.
struct ItemQuantityWorldObjectInfo
{
    AUTORYN_REFLECTED(ItemQuantityWorldObjectInfo);

    ItemQuantityWorldObjectInfo() = default;
    /// Makes the id from the type and the position.
    ItemQuantityWorldObjectInfo(Economy::ItemType type, int64_t count, Vector3g position);
    ItemQuantityWorldObjectInfo(std::string id, Economy::ItemType type, int64_t count, Vector3g position, float yRotation = 0.0f);

    std::string Id;
    Economy::ItemType ItemType = Economy::ItemType::None;
    int64_t Quantity = 0;
    Vector3g Position;
    float YRotation = 0.0f;
};
}
