/*
 * Registers the events that move the game between menu, loading and play, and builds the two
 * teleport requests. Most of the events are bare signals; the others describe the values they
 * carry. Both teleport constructors reduce their input to the same three base fields, vehicle,
 * target and angle, so a receiver can place the vehicle without knowing which kind it got.
 */
#include "control/events/GameFlowEvents.h"

#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"

namespace Autoryn::Control
{
using namespace Economy;

AUTORYN_REGISTER(StartGameControlEvent, AbstractControlEvent);
AUTORYN_REGISTER(MissionStartedControlEvent, AbstractControlEvent);
AUTORYN_REGISTER(MissionFinishedControlEvent, AbstractControlEvent);
AUTORYN_REGISTER(CancelMissionControlEvent, AbstractControlEvent);
AUTORYN_REGISTER(EnableRestartMissionControlEvent, AbstractControlEvent);
AUTORYN_REGISTER(GameFinishedControlEvent, AbstractControlEvent);
AUTORYN_REGISTER(GameJobFinishedControlEvent, AbstractControlEvent);
AUTORYN_REGISTER(FadeInControlEvent, AbstractControlEvent);
AUTORYN_REGISTER(FadeOutControlEvent, AbstractControlEvent);

AUTORYN_DESCRIBE(GameCanRestartControlEvent, AbstractControlEvent)
{
    type.Field("CanRestart", &GameCanRestartControlEvent::CanRestart)
        .Field("IsNextMission", &GameCanRestartControlEvent::IsNextMission);
}

AUTORYN_DESCRIBE(GameVehicleBrokenControlEvent, AbstractControlEvent)
{
    type.Field("IsVehicleBroken", &GameVehicleBrokenControlEvent::IsVehicleBroken);
}

AUTORYN_DESCRIBE(AbstractTeleportControlEvent, AbstractControlEvent)
{
    type.Field("Vehicle", &AbstractTeleportControlEvent::Vehicle)
        .Field("Target", &AbstractTeleportControlEvent::Target)
        .Field("YAngle", &AbstractTeleportControlEvent::YAngle);
}

// Both have the three described fields of the base. `IsJob` and `JobDestination` of the mission
// form are not described.
AUTORYN_REGISTER(TeleportToPositionControlEvent, AbstractTeleportControlEvent);
AUTORYN_REGISTER(TeleportToMissionControlEvent, AbstractTeleportControlEvent);

TeleportToPositionControlEvent::TeleportToPositionControlEvent(Ref<VehicleSaleInfo> vehicle, float x, float y, float z,
                                                               float angle)
{
    // Assigned in the body because the fields belong to the base, and a constructor's initialiser
    // list cannot name inherited members.
    Vehicle = std::move(vehicle);
    Target = {x, y, z};
    YAngle = angle;
}

TeleportToMissionControlEvent::TeleportToMissionControlEvent(Ref<VehicleSaleInfo> vehicle, const Ref<IMission>& mission)
{
    Vehicle = std::move(vehicle);
    // The campaign is tried first, so the job branch is reached only when this cast yields
    // nothing. `IsJob` and `JobDestination` then keep their defaults, false and empty.
    if (const auto level = As<ICampaignMission>(mission))
    {
        Target = level->StartPosition();
        YAngle = level->StartRotation();
    }
    else if (const auto job = As<IFreerideMission>(mission))
    {
        // A job must have a start place: it is used here without a test, unlike the destination
        // below.
        Target = job->StartPlace()->Position();
        YAngle = job->StartPlace()->Angle();
        IsJob = true;
        // A job may have no destination. `JobDestination` then stays empty, which a receiver can
        // tell apart from a real position at the origin.
        if (const Ref<ParkingPlace> destination = job->Destination())
            JobDestination = destination->Position();
    }
    else
        Fail("Only a campaign mission or a job has a place to start from");
}
}
