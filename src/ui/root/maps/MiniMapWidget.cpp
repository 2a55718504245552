/*
 * Turns the minimap with the view and spreads out the markers held at its rim. After each frame
 * the markers are placed first, which tells their angles and which of them lie beyond the radius;
 * then crowded ones are pushed apart and drift back where there is room. The outcome is kept in
 * each marker's angle offset, which moves the marker only when it is next placed, so offsets build
 * up from frame to frame.
 */
#include "ui/root/maps/MiniMapWidget.h"

#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/scene/FrameTime.h"
#include "ui/kit/base/UiTools.h"
#include "ui/root/maps/WorldMapRender.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"

namespace Autoryn::Ui
{
using namespace Economy;

namespace
{
constexpr int TextureSize = 256;

/// None unless the camera is fixed.
Ref<CameraSettings> FixedCamera()
{
    const Ref<GameSettings>& settings = PlayerManager::Settings();
    return settings && settings->GetCameraSettings()->CameraMode() ? settings->GetCameraSettings() : nullptr;
}

/// Which way is up on the minimap: the way that the camera filming the car looks, so that the map turns as the picture
/// does, and a turn to the right on it is a turn to the right on the screen. Without that camera, the car's heading.
Vector3 ViewAhead(const World::Vehicle& vehicle)
{
    const Handle<World::CameraMovement> eye = World::CameraMovement::Instance();
    // A camera that looks almost straight down leaves too little horizontal direction to
    // normalise, so the car's heading serves then too.
    if (eye && eye->TrackingVehicle() == HandleOf(&vehicle))
        if (const Vector3 ahead = WithY(eye->GetTransform().Forward(), 0.0f); Magnitude(ahead) > 0.01f)
            return Normalized(ahead);
    return WithY(vehicle.GetTransform().Forward(), 0.0f);
}

float Gap(const MiniMapMarkerWidget& a, const MiniMapMarkerWidget& b)
{
    // Measured the short way round, so 350 and 10 degrees are 20 apart.
    return std::abs(DeltaAngle(a.GlobalAngle(), b.GlobalAngle()));
}
}

AUTORYN_DESCRIBE(MarkerArrowWidget, BaseWidget)
{
    type.Field("ParentWidget", &MarkerArrowWidget::_parentWidget).Field("ArrowImage", &MarkerArrowWidget::_arrowImage);
}

AUTORYN_DESCRIBE(MiniMapMarkerWidget, MapElementWidget)
{
    type.Field("MarkerArrowWidget", &MiniMapMarkerWidget::_markerArrowWidget)
        .Field("ContentRoot", &MiniMapMarkerWidget::_contentRoot);
}

AUTORYN_DESCRIBE(MiniMapWidget, AbstractMapWidget)
{
    type.Field("MapRadius", &MiniMapWidget::_mapRadius).Field("MarkersDeltaAngle", &MiniMapWidget::_markersDeltaAngle);
}

void MarkerArrowWidget::SetShown(bool shown)
{
    SetEnabled(shown);
    // The image is a component of its own and has to be switched along with this one.
    _arrowImage->SetEnabled(shown);
}

void MarkerArrowWidget::OnAfterFrame()
{
    const Handle<World::Vehicle> vehicle = World::CurrentPlayerVehicle();
    if (!vehicle)
        return;
    const Vector3 way = WithY(_parentWidget->WorldPosition() - vehicle->GetTransform().Position(), 0.0f);
    const Vector3 ahead = FixedCamera() ? Axis::Forward : ViewAhead(*vehicle);
    // The arrow points right at 0 degrees: a target dead ahead gives 90, up; one square to the
    // right gives 90 - 90 = 0. Straight behind, the cross product vanishes and the sign must still
    // count as one to give -90, down.
    GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f - Angle(ahead, way) * SignOrOne(Cross(ahead, way).y)});
}

void MiniMapMarkerWidget::SetAngleOffset(float offset)
{
    // Shifts the angle by the change alone, so that later steps of the same frame see it at once:
    // at 80 degrees, an offset going from 10 to 15 gives 85. The result is not wrapped, and may
    // leave 0 to 360 until the next placing.
    _globalAngle += offset - _angleOffset;
    _angleOffset = offset;
}

void MiniMapMarkerWidget::SetClamped(bool clamped)
{
    _clamped = clamped;
    if (_markerArrowWidget)
        _markerArrowWidget->SetShown(clamped);
}

void MiniMapMarkerWidget::UpdateTransform()
{
    MapElementWidget::UpdateTransform();
    // Read after the placing, so the angle already includes the offset. It runs anticlockwise from
    // the right: a place straight down gives -90, wrapped to 270.
    const Vector3& place = Moved().LocalPosition();
    _globalAngle = Repeat(std::atan2(place.y, place.x) * RadiansToDegrees, 360.0f);
}

