/*
 * Lists the tutorial types from which CreateTutorial picks a class; None is what a tutorial holds
 * when built without arguments.
 */
#pragma once

#include "platform/base/Enum.h"

namespace Autoryn::Economy
{
AUTORYN_ENUM(TutorialType, None, GarageTutorial, CarsTutorial, RepairTutorial, MapTutorial, CloudTutorial, VehicleLevelUpTutorial,
             VehicleComponentLevelUpTutorial, CustomizeColorTutorial, CustomizeUpgradeTutorial, HUDTutorial, BuyVehicleTutorial,
             UpgradeVehicleTutorial, VehicleBrokenTutorial, ChallengeAvailableTutorial, ChallengeFinishTutorial,
             InMissionRestartTutorial);
}
