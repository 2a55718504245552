/*
 * Hands each pointer call straight on to the matching event with the same record, so what a
 * listener changes in it is seen by the router.
 */
#include "platform/canvas/events/PointerRelay.h"

#include "platform/base/Describe.h"

namespace Autoryn
{
AUTORYN_REGISTER(PointerRelay, Component);

void PointerRelay::OnPointerDown(PointerEvent& event)
{
    Down.Raise(event);
}

void PointerRelay::OnPointerUp(PointerEvent& event)
{
    Up.Raise(event);
}

void PointerRelay::OnPointerEnter(PointerEvent& event)
{
    Entered.Raise(event);
}

void PointerRelay::OnPointerExit(PointerEvent& event)
{
    Exited.Raise(event);
}
}
