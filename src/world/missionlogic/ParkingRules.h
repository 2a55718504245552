#pragma once

#include "economy/player/awards/AwardType.h"
#include "economy/player/items/ItemType.h"
#include "economy/settings/texts/KeyStates.h"
#include "platform/base/Geometry.h"

namespace Autoryn
{
class Transform;
}

// How every parking is judged and paid, in a mission or at a job's place.
namespace Autoryn::World
{
namespace HelperFunctions
{
/// Whether all eight corners of the first box lie inside the second.
bool ObjectInsideObject(const Transform& body1, const Bounds& localBodyBounds1, const Transform& body2,
                        const Bounds& localBodyBounds2);
/// How straight and how central the first box stands in the second. Backwards counts like forwards.
Economy::ParkedQuality GetParkedQuality(const Transform& body1, const Bounds& localBodyBounds1, const Transform& body2,
                                        const Bounds& localBodyBounds2);
}

/// Pays into the player's inventory, with the luxury bonus and rounded.
void GiveItems(Economy::AwardType type, Economy::ItemType item, int64_t count);

/// Announces the grade and pays its experience, by the one rule for every parking. A normal one earns nothing.
void RewardParking(Economy::ParkedQuality quality);
}
