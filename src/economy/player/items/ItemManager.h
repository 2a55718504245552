#pragma once

#include "economy/player/items/Item.h"
#include "platform/base/OrderedMap.h"

namespace Autoryn::Economy
{
/// The process-wide definitions and costs of the item types. Entries are added or replaced, never removed.
class ItemManager
{
public:
    static void SetItems(const OrderedMap<ItemType, Ref<IItem>>& items);
    static void SetItemCosts(const OrderedMap<ItemType, uint64_t>& costs);

    /// Throws for an unregistered type.
    static Ref<IItem> GetItem(ItemType type);
    /// Empty for an unregistered type.
    static Ref<IItem> TryGetItem(ItemType type);
    /// In the order in which they were first registered.
    static std::vector<Ref<IItem>> GetItems(ItemKind kind);
    /// The money price of one unit; throws when there is none.
    static uint64_t GetItemCost(ItemType type);
    static bool GetIsCargoItemKind(ItemKind kind);
};
}
