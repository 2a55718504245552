#pragma once

#include "presentation/runtime/LayerNames.h"
#include "ui/root/controls/HUDControlWidget.h"
#include <optional>

namespace Autoryn::Economy
{
class Player;
}

namespace Autoryn::Presentation
{
/// How the driving controls behave under the dialogs that are open.
struct ControlsState
{
    /// Each argument is the dialog that its machine shows, if any.
    static ControlsState Under(std::optional<DialogType> gameDialog, std::optional<DialogType> tutorialDialog);

    bool Enable = true;
    bool Visible = true;
    ControlsVisibleState VisibleState = ControlsVisibleState::None;
};

/// Asks for the most urgent of the dialogs that follow a mission: its result, a new level, suitcases, the next mission, a
/// restart, the end of the game. The others come with later calls.
void ShowDesiredHudDialog(Player& player);
/// Asks for the dialog of each suitcase that waits to be handed over. False when there is none.
bool ConfirmSuitcaseAwards(const Player& player);
}
