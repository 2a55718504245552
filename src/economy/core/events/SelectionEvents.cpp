/*
 * Describes the selection events for analytics, so that each reports the mission or vehicle it
 * concerns.
 */
#include "economy/core/events/SelectionEvents.h"

#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(AbstractMissionControlEvent, AbstractControlEvent, AbstractGameEvent)
{
    type.Field("Mission", &AbstractMissionControlEvent::Mission);
}

AUTORYN_DESCRIBE(MissionSelectedControlEvent, AbstractMissionControlEvent)
{
    type.Field("IsParked", &MissionSelectedControlEvent::IsParked);
}

AUTORYN_DESCRIBE(SelectVehicleControlEvent, AbstractControlEvent, AbstractGameEvent)
{
    // Reported as "VehicleSaleInfo", though the member is named Vehicle.
    type.Field("VehicleSaleInfo", &SelectVehicleControlEvent::Vehicle);
}
}
