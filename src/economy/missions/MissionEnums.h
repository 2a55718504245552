#pragma once

#include "platform/base/Enum.h"

namespace Autoryn::Economy
{
AUTORYN_ENUM(MissionState, Open, InProgress, Finished, Failed, Canceled);
AUTORYN_ENUM(MissionKind, CampaignMission, FreerideMission, SharedMission);
AUTORYN_ENUM(Difficulty, Easy, Normal, Hard, Impossible);
AUTORYN_ENUM(CampaignMissionType, None, Procedural);

AUTORYN_FLAGS(FreerideMissionType, None = 0, Taxi = 1, Contract = 2, Complex = 4, Pizza = 8, Campaign = 16, Pickup = 32,
              Delivery = 64, Garbage = 128);

/// The marker of a parking place. Starts are even and each destination is its start plus one; the last two only replace
/// CampaignTarget on the screen.
AUTORYN_ENUM(ParkingPlaceVisibility, None = 0, TaxiStartPlace = 2, TaxiDestinationPlace, DeliveryStart, DeliveryDestination,
             CampaignStartPlace, CampaignTarget, PickupStartPlace, PickupDestination, GarbageStartPlace, GarbageDestination,
             ObjectTarget, ObjectKey);
}
