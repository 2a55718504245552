#include "world/navigation/search/RouteSearch.h"

#include "core/KestrovLogger.h"
#include "core/MathHelper.h"
#include "core/geometry/Math3d.h"

namespace Autoryn::World
{
using namespace Core;

namespace
{
constexpr float TurnRoundSaving = 30.0f; // Metres

struct Candidate
{
    FindResult Link;
    float Distance;
    float Angle;
    float DistanceToTarget;
};

Vector3 GetNearestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& point)
{
    const float squaredLength = SqrMagnitude(b - a);
    return squaredLength > 0.0f ? Lerp(a, b, Dot(point - a, b - a) / squaredLength) : b;
}

FindResult GetNearestCourtyartWaypoint(const Vector3& point, const Vector3& heading, const Waypoint& courtyard)
{
    const Waypoint* next = courtyard.GetConnectedWaypoint(0);
    if (!next)
    {
        KestrovLogger::ErrorFormat("Waypoint {} has no links", courtyard.Num());
        return {.Middle = point};
    }

    const bool isOnNextSide = Angle(point - courtyard.Position(), next->Position() - courtyard.Position()) < 90.0f;
    const bool hasHeading = Magnitude(heading) >= MathHelper::EPS;
    const Vector3& middle = isOnNextSide ? next->Position() : courtyard.Position();
    if (isOnNextSide == hasHeading && next->GetLink(&courtyard))
        return {next, &courtyard, middle};
    return {&courtyard, next, middle};
}

float SmallestOf(const std::vector<Candidate>& candidates, float Candidate::*value)
{
    float smallest = Infinity;
    for (const Candidate& candidate : candidates)
        smallest = std::min(smallest, candidate.*value);
    return smallest;
}

const Candidate* BestOf(const std::vector<Candidate>& candidates, const LinkSearchSettings& settings)
{
    const float smallestAngle = SmallestOf(candidates, &Candidate::Angle);
    const float shortestWay = SmallestOf(candidates, &Candidate::DistanceToTarget);
    const Candidate* best = nullptr;
    float bestScore = Infinity;
    for (const Candidate& candidate : candidates)
    {
        const float detour = shortestWay > MathHelper::EPS ? candidate.DistanceToTarget / shortestWay - 1.0f : 0.0f;
        const float score = candidate.Distance * settings.GeometricWeight +
                            Square((candidate.Angle - smallestAngle) / settings.AngleStep) * settings.AngularWeight +
                            detour * settings.ShortestPathWeight;
        if (score < bestScore)
        {
            best = &candidate;
            bestScore = score;
        }
    }
    return best;
}
}

FindResult RouteSearch::GetNearestWaypoints(const Vector3& point, const Vector3& heading, bool isPlayer,
                                            const Waypoint* target) const
{
    std::vector<Candidate> candidates;
    const Waypoint* nearest = nullptr;
    const Waypoint* courtyard = nullptr;
    for (auto search = Tree->NearestNeighbors(point, Settings.MaxNearestWaypoint); search.MoveNext();)
    {
        const Waypoint* from = search.Current();
        for (const WaypointLink* link : from->Links())
        {
            const Waypoint* to = link->GetNext(from);
            const Vector3 middle = GetNearestPointOnSegment(from->Position(), to->Position(), point);
            const float distance = Math3d::XZDistance(point, middle);
            if (isPlayer && distance > Settings.NearestDistanceForLink && !CanReachLink(*link))
                continue;
            const float distanceToTarget = target ? Helper->GetDistance(*to, *target) : 0.0f;
            if (distanceToTarget != Infinity)
                candidates.push_back({{from, to, middle},
                                      distance,
                                      Angle(ToXZ(to->Position() - from->Position()), ToXZ(heading)),
                                      distanceToTarget});
        }
        if (!nearest)
            nearest = from;
        if (!courtyard && from->GetLayoutType() == LayoutType::Courtyart)
            courtyard = from;
    }

    // A place far from every link lies in a yard, but only in one whose waypoint is about as near as the roads: a goal
    // on an open square beside a street belongs to that street, not to the nearest yard a block away, where the way led
    // past the goal and round the block to a gate.
    const float nearestLink = SmallestOf(candidates, &Candidate::Distance);
    if (courtyard && nearestLink > Settings.CourtyardDistanceLimit &&
        Math3d::XZDistance(point, courtyard->Position()) <= nearestLink + Settings.CourtyardDistanceLimit &&
        (!isPlayer || OnCurrentLink(*courtyard)))
        return GetNearestCourtyartWaypoint(point, heading, *courtyard);
    if (const Candidate* best = BestOf(candidates, Settings))
        return best->Link;
    if (nearest)
        return {nearest, nearest->GetConnectedWaypoint(0), nearest->Position()};
    return {.Middle = point};
}

