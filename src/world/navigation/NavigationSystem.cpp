/*
 * Keeps the navigator's switch, target and kerb places in one game-wide record, and answers
 * questions about routes, distances, zones and roads by handing them to a `PathFinder`.
 * `OnCreated()` publishes the component as the current service, and `Initialize()` gives it a path
 * finder loaded with the location's graph. Without a path finder the queries return an empty or
 * neutral answer instead of failing. `OnUpdate()` places the player's vehicle on the graph at
 * intervals and announces a change of zone. Searches for the navigator's own target put the next
 * placing off.
 */
#include "world/navigation/NavigationSystem.h"

#include "core/geometry/Conversions.h"
#include "core/geometry/Math3d.h"
#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/MainThread.h"
#include "platform/base/Random.h"
#include "platform/scene/FrameTime.h"
#include "world/navigation/graph/WaypointsRoot.h"
#include "world/navigation/search/PathFinder.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
constexpr char ZoneNotFound[] = "ZoneNotFound";
constexpr float KerbPlaceReach = 0.5f; // Metres within which a goal is taken for a place at the kerb

// State behind the static methods, which can therefore be read and set while no service exists.
// Only `Service` is tied to a location.
struct Navigator
{
    NavigatorState State = NavigatorState::On;
    std::optional<Vector3> Target;
    std::vector<Vector3> KerbPlaces;
    Event<> StateChanged;
    Event<> TargetChanged;
    Handle<NavigationSystem> Service;
};

Global<Navigator> navigator;
}

AUTORYN_REGISTER(NavigationSystem, Component);

NavigatorState NavigationSystem::GetNavigatorState()
{
    return navigator->State;
}

void NavigationSystem::SetNavigatorState(NavigatorState state)
{
    // The new state is stored before the event goes out, so a listener that asks for the state
    // reads the new one. Setting the same state again raises nothing.
    if (std::exchange(navigator->State, state) != state)
        navigator->StateChanged.Raise();
}

std::optional<Vector3> NavigationSystem::NavigatorTarget()
{
    return navigator->Target;
}

void NavigationSystem::SetNavigatorTarget(std::optional<Vector3> target)
{
    std::optional<Vector3>& current = navigator->Target;
    // Two set targets are compared with a tolerance, and two empty ones count as equal. A change
    // from set to empty or back always goes through, and listeners then read the new target.
    if (current && target ? Approximately(*current, *target) : !current && !target)
        return;
    current = target;
    navigator->TargetChanged.Raise();
}

void NavigationSystem::DisableNavigation()
{
    // The target goes first, so its listeners run before those of the switch.
    SetNavigatorTarget(std::nullopt);
    SetNavigatorState(NavigatorState::Off);
}

void NavigationSystem::SetKerbPlaces(std::vector<Vector3> places)
{
    // Replaces the whole list; an empty one leaves no kerb places. No event is raised, so the
    // change shows only in later searches.
    navigator->KerbPlaces = std::move(places);
}

bool NavigationSystem::IsKerbPlace(const Vector3& point)
{
    // Height is ignored: a goal 0.4 m away on the map matches whatever its level, while one
    // exactly 0.5 m away does not.
    return std::ranges::any_of(navigator->KerbPlaces,
                               [&](const Vector3& place) { return Core::Math3d::XZDistance(place, point) < KerbPlaceReach; });
}

Event<>& NavigationSystem::NavigatorStateChanged()
{
    return navigator->StateChanged;
}

Event<>& NavigationSystem::NavigatorTargetChanged()
{
    return navigator->TargetChanged;
}

Handle<NavigationSystem> NavigationSystem::Current()
{
    return navigator->Service;
}

void NavigationSystem::SetNearestTarget(std::vector<Vector3g> targets)
{
    const Handle<NavigationSystem> service = Current();
    if (!service)
        return;
    const Player& player = CurrentPlayer();
    if (targets.size() < 2)
    {
        // With one target there is nothing to compare, so no distance is measured; with none, the
        // city's target is cleared.
        player.GetCity()->SetPlayerNavigationTarget(targets.empty() ? std::nullopt : std::optional(targets.front()));
        return;
    }

    const Vector3 position = ToVector3(player.GetGarage()->SelectedVehicleInfo()->Position());
    const auto straightDistance = [&](const Vector3g& target) { return Distance(position, ToVector3(target)); };
    // Nearest in a straight line first: the early exit below relies on this order, and the first
    // entry is the fallback.
    std::ranges::stable_sort(targets, {}, straightDistance);

    // When no road leads to any of them, the nearest in a straight line stands.
    Vector3g best = targets.front();
    // While no road has been found this stays infinite, so the loop cannot stop early, and an
    // unreachable target, also at infinity, fails the strict comparison.
    float bestDistance = Infinity;
    for (const Vector3g& target : targets)
    {
        // A road is taken to be no shorter than the straight line, so the remaining targets cannot
        // win. With straight distances of 100, 150 and 170 m and roads of 180 and 160 m for the
        // first two, the second is chosen and the third is never measured by road.
        if (straightDistance(target) > bestDistance)
            break;
        if (const float distance = service->GetPlayerDistance(ToVector3(target)); distance < bestDistance)
        {
            best = target;
            bestDistance = distance;
        }
    }
    player.GetCity()->SetPlayerNavigationTarget(best);
}

