/*
 * Finds places for new traffic by walking the road graph outwards from the player until it leaves
 * the camera's widened view. The constructor builds a table of nodes, indexed by waypoint number,
 * which the walks then use. `UpdateAreas` has to run before `PlaceSpawnPoints`, since the walk
 * tests against the bounds it sets. Without a graph the table stays empty.
 */
#include "world/traffic/TrafficLinksGrid.h"

#include "core/KestrovLogger.h"
#include "core/geometry/Math3d.h"
#include "platform/render/Camera.h"

namespace Autoryn::World
{
namespace
{
constexpr float ProbeSize = 0.1f;

// Picks the first link open to traffic, or null. A courtyard waypoint qualifies if it has a single
// traffic type or lists pedestrians first.
const WaypointLink* FindSpawnLink(const Waypoint& waypoint)
{
    const std::vector<TrafficTypeSpawn>& types = waypoint.TrafficTypes;
    const bool suitsCourtyard = types.size() == 1 || (!types.empty() && types.front().VehicleType == VehicleTypeEnum::Pedestrian);
    if (waypoint.GetLayoutType() == LayoutType::Courtyart && !suitsCourtyard)
        return nullptr;
    for (const WaypointLink* link : waypoint.Links())
        if (link->CanUseFor(WaypointType::Traffic))
            return link;
    return nullptr;
}

Frustum Widened(Frustum frustum, float metres)
{
    // Moves every side outwards, given unit normals that point into the view.
    for (Plane& plane : frustum.Planes)
        plane.Offset += metres;
    return frustum;
}

/// A ray that points above the horizon meets the ground behind the camera.
Vector3 GroundPoint(const Ray& ray, float height)
{
    // From a height of 20 with a downward slope of 0.5 the ground at 0 is 40 along the ray. A
    // level ray yields its own origin.
    return ray.GetPoint(ray.Direction.y == 0.0f ? 0.0f : (height - ray.Origin.y) / ray.Direction.y);
}
}

TrafficLinksGrid::TrafficLinksGrid(Ref<RoadGraph> graph) : _graph(std::move(graph))
{
    if (!_graph)
    {
        Core::KestrovLogger::Error("WaypointsRoot not found");
        return;
    }

    const std::vector<const Waypoint*>& waypoints = _graph->GetWaypoints();
    _allWaypointTree = WaypointXZTree::BuildFromWaypoints(waypoints);
    _nodes.resize(waypoints.size());
    for (const Waypoint* waypoint : waypoints)
    {
        _nodes[waypoint->Num()].SpawnLink = FindSpawnLink(*waypoint);
        // The reverse of `Links`, which lets a walk go against the traffic.
        for (const WaypointLink* link : waypoint->Links())
            _nodes[link->GetNext(waypoint)->Num()].Incoming.push_back(link);
    }
    // A second pass, because it needs the spawn links of all nodes. The pair is entered both ways
    // and may turn up from either side, so `AddNeighbour` drops repeats.
    for (const Waypoint* waypoint : waypoints)
        if (const Waypoint* neighbour = _allWaypointTree.UnlinkedNeighbour(*waypoint);
            neighbour && _nodes[neighbour->Num()].SpawnLink)
        {
            AddNeighbour(*waypoint, *neighbour);
            AddNeighbour(*neighbour, *waypoint);
        }
}

void TrafficLinksGrid::AddNeighbour(const Waypoint& waypoint, const Waypoint& neighbour)
{
    std::vector<const Waypoint*>& neighbours = _nodes[waypoint.Num()].Neighbours;
    if (std::ranges::find(neighbours, &neighbour) == neighbours.end())
        neighbours.push_back(&neighbour);
}

void TrafficLinksGrid::UpdateAreas(const Camera& camera, const Vector3& player)
{
    const Frustum view = camera.GetFrustum();
    _innerBounds = Widened(view, InnerBoundsShift);
    _outerBounds = Widened(view, OuterBoundsShift);

    _cameraPoints.clear();
    for (const Vector2& corner : {Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(1.0f, 1.0f), Vector2(0.0f, 1.0f)})
        _cameraPoints.push_back(GroundPoint(camera.ViewportPointToRay(corner), player.y));

    _outerCameraPoints.clear();
    for (size_t i = 0; i < 4; ++i)
    {
        const Vector3& point = _cameraPoints[i];
        // The sum of the directions away from the two adjacent corners. At a right angle the
        // corner moves by the shift along both edges, about 1.41 times the shift in all. Adding 3
        // stands for going back one without an unsigned index falling below zero.
        const Vector3 outwards = Normalized(point - _cameraPoints[(i + 3) % 4]) + Normalized(point - _cameraPoints[(i + 1) % 4]);
        _outerCameraPoints.push_back(point + outwards * OuterBoundsShift);
    }
}

void TrafficLinksGrid::PlaceSpawnPoints(const Vector3& player)
{
    SpawnPoints.clear();
    const Waypoint* start = GetNearestWaypoint(player);
    if (!start)
        return;

    // Cleared once for all the walks below, so a later one does not enter nodes that an earlier
    // one has passed through.
    for (Node& node : _nodes)
        node.Used = false;
    Walk(*start, Direction::Inverse, true);
    Walk(*start, Direction::Direct, true);
    for (const Waypoint* neighbour : _nodes[start->Num()].Neighbours)
        Walk(*neighbour, Direction::Inverse, true);
}

void TrafficLinksGrid::Walk(const Waypoint& waypoint, Direction direction, bool isOnTrafficLinks)
{
    Node& node = _nodes[waypoint.Num()];
    // The walk ends at the first waypoint that can spawn and lies outside the inner bounds; what
    // lies beyond is not reached along this branch.
    if (node.SpawnLink && !node.Used && !_innerBounds.Intersects(Bounds(waypoint.Position(), Vector3(ProbeSize))))
    {
        SpawnPoints.push_back({node.SpawnLink});
        return;
    }

    // Marked before going deeper, or a loop in the roads would recurse without end.
    node.Used = true;
    for (const WaypointLink* link : direction == Direction::Direct ? waypoint.Links() : node.Incoming)
    {
        const bool isForTraffic = link->CanUseFor(WaypointType::Traffic);
        const Waypoint& next = *link->GetNext(&waypoint);
        // Once a walk has left the traffic links it stays on the other kind.
        if ((isOnTrafficLinks || !isForTraffic) && !_nodes[next.Num()].Used)
            Walk(next, direction, isForTraffic);
    }
}

bool TrafficLinksGrid::CheckInsideVisibleArea(const Vector3& point) const
{
    // False until `UpdateAreas` has run.
    return !_cameraPoints.empty() && Core::Math3d::IsInsideConvexHullXZ(point, _cameraPoints);
}

bool TrafficLinksGrid::CheckInsideOuterArea(const Vector3& point) const
{
    return !_outerCameraPoints.empty() && Core::Math3d::IsInsideConvexHullXZ(point, _outerCameraPoints);
}
}
