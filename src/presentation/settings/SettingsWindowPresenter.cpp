/*
 * Carries values both ways between the controls of the settings window and the current settings,
 * and turns button clicks into events, cheats or downloads. What the player changes arrives as a
 * view event, goes to a setter of the settings, and comes back through their change events to
 * SetValues, which redraws the rows. One table of switches serves storing, watching and showing
 * alike. A load can bring in other settings, so the connections to them are held apart from the
 * rest and made anew by WatchSettings.
 */
#include "presentation/settings/SettingsWindowPresenter.h"

#include <algorithm>

#include "control/events/DialogEvents.h"
#include "control/events/MenuEvents.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/GameInfo.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/Localization.h"
#include "platform/services/ServiceSettings.h"
#include "presentation/settings/ProgressCheats.h"
#include "presentation/settings/SettingsDownloads.h"
#include "ui/kit/controls/SettingsControls.h"
#include "world/engine/services/HelpshiftManager.h"
#include "world/vehicles/environment/EnvironmentManager.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"

namespace Autoryn::Presentation
{
namespace
{
// Looked up afresh at each call, so that handlers connected once still reach the settings loaded
// last. There must be settings by then: the result is dereferenced unchecked.
GameSettings& Settings()
{
    return *PlayerManager::Settings();
}

ControlVehicleSettings& Controls()
{
    return *Settings().GetControlVehicleSettings();
}

/// Where one switch is kept in the current settings.
struct SwitchBinding
{
    // Reads the value at once but binds the setter to the owner's address. A binding is therefore
    // a snapshot tied to one settings object, to be built, used and dropped rather than kept
    // across a load.
    template <class Owner>
    SwitchBinding(SettingsSwitch which, Owner& owner, bool (Owner::*get)() const, void (Owner::*set)(bool),
                  const Event<bool>& changed)
        : Switch(which), IsOn((owner.*get)()), Set(std::bind_front(set, &owner)), Changed(changed)
    {
    }

