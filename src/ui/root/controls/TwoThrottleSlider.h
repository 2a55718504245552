#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace Autoryn
{
class PointerEvent;
class Slider;
}

namespace Autoryn::Ui
{
class CombineControls;
class SimpleButton;

/// A slider with a button at each end. Its handle creeps towards the fingers that hold any of the three.
class TwoThrottleSlider final : public Component
{
public:
    AUTORYN_REFLECTED(TwoThrottleSlider);

    SimpleButton& ForwardButton() const { return *_forwardButton; }
    SimpleButton& BackwardButton() const { return *_backwardButton; }
    bool IsPointerDowned() const { return !_pointers.empty(); }
    void ForgetPointers();

private:
    void OnCreated() override;
    void OnDisabled() override { ForgetPointers(); }
    void OnAfterFrame() override;

    Handle<CombineControls> _combineControls;
    Handle<Slider> _slider;
    Handle<SimpleButton> _forwardButton;
    Handle<SimpleButton> _backwardButton;

    std::vector<Ref<PointerEvent>> _pointers; // In the order of their presses
    Connections _connections;
};
}
