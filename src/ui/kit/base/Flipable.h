#pragma once

#include "platform/canvas/layout/LayoutGroup.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn::Ui
{
/// Mirrors its own rectangle on request. What the template gave it is the unflipped state.
class AbstractFlipableWidget : public BaseWidget, public IFlipableWidget
{
public:
    AUTORYN_REFLECTED(AbstractFlipableWidget);

    bool FlipHorizontal() const override { return _flipped[0]; }
    void SetFlipHorizontal(bool flip) override { SetFlipped(0, flip); }
    bool FlipVertical() const override { return _flipped[1]; }
    void SetFlipVertical(bool flip) override { SetFlipped(1, flip); }

protected:
    /// Mirroring twice undoes it.
    virtual void Mirror(int axis) = 0;
    void OnEnabled() override;

private:
    void SetFlipped(int axis, bool flip);
    void Apply();

    std::array<bool, 2> _flipped{};
    std::array<bool, 2> _mirrored{};
};

/// Reflects its anchors, pivot and position about the middle of its parent.
class FlipableWidget final : public AbstractFlipableWidget
{
    void Mirror(int axis) override;
};

class FlipableScaleWidget final : public AbstractFlipableWidget
{
    void Mirror(int axis) override;
};

/// A row or column that can run the other way, with its alignment mirrored. The order of drawing stays.
class HorizontalOrVerticalLayoutGroupFlipable : public LinearLayout, public IFlipableWidget
{
public:
    bool IsFlipped() const { return _flipped; }
    bool FlipHorizontal() const override { return _flipped && !IsVertical(); }
    void SetFlipHorizontal(bool flip) override { SetFlipped(IsVertical() ? _flipped : flip); }
    bool FlipVertical() const override { return _flipped && IsVertical(); }
    void SetFlipVertical(bool flip) override { SetFlipped(IsVertical() ? flip : _flipped); }

private:
    void GatherChildren() override;
    void SetFlipped(bool flip);

    bool _flipped = false;
};

class HorizontalLayoutGroupFlipable final : public HorizontalOrVerticalLayoutGroupFlipable
{
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroupFlipable final : public HorizontalOrVerticalLayoutGroupFlipable
{
    bool IsVertical() const override { return true; }
};
}
