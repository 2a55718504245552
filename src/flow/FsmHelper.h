#pragma once

#include "control/FsmInfo.h"

namespace Autoryn::Flow
{
using Machine = Ref<Control::AbstractFiniteStateMachine>;

/// Builds the whole tree of machines, fills `FsmInfo` and returns the root, which is not yet active.
Machine CreateAutorynFsm();

// Each builder first builds the machines that its states nest. From the outside in:
Machine CreateGameFsm();
Machine CreateMainFsm();

Machine CreateSplashWindowsFsm();
Machine CreateLoadingWindowsFsm();
Machine CreateEmptyWindowsFsm();
Machine CreateMenuWindowsFsm();
Machine CreateGameWindowsFsm();

Machine CreateGameWindowFsm();
Machine CreatePauseWindowFsm();
Machine CreateGarageViewFsm();
/// Shares the dialog machine of `CreateGarageViewFsm`, which must have run.
Machine CreateGarageUpgradesViewFsm();
Machine CreateSettingsViewFsm();
Machine CreateGameSettingsViewFsm();

Machine CreateSplashScreenDialogFsm();
Machine CreateSettingsDialogFsm();
Machine CreateGarageDialogFsm();
Machine CreateCarsDialogFsm();
Machine CreateStoreDialogFsm();
Machine CreateGameDialogFsm();
Machine CreateGamePauseDialogFsm();
/// There is one, nested in every tutorial dialog machine, so it is built before any dialog machine.
Machine CreateSkipTutorialDialogFsm();

/// Adds each tutorial's chain of steps to the game machine, beside the state without a tutorial.
void AddTutorialStates(Control::AbstractFiniteStateMachine& fsm, const Machine& mainFsm, Control::State& noneTutorialState);
}
