#pragma once

#include "control/machine/State.h"

namespace Autoryn::Flow
{
// What can be done inside a dialog that stays open. Each adds self-loops to the dialog's state.

/// Using a repair card, and watching a video for an award.
void AddRepairTransitions(Control::State& dialog);
/// Upgrading a component or, while that is locked, its vehicle.
void AddConfirmCategoryUpgradeTransition(Control::State& dialog);
}
