/*
 * Describes the base event's type and state, and announces a state only when it differs from the
 * one before.
 */
#include "economy/core/events/GameEvent.h"

#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(AbstractGameEvent)
{
    type.Field("EventType", &AbstractGameEvent::_eventType).Field("State", &AbstractGameEvent::_state);
}

AUTORYN_REGISTER(AbstractControlEvent, AbstractGameEvent);

void AbstractGameEvent::SetState(GameEventState state)
{
    // Listeners run with the new state already stored.
    if (std::exchange(_state, state) != state)
        StateChanged.Raise(this, state);
}
}
