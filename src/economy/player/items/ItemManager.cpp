/*
 * Keeps two separate process-wide tables, item definitions and item costs, and answers lookups
 * from them. The setters merge into a table, so a second set replaces the entries of equal type
 * and leaves the others. GetItem is TryGetItem plus a failure on an empty result.
 */
#include "economy/player/items/ItemManager.h"

#include "platform/base/Error.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
Global<OrderedMap<ItemType, Ref<IItem>>> Items;
Global<OrderedMap<ItemType, uint64_t>> Costs;
}

void ItemManager::SetItems(const OrderedMap<ItemType, Ref<IItem>>& items)
{
    for (const auto& [type, item] : items)
        Items->insert_or_assign(type, item);
}

void ItemManager::SetItemCosts(const OrderedMap<ItemType, uint64_t>& costs)
{
    for (const auto& [type, cost] : costs)
        Costs->insert_or_assign(type, cost);
}

Ref<IItem> ItemManager::GetItem(ItemType type)
{
    Ref<IItem> item = TryGetItem(type);
    if (!item)
        Fail("Item type {} doesn't exits in dictionary", type);
    return item;
}

Ref<IItem> ItemManager::TryGetItem(ItemType type)
{
    return Items->GetOr(type);
}

std::vector<Ref<IItem>> ItemManager::GetItems(ItemKind kind)
{
    std::vector<Ref<IItem>> items = Items->Values();
    std::erase_if(items, [kind](const Ref<IItem>& item) { return item->GetItemKind() != kind; });
    return items;
}

uint64_t ItemManager::GetItemCost(ItemType type)
{
    // The tables are filled separately, so a type may have a definition and no cost. The pointer
    // is tested, not the value, so a registered cost of zero is returned.
    const uint64_t* cost = Costs->TryGet(type);
    if (!cost)
        Fail("Type {} doesn't exits in dictionary(may be it isn't inventory type?)", type);
    return *cost;
}

bool ItemManager::GetIsCargoItemKind(ItemKind kind)
{
    return kind == ItemKind::Food || kind == ItemKind::Fuel || kind == ItemKind::Goods || kind == ItemKind::Luxury ||
           kind == ItemKind::Dress;
}
}
