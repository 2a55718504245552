#pragma once

#include "playtest/Session.h"

namespace Autoryn::Playtest
{
// Drives the player's vehicle with the arrow keys. Both give up, throwing, when they get nowhere, and return early when a
// dialog interrupts the drive. The pace is the highest speed, in m/s.

/// Follows the navigator to its target, and parks if there is a parking place.
void DriveToTarget(Session& session, float pace);
/// Straight to a point (x, z), and stops there.
void DriveToPoint(Session& session, Vector2 point, bool reverse, float pace);
}
