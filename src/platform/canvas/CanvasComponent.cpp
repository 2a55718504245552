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

// Asked for every canvas several times in each frame, the walk up the scene was a share of a drawn ride's frame in
// `tools/figures drive`: the answer is kept while the scene's tree stays the same.
Handle<Canvas> CanvasComponent::RootCanvas() const
{
    const std::uint64_t version = SceneObject::HierarchyVersion() + 1;
    const bool keeps = GetObject().HasSettledAncestry();
    if (keeps && _rootVersion == version)
        return _root;
    const std::vector<Handle<Canvas>> canvases = GetComponentsInParent<Canvas>(Search::IncludeInactive);
    Handle<Canvas> root = canvases.empty() ? Handle<Canvas>() : canvases.back();
    if (keeps)
    {
        _root = root;
        _rootVersion = version;
    }
    return root;
}

void CanvasComponent::MarkLayoutDirty() const
{
    Layout::MarkDirty(GetRect());
}
}
