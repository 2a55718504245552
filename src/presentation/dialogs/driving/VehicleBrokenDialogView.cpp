/*
 * Runs the dialog of a broken vehicle during a mission: it offers repair with kits or crystals, a
 * restart, or the way out. The presenter follows whichever vehicle the garage has selected and,
 * once that vehicle is broken in an active mission, holds on to the mission to hear its end. When
 * the mission finishes, the dialog lets go of it and makes room for the result. These connections
 * are held by the presenter itself, so it also has to end them itself.
 */
#include "presentation/dialogs/driving/VehicleBrokenDialogView.h"

#include "control/FsmInfo.h"
#include "control/events/TutorialEvents.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/repair/RepairCardViews.h"
#include "presentation/repair/VehicleSaleInfoRepairView.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/widgets/RequirementWidgets.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(VehicleBrokenDialogView, AbstractDialogView)
{
    using Self = VehicleBrokenDialogView;
    type.Field("VehicleSaleInfoRepairViewRoot", &Self::_vehicleSaleInfoRepairViewRoot)
        .Field("ItemStorageRepairCardViewRoot", &Self::_itemStorageRepairCardViewRoot)
        .Field("BackButton", &Self::_backButton)
        .Field("GarageButton", &Self::_garageButton)
        .Field("RepairButton", &Self::_repairButton)
        .Field("BlockRepairButton", &Self::_blockRepairButton)
        .Field("RestartButton", &Self::_restartButton)
        .Field("CanRepairCommandDataWidget", &Self::_canRepairCommandDataWidget);
}

namespace
{
class VehicleBrokenDialogPresenter final : public AbstractPresenter<Garage, VehicleBrokenDialogView>
{
    using AbstractPresenter::AbstractPresenter;

    // Looks the vehicle up with each call, so the answer is right after a change of selection.
    VehicleSaleInfo& GetVehicle() const { return *Model()->SelectedVehicleInfo(); }

    void SubscribeEvents() override
    {
        RefreshOn(Model()->CanRepairSelectedVehicleChanged, CurrentPlayer().JobMoneyCounterChanged);
        // The connections move to the new vehicle before the refresh, so later changes are heard
        // from the vehicle that is shown.
        Listen(Model()->VehicleInfoSelectionChanged, [this] {
            FollowVehicle();
            Refresh();
        });
        // The vehicle may be broken already when the dialog opens, and then no change would
        // announce it; hence the direct call to WatchMission after the connections are made.
        FollowVehicle();
        WatchMission();

        Listen(View().BackButton().ButtonClicked, [] { Post<ShowConfirmGameQuitDialogControlEvent>(RunningMission()); });
        Listen(View().GarageButton().ButtonClicked, [] { Post<ShowConfirmGameQuitDialogControlEvent>(RunningMission()); });
        Listen(View().RestartButton().ButtonClicked, [] { Post<ShowConfirmGameRestartDialogControlEvent>(RunningMission()); });
        Listen(View().RepairButton().ButtonClicked, [this] { RepairForCrystals(View(), Model()->CanRepairSelectedVehicle()); });
        // Stands in for the repair button when there is nothing to repair, and answers a click
        // with a message instead of a command.
        Listen(View().BlockRepairButton().ButtonClicked, [] {
            Post<WarningMessageEvent>(
                GarageKeyBuilder::BuildRepairButtonKey(CommandData::GetData(CommandStatus::VehicleIsAlreadyRepair)));
        });
    }

    // Undoes what FollowVehicle and WatchMission connected outside Listen; otherwise a vehicle or
    // mission that lives longer could still call this presenter.
    void UnsubscribeEvents() override
    {
        _vehicleConnections.Clear();
        FreeMissionHolder();
    }

    void SetViewFields() override
    {
        View().SetItemStorageRepairCardView(_repairCardsView.View());
        View().SetVehicleSaleInfoRepairView(_repairView.View());

        // Exactly one of the two exit buttons shows. Both ask for the same confirmation, and only
        // their look tells a job from a mission of the map.
        const bool isJob = IsJob(_currentMission);
        View().BackButton().SetActive(isJob);
        View().GarageButton().SetActive(!isJob);
        View().RestartButton().SetActive(GetVehicle().IsBroken());
        View().SetCanRepair(DataOf(Model()->CanRepairSelectedVehicle()));
        View().SetIsBrokenForGui(GetVehicle().IsBrokenForGui());
    }

