#include "world/navigation/drawing/NavigationVisualizer.h"

#include "control/FsmInfo.h"
#include "core/KestrovLogger.h"
#include "core/geometry/Conversions.h"
#include "core/geometry/Math3d.h"
#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Transform.h"
#include "world/engine/Layers.h"
#include "world/engine/services/DeveloperOptions.h"
#include "world/navigation/NavigationSystem.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include <span>

namespace Autoryn::World
{
using namespace Economy;

namespace
{
using Links = std::span<const WaypointLink* const>;

constexpr int DefaultLayer = 0;
constexpr float ArrowHeight = 0.05f;
constexpr float RibbonHeight = 30.0f;

Global<Handle<NavigationVisualizer>> instance;

float LengthOf(Links links)
{
    float length = 0.0f;
    for (const WaypointLink* link : links)
        length += link->DirectLinkLength;
    return length;
}

float GetLengthOnLink(const WaypointLink& link, const Vector3& point)
{
    return link.DirectLinkLength * Distance(point, link.First->Position()) /
           Distance(link.Second->Position(), link.First->Position());
}

Vector3 LookAhead(Links links, float playerPosition, float positionOnLastLink, const Vector3& target)
{
    float rest = NavigationVisualizer::DistanceToTarget + playerPosition;
    for (const WaypointLink* link : links)
    {
        if (rest <= (link == links.back() ? positionOnLastLink : link->DirectLinkLength))
            return link->GetPointOnLink(rest / link->DirectLinkLength);
        rest -= link->DirectLinkLength;
    }
    return target;
}

bool IsArrowInView(const WaypointLink& link)
{
    const float length = link.DirectLinkLength;
    const float start = Clamp(length - WaypointArrowLinkMesh::TargetLength, 0.0f, 3.0f);
    const Handle<TrafficManager> traffic = TrafficManager::Current();
    return traffic && traffic->CheckInsideVisibleArea(link.GetPointOnLink(std::min(0.2f, start / length)));
}

/// Whether a turn's arrow lies clear of the bars and buttons along the top of the screen and of the map in its corner. Until
/// it does, the arrow ahead of the car leads besides it, as the turn's may be half hidden there.
bool IsClearOfTopBar(const WaypointLink& link)
{
    const Handle<Camera> camera = Camera::Main();
    if (!camera)
        return true;
    const float length = link.DirectLinkLength;
    const float tail = Clamp((length - WaypointArrowLinkMesh::TargetLength) / 1.5f, 0.5f, 2.5f);
    for (const float along : {tail, tail + WaypointArrowLinkMesh::TargetLength})
    {
        const Vector3 point = camera->WorldToViewportPoint(link.GetPointOnLink(std::min(along / length, 1.0f)));
        if (point.z > 0.0f && (point.y > 0.8f || (point.x > 0.76f && point.y > 0.68f)))
            return false;
    }
    return true;
}

/// Where the car is now. The garage's record of it is brought up to date only once a second, by which time a car in town
/// traffic has gone on 8 m or more, and an arrow placed ahead of that record lay under the car or behind it.
Vector3 CarPosition()
{
    if (const Handle<Vehicle> car = CurrentPlayerVehicle())
        return car->GetTransform().Position();
    return ToVector3(CurrentPlayer().GetGarage()->SelectedVehicleInfo()->Position());
}

/// How far to the right of a link a car lies, measured square to the link where it comes nearest; none where it faces across
/// or against the link, or lies off it by more than a lane, where a line from it to the lane would lead it astray.
std::optional<float> AsideOf(const WaypointLinkApproximation& line, const Transform& car)
{
    constexpr float Farthest = 3.5f;
    constexpr float SquarestCos = 0.7f;
    const Vector3 point = car.Position();
    float best = Infinity;
    std::optional<float> aside;
    for (size_t i = 1; i < line.Points.size(); ++i)
    {
        const Vector3 projection = Math3d::ProjectPointOnLineSegment(line.Points[i - 1], line.Points[i], point);
        const Vector3 along = WithY(line.Points[i] - line.Points[i - 1], 0.0f);
        if (const float distance = Distance(point, projection); distance < best && along != Vector3(0.0f))
        {
            best = distance;
            const float offset = Dot(WithY(point - projection, 0.0f), Normalized(Cross(Axis::Up, along)));
            const Vector3 heading = WithY(car.Forward(), 0.0f);
            const bool follows = heading != Vector3(0.0f) && Dot(Normalized(heading), Normalized(along)) > SquarestCos;
            aside = follows && std::abs(offset) <= Farthest ? std::optional(offset) : std::nullopt;
        }
    }
    return aside;
}

/// The point of a link's line so far along it, or its last point when the line is shorter.
Vector3 PointAlong(const WaypointLinkApproximation& line, float length)
{
    for (size_t i = 1; i < line.Points.size(); ++i)
        if (const float piece = line.Lengths[i] - line.Lengths[i - 1]; length <= line.Lengths[i] && piece > 0.0f)
        {
            const float t = Clamp((length - line.Lengths[i - 1]) / piece, 0.0f, 1.0f);
            return line.Points[i - 1] + (line.Points[i] - line.Points[i - 1]) * t;
        }
    return line.Points.back();
}

/// Whether a car could drive straight from where it is to the target: nothing solid, a fence, a wall, a post or a tree,
/// stands across a band as wide as a car at bumper height. From the mouth of a driveway the arrow pointed straight at a bay
/// beyond the corner of the car park's fence, across the grass verge, and one who followed it was pinned on the end post;
/// the route along the driveway leads until the car is round the corner.
bool IsOpenWayTo(const Vector3& car, const Vector3& target)
{
    constexpr float BumperHeight = 0.5f;
    constexpr float HalfWidth = 0.9f;
    const Vector3 across = WithY(target - car, 0.0f);
    const float length = Math3d::XZDistance(car, target);
    if (length < 1.0f)
        return true;
    const Vector3 along = across / length;
    const Vector3 side = Normalized(Cross(Axis::Up, along)) * HalfWidth;
    for (const Vector3& offset : {Vector3(0.0f), side, -side})
        if (Physics::Raycast({car + offset + Axis::Up * BumperHeight, along}, length, Layers::Get().LayerMaskDefault))
            return false;
    return true;
}

/// In a car park whose aisles go one way round, a bay a few metres off across the open tarmac lay at the end of a loop round
/// the whole park, and the arrow pointed away from it: there the arrow points straight at the bay.
/// The target must lie in the park too, nearer the yard's end of its link where that link leads out of the park: a place on
/// the road just outside the exit would be pointed at across whatever stands between.
bool GoesRoundCarPark(const WaypointLink& carLink, const WaypointLink& lastLink, const Vector3& car, const Vector3& target,
                      float byAisles)
{
    const Waypoint& nearer = Distance(lastLink.First->Position(), target) <= Distance(lastLink.Second->Position(), target)
                                 ? *lastLink.First
                                 : *lastLink.Second;
    const float straight = Distance(car, target);
    return carLink.GetLayoutType() == LayoutType::Courtyart && nearer.GetLayoutType() == LayoutType::Courtyart &&
           straight <= NavigationVisualizer::AcrossCarParkDistance &&
           byAisles > NavigationVisualizer::AcrossCarParkDetour * straight && IsOpenWayTo(car, target);
}

/// Where the drawn route meets its target. A target in a car park or a yard is placed on its aisle at one of the aisle's
/// waypoints, the way in or the far end, rather than beside it: in the hotel's court and the driving test's car park a car on
/// the aisle, a few metres from its bay, saw an arrow behind it at the way in, pointing out of the gate. On the car's own link
/// the route runs to the point of it nearest the target.
Vector3 FinishOnLink(const Route& route, Links links)
{
    const Vector3 projection = route.FinishProjection.Position();
    if (links.size() != 1 || !links.front())
        return projection;
    const WaypointLink& link = *links.front();
    const Vector3 target = route.Finish.Position();
    const Vector3 nearest = Math3d::ProjectPointOnLineSegment(link.First->Position(), link.Second->Position(), target);
    return Math3d::XZDistance(nearest, target) + 1.0f < Math3d::XZDistance(projection, target) ? nearest : projection;
}

/// Whether a route ends within an arrow's length of the car beside a target that lies well off it, as a bay across a car
/// park from the end of its aisle does, or a key on a square beside the street: the route has little or nothing left to
/// draw there, and an arrow that left the lane for the target lay on the road's level, under a raised square's paving, so
/// the arrow points straight at the target from the car.
bool RunsOutShort(float ahead, const Vector3& routeEnd, const Vector3& car, const Vector3& target)
{
    return std::abs(ahead) < NavigationVisualizer::ArrowAhead() + WaypointArrowLinkMesh::TargetLength &&
           Math3d::XZDistance(routeEnd, target) > NavigationVisualizer::OffRoadDistance &&
           Math3d::XZDistance(car, target) > NavigationVisualizer::OffRoadDistance && IsOpenWayTo(car, target);
}

/// Whether the car is on the aisle of a car park or a yard that its target's bay lies well off, near enough to be pointed at
/// straight across the tarmac, as a bay across a car park from the end of its aisle is.
bool IsAcrossFromAisle(Links links, const Vector3& routeEnd, const Vector3& car, const Vector3& target)
{
    return links.size() == 1 && links.front()->GetLayoutType() == LayoutType::Courtyart &&
           Math3d::XZDistance(routeEnd, target) > NavigationVisualizer::OffRoadDistance &&
           Math3d::XZDistance(car, target) <= NavigationVisualizer::AcrossCarParkDistance && IsOpenWayTo(car, target);
}

Ref<Mesh> MakeCircle(uint32_t segments, float radius)
{
    const Ref<Mesh> mesh = MakeRef<Mesh>();
    mesh->Positions.emplace_back(0.0f);
    for (uint32_t i = 0; i <= segments; ++i)
        mesh->Positions.push_back(AngleAxis(360.0f * static_cast<float>(i) / static_cast<float>(segments), Axis::Up) *
                                  Axis::Forward * radius);
    for (uint32_t i = 0; i < segments; ++i)
        mesh->Indices.insert(mesh->Indices.end(), {0, i + 1, i + 2});
    mesh->Commit();
    return mesh;
}

PropertyBlock RouteValues(float start, float end, float pathLength)
{
    PropertyBlock values;
    values.SetFloat("_Start", start);
    values.SetFloat("_End", end);
    values.SetFloat("_PathLength", pathLength);
    values.SetFloat("_RealTime", static_cast<float>(std::fmod(FrameTime::UnscaledNow(), 1000.0)));
    return values;
}
}

AUTORYN_DESCRIBE(NavigationVisualizer, Component)
{
    type.Field("CityNavigationMaterial", &NavigationVisualizer::CityNavigationMaterial)
        .Field("MapNavigationMaterial", &NavigationVisualizer::MapNavigationMaterial)
        .Field("CityNavigationAdditionalMaterial", &NavigationVisualizer::CityNavigationAdditionalMaterial)
        .Field("MapNavigationAdditionalMaterial", &NavigationVisualizer::MapNavigationAdditionalMaterial)
        .Field("CircleMaterial", &NavigationVisualizer::CircleMaterial);
}

NavigationVisualizer::LinkGeometry::LinkGeometry(const WaypointLink& link) : Ribbon(link), Arrow(link), Coarse(link, 0.25f, 0.1f)
{
}

float NavigationVisualizer::ArrowAhead()
{
    const Handle<Vehicle> car = CurrentPlayerVehicle();
    const float nose = car && car->VehiclePhysics() ? car->VehiclePhysics()->Length() * 0.5f : 0.0f;
    return std::max(ArrowAheadOfCar, nose + ArrowBeyondNose);
}

Handle<NavigationVisualizer> NavigationVisualizer::Instance()
{
    return *instance;
}

size_t NavigationVisualizer::Size() const
{
    size_t size = 0;
    for (const auto& [link, geometry] : _geometry)
        size += geometry.Ribbon.Size() + geometry.Arrow.Size() + geometry.Coarse.Size();
    return size;
}

void NavigationVisualizer::OnCreated()
{
    if (*instance)
    {
        KestrovLogger::Error("Navigation visualizer already have instance");
        SetEnabled(false);
        GetObject().Destroy();
        return;
    }
    *instance = this;
    _mapPathWidth = MapNavigationAdditionalMaterial->GetFloat("_Width");
    _circleMesh = MakeCircle(32, 1.5f * _mapPathWidth);

    _connections += NavigationSystem::NavigatorStateChanged().Connect(this, &NavigationVisualizer::OnNavigatorStateChanged);
    _connections += NavigationSystem::NavigatorTargetChanged().Connect(this, &NavigationVisualizer::OnNavigatorTargetChanged);
    _connections += IMapMarkers::ProfileSwitched().Connect(this, &NavigationVisualizer::OnMapProfileSwitched);
    OnNavigatorStateChanged();
}

void NavigationVisualizer::OnDestroyed()
{
    _connections.Clear();
    if (*instance == this)
        instance->Reset();
}

void NavigationVisualizer::OnNavigatorStateChanged()
{
    SetEnabled(NavigationSystem::IsNavigationEnabled());
    _forceUpdatePath = _forceUpdatePath && IsEnabled();
}

void NavigationVisualizer::OnNavigatorTargetChanged()
{
    _groundTarget.reset();
    _routeJoin.reset();
    ++_generation;
    _updating = false;
    ClearPath();
    _geometry.clear();
}

void NavigationVisualizer::OnMapProfileSwitched(RenderMapProfile profile)
{
    _forceUpdatePath = profile == RenderMapProfile::WorldMap && IsEnabled();
}

void NavigationVisualizer::OnUpdate()
{
    if (Input::WasPressed(Key::T) && DeveloperOptions::IsEnabled())
        KestrovLogger::ErrorFormat("usage {} {}", Size(), Size() >> 20);

    const Ref<Control::FsmMissionState>& mission = Control::FsmInfo::Instance().MissionState;
    if (!_lastPath.IsEmpty() && (_lastPath.PathType != NavigationPathType::MainPath || (mission && mission->IsActive())))
        DrawPath(_lastPath);
    if (mission && mission->IsActive())
    {
        if (_groundTarget)
            DrawAcrossGround(*_groundTarget);
        else if (_routeJoin && !_lastPath.IsEmpty())
            DrawAcrossGround(*_routeJoin);
    }
    if (GameInfo::IsInGame() && NavigationSystem::Current())
        UpdatePathAsync();
}

void NavigationVisualizer::UpdatePathAsync()
{
    if (_updating)
        return;
    if (CheckDistanceToPath())
    {
        // A route found from the road outside leads on round the car park once the car is in it, and one that ends beside
        // the car leaves a goal well off it unpointed at.
        const std::optional<Vector3> target = NavigationSystem::NavigatorTarget();
        const PathInfo& path = _lastPath;
        const WaypointLink& last = *path.Path.back();
        const Vector3 end = last.GetPointOnLink(
            Clamp((path.TargetPosition - path.PathLength + last.DirectLinkLength) / last.DirectLinkLength, 0.0f, 1.0f));
        if (!target || !(GoesRoundCarPark(*path.Path[_nearestLinkIndex], last, CarPosition(), *target,
                                          path.TargetPosition - path.PlayerPosition) ||
                         RunsOutShort(path.TargetPosition - path.PlayerPosition, end, CarPosition(), *target)))
            return;
        _groundTarget = *target;
        _groundSoughtFrom = CarPosition();
        ClearPath();
        return;
    }
    // Across open ground the arrow follows the car by itself; the way is sought again only once the car has gone a while.
    const Vector3 car = CarPosition();
    if (_groundTarget && Distance(car, _groundSoughtFrom) < MaxDistanceToPath * 0.5f)
        return;

    // This may change the target, so it comes before the search is counted as running.
    NavigationSystem::SetNearestTarget(CurrentPlayer().GetCity()->PossibleNavigationTargets());
    _updating = true;
    _nearestLinkIndex = 0;
    NavigationSystem::Current()->FindWayAsync(
        [self = HandleOf(this), generation = _generation](const std::optional<Route>& route) {
            if (!self || self->_generation != generation)
                return;
            self->UpdatePath(route);
            self->_updating = false;
        });
}

bool NavigationVisualizer::CheckDistanceToPath()
{
    if (_lastPath.IsEmpty())
        return false;

    const Vector3 player = CarPosition();
    const Links links = _lastPath.Path;
    float best = Infinity;
    float lengthOnLink = 0.0f;
    const auto examine = [&](size_t index) {
        const WaypointLink& link = *links[index];
        if (!(Distance(player, Math3d::ProjectPointOnLineSegment(link.First->Position(), link.Second->Position(), player)) <
              best))
            return;
        const WaypointLinkApproximation& line = GeometryOf(link).Coarse;
        for (size_t i = 1; i < line.Points.size(); ++i)
        {
            const Vector3 projection = Math3d::ProjectPointOnLineSegment(line.Points[i - 1], line.Points[i], player);
            if (const float distance = Distance(player, projection); distance < best)
            {
                best = distance;
                _nearestLinkIndex = index;
                lengthOnLink = line.Lengths[i - 1] + Distance(line.Points[i - 1], projection);
            }
        }
    };

    // The link of the last frame is likely to win, which spares the others the closer look.
    const size_t likely = _nearestLinkIndex;
    examine(likely);
    for (size_t index = 0; index < links.size(); ++index)
        if (index != likely)
            examine(index);

    _routeJoin.reset();
    if (!(best < MaxDistanceToPath))
        return false;
    _lastPath.PlayerPosition = LengthOf(links.first(_nearestLinkIndex)) + lengthOnLink;
    // A car that stands off its road, as on the square where a key lay, had its route begin on the street behind or beside
    // it, with nothing from the car itself: an arrow at its nose points it onto the route, as far along it as the car is off.
    if (best > OffRoadDistance)
        _routeJoin = PointAlong(GeometryOf(*links[_nearestLinkIndex]).Coarse, lengthOnLink + best);
    // A car that has gone on past a goal beside its road is led back to it: the drawn route ran on to the end of its last
    // link and showed nothing more, so a key on a square that the driver had missed was no longer pointed at.
    if (_lastPath.PlayerPosition > _lastPath.TargetPosition + PastTargetDistance)
        return false;
    // In half-metre steps, so that the arrow is not made anew every frame.
    constexpr float Step = 0.5f;
    const float ahead = lengthOnLink + ArrowAhead();
    GeometryOf(*links[_nearestLinkIndex]).Arrow.SetIgnoreBeginLength(std::floor(ahead / Step) * Step);
    // The arrow that leads the car begins where the car is across its way, not in the lane beside it: a car that kept to
    // the middle of a wide way, or came along an aisle, saw a line start a lane or more off to its side.
    const size_t lead = LeadLink();
    const Handle<Vehicle> car = CurrentPlayerVehicle();
    for (size_t index = 0; index < links.size(); ++index)
    {
        LinkGeometry& geometry = GeometryOf(*links[index]);
        geometry.Arrow.SetFromAside(index == lead && car ? AsideOf(geometry.Coarse, car->GetTransform()) : std::nullopt);
    }
    return true;
}

void NavigationVisualizer::UpdatePath(const std::optional<Route>& route)
{
    std::vector<const WaypointLink*> links = route ? route->ToLinkList() : std::vector<const WaypointLink*>();
    _groundTarget.reset();
    if (route && Distance(route->Start.Position(), route->StartProjection.Position()) > OffRoadDistance &&
        Distance(route->Finish.Position(), route->FinishProjection.Position()) > OffRoadDistance)
    {
        // No road joins them: the roads round about would lead away from it.
        _groundTarget = route->Finish.Position();
        _groundSoughtFrom = route->Start.Position();
        ClearPath();
        return;
    }
    const Vector3 finishProjection = route ? FinishOnLink(*route, links) : Vector3(0.0f);
    if (route && links.size() >= 2 && links.front() && links.back() &&
        GoesRoundCarPark(*links.front(), *links.back(), route->Start.Position(), route->Finish.Position(),
                         LengthOf(links) - GetLengthOnLink(*links.front(), route->StartProjection.Position()) -
                             links.back()->DirectLinkLength + GetLengthOnLink(*links.back(), finishProjection)))
    {
        _groundTarget = route->Finish.Position();
        _groundSoughtFrom = route->Start.Position();
        ClearPath();
        return;
    }
    if (route && !links.empty() && links.front() && links.back() &&
        (RunsOutShort(LengthOf(links) - links.back()->DirectLinkLength + GetLengthOnLink(*links.back(), finishProjection) -
                          GetLengthOnLink(*links.front(), route->StartProjection.Position()),
                      finishProjection, route->Start.Position(), route->Finish.Position()) ||
         IsAcrossFromAisle(links, finishProjection, route->Start.Position(), route->Finish.Position())))
    {
        _groundTarget = route->Finish.Position();
        _groundSoughtFrom = route->Start.Position();
        ClearPath();
        return;
    }
    // A target further along the car's own link is led to along that link. Such a link comes the way that the car faces,
    // which may be away from the target: it is followed the other way then.
    if (links.size() == 1 &&
        GetLengthOnLink(*links.front(), finishProjection) < GetLengthOnLink(*links.front(), route->StartProjection.Position()))
        links.front() = links.front()->Second->GetDirectedLink(links.front()->First);
    // Both ends may also be off the roads and meet the same link at one point: it leads nowhere then.
    if (links.empty() || !links.front() ||
        (links.size() == 1 && GetLengthOnLink(*links.front(), finishProjection) <
                                  GetLengthOnLink(*links.front(), route->StartProjection.Position()) + 1.0f))
    {
        ClearPath();
        return;
    }

    float playerPosition = GetLengthOnLink(*links.front(), route->StartProjection.Position());
    const float positionOnLastLink = GetLengthOnLink(*links.back(), finishProjection);
    TargetPosition = LookAhead(links, playerPosition, positionOnLastLink, route->Finish.Position());
    const double elapsed = FrameTime::UnscaledNow() - std::exchange(_lastUpdateTime, FrameTime::UnscaledNow());

    // The last link's arrow turns from its lane to the target, which may lie off the lane: a star between cones, a bay.
    const WaypointLink& last = *links.back();
    const Vector3 along =
        WithY(last.GetFirstDerivativeOnLink(Clamp(positionOnLastLink / last.DirectLinkLength, 0.0f, 1.0f)), 0.0f);
    const Vector2 target(positionOnLastLink,
                         Dot(WithY(route->Finish.Position() - finishProjection, 0.0f), Normalized(Cross(Axis::Up, along))));
    const auto aimLast = [&] {
        for (const WaypointLink* link : _lastPath.Path)
            GeometryOf(*link).Arrow.SetTarget(link == _lastPath.Path.back() ? std::optional(target) : std::nullopt);
    };

    const Links drawn = _lastPath.Path;
    if (drawn.size() >= links.size() && drawn.back() == links.back() && drawn.last(links.size()).front() == links.front())
    {
        _lastPath.PlayerPosition = LengthOf(drawn.first(drawn.size() - links.size())) + playerPosition;
        _lastPath.DrawFirstLink = false;
        _differentPathTime = 0.0;
        aimLast();
        return;
    }

    _differentPathTime += elapsed;
    if (!_forceUpdatePath && _differentPathTime <= MaximumDifferentPathTime && !drawn.empty())
        return;

    if (links.size() > 1 && Distance(route->Start.Position(), links[1]->First->Position()) < 2.5f)
    {
        links.erase(links.begin());
        playerPosition = 0.0f;
    }
    _lastPath = BuildPath(std::move(links), playerPosition, positionOnLastLink);
    aimLast();
}

void NavigationVisualizer::ClearPath()
{
    _lastPath = {};
    _nearestLinkIndex = 0;
    _routeJoin.reset();
}

PathInfo NavigationVisualizer::BuildPath(std::vector<const WaypointLink*> links, float playerPosition, float positionOnLastLink)
{
    PathInfo path{.PathLength = LengthOf(links), .PlayerPosition = playerPosition};
    path.TargetPosition = positionOnLastLink + path.PathLength - links.back()->DirectLinkLength;

    const WaypointLink* firstTurn = nullptr;
    float start = 0.0f;
    for (size_t i = 0; i < links.size(); ++i)
    {
        LinkGeometry& geometry = GeometryOf(*links[i]);
        geometry.Ribbon.FillLength(start, path.PathLength);
        geometry.Arrow.SetIgnoreBeginLength(i == 0 ? playerPosition : 0.0f);
        start += links[i]->DirectLinkLength;

        path.LinkTypes.push_back(i == 0 ? LinkNavigationType::None : links[i]->GetLinkNavigationType(*links[i - 1]));
        if (!firstTurn && path.LinkTypes.back() != LinkNavigationType::None)
            firstTurn = links[i];
    }
    path.DrawFirstLink = !firstTurn || !IsArrowInView(*firstTurn);
    path.Path = std::move(links);
    // Only the drawn route's links keep their strips: the links that a long drive has left behind would pile up otherwise.
    std::erase_if(_geometry, [&path](const auto& entry) { return std::ranges::find(path.Path, entry.first) == path.Path.end(); });
    return path;
}

size_t NavigationVisualizer::LeadLink() const
{
    const PathInfo& path = _lastPath;
    const size_t current = std::min(_nearestLinkIndex, path.Path.size());
    // Near the end of its link the arrow ahead of the car shrinks to nothing; the next link's, which begins there, leads then.
    const float RoomForArrow = ArrowAhead() + 2.0f;
    const bool isNearEnd =
        current + 1 < path.Path.size() && LengthOf(Links(path.Path).first(current + 1)) - path.PlayerPosition < RoomForArrow;
    return isNearEnd ? current + 1 : current;
}

std::vector<size_t> NavigationVisualizer::ArrowedLinks() const
{
    const PathInfo& path = _lastPath;
    const bool isMain = path.PathType == NavigationPathType::MainPath;
    const size_t current = std::min(_nearestLinkIndex, path.Path.size());
    size_t nextTurn = current + 1;
    while (nextTurn < path.Path.size() && path.LinkTypes[nextTurn] == LinkNavigationType::None)
        ++nextTurn;
    const bool isTurnInView =
        nextTurn < path.Path.size() && IsArrowInView(*path.Path[nextTurn]) && IsClearOfTopBar(*path.Path[nextTurn]);
    const size_t lead = LeadLink();

    std::vector<size_t> arrowed;
    float start = 0.0f;
    for (size_t i = 0; i < path.Path.size(); ++i)
    {
        const float end = start + path.Path[i]->DirectLinkLength;
        // A turn's arrow is drawn even while it still lies under the bars at the top: that is where the driver first sees it,
        // 15 to 20 m before the junction, while below them it shows only once the car is at the crossing.
        const bool isTurn = isMain && path.LinkTypes[i] != LinkNavigationType::None;
        const bool wantsArrow = isTurn || (i == 0 && path.DrawFirstLink) || (isMain && i == lead && !isTurnInView);
        // Once the next link's arrow leads, what is left of the car's own, little more than its head, is not drawn: below
        // the leading one it looked like a second arrow on the same way.
        if (wantsArrow && i >= lead && end > path.PlayerPosition && start + 5.0f < path.TargetPosition)
            arrowed.push_back(i);
        start = end;
    }
    return arrowed;
}

void NavigationVisualizer::DrawPath(const PathInfo& path)
{
    const bool isMain = path.PathType == NavigationPathType::MainPath;
    const Ref<Material>& city = isMain ? CityNavigationMaterial : CityNavigationAdditionalMaterial;
    const Ref<Material>& map = isMain ? MapNavigationMaterial : MapNavigationAdditionalMaterial;
    const float roomForCircle = isMain ? 0.0f : _mapPathWidth / path.PathLength;
    const PropertyBlock cityValues = RouteValues(0.0f, 1.0f, path.PathLength);
    const PropertyBlock mapValues =
        RouteValues(path.PlayerPositionNormalized(), path.TargetPositionNormalized() - roomForCircle, path.PathLength);
    const Matrix4 overRoad = Compose(Axis::Up * ArrowHeight, {});
    const Matrix4 overMap = Compose(Axis::Up * RibbonHeight, {});
    const int mapLayer = LayerTable::Find("WorldMap");

    const std::vector<size_t> arrowed = ArrowedLinks();
    for (size_t i = 0; i < path.Path.size(); ++i)
    {
        LinkGeometry& geometry = GeometryOf(*path.Path[i]);
        if (std::ranges::find(arrowed, i) != arrowed.end())
            Graphics::DrawMesh(geometry.Arrow.UpdateMesh(), overRoad, city, DefaultLayer, &cityValues);
        Graphics::DrawMesh(geometry.Ribbon.UpdateMesh(), overMap, map, mapLayer, &mapValues);
    }
    if (!isMain)
        Graphics::DrawMesh(_circleMesh, Compose(path.Path.back()->Second->Position() + Axis::Up * RibbonHeight, {}),
                           CircleMaterial, mapLayer);
}

// An arrow from two metres ahead of the car towards the target, up to five metres long and a metre short of it, laid on the
// ground that the car stands on. It is made anew only when the car has moved or turned enough to be seen.
void NavigationVisualizer::DrawAcrossGround(const Vector3& target)
{
    constexpr float Ahead = 2.0f, Longest = 5.0f, Short = 1.0f, Moved = 0.3f;
    const Vector3 car = CarPosition();
    const Vector3 toTarget = WithY(target - car, 0.0f);
    const float distance = Magnitude(toTarget);
    if (distance < Ahead + Short + 2.0f)
        return;
    const Vector3 direction = toTarget / distance;
    const Vector3 from = car + direction * Ahead;
    const Vector3 to = car + direction * std::min(distance - Short, Ahead + Longest);
    const bool stale = !_groundArrow || Distance(_groundWay->GetWaypoints()[0]->Position(), from) > Moved ||
                       Distance(_groundWay->GetWaypoints()[1]->Position(), to) > Moved;
    if (stale)
    {
        _groundArrow.reset();
        _groundWay = MakeRef<RoadGraph>();
        WaypointLink& link = _groundWay->AddLink(_groundWay->AddWaypoint(from), _groundWay->AddWaypoint(to), false);
        link.RecalculateLength();
        _groundArrow = std::make_unique<WaypointArrowLinkMesh>(link);
    }
    const PropertyBlock values = RouteValues(0.0f, 1.0f, Distance(from, to));
    Graphics::DrawMesh(_groundArrow->UpdateMesh(), Compose(Axis::Up * ArrowHeight, {}), CityNavigationMaterial, DefaultLayer,
                       &values);
}

NavigationVisualizer::LinkGeometry& NavigationVisualizer::GeometryOf(const WaypointLink& link)
{
    return _geometry.try_emplace(&link, link).first->second;
}
}
