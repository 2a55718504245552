#pragma once

#include "platform/base/Enum.h"

namespace Autoryn::World
{
AUTORYN_ENUM(LayoutType, None, Road, Courtyart);

/// What a link may be used for; a set of bits.
AUTORYN_ENUM(WaypointType, None, Navigation, Traffic, TrafficAndNavigation);

/// Whether a turn arrow is drawn on a link.
AUTORYN_ENUM(LinkNavigationDrawMode, Auto, Always, Never);

/// The turn taken on entering a link.
AUTORYN_ENUM(LinkNavigationType, None, Forward, Left90, Right90, Left180, Backward);
}
