#pragma once

#include "economy/core/RepeatedAction.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/player/items/Item.h"
#include "platform/base/Event.h"
#include "platform/base/Reflection.h"

#include <limits>
#include <vector>

namespace Autoryn::Economy
{
class ItemQuantity;
using ItemQuantities = std::vector<Ref<ItemQuantity>>;

inline bool IsRepairKit(ItemType type)
{
    return type == ItemType::RepairSmall || type == ItemType::RepairMiddle || type == ItemType::RepairLarge;
}

/// Detached snapshots of a quantity. Both are empty in a storage's plain refresh notice.
struct ItemQuantityEventArgs
{
    Ref<ItemQuantity> Before;
    Ref<ItemQuantity> After;

    bool operator==(const ItemQuantityEventArgs& other) const;
    std::string ToString() const;
};

/// A count of one item type.
class ItemQuantity : public AbstractEntity, public IItem
{
public:
    AUTORYN_REFLECTED(ItemQuantity);

    Event<ItemQuantityEventArgs> Changed;
    Event<> Interacted;

    ItemQuantity() = default;
    ItemQuantity(ItemType type, int64_t count) : _itemType(type), _quantity(count) {}

    ItemType GetItemType() const override { return _itemType; }
    int64_t Quantity() const { return _quantity; }

    // These three raise nothing.
    void SetItemType(ItemType type) { _itemType = type; }
    void SetQuantity(int64_t count) { _quantity = count; }
    void Clear() { _quantity = 0; }

    /// Throws for an unregistered type, as do the four below.
    Ref<IItem> GetItem() const;
    ItemKind GetItemKind() const override;
    uint64_t ItemLevel() const override;
    uint64_t Capacity() const override;
    uint64_t HumanCapacity() const override;

    /// False, with no change and no event, when the count would leave its range.
    virtual bool Add(int64_t count);
    bool Remove(int64_t count);

    /// A refresh notice.
    void Change();
    void Interact() { Interacted.Raise(); }

    /// An unregistered copy with the same id and no listeners.
    virtual Ref<ItemQuantity> Clone() const;
    virtual bool Equals(const ItemQuantity& other) const;
    virtual std::string ToString() const;

protected:
    void Change(Ref<ItemQuantity> before);

    ItemType _itemType = ItemType::None;
    int64_t _quantity = 0;
};

class ItemLimitedQuantity : public ItemQuantity
{
public:
    AUTORYN_REFLECTED(ItemLimitedQuantity);

    static constexpr int64_t NoLimit = std::numeric_limits<int64_t>::max();

    ItemLimitedQuantity() = default;
    ItemLimitedQuantity(ItemType type, int64_t count, int64_t maximum = NoLimit)
        : ItemQuantity(type, count), _maxQuantity(maximum)
    {
    }

    int64_t MaxQuantity() const { return _maxQuantity; }
    /// Neither clamps the count nor raises anything.
    void SetMaxQuantity(int64_t maximum) { _maxQuantity = maximum; }
    bool IsFull() const { return _quantity >= _maxQuantity; }

    bool Add(int64_t count) override;
    /// Takes over the other's maximum and clamps the count to it.
    void Expand(const ItemLimitedQuantity& other);

    Ref<ItemQuantity> Clone() const override;
    bool Equals(const ItemQuantity& other) const override;
    std::string ToString() const override;

protected:
    int64_t _maxQuantity = 0;
};

/// A quantity that grows with time until it is full.
class ProductionItem : public ItemLimitedQuantity, public ITimeDependent
{
public:
    AUTORYN_REFLECTED(ProductionItem);

    Event<float> TimeToProduceChanged;

    ProductionItem() = default;
    ProductionItem(ItemType type, int64_t count, int64_t maximum = NoLimit, float productionPerHour = 0.0f);

    float ProductionPerHour() const { return _productionPerHour; }
    void SetProductionPerHour(float productionPerHour);
    /// Seconds to the next unit; infinite when full.
    float TimeToProduce() const;

    bool Add(int64_t count) override;
    void Produce() { Add(1); }
    /// Restarts the production clock when full.
    void CheckProduceTime();
    void UpdateTime(float deltaTime) override;
    /// Takes over the other's maximum, then its rate.
    void Expand(const ProductionItem& other);

    Ref<ItemQuantity> Clone() const override;
    bool Equals(const ItemQuantity& other) const override;
    std::string ToString() const override;

private:
    float _productionPerHour = 0.0f;
    float _currentProduceTime = 0.0f;     // Seconds towards the next unit
    float _productionTimePerCount = 0.0f; // Seconds
};

/// Makes quantities of registered item types; an unregistered type throws.
class ItemQuantityFabric
{
public:
    template <class T = ItemQuantity>
    static Ref<T> GetItemQuantity(ItemType type, int64_t count)
    {
        return MakeRef<T>(Registered(type), count);
    }

    template <class T = ItemQuantity>
    static Ref<T> GetEmptyQuantity(ItemType type)
    {
        return GetItemQuantity<T>(type, 0);
    }

private:
    static ItemType Registered(ItemType type);
};
}
