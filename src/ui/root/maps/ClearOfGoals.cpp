#include "ui/root/maps/ClearOfGoals.h"

#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/controls/Selectable.h"
#include "platform/canvas/layout/UprightPlace.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "ui/root/controls/SteeringWidgets.h"
#include "ui/root/controls/ThrottleWidgets.h"
#include "ui/root/maps/MapElementWidget.h"
#include "ui/root/maps/MiniMapWidget.h"
#include "ui/root/maps/UI_WorldObject.h"
#include "world/engine/objects/Decorations.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/navigation/drawing/NavigationVisualizer.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

#include <algorithm>
#include <array>

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(ClearOfGoals, CanvasComponent)
{
    type.Property("Place", &ClearOfGoals::Place, &ClearOfGoals::SetPlace)
        .Property("UprightPlace", &ClearOfGoals::UprightPlace, &ClearOfGoals::SetUprightPlace)
        .Property("SeeThrough", &ClearOfGoals::SeeThrough, &ClearOfGoals::SetSeeThrough)
        .Property("KeepsOffCar", &ClearOfGoals::KeepsOffCar, &ClearOfGoals::SetKeepsOffCar)
        .Property("KeepsOffCarUpright", &ClearOfGoals::KeepsOffCarUpright, &ClearOfGoals::SetKeepsOffCarUpright)
        .Property("KeepsOffRoute", &ClearOfGoals::KeepsOffRoute, &ClearOfGoals::SetKeepsOffRoute)
        .Property("KeepsOffTraffic", &ClearOfGoals::KeepsOffTraffic, &ClearOfGoals::SetKeepsOffTraffic)
        .Property("SidePlace", &ClearOfGoals::SidePlace, &ClearOfGoals::SetSidePlace)
        .Property("UprightSidePlace", &ClearOfGoals::UprightSidePlace, &ClearOfGoals::SetUprightSidePlace);
}

namespace
{
std::pair<Vector2, Vector2> BoxOf(const RectTransform& rect)
{
    Vector2 min(1e9f);
    Vector2 max(-1e9f);
    for (const Vector3& corner : rect.WorldCorners())
    {
        min = glm::min(min, Vector2(corner));
        max = glm::max(max, Vector2(corner));
    }
    return {min, max};
}
}

/// Whether something that the minimap marks, a target of the mission, a sign painted on the ground, the ring that fills
/// while the car waits, or the player's car where it keeps off that, lies on the screen within this box. What the minimap
/// marks is known by its middle alone, and the box is widened by half its height on every side for it, since a goal is
/// larger than that point; a sign counts whole, as a box to park in is as long as a car and more, and its far edge may lie
/// under the box while its middle does not. The player's own marker, which turns with the car, does not count.
bool ClearOfGoals::CoversGoal(Vector2 min, Vector2 max)
{
    const Handle<Camera> camera = Camera::Main();
    if (!camera)
        return false;
    const auto overlaps = [&](Vector2 low, Vector2 high, float margin) {
        return min.x - margin <= high.x && low.x <= max.x + margin && min.y - margin <= high.y && low.y <= max.y + margin;
    };
    // A goal stands on its point: a star or a key floats at about a man's height over it.
    const auto covers = [&](const Vector3& worldPoint) {
        return std::ranges::any_of(std::array{0.0f, 1.0f, 2.0f}, [&](float height) {
            const Vector3 point = camera->WorldToScreenPoint(worldPoint + Vector3(0.0f, height, 0.0f));
            return point.z > 0.0f && overlaps(Vector2(point), Vector2(point), (max.y - min.y) * 0.5f);
        });
    };
    const auto coversSign = [&](const Handle<World::WayMark>& mark) {
        if (!mark)
            return false;
        Vector2 low(1e9f);
        Vector2 high(-1e9f);
        for (const Handle<Renderer>& renderer : mark->GetComponentsInChildren<Renderer>())
        {
            const Bounds bounds = renderer->WorldBounds();
            for (int corner = 0; corner < 8; ++corner)
            {
                const Vector3 point = camera->WorldToScreenPoint(Vector3(corner & 1 ? bounds.Max().x : bounds.Min().x,
                                                                         corner & 2 ? bounds.Max().y : bounds.Min().y,
                                                                         corner & 4 ? bounds.Max().z : bounds.Min().z));
                if (point.z <= 0.0f)
                    continue;
                low = Vector2(std::min(low.x, point.x), std::min(low.y, point.y));
                high = Vector2(std::max(high.x, point.x), std::max(high.y, point.y));
            }
        }
        return low.x <= high.x ? overlaps(low, high, 0.0f) : covers(mark->GetTransform().Position());
    };
    if (std::ranges::any_of(World::WayMark::All(), coversSign))
        return true;
    if (CoversCar(min, max) || CoversRing(min, max) || CoversTraffic(min, max))
        return true;

    // The mission's targets, such as its stars, whose icons the map draws in its own picture rather than as markers.
    if (const Handle<World::LevelLogic> logic = World::LevelLogic::Current())
        for (const Handle<Transform>& target : logic->Targets())
            if (target && target->GetObject().IsActiveInHierarchy() && covers(target->Position()))
                return true;

    if (!_miniMap)
        _miniMap = Scene::Instance().FindComponent<MiniMapWidget>();
    if (!_miniMap || !_miniMap->IsActiveAndEnabled())
        return false;
    return std::ranges::any_of(_miniMap->Markers(), [&](const Handle<MapElementWidget>& marker) {
        return marker && marker->IsActiveAndEnabled() && !marker->Rotated() && covers(marker->WorldPosition());
    });
}

