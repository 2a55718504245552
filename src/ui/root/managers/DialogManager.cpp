/*
 * Picks the parent for new dialogs and turns the player's suitcases into dialog events. Loading a
 * player connects its suitcase changes and a set of dialog states; when such a state is activated,
 * one unopened suitcase is offered. Unloading drops these connections, while those to
 * PlayerManager stay.
 */
#include "ui/root/managers/DialogManager.h"

#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/Suitcase.h"
#include "platform/base/Describe.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/core/Windows.h"

namespace Autoryn::Ui
{
using namespace Economy;
using namespace Control;

namespace
{
void OfferFirstSuitcase()
{
    // Only the first unopened suitcase is posted. With three waiting, the second comes up at a
    // later activation, once the first is marked as used.
    const std::vector<Ref<Suitcase>>& suitcases = CurrentPlayer().Suitcases();
    const auto unopened = std::ranges::find_if(suitcases, [](const Ref<Suitcase>& suitcase) { return !suitcase->IsUsed(); });
    if (unopened != suitcases.end())
        DialogManager::PushShowSuitcaseEvent(*unopened);
}
}

AUTORYN_REGISTER(DialogManager, DialogWindow);

DialogWindow& DialogManager::CurrentManager()
{
    const Handle<AbstractWindow>& window = UiRoot::Instance().CurrentShownWindow();
    return window && window->WindowDialogManager() ? *window->WindowDialogManager() : *this;
}

void DialogManager::PushShowSuitcaseEvent(const Ref<Suitcase>& suitcase)
{
    GameEventSystem::Post<ShowSuitcaseDialogControlEvent>(suitcase);
}

void DialogManager::OnCreated()
{
    _connections += PlayerManager::PlayerLoaded().Connect(this, &DialogManager::OnPlayerLoaded);
    _connections += PlayerManager::PlayerBeforeUnloaded().Connect(this, [this] { _playerConnections.Clear(); });
}

void DialogManager::OnPlayerLoaded(const Ref<Player>& player)
{
    // Clearing first keeps a repeated load from connecting twice, which would post an added
    // suitcase twice.
    _playerConnections.Clear();
    if (!player)
        return;
    _playerConnections += player->SuitcaseAdded.Connect(&DialogManager::PushShowSuitcaseEvent);
    _playerConnections += player->SuitcaseRemoved.Connect(&PlayerManager::SavePlayerState);

    const FsmInfo& machines = FsmInfo::Instance();
    // States that are null are passed over; the others offer a suitcase on their next activation,
    // not at this moment.
    for (const Ref<State>& state : {machines.GameDialogEmptyState, machines.CameraSettingsDialogState,
                                    machines.GamePauseDialogEmptyState, machines.GarageDialogEmptyState})
        if (state)
            _playerConnections += state->OnActivate.Connect(&OfferFirstSuitcase);
}
}
