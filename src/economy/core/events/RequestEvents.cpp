/*
 * Describes the zone-change event, whose Zone then appears in its analytic event.
 */
#include "economy/core/events/RequestEvents.h"

#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(ZoneChangedEvent, AbstractGameEvent)
{
    type.Field("Zone", &ZoneChangedEvent::Zone);
}
}
