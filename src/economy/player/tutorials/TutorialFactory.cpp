/*
 * Maps each tutorial type to the class that holds its start condition and targets. It is the one
 * place to extend when a type gets a class of its own.
 */
#include "economy/player/tutorials/TutorialFactory.h"

#include "economy/player/tutorials/MissionTutorials.h"
#include "economy/player/tutorials/VehicleTutorials.h"

namespace Autoryn::Economy
{
// Each branch hands on both arguments, so the new object reports the type that was asked for and
// keeps its completed state, whichever class serves it.
Ref<Tutorial> CreateTutorial(TutorialType type, bool isCompleted)
{
    switch (type)
    {
    case TutorialType::CarsTutorial: return MakeRef<CarsTutorial>(type, isCompleted);
    case TutorialType::RepairTutorial: return MakeRef<RepairTutorial>(type, isCompleted);
    case TutorialType::MapTutorial: return MakeRef<MapTutorial>(type, isCompleted);
    case TutorialType::CloudTutorial: return MakeRef<CloudTutorial>(type, isCompleted);
    case TutorialType::VehicleLevelUpTutorial: return MakeRef<VehicleLevelUpTutorial>(type, isCompleted);
    case TutorialType::VehicleComponentLevelUpTutorial: return MakeRef<VehicleComponentLevelUpTutorial>(type, isCompleted);
    case TutorialType::CustomizeColorTutorial: return MakeRef<CustomizeColorTutorial>(type, isCompleted);
    case TutorialType::CustomizeUpgradeTutorial: return MakeRef<CustomizeUpgradeTutorial>(type, isCompleted);
    case TutorialType::BuyVehicleTutorial: return MakeRef<BuyVehicleTutorial>(type, isCompleted);
    case TutorialType::UpgradeVehicleTutorial: return MakeRef<UpgradeVehicleTutorial>(type, isCompleted);
    case TutorialType::VehicleBrokenTutorial: return MakeRef<VehicleBrokenTutorial>(type, isCompleted);
    case TutorialType::ChallengeAvailableTutorial: return MakeRef<ChallengeAvailableTutorial>(type, isCompleted);
    case TutorialType::ChallengeFinishTutorial: return MakeRef<ChallengeFinishTutorial>(type, isCompleted);
    case TutorialType::InMissionRestartTutorial: return MakeRef<InMissionRestartTutorial>(type, isCompleted);
    // None, GarageTutorial and HUDTutorial end up here. The stub keeps its type and completed flag
    // but never offers itself, so callers need no special case for these types.
    default: return MakeRef<TutorialStub>(type, isCompleted);
    }
}
}
