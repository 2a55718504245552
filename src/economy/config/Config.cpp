/*
 * Answers questions about the loaded tables: a first row, a map by type or id, or one suitcase.
 * The lookups reach their table through Rows, so an absent table throws, while a present but empty
 * one gives an empty record, an empty map or null. MissionAreas and SuitcaseInfos build their map
 * on the first call and keep it; the other lookups read the rows anew.
 */
#include "economy/config/Config.h"

#include "economy/player/awards/AwardType.h"
#include "economy/player/items/Item.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"

namespace Autoryn::Economy
{
namespace
{
// The reference points into the table, or to one empty record per row type that lives as long as
// the program, so it never dangles on an empty table.
template <class Row>
const Row& FirstOrEmpty(const std::vector<Row>& rows)
{
    static const Row empty;
    return rows.empty() ? empty : rows.front();
}

// The three repair types need their own class; the others share Item. Both take the same five
// values, parsed from the row's texts here, so later changes to the row do not reach the item.
Ref<IItem> CreateItem(const ItemInfo& row)
{
    const ItemType type = row.GetItemType();
    if (type == ItemType::RepairSmall || type == ItemType::RepairMiddle || type == ItemType::RepairLarge)
        return MakeRef<RepairCardItem>(type, row.GetItemKind(), row.ItemLevel(), row.Capacity(), row.HumanCapacity());
    return MakeRef<Item>(type, row.GetItemKind(), row.ItemLevel(), row.Capacity(), row.HumanCapacity());
}
}

AUTORYN_DESCRIBE(Config)
{
    type.Field("system", &Config::system)
        .Field("configurations", &Config::configurations)
        .Field("items", &Config::items)
        .Field("player_levels", &Config::player_levels)
        .Field("mission_pack_infos", &Config::mission_pack_infos)
        .Field("missions", &Config::missions)
        .Field("cars", &Config::cars)
        .Field("car_upgrades", &Config::car_upgrades)
        .Field("parking_places", &Config::parking_places)
        .Field("coins", &Config::coins)
        .Field("areas", &Config::areas)
        .Field("global_variables", &Config::global_variables)
        .Field("status_messages", &Config::status_messages)
        .Field("slots", &Config::slots)
        .Field("car_levels", &Config::car_levels)
        .Field("car_upgrade_levels", &Config::car_upgrade_levels)
        .Field("purchases", &Config::purchases)
        .Field("suitcases", &Config::suitcases)
        .Field("car_component_parameters", &Config::car_component_parameters)
        .Field("card_generator", &Config::card_generator)
        .Field("LoadingDate", &Config::LoadingDate);
}

void Config::FailMissingTable(std::string_view name)
{
    Fail("The configuration has no table \"{}\"", name);
}

const ConfigInfo& Config::GetConfigInfo() const
{
    return FirstOrEmpty(Rows(system, "system"));
}

const GlobalVariables& Config::GetGlobalVariables() const
{
    return FirstOrEmpty(Rows(global_variables, "global_variables"));
}

// Makes new item objects on each call, so two callers do not share them. Rows whose type is None
// are left out.
OrderedMap<ItemType, Ref<IItem>> Config::GetItems() const
{
    OrderedMap<ItemType, Ref<IItem>> definitions;
    for (const ItemInfo& row : Items())
        if (const ItemType type = row.GetItemType(); type != ItemType::None)
            definitions[type] = CreateItem(row);
    return definitions;
}

// Filters rows exactly as GetItems does, so both maps have the same keys for the same table.
OrderedMap<ItemType, std::uint64_t> Config::GetItemCosts() const
{
    OrderedMap<ItemType, std::uint64_t> costs;
    for (const ItemInfo& row : Items())
        if (const ItemType type = row.GetItemType(); type != ItemType::None)
            costs[type] = row.Cost();
    return costs;
}

const OrderedMap<std::string, Circle2g>& Config::MissionAreas() const
{
    if (!_missionAreas)
    {
        // Filled in a local first: if a row throws, the cache stays empty and the next call starts
        // over. Once stored, the map no longer follows changes to the table.
        OrderedMap<std::string, Circle2g> circles;
        for (const AreaInfo& row : Areas())
            circles[row.AreaId()] = row.CreateCircle();
        _missionAreas = std::move(circles);
    }
    return *_missionAreas;
}

const OrderedMap<SuitcaseType, Ref<SuitcaseInfo>>& Config::SuitcaseInfos() const
{
    if (!_suitcaseInfos)
    {
        OrderedMap<SuitcaseType, Ref<SuitcaseInfo>> standard;
        // Only rows with configuration id 0 are standard. The map shares the row objects with the
        // table. Of two such rows for one type the later wins here, whereas GetSuitcaseInfoById(0)
        // returns the first row with id 0, whatever its type.
        for (const Ref<SuitcaseInfo>& row : Suitcases())
            if (row->ConfigurationId() == 0)
                standard[row->GetSuitcaseType()] = row;
        _suitcaseInfos = std::move(standard);
    }
    return *_suitcaseInfos;
}

Ref<SuitcaseInfo> Config::GetSuitcaseInfoById(int configurationId) const
{
    for (const Ref<SuitcaseInfo>& row : Suitcases())
        if (row->ConfigurationId() == configurationId)
            return row;
    return nullptr;
}
}
