/*
 * Moves a slider's handle towards the average position of the pointers held down on the control. A
 * relay on the CombineControls object fills and empties _pointers; after each frame the held
 * positions are averaged, mapped to a share of the track and blended into the slider's value.
 * Disabling the component drops the pointers, so a press whose release was missed cannot keep
 * pulling.
 */
#include "ui/root/controls/TwoThrottleSlider.h"

#include "platform/base/Describe.h"
#include "platform/canvas/controls/Slider.h"
#include "platform/canvas/events/PointerRelay.h"
#include "platform/scene/FrameTime.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/root/controls/CombineControls.h"

namespace Autoryn::Ui
{
namespace
{
constexpr double SecondsToReachFingers = 3.0; // At the latest
}

AUTORYN_DESCRIBE(TwoThrottleSlider, Component)
{
    using Self = TwoThrottleSlider;
    type.Field("CombineControls", &Self::_combineControls)
        .Field("Slider", &Self::_slider)
        .Field("ForwardButton", &Self::_forwardButton)
        .Field("BackwardButton", &Self::_backwardButton);
}

void TwoThrottleSlider::OnCreated()
{
    const Handle<PointerRelay> group = _combineControls->GetObject().GetOrAddComponent<PointerRelay>();
    _connections += group->Down.Connect([this](PointerEvent& event) { _pointers.emplace_back(&event); });
    _connections += group->Up.Connect([this](PointerEvent& event) {
        // The release is matched by PointerId, since it may arrive as another event object than
        // the stored press.
        std::erase_if(_pointers, [&](const Ref<PointerEvent>& held) { return held->PointerId == event.PointerId; });
    });
}

void TwoThrottleSlider::ForgetPointers()
{
    _pointers.clear();
    _combineControls->ForgetPointers();
}

void TwoThrottleSlider::OnAfterFrame()
{
    if (_pointers.empty() || !_slider->CanInteract())
        return;

    Vector2 sum(0.0f);
    for (const Ref<PointerEvent>& pointer : _pointers)
        sum += pointer->Position;
    const RectTransform& track = *_slider->HandleRect()->ParentRect();
    const std::optional<Vector2> point =
        track.ScreenToLocal(sum / static_cast<float>(_pointers.size()), _pointers.front()->PressCamera());
    if (!point)
        return;

    const int axis = _slider->SlideAxis();
    const float share = InverseLerp(track.LocalRect().Min()[axis], track.LocalRect().Max()[axis], (*point)[axis]);
    // The newest press sets the blend, so another finger slows the handle again: 1.5 seconds after
    // it the factor is 0.5, and this frame covers half of the remaining way.
    const double held = FrameTime::UnscaledNow() - _pointers.back()->ClickTime;
    _slider->SetNormalizedValue(Lerp(_slider->NormalizedValue(), _slider->IsReversed() ? 1.0f - share : share,
                                     static_cast<float>(held / SecondsToReachFingers)));
}
}
