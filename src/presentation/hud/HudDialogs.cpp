#include "presentation/hud/HudDialogs.h"

#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "economy/city/City.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/awards/IAward.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/windows/WindowPresenter.h"

namespace Autoryn::Presentation
{
namespace
{
bool CanStartNextMission(const Ref<IMission>& finished)
{
    const Ref<IMission> next = GetNextMission(finished);
    return next && DataOf(next->CanStart())->IsOk();
}
}

ControlsState ControlsState::Under(std::optional<DialogType> gameDialog, std::optional<DialogType> tutorialDialog)
{
    using enum DialogType;
    constexpr std::array seeThrough{VehicleBroken,      ConfirmGameQuit, InGamePause,
                                    ConfirmGameRestart, TiresBurned,     DialogType::CameraSettings};
    // The town goes on under the camera's settings, where the view can be tried, but the car and the clocks stand.
    const bool isDriving = !gameDialog || gameDialog == DialogType::CameraSettings;
    return {
        .Enable = !gameDialog && !tutorialDialog,
        // A tutorial that points at a button of the driving screen leaves the controls in sight, as its instructor did.
        .Visible = !gameDialog || std::ranges::find(seeThrough, *gameDialog) != seeThrough.end(),
        .VisibleState =
            isDriving && tutorialDialog == FadeTutorial ? ControlsVisibleState::InTutorial : ControlsVisibleState::None,
    };
}

bool ConfirmSuitcaseAwards(const Player& player)
{
    std::vector<Ref<IAward>> suitcases;
    std::ranges::copy_if(player.Awards(), std::back_inserter(suitcases), NeedsConfirmation);
    for (const Ref<IAward>& award : suitcases)
        GameEventSystem::Post<ShowConfirmApplyAwardDialogControlEvent>(award);
    return !suitcases.empty();
}

void ShowDesiredHudDialog(Player& player)
{
    const FsmMissionState& state = *FsmInfo::Instance().MissionState;
    const Ref<IMission> mission = state.IsActive() ? state.Mission : nullptr;
    const bool isCompleted = mission && mission->GetMissionState() == MissionState::Finished;
    const bool isOver = isCompleted || (mission && mission->GetMissionState() == MissionState::Failed);
    // A mission still counts as active while it announces its end, and no longer afterwards.
    const bool isVehicleBusy = player.GetGarage()->SelectedVehicleInfo()->IsAnyActiveMission();
    const bool isJobDone = player.JobMoneyCounter() && player.JobMoneyCounter()->IsComplete();

    if (isOver && isVehicleBusy)
        GameEventSystem::Post<ShowMissionCompleteDialogControlEvent>(isCompleted, mission);
    else if (isCompleted && player.Upgradable().CanUpgrade())
        GameEventSystem::Post<ShowPlayerLevelUpDialogControlEvent>(RefOf(&player));
    else if (ConfirmSuitcaseAwards(player))
        return;
    // A pack whose next mission waits for something still says what comes next, and leads to the map that shows it.
    else if (!isJobDone && isCompleted && (CanStartNextMission(mission) || IsNextMissionWaiting(mission)))
        GameEventSystem::Post<ShowConfirmMissionNextDialogControlEvent>(mission);
    else if (!isJobDone && mission && state.CanRestart)
        GameEventSystem::Post<ShowConfirmMissionRestartDialogControlEvent>(mission);
    else if (isOver)
        GameEventSystem::Post<ShowGameFinishDialogControlEvent>(RefOf(&player));
}
}
