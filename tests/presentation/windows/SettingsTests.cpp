/*
 * Drives the settings window through its controls and checks the player's settings, and also the
 * other way round, from changed settings to the controls. The fixture shows one window for the
 * current player and runs a local server that stands in for downloads. Many checks follow a change
 * directly without running a frame, because controls and settings must update each other at once.
 * Downloads take real time and are waited for with PumpUntil until the busy sign goes off. The
 * remaining tests cover the quality table, the cloud buttons and the progress cheats.
 */
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/persistence/DataContainers.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/settings/ProjectSettings.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/Localization.h"
#include "platform/canvas/CanvasSystem.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/controls/Slider.h"
#include "platform/canvas/controls/Toggle.h"
#include "platform/render/Quality.h"
#include "platform/services/ServiceSettings.h"
#include "platform/support/LoopbackServer.h"
#include "presentation/settings/ProgressCheats.h"
#include "presentation/settings/QualityDescription.h"
#include "presentation/settings/SettingsDownloads.h"
#include "presentation/settings/SettingsWindowView.h"
#include "presentation/shop/ShopScreen.h"
#include "support/ExpectedErrors.h"
#include "ui/kit/controls/SettingsControls.h"

namespace Autoryn::Presentation
{
namespace
{
class SettingsWindow : public ShopScreen
{
protected:
    // Asks the manager again on each call. ClearSettings replaces the settings object, so a
    // reference kept across it would not point at the current settings.
    static GameSettings& Settings() { return *PlayerManager::Settings(); }
    static ControlVehicleSettings& Controls() { return *Settings().GetControlVehicleSettings(); }

    /// The first such component on or below the object of that name.
    template <class T>
    T& Find(std::string_view name) const
    {
        // Inactive objects are searched too, because pages, notes and signs that are hidden at the
        // moment are looked up as well. The first object with the name wins, so names used here
        // should be unique in the window. Fail has to leave by an exception, as there is no
        // reference to return.
        for (const Handle<Transform>& object : _view->GetComponentsInChildren<Transform>(Search::IncludeInactive))
            if (object->GetObject().Name() == name)
                return *object->GetComponentInChildren<T>(Search::IncludeInactive);
        Fail("No object {}", name);
    }

    // Looks at the sign's own switch, so the answer does not depend on whether its parents are
    // visible.
    bool IsBusy() const { return Find<Transform>("Busy").GetObject().IsActiveSelf(); }

