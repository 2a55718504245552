#pragma once

#include "ui/kit/base/BaseWidget.h"

namespace Autoryn
{
class TextureImage;
}

namespace Autoryn::Ui
{
class MapElementWidget;
class WorldMapRender;

/// Shows the map camera's picture and carries markers over it. There is one camera: the map that was shown last has it.
class AbstractMapWidget : public BaseWidget
{
public:
    AUTORYN_REFLECTED(AbstractMapWidget);

    /// Canvas units per pixel of the texture.
    Vector2 WorldMapTextureScale() const { return _worldMapTextureScale; }
    /// Canvas units per metre; not finite before the map has started.
    Vector2 UnitsPerMetre() const;

    void RegisterChild(MapElementWidget& element);
    void UnregisterChild(MapElementWidget& element);
    void UpdateChildTransforms() const;

protected:
    static WorldMapRender& Render();
    const std::vector<Handle<MapElementWidget>>& Elements() const { return _childElementsList; }

    /// Applies the map's profile and the size of its texture.
    virtual void SetUpRender(WorldMapRender& render) const = 0;
    virtual void CalculateWorldMapTextureScale();

    void OnStart() override;
    void OnEnabled() override;
    void OnRectChanged() override;
    void OnDestroyed() override;

private:
    bool HasCamera() const;
    void TakeCamera();
    void FitCamera();

    Handle<TextureImage> _rawImage;
    std::string _markersViewClass; // A view of the player that brings the markers; may be empty
    Handle<Transform> _markersViewRoot;

    std::vector<Handle<MapElementWidget>> _childElementsList;
    Vector2 _worldMapTextureScale;
};
}
