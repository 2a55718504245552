/*
 * Keeps one entry per item type and passes the entries' events on to the storage's listeners. Add
 * creates a missing entry and follows it before the count goes in, so the first change is already
 * heard; OnEntryChanged then raises the actions for that type and after them the storage's own
 * Changed. Remove drops an entry that has run empty if RemoveWhenEmpty asks for it, while the
 * limited variant takes only types that it already has. The template bodies are defined here, so
 * the explicit instantiations near the end provide them for the entry types in use.
 */
#include "economy/player/items/ItemStorage.h"

#include "economy/core/entities/EntityContainer.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
int64_t IItemStorage::TimesHeld(const ItemQuantities& quantities) const
{
    std::map<ItemType, int64_t> needed;
    for (const auto& quantity : quantities)
    {
        // Skipping these keeps every total at 1 or more, so the division below cannot be by zero.
        if (quantity->Quantity() <= 0)
            continue;
        int64_t& total = needed[quantity->GetItemType()];
        // Subtracting from the maximum finds an overflow without causing one. A total beyond
        // int64_t can never be held, hence zero times.
        if (quantity->Quantity() > std::numeric_limits<int64_t>::max() - total)
            return 0;
        total += quantity->Quantity();
    }

    // Needs of 2 and 3 of one type total 5, so 11 held give 11 / 5 = 2 times. With nothing needed
    // the maximum is returned.
    int64_t times = std::numeric_limits<int64_t>::max();
    for (const auto& [type, total] : needed)
        times = std::min(times, CountOf(type) / total);
    return times;
}

template <class T>
void ItemStorage<T>::Describe(TypeBuilder<ItemStorage>& type)
{
    // Only the storage of plain quantities is registered.
    type.FullName("Autoryn.Economy.Items.ItemStorage`1[[Autoryn.Economy.Items.ItemQuantity]]")
        .Saved("0", "Items", &ItemStorage::_items)
        .Saved("1", "Id", &ItemStorage::_id)
        .KeyOnly();
}

template <class T>
ItemStorage<T>::ItemStorage(const std::vector<Ref<T>>& entries)
{
    // Of two entries with the same type the later one stays. They are not followed until
    // OnInitialize.
    for (const auto& entry : entries)
        _items.insert_or_assign(entry->GetItemType(), entry);
}

template <class T>
Connection ItemStorage<T>::RegisterChangeAction(ItemType type, ChangeAction action)
{
    // The slot belongs to the type and not to an entry, so an action can be registered before the
    // entry exists and outlasts its removal.
    return _onItemChange[type].Connect(std::move(action));
}

template <class T>
bool ItemStorage<T>::Add(const ItemQuantity& quantity)
{
    const ItemType type = quantity.GetItemType();
    const int64_t count = quantity.Quantity();
    Ref<T> entry = GetItemQuantity(type);
    if (!entry)
    {
        // An unregistered type throws here, before the map is touched.
        entry = ItemQuantityFabric::GetEmptyQuantity<T>(type);
        _items.insert_or_assign(type, entry);
        entry->Register(EntityContainer::Instance());
        entry->Initialize();
        Follow(*entry);
        // Listeners see the new entry with a count of zero; the count itself follows as a Changed
        // event.
        ItemAdded.Raise(entry);
    }
    return entry->Add(count);
}

template <class T>
bool ItemStorage<T>::Remove(const ItemQuantity& quantity)
{
    const ItemType type = quantity.GetItemType();
    const Ref<T> entry = GetItemQuantity(type);
    if (!entry)
        return false;
    const bool removed = entry->Remove(quantity.Quantity());

    // Listeners may refill the entry, or drop it themselves, in either event.
    const auto isEmptyEntry = [&] { return entry->Quantity() == 0 && GetItemQuantity(type) == entry; };
    // This is tested after a refused removal too, so an entry that was already empty is dropped
    // although the answer is false.
    if (!RemoveWhenEmpty() || !isEmptyEntry())
        return removed;
    // The entry is still in the storage during this event. If a listener adds 4 to it, the second
    // test fails and the entry stays.
    ItemRemoved.Raise(entry);
    if (isEmptyEntry())
    {
        _entryConnections.erase(type);
        _items.erase(type);
        entry->Uninitialize();
        entry->Unregister(EntityContainer::Instance());
    }
    return removed;
}

template <class T>
bool ItemStorage<T>::RemoveAll(ItemQuantities quantities)
{
    // Testing the totals first prevents a partial removal. With 5 held, two requirements of 3 each
    // pass HasItems, but 5 / 6 is 0 and nothing is taken.
    if (TimesHeld(quantities) <= 0)
        return false;
    for (const auto& quantity : quantities)
        Remove(*quantity);
    return true;
}

template <class T>
void ItemStorage<T>::Clear()
{
    // The entries themselves stay, even when RemoveWhenEmpty is set.
    for (const auto& [type, entry] : _items)
        entry->Clear();
}