/// The ring that fills while the car waits at a gate or in a bay, which the town's objects show with no mark of their own.
/// It counts for as long as it is drawn: filled, it shrinks away for a quarter of a second, and a remark that stepped over
/// it as it began to shrink lay over it while it did.
bool ClearOfGoals::CoversRing(Vector2 min, Vector2 max) const
{
    const Handle<UI_ParkingIndicator> ring = UI_ParkingIndicator::Instance();
    if (!ring || !ring->Content().GetObject().IsActiveInHierarchy())
        return false;
    Vector2 low(1e9f);
    Vector2 high(-1e9f);
    for (const Vector3& corner : ring->Content().WorldCorners())
    {
        low = glm::min(low, Vector2(corner));
        high = glm::max(high, Vector2(corner));
    }
    return min.x <= high.x && low.x <= max.x && min.y <= high.y && low.y <= max.y;
}

/// The car, by the box of its body: seen from above it may lie anywhere, and a remark or a knock's notice over it hid where
/// it stood and which way it pointed.
bool ClearOfGoals::CoversCar(Vector2 min, Vector2 max) const
{
    if (!_keepsOffCar || (!_keepsOffCarUpright && Autoryn::UprightPlace::IsUpright(Screen::Size())))
        return false;
    const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
    return car && CoversBody(*car, min, max);
}

bool ClearOfGoals::CoversBody(const World::IVehicle& vehicle, Vector2 min, Vector2 max)
{
    const Handle<Camera> camera = Camera::Main();
    if (!camera || !vehicle.VehiclePhysics())
        return false;
    const Bounds body = vehicle.VehiclePhysics()->LocalBounds();
    const Transform& transform = vehicle.GetTransform();
    Vector2 low(1e9f);
    Vector2 high(-1e9f);
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3 point = camera->WorldToScreenPoint(
            transform.TransformPoint(Vector3(corner & 1 ? body.Max().x : body.Min().x, corner & 2 ? body.Max().y : body.Min().y,
                                             corner & 4 ? body.Max().z : body.Min().z)));
        if (point.z <= 0.0f)
            continue;
        low = glm::min(low, Vector2(point));
        high = glm::max(high, Vector2(point));
    }
    // It sees the car where the last frame showed it: with a little room about the car it steps aside before a car that the
    // view from above swings under it gets there, rather than a frame after.
    const float room = 0.02f * Screen::Size().y;
    low -= room;
    high += room;
    return low.x <= high.x && min.x <= high.x && low.x <= max.x && min.y <= high.y && low.y <= max.y;
}

/// The town's cars on the road just ahead of the player's, as one that crosses a junction in front of it: a notice drawn
/// over the middle of the box junction hid a car crossing it as the light went green.
bool ClearOfGoals::CoversTraffic(Vector2 min, Vector2 max) const
{
    const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
    const Handle<World::TrafficManager> traffic = World::TrafficManager::Current();
    if (!_keepsOffTraffic || !car || !traffic)
        return false;
    const Vector3 at = car->GetTransform().Position();
    const Vector3 ahead = car->GetTransform().Forward();
    return std::ranges::any_of(traffic->SpawnedVehicles(), [&](const World::VehicleSpawnInfo& spawned) {
        if (!spawned.Vehicle || !spawned.Vehicle->GetObject().IsActiveInHierarchy())
            return false;
        const Vector3 offset = spawned.Vehicle->GetTransform().Position() - at;
        return SqrMagnitude(offset) < TrafficReach * TrafficReach && Dot(offset, ahead) > 0.0f &&
               CoversBody(*spawned.Vehicle, min, max);
    });
}

