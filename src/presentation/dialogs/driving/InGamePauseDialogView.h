/*
 * Declares the pause dialog's view, which hands its buttons to the presenter and takes back one
 * embedded progress view.
 */
#pragma once

#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Presentation
{
class InGamePauseDialogView final : public AbstractDialogView, public ICanProcessAndroidBackButtonView
{
public:
    AUTORYN_REFLECTED(InGamePauseDialogView);

    IButton& RestartButton() const { return *_restartButton; }
    IButton& QuitButton() const { return *_quitButton; }
    IButton& SettingsButton() const { return *_settingsButton; }
    const std::vector<Handle<IButton>>& CloseButtons() const { return _closeButtons; }
    void SetJobMissionElementProgressView(const Handle<AbstractView>& view);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<IButton> _settingsButton;
    Handle<IButton> _restartButton;
    Handle<IButton> _quitButton;
    /* There may be several, and all do the same; the back key works while one of them is active. */
    std::vector<Handle<IButton>> _closeButtons;
    /* Hidden while the player has no job progress to show. */
    Handle<Transform> _jobMissionElementProgressViewRoot;
};
}
