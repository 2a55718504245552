#include "world/missionlogic/JobStart.h"

#include "core/geometry/Math3d.h"
#include "platform/base/Global.h"
#include "platform/base/Math.h"
#include "platform/scene/Resources.h"
#include "world/engine/GameEngine.h"
#include "world/navigation/graph/RoadGraph.h"
#include "world/navigation/search/PathFinder.h"

namespace Autoryn::World
{
namespace
{
constexpr float LaneOffset = 1.7f; // A lane's middle from the road's middle
constexpr float RoadReach = 8.0f;  // A place stands 4.6 m from the road's middle
constexpr float WaypointClearance = 3.0f;

constexpr char RoadsTemplate[] = "Prefabs/Roads"; // The town's roads, with the route finder that the navigator uses

/// The town's navigator, as its scene sets it up, for use before the town is loaded.
struct Navigator
{
    Ref<RoadGraph> Roads;
    RouteSearch Search;
};

Global<Navigator> navigator;

const Navigator& TownNavigator()
{
    const Ref<RoadGraph> roads =
        Resources::Require<RoadGraph>(std::string("roads/") + GameEngine::DefaultLocationName + "_navigation");
    RouteSearch& search = navigator->Search;
    if (navigator->Roads != roads)
    {
        navigator->Roads = roads;
        // A job's way keeps out of the yards, whose gates stay shut, as the navigator's does while the job is driven.
        const auto helper = std::make_shared<WaypointHelper>(roads);
        PathFinder::ShutYards(*helper, true);
        search.Helper = helper;
        search.Tree = std::make_shared<WaypointXZTree>(WaypointXZTree::BuildFromWaypoints(roads->GetWaypoints()));
        search.GoalAtKerb = true; // A job's destination is one of its places at the kerb
    }
    // The settings of the navigator's own route finder, so that a job starts the way that the navigator then leads it.
    if (const Handle<PathFinder> finder =
            Resources::RequireTemplate(RoadsTemplate)->GetComponentInChildren<PathFinder>(Search::IncludeInactive))
        search.Settings = *finder;
    return *navigator;
}

/// The nearest point of a road's middle, with the link that holds it and how far along it lies.
struct RoadPoint
{
    const WaypointLink* Link = nullptr;
    float T = 0.0f;
    float Distance = Infinity;
};

RoadPoint NearestRoadPoint(const RoadGraph& roads, const Vector3& point)
{
    RoadPoint nearest;
    for (const WaypointLink* link : roads.Links())
    {
        if (link->First->GetLayoutType() != LayoutType::Road || link->Second->GetLayoutType() != LayoutType::Road ||
            Core::Math3d::XZDistance(link->First->Position(), point) > link->DirectLinkLength + RoadReach)
            continue;
        constexpr int Steps = 40;
        for (int i = 0; i <= Steps; ++i)
        {
            const float t = static_cast<float>(i) / Steps;
            if (const float distance = Core::Math3d::XZDistance(link->GetPointOnLink(t), point); distance < nearest.Distance)
                nearest = {link, t, distance};
        }
    }
    return nearest;
}

float Heading(const Vector3& direction)
{
    const float heading = std::atan2(direction.x, direction.z) * RadiansToDegrees;
    return heading < 0.0f ? heading + 360.0f : heading;
}

/// Whether the way that the navigator shows from a vehicle standing there sets off the way it faces: judged a little way
/// along it, as a way that first runs on to the waypoint just ahead may turn back there.
bool LeavesAhead(const RouteSearch& search, const Vector3& position, const Vector3& forward, const Vector3& destination)
{
    FindResult finish = search.GetNearestWaypoints(destination);
    const std::optional<Route> route =
        search.FindPath(position, search.GetNearestWaypoints(position, forward, true, finish.From), destination, finish);
    return !route || SetsOffAhead(route->Points(), forward);
}
}

bool SetsOffAhead(const std::vector<Vector3>& points, const Vector3& forward)
{
    constexpr float Judged = 12.0f; // Metres along the way
    float along = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
    {
        const float step = Core::Math3d::XZDistance(points[i], points[i - 1]);
        if (along + step >= Judged || i + 1 == points.size())
        {
            const Vector3 there = Lerp(points[i - 1], points[i], step > 0.0f ? Clamp01((Judged - along) / step) : 1.0f);
            return Dot(WithY(there - points.front(), 0.0f), forward) > 0.0f;
        }
        along += step;
    }
    return true;
}

JobStartPose FindJobStartPose(const Vector3& place, float angle, const std::optional<Vector3>& destination)
{
    const Navigator& town = TownNavigator();
    const RoadPoint road = NearestRoadPoint(*town.Roads, place);
    if (!road.Link || road.Distance > RoadReach)
        return {place, angle};

    // The road's middle there, along the way the place faces; turned round, the vehicle stands in the other lane. Beside a
    // waypoint the navigator may take either of its links for the vehicle's, and so lead it back, so the vehicle stands a
    // little along the road from one.
    const float length = road.Link->DirectLinkLength, room = std::min(WaypointClearance / length, 0.5f);
    const float t = Clamp(road.T, room, 1.0f - room);
    const Vector3 middle = road.Link->GetPointOnLink(t);
    const Vector3 derivative = road.Link->GetFirstDerivativeOnLink(t);
    Vector3 along = Normalized(Vector3(derivative.x, 0.0f, derivative.z));
    if (Dot(along, Vector3(std::sin(angle * DegreesToRadians), 0.0f, std::cos(angle * DegreesToRadians))) < 0.0f)
        along = -along;
    const auto inLane = [&](const Vector3& forward) {
        return JobStartPose{Vector3(middle.x, place.y, middle.z) + Vector3(forward.z, 0.0f, -forward.x) * LaneOffset,
                            Heading(forward)};
    };
    const JobStartPose ahead = inLane(along), turned = inLane(-along);
    if (!destination || LeavesAhead(town.Search, ahead.Position, along, *destination) ||
        !LeavesAhead(town.Search, turned.Position, -along, *destination))
        return ahead;
    return turned;
}
}
