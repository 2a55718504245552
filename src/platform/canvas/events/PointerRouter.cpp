/*
 * Keeps one record for each finger that is down and turns its touches into handler calls. Update
 * passes each touch to Route, which casts a ray, settles enter and exit, and then starts a press
 * or carries on a drag. A touch that is over also releases its press, leaves what it was on and
 * loses its map entry. Its record stays in _lastLifted, from which the next finger takes its click
 * history.
 */
#include "platform/canvas/events/PointerRouter.h"

#include "platform/base/Global.h"
#include "platform/canvas/CanvasSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn
{
namespace
{
constexpr double MultiClickSeconds = 0.3;

Global<PointerRouter> router;

/// From `start` upwards, the objects that do not contain `other`.
std::vector<Handle<SceneObject>> PathApart(const Handle<SceneObject>& start, const Handle<SceneObject>& other)
{
    // The whole path is gathered before a handler runs, so handlers that move objects do not
    // disturb the walk.
    std::vector<Handle<SceneObject>> path;
    for (const Transform* node = start ? &start->GetTransform() : nullptr;
         node && !(other && other->GetTransform().IsChildOf(*node)); node = node->ParentOrNull())
        path.emplace_back(&node->GetObject());
    return path;
}
}

const Camera* PointerEvent::PressCamera() const
{
    return PressHit.Viewer.Get();
}

PointerRouter& PointerRouter::Instance()
{
    return *router;
}

bool PointerRouter::IsOverInterface(int pointerId) const
{
    const auto pointer = _pointers.find(pointerId);
    // False for an unknown id, which includes a finger whose lift has already been routed this
    // frame.
    return pointer != _pointers.end() && pointer->second->CurrentHit.Target;
}

void PointerRouter::Update()
{
    // Handlers run inside Route, so the loop walks a copy of the touches.
    for (const Touch& touch : std::vector(Input::Touches().begin(), Input::Touches().end()))
        Route(touch);
    if (const float notches = Input::WheelDelta(); notches != 0.0f)
        Scroll(notches);
}

void PointerRouter::Scroll(float notches)
{
    // This record stays out of _pointers, so a turn of the wheel leaves a mouse press or drag in
    // progress as it was.
    const Ref<PointerEvent> event = MakeRef<PointerEvent>();
    event->PointerId = Input::MouseTouchId;
    event->Position = event->PressPosition = Input::MousePosition();
    event->CurrentHit = event->PressHit = CanvasSystem::Instance().Raycast(event->Position);
    event->ScrollDelta = notches;
    Send(FindHandler<IScrollHandler>(event->CurrentHit.Target), &IScrollHandler::OnScroll, *event);
}

void PointerRouter::Route(const Touch& touch)
{
    if (touch.Phase == TouchPhase::Began)
    {
        const Ref<PointerEvent>& fresh = _pointers[touch.Id] = MakeRef<PointerEvent>();
        fresh->PointerId = touch.Id;
        // Set before the common code below, so the first Delta comes out as zero.
        fresh->Position = touch.Position;
        if (_lastLifted)
        {
            fresh->LastPressed = _lastLifted->LastPressed;
            fresh->ClickTime = _lastLifted->ClickTime;
            fresh->ClickCount = _lastLifted->ClickCount;
        }
    }
    // A touch whose beginning was not routed has no record and is ignored.
    const auto known = _pointers.find(touch.Id);
    if (known == _pointers.end())
        return;

    const Ref<PointerEvent> event = known->second;
    event->Delta = touch.Position - event->Position;
    event->Position = touch.Position;
    event->CurrentHit = CanvasSystem::Instance().Raycast(touch.Position);
    Enter(*event, event->CurrentHit.Target);
    if (touch.Phase == TouchPhase::Began)
        Press(*event);
    else
        Drag(*event);

    if (touch.IsOver())
    {
        // A cancelled touch loses its click, but Release still sends it the up and the end of a
        // drag.
        event->EligibleForClick &= touch.Phase != TouchPhase::Canceled;
        // Stored before Release, so that LastLifted already gives this finger while the up and
        // click handlers run.
        _lastLifted = event;
        Release(*event);
        Enter(*event, {});
        _pointers.erase(touch.Id);
    }
}

void PointerRouter::Press(PointerEvent& event)
{
    const Handle<SceneObject> target = event.CurrentHit.Target;
    event.EligibleForClick = true;
    event.Dragging = false;
    event.UseDragThreshold = true;
    event.Delta = Vector2(0.0f);
    event.PressPosition = event.Position;
    event.PressHit = event.CurrentHit;

    const Handle<SceneObject> downHandler = FindHandler<IPointerDownHandler>(target);
    // An object that only handles clicks can hold the press too, but OnPointerDown goes to the
    // down handler alone.
    event.Pressed = downHandler ? downHandler : FindHandler<IPointerClickHandler>(target);
    const double now = FrameTime::UnscaledNow();
    // Measured from press to press: presses on one object at 10.0, 10.2 and 10.6 seconds count 1,
    // 2 and 1, as the last gap is 0.4.
    event.ClickCount = event.Pressed == event.LastPressed && now - event.ClickTime < MultiClickSeconds ? event.ClickCount + 1 : 1;
    event.ClickTime = now;
    Send(downHandler, &IPointerDownHandler::OnPointerDown, event);

    event.Dragged = FindHandler<IDragHandler>(target);
    Send(event.Dragged, &IDragHandler::OnPotentialDrag, event);
}

void PointerRouter::Release(PointerEvent& event)
{
    const Handle<SceneObject> pressed = event.Pressed;
    Send(pressed, &IPointerUpHandler::OnPointerUp, event);
    // The click needs the object that took the press to be the nearest click handler where the
    // finger lifts. If both are empty they compare equal, and Send does nothing.
    if (event.EligibleForClick && pressed == FindHandler<IPointerClickHandler>(event.CurrentHit.Target))
        Send(pressed, &IPointerClickHandler::OnPointerClick, event);
    event.EligibleForClick = false;
    event.LastPressed = pressed;
    event.Pressed.Reset();

    if (event.Dragging)
        Send(event.Dragged, &IDragHandler::OnEndDrag, event);
    // With the press and the drag forgotten, a second Release of the same record sends nothing.
    event.Dragging = false;
    event.Dragged.Reset();
}

void PointerRouter::Drag(PointerEvent& event) const
{
    if (!event.Dragged || event.Delta == Vector2(0.0f))
        return;
    if (!event.Dragging)
    {
        // The straight distance from the press counts, not the path. With a threshold of 10, an
        // offset of (6, 7) is about 9.2 and waits, while (6, 8) is exactly 10 and begins. A
        // handler can clear UseDragThreshold in OnPotentialDrag to skip this.
        if (event.UseDragThreshold && Distance(event.Position, event.PressPosition) < float(_dragThreshold))
            return;
        Send(event.Dragged, &IDragHandler::OnBeginDrag, event);
        event.Dragging = true;
        // When a parent takes the drag, the pressed child gets its up now and no click later. An
        // object that holds both keeps its press and its chance of a click.
        if (event.Pressed != event.Dragged)
        {
            event.EligibleForClick = false;
            Send(event.Pressed, &IPointerUpHandler::OnPointerUp, event);
            event.Pressed.Reset();
        }
    }
    Send(event.Dragged, &IDragHandler::OnDrag, event);
}

void PointerRouter::Enter(PointerEvent& event, const Handle<SceneObject>& target)
{
    // Entered changes first, then the exits go out, then the enters, both from the innermost
    // object outwards.
    const Handle<SceneObject> before = std::exchange(event.Entered, target);
    for (const Handle<SceneObject>& left : PathApart(before, target))
        Send(left, &IPointerExitHandler::OnPointerExit, event);
    for (const Handle<SceneObject>& entered : PathApart(target, before))
        Send(entered, &IPointerEnterHandler::OnPointerEnter, event);
}
}
