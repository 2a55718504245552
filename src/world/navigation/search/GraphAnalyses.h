#pragma once

#include "world/navigation/graph/RoadGraph.h"

namespace Autoryn::World
{
class WaypointXZTree;

// Tools for checking a road graph.

/// Finds dead ends: their last waypoints, the chains that lead there and the junctions where those start.
class WaypointArticulationPointFinder
{
public:
    explicit WaypointArticulationPointFinder(Ref<RoadGraph> graph);

    /// In order of number. It searches only what is connected to the busiest junction.
    std::vector<const Waypoint*> GetArticulationPoint();

private:
    /// Whether all that lies beyond the waypoint is one chain.
    bool Visit(int waypoint, int parent);

    Ref<RoadGraph> _roads;
    std::vector<std::vector<int>> _neighbours;
    std::vector<int> _entry; // 0 until visited
    std::vector<int> _low;
    std::vector<bool> _marked;
    int _time = 1;
};

/// Finds the groups of waypoints in which each can be reached from every other.
class WaypointStronglyConnectedComponentFinder
{
public:
    explicit WaypointStronglyConnectedComponentFinder(const RoadGraph& graph);

    /// Waypoint numbers, ascending; the largest group comes first.
    std::vector<std::vector<int>> GetStronglyConnectedComponents();

private:
    void Visit(int waypoint);

    std::vector<std::vector<int>> _neighbours;
    std::vector<int> _entry; // 0 until visited
    std::vector<int> _low;
    std::vector<int> _stack;
    std::vector<bool> _onStack;
    std::vector<std::vector<int>> _components;
    int _time = 1;
};

/// Counts the links between waypoints, in either direction. A hop to a close waypoint without a link is free.
class WaypointUndirectedExtendedGraphHelper
{
public:
    static constexpr int Unreachable = std::numeric_limits<int>::max();

    WaypointUndirectedExtendedGraphHelper(Ref<RoadGraph> graph, const WaypointXZTree& tree);

    int GetDistance(const Waypoint& from, const Waypoint& to) { return RowOf(from.Num()).Distances[to.Num()]; }
    std::vector<const Waypoint*> GetShortestPath(const Waypoint& from, const Waypoint& to);

private:
    struct Row
    {
        std::vector<int> Distances; // Empty until calculated
        std::vector<int> Parents;
    };

    void Join(const Waypoint& a, const Waypoint& b, int cost);
    const Row& RowOf(int source);

    Ref<RoadGraph> _roads;
    std::vector<std::vector<std::pair<int, int>>> _neighbours; // Number and cost
    std::vector<Row> _rows;
};
}
