/*
 * Finds shortest ways over a road graph, with a penalty for sharp turns. A row holds the distance
 * and the waypoint before for each waypoint as seen from one source, and a path is read from it
 * backwards. GetWaysAhead searches over links driven rather than waypoints, so that the turns at
 * both ends of the way count too. Both kinds of answer are kept until ClearCalculated, so a weight
 * changed by ReplaceEdge has no effect on them before that call.
 */
#include "world/navigation/search/WaypointHelper.h"

#include "core/containers/PriorityQueue.h"
#include <queue>

namespace Autoryn::World
{
// The initialisers rely on the order in which the members are declared: _roads sizes _graph, and
// _graph sizes _rows. A waypoint's Num is its index in these tables.
WaypointHelper::WaypointHelper(Ref<RoadGraph> graph, bool isUndirected)
    : AdditionalWeightForAcuteAngle(isUndirected ? 0.0f : 1000.0f), _roads(std::move(graph)), _graph(Waypoints().size()),
      _rows(_graph.size())
{
    for (const WaypointLink* link : _roads->Links())
    {
        const int first = link->First->Num(), second = link->Second->Num();
        _graph[first].push_back({first, second, link->DirectLinkLength});
        if (link->TwoWayLink || isUndirected)
            _graph[second].push_back({second, first, link->TwoWayLink ? link->InverseLinkLength : link->DirectLinkLength});
    }
}

// A once flag cannot be copied, so the copy starts with blank rows and no ways ahead, and works
// them out from its own edges.
WaypointHelper::WaypointHelper(const WaypointHelper& other)
    : AdditionalWeightForAcuteAngle(other.AdditionalWeightForAcuteAngle), _roads(other._roads), _graph(other._graph),
      _rows(_graph.size())
{
}

std::vector<const Waypoint*> WaypointHelper::GetShortestPath(const Waypoint& from, const Waypoint& to) const
{
    return TracePath(Waypoints(), Dijkstra(from.Num()).Parents, from.Num(), to.Num());
}

// The lock covers the lookup and the storing, not the search. Two threads may therefore work out
// the same key at once; try_emplace keeps the first result and both get that one. The result
// points back to this helper, which must still exist when it is used.
std::shared_ptr<const WaysAhead> WaypointHelper::GetWaysAhead(const Waypoint& behind, const Waypoint& from) const
{
    const std::pair key(behind.Num(), from.Num());
    {
        const std::scoped_lock lock(_waysAheadLock);
        if (const auto known = _waysAhead.find(key); known != _waysAhead.end())
            return known->second;
    }
    auto found = std::make_shared<WaysAhead>();
    WaysAhead& ways = *found;
    ways._helper = this;
    // Each edge that leaves a waypoint is a state of its own, after the first.
    std::vector<int> first(_graph.size() + 1, 1);
    // State 0 is the link just driven, and the edges of waypoint i take the numbers from first[i]
    // up to, but not including, first[i + 1]. With 2, 0 and 3 edges, first becomes 1, 3, 3, 6,
    // which makes 6 states.
    for (size_t i = 0; i < _graph.size(); ++i)
        first[i + 1] = first[i] + static_cast<int>(_graph[i].size());
    const int count = first.back();
    ways._tails.assign(count, behind.Num());
    ways._heads.assign(count, from.Num());
    for (size_t i = 0; i < _graph.size(); ++i)
        for (size_t k = 0; k < _graph[i].size(); ++k)
        {
            ways._tails[first[i] + k] = static_cast<int>(i);
            ways._heads[first[i] + k] = _graph[i][k].To;
        }
    ways._distances.assign(count, Infinity);
    ways._parents.assign(count, -1);
    ways._distances[0] = 0.0f;

    const std::vector<const Waypoint*>& waypoints = Waypoints();
    Core::PriorityQueue<int> open(64);
    for (open.Enqueue(0.0f, 0); open.Size() > 0;)
    {
        const float distance = open.FirstKey();
        const int state = open.Dequeue();
        // A state is queued again whenever it improves, so an older and heavier entry is passed
        // over.
        if (distance > ways._distances[state])
            continue;
        const int tail = ways._tails[state], head = ways._heads[state];
        for (size_t k = 0; k < _graph[head].size(); ++k)
        {
            const Edge& edge = _graph[head][k];
            const int next = first[head] + static_cast<int>(k);
            const float further =
                distance + edge.Weight + TurnBackWeight(*waypoints[tail], *waypoints[head], *waypoints[edge.To]);
            if (further < ways._distances[next])
            {
                ways._distances[next] = further;
                ways._parents[next] = state;
                open.Enqueue(further, next);
            }
        }
    }
    const std::scoped_lock lock(_waysAheadLock);
    return _waysAhead.try_emplace(key, std::move(found)).first->second;
}

// The nearest state that ends at `entry` may need a turn back to go on, so all of them are
// compared with that turn added. At a penalty of 1000, one reached at 300 that must turn back
// comes to 1300 and loses to one reached at 900 that need not.
int WaysAhead::BestOnto(const Waypoint& entry, const Waypoint& exit, float& distance) const
{
    const std::vector<const Waypoint*>& waypoints = _helper->Waypoints();
    int best = -1;
    distance = Infinity;
    for (size_t state = 0; state < _heads.size(); ++state)
        if (_heads[state] == entry.Num() && _distances[state] < Infinity)
            if (const float onto = _distances[state] + _helper->TurnBackWeight(*waypoints[_tails[state]], entry, exit);
                onto < distance)
            {
                distance = onto;
                best = static_cast<int>(state);
            }
    return best;
}

float WaysAhead::DistanceOnto(const Waypoint& entry, const Waypoint& exit) const
{
    float distance = Infinity;
    BestOnto(entry, exit, distance);
    return distance;
}

std::vector<const Waypoint*> WaysAhead::PathOnto(const Waypoint& entry, const Waypoint& exit) const
{
    float distance = Infinity;
    std::vector<const Waypoint*> path;
    for (int state = BestOnto(entry, exit, distance); state != -1; state = _parents[state])
        path.push_back(_helper->Waypoints()[_heads[state]]);
    // The states were followed from the last to state 0, whose head is the waypoint driven to
    // first. Without a way the list is empty.
    std::ranges::reverse(path);
    return path;
}

float WaypointHelper::TurnBackWeight(const Waypoint& first, const Waypoint& middle, const Waypoint& second) const
{
    return &first == &second && &first != &middle ? AdditionalWeightForAcuteAngle : AdditionalWeight(first, middle, second);
}

float WaypointHelper::AdditionalWeight(const Waypoint& first, const Waypoint& middle, const Waypoint& second) const
{
    if (first == middle || middle == second || first == second)
        return 0.0f;
    // Both vectors point away from `middle`, so straight on is 180 degrees and a hairpin is near
    // 0: 30 is penalised, 60 is not. Height is ignored.
    const Vector2 back = ToXZ(first.Position() - middle.Position()), ahead = ToXZ(second.Position() - middle.Position());
    return Dot(back, ahead) >= 0.0f && Angle(back, ahead) < MinAllowedAcuteAngle ? AdditionalWeightForAcuteAngle : 0.0f;
}

Edge WaypointHelper::GetEdge(int from, int to) const
{
    Edge lightest{from, to};
    for (const Edge& edge : _graph.at(from))
        if (edge.To == to && edge.Weight < lightest.Weight)
            lightest = edge;
    return lightest;
}

void WaypointHelper::ReplaceEdge(const Edge& edge)
{
    std::vector<Edge>& edges = _graph.at(edge.From);
    std::erase_if(edges, [&](const Edge& old) { return old.To == edge.To; });
    edges.push_back(edge);
}

void WaypointHelper::ClearCalculated()
{
    // A once flag cannot be reset, so the rows are replaced as a whole, and references to the old
    // ones become invalid.
    _rows = std::vector<SharedRow>(_graph.size());
    const std::scoped_lock lock(_waysAheadLock);
    _waysAhead.clear();
}

const WaypointHelper::Row& WaypointHelper::Dijkstra(int source) const
{
    SharedRow& row = _rows[source];
    // One thread fills the row while others that want it wait. Each waypoint keeps a single
    // parent, so the turn is judged from the best arrival found.
    std::call_once(row.Calculated, [&] {
        row.Start(source, _graph.size());
        Core::PriorityQueue<int> open(64);
        for (open.Enqueue(0.0f, source); open.Size() > 0;)
        {
            const float distance = open.FirstKey();
            const int at = open.Dequeue();
            if (distance > row.Distances[at])
                continue;
            for (const Edge& edge : _graph[at])
                if (row.Improve(edge.To, distance + edge.Weight + TurnPenalty(row, at, edge.To), at))
                    open.Enqueue(row.Distances[edge.To], edge.To);
        }
    });
    return row;
}

void WaypointHelper::Floyd()
{
    const int count = static_cast<int>(_graph.size());
    std::vector<Row> rows(count);
    for (int from = 0; from < count; ++from)
    {
        rows[from].Start(from, count);
        for (const Edge& edge : _graph[from])
            rows[from].Improve(edge.To, edge.Weight, from);
    }
    // `via` has to be the outermost loop, as each pass allows one more waypoint in between. The
    // parent comes from the row of `via`, where the last step lies: joining 0-1 with 1-2-3 gives 3
    // the parent 2.
    for (int via = 0; via < count; ++via)
        for (Row& row : rows)
            for (int to = 0; to < count; ++to)
                row.Improve(to, row.Distances[via] + rows[via].Distances[to], rows[via].Parents[to]);
    for (int from = 0; from < count; ++from)
        std::call_once(_rows[from].Calculated, [&] { static_cast<Row&>(_rows[from]) = std::move(rows[from]); });
}

// Lengths come from the links and not from _graph, so weights set by ReplaceEdge do not count
// here. A waypoint is queued again whenever its distance falls.
void WaypointHelper::ShortestPathFasterAlgorithm(int source)
{
    SharedRow& row = _rows.at(source);
    std::call_once(row.Calculated, [&] {
        row.Start(source, _graph.size());
        for (std::queue<int> open({source}); !open.empty(); open.pop())
        {
            const Waypoint* at = Waypoints()[open.front()];
            for (const WaypointLink* link : at->Links())
            {
                const int to = link->GetNext(at)->Num();
                if (row.Improve(to, row.Distances[at->Num()] + link->GetLengthFrom(at) + TurnPenalty(row, at->Num(), to),
                                at->Num()))
                    open.push(to);
            }
        }
    });
}

float WaypointHelper::TurnPenalty(const Row& row, int at, int to) const
{
    const std::vector<const Waypoint*>& waypoints = Waypoints();
    return AdditionalWeight(*waypoints[row.Parents[at]], *waypoints[at], *waypoints[to]);
}

void WaypointHelper::Row::Start(int source, size_t count)
{
    Distances.assign(count, Infinity);
    Parents.assign(count, -1);
    // The source becomes its own parent, so TurnPenalty has a valid index for it and finds no turn
    // at the first step.
    Improve(source, 0.0f, source);
}

bool WaypointHelper::Row::Improve(int waypoint, float distance, int parent)
{
    // A tie keeps the way found first. The negated test also turns away NaN.
    if (!(distance < Distances[waypoint]))
        return false;
    Distances[waypoint] = distance;
    Parents[waypoint] = parent;
    return true;
}

std::vector<const Waypoint*> TracePath(const std::vector<const Waypoint*>& waypoints, const std::vector<int>& parents, int from,
                                       int to)
{
    std::vector<const Waypoint*> path{waypoints[to]};
    // As the source is its own parent, the loop must stop at `from`; -1 stops it at a waypoint
    // that was not reached.
    for (int at = to; at != from && parents[at] != -1; at = parents[at])
        path.push_back(waypoints[parents[at]]);
    std::ranges::reverse(path);
    return path;
}
}
