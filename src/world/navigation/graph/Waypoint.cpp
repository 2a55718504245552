/*
 * Finds the links that lead away from a waypoint and draws a vehicle type for its traffic. The
 * link queries search the waypoint's own list, which RoadGraph fills, so a loose point finds
 * nothing in its own. GetDirectedLink builds on GetLink and turns a link that is stored the other
 * way round.
 */
#include "world/navigation/graph/Waypoint.h"

#include "platform/base/Describe.h"
#include "platform/base/Random.h"
#include "world/navigation/graph/WaypointLink.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(TrafficTypeSpawn)
{
    type.Field("chance", &TrafficTypeSpawn::chance).Field("VehicleType", &TrafficTypeSpawn::VehicleType);
}

AUTORYN_DESCRIBE(Waypoint)
{
    type.Field("Name", &Waypoint::Name)
        .Field("Position", &Waypoint::_position)
        .Field("LayoutType", &Waypoint::_layoutType)
        .Field("ZoneName", &Waypoint::ZoneName)
        .Field("TrafficTypes", &Waypoint::TrafficTypes)
        .Field("TrafficSpawnChance", &Waypoint::TrafficSpawnChance)
        .Field("SpeedLimit", &Waypoint::SpeedLimit);
}

const WaypointLink* IWaypoint::GetLink(const IWaypoint* destination) const
{
    for (const WaypointLink* link : _links)
        if (link->GetNext(this) == destination)
            return link;
    return nullptr;
}

const WaypointLink* IWaypoint::GetDirectedLink(const IWaypoint* destination, bool fromDestination) const
{
    if (const WaypointLink* link = GetLink(destination))
        return link->First == this ? link : &link->InverseLink();
    // This call leaves fromDestination false, so it goes one step deep and no further. For a
    // one-way link from B to A, A asks B, gets that link and turns it.
    const WaypointLink* back = fromDestination && destination ? destination->GetDirectedLink(this) : nullptr;
    return back ? &back->InverseLink() : nullptr;
}

const Waypoint* IWaypoint::GetConnectedWaypoint(int number) const
{
    return number >= 0 && number < std::ssize(_links) ? _links[number]->GetNext(this) : nullptr;
}

float IWaypoint::GetConnectedWaypointDistance(int number) const
{
    return number >= 0 && number < std::ssize(_links) ? _links[number]->GetLengthFrom(this) : Infinity;
}

VehicleTypeEnum Waypoint::GetRandomTrafficType() const
{
    const float factor = TrafficTypeNormalizeFactor();
    // Weights 1 and 3 give the factor 0.25: a draw of 0.6 leaves 0.35 after the first entry and
    // drops below 0 at the second, which is taken. With a factor of 0 the first entry is taken.
    float rest = Random::Shared().Value() * SignOrZero(factor);
    for (const TrafficTypeSpawn& entry : TrafficTypes)
    {
        rest -= entry.chance * factor;
        if (!(rest > 0.0f))
            return entry.VehicleType;
    }
    return VehicleTypeEnum::None;
}

float Waypoint::TrafficTypeNormalizeFactor() const
{
    float sum = 0.0f;
    for (const TrafficTypeSpawn& entry : TrafficTypes)
        sum += entry.chance;
    return sum > std::numeric_limits<float>::denorm_min() ? 1.0f / sum : 0.0f;
}

void Waypoint::CopyTo(Waypoint& target) const
{
    target.TrafficSpawnChance = TrafficSpawnChance;
    target.TrafficTypes = TrafficTypes;
    target.SpeedLimit = SpeedLimit;
}

std::string Waypoint::ToString() const
{
    size_t start = Name.size();
    // Digits and other characters below 'A' count, so "Waypoint12" gives "n12". The cast keeps
    // bytes above 127 from being negative where char is signed.
    while (start > 0 && static_cast<unsigned char>(Name[start - 1]) < 'A')
        --start;
    return start == Name.size() ? Name : "n" + Name.substr(start);
}
}
