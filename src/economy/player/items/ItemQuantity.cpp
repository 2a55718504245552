/*
 * Implements a count of one item type in three layers: a plain count, one with a maximum, and one
 * that also grows with time. Add checks the range, takes a snapshot, writes the count and raises
 * Changed with the states before and after. The upper layers add their own rules around the Add
 * below them, and Remove and Produce go through the virtual Add, so they follow the rules of the
 * actual type. Kind, level and space are looked up in ItemManager on each call, not stored.
 */
#include "economy/player/items/ItemQuantity.h"

#include "economy/player/items/ItemManager.h"
#include "platform/base/Describe.h"

#include <cmath>

namespace Autoryn::Economy
{
namespace
{
constexpr float Never = std::numeric_limits<float>::infinity();

/// An overflow comes out negative, which every caller refuses.
int64_t WrappingSum(int64_t a, int64_t b)
{
    // Signed overflow is undefined, so the sum is made unsigned and cast back: the largest int64_t
    // plus 1 becomes the smallest.
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

uint64_t SpaceOf(int64_t count, uint64_t perUnit)
{
    // SetQuantity accepts negative counts. Without the clamp, -1 would convert to a huge unsigned
    // number.
    return perUnit * static_cast<uint64_t>(std::max<int64_t>(0, count));
}

template <class T>
Ref<T> Snapshot(const T& source)
{
    // The constructor sets only type and count, so a Clone of a type with more fields must copy
    // those itself.
    auto copy = MakeRef<T>(source.GetItemType(), source.Quantity());
    copy->SetId(source.Id());
    return copy;
}

bool AreEqual(const Ref<ItemQuantity>& a, const Ref<ItemQuantity>& b)
{
    return a && b ? a->Equals(*b) : a == b;
}
}

AUTORYN_DESCRIBE(ItemQuantity, AbstractEntity, IItem)
{
    type.FullName("Autoryn.Economy.Items.ItemQuantity")
        .Saved("0", "ItemType", &ItemQuantity::_itemType)
        .Saved("1", "Quantity", &ItemQuantity::_quantity)
        .Saved("2", "Id", &ItemQuantity::_id);
}

AUTORYN_DESCRIBE(ItemLimitedQuantity, ItemQuantity)
{
    // Inherited fields are listed again after the type's own, so key "0" stands for a different
    // field in each of the three quantity types.
    type.FullName("Autoryn.Economy.Items.ItemLimitedQuantity")
        .Saved("0", "MaxQuantity", &ItemLimitedQuantity::_maxQuantity)
        .Saved("1", "ItemType", &ItemLimitedQuantity::_itemType)
        .Saved("2", "Quantity", &ItemLimitedQuantity::_quantity)
        .Saved("3", "Id", &ItemLimitedQuantity::_id);
}

AUTORYN_DESCRIBE(ProductionItem, ItemLimitedQuantity)
{
    type.FullName("Autoryn.Economy.Items.ProductionItem")
        .Saved("0", "_productionPerHour", &ProductionItem::_productionPerHour)
        .Saved("1", "_currentProduceTime", &ProductionItem::_currentProduceTime)
        .Saved("2", "_productionTimePerCount", &ProductionItem::_productionTimePerCount)
        .Saved("3", "MaxQuantity", &ProductionItem::_maxQuantity)
        .Saved("4", "ItemType", &ProductionItem::_itemType)
        .Saved("5", "Quantity", &ProductionItem::_quantity)
        .Saved("6", "Id", &ProductionItem::_id);
}

bool ItemQuantityEventArgs::operator==(const ItemQuantityEventArgs& other) const
{
    return AreEqual(Before, other.Before) && AreEqual(After, other.After);
}

std::string ItemQuantityEventArgs::ToString() const
{
    return fmt::format("ItemQuantityEventArgs(Before: {}; After: {})", Before ? Before->ToString() : "",
                       After ? After->ToString() : "");
}

Ref<IItem> ItemQuantity::GetItem() const
{
    return ItemManager::GetItem(_itemType);
}

ItemKind ItemQuantity::GetItemKind() const
{
    return GetItem()->GetItemKind();
}

uint64_t ItemQuantity::ItemLevel() const
{
    return GetItem()->ItemLevel();
}

uint64_t ItemQuantity::Capacity() const
{
    return SpaceOf(_quantity, GetItem()->Capacity());
}

uint64_t ItemQuantity::HumanCapacity() const
{
    return SpaceOf(_quantity, GetItem()->HumanCapacity());
}

bool ItemQuantity::Add(int64_t count)
{
    if (count == 0)
        return true;
    // Taking 7 from 5 gives -2, which is refused before anything is written or raised.
    const int64_t sum = WrappingSum(_quantity, count);
    if (sum < 0)
        return false;

    Ref<ItemQuantity> before = Clone();
    _quantity = sum;
    Change(std::move(before));
    return true;
}

bool ItemQuantity::Remove(int64_t count)
{
    // The smallest int64_t has no positive counterpart, so negating it would overflow.
    return count != std::numeric_limits<int64_t>::min() && Add(-count);
}

void ItemQuantity::Change()
{
    Change(Clone());
}

void ItemQuantity::Change(Ref<ItemQuantity> before)
{
    // The After snapshot is taken here, so callers must write the new state before this call.
    // Clone is virtual, so listeners get the fields of the actual type too.
    Changed.Raise({std::move(before), Clone()});
}

Ref<ItemQuantity> ItemQuantity::Clone() const
{
    return Snapshot(*this);
}

bool ItemQuantity::Equals(const ItemQuantity& other) const
{
    return _itemType == other._itemType && _quantity == other._quantity;
}

std::string ItemQuantity::ToString() const
{
    return fmt::format("ItemQuantity(Type: {}; Quantity: {})", _itemType, _quantity);
}

bool ItemLimitedQuantity::Add(int64_t count)
{
    // Only growth is tested against the maximum, so a count above it can still be reduced. With 8
    // of 10, adding 3 gives 11 and is refused. A wrapped sum is negative, passes this test and is
    // refused by the base Add.
    if (count >= 0 && WrappingSum(_quantity, count) > _maxQuantity)
        return false;
    return ItemQuantity::Add(count);
}

void ItemLimitedQuantity::Expand(const ItemLimitedQuantity& other)
{
    Ref<ItemQuantity> before = Clone();
    _maxQuantity = other._maxQuantity;
    // The new maximum may be lower: a count of 8 under a new maximum of 5 becomes 5.
    _quantity = std::min(_quantity, _maxQuantity);
    Change(std::move(before));
}

Ref<ItemQuantity> ItemLimitedQuantity::Clone() const
{
    auto copy = Snapshot(*this);
    copy->_maxQuantity = _maxQuantity;
    return copy;
}

bool ItemLimitedQuantity::Equals(const ItemQuantity& other) const
{
    const auto* limited = As<ItemLimitedQuantity>(&other);
    return limited && ItemQuantity::Equals(other) && _maxQuantity == limited->_maxQuantity;
}

std::string ItemLimitedQuantity::ToString() const
{
    return fmt::format("ItemLimitedQuantity(Type: {}; Quantity: {}; MaxCapacity: {})", _itemType, _quantity, _maxQuantity);
}

ProductionItem::ProductionItem(ItemType type, int64_t count, int64_t maximum, float productionPerHour)
    : ItemLimitedQuantity(type, count, maximum)
{
    SetProductionPerHour(productionPerHour);
}

void ProductionItem::SetProductionPerHour(float productionPerHour)
{
    _productionPerHour = productionPerHour;
    // A rate of 120 per hour gives 3600 / 120 = 30 seconds per unit. A rate of zero, below zero or
    // NaN fails the comparison and gives an infinite time, which no finite progress reaches.
    _productionTimePerCount = productionPerHour > 0.0f ? 3600.0f / productionPerHour : Never;
}

float ProductionItem::TimeToProduce() const
{
    return IsFull() ? Never : std::max(0.0f, _productionTimePerCount - _currentProduceTime);
}

bool ProductionItem::Add(int64_t count)
{
    // Changed is raised inside this call, before the clock is checked, so its After snapshot still
    // carries the old progress when the last place is filled.
    const bool added = ItemLimitedQuantity::Add(count);
    CheckProduceTime();
    return added;
}

void ProductionItem::CheckProduceTime()
{
    if (IsFull())
        _currentProduceTime = 0.0f;
}

void ProductionItem::UpdateTime(float deltaTime)
{
    if (IsFull())
        return;

    _currentProduceTime += deltaTime;
    TimeToProduceChanged.Raise(TimeToProduce());
    // At 30 seconds per unit, 20 seconds of progress and a step of 50 make 70: two units and 10
    // seconds left over. The event above has then reported 0, as it comes before the units are
    // made. IsFull is tested each round because a unit that fills the item also zeroes the clock.
    while (!IsFull() && _currentProduceTime >= _productionTimePerCount)
    {
        _currentProduceTime -= _productionTimePerCount;
        Produce();
    }
}

void ProductionItem::Expand(const ProductionItem& other)
{
    // Listeners get two Changed events, first for the maximum and then for the rate. Progress
    // towards the next unit is kept.
    ItemLimitedQuantity::Expand(other);
    Ref<ItemQuantity> before = Clone();
    SetProductionPerHour(other._productionPerHour);
    Change(std::move(before));
}

Ref<ItemQuantity> ProductionItem::Clone() const
{
    auto copy = Snapshot(*this);
    copy->_maxQuantity = _maxQuantity;
    copy->_productionPerHour = _productionPerHour;
    copy->_currentProduceTime = _currentProduceTime;
    copy->_productionTimePerCount = _productionTimePerCount;
    return copy;
}

bool ProductionItem::Equals(const ItemQuantity& other) const
{
    const auto* producing = As<ProductionItem>(&other);
    if (!producing || !ItemLimitedQuantity::Equals(other))
        return false;
    // NaN is unequal to itself, so two NaN rates need their own test. Progress is not compared.
    return _productionPerHour == producing->_productionPerHour ||
           (std::isnan(_productionPerHour) && std::isnan(producing->_productionPerHour));
}

std::string ProductionItem::ToString() const
{
    return fmt::format("ProductionItem(Type: {}; Quantity: {}; MaxCapacity: {}; ProductionPerHour: {})", _itemType, _quantity,
                       _maxQuantity, _productionPerHour);
}

ItemType ItemQuantityFabric::Registered(ItemType type)
{
    return ItemManager::GetItem(type)->GetItemType();
}
}
