#pragma once

#include "platform/base/Ref.h"
#include "world/navigation/graph/WaypointLink.h"

namespace Autoryn
{
class Json;
}

namespace Autoryn::World
{
/// Waypoints and the links between them. Once built it is only read, by any thread; whoever keeps pointers into it keeps a Ref to
/// it. As a resource it is "PATH.json", in the format that docs/town.md gives.
class RoadGraph final : public virtual Object
{
public:
    /// Throws for a faulty document, naming `source`.
    static Ref<RoadGraph> Read(const Json& document, const std::string& source);

    /// By number.
    const std::vector<const Waypoint*>& GetWaypoints() const { return _waypoints; }
    /// Every link once, as it is stored.
    const std::vector<const WaypointLink*>& Links() const { return _links; }
    /// The first link that joins the two, whichever way it runs; null when there is none.
    const WaypointLink* GetLink(const Waypoint* first, const Waypoint* second) const { return FindLink(first, second); }
    /// Whether a link can be driven from `first` to `second`.
    bool HasLink(const Waypoint* first, const Waypoint* second) const;

    Waypoint& AddWaypoint(const Vector3& position);
    /// Lets one drive from `first` to `second`. A link that joins them already is kept, and made two-way if it runs the other
    /// way.
    WaypointLink& AddLink(const Waypoint& first, const Waypoint& second, bool twoWay);
    /// Adds that direction with these handles, which are in the world.
    WaypointLink& AddExistingLink(const Waypoint& first, const Waypoint& second, const Vector3& handleIn,
                                  const Vector3& handleOut);
    void RemoveLink(const WaypointLink* link);
    void RemoveLink(const Waypoint* first, const Waypoint* second) { RemoveLink(GetLink(first, second)); }

private:
    WaypointLink* FindLink(const Waypoint* first, const Waypoint* second) const;
    WaypointLink& CreateLink(const Waypoint& first, const Waypoint& second, bool twoWay);
    std::vector<const WaypointLink*>& LinksOf(const Waypoint& waypoint) { return _ownedWaypoints.at(waypoint.Num())->_links; }

    std::vector<std::unique_ptr<Waypoint>> _ownedWaypoints;
    std::vector<std::unique_ptr<WaypointLink>> _ownedLinks;
    std::vector<const Waypoint*> _waypoints;
    std::vector<const WaypointLink*> _links;
};
}