/// The navigator's line as it is drawn on the road ahead of the car, within RouteReach of it: the arrow along the car's
/// own way and the arrow of each turn ahead. Its outline is followed a metre at a time, as its points may lie far apart.
bool ClearOfGoals::CoversRoute(Vector2 min, Vector2 max, bool roadAhead) const
{
    const Handle<Camera> camera = Camera::Main();
    const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
    if (!camera || !car)
        return false;
    const Vector3 from = car->GetTransform().Position();
    const Vector3 forward = car->GetTransform().Forward();
    // As with the car, it sees the line where the last frame showed it, so it keeps a little room about the line.
    const float room = 0.02f * Screen::Size().y;
    const auto under = [&](const Vector3& point) {
        if (Distance(point, from) > RouteReach || Dot(point - from, forward) < 0.0f)
            return false;
        const Vector3 seen = camera->WorldToScreenPoint(point);
        return seen.z > 0.0f && min.x - room <= seen.x && seen.x <= max.x + room && min.y - room <= seen.y &&
               seen.y <= max.y + room;
    };
    // The road straight ahead of the nose, where the car goes next whichever way the line turns: through a turn the line
    // bends away from the way the car points, and a view that looks far ahead brings that road up under a remark at the top.
    if (roadAhead)
    {
        const Handle<World::IVehiclePhysics> physics = car->VehiclePhysics();
        if (!physics || physics->GetDirSpeed() <= -0.5f)
            return false;
        const Vector3 level = Normalized(WithY(forward, 0.0f));
        for (float along = 0.5f * physics->Length(); along <= RoadAheadReach; along += 1.0f)
            if (under(from + level * along))
                return true;
        return false;
    }
    const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
    if (!navigator || !navigator->IsActiveAndEnabled() || navigator->LastPath().IsEmpty())
        return false;
    for (const size_t link : navigator->ArrowedLinks())
    {
        const std::vector<Vector3>& outline = navigator->ArrowMesh(link)->Positions;
        for (size_t i = 0; i < outline.size(); ++i)
        {
            if (under(outline[i]))
                return true;
            // Along the same edge of the arrow, to the next point on it.
            if (i + 2 >= outline.size())
                continue;
            const float length = Distance(outline[i], outline[i + 2]);
            for (float along = 1.0f; along < length; along += 1.0f)
                if (under(Lerp(outline[i], outline[i + 2], along / length)))
                    return true;
        }
    }
    return false;
}

int ClearOfGoals::Hides(Vector2 min, Vector2 max)
{
    if (CoversCar(min, max))
        return 5;
    // The ring fills where the car waits now, while a sign or a mark may lie far up the road: with a view that looks far
    // ahead, the remark at a gate stayed over the ring that it spoke of, as its own place lay over the bay's sign beyond.
    if (CoversRing(min, max))
        return 4;
    if (CoversGoal(min, max))
        return 3;
    // The line says where the car is to go, the road before its nose only where it points.
    if (CoversRoute(min, max, false))
        return 2;
    return CoversRoute(min, max, true) ? 1 : 0;
}

const std::string& ClearOfGoals::PlaceOf(Spot spot) const
{
    const bool upright = Autoryn::UprightPlace::IsUpright(Screen::Size());
    switch (spot)
    {
    case Spot::Home: return _home;
    case Spot::Aside: return upright && !_uprightPlace.empty() ? _uprightPlace : _place;
    case Spot::Side: break;
    }
    return upright && !_uprightSidePlace.empty() ? _uprightSidePlace : _sidePlace;
}

/// Where the rectangle would lie in that place, found by putting it there for a moment.
std::pair<Vector2, Vector2> ClearOfGoals::BoxAt(const std::string& place)
{
    RectTransform& rect = GetRect();
    const std::string was = rect.Place();
    rect.SetPlace(place);
    const std::pair<Vector2, Vector2> box = BoxOf(rect);
    rect.SetPlace(was);
    return box;
}

