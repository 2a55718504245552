/*
 * Tracks which fingers press a control and turns that into a click test and a pressed look.
 * Presses are recorded as they begin, and TakesClick later checks the click's pointer against
 * them. Each update moves one depth value towards held or released; AddTo shades by it and
 * SetDepth scales the face by it.
 */
#include "platform/canvas/controls/Selectable.h"

#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasWalk.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn
{
namespace
{
constexpr float PressSeconds = 0.07f;
constexpr float PressedScale = 0.94f;
constexpr float PressedBrightness = 0.86f;
}

AUTORYN_DESCRIBE(Selectable, CanvasComponent)
{
    type.Field("Interactable", &Selectable::_interactable)
        .Field("Transition", &Selectable::_transition)
        .Field("Face", &Selectable::_face);
}

AUTORYN_REGISTER(Button, Selectable);

bool Selectable::CanInteract() const
{
    // A disabled group has no say, whatever its own flag.
    const auto allows = [](const Handle<CanvasGroup>& group) { return !group->IsEnabled() || group->Interactable(); };
    return _interactable && IsActiveAndEnabled() && std::ranges::all_of(GetComponentsInParent<CanvasGroup>(), allows);
}

bool Selectable::TakesClick(const PointerEvent& event) const
{
    return CanInteract() && std::ranges::find(_livePresses, event.PointerId) != _livePresses.end();
}

void Selectable::OnPointerDown(PointerEvent& event)
{
    // A touch screen gives each new finger a new id: the presses of fingers no longer down are forgotten, as their clicks
    // have come with their release, so that a control that stays enabled does not gather one for every tap.
    if (_heldCount == 0)
        _livePresses.clear();
    ++_heldCount;
    // A pointer id can come back, as a mouse's does. Removing it first avoids duplicates, and
    // drops an earlier valid press if this one begins while the control cannot interact.
    std::erase(_livePresses, event.PointerId);
    if (CanInteract())
        _livePresses.push_back(event.PointerId);
}

void Selectable::OnPointerUp(PointerEvent&)
{
    // OnDisabled resets the count while fingers may still be down; their later release must not
    // take it below 0.
    _heldCount = std::max(_heldCount - 1, 0);
}

void Selectable::OnDisabled()
{
    _heldCount = 0;
    // A press from before the control was disabled gives no click after it is enabled again.
    _livePresses.clear();
    SetDepth(0.0f);
}

void Selectable::OnUpdate()
{
    SetDepth(MoveTowards(_depth, IsHeld() && CanInteract() ? 1.0f : 0.0f, FrameTime::UnscaledDelta() / PressSeconds));
}

void Selectable::AddTo(CanvasNode& node)
{
    node.TakesPointers = true;
    if (_transition != ControlTransition::Shade)
        return;
    // At depth 0.5 the brightness is 0.93.
    const float brightness = Lerp(1.0f, PressedBrightness, _depth);
    node.Look.Tint = node.Look.Tint * Color(brightness, brightness, brightness);
    // Only the control's own flag greys it here, not a group that blocks it.
    node.Look.IsGray |= !_interactable;
}

void Selectable::SetDepth(float depth)
{
    // The face is written only when the depth changes, so at rest its scale is free for others to
    // set.
    if (std::exchange(_depth, depth) != depth && _face)
        _face->SetLocalScale(Vector3(Lerp(1.0f, PressedScale, depth)));
}

void Button::OnPointerClick(PointerEvent& event)
{
    if (TakesClick(event))
        Clicked.Raise();
}
}
