#pragma once

#include "ui/root/maps/AbstractMapWidget.h"
#include "ui/root/maps/MapElementWidget.h"

namespace Autoryn
{
class Image;
}

namespace Autoryn::Ui
{
/// Points from a marker on the rim towards its target. Unturned, it points to the right.
class MarkerArrowWidget final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(MarkerArrowWidget);

    Image& ArrowImage() const { return *_arrowImage; }
    void SetShown(bool shown);

private:
    void OnAfterFrame() override;

    Handle<MapElementWidget> _parentWidget;
    Handle<Image> _arrowImage;
};

/// Beyond the minimap's circle it is pinned to the rim with an arrow, or hidden if it cannot be clamped.
class MiniMapMarkerWidget final : public MapElementWidget
{
public:
    AUTORYN_REFLECTED(MiniMapMarkerWidget);

    bool Clamped() const { return _clamped; }
    /// Its polar angle on the minimap: degrees from the right, anticlockwise.
    float GlobalAngle() const { return _globalAngle; }
    /// How far it has been moved along the rim to make room, in degrees.
    float AngleOffset() const { return _angleOffset; }
    void SetAngleOffset(float offset);

    void UpdateTransform() override;

private:
    void OnStart() override { SetClamped(_clamped); }
    void UpdatePosition() override;
    void SetClamped(bool clamped);

    Handle<MarkerArrowWidget> _markerArrowWidget;
    Handle<Transform> _contentRoot;

    float _angleOffset = 0.0f;
    float _globalAngle = 0.0f;
    bool _clamped = false;
};

/// The round map of the HUD. It follows the player's vehicle and turns with it.
class MiniMapWidget final : public AbstractMapWidget
{
public:
    AUTORYN_REFLECTED(MiniMapWidget);

    /// In canvas units.
    float MapRadius() const { return _mapRadius; }
    const std::vector<Handle<MapElementWidget>>& Markers() const { return Elements(); }
    void SetFlipControlEnabled(bool flip);
    void CentralMapOnPlayer() const;

private:
    void SetUpRender(WorldMapRender& render) const override;
    void OnUpdate() override { CentralMapOnPlayer(); }
    void OnAfterFrame() override;

    // Both take the markers on the rim, in order of their angles.
    void PushApart(const std::vector<MiniMapMarkerWidget*>& rim) const;
    void Relax(const std::vector<MiniMapMarkerWidget*>& rim) const;

    float _mapRadius = 35.0f;
    float _markersDeltaAngle = 10.0f; // The least angle between two markers on the rim, degrees
};
}
