/*
 * Brings a child of a scroll area to this widget's position, by a glide or at once. A drag's end,
 * a step or enabling picks a target; Focus turns it into a position for the content, and
 * FocusPoint clamps that and moves there. During a snap _isSnap is set and the ScrollArea is
 * disabled, so every way out must go through StopSnap, which undoes both and reports completion.
 */
#include "ui/kit/controls/ScrollSnap.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/canvas/controls/ScrollArea.h"
#include "platform/canvas/layout/Layout.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(ScrollSnap, BaseWidget)
{
    type.Field("SnapMultiplier", &ScrollSnap::_snapMultiplier).Field("AutoSnap", &ScrollSnap::_autoSnap);
    type.Field("UseFastSwipe", &ScrollSnap::_useFastSwipe).Field("FastSwipeTime", &ScrollSnap::_fastSwipeTime);
    type.Field("FastSwipeDistance", &ScrollSnap::_fastSwipeDistance).Field("ChildsTransform", &ScrollSnap::_childsTransform);
}

ScrollArea& ScrollSnap::ScrollRect() const
{
    return *GetComponent<ScrollArea>();
}

Transform& ScrollSnap::ChildsTransform() const
{
    return _childsTransform ? *_childsTransform : ScrollRect().Content()->GetTransform();
}

// Not a plain getter: with no target set, it adopts the nearest child and so can raise
// TargetChange. The result is empty only when there are no children.
Handle<Transform> ScrollSnap::Target()
{
    if (!_target)
        if (const auto nearest = BestChild([](const Vector3& offset) { return SqrMagnitude(offset); }))
            SetTarget(nearest);
    return _target;
}

void ScrollSnap::SetTarget(const Handle<Transform>& target)
{
    // The target must not be empty, and has to be a direct child, because its sibling index serves
    // as the snap index.
    if (target->ParentOrNull() != &ChildsTransform())
        Fail("target must be a child of {}", ChildsTransform().GetObject().Name());
    // The target is stored before the event, so listeners already read the new one; setting the
    // same target again raises nothing.
    if (std::exchange(_target, target) != target)
        TargetChange.Raise(target, target->SiblingIndex());
}

int ScrollSnap::GetCurrentTargetIndex()
{
    return Target() ? _target->SiblingIndex() : -1;
}

Handle<Transform> ScrollSnap::GetTargetByIndex(int index) const
{
    return index >= 0 && index < ChildsTransform().ChildCount() ? &ChildsTransform().Child(index) : nullptr;
}

void ScrollSnap::Step(int direction)
{
    // There is no wrapping: from the last of five, index 4, a step forward asks for 5, gets
    // nothing and stays.
    if (const auto neighbour = GetTargetByIndex(GetCurrentTargetIndex() + direction))
        FocusTarget(neighbour, ScrollSnapFocusType::Lerp);
}

void ScrollSnap::OnScroll(PointerEvent& event)
{
    // The area stands disabled while the content glides; once enabled it may hear the same turn, which it takes once.
    if (_isSnap && event.ScrollDelta != 0.0f)
    {
        StopSnap();
        ScrollRect().OnScroll(event);
    }
}

void ScrollSnap::FocusTarget(const Handle<Transform>& target, ScrollSnapFocusType focusType)
{
    SetTarget(target);
    Focus(focusType);
}

void ScrollSnap::Focus(ScrollSnapFocusType focusType)
{
    // Shifts the content by the gap between target and widget. With the widget at 500, the target
    // at 800 and the content at 300, the content goes to 0 and takes the target to 500.
    if (Target())
        FocusPoint(ScrollRect().Content()->GetTransform().Position() + GetTransform().Position() - _target->Position(),
                   focusType);
}

void ScrollSnap::FocusPoint(const Vector3& desiredPosition, ScrollSnapFocusType focusType)
{
    // Closes an earlier snap first, so its SnapCompleted comes before the new SnapStarted.
    StopSnap();
    _isSnap = true;
    SnapStarted.Raise();
    ScrollRect().SetEnabled(false);

    Transform& content = ScrollRect().Content()->GetTransform();
    // The world position is turned into an offset from the content's origin and added to its local
    // position. The sum holds for content that is itself neither scaled nor rotated.
    const Vector3 local = content.LocalPosition() + content.InverseTransformPoint(ClampToRange(desiredPosition));
    // The glide needs a running routine, so an inactive widget jumps to the place instead.
    if (focusType == ScrollSnapFocusType::Lerp && IsActiveAndEnabled())
    {
        _glide = StartRoutine(Glide(local));
        return;
    }
    content.SetLocalPosition(local);
    StopSnap();
}

