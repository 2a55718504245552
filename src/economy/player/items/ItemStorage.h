/*
 * Keeps one live entry per item type in an ordered map, with one event for the whole storage and
 * one per type for the actions registered on it. Connections to the entries are held per type, and
 * OnEntryChanged takes in what the entries report. LimitedItemStorage narrows this to the types
 * given at construction, and ProductionItemStorage adds time steps.
 */
#pragma once

#include "economy/player/items/IItemStorage.h"
#include "platform/base/OrderedMap.h"

#include <map>

namespace Autoryn::Economy
{
/// `ItemAdded` and `ItemRemoved` report entries that are created (still at zero) and dropped.
template <class T>
class ItemStorage : public AbstractEntity, public IItemStorage
{
public:
    AUTORYN_REFLECTED(ItemStorage);

    Event<ItemQuantityEventArgs> Changed;

    ItemStorage() = default;
    /// The entries must be of distinct types.
    explicit ItemStorage(const std::vector<Ref<T>>& entries);

    using IItemStorage::Add;
    using IItemStorage::Remove;

    Connection RegisterChangeAction(ItemType type, ChangeAction action) override;
    bool RemoveWhenEmpty() const override { return _removeWhenEmpty; }
    void SetRemoveWhenEmpty(bool removeWhenEmpty) override { _removeWhenEmpty = removeWhenEmpty; }
    bool Add(const ItemQuantity& quantity) override;
    bool Remove(const ItemQuantity& quantity) override;
    bool RemoveAll(ItemQuantities quantities) override;
    void Clear() override;
    int64_t CountOf(ItemType type) const override;
    bool HasItems(const ItemQuantities& required) const override;
    Ref<ItemQuantity> GetItemQuantityClone(ItemType type) const override;

    // This is the map itself, so it follows later additions and removals. GetItems returns a
    // separate list that can be walked while entries come and go, though the entries in it are the
    // same live objects.
    const OrderedMap<ItemType, Ref<T>>& Items() const { return _items; }
    std::vector<Ref<T>> GetItems() const { return _items.Values(); }
    /// The live entry, if there is one.
    Ref<T> GetItemQuantity(ItemType type) const { return _items.GetOr(type); }

    /// The space in use.
    uint64_t GoodsCapacity() const;
    uint64_t HumansCapacity() const;

    /// A refresh notice, without snapshots.
    void Change() { Changed.Raise({}); }

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;

    OrderedMap<ItemType, Ref<T>> _items;

private:
    void Follow(T& entry);
    void OnEntryChanged(const ItemQuantityEventArgs& args);

    bool _removeWhenEmpty = true;
    std::map<ItemType, Event<ItemQuantityEventArgs>> _onItemChange;
    // Keyed by type, so the subscriptions to one entry can be dropped without touching the others.
    std::map<ItemType, Connections> _entryConnections;
};

/// A storage whose set of types is fixed when it is built.
template <class T>
class LimitedItemStorage : public ItemStorage<T>
{
public:
    AUTORYN_REFLECTED(LimitedItemStorage);

    using ItemStorage<T>::ItemStorage;
    using IItemStorage::Add;
    using IItemStorage::Remove;

    // SetRemoveWhenEmpty still writes the base flag, but this answer ignores it: after a call with
    // true, the result is still false.
    bool RemoveWhenEmpty() const override { return false; }
    bool Add(const ItemQuantity& quantity) override;
    bool Remove(const ItemQuantity& quantity) override;
    bool IsFull() const;
};

// The bodies of the longer methods are not in this header, so an entry type outside this list
// links only if some source file instantiates the template for it explicitly.
extern template class ItemStorage<ItemQuantity>;
extern template class ItemStorage<ItemLimitedQuantity>;
extern template class ItemStorage<ProductionItem>;
extern template class LimitedItemStorage<ItemLimitedQuantity>;
extern template class LimitedItemStorage<ProductionItem>;

class ProductionItemStorage : public LimitedItemStorage<ProductionItem>, public ITimeDependent
{
public:
    AUTORYN_REFLECTED(ProductionItemStorage);

    using LimitedItemStorage::LimitedItemStorage;

    void UpdateTime(float deltaTime) override;
};
}
