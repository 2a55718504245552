/*
 * Republishes press, lift, enter and exit calls as events that other objects can connect to.
 * Because it is a down handler, an enabled relay makes its object take presses that would
 * otherwise go to a handler further up.
 */
#pragma once

#include "platform/base/Event.h"
#include "platform/canvas/events/PointerEvent.h"
#include "platform/scene/Component.h"

namespace Autoryn
{
/// Offers an object's pointer events to listeners elsewhere: `object.GetOrAddComponent<PointerRelay>()->Down.Connect(...)`.
class PointerRelay : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler
{
public:
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;

    Event<PointerEvent&> Down;
    Event<PointerEvent&> Up;
    Event<PointerEvent&> Entered;
    Event<PointerEvent&> Exited;
};
}