std::string NavigationSystem::GetZoneNameStatic(Vector3g position)
{
    return Current() ? Current()->GetZoneName(ToVector3(position)) : ZoneNotFound;
}

std::vector<const Waypoint*> NavigationSystem::GetWayWithLength(const Waypoint& start, int length, WaypointType allowedType)
{
    std::vector<const Waypoint*> way{&start};
    // `way` counts waypoints, one more than the links walked: a `length` of 3 gives at most four
    // waypoints, and 0 gives just the start. The walk may turn back or cross itself.
    while (std::ssize(way) <= length && !way.back()->Links().empty())
    {
        const std::vector<const WaypointLink*>& links = way.back()->Links();
        // Starts at a random link and wraps round, so each link is tried once before giving up.
        // With four links and a start at 3, the order is 3, 0, 1, 2.
        const size_t first = Random::Shared().Next(static_cast<int>(links.size()));
        const WaypointLink* taken = nullptr;
        for (size_t i = 0; i < links.size() && !taken; ++i)
            if (const WaypointLink* link = links[(first + i) % links.size()]; link->CanUseFor(allowedType))
                taken = link;
        if (!taken)
            break;
        way.push_back(taken->GetNext(way.back()));
    }
    return way;
}

void NavigationSystem::OnCreated()
{
    navigator->Service = this;
}

void NavigationSystem::Initialize(const Ref<Location>& location, const Handle<WaypointsRoot>& root)
{
    if (location)
    {
        // The path finder has to sit on the same object, and its graph must be loaded before any
        // query reaches it.
        _pathFinder = GetComponent<PathFinder>();
        _pathFinder->InitHelper(root->Graph);
        return;
    }
    DisableNavigation();
    // Without a location the navigator is switched off too, and the handle is emptied before the
    // component is destroyed, so no query goes to it afterwards.
    if (const Handle<PathFinder> finder = std::exchange(_pathFinder, nullptr))
        finder->DestroyComponent();
}

void NavigationSystem::Unitialize(const Ref<Location>&, const Handle<WaypointsRoot>&)
{
    // Only lets go of the path finder. The navigator keeps its switch and target for the next
    // location.
    _pathFinder.Reset();
}

void NavigationSystem::OnUpdate()
{
    if (!_pathFinder)
        return;
    // Out of play the zone is forgotten, so it is announced afresh when play resumes. After a
    // search for the navigator's target, this update merely restarts the interval and leaves the
    // vehicle and zone for a later frame.
    if (!GameInfo::IsPlaying())
        _lastZone.reset();
    else if (std::exchange(_playerPositionUpdated, false))
        _lastUpdate = FrameTime::UnscaledNow();
    else if (const Handle<Vehicle> vehicle = CurrentPlayerVehicle())
        UpdateCurrentZone(*vehicle);
}

bool NavigationSystem::CanRoute(const Vector3& start, const Vector3& finish) const
{
    // Measured in a straight line, height included; exactly 3 m is enough.
    return _pathFinder && Distance(start, finish) >= MinDistance;
}

std::optional<Route> NavigationSystem::FindWay()
{
    if (!IsNavigationEnabled() || !navigator->Target)
        return std::nullopt;
    _playerPositionUpdated = true;
    return FindWay(*navigator->Target);
}

