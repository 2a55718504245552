/*
 * Shares a single map camera among several map widgets, each showing the camera's texture in its
 * own image. A widget takes the camera on start, or on being enabled again after another took it,
 * and then fits aspect, scales and markers to its rectangle. Later changes of size refit it only
 * while it still has the camera.
 */
#include "ui/root/maps/AbstractMapWidget.h"

#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/render/RenderTexture.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/views/AbstractView.h"
#include "ui/root/core/Windows.h"
#include "ui/root/maps/MapElementWidget.h"
#include "ui/root/maps/WorldMapRender.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(AbstractMapWidget, BaseWidget)
{
    using Self = AbstractMapWidget;
    type.Field("RawImage", &Self::_rawImage)
        .Field("MarkersViewClass", &Self::_markersViewClass)
        .Field("MarkersViewRoot", &Self::_markersViewRoot);
}

WorldMapRender& AbstractMapWidget::Render()
{
    return *WorldMapRender::Instance();
}

Vector2 AbstractMapWidget::UnitsPerMetre() const
{
    // Units per pixel over metres per pixel: 0.5 / 0.25 gives 2 units per metre.
    return _worldMapTextureScale / Render().World2Texture();
}

void AbstractMapWidget::RegisterChild(MapElementWidget& element)
{
    if (std::ranges::count(_childElementsList, HandleOf(&element)) == 0)
        _childElementsList.emplace_back(&element);
}

void AbstractMapWidget::UnregisterChild(MapElementWidget& element)
{
    std::erase(_childElementsList, HandleOf(&element));
}

// Works on a copy of the list, so markers may register or unregister meanwhile; one added during
// the pass waits for the next.
void AbstractMapWidget::UpdateChildTransforms() const
{
    // A marker may show or hide further markers below it.
    for (const Handle<MapElementWidget>& element : std::vector(_childElementsList))
        if (element)
            element->UpdateTransform();
}

void AbstractMapWidget::CalculateWorldMapTextureScale()
{
    if (const Ref<RenderTexture>& texture = Render().GetRenderTexture())
        _worldMapTextureScale = GetRect().Size() / Vector2(texture->Width(), texture->Height());
}

bool AbstractMapWidget::HasCamera() const
{
    // No flag records who has the camera: it is this map's while its image shows the renderer's
    // present texture.
    return WorldMapRender::Instance() && _rawImage && _rawImage->GetTexture() &&
           _rawImage->GetTexture() == Render().GetRenderTexture();
}

void AbstractMapWidget::TakeCamera()
{
    Render().DisableCamera();
    SetUpRender(Render());
    Render().EnableCamera();
    // Read only after `SetUpRender`, which settles the texture; from here on `HasCamera` holds.
    _rawImage->SetTexture(Render().GetRenderTexture());
    FitCamera();
}

void AbstractMapWidget::FitCamera()
{
    // An empty rectangle would divide by zero, so the former scales stay. Markers come last, as
    // they are placed by the new scales.
    const Vector2 size = GetRect().Size();
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    Render().SetAspect(size.x / size.y);
    Render().CalculateWorld2TextureScale();
    CalculateWorldMapTextureScale();
    UpdateChildTransforms();
}

void AbstractMapWidget::OnEnabled()
{
    BaseWidget::OnEnabled();
    if (!WorldMapRender::Instance())
        return SetEnabled(false);
    Render().SetToPlayerPosition();
    // Without a texture the map has not started yet, and `OnStart` takes the camera instead.
    if (_rawImage->GetTexture() && !HasCamera())
        TakeCamera();
}

void AbstractMapWidget::OnStart()
{
    BaseWidget::OnStart();
    TakeCamera();
    if (!_markersViewClass.empty())
        UiTools::AddChild(_markersViewRoot,
                          GetOrCreateViewByName(_markersViewClass, Economy::PlayerManager::Instance().GetPlayer()));
}

void AbstractMapWidget::OnRectChanged()
{
    // Without the camera, fitting would change the aspect under the map that has it; `TakeCamera`
    // fits this one later.
    if (HasCamera())
        FitCamera();
}

void AbstractMapWidget::OnDestroyed()
{
    if (HasCamera())
        Render().DisableCamera();
    BaseWidget::OnDestroyed();
}
}
