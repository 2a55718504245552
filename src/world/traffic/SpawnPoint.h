#pragma once

#include "world/navigation/graph/WaypointLink.h"

namespace Autoryn::World
{
/// A place on a lane where a car may appear.
struct SpawnPoint
{
    Vector3 Position() const { return Link->GetPointOnLink(Time); }
    /// Along the lane; not of unit length.
    Vector3 Direction() const { return Link->GetFirstDerivativeOnLink(Time); }
    /// The one that the car heads for, which decides what appears.
    const Waypoint& GetWaypoint() const { return *Link->Second; }

    const WaypointLink* Link = nullptr;
    float Time = 0.0f; // On the link's curve, from 0 to 1
};
}
