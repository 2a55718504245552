#pragma once

#include "platform/base/Log.h"
#include "platform/canvas/events/PointerEvent.h"
#include "platform/scene/Transform.h"

#include <map>

namespace Autoryn
{
struct Touch;

/// Turns touches into pointer events, once a frame before the components' updates.
class PointerRouter
{
public:
    static PointerRouter& Instance();

    /// Screen pixels that a finger must travel before a drag begins.
    int DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(int pixels) { _dragThreshold = pixels; }

    /// The finger lifted last, from the moment it lets go; null before the first.
    const PointerEvent* LastLifted() const { return _lastLifted.Get(); }

    /// Whether that finger is on something that takes pointers.
    bool IsOverInterface(int pointerId) const;

    void Update();

    // A finger that slides from one control to another can be made to let go and press again with these two.
    /// Sends up, click and end of drag, as they apply, and forgets the press.
    static void Release(PointerEvent& event);
    /// Starts a press on what the finger is over.
    static void Press(PointerEvent& event);

    /// Calls every enabled handler of the object: `Send(object, &IPointerUpHandler::OnPointerUp, event)`.
    template <class Handler>
    static void Send(const Handle<SceneObject>& target, void (Handler::*method)(PointerEvent&), PointerEvent& event)
    {
        if (!target)
            return;
        for (const Handle<Component>& component : target->GetComponents<Component>())
            if (Handler* handler = As<Handler>(component.Get()); handler && component->IsActiveAndEnabled())
                Guarded([&] { (handler->*method)(event); });
    }

    /// The nearest object with an enabled handler, from `start` upwards.
    template <class Handler>
    static Handle<SceneObject> FindHandler(const Handle<SceneObject>& start)
    {
        for (const Transform* node = start ? &start->GetTransform() : nullptr; node; node = node->ParentOrNull())
            for (const Ref<Component>& component : node->GetObject().Components())
                if (component->IsActiveAndEnabled() && Is<Handler>(component))
                    return &node->GetObject();
        return {};
    }

private:
    void Route(const Touch& touch);
    void Scroll(float notches);
    void Drag(PointerEvent& event) const;
    static void Enter(PointerEvent& event, const Handle<SceneObject>& target);

    std::map<int, Ref<PointerEvent>> _pointers;
    Ref<PointerEvent> _lastLifted; // Carries the click count from one tap to the next
    int _dragThreshold = 10;
};
}
