/*
 * Runs three analyses over waypoint numbers, which index the vectors here and so must stay below
 * the count of waypoints. Two depth-first finders stamp waypoints with a visiting time and hand
 * the lowest stamp they can get back to up to the caller; one ignores the direction of links, the
 * other follows it. The third counts links breadth-first and keeps a row for each source it was
 * asked about.
 */
#include "world/navigation/search/GraphAnalyses.h"

#include "world/navigation/graph/WaypointXZTree.h"
#include "world/navigation/search/WaypointHelper.h"
#include <deque>

namespace Autoryn::World
{
namespace
{
// A one-way link from 3 to 5 lists 5 under 3, and 3 under 5 only when taken as undirected.
std::vector<std::vector<int>> NeighboursOf(const RoadGraph& graph, bool isUndirected)
{
    std::vector<std::vector<int>> neighbours(graph.GetWaypoints().size());
    for (const WaypointLink* link : graph.Links())
    {
        neighbours[link->First->Num()].push_back(link->Second->Num());
        if (isUndirected || link->TwoWayLink)
            neighbours[link->Second->Num()].push_back(link->First->Num());
    }
    return neighbours;
}
}

WaypointArticulationPointFinder::WaypointArticulationPointFinder(Ref<RoadGraph> graph)
    : _roads(std::move(graph)), _neighbours(NeighboursOf(*_roads, true)), _entry(_neighbours.size()), _low(_neighbours.size()),
      _marked(_neighbours.size())
{
}

std::vector<const Waypoint*> WaypointArticulationPointFinder::GetArticulationPoint()
{
    const auto busiest = std::ranges::max_element(_neighbours, {}, &std::vector<int>::size);
    // The clock stands at 1 only before the first search, so a later call returns the same marks.
    // An empty graph is not searched.
    if (busiest != _neighbours.end() && _time == 1)
        Visit(static_cast<int>(busiest - _neighbours.begin()), -1);

    std::vector<const Waypoint*> found;
    for (const Waypoint* waypoint : _roads->GetWaypoints())
        if (_marked[waypoint->Num()])
            found.push_back(waypoint);
    return found;
}

// Marks a waypoint once its children are known. Say a junction stamped 1 leads to 2 and on to a
// dead end, 3: 3 is marked as it has no children, 2 and the junction because each cuts off a
// chain. The junction, with three neighbours, returns false, so the chain stops there.
bool WaypointArticulationPointFinder::Visit(int waypoint, int parent)
{
    _entry[waypoint] = _low[waypoint] = _time++;
    const bool isRoot = parent == -1;
    const bool isLeaf = _neighbours[waypoint].size() < 2;
    const bool isChain = isLeaf || (!isRoot && _neighbours[waypoint].size() < 3);

    bool isCut = false;
    int children = 0, chainChildren = 0;
    for (const int next : _neighbours[waypoint])
    {
        if (next == parent)
            continue;
        if (_entry[next] != 0)
        {
            _low[waypoint] = std::min(_low[waypoint], _entry[next]);
            continue;
        }
        ++children;
        chainChildren += Visit(next, waypoint) ? 1 : 0;
        _low[waypoint] = std::min(_low[waypoint], _low[next]);
        isCut |= _low[next] >= _entry[waypoint];
    }

    const bool isSeparating = (isRoot && children > 1) || isLeaf;
    // A waypoint that cuts off only branching parts is left out: it needs a chain beyond it, or no
    // children.
    _marked[waypoint] = (isSeparating || isCut) && (chainChildren > 0 || children == 0);
    ++_time;
    return isChain && chainChildren == children;
}

WaypointStronglyConnectedComponentFinder::WaypointStronglyConnectedComponentFinder(const RoadGraph& graph)
    : _neighbours(NeighboursOf(graph, false)), _entry(_neighbours.size()), _low(_neighbours.size()), _onStack(_neighbours.size())
{
}

std::vector<std::vector<int>> WaypointStronglyConnectedComponentFinder::GetStronglyConnectedComponents()
{
    for (int waypoint = 0; waypoint < std::ssize(_neighbours); ++waypoint)
        if (_entry[waypoint] == 0)
            Visit(waypoint);
    std::ranges::stable_sort(_components, std::greater(), &std::vector<int>::size);
    return _components;
}

// With links 0 to 1, 1 to 2 and 2 to 1, the stamps are 1, 2 and 3. Waypoint 2 lowers its value to
// 2 through 1, so 1 closes the group {1, 2} and 0 ends alone.
void WaypointStronglyConnectedComponentFinder::Visit(int waypoint)
{
    _entry[waypoint] = _low[waypoint] = _time++;
    const size_t depth = _stack.size();
    _stack.push_back(waypoint);
    _onStack[waypoint] = true;
    for (const int next : _neighbours[waypoint])
    {
        if (_entry[next] == 0)
            Visit(next);
        // A visited waypoint off the stack belongs to a closed group with no way back here, so it
        // must not lower the value.
        if (_onStack[next])
            _low[waypoint] = std::min(_low[waypoint], _low[next]);
    }
    if (_low[waypoint] != _entry[waypoint])
        return;

    std::vector<int>& component = _components.emplace_back(_stack.begin() + depth, _stack.end());
    _stack.resize(depth);
    for (const int member : component)
        _onStack[member] = false;
    std::ranges::sort(component);
}

WaypointUndirectedExtendedGraphHelper::WaypointUndirectedExtendedGraphHelper(Ref<RoadGraph> graph, const WaypointXZTree& tree)
    : _roads(std::move(graph)), _neighbours(_roads->GetWaypoints().size()), _rows(_neighbours.size())
{
    for (const WaypointLink* link : _roads->Links())
        Join(*link->First, *link->Second, 1);

    // Yard waypoints get no free hops. The null check also covers the dereference of the neighbour
    // below.
    const auto isOutside = [](const Waypoint* waypoint) {
        return waypoint && waypoint->GetLayoutType() != LayoutType::Courtyart;
    };
    for (const Waypoint* waypoint : _roads->GetWaypoints())
        if (const Waypoint* neighbour = tree.UnlinkedNeighbour(*waypoint); isOutside(waypoint) && isOutside(neighbour))
            Join(*waypoint, *neighbour, 0);
}

std::vector<const Waypoint*> WaypointUndirectedExtendedGraphHelper::GetShortestPath(const Waypoint& from, const Waypoint& to)
{
    return TracePath(_roads->GetWaypoints(), RowOf(from.Num()).Parents, from.Num(), to.Num());
}

void WaypointUndirectedExtendedGraphHelper::Join(const Waypoint& a, const Waypoint& b, int cost)
{
    _neighbours[a.Num()].emplace_back(b.Num(), cost);
    _neighbours[b.Num()].emplace_back(a.Num(), cost);
}

const WaypointUndirectedExtendedGraphHelper::Row& WaypointUndirectedExtendedGraphHelper::RowOf(int source)
{
    Row& row = _rows[source];
    if (!row.Distances.empty())
        return row;

    row.Distances.assign(_rows.size(), Unreachable);
    row.Parents.assign(_rows.size(), -1);
    row.Distances[source] = 0;
    for (std::deque<int> open{source}; !open.empty();)
    {
        const int at = open.front();
        open.pop_front();
        for (const auto& [next, cost] : _neighbours[at])
            if (row.Distances[at] + cost < row.Distances[next])
            {
                row.Distances[next] = row.Distances[at] + cost;
                row.Parents[next] = at;
                // Free hops go to the front and links to the back, so distances leave the queue in
                // rising order. If 0 links to 1, 1 to 2 and 3 to 2, with a free hop from 0 to 3,
                // then 3 comes out before 1 and 2 gets distance 1.
                open.insert(cost == 0 ? open.begin() : open.end(), next);
            }
    }
    return row;
}
}
