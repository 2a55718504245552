#pragma once

#include "platform/base/Enum.h"
#include "platform/canvas/CanvasComponent.h"
#include "platform/canvas/layout/Layout.h"

namespace Autoryn
{
/// Base of the components that take part in layout: it asks for a pass when they come and go.
class LayoutComponent : public CanvasComponent
{
protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// States an object's sizes outright; negative ones are left to its other components.
class LayoutElement : public LayoutComponent, public ILayoutElement
{
public:
    AUTORYN_REFLECTED(LayoutElement);

    /// The parent's group then leaves the object where it is.
    bool IgnoresLayout() const { return _ignoresLayout; }
    void SetIgnoresLayout(bool ignores) { SetLayoutProperty(_ignoresLayout, ignores); }

    float MinWidth() const { return _sizes[0].Min; }
    float MinHeight() const { return _sizes[1].Min; }
    float PreferredWidth() const { return _sizes[0].Preferred; }
    float PreferredHeight() const { return _sizes[1].Preferred; }
    float FlexibleWidth() const { return _sizes[0].Flexible; }
    float FlexibleHeight() const { return _sizes[1].Flexible; }
    void SetMinWidth(float width) { SetLayoutProperty(_sizes[0].Min, width); }
    void SetMinHeight(float height) { SetLayoutProperty(_sizes[1].Min, height); }
    void SetPreferredWidth(float width) { SetLayoutProperty(_sizes[0].Preferred, width); }
    void SetPreferredHeight(float height) { SetLayoutProperty(_sizes[1].Preferred, height); }
    void SetFlexibleWidth(float weight) { SetLayoutProperty(_sizes[0].Flexible, weight); }
    void SetFlexibleHeight(float weight) { SetLayoutProperty(_sizes[1].Flexible, weight); }

    LayoutSize GetLayoutSize(int axis) const override;
    int LayoutPriority() const override { return 2; }

private:
    std::array<LayoutSize, 2> _sizes;
    bool _ignoresLayout = false;
};

AUTORYN_ENUM(FitAxes, None, Width, Height, Both);

/// Gives its rectangle the preferred size of what is on it. Not for a child of a layout group, which does that itself.
class SizeFitter : public LayoutComponent, public ILayoutController
{
public:
    AUTORYN_REFLECTED(SizeFitter);

    FitAxes Fit() const { return _fit; }
    void SetFit(FitAxes fit) { SetLayoutProperty(_fit, fit); }

    void ApplyLayout(int axis) override;
    bool ControlsSelf() const override { return true; }

private:
    FitAxes _fit = FitAxes::Both;
};
}
