/*
 * Renders a flat copy of the town through one camera into a texture, with one group of settings
 * for the minimap and another for the world map. Both maps therefore share the zoom, the road
 * materials and the markers, and a switch applies the new settings before it tells the listeners.
 * Markers pass between a list in use and a pool, and follow their targets after each frame. The
 * scale in metres per pixel is worked out on request, so it has to be asked for again once zoom,
 * aspect or texture size has changed. The labels fade as the camera moves.
 */
#include "ui/root/maps/WorldMapRender.h"

#include "core/KestrovLogger.h"
#include "core/geometry/Conversions.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "ui/root/maps/MapMarkerSettings.h"
#include "world/engine/HelperFunctions.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::Ui
{
namespace
{
constexpr int AntiAliasing = 2;
}

AUTORYN_DESCRIBE(MapRenderSettings)
{
    using Self = MapRenderSettings;
    type.Field("RenderProfile", &Self::RenderProfile)
        .Field("Zoom", &Self::Zoom)
        .Field("RoadTexture", &Self::RoadTexture)
        .Field("Road2Texture", &Self::Road2Texture)
        .Field("GridActive", &Self::GridActive)
        .Field("LabelsContainerActive", &Self::LabelsContainerActive);
}

AUTORYN_DESCRIBE(WorldMapRender, Component)
{
    using Self = WorldMapRender;
    type.Field("Root", &Self::_root)
        .Field("WorldRenderRoot", &Self::_worldRenderRoot)
        .Field("WorldCamera", &Self::_worldCamera)
        .Field("RoadMaterial", &Self::_roadMaterial)
        .Field("Road2Material", &Self::_road2Material)
        .Field("Grid", &Self::_grid)
        .Field("LabelsContainer", &Self::_labelsContainer)
        .Field("AreasContainer", &Self::_areasContainer)
        .Field("MarkersContainer", &Self::_markersContainer)
        .Field("WorldMapRenderSettings", &Self::_worldMapRenderSettings)
        .Field("MiniMapRenderSettings", &Self::_miniMapRenderSettings);
}

AUTORYN_DESCRIBE(LabelsContainer, Component)
{
    type.Field("MaxAlpha", &LabelsContainer::MaxAlpha)
        .Field("MinAlpha", &LabelsContainer::MinAlpha)
        .Field("Radius", &LabelsContainer::Radius);
}

Handle<WorldMapRender> WorldMapRender::Instance()
{
    return As<WorldMapRender>(Current());
}

void WorldMapRender::OnCreated()
{
    SetCurrent(this);
    // Read before any settings are applied, since those put other textures into the materials;
    // OnDestroyed restores these.
    _cacheRoadTexture = _roadMaterial->MainTexture();
    _cacheRoad2Texture = _road2Material->MainTexture();
    _worldMapBounds = World::HelperFunctions::GetBounds(*_worldRenderRoot, false, true, true);
}

void WorldMapRender::OnDestroyed()
{
    _roadMaterial->SetMainTexture(_cacheRoadTexture);
    _road2Material->SetMainTexture(_cacheRoad2Texture);
    SetCurrent(nullptr);
}

Vector3 WorldMapRender::CameraPosition() const
{
    return _worldCamera->GetTransform().Position();
}

const Ref<RenderTexture>& WorldMapRender::GetRenderTexture() const
{
    return _worldCamera->Target;
}

float WorldMapRender::Zoom() const
{
    return _worldCamera->OrthographicSize;
}

// Keeps the requested zoom apart from the camera's size, so that it can be worked out again later.
// With zoom 100, a least half width of 80 and aspect 0.5, the size becomes 80 / 0.5 = 160 and the
// picture shows 80 metres to either side. At aspect 1 or more it stays 100. The test for an aspect
// above 0 also guards the division.
void WorldMapRender::SetZoom(float zoom)
{
    _zoom = zoom;
    const float aspect = _worldCamera->Aspect();
    // Across, the picture follows the place chosen along the town, as its layout means it to.
    _worldCamera->OrthographicSize = aspect > 0.0f && aspect < 1.0f ? std::max(zoom, _leastHalfWidth / aspect) : zoom;
}

void WorldMapRender::SetLeastHalfWidth(float metres)
{
    _leastHalfWidth = metres;
    SetZoom(_zoom);
}

void WorldMapRender::SetAspect(float aspect)
{
    _worldCamera->SetAspect(aspect);
    // The widening depends on the aspect, so it is redone from _zoom, not from a camera size that
    // may already be widened.
    SetZoom(_zoom);
    _roadMaterial->SetFloat("_Aspect", aspect);
    _road2Material->SetFloat("_Aspect", aspect);
}

void WorldMapRender::ApplyMapRendererSettings(const MapRenderSettings& settings)
{
    // Reset before SetZoom, which would otherwise widen the new picture for the previous map's
    // least width.
    _leastHalfWidth = 0.0f;
    SetZoom(settings.Zoom);
    _renderProfile = settings.RenderProfile;
    _roadMaterial->SetMainTexture(settings.RoadTexture);
    _road2Material->SetMainTexture(settings.Road2Texture);
    _grid->GetObject().SetActive(settings.GridActive);
    _labelsContainer->GetObject().SetActive(settings.LabelsContainerActive);
    for (const MissionMarker& marker : _objectMarkers)
        marker.SetSize(_renderProfile == RenderMapProfile::WorldMap);
    // Raised last, so that listeners find the camera, materials and markers already switched.
    MapRenderSettingsSwitched.Raise(settings);
    ProfileSwitched().Raise(_renderProfile);
}

void WorldMapRender::SetPosition(const Vector3& position) const
{
    _worldCamera->GetTransform().SetPosition(WithY(position, CameraPosition().y));
    // Carries the position the camera really took, with its own height; LabelsContainer refreshes
    // its labels on this event.
    WorldCameraPositionChanged.Raise(CameraPosition());
}

Vector3 WorldMapRender::SetRelativePosition(const Vector3& delta) const
{
    SetPosition(CameraPosition() + delta);
    return WithY(CameraPosition(), 0.0f);
}

// A vehicle present in the world comes first, then the stored position of the selected one. With
// neither, the camera stays put and no event is raised.
void WorldMapRender::SetToPlayerPosition() const
{
    using Economy::PlayerManager;
    if (const Handle<World::Vehicle> vehicle = World::CurrentPlayerVehicle())
        SetPosition(vehicle->GetTransform().Position());
    else if (PlayerManager::IsInited() && PlayerManager::Instance().GetPlayer() && PlayerManager::SelectedVehicleSaleInfo())
        SetPosition(ToVector3(PlayerManager::SelectedVehicleSaleInfo()->Position()));
}

// Sizes below 1 are raised to 1, which also keeps CalculateWorld2TextureScale from dividing by
// zero. The size is remembered for the next EnableCamera, and a texture already in use is resized
// on the spot.
void WorldMapRender::SetTextureSize(int width, int height)
{
    _textureWidth = std::max(1, width);
    _textureHeight = std::max(1, height);
    if (GetRenderTexture())
        GetRenderTexture()->Resize(_textureWidth, _textureHeight);
}

// Uses the size last given to SetTextureSize, or a single pixel if there was none. DisableCamera
// is the counterpart that releases the texture.
void WorldMapRender::EnableCamera() const
{
    _worldCamera->Target = MakeRef<RenderTexture>(_textureWidth, _textureHeight, 0, AntiAliasing);
    _worldCamera->Target->Create();
    _worldCamera->SetEnabled(true);
}

void WorldMapRender::DisableCamera() const
{
    if (!_worldCamera)
        return;
    _worldCamera->SetEnabled(false);
    // The target is cleared before the release, so GetRenderTexture then gives none instead of a
    // released texture. A repeated call finds nothing to release.
    if (const Ref<RenderTexture> texture = std::exchange(_worldCamera->Target, nullptr))
        texture->Release();
}

// Without a texture the previous scale stays. Zoom is half the height, hence the factor 2: at zoom
// 100 and aspect 2, a texture of 800 by 400 shows 400 by 200 metres, or 0.5 metres per pixel both
// ways.
void WorldMapRender::CalculateWorld2TextureScale()
{
    if (!GetRenderTexture())
        return;
    _world2Texture = 2.0f * Zoom() * Vector2(_worldCamera->Aspect(), 1.0f) / Vector2(_textureWidth, _textureHeight);
    Core::KestrovLogger::LogFormat("World2Texture ({}, {})", _world2Texture.x, _world2Texture.y);
}

// A target has at most one marker, so adding it again changes neither its look nor its order. A
// new marker is built only when the pool is empty; it goes through the pool too, which leaves a
// single path for both cases.
void WorldMapRender::AddMarker(const Handle<SceneObject>& target, std::string_view type, int sortingOrder)
{
    if (!target || ContainsMarker(target))
        return;
    if (_markersPool.empty())
        _markersPool.emplace_back(*_markersContainer);
    MissionMarker& marker = _objectMarkers.emplace_back(std::move(_markersPool.back()));
    _markersPool.pop_back();

    const MarkerRenderSettings look = MapMarkerSettings::Instance()->GetMarkerRenderSettings(type);
    marker.Attach(target, look.SmallIcon, look.BigIcon, _renderProfile == RenderMapProfile::WorldMap, sortingOrder);
}

void WorldMapRender::RemoveMarker(const Handle<SceneObject>& target)
{
    ReleaseMarkers([&](const MissionMarker& marker) { return marker.Target() == target; });
}

bool WorldMapRender::ContainsMarker(const Handle<SceneObject>& target) const
{
    return std::ranges::any_of(_objectMarkers, [&](const MissionMarker& marker) { return marker.Target() == target; });
}

void WorldMapRender::ClearMarkers()
{
    ReleaseMarkers([](const MissionMarker&) { return true; });
}

// Detach runs before the move, so a pooled marker is hidden and holds no target. Erasing shifts
// the later markers, so the loop goes on from the iterator that erase returns, and references into
// the list do not survive a release.
void WorldMapRender::ReleaseMarkers(FunctionRef<bool(const MissionMarker&)> which)
{
    for (auto marker = _objectMarkers.begin(); marker != _objectMarkers.end();)
    {
        if (!which(*marker))
        {
            ++marker;
            continue;
        }
        marker->Detach();
        _markersPool.push_back(std::move(*marker));
        marker = _objectMarkers.erase(marker);
    }
}

void WorldMapRender::OnAfterFrame()
{
    // Vanished targets go first, because Follow uses its target without a check.
    ReleaseMarkers([](const MissionMarker& marker) { return !marker.Target(); });
    for (const MissionMarker& marker : _objectMarkers)
        marker.Follow();
}

void LabelsContainer::OnEnabled()
{
    // Gathered anew each time it is enabled; labels added in between are not faded until the next
    // time.
    _labels = GetComponentsInChildren<Label>(Search::IncludeInactive);
    _cameraMoved = WorldMapRender::Instance()->WorldCameraPositionChanged.Connect(this, &LabelsContainer::UpdateLabelsAlpha);
    // The camera may have moved while the event was disconnected.
    UpdateLabelsAlpha();
}

void LabelsContainer::UpdateLabelsAlpha() const
{
    const Camera& camera = WorldMapRender::Instance()->WorldCamera();
    for (const Handle<Label>& label : _labels)
    {
        // Viewport coordinates run from 0 to 1 whatever the shape, so x is multiplied by the
        // aspect below to measure both directions in picture heights.
        const Vector2 fromMiddle = Vector2(camera.WorldToViewportPoint(label->GetTransform().Position())) - 0.5f;
        const float distance = Magnitude(fromMiddle * Vector2(camera.Aspect(), 1.0f));
        // With the default values, a label in the middle gets 0.3 and one at distance 0.15 gets
        // half of that. At 0.24 the formula gives 0.06, which is raised to 0.1. Radius must not be
        // 0.
        label->SetAlpha(Clamp((1.0f - distance / Radius) * MaxAlpha, MinAlpha, MaxAlpha));
    }
}
}
