#pragma once

#include "platform/base/Geometry.h"
#include "world/navigation/graph/RoadGraph.h"
#include "world/navigation/graph/WaypointXZTree.h"
#include "world/traffic/SpawnPoint.h"

namespace Autoryn
{
class Camera;
}

namespace Autoryn::World
{
/// Says where traffic may appear and where it must go. There are three nested areas: what the camera sees, an inner one in which
/// nothing appears, and an outer one beyond which cars are removed.
class TrafficLinksGrid
{
public:
    static constexpr float InnerBoundsShift = 15.0f; // Metres beyond the view, on every side
    static constexpr float OuterBoundsShift = 35.0f;

    /// Without a graph that is logged, and there are never any spawn points.
    explicit TrafficLinksGrid(Ref<RoadGraph> graph);

    /// The ground is taken to be level with the player.
    void UpdateAreas(const Camera& camera, const Vector3& player);
    /// Walks the lanes both ways from the player, and takes the first waypoints outside the inner area.
    void PlaceSpawnPoints(const Vector3& player);

    // On the ground plane; false before the first update.
    bool CheckInsideVisibleArea(const Vector3& point) const;
    bool CheckInsideOuterArea(const Vector3& point) const;
    bool TouchesOuterBounds(const Bounds& bounds) const { return _outerBounds.Intersects(bounds); }

    const Waypoint* GetNearestWaypoint(const Vector3& position) const { return _allWaypointTree.NearestWaypoint(position); }

    /// One that the walk comes to by several ways is listed as often.
    std::vector<SpawnPoint> SpawnPoints;

private:
    enum class Direction
    {
        Direct,
        Inverse
    };

    struct Node
    {
        std::vector<const WaypointLink*> Incoming;
        std::vector<const Waypoint*> Neighbours; // Close by without a link, as the opposite lane is
        const WaypointLink* SpawnLink = nullptr; // Null where nothing may appear
        bool Used = false;                       // By the current walk
    };

    void AddNeighbour(const Waypoint& waypoint, const Waypoint& neighbour);
    /// Once a branch has left the traffic's links, it never comes back to them.
    void Walk(const Waypoint& waypoint, Direction direction, bool isOnTrafficLinks);

    Ref<RoadGraph> _graph;
    WaypointXZTree _allWaypointTree;
    std::vector<Node> _nodes; // By waypoint number
    Frustum _innerBounds;
    Frustum _outerBounds;
    std::vector<Vector3> _cameraPoints; // Where the corners of the view meet the ground
    std::vector<Vector3> _outerCameraPoints;
};
}
