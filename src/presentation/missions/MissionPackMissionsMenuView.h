#pragma once

#include "presentation/dialogs/missions/MissionMenuTooltipDialogView.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn::Ui
{
class ResetScrollRectWidget;
class ScrollSnap;
}

namespace Autoryn::Presentation
{
class AbstractMissionsMenuButtonView;

/// A pack's missions as a strip of buttons, and beside it the one action that the selected entry offers.
class MissionPackMissionsMenuView final : public AbstractView, public IMissionsMenu
{
public:
    AUTORYN_REFLECTED(MissionPackMissionsMenuView);

    SimpleButton& EarnButton() const { return *_earnButton; }
    SimpleButton& SelectNextPackButton() const { return *_selectNextPackButton; }
    SimpleButton& StartButton() const { return *_startButton; }
    SimpleButton& SpeedupButton() const { return *_speedupButton; }

    void SetCanEarn(const Ref<ICommandData>& data);
    void SetCanSelectNextPack(const Ref<ICommandData>& data);
    /// Also shows how long the mission still has to wait.
    void SetCanStartSelectedMission(const Ref<ICommandData>& data);
    void SetCanSpeedupSelectedMission(const Ref<ICommandData>& data);
    void SetSpeedupButtonActive(bool active) { _speedupGroup->SetActive(active); }

    void SetMissionsMenuButtonViews(const std::vector<Handle<AbstractMissionsMenuButtonView>>& views);
    void SetSelectedMissionsMenuButtonView(Handle<AbstractView> view) { _selectedMissionMenuButtonView = std::move(view); }
    /// Waits for a reset that is under way; only the last request counts.
    void ShowMissionsMenuButtonView(const Handle<AbstractView>& button) override;
    /// Sends the strip to its start, and from there to the selected button.
    void ResetMissionPackMenuScroll();

    void DestroyView(bool) override { AbstractView::DestroyView(true); }

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnDisabled() override;
    /// Without a button, the selected one, or else the first.
    Routine FocusAfterReset(Handle<AbstractView> button);

    Handle<ResetScrollRectWidget> _missionPacksScrollWidget;
    Handle<SimpleButton> _earnButton;
    Handle<SimpleButton> _selectNextPackButton;
    Handle<SimpleButton> _startButton;
    Handle<SimpleButton> _speedupButton;
    Handle<SceneObject> _speedupGroup;
    Handle<LocalizedText> _missionRemainTimeValueLabel; // Its parent is shown while the mission waits
    Handle<ScrollSnap> _scrollSnap;

    Handle<AbstractView> _selectedMissionMenuButtonView;
    RoutineHandle _pendingFocus;
};
}
