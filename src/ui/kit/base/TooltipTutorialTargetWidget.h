#pragma once

#include "ui/kit/base/BaseWidget.h"

namespace Autoryn::Ui
{
/// The anchor on a widget at which a tutorial's arrow points. It follows a mirrored layout.
class TooltipTutorialTargetWidget final : public BaseWidget, public ITooltipTutorialTarget, public IFlipableWidget
{
public:
    AUTORYN_REFLECTED(TooltipTutorialTargetWidget);

    RectTransform& Viewport() const { return _viewport ? *_viewport : GetRect(); }

    /// The viewport's rectangle in world space.
    Rect GetVisibleRect() const;
    Core::Rect2g GetVisibleRect2g() const override;
    Vector3 GetArrowPosition() const override;
    Vector3 GetArrowScale() const override;
    float GetArrowAngle() const override;

    bool FlipHorizontal() const override { return _flipHorizontal; }
    void SetFlipHorizontal(bool flip) override { _flipHorizontal = flip; }
    bool FlipVertical() const override { return _flipVertical; }
    void SetFlipVertical(bool flip) override { _flipVertical = flip; }

    // All before mirroring
    Vector2 ArrowNormalziedPosition{0.5f, 0.85f}; // The tip, as shares of the viewport
    Vector3 ArrowScale{1.0f};
    float ArrowAngle = 0.0f; // Degrees

private:
    /// -1 on each axis that the parents or the flip flags mirror.
    Vector3 Mirror() const;

    Handle<RectTransform> _viewport;
    bool _flipHorizontal = false;
    bool _flipVertical = false;
};
}
