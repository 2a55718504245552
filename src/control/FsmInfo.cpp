/*
 * Translates the state machines into the answers that the rest of the game asks for.
 * MachineGameState reads the states on demand and has GameInfo recompute when one of them changes.
 * SelectedMissionState ties a state to the global MissionSelection: activation and mission changes
 * pass between the two. FsmInfo must hold its machines before InitializeGameInfo is called,
 * because the listeners are attached there and then.
 */
#include "control/FsmInfo.h"

#include "economy/core/GameInfo.h"
#include "economy/missions/IMission.h"
#include "economy/missions/MissionSelection.h"
#include "platform/base/Global.h"

namespace Autoryn::Control
{
using namespace Economy;

namespace
{
Global<FsmInfo> instance;

/// Answers `GameInfo` from the machines, and has it recompute whenever an answer may have changed.
class MachineGameState final : public IGameStateSource
{
public:
    explicit MachineGameState(const FsmInfo& info) : _info(info)
    {
        const Ref<State> watched[] = {info.MissionState, info.GamePauseState,   info.MenuState,
                                      info.GameState,    info.EmptyState,       info.LoadingState,
                                      info.InGameState,  info.InGamePauseState, info.SelectedMissionState};
        for (const Ref<State>& state : watched)
            _connections += state->OnActivate.Connect(&GameInfo::Recompute);
        // Status also depends on which dialog is current, so each state of both machines is
        // watched besides the change itself. States added later would go unheard.
        for (const auto& dialogs : {info.GameDialogFsm, info.GameTutorialDialogFsm})
        {
            _connections += dialogs->AfterStateChanged.Connect(&GameInfo::Recompute);
            for (const Ref<State>& state : dialogs->States())
                _connections += state->OnActivate.Connect(&GameInfo::Recompute);
        }
    }

    GameStatus Status() const override
    {
        // An active GameState is not enough: while it is empty or loading, the answer is still the
        // menu.
        if (!_info.GameState->IsActive() || _info.EmptyState->IsActive() || _info.LoadingState->IsActive())
            return GameStatus::MainMenu;
        const State& dialog = _info.GameDialogFsm->CurrentState();
        const State& tutorial = _info.GameTutorialDialogFsm->CurrentState();
        const auto* shown = As<IDialogState>(&dialog);
        // Camera settings leave the game running, unlike the other dialogs. With them open and the
        // tutorial machine idle the status is Game; with InGamePause open it is GamePause. A
        // tutorial dialog covers the game whatever its type.
        const bool covered = (shown && shown->GetDialogType() != DialogType::CameraSettings) || Is<IDialogState>(&tutorial);
        return !covered && dialog.IsActive() && tutorial.IsActive() ? GameStatus::Game : GameStatus::GamePause;
    }

    GameMode Mode() const override
    {
        const Ref<IMission>& mission = _info.MissionState->Mission;
        if (mission && mission->GetMissionKind() == MissionKind::CampaignMission)
            return GameMode::Campaign;
        if (mission && mission->GetMissionKind() == MissionKind::FreerideMission)
            return GameMode::Freeride;
        // Reached without a mission and for missions of other kinds.
        return GameMode::StartScreen;
    }

    bool IsSplashScreen() const override { return _info.SplashScreenState->IsActive(); }
    bool IsTiresBurnedStateActive() const override { return _info.InGameTiresBurnedState->IsActive(); }
    bool IsCameraSettingsOpen() const override { return _info.CameraSettingsDialogState->IsActive(); }
    Ref<IMission> SelectedMission() const override { return _info.SelectedMissionState->Mission(); }

private:
    // A copy, whose references lead to the same states as the original's.
    FsmInfo _info;
    Connections _connections;
};
}

SelectedMissionState::SelectedMissionState(Return canProcessReturn, Ref<AbstractFiniteStateMachine> nestedFsm)
    : State(canProcessReturn, std::move(nestedFsm))
{
    _connections += MissionSelection::Instance().MissionChanged.Connect(this, &SelectedMissionState::OnSelectionChanged);
    _connections += OnActivate.Connect([] { MissionSelection::Instance().Activate(); });
    _connections += OnDeactivate.Connect([] { MissionSelection::Instance().Deactivate(); });
}

Ref<IMission> SelectedMissionState::Mission() const
{
    // The state keeps no mission of its own, so it cannot disagree with the selection.
    return MissionSelection::Instance().Mission();
}

void SelectedMissionState::SetMission(Ref<IMission> mission)
{
    MissionSelection::Instance().SetMission(mission);
    // Dropping the mission clears the flag; choosing another one keeps it.
    IsParked = IsParked && mission;
}

void SelectedMissionState::OnSelectionChanged(const Ref<IMission>& mission, const Ref<IMission>& old)
{
    // A refresh raises the event with the same mission twice. It must leave the connections alone,
    // since it runs inside one of them, and is just passed on below.
    if (mission != old)
        _missionConnections.Clear();
    if (mission != old && mission)
    {
        const auto refresh = [this] { MissionSelection::Instance().MissionChanged.Raise(Mission(), Mission()); };
        // A mission that is unregistered is deselected, so it does not linger as the choice.
        _missionConnections += mission->Unregistered.Connect([this] { SetMission(nullptr); });
        _missionConnections += mission->Changed.Connect(refresh);
        _missionConnections += mission->CanStartChanged.Connect(refresh);
    }
    MissionChanged.Raise(mission, old);
}

FsmInfo& FsmInfo::Instance()
{
    return *instance;
}

void FsmInfo::InitializeGameInfo() const
{
    GameInfo::Initialize(MakeRef<MachineGameState>(*this));
}

DialogType FsmInfo::TopDialog() const
{
    // Walks from the root through the nested machines and lets each dialog found overwrite the
    // last, so the innermost wins: a dialog inside another dialog's machine is the one reported.
    DialogType top = DialogType::Unknown;
    for (const AbstractFiniteStateMachine* fsm = RootFsm.Get(); fsm; fsm = fsm->CurrentState().NestedFsm())
        if (const auto* dialog = As<IDialogState>(&fsm->CurrentState()))
            top = dialog->GetDialogType();
    return top;
}
}
