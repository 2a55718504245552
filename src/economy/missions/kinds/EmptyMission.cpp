/*
 * Defines a mission of Easy difficulty whose start command is an ImpossibleCommand, so it can be
 * described and loaded like the other missions without ever being playable.
 */
#include "economy/missions/kinds/EmptyMission.h"

#include "economy/core/commands/BasicCommands.h"
#include "economy/player/awards/IAward.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(EmptyMission, AbstractFreerideMission, AbstractMission, IMission)
{
    DescribeProgress(type.FullName("Autoryn.Economy.Missions.EmptyMission"), "012349a867");
}

EmptyMission::EmptyMission() : AbstractFreerideMission({.Level = Difficulty::Easy}) {}

Ref<ICommand> EmptyMission::CreateStartCommand()
{
    return MakeRef<ImpossibleCommand>();
}
}
