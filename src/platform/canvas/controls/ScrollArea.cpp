/*
 * Moves a content rectangle by changing its anchored position, from a drag, the wheel, a fling or
 * a call. Drag and wheel events move it at once, while OnAfterFrame measures the finger's speed
 * during a drag and lets the content coast when no finger holds it. Both the limits and the
 * normalised position rest on ContentBounds, and Overshoot turns those bounds into the correction
 * that the movement modes apply in their own ways. Layout is brought up to date before the wheel,
 * the frame step or a set position measures the bounds.
 */
#include "platform/canvas/controls/ScrollArea.h"

#include "platform/base/Describe.h"
#include "platform/canvas/CanvasWalk.h"
#include "platform/canvas/layout/Layout.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn
{
namespace
{
constexpr float RestSpeed = 1.0f;
constexpr float RestDistance = 0.05f;
constexpr float VelocityResponse = 10.0f; // Per second: how quickly the fling speed follows the finger's
}

AUTORYN_DESCRIBE(ScrollArea, CanvasComponent)
{
    type.Field("Content", &ScrollArea::_content)
        .Field("Viewport", &ScrollArea::_viewport)
        .Field("Horizontal", &ScrollArea::_horizontal)
        .Field("Vertical", &ScrollArea::_vertical)
        .Field("Movement", &ScrollArea::_movement)
        .Field("Elasticity", &ScrollArea::_elasticity)
        .Field("Inertia", &ScrollArea::_inertia)
        .Field("DecelerationRate", &ScrollArea::_decelerationRate)
        .Field("WheelStep", &ScrollArea::_wheelStep);
}

// With a view of 500, a stretch of 100 gives about 49.5 and one of 1000 about 262; however far the
// finger goes, the result stays below 500. The sign is kept, and a view without size gives 0.
float ScrollArea::RubberDelta(float overstretch, float viewSize)
{
    return viewSize > 0.0f ? SignOrOne(overstretch) * (1.0f - 1.0f / (std::abs(overstretch) * 0.55f / viewSize + 1.0f)) * viewSize
                           : 0.0f;
}

float ScrollArea::NormalizedPosition(int axis) const
{
    const Rect view = Viewport().LocalRect();
    const Rect bounds = ContentBounds();
    const float hidden = bounds.Size()[axis] - view.Size()[axis];
    const float before = view.Min()[axis] - bounds.Min()[axis];
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden < RestDistance)
        return before > RestDistance ? 1.0f : 0.0f;
    // For a view from 0 to 400 and content from -150 to 850, 150 of the 600 hidden units lie
    // before the view, which gives 0.25.
    return before / hidden;
}

void ScrollArea::ScrollToStart()
{
    Layout::RebuildNow(*_content);
    if (_vertical)
        SetNormalizedPosition(1, 1.0f);
    if (_horizontal)
        SetNormalizedPosition(0, 0.0f);
}

void ScrollArea::SetNormalizedPosition(int axis, float position)
{
    Layout::RebuildDirty();
    const Rect view = Viewport().LocalRect();
    const Rect bounds = ContentBounds();
    Vector2 place = _content->AnchoredPosition();
    // The reverse of NormalizedPosition: finds where the content's lower edge should be and moves
    // by the difference. In the same example, position 0.5 wants the edge at -300, so content
    // whose edge is at -150 moves by -150.
    place[axis] += view.Min()[axis] - position * (bounds.Size()[axis] - view.Size()[axis]) - bounds.Min()[axis];
    _content->SetAnchoredPosition(place);
    // Otherwise a running fling would carry the content away from the place just set.
    _velocity[axis] = 0.0f;
}

void ScrollArea::OnPotentialDrag(PointerEvent&)
{
    // Done here and not in OnBeginDrag, so that a touch halts a fling even if no drag follows.
    StopMovement();
}

void ScrollArea::OnBeginDrag(PointerEvent& event)
{
    const std::optional<Vector2> point = Viewport().ScreenToLocal(event.Position, event.PressCamera());
    if (!point || !_content || !IsActiveAndEnabled())
        return;
    // OnDrag and OnEndDrag know the finger by this very event object. If a second finger begins a
    // drag it takes over, and events of the first are then ignored.
    _finger = &event;
    _fingerStart = *point;
    _lastPosition = _contentStart = _content->AnchoredPosition();
}

void ScrollArea::OnDrag(PointerEvent& event)
{
    const std::optional<Vector2> point = Viewport().ScreenToLocal(event.Position, event.PressCamera());
    if (!point || _finger != &event)
        return;
    // Worked out from the start of the drag, not from the last event, so that the resistance below
    // applies once to the whole stretch and does not build up.
    Vector2 position = _contentStart + *point - _fingerStart;
    const Vector2 overshoot = Overshoot(position - _content->AnchoredPosition());
    // This puts the content exactly at its end; the elastic mode then lets it out again by the
    // damped amount. A finger 100 past the end of a view of 500 leaves the content about 49.5 past
    // it.
    position += overshoot;
    if (_movement == ScrollMovement::Elastic)
        for (const int axis : {0, 1})
            position[axis] -= RubberDelta(overshoot[axis], Viewport().Size()[axis]);
    MoveContent(position);
}

void ScrollArea::OnEndDrag(PointerEvent& event)
{
    if (_finger == &event)
        _finger.Reset();
}