void MiniMapMarkerWidget::UpdatePosition()
{
    MapElementWidget::UpdatePosition();
    const Handle<MiniMapWidget> map = As<MiniMapWidget>(Parent());
    if (!map)
        return;

    const Vector3 place = AngleAxis(_angleOffset, Axis::Forward) * Moved().LocalPosition();
    // Taken before clamping, as the clamped length can't exceed the radius. With a radius of 100,
    // a marker at 150 is drawn at 100 and counts as clamped; one that can't be clamped is hidden
    // instead.
    const float distance = Magnitude(place);
    Moved().SetLocalPosition(CanBeClamped() ? ClampMagnitude(place, map->MapRadius()) : place);
    SetClamped(CanBeClamped() && distance > map->MapRadius());
    UiTools::SetActive(_contentRoot, CanBeClamped() || distance < map->MapRadius());
}

void MiniMapWidget::SetUpRender(WorldMapRender& render) const
{
    render.SwitchToMiniMap();
    render.SetTextureSize(TextureSize, TextureSize);
}

void MiniMapWidget::SetFlipControlEnabled(bool flip)
{
    // The widget turns, so its frame is its parent.
    UiTools::ForEachComponentInChildren<IFlipableWidget>(*GetTransform().Parent(),
                                                         [flip](IFlipableWidget& widget) { widget.SetFlipHorizontal(flip); });
}

void MiniMapWidget::CentralMapOnPlayer() const
{
    Render().SetToPlayerPosition();
    if (const Ref<CameraSettings> camera = FixedCamera())
        GetTransform().SetLocalEulerAngles({0.0f, 0.0f, camera->CameraNormalizedPosition() * 360.0f - 180.0f + 25.0f});
    else if (const Handle<World::Vehicle> vehicle = World::CurrentPlayerVehicle())
    {
        const Vector3 ahead = ViewAhead(*vehicle);
        // The heading is clockwise from north and the turn anticlockwise, so a car facing east
        // turns the map by 90 degrees and brings east to the top.
        GetTransform().SetLocalEulerAngles({0.0f, 0.0f, std::atan2(ahead.x, ahead.z) * RadiansToDegrees});
    }
}

void MiniMapWidget::OnAfterFrame()
{
    // Must come first, as the angles and clamped states read below are set by it.
    UpdateChildTransforms();

    std::vector<MiniMapMarkerWidget*> rim;
    for (const Handle<MapElementWidget>& element : Elements())
    {
        MiniMapMarkerWidget* marker = As<MiniMapMarkerWidget>(element.Get());
        if (marker && marker->Clamped())
            rim.push_back(marker);
        else if (marker)
            marker->SetAngleOffset(Lerp(marker->AngleOffset(), 0.0f, FrameTime::UnscaledDelta()));
    }
    std::ranges::stable_sort(rim, {}, &MiniMapMarkerWidget::GlobalAngle);
    PushApart(rim);
    Relax(rim);
}

void MiniMapWidget::PushApart(const std::vector<MiniMapMarkerWidget*>& rim) const
{
    for (std::size_t i = 0; i < rim.size(); ++i)
    {
        MiniMapMarkerWidget& a = *rim[i];
        // Wraps round, so the last marker is also paired with the first. One alone is paired with
        // itself, and its two pushes cancel out.
        MiniMapMarkerWidget& b = *rim[(i + 1) % rim.size()];
        const float lack = _markersDeltaAngle - Gap(a, b);
        if (lack <= 0.0f)
            continue;
        // Each takes half of the lack, away from the other. With 20 degrees wanted, markers at 5
        // and 355 lack 10; they differ by 350, so the sign flips and they go to 10 and 350.
        const float push = lack * (b.GlobalAngle() - a.GlobalAngle() > 180.0f ? -0.5f : 0.5f);
        a.SetAngleOffset(a.AngleOffset() - push);
        b.SetAngleOffset(b.AngleOffset() + push);
    }
}

void MiniMapWidget::Relax(const std::vector<MiniMapMarkerWidget*>& rim) const
{
    for (std::size_t i = 0; i < rim.size(); ++i)
    {
        MiniMapMarkerWidget& marker = *rim[i];
        const float offset = marker.AngleOffset();
        // The neighbour on the way back to its true angle. Alone on the rim, it has all the room there is.
        const MiniMapMarkerWidget& neighbour = *rim[(i + (offset > 0.0f ? rim.size() - 1 : 1)) % rim.size()];
        // Only the gap beyond the wanted angle may be used, or this would undo the push. With an
        // offset of 10, a gap of 26 and 20 wanted, the room is 6 and the goal 4; a frame of 0.02 s
        // moves the offset to 9.88.
        const float room = &neighbour == &marker ? 180.0f : std::max(Gap(marker, neighbour) - _markersDeltaAngle, 0.0f);
        marker.SetAngleOffset(Lerp(offset, MoveTowards(offset, 0.0f, room), FrameTime::UnscaledDelta()));
    }
}
}
