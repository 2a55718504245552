/*
 * Declares the view through which camera settings are shown and edited. The setters take values in
 * the terms of the settings and the two events give them back in the same terms, so a presenter
 * needs to know nothing of the controls.
 */
#pragma once

#include "presentation/dialogs/common/DialogBases.h"

namespace Autoryn
{
class Toggle;
}

namespace Autoryn::Ui
{
class SettingsSlider;
}

namespace Autoryn::Presentation
{
/// Changes the driving camera while the player looks through it.
class CameraSettingsDialogView final : public AbstractAnimatorDialogView, public ICanProcessAndroidBackButtonView
{
public:
    AUTORYN_REFLECTED(CameraSettingsDialogView);

    IButton& CloseButton() const { return *_closeButton; }
    void SetCameraNormalizedPosition(float position);
    void SetCameraMode(bool cameraMode);

    // Raised with the position from 0 to 1, already divided by the number of slider steps.
    Event<float> CameraNormalizedPositionChanged;
    Event<bool> CameraModeChanged;

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnEnabled() override;

    Handle<Toggle> _cameraModeToggle; // On while the mode is off
    Handle<SettingsSlider> _cameraNormalizedPositionSlider;
    Handle<IButton> _closeButton;
};
}