/// Stays where it hides nothing; goes home once home has hidden nothing for ReturnDelay, or at once when home hides less
/// than where it stands; and otherwise, over something, moves to whichever other place hides less, the first of them on a tie.
/// Where it hides only the road before the nose, it moves only to a place that has hid nothing for ReturnDelay: turning
/// to the hotel's gate, the line came and went under its place aside every half second, and it went back and forth with it.
/// As it comes into sight, where it stands is not yet seen, and it takes the best place at once.
void ClearOfGoals::ChooseSpot(bool appearing)
{
    const double now = FrameTime::UnscaledNow();
    if (_spot != Spot::Home && HasTurned())
    {
        ComeHome();
        _spot = Spot::Home;
        _isAside = false;
    }
    // Another component may have put it in a place of its own: that is then its home.
    if (_spot != Spot::Home && GetRect().Place() != PlaceOf(_spot))
    {
        LetGo();
        _spot = Spot::Home;
        _isAside = false;
    }
    if (_spot == Spot::Home)
        std::tie(_homeMin, _homeMax) = BoxOf(GetRect());
    const int homeHides = Hides(_homeMin, _homeMax);
    if (homeHides > 0)
        _clearSince = now;
    if (_spot == Spot::Home && homeHides == 0)
        return;
    const auto [min, max] = _spot == Spot::Home ? std::pair(_homeMin, _homeMax) : BoxOf(GetRect());
    const int hides = _spot == Spot::Home ? homeHides : Hides(min, max);
    // A place that hides nothing now but did a moment ago is likely to again, as what it hid moves to and fro under its edge.
    const auto settled = [&](double hidAt) { return appearing || hides > 1 || now - hidAt >= ReturnDelay; };
    if (_spot != Spot::Home && homeHides < hides && settled(_clearSince))
        return MoveTo(Spot::Home);
    if (_spot != Spot::Home && homeHides == 0 && now - _clearSince >= ReturnDelay)
        return MoveTo(Spot::Home);
    if (hides == 0)
        return;
    Spot best = _spot;
    int bestHides = hides;
    for (const Spot other : {Spot::Aside, Spot::Side})
    {
        if (other == _spot || PlaceOf(other).empty())
            continue;
        const auto [otherMin, otherMax] = BoxAt(PlaceOf(other));
        const int otherHides = Hides(otherMin, otherMax);
        double& hidAt = _hidAt[other == Spot::Aside ? 0 : 1];
        if (otherHides > 0)
            hidAt = now;
        if (otherHides < bestHides && settled(hidAt))
        {
            best = other;
            bestHides = otherHides;
        }
    }
    MoveTo(best);
}

void ClearOfGoals::MoveTo(Spot spot)
{
    if (spot == _spot)
        return;
    if (spot == Spot::Home)
        ComeHome();
    else if (_spot != Spot::Home)
        GetRect().SetPlace(PlaceOf(spot));
    else if (!LeaveHome(PlaceOf(spot)))
        return;
    _spot = spot;
    _isAside = spot != Spot::Home;
}

bool ClearOfGoals::HasTurned() const
{
    return Autoryn::UprightPlace::IsUpright(Screen::Size()) != _leftUpright;
}

/// Leaving its own place, it holds still what moves it as the screen turns, which would otherwise keep the place that it
/// steps to as its own for the shape that the screen had, and bring it back there once the screen had turned back. That
/// is brought up to the screen's present shape first, so that the place kept here as its own is the one for this shape.
bool ClearOfGoals::LeaveHome(const std::string& to)
{
    RectTransform& rect = GetRect();
    if (rect.Place().empty() || to.empty())
        return false;
    if (const Handle<Autoryn::UprightPlace> turning = GetComponent<Autoryn::UprightPlace>();
        turning && turning->IsActiveAndEnabled())
    {
        turning->SetPlace(turning->Place());
        turning->SetEnabled(false);
        _turning = turning;
    }
    _home = rect.Place();
    _leftUpright = Autoryn::UprightPlace::IsUpright(Screen::Size());
    rect.SetPlace(to);
    return true;
}

/// Back to its own place as it was for the shape that the screen had when it left; what moves it as the screen turns then
/// takes it on to the place for the screen's shape now.
void ClearOfGoals::ComeHome()
{
    GetRect().SetPlace(_home);
    LetGo();
}

void ClearOfGoals::LetGo()
{
    if (const Handle<Autoryn::UprightPlace> turning = std::exchange(_turning, {}))
        turning->SetEnabled(true);
}

