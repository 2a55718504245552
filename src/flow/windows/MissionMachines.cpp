/*
 * Builds the machines nested in the HUD and in the map window, which together carry a mission from
 * choice to finish. The map's machine holds the selected mission and publishes its state in
 * FsmInfo; the HUD's machine takes the mission from there when it starts, and moves from idle to
 * running. CreatePauseWindowFsm must therefore have run before the first mission starts.
 */
#include "control/events/GameFlowEvents.h"
#include "economy/city/City.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/CurrentPlayer.h"
#include "flow/FsmHelper.h"
#include "flow/Screens.h"
#include "presentation/windows/PauseGameWindowView.h"
#include "world/vehicles/camera/CameraMovement.h"

namespace Autoryn::Flow
{
using namespace Control;
using namespace Economy;
using Presentation::PauseGameWindowView;

namespace
{
class RunningMissionState final : public FsmMissionState
{
public:
    using FsmMissionState::FsmMissionState;

    // Expects the map's state to hold a mission that is an AbstractMission, as it is used at once.
    // Mission and CanRestart are set before the start command runs, so whatever that command sets
    // off already sees the new mission, with restart not yet allowed.
    void StartSelectedMission()
    {
        const auto mission = As<AbstractMission>(FsmInfo::Instance().SelectedMissionState->Mission());
        Mission = mission;
        CanRestart = false;
        mission->StartCommand()->Execute(true);
        World::CameraMovement::Instance()->BeginAnimatingMissionStart();
    }

private:
    void DoActivate() override
    {
        State::DoActivate();
        if (const auto map = PlayerView<PauseGameWindowView>())
            map->SetBottomPanelVisible(false);
    }
};

// Brings the map in line with the pack selected in the city. With a pack, the bottom panel is
// shown and the map moves to the pack's position; without one, the panel is hidden and the map's
// target stays as it was.
void FocusSelectedMissionPack()
{
    const auto map = PlayerView<PauseGameWindowView>();
    if (!map)
        return;
    const Ref<IMissionPack> pack = CurrentPlayer().GetCity()->GetSelectedMissionPack();
    map->SetBottomPanelVisible(static_cast<bool>(pack));
    if (pack)
        map->SetAutoMovingTarget(pack->GetMissionPackInfo().Position(), false);
}

class MapSelectionState final : public SelectedMissionState
{
public:
    using SelectedMissionState::SelectedMissionState;

private:
    void DoActivate() override
    {
        // GamePauseState chooses the pack before it activates its window, so the pack read here is
        // the one just chosen.
        State::DoActivate();
        FocusSelectedMissionPack();
    }
};
}

Machine CreateGameWindowFsm()
{
    FsmInfo& info = FsmInfo::Instance();
    info.GameDialogFsm = CreateGameDialogFsm();

    const Machine fsm = MakeRef<AbstractFiniteStateMachine>();
    State& idle = fsm->AddState(Return::No, info.GameDialogFsm);
    auto& running = fsm->AddState<RunningMissionState>(Return::No, info.GameDialogFsm);
    info.MissionState = RefOf(&running);
    fsm->SetCurrentState(idle);

    // Only idle has this transition, so a start event during a running mission does not begin
    // another.
    fsm->On<MissionStartedControlEvent>(idle, running).Do([&running] { running.StartSelectedMission(); });
    // Mission is empty again while idle, which is what the cancel guard below tests first.
    fsm->On<MissionFinishedControlEvent>(running, idle).Do([&running] { running.Mission = nullptr; });
    fsm->On<EnableRestartMissionControlEvent>(running, running).Do([&running] { running.CanRestart = true; });
    // The mission is asked twice: the guard checks that cancelling is allowed, and the action
    // executes the result of a fresh call. The state stays running, and
    // MissionFinishedControlEvent is what leads back to idle.
    fsm->On<CancelMissionControlEvent>(running, running)
        .When([&running] { return running.Mission && running.Mission->CanCancel()->IsOk(); })
        .Do([&running] { running.Mission->CanCancel()->Execute(true); });
    return fsm;
}

Machine CreatePauseWindowFsm()
{
    const Machine fsm = MakeRef<AbstractFiniteStateMachine>();
    auto& selection = fsm->AddState<MapSelectionState>(Return::No, CreateGamePauseDialogFsm());
    FsmInfo::Instance().SelectedMissionState = RefOf(&selection);
    fsm->SetCurrentState(selection);

    // The event sets the mission, while the focus follows the city's selected pack, which is not
    // changed here.
    fsm->On<MissionSelectedControlEvent>(selection, selection).Do([&selection](const MissionSelectedControlEvent& event) {
        selection.SetMission(event.Mission);
        selection.IsParked = event.IsParked;
        FocusSelectedMissionPack();
    });
    return fsm;
}
}
