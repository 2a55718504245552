#pragma once

#include "playtest/Session.h"

namespace Autoryn::Playtest
{
// Drives the player's vehicle with the arrow keys. All give up, throwing, when they get nowhere, and return early when a
// dialog interrupts the drive. The pace is the highest speed, in m/s.

/// The navigator's way to the target along the right-hand lane, as points a metre apart; empty where it finds none.
std::vector<Vector2> FindLane(const Vector3& target);
/// Follows the navigator to its target, and parks if there is a parking place.
void DriveToTarget(Session& session, float pace);
/// Straight to a point (x, z), and stops there.
void DriveToPoint(Session& session, Vector2 point, bool reverse, float pace);
/// Through the points in turn, slowing for the corners, and on past the last without stopping.
void DriveThrough(Session& session, std::span<const Vector2> points, float pace);
/// A handbrake turn into the marked box, which lies across the way ahead. The mission must bring the car back after each try.
void DriftIntoBox(Session& session, float pace);
}
