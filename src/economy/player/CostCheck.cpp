/*
 * Tells what the current player lacks for a price or for a track's next level, and takes nothing
 * from the inventory.
 */
#include "economy/player/CostCheck.h"

#include "economy/core/commands/ItemCommandData.h"
#include "economy/player/Player.h"
#include "economy/player/items/ConversionRule.h"

#include <algorithm>

namespace Autoryn::Economy
{
Ref<ICommandData> CheckCost(ItemType type, int64_t price)
{
    // Done before the comparison, so a price of -5 counts as 0 and leaves no shortfall.
    price = std::max<int64_t>(0, price); // Paying takes nothing for it either
    const int64_t held = CurrentPlayer().Inventory()->CountOf(type);
    // Price 500 with 120 held gives a shortfall of 380; with 500 held it is 0.
    return MakeRef<ItemQuantityCommandData>(type, price > held ? price - held : 0, price);
}

template <class Level>
Ref<ICommandData> CheckNextLevel(const CardUpgradable<Level>& track)
{
    if (track.IsMaxLevel())
        return CommandData::GetData(CommandStatus::MaxLevelReached);
    // Cards come before money, so a player short of both hears about the cards.
    if (!track.CanUpgrade())
        return MakeRef<ItemQuantityCommandData>(CommandStatus::NotEnoughItems, ItemType::Cards, track.RemainToNextLevel(),
                                                track.RequiredToNextLevel());
    return CheckCost(ItemType::Money, track.NextLevel()->Requirements->InputCount(ItemType::Money));
}

// The template's body is in this source file, so a further level type needs its own instantiation
// here.
template Ref<ICommandData> CheckNextLevel(const CardUpgradable<VehicleSaleInfoLevel>&);
template Ref<ICommandData> CheckNextLevel(const CardUpgradable<UpgradeCategoryLevel>&);
}
