#pragma once

#include "economy/player/items/ItemQuantity.h"

#include <functional>

namespace Autoryn::Economy
{
/// Holds at most one quantity per item type. Adding and removing never throw for a count: they answer false.
class IItemStorage : public virtual IEntity
{
public:
    using ChangeAction = std::function<void(const ItemQuantityEventArgs&)>;

    Event<Ref<ItemQuantity>> ItemAdded;
    Event<Ref<ItemQuantity>> ItemRemoved;
    Event<Ref<ItemQuantity>> ItemInteracted;

    /// Follows the changes of one item type for as long as the connection is kept.
    virtual Connection RegisterChangeAction(ItemType type, ChangeAction action) = 0;

    virtual bool RemoveWhenEmpty() const = 0;
    virtual void SetRemoveWhenEmpty(bool removeWhenEmpty) = 0;

    /// These throw for an unregistered type.
    virtual bool Add(const ItemQuantity& quantity) = 0;
    virtual bool Remove(const ItemQuantity& quantity) = 0;
    bool Add(ItemType type, int64_t count) { return Add(*ItemQuantityFabric::GetItemQuantity(type, count)); }
    bool Remove(ItemType type, int64_t count) { return Remove(*ItemQuantityFabric::GetItemQuantity(type, count)); }
    /// All or nothing.
    virtual bool RemoveAll(ItemQuantities quantities) = 0;
    /// Zeroes every count, silently.
    virtual void Clear() = 0;

    virtual int64_t CountOf(ItemType type) const = 0;
    /// Tests each requirement on its own.
    virtual bool HasItems(const ItemQuantities& required) const = 0;
    /// A snapshot of the type's entry, if there is one.
    virtual Ref<ItemQuantity> GetItemQuantityClone(ItemType type) const = 0;

    /// How many times over it holds the quantities, those of one type taken together.
    int64_t TimesHeld(const ItemQuantities& quantities) const;
    /// Takes a price if it can be paid in full. A price of zero or less is no price.
    bool TryPay(ItemType type, int64_t price) { return price <= 0 || Remove(type, price); }
};
}
