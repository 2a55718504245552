#pragma once

#include "platform/base/Enum.h"

namespace Autoryn::Economy
{
/// What an award was earned for.
AUTORYN_ENUM(AwardType, None, MissionAward, InMissionAward, ParkingAward, CrossroadAward, DailyAward, ExplorationAward,
             PlayerLevelUp, WatchAD, MissionPackAward, Purchase, PurchaseOdd);

/// Where a suitcase came from.
AUTORYN_ENUM(SuitcaseType, FreerideMission, CampaignMission, DailyMission, Store, WheelOfFortune, SecretSpot, PlayerLevelUp);

/// How a suitcase is presented.
AUTORYN_ENUM(SuitcaseKind, Shuffle, WheelOfFortune, Store);
}
