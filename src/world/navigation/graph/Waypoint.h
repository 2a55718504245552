#pragma once

#include "platform/base/Reflection.h"
#include "platform/base/Vector.h"
#include "world/navigation/graph/RoadEnums.h"
#include "world/vehicles/VehicleType.h"
#include <string>
#include <vector>

namespace Autoryn::World
{
class Waypoint;
class WaypointLink;

struct TrafficTypeSpawn
{
    AUTORYN_REFLECTED(TrafficTypeSpawn);

    float chance = 0.0f; // A relative weight
    VehicleTypeEnum VehicleType = VehicleTypeEnum::None;
};

/// A node of a route: a waypoint of a graph, or a loose point.
class IWaypoint
{
public:
    int Num() const { return _num; }
    const Vector3& Position() const { return _position; }
    /// The handles of its links move with it.
    void SetPosition(const Vector3& position) { _position = position; }
    LayoutType GetLayoutType() const { return _layoutType; }
    void SetLayoutType(LayoutType type) { _layoutType = type; }

    /// The links that can be driven away from here; a two-way one may be stored the other way round.
    const std::vector<const WaypointLink*>& Links() const { return _links; }

    // These give null when there is no such thing.
    const WaypointLink* GetLink(const IWaypoint* destination) const;
    /// The link turned to start here. With `fromDestination`, also against a one-way link.
    const WaypointLink* GetDirectedLink(const IWaypoint* destination, bool fromDestination = false) const;
    /// The other end of the link at that place in `Links`.
    const Waypoint* GetConnectedWaypoint(int number) const;

    /// Infinite when there is no such link.
    float GetConnectedWaypointDistance(int number) const;

protected:
    IWaypoint() = default;
    ~IWaypoint() = default;

    Vector3 _position;
    LayoutType _layoutType = LayoutType::None;

private:
    friend class RoadGraph;

    int _num = 0;
    std::vector<const WaypointLink*> _links;
};

/// A point of a route that belongs to no graph.
class WaypointWrapper final : public IWaypoint
{
public:
    WaypointWrapper() = default;
    explicit WaypointWrapper(const Vector3& position) { _position = position; }
};

/// A point of a road. Its graph owns it, and its number is its index there.
class Waypoint final : public IWaypoint
{
public:
    AUTORYN_REFLECTED(Waypoint);

    /// Drawn by the weights of `TrafficTypes`; `None` without any.
    VehicleTypeEnum GetRandomTrafficType() const;
    /// Copies the traffic settings.
    void CopyTo(Waypoint& target) const;
    /// "n" and the number that ends the name, or else the name.
    std::string ToString() const;

    bool operator==(const Waypoint& other) const { return Num() == other.Num(); }

    std::string Name;
    std::string ZoneName = "Default";
    std::vector<TrafficTypeSpawn> TrafficTypes;
    float TrafficSpawnChance = 1.0f; // Only its sign counts
    float SpeedLimit = 40.0f;        // km/h

private:
    float TrafficTypeNormalizeFactor() const;
};
}
