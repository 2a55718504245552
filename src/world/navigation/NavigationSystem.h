#pragma once

#include "core/geometry/Vector3g.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "world/engine/location/ILocationSystem.h"
#include "world/navigation/Route.h"
#include <functional>
#include <optional>

namespace Autoryn::World
{
class IVehicle;
class PathFinder;

AUTORYN_ENUM(NavigatorState, Off, On);

struct PointNavigationInfo
{
    Vector3 Point;
    std::optional<Route> Path;
    float Distance = Infinity; // From the player, by road
};

/// A location's navigation service: follows the player on the road graph, announces zones and finds routes through the
/// `PathFinder` beside it. The navigator's switch and target belong to the game, and outlast the location. Main thread only.
class NavigationSystem final : public Component, public ILocationSystem
{
public:
    static constexpr float UpdateInverval = 0.5f; // Unscaled seconds between placings of the player
    static constexpr float MinDistance = 3.0f;    // A shorter trip has no route

    static NavigatorState GetNavigatorState();
    static void SetNavigatorState(NavigatorState state);
    static bool IsNavigationEnabled() { return GetNavigatorState() != NavigatorState::Off; }
    static void SetNavigationEnabled(bool enabled) { SetNavigatorState(enabled ? NavigatorState::On : NavigatorState::Off); }
    static std::optional<Vector3> NavigatorTarget();
    static void SetNavigatorTarget(std::optional<Vector3> target);
    /// Drops the target and switches the navigator off.
    static void DisableNavigation();
    /// The places at the kerb where a job sets down a passenger or a load: a way to one of them comes up to it on its own
    /// side of the road, round the block if need be, where a way to any other goal is the shortest.
    static void SetKerbPlaces(std::vector<Vector3> places);
    static bool IsKerbPlace(const Vector3& point);
    static Event<>& NavigatorStateChanged();
    static Event<>& NavigatorTargetChanged();

    /// The service of the loaded location; none between locations.
    static Handle<NavigationSystem> Current();
    /// Makes the nearest by road the city's navigation target.
    static void SetNearestTarget(std::vector<Core::Vector3g> targets);
    static std::string GetZoneNameStatic(Core::Vector3g position);

    /// A random walk of at most `length` links, on whatever graph `start` belongs to.
    static std::vector<const Waypoint*> GetWayWithLength(const Waypoint& start, int length,
                                                         WaypointType allowedType = WaypointType::Traffic);

    void Initialize(const Ref<Location>& location, const Handle<WaypointsRoot>& root) override;
    void Unitialize(const Ref<Location>& location, const Handle<WaypointsRoot>& root) override;

    /// From the player's vehicle to the navigator's target; none while the navigator is off.
    std::optional<Route> FindWay();
    /// The same on a worker. `done` runs later on the main thread, unless the search fails or the location is unloaded first.
    void FindWayAsync(std::function<void(const std::optional<Route>&)> done);
    std::optional<Route> FindWay(const Vector3& target);
    std::optional<Route> FindWay(const Vector3& start, const Vector3& finish, const Quaternion& startDirection);
    std::optional<Route> FindWayBetweenParking(const Vector3& start, const Vector3& finish);

    // Metres by road; infinite until the player has been placed on the graph.
    float GetPlayerDistance(const Vector3& position);
    float GetPlayerDistance(const Waypoint& waypoint);
    PointNavigationInfo GetPointNavigationInfo(const Vector3& point);
    std::vector<PointNavigationInfo> GetPointsNavigationInfo(const std::vector<Vector3>& points);

    /// The nearest point of the graph, which may lie between waypoints.
    Vector3 GetNearestWaypoint(const Vector3& position) const;
    std::string GetZoneName(const Vector3& position) const;
    /// See PathFinder::RoadNear; none before the graph is loaded.
    std::optional<RoadNearby> RoadNear(const Vector3& point, const Vector3& heading, float reach) const;
    /// See PathFinder::CornerNear; none before the graph is loaded.
    std::optional<float> CornerNear(const Vector3& point, float reach, float bend, const std::optional<Vector3>& heading = {},
                                    float behind = 0.0f) const;

    /// Places the vehicle on the graph if that is due. After a teleport, `ignoreLastPosition` does it at once, on any link.
    void UpdateCurrentZone(const IVehicle& vehicle, bool ignoreLastPosition = false);
    /// The zone last announced.
    const std::optional<std::string>& CurrentZone() const { return _lastZone; }
    /// Null until the player has been placed.
    const WaypointLink* CurrentPlayerLink() const;
    Vector3 CurrentPlayerProjection() const;

    /// Changes what one direction of a link costs, in metres.
    void ChangeLinkDistance(int startNum, int endNum, float weight);
    bool CanRevertLastModification() const;
    void RevertLastModification();
    void ResetAllModifications();

private:
    void OnCreated() override;
    void OnUpdate() override;
    bool CanRoute(const Vector3& start, const Vector3& finish) const;

    Handle<PathFinder> _pathFinder;
    std::optional<std::string> _lastZone;
    double _lastUpdate = 0.0;            // Unscaled time
    bool _playerPositionUpdated = false; // A route search has placed the player since the last frame
};
}
