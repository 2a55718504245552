/*
 * Names the item types that serve as storage keys and as the price and yield of purchases, where
 * None means that no item comes in. No numbers are written out, so the order matters.
 */
#pragma once

#include "platform/base/Enum.h"

namespace Autoryn::Economy
{
// Saved games and configuration tables refer to these names and numbers.
AUTORYN_ENUM(ItemType, None, Money, Crystal, Suitcase, Star, Experience, JerrycanOfGasoline, RepairKit, Human, Meat, Milk, Cake,
             Orange, Pepper, Tomato, Eggs, Pizza, FirmDish, Salad, Soup, FriedEggs, Gasoline, Oil, Propellant, Wood, Brick, Metal,
             Garbage, Cotton, Wool, Silk, Box, ConcreteBlock, BoxOfBolts, Statue, Vase, Picture, Tux, EveningDress, TShirt, Cards,
             RepairSmall, RepairMiddle, RepairLarge, HealthPoint, Teleport);

AUTORYN_ENUM(ItemKind, None, Currency, Human, Food, Fuel, Player, Goods, Luxury, Dress, Card);
}
