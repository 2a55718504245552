#pragma once

#include "world/navigation/Route.h"
#include "world/navigation/graph/WaypointXZTree.h"
#include "world/navigation/search/WaypointHelper.h"
#include <optional>

namespace Autoryn::World
{
/// How a position is matched to a link.
struct LinkSearchSettings
{
    int MaxNearestWaypoint = 20;
    float CourtyardDistanceLimit = 7.5f; // With every link further than this, a nearby courtyard takes the position
    float AngleStep = 45.0f;             // The degrees off the heading that count as one unit
    float GeometricWeight = 1.0f;
    float AngularWeight = 0.5f;
    float ShortestPathWeight = 1.0f;
    int MaxWaypointBetweenLinks = 0;     // Metres by road that the player may have gone since the last placing
    float NearestDistanceForLink = 2.0f; // A link this near is taken wherever the player was before
    /// A place at the kerb this far or further from the middle of its road lies on one side of it.
    float KerbSideDistance = 0.0f;
    float FarSideWeight = 0.0f; // Metres that a way which arrives with a kerb place across the road, on its left, weighs more
};

/// A place on a link, and the direction of travel. Both ends are null when no link was found.
struct FindResult
{
    const Waypoint* From = nullptr;
    const Waypoint* To = nullptr;
    Vector3 Middle;
};

/// The route finder's knowledge at one moment. It is cheap to copy, and a copy can be searched on any thread, also after the
/// location has gone.
struct RouteSearch
{
    /// The link that best fits the point, the heading, which may be zero, and the way to `target`, which may be null.
    /// For the player only links close to `CurrentPlayerLink` count.
    FindResult GetNearestWaypoints(const Vector3& point, const Vector3& heading = {}, bool isPlayer = false,
                                   const Waypoint* target = nullptr) const;
    /// None unless both links were found.
    std::optional<Route> FindPath(const Vector3& start, FindResult startLink, const Vector3& finish, FindResult finishLink) const;

    std::shared_ptr<const WaypointHelper> Helper; // Keeps the graph alive
    std::shared_ptr<const WaypointXZTree> Tree;
    LinkSearchSettings Settings;
    const WaypointLink* CurrentPlayerLink = nullptr;
    /// The goal is a place at the kerb where a passenger or a load is set down, which the car should come up to on its own
    /// side of the road; any other goal, as a bag on the pavement or a mission's target, is led to by the shortest way.
    bool GoalAtKerb = false;

private:
    bool CanReachLink(const WaypointLink& link) const;
    bool OnCurrentLink(const Waypoint& waypoint) const;
    void NormalizeBoundaryWaypoints(FindResult& start, FindResult& finish) const;
    /// What it costs to arrive along the link from `entry` to `exit` with the goal on that side.
    float SideWeight(const Waypoint& entry, const Waypoint& exit, const Vector3& finish, const Vector3& middle) const;
};
}