void ScrollArea::OnScroll(PointerEvent& event)
{
    if (!_content || _finger || !IsActiveAndEnabled() || event.ScrollDelta == 0.0f)
        return;
    Layout::RebuildDirty();
    // Turning the wheel away from oneself shows what lies above, or to the left.
    Vector2 shift(0.0f);
    if (_vertical)
        shift.y = -event.ScrollDelta * _wheelStep;
    else if (_horizontal)
        shift.x = event.ScrollDelta * _wheelStep;
    StopMovement();
    const Vector2 position = _content->AnchoredPosition() + shift;
    // The wheel stops at the end even in elastic mode: a step of 120 with 50 left to scroll is
    // corrected by 70.
    MoveContent(_movement == ScrollMovement::Unrestricted ? position : position + Overshoot(shift));
    // Marks the wheel as used: another ScrollArea given this event returns at its first check.
    event.ScrollDelta = 0.0f;
}

void ScrollArea::OnDisabled()
{
    _finger.Reset();
    StopMovement();
}

void ScrollArea::OnAfterFrame()
{
    if (!_content)
        return;
    Layout::RebuildDirty();
    if (const float seconds = FrameTime::UnscaledDelta(); seconds > 0.0f && !_finger)
        Coast(seconds);
    else if (seconds > 0.0f && _inertia)
        _velocity = Lerp(_velocity, (_content->AnchoredPosition() - _lastPosition) / seconds, seconds * VelocityResponse);

    if (ContentBounds() != _lastBounds || Viewport().LocalRect() != _lastView)
    {
        // Recorded before listeners run, so a move made by a listener counts as a change and
        // raises the event again next frame.
        _lastBounds = ContentBounds();
        _lastView = Viewport().LocalRect();
        const Vector2 before = _content->AnchoredPosition();
        ValueChanged.Raise(NormalizedPosition());
        // Shifts the start of the drag by what a listener moved, or the next OnDrag would pull the
        // content back.
        _contentStart += _content->AnchoredPosition() - before;
    }
    // Taken after the listeners, so that their moves are not measured as finger speed.
    _lastPosition = _content->AnchoredPosition();
}

void ScrollArea::AddTo(CanvasNode& node)
{
    node.TakesPointers = true;
}

Rect ScrollArea::ContentBounds() const
{
    Rect bounds = _content->BoundsIn(Viewport().GetTransform());
    for (const int axis : {0, 1})
        if (const float lack = Viewport().Size()[axis] - bounds.Size()[axis]; lack > 0.0f)
        {
            // Content smaller than the view is widened about its pivot. At 300 in a view of 400
            // with pivot 1, all 100 go below, so short content rests at the top.
            bounds[axis] -= lack * _content->Pivot()[axis];
            bounds[axis + 2] += lack;
        }
    return bounds;
}

Vector2 ScrollArea::Overshoot(Vector2 shift) const
{
    Vector2 overshoot(0.0f);
    const Rect view = Viewport().LocalRect();
    const Rect bounds = ContentBounds();
    for (const int axis : {0, 1})
    {
        // The bounds are never smaller than the view, which keeps the lower limit at or under the
        // upper one. For a view from 0 to 400, content from -600 to 400 and a shift of -50, the
        // limits are 50 and 650, so 50 brings it back.
        const float back =
            Clamp(0.0f, view.Max()[axis] - bounds.Max()[axis] - shift[axis], view.Min()[axis] - bounds.Min()[axis] - shift[axis]);
        if (Scrolls(axis) && _movement != ScrollMovement::Unrestricted && std::isfinite(back) && std::abs(back) > RestDistance)
            overshoot[axis] = back;
    }
    return overshoot;
}

void ScrollArea::MoveContent(Vector2 position) const
{
    const Vector2 current = _content->AnchoredPosition();
    _content->SetAnchoredPosition({_horizontal ? position.x : current.x, _vertical ? position.y : current.y});
}

void ScrollArea::Coast(float seconds)
{
    const Vector2 overshoot = Overshoot();
    // Content at rest is left alone, so its position is not written every frame.
    if (overshoot == Vector2(0.0f) && _velocity == Vector2(0.0f))
        return;
    Vector2 position = _content->AnchoredPosition();
    for (const int axis : {0, 1})
    {
        float& speed = _velocity[axis];
        if (_movement == ScrollMovement::Elastic && overshoot[axis] != 0.0f)
        {
            // SmoothDamp takes over the fling's speed and updates it, so the content runs on past
            // the end before it is drawn back.
            position[axis] = SmoothDamp(position[axis], position[axis] + overshoot[axis], speed, _elasticity, seconds);
            speed = std::abs(speed) < RestSpeed ? 0.0f : speed;
            continue;
        }
        // The power makes the slowing independent of the frame rate: at 0.135, a speed of 1000 is
        // about 367 after half a second, in however many steps.
        speed *= _inertia ? std::pow(_decelerationRate, seconds) : 0.0f;
        // Decay alone would only creep towards 0 and never let the early return above take effect.
        speed = std::abs(speed) < RestSpeed ? 0.0f : speed;
        position[axis] += speed * seconds;
    }
    if (_movement == ScrollMovement::Clamped)
        position += Overshoot(position - _content->AnchoredPosition());
    MoveContent(position);
}
}
