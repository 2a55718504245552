#pragma once

#include "platform/canvas/layout/Layout.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn::Ui
{
/// Has itself laid out again whenever the screen's density or size changes.
class AbstractDpiWidget : public BaseWidget
{
protected:
    /// Axis 0 is horizontal. By default the manager's factor.
    virtual float GetScaleFactor(int axis) const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnParentChanged() override;
};

/// Keeps its physical size by scaling itself.
class DpiScaleWidget : public AbstractDpiWidget, public ILayoutController
{
public:
    AUTORYN_REFLECTED(DpiScaleWidget);

    void ApplyLayout(int axis) override;
    bool ControlsSelf() const override { return true; }

private:
    Vector3 _baseScale{1.0f};
};

/// Scales with the screen's width, its height or a blend of both, whatever the canvas does.
class CustomDpiScaleWidget final : public DpiScaleWidget
{
public:
    AUTORYN_REFLECTED(CustomDpiScaleWidget);

private:
    float GetScaleFactor(int axis) const override;

    float _matchWidthOrHeight = 0.0f; // 0 follows the width, 1 the height
};

/// Keeps its physical size by what it asks of the layout.
class DpiSizeWidget : public AbstractDpiWidget, public ILayoutElement
{
public:
    AUTORYN_REFLECTED(DpiSizeWidget);

    LayoutSize GetLayoutSize(int axis) const override;

private:
    Vector2 _baseSize;
    bool _width = true; // Whether that axis is scaled
    bool _heigth = true;
};

/// Grows with the physical size of the screen.
class PhysicalDpiSizeWidget final : public DpiSizeWidget
{
    float GetScaleFactor(int axis) const override;
};
}
