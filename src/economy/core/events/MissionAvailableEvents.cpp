/*
 * Describes the mission offers for analytics: the base adds the Mission field, and the four kinds
 * are registered under it without fields of their own.
 */
#include "economy/core/events/MissionAvailableEvents.h"

#include "economy/missions/IMission.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(AbstractMissionAvailableEvent, InteractiveGameEvent)
{
    type.Field("Mission", &AbstractMissionAvailableEvent::Mission);
}

AUTORYN_REGISTER(TaxiMissionAvailableEvent, AbstractMissionAvailableEvent);
AUTORYN_REGISTER(PizzaMissionAvailableEvent, AbstractMissionAvailableEvent);
AUTORYN_REGISTER(PickupMissionAvailableEvent, AbstractMissionAvailableEvent);
AUTORYN_REGISTER(CampaignMissionAvailableEvent, AbstractMissionAvailableEvent);
}
