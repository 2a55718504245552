#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "world/interface/IMapMarkers.h"
#include "world/navigation/Route.h"
#include "world/navigation/drawing/WaypointLinkMesh.h"
#include "world/navigation/graph/RoadGraph.h"
#include <unordered_map>

namespace Autoryn
{
class Material;
}

namespace Autoryn::World
{
AUTORYN_ENUM(NavigationPathType, MainPath, MissionPath1);

/// A drawn route. Positions are metres from the start of its first link.
struct PathInfo
{
    bool IsEmpty() const { return Path.empty(); }
    float PlayerPositionNormalized() const { return PlayerPosition / PathLength; }
    float TargetPositionNormalized() const { return TargetPosition / PathLength; }

    std::vector<const WaypointLink*> Path;
    std::vector<LinkNavigationType> LinkTypes; // The turn into each link
    float PathLength = 0.0f;
    float PlayerPosition = 0.0f;
    float TargetPosition = 0.0f;
    NavigationPathType PathType = NavigationPathType::MainPath;
    bool DrawFirstLink = false; // Gives the first link an arrow, though it is no turn
};

/// Draws the route to the navigator's target: a ribbon for the maps, and an arrow on the road at each turn. It lives as long as
/// its location, and is enabled while the navigator is on.
class NavigationVisualizer final : public Component
{
public:
    AUTORYN_REFLECTED(NavigationVisualizer);

    static constexpr float MaximumDifferentPathTime = 1.5f; // Seconds for which another route must persist to be drawn
    static constexpr float DistanceToTarget = 15.0f;
    static constexpr float MaxDistanceToPath = 12.0f; // From here on a new route is sought
    /// So far along the drawn route past its target, a new route is sought too, leading back to it.
    static constexpr float PastTargetDistance = 6.0f;
    /// A point farther than this from the road that it meets lies across open ground, as a test ground's or a park's goals do.
    static constexpr float OffRoadDistance = 8.0f;
    /// A car and a bay in one car park, no farther apart than this, whose way by the aisles is more than `AcrossCarParkDetour`
    /// times as long, are led straight across the tarmac, as across open ground.
    static constexpr float AcrossCarParkDistance = 35.0f;
    static constexpr float AcrossCarParkDetour = 1.8f;
    /// The arrow on the car's own link begins at least this far ahead of the car's middle, and always ArrowBeyondNose
    /// ahead of its nose, and moves on with it; left where the route was found, it fell behind the car and under the
    /// controls at the foot of the screen, and held to the middle it lay under a long pickup's bonnet.
    static constexpr float ArrowAheadOfCar = 3.0f;
    static constexpr float ArrowBeyondNose = 1.5f;
    /// How far ahead of the middle of the car driven its arrow begins.
    static float ArrowAhead();

    /// May be none.
    static Handle<NavigationVisualizer> Instance();

    const PathInfo& LastPath() const { return _lastPath; }
    /// The links of the drawn route that carry an arrow on the road this frame, by their index: every turn, and the
    /// link that the car is on while the next turn's arrow is out of sight, so that a long straight way is never bare.
    std::vector<size_t> ArrowedLinks() const;
    /// The link of the drawn route whose arrow leads the car: its own, or the next one near its end.
    size_t LeadLink() const;
    /// Where the arrow on that link of the drawn route begins, in metres along the link.
    float ArrowTail(size_t index) { return GeometryOf(*_lastPath.Path.at(index)).Arrow.Tail(); }
    /// The shape of the arrow on that link of the drawn route, in world space.
    const Ref<Mesh>& ArrowMesh(size_t index) { return GeometryOf(*_lastPath.Path.at(index)).Arrow.UpdateMesh(); }
    /// Whether the car and the target both lie across open ground, away from the roads, or near each other in a car park
    /// that the aisles go round, where an arrow just ahead of the car points straight at the target in place of a route.
    bool IsLeadingAcrossGround() const { return _groundTarget.has_value(); }
    /// Where the arrow beside a car that stands off its route, as on a square or in a yard, points it back onto the route:
    /// a little way along the route from the point nearest the car. None while the car is on or beside its road.
    const std::optional<Vector3>& RouteJoin() const { return _routeJoin; }
    /// The bytes that the cached geometry takes.
    size_t Size() const;

    Vector3 TargetPosition; // `DistanceToTarget` along the route when it was last sought, or the target if that is nearer

    Ref<Material> CityNavigationMaterial;
    Ref<Material> MapNavigationMaterial;
    Ref<Material> CityNavigationAdditionalMaterial;
    Ref<Material> MapNavigationAdditionalMaterial;
    Ref<Material> CircleMaterial;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    /// For one direction of a link.
    struct LinkGeometry
    {
        explicit LinkGeometry(const WaypointLink& link);

        WaypointLinkMesh Ribbon;
        WaypointArrowLinkMesh Arrow;
        WaypointLinkApproximation Coarse; // For the distance test
    };

    void OnUpdate() override;
    void OnNavigatorStateChanged();
    void OnNavigatorTargetChanged();
    void OnMapProfileSwitched(RenderMapProfile profile);

    void UpdatePathAsync();
    /// Whether the player is still on the drawn route; if so, notes where.
    bool CheckDistanceToPath();
    void UpdatePath(const std::optional<Route>& route);
    /// Drops the drawn route, and with it where the car was on it.
    void ClearPath();
    PathInfo BuildPath(std::vector<const WaypointLink*> links, float playerPosition, float positionOnLastLink);
    void DrawPath(const PathInfo& path);
    LinkGeometry& GeometryOf(const WaypointLink& link);
    /// An arrow from just ahead of the car towards that point, laid on the ground that the car stands on.
    void DrawAcrossGround(const Vector3& target);

    PathInfo _lastPath;
    std::unordered_map<const WaypointLink*, LinkGeometry> _geometry; // Of the links of the drawn route
    Ref<Mesh> _circleMesh;
    float _mapPathWidth = 0.0f;
    double _differentPathTime = 0.0;
    double _lastUpdateTime = -Infinity; // Unscaled
    size_t _nearestLinkIndex = 0;
    unsigned _generation = 0; // Grows with each new target, so that a late answer is dropped
    bool _updating = false;
    bool _forceUpdatePath = false;
    Connections _connections;

    std::optional<Vector3> _groundTarget; // While leading across open ground
    std::optional<Vector3> _routeJoin;    // While the car stands off the drawn route
    Vector3 _groundSoughtFrom;            // Where the car was when that was found
    Ref<RoadGraph> _groundWay;            // The arrow's own two points, apart from the town's roads
    std::unique_ptr<WaypointArrowLinkMesh> _groundArrow;
};
}