    // Clears first, so a second call neither doubles the handlers nor leaves the previous vehicle
    // connected.
    void FollowVehicle()
    {
        _vehicleConnections.Clear();
        _vehicleConnections += GetVehicle().VehicleBrokenForGuiChange.Connect([this] { Refresh(); });
        _vehicleConnections += GetVehicle().VehicleBrokenChange.Connect([this] {
            // The mission is taken up before the refresh, because SetViewFields reads it to choose
            // the exit button.
            WatchMission();
            Refresh();
        });
    }

    void WatchMission()
    {
        // Needs all three: a broken vehicle, a running mission and the mission state of the game's
        // machine. If one is missing, what was held before stays as it is.
        if (!GetVehicle().IsBroken() || !RunningMission() || !FsmInfo::Instance().MissionState->IsActive())
            return;
        _currentMission = RunningMission();
        _missionFinished = _currentMission->MissionFinished.Connect(this, &VehicleBrokenDialogPresenter::OnMissionFinished);
    }

    void FreeMissionHolder()
    {
        _missionFinished.Disconnect();
        _currentMission = nullptr;
    }

    void OnMissionFinished(const Ref<IMission>& mission, bool completed)
    {
        // Lets go of the mission before the result is shown, so its end is handled once. The
        // mission for the result comes from the signal, not from the field.
        FreeMissionHolder();
        const Ref<Tutorial>& tutorial = CurrentPlayer().ActiveTutorial();
        // Only the tutorial about the broken vehicle is reset, as its dialog is about to go; any
        // other goes on.
        if (tutorial && tutorial->GetTutorialType() == TutorialType::VehicleBrokenTutorial)
            Post<ResetTutorialControlEvent>();
        GiveWayToResult(View(), mission, completed);
    }

    Ref<IMission> _currentMission;
    Connection _missionFinished;
    Connections _vehicleConnections;
    ViewCache<VehicleBrokenItemStorageRepairCardView> _repairCardsView{this, [] { return CurrentPlayer().Inventory(); }};
    ViewCache<VehicleSaleInfoRepairView> _repairView{this, [this] { return Model()->SelectedVehicleInfo(); }};
};
}

Ref<IPresenter> VehicleBrokenDialogView::CreatePresenter()
{
    return MakeRef<VehicleBrokenDialogPresenter>(*this);
}

void VehicleBrokenDialogView::SetVehicleSaleInfoRepairView(const Handle<AbstractView>& view)
{
    Embed(_vehicleSaleInfoRepairViewRoot, view, "VehicleSaleInfoRepairView");
}

void VehicleBrokenDialogView::SetItemStorageRepairCardView(const Handle<AbstractView>& view)
{
    Embed(_itemStorageRepairCardViewRoot, view, "ItemStorageRepairCardView");
}

void VehicleBrokenDialogView::Embed(const Handle<Transform>& root, const Handle<AbstractView>& view, const std::string& name)
{
    // Refreshes pass the same cached view again and again, so one that is already in place is left
    // alone and the animator is not bound anew. Without a view, the slot keeps what it has.
    if (!view || view->GetTransform().IsChildOf(*root))
        return;
    UiTools::InsertChild(root, view, 0); // Under the button that blocks it
    // Named before Rebind, so the animator meets the new child under its fixed name.
    view->GetObject().SetName(name);
    Saver().Rebind();
}

void VehicleBrokenDialogView::SetCanRepair(const Ref<ICommandData>& data)
{
    _canRepairCommandDataWidget->SetCommandData(data);
}

void VehicleBrokenDialogView::SetIsBrokenForGui(bool isBrokenForGui)
{
    // The animator gets the state meant for display, while the restart button goes by IsBroken;
    // the two have separate change signals and need not agree at every moment.
    Saver().SetBool("IsBrokenForGui", isBrokenForGui);
}
}