    SettingsSwitch Switch;
    bool IsOn;
    std::function<void(bool)> Set;
    // Refers to the event inside the settings object, so a connection made through it does not
    // depend on the binding's own lifetime.
    const Event<bool>& Changed;
};

// Each row names a switch, its owner, getter, setter and change event. A new switch needs a row
// here, or it is neither shown, watched nor stored, and an entry in the view's map of toggles, or
// SetSwitch throws.
std::vector<SwitchBinding> SwitchBindings()
{
    using enum SettingsSwitch;
    using C = ControlVehicleSettings;
    using G = GameSettings;
    using S = ShaderSettings;
    C& controls = Controls();
    G& game = Settings();
    S& shader = *game.GetShaderSettings();
    // clang-format off
    return {
        {FlipControlEnabled, controls, &C::FlipControlEnabled, &C::SetFlipControlEnabled, controls.FlipControlEnabledChanged},
        {AccelerometerEnabled, controls, &C::AccelerometerEnabled, &C::SetAccelerometerEnabled, controls.AccelerometerEnabledChanged},
        {MusicEnabled, game, &G::MusicEnabled, &G::SetMusicEnabled, game.MusicEnabledChanged},
        {SoundEnabled, game, &G::SoundEnabled, &G::SetSoundEnabled, game.SoundEnabledChanged},
        {VibroEnabled, game, &G::VibroEnabled, &G::SetVibroEnabled, game.VibroEnabledChanged},
        {TrafficEnabled, game, &G::TrafficEnabled, &G::SetTrafficEnabled, game.TrafficEnabledChanged},
        {LoadConfigOnStartEnabled, game, &G::LoadConfigOnStart, &G::SetLoadConfigOnStart, game.LoadConfigOnStartChanged},
        {VehicleDamageEnabled, game, &G::VehicleDamageEnabled, &G::SetVehicleDamageEnabled, game.VehicleDamageEnabledChanged},
        {CompleteMissionByClickEnabled, game, &G::CompleteMissionByClick, &G::SetCompleteMissionByClick, game.CompleteMissionByClickChanged},
        {HalfResolutionEnabled, game, &G::HalfResolutionEnabled, &G::SetHalfResolutionEnabled, game.HalfResolutionEnabledChanged},
        {VehicleReflectionEnabled, shader, &S::VehicleReflectionEnabled, &S::SetVehicleReflectionEnabled, shader.VehicleReflectionChanged},
        {VehicleMasksEnabled, shader, &S::VehicleMasksEnabled, &S::SetVehicleMasksEnabled, shader.VehicleMasksChanged},
        {VehicleNormalMapEnabled, shader, &S::VehicleNormalMapEnabled, &S::SetVehicleNormalMapEnabled, shader.VehicleNormalMapChanged},
        {VehicleGradientEnabled, shader, &S::VehicleGradientEnabled, &S::SetVehicleGradientEnabled, shader.VehicleGradientChanged},
    };
    // clang-format on
}

void StoreSwitch(SettingsSwitch which, bool on)
{
    // A switch without a row matches nothing and is dropped silently.
    for (const SwitchBinding& binding : SwitchBindings())
        if (binding.Switch == which)
            binding.Set(on);
}

/// The options are in the order of the codes.
void StoreLanguage(int index)
{
    // PT has to stay the last code, as the count is taken from it. With ten codes, index 9 gives
    // the last one and index 10 wraps round to the first.
    constexpr int languageCount = static_cast<int>(LanguageCode::PT) + 1;
    Settings().SetLocale(static_cast<LanguageCode>(index % languageCount));
}
}

void SettingsWindowPresenter::SubscribeEvents()
{
    // The connections move to the new settings before the window is refreshed from them.
    Listen(PlayerManager::SettingsLoaded(), [this] {
        WatchSettings();
        Refresh();
    });
    WatchSettings();

    Listen(View().SwitchChanged, &StoreSwitch);
    Listen(View().WheelControlTypeChanged, [](EnumControlTypeControlWheel type) { Controls().SetTypeControlWheel(type); });
    Listen(View().ThrottleControlTypeChanged,
           [](EnumControlTypeControlThrottle type) { Controls().SetTypeControlThrottle(type); });
    Listen(View().AccelerometerSensitivityChanged,
           [](float sensitivity) { Controls().SetAccelerometerSensitivity(sensitivity); });
    Listen(View().WheelRotateMaxAngleChanged, [](int degrees) { Controls().SetWheelRotateMaxAngle(degrees); });
    // Taking the slider in hand makes the level the player's own, so the next SetValues passes
    // false for `measured` and the note on the row goes away.
    Listen(View().GraphicsQualityChanged, [](int level) {
        Settings().SetGraphicsQualityChosenBy(GraphicsQualityChoice::Player);
        Settings().SetGraphicsQuality(level);
    });
    Listen(View().SwitchLanguageButton().ValueChanged, &StoreLanguage);
    Listen(View().ButtonClicked, [this](SettingsButton button) { OnButtonClicked(button); });
}

void SettingsWindowPresenter::WatchSettings()
{
    // Takes any number of events with differing arguments and connects the same redraw to each.
    // One change redraws every row, which spares a handler for each setting.
    const auto watch = [this](const auto&... events) {
        ((_settingsConnections += events.Connect([this] { SetViewField([this] { SetValues(); }); })), ...);
    };
    // Without this, a second call would leave the connections to the earlier settings standing
    // beside the new ones.
    _settingsConnections.Clear();
    for (const SwitchBinding& binding : SwitchBindings())
        watch(binding.Changed);
    // The language is not watched: it is shown by SetViewFields alone.
    watch(Controls().WheelControlTypeChanged, Controls().ThrottleControlTypeChanged, Controls().AccelerometerSensitivityChanged,
          Controls().WheelRotateMaxAngleChanged, Settings().GraphicsQualityChanged, Settings().GraphicsQualityChosenByChanged);
}

void SettingsWindowPresenter::SetViewFields()
{
    SetValues();
    // Copied before the list is filled. Should filling it report a choice, StoreLanguage would
    // overwrite the setting, while the copy still holds the language to show.
    const LanguageCode locale = Settings().Locale();
    View().SwitchLanguageButton().SetValues(Localization::Instance().GetAvailableLangs());
    View().SwitchLanguageButton().SetValue(static_cast<int>(locale));
}

// Safe to run from a change event of the settings, since the view does not report back what it is
// merely shown.
void SettingsWindowPresenter::SetValues()
{
    using Range = ControlVehicleSettings;
    for (const SwitchBinding& binding : SwitchBindings())
        View().SetSwitch(binding.Switch, binding.IsOn);
    View().SetAccelerometerSensitivity(Controls().AccelerometerSensitivity(), Range::AccelerometerSensitivityMin,
                                       Range::AccelerometerSensitivityMax);
    View().SetWheelRotateMaxAngle(Controls().WheelRotateMaxAngle(), Range::WheelRotateMaxAngleMin, Range::WheelRotateMaxAngleMax,
                                  Range::WheelRotateMaxAngleDelta);
    View().SetWheelControlType(Controls().TypeControlWheel());
    View().SetThrottleControlType(Controls().TypeControlThrottle());
    // The slider ends at the highest preset there is: steps past it would all look the same.
    const Handle<GraphicsQualityManager> quality = GraphicsQualityManager::Instance();
    // Levels count from zero: with three presets the highest is 2, unless QualityLevelMax is lower
    // still. Without a manager the full range is offered.
    const int highest = quality ? std::min(Range::QualityLevelMax, quality->QualityLevelCount() - 1) : Range::QualityLevelMax;
    // A count of zero would make the highest level -1; the lower limit takes its place, so the
    // range never ends below its start.
    View().SetGraphicsQuality(Settings().GraphicsQuality(), Range::QualityLevelMin, std::max(Range::QualityLevelMin, highest),
                              Settings().GraphicsQualityChosenBy() == GraphicsQualityChoice::Measured);
}

void SettingsWindowPresenter::OnButtonClicked(SettingsButton button)
{
    // Has a case for each button and no default, which lets the compiler point out a button added
    // without one.
    switch (button)
    {
    case SettingsButton::ControlSettings: return Post<ControlSettingsButtonClickEvent>();
    case SettingsButton::ResetProgress: return Post<ShowConfirmResetProgressDialogControlEvent>(Model());
    case SettingsButton::ResetTutorial: return Post<ShowConfirmResetTutorialDialogControlEvent>(Model());
    case SettingsButton::StartConversation: return HelpshiftManager::Instance().ShowConversationClick();
    case SettingsButton::ShowFaq: return HelpshiftManager::Instance().ShowFAQClick();
    // Both cloud buttons start the same load; the flag only picks the wording of the refusal
    // during a game.
    case SettingsButton::LinkDevice: return LoadSaveFromCloud(true);
    case SettingsButton::LoadSaveFromCloud: return LoadSaveFromCloud(false);

    case SettingsButton::Campaign: return Post<CampaignButtonClickEvent>();
    case SettingsButton::VisualCardsDebug: return Post<VisualCardsButtonClickEvent>();
    case SettingsButton::UnlockUpgrades: return ProgressCheats::UnlockUpgrades(*Model());
    case SettingsButton::FinishAllMissions: return ProgressCheats::FinishAllMissions(*Model());
    case SettingsButton::GetUpgradeCards: return ProgressCheats::GetUpgradeCards(*Model());
    case SettingsButton::ClearSettings: return PlayerManager::ClearSettings();
    case SettingsButton::ChangeTime:
        if (const auto environment = EnvironmentManager::Instance())
            environment->SetNextTime();
        return;
    // Called without a status, the label loses the line and the colour that an earlier download
    // may have left there.
    case SettingsButton::Save: PlayerManager::SavePlayerState(); return View().UpdateConfigLabel();
    case SettingsButton::UpdateConfig:
        // With a mission active, the back event is posted before the download begins.
        if (PlayerManager::SelectedVehicleSaleInfo()->IsAnyActiveMission())
            Post<BackButtonClickEvent>();
        return LoadConfigAsync(&View(), ConfigManager::GetConfigLink());
    case SettingsButton::UpdateTestConfig: return LoadConfigAsync(&View(), ServiceSettings::Current().TestConfigUrl);
    case SettingsButton::UpdateTranslation: return LoadTranslationAsync(&View());
    }
}

void SettingsWindowPresenter::LoadSaveFromCloud(bool fromLink)
{
    if (GameInfo::IsInGame())
        return Post<WarningMessageEvent>(DialogsKeyBuilder::BuildOnlyInGarageKey(fromLink));
    // The download outlives a closed window, so the callback holds a handle and tests it instead
    // of capturing the presenter. The buttons are updated because the sign-in can change which of
    // the two applies.
    LoadPlayerWithCompare([view = Handle<SettingsWindowView>(&View())] {
        if (view)
            view->UpdateCloudButtons();
    });
}
}
