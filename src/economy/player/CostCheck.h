#pragma once

#include "core/commands/CommandData.h"
#include "economy/core/CoreNames.h"
#include "economy/garage/cards/CardUpgradable.h"
#include "economy/player/items/ItemType.h"

namespace Autoryn::Economy
{

/// A command's answer for a price: RequiredOk when the player can pay it, else NotEnoughItems with the shortfall. A price below
/// zero is none.
Ref<ICommandData> CheckCost(ItemType type, int64_t price);

/// The answer for taking a track's next level: the maximum is reached, cards are missing, or else what the money check says.
template <class Level>
Ref<ICommandData> CheckNextLevel(const CardUpgradable<Level>& track);
}
