#pragma once

#include "economy/player/items/ItemType.h"
#include "platform/base/Ref.h"

namespace Autoryn::Economy
{
class IItem : public virtual Object
{
public:
    virtual ItemType GetItemType() const = 0;
    virtual ItemKind GetItemKind() const = 0;
    virtual uint64_t ItemLevel() const = 0;
    /// The cargo space that it takes.
    virtual uint64_t Capacity() const = 0;
    /// The passenger space that it takes.
    virtual uint64_t HumanCapacity() const = 0;
};

/// The definition of one item type, from the configuration.
class Item : public IItem
{
public:
    Item() = default;
    Item(ItemType type, ItemKind kind, uint64_t level, uint64_t capacity = 0, uint64_t humanCapacity = 0)
        : _type(type), _kind(kind), _level(level), _capacity(capacity), _humanCapacity(humanCapacity)
    {
    }

    ItemType GetItemType() const override { return _type; }
    ItemKind GetItemKind() const override { return _kind; }
    uint64_t ItemLevel() const override { return _level; }
    uint64_t Capacity() const override { return _capacity; }
    uint64_t HumanCapacity() const override { return _humanCapacity; }

    bool Equals(const IItem& other) const { return _type == other.GetItemType(); }
    std::string ToString() const { return EnumName(_type); }

private:
    ItemType _type = ItemType::None;
    ItemKind _kind = ItemKind::None;
    uint64_t _level = 0;
    uint64_t _capacity = 0;
    uint64_t _humanCapacity = 0;
};

class CardItem : public Item
{
public:
    using Item::Item;
};

/// Its capacity is the percentage of health that one card restores.
class RepairCardItem : public CardItem
{
public:
    using CardItem::CardItem;

    /// Seconds.
    float RepairTime() const { return static_cast<float>(Capacity()) * 3600.0f; }
};
}