std::optional<Route> RouteSearch::FindPath(const Vector3& start, FindResult startLink, const Vector3& finish,
                                           FindResult finishLink) const
{
    if (!startLink.To || !finishLink.From)
        return std::nullopt;
    if (!finishLink.To)
        finishLink.To = finishLink.From;
    Route route{WaypointWrapper(start),  WaypointWrapper(startLink.Middle), {}, WaypointWrapper(finishLink.Middle),
                WaypointWrapper(finish), {startLink.From, finishLink.To}};
    const bool sameLink = std::minmax(startLink.From, startLink.To) == std::minmax(finishLink.From, finishLink.To);

    // Each way of setting off, ahead or turned round, with each way onto the finish's link. A way is searched with the
    // link that the vehicle drives as it sets off, so that it never turns straight back at the first waypoint: from a
    // row of its own, that turn would cost nothing, and the vehicle would be led on a few metres only to be led back past
    // itself in the other lane.
    struct Choice
    {
        std::shared_ptr<const WaysAhead> Ways;
        const Waypoint* Behind = nullptr;
        const Waypoint* Entry = nullptr;
        const Waypoint* Exit = nullptr;
        float Cost = Infinity;
    };
    Choice best;
    const auto consider = [&](const Waypoint& behind, const Waypoint& from, float settingOff) {
        const std::shared_ptr<const WaysAhead> ways = Helper->GetWaysAhead(behind, from);
        for (const auto& [entry, exit] : {std::pair(finishLink.From, finishLink.To), std::pair(finishLink.To, finishLink.From)})
        {
            if (entry == finishLink.To && (entry == exit || !entry->GetLink(exit)))
                continue;
            const float cost = settingOff + ways->DistanceOnto(*entry, *exit) + Distance(entry->Position(), finishLink.Middle) +
                               SideWeight(*entry, *exit, finish, finishLink.Middle);
            if (cost < best.Cost)
                best = {ways, &behind, entry, exit, cost};
        }
    };
    if (!sameLink && startLink.From)
    {
        consider(*startLink.From, *startLink.To, Distance(startLink.Middle, startLink.To->Position()));
        if (startLink.From != startLink.To && startLink.To->GetLink(startLink.From))
            consider(*startLink.To, *startLink.From, Distance(startLink.Middle, startLink.From->Position()) + TurnRoundSaving);
    }
    if (best.Cost < Infinity)
    {
        route.Waypoints = best.Ways->PathOnto(*best.Entry, *best.Exit);
        route.Previous = {best.Behind, best.Exit};
        return route;
    }

    NormalizeBoundaryWaypoints(startLink, finishLink);
    route.Previous = {startLink.From, finishLink.To};
    if (!sameLink)
        route.Waypoints = Helper->GetShortestPath(*startLink.To, *finishLink.From);
    return route;
}

float RouteSearch::SideWeight(const Waypoint& entry, const Waypoint& exit, const Vector3& finish, const Vector3& middle) const
{
    if (!GoalAtKerb || Settings.KerbSideDistance <= 0.0f || &entry == &exit || entry.GetLayoutType() != LayoutType::Road ||
        exit.GetLayoutType() != LayoutType::Road)
        return 0.0f;
    const Vector2 along = Normalized(ToXZ(exit.Position() - entry.Position()));
    // Traffic keeps to the right, so a goal on the left lies beyond the oncoming lane.
    const float right = Dot(ToXZ(finish - middle), Vector2(along.y, -along.x));
    return right <= -Settings.KerbSideDistance ? Settings.FarSideWeight : 0.0f;
}

bool RouteSearch::CanReachLink(const WaypointLink& link) const
{
    if (!CurrentPlayerLink)
        return true;
    for (const Waypoint* from : {CurrentPlayerLink->First, CurrentPlayerLink->Second})
        for (const Waypoint* to : {link.First, link.Second})
            if (Helper->GetDistance(*from, *to) <= static_cast<float>(Settings.MaxWaypointBetweenLinks))
                return true;
    return false;
}

bool RouteSearch::OnCurrentLink(const Waypoint& waypoint) const
{
    return !CurrentPlayerLink || CurrentPlayerLink->GetNext(&waypoint);
}

void RouteSearch::NormalizeBoundaryWaypoints(FindResult& start, FindResult& finish) const
{
    if (finish.To->GetLink(finish.From) &&
        Helper->GetDistance(*start.To, *finish.To) < Helper->GetDistance(*start.To, *finish.From))
        std::swap(finish.From, finish.To);
    // A vehicle is led round only when that is clearly shorter: of two ways of about one length, which a grid of streets
    // often has, it takes the one it faces, rather than turning in the road. A goal behind it on its own link is always
    // reached by turning round, as no way round the block leads back onto that link the way it faces.
    const bool sameLink = std::minmax(start.From, start.To) == std::minmax(finish.From, finish.To);
    if (start.To->GetLink(start.From) && Helper->GetDistance(*start.To, *finish.To) >
                                             Helper->GetDistance(*start.From, *finish.To) + (sameLink ? 0.0f : TurnRoundSaving))
        std::swap(start.From, start.To);
}
}
