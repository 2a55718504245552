#pragma once

#include "control/DialogType.h"
#include "control/machine/FiniteStateMachine.h"

namespace Autoryn::Economy
{
class IMission;
}

namespace Autoryn::Control
{
/// A state in which a dialog is up.
class IDialogState : public virtual Object
{
public:
    virtual DialogType GetDialogType() const = 0;
    /// The id of the model that the dialog shows, or showed last.
    virtual const std::string& ModelId() const = 0;
};

/// The state in which a mission runs.
class FsmMissionState : public State
{
public:
    using State::State;

    Ref<Economy::IMission> Mission;
    bool CanRestart = false;
};

/// The map's one state. The selection itself lives in `Economy::MissionSelection`, and outlasts the state's activity.
class SelectedMissionState : public State
{
public:
    SelectedMissionState(Return canProcessReturn, Ref<AbstractFiniteStateMachine> nestedFsm);

    Ref<Economy::IMission> Mission() const;
    void SetMission(Ref<Economy::IMission> mission);

    bool IsParked = false; // As the last selection request said
    /// New and old mission; both the same when the selected mission itself has changed.
    Event<Ref<Economy::IMission>, Ref<Economy::IMission>> MissionChanged;

private:
    void OnSelectionChanged(const Ref<Economy::IMission>& mission, const Ref<Economy::IMission>& old);

    Connections _connections;
    Connections _missionConnections;
};

/// Handles to the machines and states that the rest of the game looks at. The flow's builders fill them; until then all are
/// empty.
struct FsmInfo
{
    static FsmInfo& Instance();

    bool IsBuilt() const { return static_cast<bool>(RootFsm); }
    /// Lets `GameInfo` derive the game's mode and status from these states.
    void InitializeGameInfo() const;
    /// The innermost dialog on the chain of current states; `Unknown` when none is up.
    DialogType TopDialog() const;

    Ref<AbstractFiniteStateMachine> RootFsm;
    Ref<AbstractFiniteStateMachine> MainFsm;
    Ref<AbstractFiniteStateMachine> WindowFsm; // Of the menu
    Ref<AbstractFiniteStateMachine> GarageDialogFsm;
    Ref<AbstractFiniteStateMachine> GameDialogFsm;
    Ref<AbstractFiniteStateMachine> GameTutorialDialogFsm;
    Ref<AbstractFiniteStateMachine> SkipTutorialDialogFsm;

    // The main machine
    Ref<State> LoadingState;
    Ref<State> MenuState;
    Ref<State> GameState;
    Ref<State> EmptyState; // Between loading and the fade that reveals what was loaded

    // Windows
    Ref<State> SplashScreenState;
    Ref<State> InGameState;    // The HUD
    Ref<State> GamePauseState; // The map
    Ref<State> CarsWindowState;
    Ref<State> GarageWindowState;
    Ref<State> GarageUpgradesWindowState;
    Ref<State> StoreWindowState;
    /// True from each entry of `GarageUpgradesWindowState` until it is left or a mission has been offered there.
    bool CanShowConfirmGoToMapDialogView = true;
    /// Set as Next at a mission's end leads to the map because the next mission waits for upgrades: the map then opens on
    /// them as it comes to rest. Dropped then, or as the map is left before that.
    bool OpensMapOnWhatTheMissionNeeds = false;

    // The garage's faces
    Ref<State> GarageNoneViewState;
    Ref<State> GarageUpgradesViewState;
    Ref<State> GarageFastUpgradesViewState;
    Ref<State> GarageSkinsViewState;      // The list of upgrade types
    Ref<State> GarageCategoriesViewState; // The upgrades of one type

    // Missions
    Ref<FsmMissionState> MissionState;
    Ref<Control::SelectedMissionState> SelectedMissionState;

    // Active while their machine shows no dialog
    Ref<State> GameDialogEmptyState;
    Ref<State> GameTutorialDialogEmptyState;
    Ref<State> GamePauseDialogEmptyState;
    Ref<State> GarageDialogEmptyState;

    // Dialogs
    Ref<State> InGamePauseState;
    Ref<State> InGameTiresBurnedState;
    Ref<State> CameraSettingsDialogState;
    Ref<State> VehicleBrokenDialogState;
    Ref<State> CarsConfirmVehiclePurchaseDialogState;
    Ref<State> CompareSaveDialogState;
    Ref<State> CompareSaveDialogStateLogoMenu;
    Ref<State> MissionMenuTooltipDialogState;
    Ref<State> GoToGarageUpgradesDialogState;
};
}
