#pragma once

#include "ui/kit/views/DialogWindow.h"

namespace Autoryn::Economy
{
class Player;
class Suitcase;
}

namespace Autoryn::Ui
{
/// Tells where dialogs go, and offers the player's unopened suitcases whenever no dialog is up.
class DialogManager final : public DialogWindow
{
public:
    /// The dialog parent of the window that is shown; this object while there is none.
    DialogWindow& CurrentManager();

    static void PushShowSuitcaseEvent(const Ref<Economy::Suitcase>& suitcase);

private:
    void OnCreated() override;
    void OnPlayerLoaded(const Ref<Economy::Player>& player);

    Connections _connections;
    Connections _playerConnections;
};
}
