#pragma once

#include "platform/base/Enum.h"

namespace Autoryn::Economy
{
/// A card's rarity.
AUTORYN_ENUM(CardKind, Common, Rare, Epic, Legendary);

/// What a generated card gives.
AUTORYN_ENUM(CardType, Vehicle, VehicleUpgrade, Teleport, Money, Repair, Crystal, VisualUpgrade);
}
