#pragma once

#include "platform/base/Ref.h"

namespace Autoryn::World
{
class IVehicle;
class Waypoint;

/// Lets a car claim a waypoint. A claim lapses unless it is renewed.
namespace WaypointManager
{
constexpr double ControlSeconds = 0.5;
constexpr float MinimalControlDistance = 100.0f; // A car further away cannot claim

bool TryTakeWaypoint(const Waypoint& waypoint, const Handle<IVehicle>& vehicle);
void ReleaseWaypoint(const Waypoint& waypoint, const Handle<IVehicle>& vehicle);
/// Whether it belongs to nobody or to this car.
bool WaypointIsFree(const Waypoint& waypoint, const Handle<IVehicle>& vehicle);
Handle<IVehicle> GetOwner(const Waypoint& waypoint);
void SetOwner(const Waypoint& waypoint, const Handle<IVehicle>& vehicle);
}
}
