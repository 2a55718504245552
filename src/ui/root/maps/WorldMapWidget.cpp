#include "ui/root/maps/WorldMapWidget.h"

#include "control/events/GameFlowEvents.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "platform/base/Describe.h"
#include "platform/canvas/layout/Layout.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameTime.h"
#include "ui/kit/base/UiTools.h"
#include "ui/root/maps/WorldMapRender.h"
#include "world/engine/location/OneChunkLoader.h"
#include "world/engine/services/DeveloperOptions.h"
#include "world/navigation/NavigationSystem.h"
#include "world/navigation/graph/Waypoint.h"
#include "world/navigation/graph/WaypointLink.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::Ui
{
using namespace Economy;
using namespace World;

namespace
{
constexpr int TextureSize = 1024;
constexpr float MaxAutoSpeed = 20.0f; // Metres per frame
constexpr float PullBackSeconds = 0.1f;
constexpr float Negligible = 0.001f;
constexpr double TeleportPressSeconds = 2.0;
const Vector2 Margin{100.0f, 50.0f}; // Metres that may be shown beyond each side of the town
constexpr float ClearGap = 12.0f;    // Canvas units between a part kept clear and what covers the map

float AreaOf(const Rect& rect)
{
    return rect.IsEmpty() ? 0.0f : rect.Width * rect.Height;
}

/// How much of the part the cover hides or the map leaves out, with what rounding leaves of a touch taken as nothing.
float HiddenShare(const Rect& part, const Rect& cover, const Rect& map)
{
    const float hidden = AreaOf(part.Intersection(cover)) + AreaOf(part) - AreaOf(part.Intersection(map));
    return hidden < 0.01f * AreaOf(part) ? 0.0f : hidden / AreaOf(part);
}

/// Half of what the camera sees, in metres.
Vector2 ViewExtents(const WorldMapRender& render)
{
    return render.Zoom() * Vector2(render.WorldCamera().Aspect(), 1.0f);
}

Rect WorldRectAround(const std::vector<Handle<RectTransform>>& parts, const RectTransform& fallback)
{
    Rect box = UiTools::GetWorldRect(parts.empty() ? fallback : *parts.front());
    for (const Handle<RectTransform>& part : parts)
        box = UiTools::Encapsulate(box, UiTools::GetWorldRect(*part));
    return box;
}
}

AUTORYN_DESCRIBE(WorldMapMarkerWidget, MapElementWidget)
{
    using Self = WorldMapMarkerWidget;
    type.Field("VisibleRectTransforms", &Self::_visibleRectTransforms)
        .Field("NormalizedRectTransforms", &Self::_normalizedRectTransforms);
}

AUTORYN_DESCRIBE(WorldMapWidget, AbstractMapWidget)
{
    type.Field("DecelerationRate", &WorldMapWidget::_decelerationRate);
}

void WorldMapMarkerWidget::UpdatePosition()
{
    MapElementWidget::UpdatePosition();
    if (!CanBeClamped())
        return;

    const Rect area = UiTools::GetWorldRect(Parent()->GetRect());
    const Rect measured = WorldRectAround(_normalizedRectTransforms, GetRect());
    const Vector2 gaps = UiTools::RelationRect(measured, area) / measured.Size();
    _normalizedOffset = measured.IsEmpty() ? 0.0f : (1.0f - Clamp(std::min(gaps.x, gaps.y), -1.0f, 1.0f)) / 2.0f;

    const Vector2 overshoot = UiTools::ConstrainRect(WorldRectAround(_visibleRectTransforms, GetRect()), area);
    Moved().SetPosition(Moved().Position() - Vector3(overshoot, 0.0f));
}

void WorldMapWidget::SetUpRender(WorldMapRender& render) const
{
    render.SwitchToWorldMap();
    // Held upright, the map would show a strip of the town around one place, with the other places cut at its edges: it
    // shows the whole width of the town, and the more of it along.
    render.SetLeastHalfWidth(ShownArea().Width / 2.0f);
    render.SetTextureSize(TextureSize, TextureSize);
}

void WorldMapWidget::OnStart()
{
    AbstractMapWidget::OnStart();
    if (const Handle<Component> layout = As<Component>(GetComponentInParent<ILayoutController>()))
        Layout::RebuildNow(RectTransform::Of(*layout));
}

void WorldMapWidget::OnEnabled()
{
    AbstractMapWidget::OnEnabled();
    _autoMovingTarget.reset();
}

void WorldMapWidget::OnDisabled()
{
    _autoMovingTarget.reset();
    _pointDownEventData.Reset();
    _isDraging = false;
    _velocity = Vector3(0.0f);
    AbstractMapWidget::OnDisabled();
}

void WorldMapWidget::SetPosition(const Vector3& position, bool immediate)
{
    _velocity = Vector3(0.0f);
    _autoMovingTarget = immediate ? std::nullopt : std::optional(position);
    if (immediate)
        Render().SetPosition(position);
}

void WorldMapWidget::MoveRelative(const Vector3& movement) const
{
    Render().SetRelativePosition(-movement);
}

Vector3 WorldMapWidget::CalculateConstrainOffset() const
{
    return OvershootAt(Render().CameraPosition());
}

Rect WorldMapWidget::ShownArea() const
{
    const Bounds& town = Render().WorldMapBounds();
    return Rect::FromMinMax(ToXZ(town.Min()) - Margin, ToXZ(town.Max()) + Margin);
}

Vector3 WorldMapWidget::OvershootAt(const Vector3& cameraPosition) const
{
    const Vector2 centre = ToXZ(cameraPosition);
    const Vector2 extents = ViewExtents(Render());
    return FromXZ(UiTools::ConstrainRect(Rect::FromMinMax(centre - extents, centre + extents), ShownArea()));
}

Vector3 WorldMapWidget::ReachablePosition(const Vector3& position) const
{
    const Rect area = ShownArea();
    const Vector2 extents = ViewExtents(Render());
    Vector2 place = ToXZ(position);
    for (int axis = 0; axis < 2; ++axis)
    {
        const float low = area.Min()[axis] + extents[axis];
        const float high = area.Max()[axis] - extents[axis];
        place[axis] = low < high ? Clamp(place[axis], low, high) : area.Center()[axis];
    }
    return FromXZ(place, position.y);
}

void WorldMapWidget::KeepClear(const Rect& part, const Rect& cover)
{
    if (!part.Overlaps(cover))
        return;
    const Rect map = UiTools::GetWorldRect(GetRect());
    const Vector2 scale(GetTransform().WorldScale());
    const Vector2 perMetre = scale * UnitsPerMetre();
    const Vector2 gap = scale * ClearGap;
    const Vector3 camera = Render().CameraPosition();

    // Above, below, left or right of the cover, as far as the map can go; what stays hidden or leaves the map counts against
    // a way, and then its length.
    const std::array<Vector2, 4> ways{Vector2(0.0f, cover.YMax() + gap.y - part.Y), Vector2(0.0f, cover.Y - gap.y - part.YMax()),
                                      Vector2(cover.X - gap.x - part.XMax(), 0.0f), Vector2(cover.XMax() + gap.x - part.X, 0.0f)};
    std::optional<Vector3> best;
    std::pair<float, float> bestCost{HiddenShare(part, cover, map), 0.0f};
    for (const Vector2& way : ways)
    {
        const Vector3 place = ReachablePosition(camera - FromXZ(way / perMetre));
        const Rect moved(part.Min() + ToXZ(camera - place) * perMetre, part.Size());
        const std::pair cost{HiddenShare(moved, cover, map), Magnitude(ToXZ(camera - place))};
        if (cost < bestCost)
            std::tie(best, bestCost) = std::pair(place, cost);
    }
    if (best && (!_autoMovingTarget || Distance(*best, *_autoMovingTarget) > Negligible))
        SetPosition(*best, false);
}

void WorldMapWidget::OnPointerDown(PointerEvent& event)
{
    _autoMovingTarget.reset();
    _pointDownEventData = &event;
}

void WorldMapWidget::OnPointerUp(PointerEvent&)
{
    _autoMovingTarget.reset();
    _pointDownEventData.Reset();
}

void WorldMapWidget::OnPointerClick(PointerEvent& event)
{
    if (!event.Dragging)
        _autoMovingTarget.reset();
}

void WorldMapWidget::OnBeginDrag(PointerEvent&)
{
    _autoMovingTarget.reset();
    _isDraging = true;
    _velocity = Vector3(0.0f);
}

void WorldMapWidget::OnDrag(PointerEvent& event)
{
    // Beyond the town's edge it gives way less and less.
    const Vector2 give = 1.0f - glm::abs(ToXZ(CalculateConstrainOffset())) / ViewExtents(Render());
    _dragOffset = FromXZ(event.Delta / Vector2(GetTransform().WorldScale()) / UnitsPerMetre() * give);
    MoveRelative(_dragOffset);
    _autoMovingTarget.reset();
}

void WorldMapWidget::OnEndDrag(PointerEvent&)
{
    _autoMovingTarget.reset();
    _isDraging = false;
}

void WorldMapWidget::OnAfterFrame()
{
    if (_isDraging && !_autoMovingTarget)
    {
        _pointDownEventData.Reset();
        _velocity = Lerp(_velocity, _dragOffset, FrameTime::UnscaledDelta() * 10.0f);
    }
    else
    {
        Glide(FrameTime::UnscaledDelta());
        TeleportOnLongPress();
    }
    _dragOffset = Vector3(0.0f);
    UpdateChildTransforms();
}

void WorldMapWidget::Glide(float seconds)
{
    const Vector3 camera = WithY(Render().CameraPosition(), 0.0f);
    // Aiming where the view cannot rest would have the pull-back brake the glide on both axes: beyond the town's edge, or
    // off its middle along an axis that the view is wider than, as on a long screen.
    if (_autoMovingTarget)
        _velocity = ClampMagnitude(camera - WithY(ReachablePosition(*_autoMovingTarget), 0.0f), MaxAutoSpeed);

    // A glide that sets out from beyond the edge brings the view back itself: the pull-back would take its speed for its own,
    // find it carrying past the edge, and stop both where they are.
    if (const Vector3 overshoot = CalculateConstrainOffset(); !_autoMovingTarget && SqrMagnitude(overshoot) > Negligible)
    {
        SmoothDamp(camera - overshoot, camera, _velocity, PullBackSeconds, seconds);
        _velocity *= seconds;
    }
    else
        _velocity *= SqrMagnitude(_velocity) < Negligible ? 0.0f : std::pow(_decelerationRate, seconds);

    if (_velocity != Vector3(0.0f))
        MoveRelative(_velocity);
}

void WorldMapWidget::TeleportOnLongPress()
{
    if (!_pointDownEventData || !DeveloperOptions::IsEnabled() ||
        FrameTime::UnscaledNow() - _pointDownEventData->ClickTime <= TeleportPressSeconds)
        return;
    const Ref<PointerEvent> press = std::exchange(_pointDownEventData, nullptr);
    if (const std::optional<Vector2> point = GetRect().ScreenToLocal(press->PressPosition, press->PressCamera()))
        TeleportPlayer(Render().CameraPosition() + FromXZ(*point / UnitsPerMetre()));
}

void WorldMapWidget::TeleportPlayer(const Vector3& position)
{
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    const Handle<NavigationSystem> navigation = NavigationSystem::Current();
    if (!vehicle || !navigation)
        return;

    const bool wasNavigating = NavigationSystem::IsNavigationEnabled();
    NavigationSystem::SetNavigationEnabled(false);
    vehicle->GetTransform().SetPosition(position);
    navigation->UpdateCurrentZone(*vehicle, true);
    NavigationSystem::SetNavigationEnabled(wasNavigating);

    const WaypointLink* link = navigation->CurrentPlayerLink();
    if (!link)
        return;
    const float share = Distance(link->First->Position(), navigation->CurrentPlayerProjection()) /
                        Distance(link->First->Position(), link->Second->Position());
    const Vector3 point = link->GetPointOnLink(share) + Axis::Up * 0.2f;
    const float yaw = ToEuler(LookRotation(link->GetFirstDerivativeOnLink(share))).y;
    GameEventSystem::Post<Control::TeleportToPositionControlEvent>(PlayerManager::SelectedVehicleSaleInfo(), point.x, point.y,
                                                                   point.z, yaw);
    GameEventSystem::Post<InstantLoadEndEvent>();
}
}
