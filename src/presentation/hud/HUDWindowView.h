/*
 * Declares the window of the driving screen, which is at once a view filled by its presenter, a
 * receiver of the back key and the HUD that missions reach through IMissionHud. Its setters either
 * pass a value straight to the control widget or hang a view under one of the root transforms.
 * Requests to pause leave through one event, whether they come from a click or from a change of
 * focus or pause.
 */
#pragma once

#include "presentation/runtime/LayerNames.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/root/controls/HUDControlWidget.h"
#include "world/interface/IMissionHud.h"

namespace Autoryn::Ui
{
// A declaration is enough for the handle below. Code that calls the minimap belongs in the .cpp,
// which includes its header.
class MiniMapWidget;
}

namespace Autoryn::Presentation
{
/// The screen while driving: the controls, the minimap, three buttons, and places for the views of whatever is going on.
class HUDWindowView final : public AbstractWindowView, public ICanProcessAndroidBackButtonView, public IMissionHud
{
public:
    AUTORYN_REFLECTED(HUDWindowView);

    /// Its clicks arrive through `SettingsButtonClicked`.
    IButton& SettingsButton() const { return *_settingsButton; }
    // Inactive unless a mission brings it in: the presenter hides it when it starts and whenever a
    // mission starts or finishes.
    IButton& RestartButton() const { return *_restartButton; }
    IButton& CameraModeButton() const { return *_cameraModeButton; }
    HUDControlWidget& GetControl() const { return *_control; }

    // Reaches beyond the control widget to the mirrored parts, the mission info and the minimap,
    // so that the whole screen changes sides together.
    void SetFlipControlEnabled(bool flip);
    // Called from both sides: by missions through the interface, and by the presenter, which
    // passes false between missions.
    void SetHandbrakeEnabled(bool enabled) override { _control->SetHandbrakeEnabled(enabled); }
    void SetRestartButtonActive(bool active) override { _restartButton->SetActive(active); }
    bool IsInstructorSpeaking() const override;
    void SetAccelerometrEnabled(bool enabled) { _control->SetAccelerometerEnabled(enabled); }
    void SetAccelerometerSensitivity(float sensitivity) { _control->SetAccelerometerSensitivity(sensitivity); }
    void SetWheelRotateMaxAngle(int degrees) { _control->SetWheelRotateMaxAngle(degrees); }
    void SetWheelControlType(EnumControlTypeControlWheel type) { _control->SetWheelControl(type); }
    void SetThrottleControlType(EnumControlTypeControlThrottle type) { _control->SetThrottleControl(type); }

    /// Disabled controls stay in sight.
    void SetControlsEnable(bool enable);
    /// The vehicle's health comes and goes with them.
    void SetControlsVisible(bool visible);
    // Independent of the two switches above. The presenter sets all three together from one
    // ControlsState.
    void SetControlsVisibleState(ControlsVisibleState state) { _control->SetControlsVisibleState(state); }

    // These setters take the base view type, so this header needs to know none of the concrete
    // views.
    void SetPlayerExperienceBarView(const Handle<AbstractView>& view);
    void SetPlayerMoneyBarView(const Handle<AbstractView>& view);
    void SetPlayerJobMoneyBarView(const Handle<AbstractView>& view);
    void SetPlayerCrystalBarView(const Handle<AbstractView>& view);
    void SetVehicleObjectGameView(const Handle<AbstractView>& view);
    void SetVehicleSaleInfoHudView(const Handle<AbstractView>& view);
    void SetCityGameView(const Handle<AbstractView>& view);
    void SetCityMissionInfoView(const Handle<AbstractView>& view);

    TutorialTargets GetWheelControlTooltipTutorialTargets() const override;
    TutorialTargets GetThrottleControlTooltipTutorialTargets() const override;
    TutorialTargets GetHandbrakeControlTooltipTutorialTargets() const override;
    TutorialTarget GetMiniMapTooltipTutorialTarget() const override;
    TutorialTarget GetSettingsButtonTooltipTutorialTarget() const override { return SettingsButton().GetTooltipTutorialTarget(); }
    TutorialTarget GetRestartButtonTooltipTutorialTarget() const override { return RestartButton().GetTooltipTutorialTarget(); }
    TutorialTarget GetCameraModeButtonTooltipTutorialTarget() const override
    {
        return CameraModeButton().GetTooltipTutorialTarget();
    }

    /// The request to pause. After a click it waits until no award is on its way to the screen.
    Event<> SettingsButtonClicked;

private:
    Ref<IPresenter> CreatePresenter() override;
    void InitializePresenter() override;
    void OnEnabled() override;
    // The argument is ignored, so losing the focus and getting it back both ask for a pause. If
    // the loss has already paused the game, the return asks for nothing.
    void OnFocusChanged(bool) override { PauseUnlessPaused(); }
    void OnPauseChanged(bool) override { PauseUnlessPaused(); }
    void OnSettingsButtonClick();
    void PauseUnlessPaused();

    // The transforms and widgets below get their names in the description in the .cpp. Most
    // methods use them without a check, so they must be set before the presenter fills the view.
    Handle<Transform> _playerExperienceBarViewRoot;
    Handle<Transform> _playerMoneyBarViewRoot;
    Handle<Transform> _playerJobMoneyBarViewRoot;
    Handle<Transform> _playerCrystalBarViewRoot;
    Handle<Transform> _vehicleSaleInfoViewRoot;
    Handle<Transform> _cityGameViewRoot;
    Handle<Transform> _cityMissionInfoAwardViewRoot;
    Handle<MiniMapWidget> _miniMap;
    Handle<SimpleButton> _settingsButton;
    Handle<SimpleButton> _restartButton;
    Handle<SimpleButton> _cameraModeButton;
    Handle<HUDControlWidget> _control;
    std::vector<Handle<IFlipableWidget>> _mirroredParts; // They change sides with the minimap
    // Clicks on the settings button held back by an award. Back to zero once they have been passed
    // on.
    int _waitingPauseRequests = 0;
    // Runs each frame while clicks are held back, and disconnects itself after passing them on.
    Connection _awardWatch;
};
}