template <class T>
int64_t ItemStorage<T>::CountOf(ItemType type) const
{
    const Ref<T>* entry = _items.TryGet(type);
    return entry ? (*entry)->Quantity() : 0;
}

template <class T>
bool ItemStorage<T>::HasItems(const ItemQuantities& required) const
{
    return std::ranges::all_of(required,
                               [this](const auto& quantity) { return CountOf(quantity->GetItemType()) >= quantity->Quantity(); });
}

template <class T>
Ref<ItemQuantity> ItemStorage<T>::GetItemQuantityClone(ItemType type) const
{
    const Ref<T> entry = GetItemQuantity(type);
    return entry ? entry->Clone() : nullptr;
}

template <class T>
uint64_t ItemStorage<T>::GoodsCapacity() const
{
    uint64_t total = 0;
    for (const auto& [type, entry] : _items)
        total += entry->Capacity();
    return total;
}

template <class T>
uint64_t ItemStorage<T>::HumansCapacity() const
{
    uint64_t total = 0;
    for (const auto& [type, entry] : _items)
        total += entry->HumanCapacity();
    return total;
}

template <class T>
void ItemStorage<T>::CollectChildren(EntityList& children) const
{
    children.Add(_items);
}

template <class T>
void ItemStorage<T>::OnInitialize()
{
    // Following comes first, so changes raised while the entries initialize are heard.
    for (const auto& [type, entry] : _items)
        Follow(*entry);
    Children().Initialize();
}

template <class T>
void ItemStorage<T>::OnUninitialize()
{
    _entryConnections.clear();
    Children().Uninitialize();
}

template <class T>
void ItemStorage<T>::Follow(T& entry)
{
    Connections& connections = _entryConnections[entry.GetItemType()];
    // Following an entry again replaces the old connections; otherwise each event would arrive
    // twice.
    connections.Clear();
    connections += entry.Changed.Connect(this, &ItemStorage::OnEntryChanged);
    // The handler refers to the entry without owning it, so the connection must be dropped before
    // the entry goes, as Remove and OnUninitialize do.
    connections += entry.Interacted.Connect(this, [this, &entry] { ItemInteracted.Raise(&entry); });
}

template <class T>
void ItemStorage<T>::OnEntryChanged(const ItemQuantityEventArgs& args)
{
    // Uses find because operator[] would add a slot for each type that nobody follows.
    if (const auto actions = _onItemChange.find(args.After->GetItemType()); actions != _onItemChange.end())
        actions->second.Raise(args);
    Changed.Raise(args);
}

template <class T>
void LimitedItemStorage<T>::Describe(TypeBuilder<LimitedItemStorage>& type)
{
    type.FullName("Autoryn.Economy.Items.LimitedItemStorage`1[[Autoryn.Economy.Items.ItemLimitedQuantity]]")
        .Saved("0", "Items", &LimitedItemStorage::_items)
        .Saved("1", "Id", &LimitedItemStorage::_id)
        .KeyOnly();
}

template <class T>
bool LimitedItemStorage<T>::Add(const ItemQuantity& quantity)
{
    // The base Add would create a missing entry, so the type is checked first. Zero succeeds even
    // for a type that is not held.
    return quantity.Quantity() == 0 || (this->_items.contains(quantity.GetItemType()) && ItemStorage<T>::Add(quantity));
}

template <class T>
bool LimitedItemStorage<T>::Remove(const ItemQuantity& quantity)
{
    return quantity.Quantity() == 0 || ItemStorage<T>::Remove(quantity);
}

template <class T>
bool LimitedItemStorage<T>::IsFull() const
{
    // A storage without entries counts as full, since all_of is true for an empty range.
    return std::ranges::all_of(this->_items, [](const auto& entry) { return entry.second->IsFull(); });
}

template class ItemStorage<ItemQuantity>;
template class ItemStorage<ItemLimitedQuantity>;
template class ItemStorage<ProductionItem>;
template class LimitedItemStorage<ItemLimitedQuantity>;
template class LimitedItemStorage<ProductionItem>;

AUTORYN_REGISTER_INSTANCE(ItemStorage<ItemQuantity>, AbstractEntity, IItemStorage);
AUTORYN_REGISTER_INSTANCE(LimitedItemStorage<ItemLimitedQuantity>, AbstractEntity, IItemStorage);

AUTORYN_DESCRIBE(ProductionItemStorage, AbstractEntity, IItemStorage)
{
    type.FullName("Autoryn.Economy.Items.ProductionItemStorage")
        .Saved("0", "Items", &ProductionItemStorage::_items)
        .Saved("1", "Id", &ProductionItemStorage::_id);
}

void ProductionItemStorage::UpdateTime(float deltaTime)
{
    // Each entry gets the whole step and works out its own units; full ones ignore it.
    for (const auto& entry : GetItems())
        entry->UpdateTime(deltaTime);
}
}
