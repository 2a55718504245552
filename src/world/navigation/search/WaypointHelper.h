#pragma once

#include "world/navigation/graph/RoadGraph.h"
#include <map>
#include <mutex>

namespace Autoryn::World
{
struct Edge
{
    int From = 0;
    int To = 0;
    float Weight = Infinity; // Metres
};

/// The shortest ways from a vehicle that has just driven from one waypoint to the next. Unlike a row, they count the turn at
/// that next waypoint too, so that a way that turns straight back there costs as much as a turn back anywhere else.
class WaysAhead
{
public:
    /// To drive onto the link from `entry` towards `exit`, with the turn there; infinite when there is no way.
    float DistanceOnto(const Waypoint& entry, const Waypoint& exit) const;
    /// The waypoints of that way, from the one driven to first up to `entry`, both included.
    std::vector<const Waypoint*> PathOnto(const Waypoint& entry, const Waypoint& exit) const;

private:
    friend class WaypointHelper;

    /// The state that arrives at `entry` best for going on to `exit`, or -1.
    int BestOnto(const Waypoint& entry, const Waypoint& exit, float& distance) const;

    const class WaypointHelper* _helper = nullptr;
    // A state is a link driven, from its tail to its head; the first is the one driven at the start.
    std::vector<int> _tails;
    std::vector<int> _heads;
    std::vector<float> _distances; // On reaching the head
    std::vector<int> _parents;     // The state before; -1 for the first
};

/// Shortest routes over a road graph. The row of answers for one source is worked out on first use and kept.
/// Any number of threads may call the const operations at once. To change weights under a search, change a copy.
class WaypointHelper
{
public:
    static constexpr float MinAllowedAcuteAngle = 45.0f; // Degrees

    /// An undirected graph can be driven against its one-way links, and turns cost nothing in it.
    explicit WaypointHelper(Ref<RoadGraph> graph, bool isUndirected = false);
    /// Takes the edges and none of the rows.
    WaypointHelper(const WaypointHelper& other);

    const std::vector<const Waypoint*>& Waypoints() const { return _roads->GetWaypoints(); }

    /// Infinite when there is no route.
    float GetDistance(const Waypoint& from, const Waypoint& to) const { return Dijkstra(from.Num()).Distances[to.Num()]; }
    /// With both ends; only `to` when there is no route.
    std::vector<const Waypoint*> GetShortestPath(const Waypoint& from, const Waypoint& to) const;
    /// From `from`, having just come from `behind`. Worked out on first use and kept, as a row is.
    std::shared_ptr<const WaysAhead> GetWaysAhead(const Waypoint& behind, const Waypoint& from) const;
    /// The penalty for doubling back at `middle`.
    float AdditionalWeight(const Waypoint& first, const Waypoint& middle, const Waypoint& second) const;

    /// The same, and as much for going straight back the way that led to `middle`, which a row never needs to weigh.
    float TurnBackWeight(const Waypoint& first, const Waypoint& middle, const Waypoint& second) const;

    /// The lightest; infinitely heavy when there is none.
    Edge GetEdge(int from, int to) const;
    /// Leaves it as the only edge between its ends. The rows stand until `ClearCalculated`.
    void ReplaceEdge(const Edge& edge);
    void ClearCalculated();

    // Other ways to fill rows that are not yet calculated, for checking a graph.
    /// All of them, without turn penalties.
    void Floyd();
    /// One, from the links' own lengths.
    void ShortestPathFasterAlgorithm(int source);

    const float AdditionalWeightForAcuteAngle;

private:
    struct Row
    {
        void Start(int source, size_t count);
        /// Whether that way to the waypoint is better than the one known.
        bool Improve(int waypoint, float distance, int parent);

        std::vector<float> Distances;
        std::vector<int> Parents; // The waypoint before each; -1 for none
    };

    struct SharedRow : Row
    {
        std::once_flag Calculated;
    };

    const Row& Dijkstra(int source) const;
    float TurnPenalty(const Row& row, int at, int to) const;

    Ref<RoadGraph> _roads;
    std::vector<std::vector<Edge>> _graph; // The edges that leave each waypoint
    mutable std::vector<SharedRow> _rows;
    mutable std::mutex _waysAheadLock;
    mutable std::map<std::pair<int, int>, std::shared_ptr<const WaysAhead>> _waysAhead; // By the link driven, its ends' numbers
};

/// Follows a row of predecessors back from `to`, and gives the way forwards.
std::vector<const Waypoint*> TracePath(const std::vector<const Waypoint*>& waypoints, const std::vector<int>& parents, int from,
                                       int to);
}
