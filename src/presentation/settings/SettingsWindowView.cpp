/*
 * Draws the settings window and reports what the player does with it, without storing settings
 * itself. The presenter calls the setters to show values; the controls report changes through
 * ConnectControls, which raises the view's events for the presenter. Both paths meet at the same
 * controls, so each setter raises _isShowingValue while it works, and reports made meanwhile are
 * dropped. Controls are connected each time the window is enabled, and the player's state is saved
 * when it is disabled.
 */
#include "presentation/settings/SettingsWindowView.h"

#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/GameInfo.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/Language.h"
#include "economy/settings/texts/Localization.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Describe.h"
#include "platform/canvas/controls/ScrollArea.h"
#include "platform/canvas/controls/Slider.h"
#include "platform/canvas/controls/Toggle.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/io/DeviceInfo.h"
#include "platform/scene/FrameLoop.h"
#include "platform/services/ServiceSettings.h"
#include "presentation/settings/QualityDescription.h"
#include "presentation/settings/SettingsWindowPresenter.h"
#include "presentation/windows/WindowFaces.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/ScrollSnap.h"
#include "ui/kit/controls/SettingsControls.h"
#include "world/engine/services/AmazonMobileAnalytics.h"
#include "world/engine/services/DeveloperOptions.h"

namespace Autoryn::Presentation
{
namespace
{
/// The three texts of a slider may each be left out.
void SetNumber(const Handle<LocalizedText>& text, const FormatValue& number)
{
    if (text)
        text->AddParameter(TextParameters::Num1, number);
}

// A tooltip of another kind is passed over here; the quality row fills its own in
// SetGraphicsQuality.
void SetTexts(const SettingsSlider& row, const FormatValue& value, const FormatValue& min, const FormatValue& max)
{
    SetNumber(row.MinText(), min);
    SetNumber(row.MaxText(), max);
    SetNumber(row.HandleButton().ValueText(), value);
    if (const auto tooltip = As<TextTooltipWidget>(row.HandleButton().GetTooltipWidget()))
        SetNumber(&tooltip->TooltipText(), value);
}

// The type of the number decides how the slider moves: int gives whole steps, float a continuous
// range. Callers hold _isShowingValue raised, since changing limits can also move the value.
template <class Number>
void SetRange(const SettingsSlider& row, Number value, Number min, Number max)
{
    Slider& slider = row.GetSlider();
    slider.SetWholeNumbers(std::is_integral_v<Number>);
    slider.SetMaxValue(static_cast<float>(max));
    slider.SetMinValue(static_cast<float>(min));
    // Set last, when the new limits are in place, so that it is not held to the range of an
    // earlier call.
    slider.SetValue(static_cast<float>(value));
}

/// Holds a flag for a scope.
class Raised
{
public:
    // Keeps the former state instead of assuming false, so that an inner scope ending does not
    // lower the flag of an outer one.
    explicit Raised(bool& flag) : _flag(flag), _before(std::exchange(flag, true)) {}
    ~Raised() { _flag = _before; }

private:
    bool& _flag;
    bool _before;
};
}

// Covers the handles and maps that the methods rely on. The step size and the showing flag are
// working state and stay out.
AUTORYN_DESCRIBE(SettingsWindowView, AbstractWindowView)
{
    using Self = SettingsWindowView;
    type.Field("ScrollSnap", &Self::_scrollSnap);
    type.Field("ReleaseRoot", &Self::_releaseRoot).Field("DebugRoot", &Self::_debugRoot);
    type.Field("GameResetGroup", &Self::_gameResetGroup).Field("FadeRoot", &Self::_fadeRoot);
    type.Field("ConfigLabel", &Self::_configLabel).Field("VersionLabel", &Self::_versionLabel);
    type.Field("CloudWarning", &Self::_cloudWarning);
    type.Field("Switches", &Self::_switches).Field("Buttons", &Self::_buttons).Field("WheelToggles", &Self::_wheelToggles);
    type.Field("SliderThrottleToggle", &Self::_sliderThrottleToggle)
        .Field("ForwardBackThrottleToggle", &Self::_forwardBackThrottleToggle);
    type.Field("QualitySettingsSlider", &Self::_qualitySettingsSlider).Field("QualityMeasuredNote", &Self::_qualityMeasuredNote);
    type.Field("AccelerometerSensitivitySlider", &Self::_accelerometerSensitivitySlider);
    type.Field("WheelRotateMaxAngleSlider", &Self::_wheelRotateMaxAngleSlider);
    type.Field("SwitchLanguageButton", &Self::_switchLanguageButton);
}

void SettingsWindowView::SetViewState(SettingsWindowViewState state)
{
    ShowFace(*this, state);
}

void SettingsWindowView::SetSwitch(SettingsSwitch which, bool on)
{
    const Raised showing(_isShowingValue);
    // Throws if the map has no toggle for the switch, so a layout must provide one for each switch
    // the presenter shows, developer ones included.
    _switches.at(which)->SetOn(on);
}

void SettingsWindowView::SetWheelControlType(EnumControlTypeControlWheel type)
{
    const Raised showing(_isShowingValue);
    for (const auto& [toggleType, toggle] : _wheelToggles)
        toggle->SetOn(toggleType == type);
    // At most one of the two rows is visible: the angle for Rotate, the sensitivity for
    // Accelerometer, and neither for any other type.
    UiTools::SetActive(_wheelRotateMaxAngleSlider, type == EnumControlTypeControlWheel::Rotate);
    UiTools::SetActive(_accelerometerSensitivitySlider, type == EnumControlTypeControlWheel::Accelerometer);
}

void SettingsWindowView::SetThrottleControlType(EnumControlTypeControlThrottle type)
{
    const Raised showing(_isShowingValue);
    // The toggle named for the slider stands for Auto; ConnectControls uses the same pairing in
    // reverse.
    _sliderThrottleToggle->SetOn(type == EnumControlTypeControlThrottle::Auto);
    _forwardBackThrottleToggle->SetOn(type == EnumControlTypeControlThrottle::ForwardBackward);
}

void SettingsWindowView::SetAccelerometerSensitivity(float value, float min, float max)
{
    const Raised showing(_isShowingValue);
    SetRange(*_accelerometerSensitivitySlider, value, min, max);
    SetTexts(*_accelerometerSensitivitySlider, ToText(value, "F1"), min, max);
}

// The slider counts steps while the texts stay in degrees. With a step of 15, a value of 90
// between 45 and 180 puts the slider at 6 between 3 and 12. The division drops a remainder, so
// limits and value should be multiples of the step, which must not be zero.
void SettingsWindowView::SetWheelRotateMaxAngle(int value, int min, int max, int step)
{
    const Raised showing(_isShowingValue);
    _wheelRotateMaxAngleDelta = step;
    SetRange(*_wheelRotateMaxAngleSlider, value / step, min / step, max / step);
    SetTexts(*_wheelRotateMaxAngleSlider, value, min, max);
}

void SettingsWindowView::SetGraphicsQuality(int value, int min, int max, bool measured)
{
    _qualityMeasuredNote->SetActive(measured);
    const Raised showing(_isShowingValue);
    SetRange(*_qualitySettingsSlider, value, min, max);
    SetTexts(*_qualitySettingsSlider, value, min, max);
    // The slider has to carry a tooltip of this type, as the cast is not tested. The text
    // describes the quality in force and does not depend on `value`.
    As<GroupTextTooltipWidget>(_qualitySettingsSlider->HandleButton().GetTooltipWidget())->SetText(DescribeCurrentQuality());
}

void SettingsWindowView::UpdateConfigLabel(const std::string& state, std::optional<Color> color)
{
    const Ref<Config> config = ConfigHelper::LastSuccessConfig();
    const std::string heading = config ? "config date: " + config->LoadingDate.ToLocalTime().ToText() : "No valid config applied";
    // The line break is there even without a status, so the heading keeps its place when one
    // appears.
    _configLabel->SetText(heading + "\n" + state);
    // A given colour wins; otherwise red marks that no configuration has been applied.
    _configLabel->SetColor(color.value_or(config ? Colors::White : Colors::Red));
    // The support rows then stay as they were, there being no configuration to ask.
    if (!config)
        return;
    ShowButton(SettingsButton::StartConversation, config->GetConfigInfo().SupportShowConversationEnabled());
    ShowButton(SettingsButton::ShowFaq, config->GetConfigInfo().SupportShowFAQEnabled());
}

// Exactly one of the two buttons is visible: linking until the player can be saved to the cloud,
// loading from then on.
void SettingsWindowView::UpdateCloudButtons()
{
    const bool isLinked = AmazonMobileAnalytics::Instance().CanSavePlayer();
    ShowButton(SettingsButton::LinkDevice, !isLinked);
    ShowButton(SettingsButton::LoadSaveFromCloud, isLinked);
    _cloudWarning->SetActive(ServiceSettings::Current().CloudStore.IsPlainHttp());
}

void SettingsWindowView::SetBusy(bool busy)
{
    _fadeRoot->SetActive(busy);
}

void SettingsWindowView::ShowButton(SettingsButton button, bool visible)
{
    _buttons.at(button)->SetActive(visible);
}

Ref<IPresenter> SettingsWindowView::CreatePresenter()
{
    return MakeRef<SettingsWindowPresenter>(*this);
}

// Both functions are set ahead of the base call, so the language button can already turn names
// into texts and icons when the presenter fills its list.
void SettingsWindowView::InitializePresenter()
{
    // Every language names itself.
    _switchLanguageButton->TextFunc = [](const std::string& language) {
        return LocalizationHelper::LocalizeString(SettingsKeyBuilder::SwitchLanguageButtonKey, language);
    };
    _switchLanguageButton->SpriteFunc = [](const std::string& language) {
        // The icon goes by the code, so the name is first looked up among the languages; it must
        // be one of them, as the result is used unchecked.
        return SpriteManager::GetLanguageIconPrefix(EnumName(Localization::Instance().GetLanguageByName(language)->Code));
    };
    AbstractWindowView::InitializePresenter();
}

// Runs at every enabling, so the label, the cloud buttons and the page are brought up to date
// whenever the window returns.
void SettingsWindowView::OnIsActiveAndEnabled()
{
    AbstractWindowView::OnIsActiveAndEnabled();
    ConnectControls();
    UpdateConfigLabel();
    _versionLabel->SetText(DeviceInfo::Current().ApplicationVersion);
    UpdateWindowView();
    UpdateCloudButtons();
}

void SettingsWindowView::OnDisabled()
{
    // The settings travel with the saved game.
    if (IsInitialized())
        PlayerManager::SavePlayerState();
    AbstractWindowView::OnDisabled();
}

void SettingsWindowView::ConnectControls()
{
    // Serves toggles and sliders alike. The flag is tested when a value arrives, not when
    // connecting. Without the test, showing a measured quality level would come back as a choice
    // by the player, and each redraw would write settings again.
    const auto relay = [this](auto& control, auto report) {
        _whileEnabled += control.ValueChanged.Connect([this, report](auto value) {
            if (!_isShowingValue)
                report(value);
        });
    };
    for (const auto& [which, toggle] : _switches)
        relay(*toggle, [this, which = which](bool on) { SwitchChanged.Raise(which, on); });
    for (const auto& [type, toggle] : _wheelToggles)
    {
        relay(*toggle, [this, type = type](bool on) {
            // Moving to another type turns one toggle off and another on; only the latter is
            // reported, so one tap gives one change.
            if (on)
                WheelControlTypeChanged.Raise(type);
        });
    }
    using enum EnumControlTypeControlThrottle;
    // With two types, a toggle turned off means the other one. Going from Auto to ForwardBackward,
    // both toggles report ForwardBackward, in whichever order they change.
    relay(*_sliderThrottleToggle, [this](bool on) { ThrottleControlTypeChanged.Raise(on ? Auto : ForwardBackward); });
    relay(*_forwardBackThrottleToggle, [this](bool on) { ThrottleControlTypeChanged.Raise(on ? ForwardBackward : Auto); });
    relay(_qualitySettingsSlider->GetSlider(), [this](float level) { GraphicsQualityChanged.Raise(ToInt(level)); });
    relay(_accelerometerSensitivitySlider->GetSlider(), [this](float value) { AccelerometerSensitivityChanged.Raise(value); });
    // Turns steps back into degrees: 6 steps of 15 are reported as 90. The step is read at the
    // time of the report, so it is the one last shown.
    relay(_wheelRotateMaxAngleSlider->GetSlider(),
          [this](float steps) { WheelRotateMaxAngleChanged.Raise(ToInt(steps) * _wheelRotateMaxAngleDelta); });

    for (const auto& [which, button] : _buttons)
        _whileEnabled += button->ButtonClicked.Connect([this, which = which] { ButtonClicked.Raise(which); });
}

void SettingsWindowView::UpdateWindowView()
{
    const bool isDeveloper = DeveloperOptions::IsEnabled();
    // Each opening starts on the release page, even if a developer left the window on the other
    // one.
    _scrollSnap->FocusTarget(_releaseRoot, ScrollSnapFocusType::Immediate);
    // With snapping and scrolling both off, other players cannot swipe away from the first page.
    _scrollSnap->SetEnabled(isDeveloper);
    _scrollSnap->ScrollRect().SetEnabled(isDeveloper);
    UiTools::SetActive(_debugRoot, isDeveloper);
    _gameResetGroup->SetActive(!GameInfo::IsInGame());
}
}