Vector3 ScrollSnap::ClampToRange(const Vector3& desiredPosition) const
{
    const ScrollArea& area = ScrollRect();
    const Transform& content = area.Content()->GetTransform();
    const Rect view = area.Viewport().LocalRect();
    const Rect bounds = area.Content()->BoundsIn(area.Viewport().GetTransform());
    // Content shorter than the view is padded to the view's size, split by its pivot, which makes
    // lowest and highest equal and pins it. Content of 1000 in a view of 400 may travel 600.
    const Vector2 spare = glm::max(view.Size() - bounds.Size(), 0.0f);
    const Vector2 min = bounds.Min() - spare * area.Content()->Pivot();
    const Vector2 highest = Vector2(content.Position()) + (view.Min() - min) * Vector2(content.WorldScale());
    const Vector2 lowest = highest - (bounds.Size() + spare - view.Size()) * Vector2(content.WorldScale());

    Vector3 position = desiredPosition;
    for (int axis = 0; axis < 2; ++axis)
    {
        // An axis that does not scroll keeps its present position, whatever the target's offset.
        if (!(axis == 0 ? area.IsHorizontal() : area.IsVertical()))
            position[axis] = content.Position()[axis];
        else if (area.Movement() != ScrollMovement::Unrestricted)
            position[axis] = Clamp(position[axis], lowest[axis], highest[axis]);
    }
    return position;
}

Routine ScrollSnap::Glide(Vector3 localPosition)
{
    Transform& content = ScrollRect().Content()->GetTransform();
    co_await Wait::EndOfFrame();
    while (Distance(content.LocalPosition(), localPosition) > 0.05f)
    {
        // Each frame covers a share of what is left: a multiplier of 2 at 0.016 seconds takes
        // 0.16, so 100 becomes 84. The steps keep shrinking, hence the 0.05 limit and the exact
        // placement after the loop. Unscaled time keeps it moving while the game's time is
        // stopped.
        content.SetLocalPosition(
            Lerp(content.LocalPosition(), localPosition, _snapMultiplier * 5.0f * FrameTime::UnscaledDelta()));
        co_await Wait::EndOfFrame();
    }
    content.SetLocalPosition(localPosition);
    StopSnap();
}

void ScrollSnap::StopSnap()
{
    // Clearing the flag first makes a repeated call do nothing, so each start gets one completion.
    // The event comes last, when a listener can already begin another snap.
    if (!std::exchange(_isSnap, false))
        return;
    _glide.Stop();
    ScrollRect().SetEnabled(true);
    SnapCompleted.Raise();
}

Handle<Transform> ScrollSnap::BestChild(FunctionRef<float(const Vector3&)> score) const
{
    Transform* best = nullptr;
    float lowest = Infinity;
    for (Transform* child : ChildsTransform().Children())
    {
        // The comparison is strict: a score of Infinity rules a child out, and of equal scores the
        // earlier child wins.
        if (const float own = score(child->Position() - GetTransform().Position()); own < lowest)
        {
            lowest = own;
            best = child;
        }
    }
    return best;
}

void ScrollSnap::OnBeginDrag(PointerEvent& event)
{
    if (!_isSnap)
        return;
    // The area was disabled for the glide, and has missed the event.
    StopSnap();
    ScrollRect().OnBeginDrag(event);
}

void ScrollSnap::OnEndDrag(PointerEvent& event)
{
    if (!_autoSnap)
        return;
    // Press minus release points against the finger's motion, towards the children being pulled
    // into view: dragging from 500 to 460 gives +40.
    const Vector2 swipe = event.PressPosition - event.Position;
    const Vector2 axes(ScrollRect().IsHorizontal(), ScrollRect().IsVertical());
    const bool isFlick = _useFastSwipe && std::abs(Dot(axes, swipe)) < _fastSwipeDistance &&
                         FrameTime::UnscaledNow() - event.ClickTime < _fastSwipeTime;

    Handle<Transform> target;
    if (isFlick)
        target = BestChild([&](const Vector3& offset) {
            // Distance along the swipe, with children behind it ruled out. After that drag the
            // offsets may be -40, 260 and 560: the flick takes 260, where the nearest would be the
            // old child at -40.
            const float ahead = Dot(Normalized(swipe), Vector2(offset));
            return ahead > 0.0f ? ahead : Infinity;
        });
    // Serves slow or long drags, and also a flick past the last child, which finds nothing ahead.
    if (!target)
        target = BestChild([](const Vector3& offset) { return SqrMagnitude(offset); });
    if (target)
        FocusTarget(target, ScrollSnapFocusType::Lerp);
}

void ScrollSnap::OnEnabled()
{
    BaseWidget::OnEnabled();
    // Focus measures the children's positions, so the layout must be up to date before it.
    Layout::RebuildNow(*ScrollRect().Content());
    if (_autoSnap)
        Focus(ScrollSnapFocusType::Lerp);
}

void ScrollSnap::OnDisabled()
{
    // A snap cut short still enables the area again and raises SnapCompleted.
    StopSnap();
    BaseWidget::OnDisabled();
}
}
