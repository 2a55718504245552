#pragma once

#include "control/WindowType.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Color.h"
#include "presentation/runtime/LayerNames.h"
#include <map>
#include <optional>

namespace Autoryn
{
class Label;
class Toggle;
}

namespace Autoryn::Ui
{
class DropDownButton;
class ScrollSnap;
class SettingsSlider;
class SimpleButton;
}

namespace Autoryn::Presentation
{
/// The settings that are on or off.
AUTORYN_ENUM(SettingsSwitch, FlipControlEnabled, AccelerometerEnabled, MusicEnabled, SoundEnabled, VibroEnabled, TrafficEnabled,
             LoadConfigOnStartEnabled, VehicleDamageEnabled, CompleteMissionByClickEnabled, HalfResolutionEnabled,
             VehicleReflectionEnabled, VehicleMasksEnabled, VehicleNormalMapEnabled, VehicleGradientEnabled);

AUTORYN_ENUM(SettingsButton, ControlSettings, ResetProgress, ResetTutorial, StartConversation, ShowFaq, LinkDevice,
             LoadSaveFromCloud, Campaign, VisualCardsDebug, UnlockUpgrades, FinishAllMissions, GetUpgradeCards, ChangeTime,
             ClearSettings, Save, UpdateConfig, UpdateTestConfig, UpdateTranslation);

/// The player's settings, with a face for the driving controls and, for developers, a second page to swipe to.
class SettingsWindowView final : public AbstractWindowView
{
public:
    AUTORYN_REFLECTED(SettingsWindowView);

    void SetViewState(SettingsWindowViewState state);
    DropDownButton& SwitchLanguageButton() const { return *_switchLanguageButton; }

    void SetSwitch(SettingsSwitch which, bool on);
    void SetWheelControlType(EnumControlTypeControlWheel type);
    void SetThrottleControlType(EnumControlTypeControlThrottle type);
    void SetAccelerometerSensitivity(float value, float min, float max);
    /// In degrees.
    void SetWheelRotateMaxAngle(int value, int min, int max, int step);
    /// `measured`: the game chose the level by timing its frames, which the row says.
    void SetGraphicsQuality(int value, int min, int max, bool measured);

    /// Names the applied configuration above a line of status, and shows the support rows that it allows.
    void UpdateConfigLabel(const std::string& state = {}, std::optional<Color> color = {});
    /// With a warning while the cloud store is reached without TLS.
    void UpdateCloudButtons();
    /// Covers the window while a download runs.
    void SetBusy(bool busy);

    Event<SettingsSwitch, bool> SwitchChanged;
    Event<EnumControlTypeControlWheel> WheelControlTypeChanged;
    Event<EnumControlTypeControlThrottle> ThrottleControlTypeChanged;
    Event<float> AccelerometerSensitivityChanged;
    Event<int> WheelRotateMaxAngleChanged;
    Event<int> GraphicsQualityChanged;
    Event<SettingsButton> ButtonClicked;

private:
    Ref<IPresenter> CreatePresenter() override;
    void InitializePresenter() override;
    void OnIsActiveAndEnabled() override;
    void OnDisabled() override;
    void ConnectControls();
    void UpdateWindowView();
    void ShowButton(SettingsButton button, bool visible);

    Handle<ScrollSnap> _scrollSnap; // Between the two pages
    Handle<Transform> _releaseRoot;
    Handle<Transform> _debugRoot;
    Handle<SceneObject> _gameResetGroup;
    Handle<SceneObject> _fadeRoot;
    Handle<Label> _configLabel;
    Handle<Label> _versionLabel;
    Handle<SceneObject> _cloudWarning; // That the cloud store is reached without TLS

    std::map<SettingsSwitch, Handle<Toggle>> _switches;
    std::map<SettingsButton, Handle<SimpleButton>> _buttons;
    std::map<EnumControlTypeControlWheel, Handle<Toggle>> _wheelToggles;
    Handle<Toggle> _sliderThrottleToggle;
    Handle<Toggle> _forwardBackThrottleToggle;
    Handle<SettingsSlider> _qualitySettingsSlider;
    Handle<SceneObject> _qualityMeasuredNote;
    Handle<SettingsSlider> _accelerometerSensitivitySlider;
    Handle<SettingsSlider> _wheelRotateMaxAngleSlider;
    Handle<DropDownButton> _switchLanguageButton;

    int _wheelRotateMaxAngleDelta = 1; // Degrees for each step of the slider
    bool _isShowingValue = false;      // What the controls report meanwhile is not the player's doing
};
}
