/*
 * Places the player on a road graph and answers route and distance queries from there. InitHelper
 * has to come first, as it builds the tree and the weights that the rest reads. A change of
 * weights is made on a copy of the helper, which Publish then puts in use, so a search already
 * running on a worker keeps the weights it began with. Searches take a snapshot; their results
 * come back through PlacePlayer and Remember, which hold the player's link and the last route.
 */
#include "world/navigation/search/PathFinder.h"

#include "core/KestrovLogger.h"
#include "core/geometry/Math3d.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/MainThread.h"

namespace Autoryn::World
{
using namespace Core;

namespace
{
constexpr float HitRadius = 3.0f;
// Of a road's direction that a metre nearer makes up for, where two centre lines run near a point: on one line its
// links in line with each other then go by distance.
constexpr float RoadAngleForMetre = 3.0f;

// The start link travels with the route so that the player can be placed there even when no route
// was found.
struct PlayerRoute
{
    FindResult Start;
    std::optional<Route> Path;
};

PlayerRoute RouteFromPlayer(const RouteSearch& search, const Vector3& start, const Quaternion& rotation, const Vector3& finish,
                            const FindResult& finishLink)
{
    // The finish serves as the target here, so a near link with a long way round scores worse:
    // ways of 300 and 200 metres give the first a detour of 0.5, times ShortestPathWeight. Without
    // a finish waypoint no detour counts.
    const FindResult startLink = search.GetNearestWaypoints(start, rotation * Axis::Forward, true, finishLink.From);
    return {startLink, search.FindPath(start, startLink, finish, finishLink)};
}
}

AUTORYN_DESCRIBE(PathFinder, Component)
{
    type.Field("MaxNearestWaypoint", &PathFinder::MaxNearestWaypoint)
        .Field("CourtyardDistanceLimit", &PathFinder::CourtyardDistanceLimit)
        .Field("AngleStep", &PathFinder::AngleStep)
        .Field("GeometricWeight", &PathFinder::GeometricWeight)
        .Field("AngularWeight", &PathFinder::AngularWeight)
        .Field("ShortestPathWeight", &PathFinder::ShortestPathWeight)
        .Field("MaxWaypointBetweenLinks", &PathFinder::MaxWaypointBetweenLinks)
        .Field("NearestDistanceForLink", &PathFinder::NearestDistanceForLink)
        .Field("KerbSideDistance", &PathFinder::KerbSideDistance)
        .Field("FarSideWeight", &PathFinder::FarSideWeight);
}

void PathFinder::InitHelper(const Ref<RoadGraph>& graph)
{
    // The history, cached places, last route and player's link refer to the former graph. The
    // yards count as open again because the new helper has had no yard weight added.
    _modificationHistory.clear();
    _cachedNearestWaypoints.clear();
    _last.reset();
    _currentPlayerLink = nullptr;
    _yardsShut = false;
    _waypointTree = std::make_shared<WaypointXZTree>(WaypointXZTree::BuildFromWaypoints(graph->GetWaypoints()));
    Publish(std::make_shared<WaypointHelper>(graph));
}

FindResult PathFinder::GetNearestWaypoints(const Vector3& point, const Vector3& heading, bool isPlayer) const
{
    return Snapshot().GetNearestWaypoints(point, heading, isPlayer);
}

// The key is the exact coordinates. Without a target or a player the choice reads no weights, so
// the entries outlast SetWeight; a later change of the search settings does not reach them.
FindResult PathFinder::GetNearestWaypointsWithCache(const Vector3& point)
{
    const auto [entry, isNew] = _cachedNearestWaypoints.try_emplace({point.x, point.y, point.z});
    FindResult& place = entry->second;
    if (!isNew)
        return place;

    place = GetNearestWaypoints(point);
    for (const Waypoint* end : {place.From, place.To})
        if (end && Math3d::XZDistance(end->Position(), point) < HitRadius)
            return place = {end, end, end->Position()};
    return place;
}

std::optional<RoadNearby> PathFinder::RoadNear(const Vector3& point, const Vector3& heading, float reach) const
{
    if (!_waypointTree)
        return std::nullopt;
    const Vector3 way = Normalized(WithY(heading, 0.0f));
    std::optional<RoadNearby> best;
    float bestScore = Infinity;
    for (auto search = _waypointTree->NearestNeighbors(point, MaxNearestWaypoint); search.MoveNext();)
        for (const WaypointLink* link : search.Current()->Links())
        {
            if (link->GetLayoutType() != LayoutType::Road)
                continue;
            const Vector3 a = link->First->Position(), b = link->Second->Position();
            const float squaredLength = SqrMagnitude(ToXZ(b - a));
            // Two ends at one flat position would divide by zero.
            const float t = squaredLength > 0.0f ? Clamp01(Dot(ToXZ(point - a), ToXZ(b - a)) / squaredLength) : 0.0f;
            const float distance = Math3d::XZDistance(point, Lerp(a, b, t));
            Vector3 direction = Normalized(WithY(link->GetFirstDerivativeOnLink(t), 0.0f));
            if (distance > reach || SqrMagnitude(direction) < 0.5f)
                continue;
            // A road counts in both directions: one that runs 170 degrees off the heading is
            // turned round and scores as 10.
            if (Dot(direction, way) < 0.0f)
                direction = -direction;
            if (const float score = Angle(direction, way) + RoadAngleForMetre * distance; score < bestScore)
            {
                bestScore = score;
                best = RoadNearby{direction, distance};
            }
        }
    return best;
}

std::optional<float> PathFinder::CornerNear(const Vector3& point, float reach, float bend, const std::optional<Vector3>& heading,
                                            float behind) const
{
    if (!_waypointTree)
        return std::nullopt;
    const std::optional<Vector3> along = heading ? std::optional(Normalized(WithY(*heading, 0.0f))) : std::nullopt;
    std::optional<float> nearest;
    for (auto search = _waypointTree->NearestNeighbors(point, MaxNearestWaypoint); search.MoveNext();)
    {
        const Waypoint& waypoint = *search.Current();
        const float distance = Math3d::XZDistance(point, waypoint.Position());
        if (distance > reach || (nearest && distance >= *nearest) ||
            (along && Dot(WithY(waypoint.Position() - point, 0.0f), *along) < -behind))
            continue;
        // The ways out of the waypoint along its roads; two are enough to tell a corner, a third makes a junction, and so
        // does a way off the road, as into a car park.
        std::array<Vector3, 2> ways;
        size_t count = 0;
        bool hasWayOff = false;
        for (const WaypointLink* link : waypoint.Links())
            if (link->GetLayoutType() == LayoutType::Road)
            {
                const bool isFirst = link->First == &waypoint;
                // The derivative runs from First to Second, so it is taken at this waypoint's end
                // and negated when that is Second. Both ways then point outwards.
                const Vector3 way = Normalized(WithY(link->GetFirstDerivativeOnLink(isFirst ? 0.0f : 1.0f), 0.0f));
                if (count < ways.size())
                    ways[count] = isFirst ? way : -way;
                ++count;
            }
            else
            {
                hasWayOff = true;
            }
        // Ways 180 degrees apart make a straight road; 150 apart, a turn of 30, which counts when
        // `bend` is below that. The end of a single road is no corner unless a way leads off it.
        const bool isCorner = count > 2 || (count > 0 && hasWayOff) || (count == 2 && 180.0f - Angle(ways[0], ways[1]) > bend);
        if (isCorner)
            nearest = distance;
    }
    return nearest;
}

void PathFinder::UpdateLocation(const Vector3& position, const Quaternion& rotation, bool ignoreLastPosition)
{
    // Unless the last position is ignored, links farther than NearestDistanceForLink must be
    // reachable from the current one, which keeps the player from jumping to a road nearby. A
    // place without a link leaves the old placing as it was.
    if (const FindResult place = GetNearestWaypoints(position, rotation * Axis::Forward, !ignoreLastPosition); place.To)
        PlacePlayer(place);
}

std::optional<Route> PathFinder::FindPathFromPlayer(const Vector3& start, const Vector3& finish, const Quaternion& rotation,
                                                    bool toKerb)
{
    PlayerRoute found = RouteFromPlayer(Snapshot(toKerb), start, rotation, finish, GetNearestWaypointsWithCache(finish));
    PlacePlayer(found.Start);
    return Remember(std::move(found.Path));
}

void PathFinder::FindPathFromPlayerAsync(const Vector3& start, const Vector3& finish, const Quaternion& rotation, bool toKerb,
                                         std::function<void(const std::optional<Route>&)> done)
{
    // The snapshot and the finish are taken here, on the calling thread, because the cache has no
    // lock. The worker's code uses nothing of this component directly.
    Workers::Run(
        [=, search = Snapshot(toKerb), finishLink = GetNearestWaypointsWithCache(finish)] {
            try
            {
                return std::optional(RouteFromPlayer(search, start, rotation, finish, finishLink));
            }
            catch (const std::exception& exception)
            {
                KestrovLogger::Exception("UpdatePathAsync: ", exception);
                return std::optional<PlayerRoute>();
            }
        },
        [self = HandleOf(this), tree = _waypointTree, placings = _placings,
         done = std::move(done)](std::optional<PlayerRoute> found) {
            // A new tree means that InitHelper has run since, and the route would refer to the old
            // graph. `done` is then not called, nor after an exception.
            if (!found || !self || self->_waypointTree != tree)
                return;
            // If the player was placed while the worker searched, say by UpdateLocation, the count
            // has moved on and the newer place stays. The route is still remembered and handed
            // over.
            if (self->_placings == placings)
                self->PlacePlayer(found->Start);
            done(self->Remember(std::move(found->Path)));
        });
}

std::optional<Route> PathFinder::FindPathBetweenParkings(const Vector3& start, const Vector3& finish, bool toKerb)
{
    const FindResult startLink = GetNearestWaypointsWithCache(start);
    PlacePlayer(startLink);
    // A start close to a waypoint has that waypoint at both ends, which may leave no link between
    // them. Its first link stands in, as GetPlayerDistance gives Infinity without one.
    if (startLink.From && !_currentPlayerLink && !startLink.From->Links().empty())
        _currentPlayerLink = startLink.From->Links().front();
    return Remember(Snapshot(toKerb).FindPath(start, startLink, finish, GetNearestWaypointsWithCache(finish)));
}

std::optional<Route> PathFinder::FindPath(const Vector3& start, const Vector3& finish, const Quaternion& rotation)
{
    // The finish is looked up afresh, so a goal that moves adds nothing to the cache.
    return Remember(RouteFromPlayer(Snapshot(), start, rotation, finish, GetNearestWaypoints(finish)).Path);
}

float PathFinder::GetPlayerDistance(const Vector3& player, const Waypoint& target) const
{
    if (!_currentPlayerLink)
        return Infinity;
    const Waypoint& first = *_currentPlayerLink->First;
    const Waypoint& second = *_currentPlayerLink->Second;
    // The exit is chosen by what remains after it, not by how near it is. With 100 m left from
    // Second and 150 from First, a player 2 m off the link and 10 m short of Second is 112 m away.
    const Waypoint& exit = _helper->GetDistance(second, target) <= _helper->GetDistance(first, target) ? second : first;
    return _helper->GetDistance(exit, target) + Distance(player, _playerProjectionOnLink) +
           Distance(_playerProjectionOnLink, exit.Position());
}

float PathFinder::GetPlayerDistance(const Vector3& player, const Vector3& target)
{
    const FindResult place = GetNearestWaypointsWithCache(target);
    if (!place.From)
        return Infinity;
    const float toFrom = GetPlayerDistance(player, *place.From);
    const float toTo = place.To ? GetPlayerDistance(player, *place.To) : Infinity;
    // Without To, its distance is Infinity, so the comparison settles on From even when that is
    // Infinity too, and a null To is not dereferenced.
    const Waypoint& entry = toFrom <= toTo ? *place.From : *place.To;
    return std::min(toFrom, toTo) + Distance(entry.Position(), place.Middle) + Distance(place.Middle, target);
}

void PathFinder::SetWeight(int startNum, int endNum, float weight)
{
    // A negative weight on a two-way link would keep a search going for ever.
    if (std::min(startNum, endNum) < 0 || std::max(startNum, endNum) >= std::ssize(_helper->Waypoints()) || !(weight >= 0.0f))
        Fail("A link from waypoint {} to {} cannot weigh {}", startNum, endNum, weight);

    const auto changed = std::make_shared<WaypointHelper>(*_helper);
    // Kept before it is replaced, so that Revert can restore it. The range check above has to come
    // first, as the numbers pick the edge.
    _modificationHistory.push_back(changed->GetEdge(startNum, endNum));
    changed->ReplaceEdge({startNum, endNum, weight});
    Publish(changed);
}

void PathFinder::SetYardsShut(bool shut)
{
    // Calling again with the same value must not add the weight twice. Before InitHelper the flag
    // stays untouched.
    if (!_helper || std::exchange(_yardsShut, shut) == shut)
        return;
    const auto changed = std::make_shared<WaypointHelper>(*_helper);
    ShutYards(*changed, shut);
    Publish(changed);
}

void PathFinder::ShutYards(WaypointHelper& helper, bool shut)
{
    for (const Waypoint* from : helper.Waypoints())
        if (from->GetLayoutType() == LayoutType::Road)
            for (const WaypointLink* link : from->Links())
                if (const Waypoint* to = link->GetNext(from); to->GetLayoutType() == LayoutType::Courtyart)
                    if (Edge edge = helper.GetEdge(from->Num(), to->Num()); edge.Weight < Infinity)
                    {
                        // A weight of 40 becomes 5040 and goes back to 40 on opening. The floor at
                        // 0 keeps a weight that was set lower in between from turning negative.
                        edge.Weight = std::max(0.0f, edge.Weight + (shut ? ShutYardWeight : -ShutYardWeight));
                        helper.ReplaceEdge(edge);
                    }
}

void PathFinder::PlacePlayer(const FindResult& place)
{
    // A failed lookup keeps the last placing and does not count as a new one.
    if (!place.From)
        return;
    _currentPlayerLink = place.From->GetLink(place.To);
    _playerProjectionOnLink = place.Middle;
    ++_placings;
}

const std::optional<Route>& PathFinder::Remember(std::optional<Route> route)
{
    // A failed search leaves the last route in place, and that is what the caller gets; it is
    // empty until one was found.
    if (route)
        _last = std::move(route);
    return _last;
}

void PathFinder::Revert(size_t count)
{
    if (_modificationHistory.empty())
        return;
    const auto changed = std::make_shared<WaypointHelper>(*_helper);
    // Newest first, so an edge changed from 50 to 80 and then to 90 passes through 80 and ends at
    // 50. The count must not exceed the history, which holds for both callers.
    for (; count > 0; --count)
    {
        changed->ReplaceEdge(_modificationHistory.back());
        _modificationHistory.pop_back();
    }
    Publish(changed);
}

void PathFinder::Publish(std::shared_ptr<const WaypointHelper> helper)
{
    _helper = std::move(helper);
    // The worker still filling rows for the former weights is told to stop, and a fresh source
    // serves the next one.
    std::exchange(_precompute, {}).request_stop();
    Workers::Post([helper = _helper, stop = _precompute.get_token()] {
        // The distance itself is dropped: asking for it has the helper fill that waypoint's row
        // ahead of need. The captured pointer keeps the helper alive meanwhile.
        for (const Waypoint* waypoint : helper->Waypoints())
            if (!stop.stop_requested())
                helper->GetDistance(*waypoint, *waypoint);
    });
}
}
