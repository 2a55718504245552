/*
 * Keeps one claim for a waypoint number, shared by all cars, and judges its age only when someone
 * asks, so nothing has to clear old ones.
 */
#include "world/traffic/WaypointManager.h"

#include "platform/base/Global.h"
#include "platform/scene/FrameTime.h"
#include "world/navigation/graph/Waypoint.h"
#include "world/vehicles/IVehicle.h"
#include <map>

namespace Autoryn::World
{
namespace
{
struct TakeInfo
{
    double TakedTime = 0.0; // Unscaled
    Handle<IVehicle> Vehicle;
};

Global<std::map<int, TakeInfo>> waypointOwners;
}

bool WaypointManager::TryTakeWaypoint(const Waypoint& waypoint, const Handle<IVehicle>& vehicle)
{
    if (Distance(vehicle->GetTransform().Position(), waypoint.Position()) > MinimalControlDistance ||
        !WaypointIsFree(waypoint, vehicle))
        return false;
    // The owner asking again comes here too, which restarts the half second.
    SetOwner(waypoint, vehicle);
    return true;
}

void WaypointManager::ReleaseWaypoint(const Waypoint& waypoint, const Handle<IVehicle>& vehicle)
{
    if (WaypointIsFree(waypoint, vehicle))
        SetOwner(waypoint, nullptr);
}

bool WaypointManager::WaypointIsFree(const Waypoint& waypoint, const Handle<IVehicle>& vehicle)
{
    const Handle<IVehicle> owner = GetOwner(waypoint);
    return !owner || owner == vehicle;
}

Handle<IVehicle> WaypointManager::GetOwner(const Waypoint& waypoint)
{
    const TakeInfo& claim = (*waypointOwners)[waypoint.Num()];
    // A claim made at 10.0 still holds at 10.5 and is gone after that. A number not seen before
    // gets an entry without a vehicle, which reads as free.
    return claim.TakedTime + ControlSeconds < FrameTime::UnscaledNow() ? nullptr : claim.Vehicle;
}

void WaypointManager::SetOwner(const Waypoint& waypoint, const Handle<IVehicle>& vehicle)
{
    (*waypointOwners)[waypoint.Num()] = {FrameTime::UnscaledNow(), vehicle};
}
}
