#pragma once

#include "platform/scene/Component.h"
#include "world/navigation/search/RouteSearch.h"
#include <functional>
#include <map>
#include <stop_token>

namespace Autoryn::World
{
/// Finds routes and distances on a location's navigation graph, and knows the player's place on it. Main thread only: its
/// workers search snapshots, so they need no lock and may outlive it.
class PathFinder final : public Component, public LinkSearchSettings
{
public:
    AUTORYN_REFLECTED(PathFinder);

    ~PathFinder() override { _precompute.request_stop(); }

    /// Comes before everything else.
    void InitHelper(const Ref<RoadGraph>& graph);

    /// See RouteSearch.
    FindResult GetNearestWaypoints(const Vector3& point, const Vector3& heading = {}, bool isPlayer = false) const;
    /// For a place that does not move. Close to an end of its link, both ends become that waypoint.
    FindResult GetNearestWaypointsWithCache(const Vector3& point);

    /// The centre line of a road within `reach` metres of the point that runs most nearly the way of `heading` and lies
    /// nearest, with its direction that way; none off the roads.
    std::optional<RoadNearby> RoadNear(const Vector3& point, const Vector3& heading, float reach) const;
    /// The flat distance from the point to the nearest waypoint within `reach` where roads meet, where a way leaves a road,
    /// or where a road turns by more than `bend` degrees; none when there is no such waypoint within reach. Given a `heading`,
    /// a waypoint more than `behind` metres back from the point along it is left out, as one that a car has passed.
    std::optional<float> CornerNear(const Vector3& point, float reach, float bend, const std::optional<Vector3>& heading = {},
                                    float behind = 0.0f) const;

    void UpdateLocation(const Vector3& position, const Quaternion& rotation, bool ignoreLastPosition);
    /// Null until the player has been placed.
    const WaypointLink* CurrentPlayerLink() const { return _currentPlayerLink; }
    const Vector3& PlayerProjectionOnLink() const { return _playerProjectionOnLink; }

    // When a link cannot be found these give the last route again. All but `FindPath` also place the player at the start.
    // `toKerb`: the finish is a place at the kerb, come up to on its own side of the road (see RouteSearch::GoalAtKerb).
    std::optional<Route> FindPathFromPlayer(const Vector3& start, const Vector3& finish, const Quaternion& rotation,
                                            bool toKerb = false);
    /// `done` runs on the main thread, unless this component has gone.
    void FindPathFromPlayerAsync(const Vector3& start, const Vector3& finish, const Quaternion& rotation, bool toKerb,
                                 std::function<void(const std::optional<Route>&)> done);
    std::optional<Route> FindPathBetweenParkings(const Vector3& start, const Vector3& finish, bool toKerb = false);
    std::optional<Route> FindPath(const Vector3& start, const Vector3& finish, const Quaternion& rotation);

    float GetPlayerDistance(const Vector3& player, const Waypoint& target) const;
    float GetPlayerDistance(const Vector3& player, const Vector3& target);

    /// Changes one direction only. Throws for a waypoint that does not exist or a weight below 0.
    void SetWeight(int startNum, int endNum, float weight);
    bool CanRevertLastModification() const { return !_modificationHistory.empty(); }
    void RevertLastModification() { Revert(1); }
    void ResetAllModifications() { Revert(_modificationHistory.size()); }
    /// While the yards' gates stay shut, as on a job, a way goes into a yard only where no road leads: each way in from the
    /// road weighs `ShutYardWeight` more. A way out of a yard is not held back.
    void SetYardsShut(bool shut);
    static constexpr float ShutYardWeight = 5000.0f; // Metres
    /// The same on weights that no search is reading yet.
    static void ShutYards(WaypointHelper& helper, bool shut);

private:
    RouteSearch Snapshot(bool toKerb = false) const { return {_helper, _waypointTree, *this, _currentPlayerLink, toKerb}; }
    void PlacePlayer(const FindResult& place);
    const std::optional<Route>& Remember(std::optional<Route> route);
    void Revert(size_t count);
    /// Makes these the weights in use, and has a worker fill their rows.
    void Publish(std::shared_ptr<const WaypointHelper> helper);

    std::shared_ptr<const WaypointHelper> _helper;
    std::shared_ptr<const WaypointXZTree> _waypointTree;
    std::stop_source _precompute;
    std::vector<Edge> _modificationHistory; // The edges that were replaced, oldest first
    std::map<std::array<float, 3>, FindResult> _cachedNearestWaypoints;
    std::optional<Route> _last;

    const WaypointLink* _currentPlayerLink = nullptr;
    Vector3 _playerProjectionOnLink;
    unsigned _placings = 0; // Tells a worker's placing of the player from a newer one
    bool _yardsShut = false;
};
}
