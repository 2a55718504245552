/*
 * Lets an object state its own size for layout or take on the size of its contents. Both
 * components ask for a new pass when enabled or disabled. During a pass `LayoutElement` answers
 * size queries, while `SizeFitter` writes the preferred size to its own rectangle, one axis at a
 * time.
 */
#include "platform/canvas/layout/LayoutElement.h"

#include "platform/base/Describe.h"

namespace Autoryn
{
AUTORYN_REGISTER(LayoutComponent, CanvasComponent);

AUTORYN_DESCRIBE(LayoutElement, LayoutComponent, ILayoutElement)
{
    type.Property("IgnoreLayout", &LayoutElement::IgnoresLayout, &LayoutElement::SetIgnoresLayout)
        .Property("MinWidth", &LayoutElement::MinWidth, &LayoutElement::SetMinWidth)
        .Property("MinHeight", &LayoutElement::MinHeight, &LayoutElement::SetMinHeight)
        .Property("PreferredWidth", &LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth)
        .Property("PreferredHeight", &LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight)
        .Property("FlexibleWidth", &LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth)
        .Property("FlexibleHeight", &LayoutElement::FlexibleHeight, &LayoutElement::SetFlexibleHeight);
}

AUTORYN_DESCRIBE(SizeFitter, LayoutComponent, ILayoutController)
{
    type.Property("Fit", &SizeFitter::Fit, &SizeFitter::SetFit);
}

void LayoutComponent::OnEnabled()
{
    MarkLayoutDirty();
}

void LayoutComponent::OnDisabled()
{
    if (RectTransform* rect = RectTransform::Find(GetObject()))
        Layout::MarkDirty(*rect);
}

LayoutSize LayoutElement::GetLayoutSize(int axis) const
{
    // A preferred size also overrides the minimum that a placed size implies, so that code can shrink the object.
    LayoutSize size = _sizes[std::size_t(axis)];
    // With Min -1 and Preferred 50, both come out as 50. A stated Min, even 0, stays as it is.
    if (size.Min < 0.0f && size.Preferred >= 0.0f)
        size.Min = size.Preferred;
    return size;
}

void SizeFitter::ApplyLayout(int axis)
{
    // Axis 0 is the width and 1 the height. With None neither matches, so the rectangle keeps its
    // size.
    if (_fit == FitAxes::Both || _fit == (axis == 0 ? FitAxes::Width : FitAxes::Height))
        GetRect().SetSizeOnAxis(axis, Layout::SizeOf(GetRect(), axis).Preferred);
}
}