void NavigationSystem::FindWayAsync(std::function<void(const std::optional<Route>&)> done)
{
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    if (!IsNavigationEnabled() || !navigator->Target || !vehicle || !CanRoute(vehicle->CachedPosition(), *navigator->Target))
    {
        // A refusal is posted rather than called here, so `done` never runs inside this call and
        // the caller can finish setting its own state first.
        MainThread::Post(this, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    _playerPositionUpdated = true;
    // Written before each search, as the game mode may have changed since the last one.
    _pathFinder->SetYardsShut(GameInfo::InFreeride());
    _pathFinder->FindPathFromPlayerAsync(vehicle->CachedPosition(), *navigator->Target, vehicle->CachedRotation(),
                                         IsKerbPlace(*navigator->Target), std::move(done));
}

std::optional<Route> NavigationSystem::FindWay(const Vector3& target)
{
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    return vehicle ? FindWay(vehicle->CachedPosition(), target, vehicle->CachedRotation()) : std::nullopt;
}

std::optional<Route> NavigationSystem::FindWay(const Vector3& start, const Vector3& finish, const Quaternion& startDirection)
{
    if (!CanRoute(start, finish))
        return std::nullopt;
    _pathFinder->SetYardsShut(GameInfo::InFreeride());
    return _pathFinder->FindPathFromPlayer(start, finish, startDirection, IsKerbPlace(finish));
}

std::optional<Route> NavigationSystem::FindWayBetweenParking(const Vector3& start, const Vector3& finish)
{
    // Unlike the searches from the player, this one has no minimum distance.
    if (!_pathFinder)
        return std::nullopt;
    _pathFinder->SetYardsShut(GameInfo::InFreeride());
    return _pathFinder->FindPathBetweenParkings(start, finish, IsKerbPlace(finish));
}

float NavigationSystem::GetPlayerDistance(const Vector3& position)
{
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    // Infinity also stands for a missing vehicle, so such a result loses any comparison for the
    // nearest.
    return _pathFinder && vehicle ? _pathFinder->GetPlayerDistance(vehicle->CachedPosition(), position) : Infinity;
}

float NavigationSystem::GetPlayerDistance(const Waypoint& waypoint)
{
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    return _pathFinder && vehicle ? _pathFinder->GetPlayerDistance(vehicle->CachedPosition(), waypoint) : Infinity;
}

PointNavigationInfo NavigationSystem::GetPointNavigationInfo(const Vector3& point)
{
    const float distance = GetPlayerDistance(point);
    return {point, FindWay(point), distance};
}

std::vector<PointNavigationInfo> NavigationSystem::GetPointsNavigationInfo(const std::vector<Vector3>& points)
{
    std::vector<PointNavigationInfo> infos;
    for (const Vector3& point : points)
        infos.push_back(GetPointNavigationInfo(point));
    return infos;
}

Vector3 NavigationSystem::GetNearestWaypoint(const Vector3& position) const
{
    return _pathFinder ? _pathFinder->GetNearestWaypoints(position).Middle : position;
}

std::string NavigationSystem::GetZoneName(const Vector3& position) const
{
    const FindResult place = _pathFinder ? _pathFinder->GetNearestWaypoints(position, {}, true) : FindResult();
    // The far end of the link found is preferred, and the near end serves when there is no far
    // one.
    const Waypoint* end = place.To ? place.To : place.From;
    return end ? end->ZoneName : ZoneNotFound;
}

std::optional<RoadNearby> NavigationSystem::RoadNear(const Vector3& point, const Vector3& heading, float reach) const
{
    return _pathFinder ? _pathFinder->RoadNear(point, heading, reach) : std::nullopt;
}

std::optional<float> NavigationSystem::CornerNear(const Vector3& point, float reach, float bend,
                                                  const std::optional<Vector3>& heading, float behind) const
{
    return _pathFinder ? _pathFinder->CornerNear(point, reach, bend, heading, behind) : std::nullopt;
}

void NavigationSystem::UpdateCurrentZone(const IVehicle& vehicle, bool ignoreLastPosition)
{
    // The interval limits only the placing; the zone check below runs on every call, against the
    // link last found.
    if (_pathFinder && (ignoreLastPosition || FrameTime::UnscaledNow() > _lastUpdate + UpdateInverval))
    {
        _pathFinder->UpdateLocation(vehicle.GetTransform().Position(), vehicle.GetTransform().Rotation(), ignoreLastPosition);
        _lastUpdate = FrameTime::UnscaledNow();
    }

    const WaypointLink* link = CurrentPlayerLink();
    if (!link)
        return;
    // A link across a border announces nothing.
    const std::string& zone = link->First->ZoneName;
    // The first announcement takes the zone of the link's first waypoint, even across a border.
    // After that both ends must agree: coming from zone A, a link from A to B is silent, and the
    // first link wholly in B announces B.
    if (!_lastZone || (zone != *_lastZone && zone == link->Second->ZoneName))
    {
        // Stored before posting, so a listener that reads `CurrentZone()` gets the new zone.
        _lastZone = zone;
        GameEventSystem::Post<ZoneChangedEvent>(zone);
    }
}

const WaypointLink* NavigationSystem::CurrentPlayerLink() const
{
    return _pathFinder ? _pathFinder->CurrentPlayerLink() : nullptr;
}

Vector3 NavigationSystem::CurrentPlayerProjection() const
{
    // The zero vector is also a valid position, so test `CurrentPlayerLink()` for null before
    // relying on this.
    return _pathFinder ? _pathFinder->PlayerProjectionOnLink() : Vector3();
}

void NavigationSystem::ChangeLinkDistance(int startNum, int endNum, float weight)
{
    if (_pathFinder)
        _pathFinder->SetWeight(startNum, endNum, weight);
}

bool NavigationSystem::CanRevertLastModification() const
{
    return _pathFinder && _pathFinder->CanRevertLastModification();
}

void NavigationSystem::RevertLastModification()
{
    if (_pathFinder)
        _pathFinder->RevertLastModification();
}

void NavigationSystem::ResetAllModifications()
{
    if (_pathFinder)
        _pathFinder->ResetAllModifications();
}
}
