/*
 * Runs the pause dialog during a drive: its buttons post requests for the settings, restart and
 * quit dialogs, and the close buttons or the back key ask to hide it. The presenter also watches
 * the selected vehicle, because a breakdown must replace the pause with the broken vehicle dialog.
 * The job's progress is a view embedded through a cache and set anew with each refresh.
 */
#include "presentation/dialogs/driving/InGamePauseDialogView.h"

#include "control/events/MenuEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/dialogs/common/EmbeddedViews.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(InGamePauseDialogView, AbstractDialogView)
{
    using Self = InGamePauseDialogView;
    type.Field("SettingsButton", &Self::_settingsButton)
        .Field("RestartButton", &Self::_restartButton)
        .Field("QuitButton", &Self::_quitButton)
        .Field("CloseButtons", &Self::_closeButtons)
        .Field("JobMissionElementProgressViewRoot", &Self::_jobMissionElementProgressViewRoot);
}

namespace
{
class InGamePauseDialogPresenter final : public AbstractDialogPresenter<Player, InGamePauseDialogView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        // The player may get another job counter while the dialog is open, and the refresh then
        // swaps the progress view.
        RefreshOn(Model()->JobMoneyCounterChanged);
        Listen(View().SettingsButton().ButtonClicked, [] { Post<SettingsButtonClickEvent>(); });
        // The mission is asked for at the click, not when the dialog opens, so the confirmation
        // gets the one that is current then.
        Listen(View().RestartButton().ButtonClicked, [] { Post<ShowConfirmGameRestartDialogControlEvent>(RunningMission()); });
        Listen(View().QuitButton().ButtonClicked, [] { Post<ShowConfirmGameQuitDialogControlEvent>(RunningMission()); });
        for (const Handle<IButton>& button : View().CloseButtons())
            Listen(button->ButtonClicked, [this] { RequestHide(View(), HideDialogResult::None); });

        // The back key stands for the close buttons, so it does nothing unless at least one of
        // them is active.
        Listen(View().AndroidBackButtonClicked, [this] {
            if (std::ranges::any_of(View().CloseButtons(), [](const Handle<IButton>& button) { return button->IsActive(); }))
                RequestHide(View(), HideDialogResult::None);
        });
        // The signal tells of a change in either direction, so a repair must be told from a
        // breakdown. The garage is captured by value, as the follow-up is handed over to run with
        // the hiding and should not reach back into this presenter.
        Listen(SelectedVehicle()->VehicleBrokenChange, [this] {
            if (SelectedVehicle()->IsBroken())
                RequestHide(View(), HideDialogResult::None,
                            [garage = Model()->GetGarage()] { Post<ShowVehicleBrokenDialogControlEvent>(garage); });
        });
    }

    void SetViewFields() override { View().SetJobMissionElementProgressView(_jobProgressView.View()); }

    JobProgressViewCache _jobProgressView{this};
};
}

Ref<IPresenter> InGamePauseDialogView::CreatePresenter()
{
    return MakeRef<InGamePauseDialogPresenter>(*this);
}

void InGamePauseDialogView::SetJobMissionElementProgressView(const Handle<AbstractView>& view)
{
    FillSlot(_jobMissionElementProgressViewRoot, view);
}
}