    // Initialised after the ShopScreen part of the fixture, so the current player is there to be
    // shown.
    Handle<SettingsWindowView> _view = Show<SettingsWindowView>(RefOf(&CurrentPlayer()));
    Testing::LoopbackServer _server;
};

TEST_F(SettingsWindow, ControlsWriteTheSettings)
{
    Find<Toggle>("Music").SetOn(false);
    Find<Slider>("Quality").SetValue(5.0f);
    // The button works with positions in its list of languages; position 4 is German here. The
    // window's texts must change with it at once, which the check for "Grafikqualität" proves.
    _view->SwitchLanguageButton().SetValue(4);
    EXPECT_FALSE(Settings().MusicEnabled());
    EXPECT_TRUE(Settings().SoundEnabled());
    EXPECT_EQ(Settings().GraphicsQuality(), 5);
    EXPECT_EQ(Settings().Locale(), LanguageCode::DE);
    EXPECT_NE(Texts(_view).find("Grafikqualität"), std::string::npos);

    // The steering controls are on this page. It needs a moment to appear, otherwise the check
    // that "Sensitivity" is inactive would say nothing about the steering mode.
    _view->SetViewState(SettingsWindowViewState::Control);
    Run(0.5f);
    Find<Toggle>("SteerByWheel").SetOn(true);
    Find<Toggle>("DriveByButtons").SetOn(true);
    EXPECT_EQ(Controls().TypeControlWheel(), EnumControlTypeControlWheel::Rotate);
    EXPECT_EQ(Controls().TypeControlThrottle(), EnumControlTypeControlThrottle::ForwardBackward);
    EXPECT_FALSE(Find<Slider>("Sensitivity").IsActiveAndEnabled());
    EXPECT_EQ(Find<Slider>("WheelAngle").Value(), 5.0f);
    // The slider holds positions and not degrees: position 3 writes 540 to the settings.
    Find<Slider>("WheelAngle").SetValue(3.0f);
    EXPECT_EQ(Controls().WheelRotateMaxAngle(), 540);
}

TEST_F(SettingsWindow, TheQualitySliderEndsAtTheHighestPreset)
{
    Slider& quality = Find<Slider>("Quality");
    // Before the visuals are loaded there are no presets to count, so the slider ends at the fixed
    // upper limit.
    EXPECT_EQ(quality.MaxValue(), static_cast<float>(ControlVehicleSettings::QualityLevelMax));

    // The game's presets: three levels.
    Instantiate(Resources::RequireTemplate("Prefabs/Visuals"));
    Settings().SetGraphicsQuality(1);
    EXPECT_EQ(quality.Value(), 1.0f);
    EXPECT_EQ(quality.MinValue(), 0.0f);
    EXPECT_EQ(quality.MaxValue(), 2.0f);
    // Three presets are levels 0 to 2. A value of 6 is held at the slider's end, and the setting
    // receives the held value 2, not 6.
    quality.SetValue(6.0f);
    EXPECT_EQ(Settings().GraphicsQuality(), 2);
}

TEST_F(SettingsWindow, TheQualityRowSaysWhenTheGameChoseTheLevelAndAMoveOfTheSliderMakesItThePlayers)
{
    const Label& note = Find<Label>("MeasuredNote");
    EXPECT_FALSE(note.IsActiveAndEnabled());
    // The note depends on who chose the level, not on the level itself, which stays as it was.
    Settings().SetGraphicsQualityChosenBy(GraphicsQualityChoice::Measured);
    EXPECT_TRUE(note.IsActiveAndEnabled());
    EXPECT_EQ(note.Text(), "Chosen for this device");
    // The note is already visible and has to follow the language without being shown again.
    Settings().SetLocale(LanguageCode::FR);
    EXPECT_EQ(note.Text(), "Choisie pour votre appareil");

    // Moving the slider writes two things, the level and the player as the one who chose it. The
    // second hides the note.
    Find<Slider>("Quality").SetValue(1.0f);
    EXPECT_EQ(Settings().GraphicsQuality(), 1);
    EXPECT_EQ(Settings().GraphicsQualityChosenBy(), GraphicsQualityChoice::Player);
    EXPECT_FALSE(note.IsActiveAndEnabled());
}

// Held at either end, the quality's handle shows a table that reaches over the groups on either side, and it lies over them.
TEST_F(SettingsWindow, TheQualityTooltipLiesOverTheGroupsBesideIt)
{
    Instantiate(Resources::RequireTemplate("Prefabs/Visuals"));
    Slider& quality = Find<Slider>("Quality");
    const RectTransform& tooltip = Find<RectTransform>("Tooltip");
    // Nobody holds the handle in this test, so the tooltip is switched on by hand.
    tooltip.GetObject().SetActive(true);
    for (const auto& [value, beside] : {std::pair(quality.MinValue(), "SoundGroup"), {quality.MaxValue(), "SupportGroup"}})
    {
        SCOPED_TRACE(beside);
        quality.SetValue(value);
        Run(0.2f);
        // The slider has just moved its handle and the tooltip with it. The layout is brought up
        // to date before the corners are read, so that they belong to the new place.
        CanvasSystem::Instance().UpdateLayout();
        const auto over = tooltip.WorldCorners();
        const auto under = Find<RectTransform>(beside).WorldCorners();
        // Finds the strip that both rectangles share. With a tooltip from 100 to 300 and a group
        // from 250 to 500 it runs from 250 to 300, wide enough for the required 8, and the point
        // tested lies at x = 275.
        const float left = std::max(over[0].x, under[0].x);
        const float right = std::min(over[2].x, under[2].x);
        ASSERT_LT(left + 8.0f, right) << "the table reaches over the group";
        // Half way up the tooltip and in the middle of the shared strip, so the point is inside
        // the tooltip and away from its edges.
        const Vector2 point((left + right) / 2.0f, (over[0].y + over[2].y) / 2.0f);
        const Handle<SceneObject> hit = CanvasSystem::Instance().Raycast(point).Target;
        ASSERT_TRUE(hit);
        // The topmost hit may be the tooltip itself or something inside it, such as a label. A hit
        // on the group means that the group is drawn over the table.
        EXPECT_TRUE(hit->GetTransform().IsChildOf(tooltip.GetTransform()) || hit == &tooltip.GetObject()) << hit->Path();
    }
}

// Shadows are rated by kind times resolution, on 0 to 6; the engine's shadows are of the hard kind, 1.
TEST_F(SettingsWindow, TheQualityTableRatesShadowsByKindAndResolution)
{
    const std::pair<int, QualitySettingsParameterValue> shadows[] = {
        {0, QualitySettingsParameterValue::Disabled},  {512, QualitySettingsParameterValue::VeryLow},
        {1024, QualitySettingsParameterValue::Low},    {2048, QualitySettingsParameterValue::Medium},
        {4096, QualitySettingsParameterValue::Medium}, // 3 of 6 is half way, which goes to the even level
    };
    QualitySettings& engine = Quality::Current();
    for (const auto& [mapSize, expected] : shadows)
    {
        // A size of 0 stands for shadows switched off. The map size is then set to 512, the same
        // as in the next case, so the switch alone makes the difference between Disabled and
        // VeryLow.
        engine.Shadows = mapSize > 0;
        engine.ShadowMapSize = std::max(mapSize, 512);
        const auto rows = DescribeCurrentQuality();
        // Guards the access to rows[1] below; the shadows are the second of five rows.
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[1].LabelData.SourceString,
                  SettingsKeyBuilder::BuildQualitySliderTooltipLabelKey(QualitySettingsParameter::Shadows));
        EXPECT_EQ(rows[1].ValueData.SourceString, SettingsKeyBuilder::BuildQualitySliderTooltipValueKey(expected)) << mapSize;
    }
}

TEST_F(SettingsWindow, ShowingASettingNeverChangesIt)
{
    // Neither has a position of its own on its control.
    Controls().SetTypeControlThrottle(EnumControlTypeControlThrottle::Manual);
    Controls().SetWheelRotateMaxAngle(500);
    // To show a value, a control moves to one of its positions. If it reported that move as the
    // player's, 500 could be overwritten with the angle of a position, such as 540.
    EXPECT_EQ(Controls().TypeControlThrottle(), EnumControlTypeControlThrottle::Manual);
    EXPECT_EQ(Controls().WheelRotateMaxAngle(), 500);
}

TEST_F(SettingsWindow, FollowsReplacedSettingsAndCatchesUpAfterHiding)
{
    // Holds on to the old settings, so they still exist after ClearSettings and a window that kept
    // listening to them would show it here.
    const Ref<GameSettings> old = PlayerManager::Settings();
    old->SetSoundEnabled(false);
    EXPECT_FALSE(Find<Toggle>("Sound").IsOn());
    // The new settings start with sound on. The toggle must turn back on by itself, which proves
    // that the window has moved to the new object.
    PlayerManager::ClearSettings();
    EXPECT_TRUE(Find<Toggle>("Sound").IsOn());

    int saves = 0;
    // The connection is kept in a variable so that it lasts until the end of the test.
    const Connection saving = PlayerManager::SaveRequested().Connect([&] { ++saves; });
    // Hiding the window asks for exactly one save.
    _view->SetActive(false);
    EXPECT_EQ(saves, 1);
    // Changed while the window is hidden; the toggle has to be right as soon as the window
    // returns.
    Settings().SetMusicEnabled(false);
    _view->SetActive(true);
    EXPECT_FALSE(Find<Toggle>("Music").IsOn());
}

TEST_F(SettingsWindow, ADownloadedConfigurationIsAppliedAndKept)
{
    Config changed = *ConfigHelper::LastSuccessConfig();
    changed.system->front().hs_show_faq = "no";
    std::string text;
    ASSERT_TRUE(JsonSerializer::TrySerialize(changed, text, false));
    // The button is there before the download, so its absence afterwards comes from the new
    // configuration.
    EXPECT_TRUE(Find<SimpleButton>("ShowFaqButton").IsActive());

    LoadConfigAsync(_view, _server.Serve("/config", {.Body = text}));
    ASSERT_TRUE(Testing::PumpUntil([&] { return !IsBusy(); }));
    EXPECT_TRUE(Find<Label>("Config").Text().ends_with("\nSuccess"));
    EXPECT_FALSE(Find<SimpleButton>("ShowFaqButton").IsActive());
    // The stored file must equal the served text character for character.
    EXPECT_EQ(ReadFile(ConfigManager::ConfigContainer()->FullPath), text);
}

TEST_F(SettingsWindow, AnUnreadableConfigurationIsReportedAndChangesNothing)
{
    // Declared first so that it covers the whole load, whose failure reports errors on purpose.
    const Testing::ExpectedErrors errors;
    const Ref<Config> before = ConfigHelper::LastSuccessConfig();
    LoadConfigAsync(_view, _server.Serve("/config", {.Body = "<html>"}));
    // The busy sign must be up as soon as the call returns. If it came later, the wait below would
    // end before the load had begun.
    EXPECT_TRUE(IsBusy());
    ASSERT_TRUE(Testing::PumpUntil([&] { return !IsBusy(); }));
    EXPECT_NE(Find<Label>("Config").Text().find("\nError: "), std::string::npos);
    EXPECT_EQ(ConfigHelper::LastSuccessConfig(), before);
}

TEST_F(SettingsWindow, DownloadedTranslationsShowAndAreKept)
{
    // LoadTranslationAsync takes its address from the project settings, unlike LoadConfigAsync,
    // which is given one. It has to be set before the call.
    ProjectSettings::Instance().DISTRIBUTION_DELTA_TRANSLATION_LINK =
        _server.Serve("/texts", {.Body = R"([{"KEY": "windows.settings.music", "EN": "Tunes"}])"});
    LoadTranslationAsync(_view);
    ASSERT_TRUE(Testing::PumpUntil([&] { return !IsBusy(); }));
    // The served text holds a single key. It must replace that label in the open window and also
    // reach the stored file, so that it outlasts this run.
    EXPECT_NE(Texts(_view).find("Tunes"), std::string::npos);
    EXPECT_NE(ReadFile(Localization::DeltaLanguagesContainer()->FullPath).find("Tunes"), std::string::npos);
}

TEST_F(SettingsWindow, TheCloudWithoutASignInEndsInOneWarning)
{
    int completions = 0;
    // Both loads start before a frame runs. Together they must end in one completion and one
    // warning, not two of each.
    LoadPlayerWithCompare([&] { ++completions; });
    LoadPlayerWithCompare([&] { ++completions; });
    Run(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Posted<DestroyDialogControlEvent>().size(), 2u); // For the second load, and for the warning
    ASSERT_EQ(Posted<ShowWarningDialogControlEvent>().size(), 1u);
    EXPECT_EQ(Posted<ShowWarningDialogControlEvent>()[0]->ViewState, WarningDialogViewState::NotAuthenticated);
}

TEST_F(SettingsWindow, ACloudStoreReachedWithoutTlsIsWarnedOfBesideTheCloudButtons)
{
    CloudStoreSettings& store = ServiceSettings::Current().CloudStore;
    // The scheme is recognised in capitals too, and a server on the same machine is warned about
    // like another.
    for (const auto& [endpoint, isWarned] :
         {std::pair{"", false}, std::pair{"https://store.example.org", false}, std::pair{"HTTP://127.0.0.1:9000", true}})
    {
        store.Endpoint = endpoint;
        // The endpoint is assigned directly to the service settings, so the window has to be told
        // to look at it again.
        _view->UpdateCloudButtons();
        Run(0.1f);
        EXPECT_EQ(Find<Transform>("CloudWarning").GetObject().IsActiveInHierarchy(), isWarned) << endpoint;
        EXPECT_EQ(Texts(_view).find("reached without encryption") != std::string::npos, isWarned) << endpoint;
    }
}

TEST_F(SettingsWindow, CheatsReachEverythingAndCostNothing)
{
    Player& player = CurrentPlayer();
    // Read before both cheats and compared after them: upgrades must not take their price, and
    // finished missions must not leave a payment in the inventory.
    const std::int64_t money = Owned(ItemType::Money);
    ProgressCheats::UnlockUpgrades(player);
    ProgressCheats::FinishAllMissions(player);
    EXPECT_EQ(Owned(ItemType::Money), money);
    for (const Ref<VehicleSaleInfo>& vehicle : player.GetGarage()->VehiclesSaleInfos())
        EXPECT_EQ(vehicle->GetComponentUpgradedCount(), vehicle->GetComponentMaxUpgradedCount()) << vehicle->Id();
    EXPECT_TRUE(std::ranges::all_of(player.GetCampaign()->Missions(), &IMission::IsFinished));
}
}
}
