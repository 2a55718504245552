/*
 * Binds the loaded player's camera settings to one toggle and one slider. A change by the user
 * runs from the control through a view event into the settings, whose own change events then
 * refresh the view. The view translates between the two sides: it inverts the toggle and scales
 * the slider. The settings object can be replaced by a load, so the presenter keeps its
 * connections to it apart from the others and renews them each time.
 */
#include "presentation/dialogs/general/CameraSettingsDialogView.h"

#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Describe.h"
#include "platform/canvas/controls/Slider.h"
#include "platform/canvas/controls/Toggle.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/controls/SettingsControls.h"
#include "ui/kit/widgets/TooltipWidget.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(CameraSettingsDialogView, AbstractAnimatorDialogView)
{
    using Self = CameraSettingsDialogView;
    type.Field("CameraModeToggle", &Self::_cameraModeToggle)
        .Field("CameraNormalizedPositionSlider", &Self::_cameraNormalizedPositionSlider)
        .Field("CloseButton", &Self::_closeButton);
}

namespace
{
// The slider moves in whole steps from 0 to 20, while the settings hold a position from 0 to 1, so
// one step is 0.05. Position 0.35 is shown as step 7, and step 7 is raised as 7 / 20 = 0.35.
constexpr float HeightSteps = 20.0f;

class CameraSettingsDialogPresenter final : public BackKeyDialogPresenter<Player, CameraSettingsDialogView>
{
    using BackKeyDialogPresenter::BackKeyDialogPresenter;

    // Looked up anew on each call, so a handler writes to the settings that are loaded at that
    // moment and not to a kept reference.
    static CameraSettings& Settings() { return *PlayerManager::Settings()->GetCameraSettings(); }

    void SubscribeEvents() override
    {
        Listen(PlayerManager::SettingsLoaded(), [this] {
            FollowSettings();
            Refresh();
        });
        FollowSettings();
        Listen(View().CameraModeChanged, [](bool mode) { Settings().SetCameraMode(mode); });
        Listen(View().CameraNormalizedPositionChanged, [](float position) { Settings().SetCameraNormalizedPosition(position); });
        ListenWithBackKey(View().CloseButton(), [this] { Close(); });
    }

    void UnsubscribeEvents() override { _settingsConnections.Clear(); }

    void SetViewFields() override
    {
        View().SetCameraNormalizedPosition(Settings().CameraNormalizedPosition());
        View().SetCameraMode(Settings().CameraMode());
    }

    void FollowSettings()
    {
        // The old connections go first. Otherwise a second load would leave two sets behind, and
        // one change could refresh the view twice.
        _settingsConnections.Clear();
        // Before the first load there is nothing to connect to; the SettingsLoaded handler comes
        // back here later.
        if (!PlayerManager::Settings())
            return;
        _settingsConnections += Settings().CameraModeChanged.Connect([this] { Refresh(); });
        _settingsConnections += Settings().CameraNormalizedPositionChanged.Connect([this] { Refresh(); });
    }

    Connections _settingsConnections;
};
}

Ref<IPresenter> CameraSettingsDialogView::CreatePresenter()
{
    return MakeRef<CameraSettingsDialogPresenter>(*this);
}

void CameraSettingsDialogView::SetCameraNormalizedPosition(float position)
{
    const SettingsSlider& row = *_cameraNormalizedPositionSlider;
    Slider& slider = row.GetSlider();
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(HeightSteps);
    slider.SetValue(position * HeightSteps);
    slider.SetWholeNumbers(true);

    row.MinText()->AddParameter(TextParameters::Num1, 0);
    row.MaxText()->AddParameter(TextParameters::Num1, 1);
    const std::string text = ToText(position, "F2");
    row.HandleButton().ValueText()->AddParameter(TextParameters::Num1, text);
    if (const auto tooltip = As<TextTooltipWidget>(row.HandleButton().GetTooltipWidget()))
        tooltip->TooltipText().AddParameter(TextParameters::Num1, text);
}

void CameraSettingsDialogView::SetCameraMode(bool cameraMode)
{
    _cameraModeToggle->SetOn(!cameraMode);
}

void CameraSettingsDialogView::OnEnabled()
{
    AbstractAnimatorDialogView::OnEnabled();
    // Both handlers undo what the setters did, so listeners get the mode itself and a position
    // from 0 to 1, never the raw control values.
    _whileEnabled += _cameraModeToggle->ValueChanged.Connect([this](bool isOn) { CameraModeChanged.Raise(!isOn); });
    _whileEnabled += _cameraNormalizedPositionSlider->GetSlider().ValueChanged.Connect(
        [this](float step) { CameraNormalizedPositionChanged.Raise(step / HeightSteps); });
}
}
