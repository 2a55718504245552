#pragma once

#include "platform/base/Enum.h"
#include <map>

namespace Autoryn::World
{
AUTORYN_ENUM(StopReason, None, Player, Vehicle, Crossroad, WaitForWaypoint);

/// The metres left before each thing that a car must stop for.
using ObstacleDistances = std::map<StopReason, float>;
}
