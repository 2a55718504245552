#include "platform/canvas/CanvasComponent.h"

#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/layout/Layout.h"

namespace Autoryn
{
AUTORYN_DESCRIBE(CanvasComponent, Component) {}

RectTransform& CanvasComponent::GetRect() const
{
    if (!_ownRect)
        _ownRect = &RectTransform::Of(*this);
    return *_ownRect;
}

Handle<Canvas> CanvasComponent::RootCanvas() const
{
    const std::vector<Handle<Canvas>> canvases = GetComponentsInParent<Canvas>(Search::IncludeInactive);
    return canvases.empty() ? Handle<Canvas>() : canvases.back();
}

void CanvasComponent::MarkLayoutDirty() const
{
    Layout::MarkDirty(GetRect());
}
}