void ClearOfGoals::OnEnabled()
{
    _spot = Spot::Home;
    _isAside = false;
    _asideOverCar.reset();
    _clearSince = FrameTime::UnscaledNow();
    _hidAt = {-1e9, -1e9};
    // Its first frame is drawn before its first update: it stood at home for a frame over what it was to keep clear of, and
    // then stepped aside.
    if (_keepsOffRoute)
        ChooseSpot(true);
}

void ClearOfGoals::OnDisabled()
{
    if (_keepsOffRoute)
        return MoveTo(Spot::Home);
    MoveAside(false);
}

void ClearOfGoals::OnUpdate()
{
    if (_keepsOffRoute)
        return ChooseSpot();
    // Turned while it stood aside, the screen has other places for it: it looks for its own again.
    if (_isAside && _seeThrough <= 0.0f && HasTurned())
    {
        ComeHome();
        _isAside = false;
        _asideOverCar.reset();
    }
    if (!_isAside)
    {
        _homeMin = Vector2(1e9f);
        _homeMax = Vector2(-1e9f);
        for (const Vector3& corner : GetRect().WorldCorners())
        {
            _homeMin = Vector2(std::min(_homeMin.x, corner.x), std::min(_homeMin.y, corner.y));
            _homeMax = Vector2(std::max(_homeMax.x, corner.x), std::max(_homeMax.y, corner.y));
        }
    }
    const double now = FrameTime::UnscaledNow();
    // Where it stands aside may lie over the car, as the view from above frames it anywhere: then it comes back, unless its
    // own place lies over the car too, as the car matters more than a goal under its own place.
    if (_isAside && !CoversCar(_homeMin, _homeMax))
    {
        Vector2 min(1e9f);
        Vector2 max(-1e9f);
        for (const Vector3& corner : GetRect().WorldCorners())
        {
            min = glm::min(min, Vector2(corner));
            max = glm::max(max, Vector2(corner));
        }
        if (CoversCar(min, max))
        {
            _asideOverCar = {min, max};
            _clearSince = now;
            return MoveAside(false);
        }
    }
    // Once back for the car, it stays until the car has left the place aside, or it would go back and forth each frame.
    if (_asideOverCar && !CoversCar(_asideOverCar->first, _asideOverCar->second))
        _asideOverCar.reset();
    // A control seen through lets the navigator's arrows on the road show too: through a turn the turn's arrow passes
    // under the pedal, and half of it was hidden there.
    if (CoversGoal(_homeMin, _homeMax) || (_seeThrough > 0.0f && CoversRoute(_homeMin, _homeMax, false)))
    {
        _clearSince = now;
        if (!_asideOverCar || CoversCar(_homeMin, _homeMax))
            MoveAside(true);
    }
    else if (now - _clearSince >= ReturnDelay)
        MoveAside(false);
    if (_seeThrough > 0.0f)
        ShowThrough();
}

void ClearOfGoals::OnAfterFrame()
{
    if (_seeThrough > 0.0f)
        ShowThrough();
}

bool ClearOfGoals::IsWorked()
{
    const double now = FrameTime::UnscaledNow();
    const Handle<Selectable> control = GetComponentInParent<Selectable>();
    const Handle<AbstractWheelControlWidget> wheel = GetComponentInParent<AbstractWheelControlWidget>();
    const Handle<AbstractThrottleControlWidget> throttle = GetComponentInParent<AbstractThrottleControlWidget>();
    if ((control && control->IsHeld()) || (wheel && wheel->WheelValue() != 0.0f) ||
        (throttle && (throttle->ThrottleValue() != 0.0f || throttle->IsSliderPointerDown())))
        _workedAt = now;
    return now - _workedAt < WorkedHold;
}

void ClearOfGoals::ShowThrough()
{
    GetObject().GetOrAddComponent<CanvasGroup>()->SetAlpha(_isAside && !IsWorked() ? _seeThrough : 1.0f);
}

/// Its own place is read as it goes, since another component may have changed it for the screen's shape since it was made.
void ClearOfGoals::MoveAside(bool aside)
{
    if (aside == _isAside)
        return;
    if (_seeThrough > 0.0f)
    {
        _isAside = aside;
        return ShowThrough();
    }
    if (!aside)
        ComeHome();
    else if (!LeaveHome(PlaceOf(Spot::Aside)))
        return;
    _isAside = aside;
}
}
