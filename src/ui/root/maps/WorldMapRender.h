#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"
#include "ui/root/maps/MissionMarker.h"
#include "world/interface/IMapMarkers.h"

namespace Autoryn
{
class Camera;
class Label;
class Material;
class RenderTexture;
class Texture;
}

namespace Autoryn::Ui
{
using World::RenderMapProfile;

/// How the map's scene looks on one of the two maps.
struct MapRenderSettings
{
    AUTORYN_REFLECTED(MapRenderSettings);

    RenderMapProfile RenderProfile = RenderMapProfile::MiniMap;
    float Zoom = 100.0f; // Half of the picture's height, metres
    Ref<Texture> RoadTexture;
    Ref<Texture> Road2Texture;
    bool GridActive = false;
    bool LabelsContainerActive = false;
};

/// Photographs a flat copy of the town from above, into the texture that the minimap or the world map shows.
class WorldMapRender final : public Component, public World::IMapMarkers
{
public:
    AUTORYN_REFLECTED(WorldMapRender);

    /// None when the scene has none.
    static Handle<WorldMapRender> Instance();

    Camera& WorldCamera() const { return *_worldCamera; }
    Vector3 CameraPosition() const;
    /// None while the camera is off.
    const Ref<RenderTexture>& GetRenderTexture() const;
    /// Half of the picture's height, metres, as the present settings and shape of the picture make it.
    float Zoom() const;
    const Bounds& WorldMapBounds() const { return _worldMapBounds; }
    Vector3 RelativePosition() const { return _worldMapBounds.Center - CameraPosition(); }
    /// Metres per pixel of the texture, along x and z.
    Vector2 World2Texture() const { return _world2Texture; }
    RenderMapProfile RenderProfile() const override { return _renderProfile; }
    const Handle<Transform>& GetLabelsContainer() const { return _labelsContainer; }
    const Handle<Transform>& AreasContainer() const { return _areasContainer; }

    void SwitchToMiniMap() { ApplyMapRendererSettings(_miniMapRenderSettings); }
    void SwitchToWorldMap() { ApplyMapRendererSettings(_worldMapRenderSettings); }
    void ApplyMapRendererSettings(const MapRenderSettings& settings);
    void SetZoom(float zoom);
    void SetAspect(float aspect);
    /// Widens an upright picture that would show less than this across; the settings applied next forget it.
    void SetLeastHalfWidth(float metres);

    // The camera keeps its height.
    void SetPosition(const Vector3& position) const;
    /// Returns the new position, at height 0.
    Vector3 SetRelativePosition(const Vector3& delta) const;
    void SetToPlayerPosition() const;

    void SetTextureSize(int width, int height);
    /// Gives the camera a new texture.
    void EnableCamera() const;
    void DisableCamera() const;
    void CalculateWorld2TextureScale();

    void EnableMapRoot() const { SetMapRootVisible(true); }
    void DisableMapRoot() const { SetMapRootVisible(false); }
    void SetMapRootVisible(bool visible) const { _root->SetActive(visible); }

    void AddMarker(const Handle<SceneObject>& target, std::string_view type, int sortingOrder) override;
    void RemoveMarker(const Handle<SceneObject>& target) override;
    bool ContainsMarker(const Handle<SceneObject>& target) const override;
    void ClearMarkers() override;

    Event<MapRenderSettings> MapRenderSettingsSwitched;
    Event<Vector3> WorldCameraPositionChanged;

private:
    void OnCreated() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

    void ReleaseMarkers(FunctionRef<bool(const MissionMarker&)> which);

    Handle<SceneObject> _root;          // The whole scene of the map
    Handle<Transform> _worldRenderRoot; // Its renderers give the map's bounds
    Handle<Camera> _worldCamera;
    Ref<Material> _roadMaterial;
    Ref<Material> _road2Material;
    Handle<Transform> _grid;
    Handle<Transform> _labelsContainer;
    Handle<Transform> _areasContainer;
    Handle<Transform> _markersContainer;
    MapRenderSettings _worldMapRenderSettings;
    MapRenderSettings _miniMapRenderSettings;

    Bounds _worldMapBounds;
    std::vector<MissionMarker> _objectMarkers;
    std::vector<MissionMarker> _markersPool;
    int _textureWidth = 1;
    int _textureHeight = 1;
    Ref<Texture> _cacheRoadTexture; // The materials are shared, so they get their own textures back
    Ref<Texture> _cacheRoad2Texture;
    Vector2 _world2Texture;
    RenderMapProfile _renderProfile = RenderMapProfile::MiniMap;
    float _zoom = 100.0f;         // Half of the picture's height unless upright and narrower than the least half width, metres
    float _leastHalfWidth = 0.0f; // Metres
};

/// Fades the districts' names with their distance from the middle of the map.
class LabelsContainer final : public Component
{
public:
    AUTORYN_REFLECTED(LabelsContainer);

    void UpdateLabelsAlpha() const;

    float MaxAlpha = 0.3f;
    float MinAlpha = 0.1f;
    float Radius = 0.3f; // In heights of the picture

private:
    void OnEnabled() override;
    void OnDisabled() override { _cameraMoved.Disconnect(); }

    std::vector<Handle<Label>> _labels;
    Connection _cameraMoved;
};
}
