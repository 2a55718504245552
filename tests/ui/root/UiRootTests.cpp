/*
 * Exercises the UI root in a spawned scene: window switching, the back key, fades, loadings,
 * shader keywords, density scaling, icon lookup, suitcase offers and request events. Most tests
 * drive a manager through the root, let some frames run, and then read the scene or count the
 * events waiting in the global queue. The root scene has one fixture, while the suitcase and
 * request tests build on a player of the tiny configuration. Event counts are cumulative within a
 * test where nothing takes the events off, so later expectations include earlier posts.
 */
#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "control/events/GameFlowEvents.h"
#include "control/machine/State.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/LoadEvents.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleKind.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/items/ItemType.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/settings/GameSettings.h"
#include "economy/support/TinyConfig.h"
#include "platform/base/Error.h"
#include "platform/canvas/CanvasFixture.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/input/Screen.h"
#include "platform/render/PropertyBlock.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "platform/services/Services.h"
#include "support/ExpectedErrors.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/controls/SettingsControls.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/core/Windows.h"
#include "ui/root/managers/DialogManager.h"
#include "ui/root/managers/DpiManager.h"
#include "ui/root/managers/FadeManager.h"
#include "ui/root/managers/LoadManager.h"
#include "ui/root/services/ServiceScreens.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Ui
{
namespace
{
using namespace Economy;
using namespace Control;

// Builds one scene for all root tests, with stub windows in place of real menus. Windows A and B
// name the same dialog parent and C names its own, so a test can tell a switch that keeps the
// dialog parent from one that changes it.
class Root : public Testing::CanvasFixture
{
protected:
    Root()
    {
        // Windows, dialog parents and sheets start inactive, so whatever a test finds shown was
        // shown by that test. In the UiRoot block the paths "." point at the scene's own root
        // object, where LoadManager also sits. Each size widget has "Height" off, and the two
        // scale widgets sit at the ends of the match range: 0 goes by width, 1 by height.
        Show(
            R"("/A": {"active": false, "BaseWindowWidget": {"WidgetPrefabLink": "@ui/root/Logo", "WindowDialogManager": "Shared"}},
                "/B": {"active": false, "BaseWindowWidget": {"WindowDialogManager": "Shared"}},
                "/C": {"active": false, "BaseWindowWidget": {"WindowDialogManager": "Own"}},
                "/Dialogs": {"DialogManager": true, "/Shared": {"active": false, "DialogWindow": true}, "/Own": {"active": false, "DialogWindow": true}},
                "/Sized": {"Row": {}, "/Box": {"DpiSizeWidget": {"BaseSize": [100, 100], "Height": false}}},
                "/Physical": {"Row": {}, "/Box": {"PhysicalDpiSizeWidget": {"BaseSize": [100, 100], "Height": false}}},
                "/ByWidth": {"rect": "10 10", "CustomDpiScaleWidget": {"MatchWidthOrHeight": 0}},
                "/ByHeight": {"rect": "10 10", "CustomDpiScaleWidget": {"MatchWidthOrHeight": 1}},
                "/Fade": "ui/root/Fade",
                "/Help": {"base": "ui/root/HelpPage", "active": false},
                "/Report": {"base": "ui/root/BugReportSheet", "active": false},
                "LoadManager": true, "DpiManager": true,
                "UiRoot": {"Canvas": ".", "CanvasScaler": ".", "LoadManager": ".", "FadeManager": "Fade", "DialogManager": "Dialogs",
                           "Windows": {"LogoMenu": "A", "GarageMenu": "B", "HudMenu": "C"}})");
    }

    // Asks for activity in the whole hierarchy, so an object under an inactive parent counts as
    // hidden. The path must exist, since the result of the lookup is dereferenced unchecked.
    bool IsShown(std::string_view path) const { return _root->Find(path)->IsActiveInHierarchy(); }

    // Counts the events of one type still waiting in the queue, not those since the last call. A
    // second fade in the same test therefore gives 2, not 1.
    template <class T>
    static int Posted()
    {
        return GameEventSystem::Instance().EventQueue().Count<T>();
    }

    static void PressBack()
    {
        // Press and release are both injected before a frame runs, so one call stands for a single
        // tap. The frames that follow give the views time to react before the test looks at them.
        Input::InjectKey(Key::Escape, true);
        Input::InjectKey(Key::Escape, false);
        Frames(3);
    }
};

Routine Breaking()
{
    // The yield comes first, so the loading has already reported progress when the failure arrives
    // on the next resumption.
    co_yield 0.5f;
    Fail("A step has failed");
}

TEST_F(Root, ShowsOneWindowAndLeavesASharedDialogParentAlone)
{
    UiRoot& root = UiRoot::Instance();
    root.ShowWindow(WindowType::LogoMenu);
    int changes = 0;
    // Connected after the first window is shown, so the activation of the shared parent by that
    // window is not counted. Any later flicker, off and on again, would add to the count even if
    // the parent ended up active.
    const Connection counting = Get<DialogWindow>("Dialogs/Shared").ActiveChanged.Connect([&] { ++changes; });

    root.CurrentShownWindow()->DestroyWindowView();
    Frames();
    // Destroying the view of the window on screen does not empty it at once: the child is still
    // there a frame later. It goes when another window takes over, which the next check confirms.
    EXPECT_EQ(Get<Transform>("A").ChildCount(), 1);
    root.ShowWindow(WindowType::GarageMenu);
    Frames();
    EXPECT_EQ(Get<Transform>("A").ChildCount(), 0);
    EXPECT_EQ(std::tuple(IsShown("A"), IsShown("B"), changes), std::tuple(false, true, 0));

    root.ShowWindow(WindowType::HudMenu);
    // GarageMenu to HudMenu changes the dialog parent from Shared to Own, so here the old one must
    // go dark and the manager must point at the new one.
    EXPECT_EQ(std::tuple(IsShown("Dialogs/Shared"), IsShown("Dialogs/Own")), std::tuple(false, true));
    EXPECT_EQ(&root.DialogsManager().CurrentManager(), &Get<DialogWindow>("Dialogs/Own"));
}

TEST_F(Root, BackKeyReachesOnlyTheTopmostView)
{
    std::optional<bool> sent;
    Get<BugReportSheet>("Report").Show("Loading failed", [&](bool wasSent) { sent = wasSent; });
    // Help is shown after the report, yet the report takes the first press. Report stands after
    // Help in the layout, so the order of showing does not decide who is topmost.
    Get<HelpPage>("Help").Show(false);
    PressBack();
    // The optional tells two cases apart: empty would mean the callback never ran, while false
    // means the sheet closed without sending.
    EXPECT_EQ(sent, false);
    EXPECT_TRUE(IsShown("Help"));
    PressBack();
    EXPECT_FALSE(IsShown("Help"));
}

TEST_F(Root, BackKeyClosesAnOpenListBeforeTheViewThatHoldsIt)
{
    Get<HelpPage>("Help").Show(false);
    // The list is spawned as a child of the help page, so both could answer the same press. The
    // first press may close just the list, and the page must wait for the second.
    const Handle<SceneObject> menu =
        _content.Spawn(R"({"base": "ui/theme/Dropdown", "DropDownButton": {"Dropdown": "."}})", {.Parent = _root->Find("Help")});
    menu->GetComponent<DropDownButton>()->SetValues({"English", "Deutsch"});
    Dropdown& list = *menu->GetComponent<Dropdown>();
    list.Show();
    Frames();
    PressBack();
    EXPECT_FALSE(list.IsExpanded());
    EXPECT_TRUE(IsShown("Help"));
    PressBack();
    EXPECT_FALSE(IsShown("Help"));
}

TEST_F(Root, FadeRunsWhilePausedAndWaitsForTheUpdate)
{
    FadeManager& fade = UiRoot::Instance().GetFadeManager();
    // With the time scale at zero, a fade that counted scaled time would never finish. It has to
    // end between frame 48 and frame 53.
    FrameTime::SetScale(0.0f);
    fade.FadeOut(1.0f, 1.0f);
    Frames(48);
    EXPECT_TRUE(fade.InFade());
    Frames(5);
    EXPECT_EQ(std::tuple(fade.InFade(), Posted<FadeOutControlEvent>()), std::tuple(false, 1));

    fade.SetConfigLoaded(ConfigStatus::Updating);
    fade.FadeOut(1.0f, 1.0f);
    UiRoot::Instance().DownloadingProgress.SetValue(42);
    // 200 frames are about four times what the first fade needed, so the fade is being held by the
    // update and not by its own length. The percent label meanwhile shows the value set on the
    // root.
    Frames(200);
    EXPECT_EQ(Get<Label>("Fade/Progress/Percent").Text(), "42%");
    fade.SetConfigLoaded(ConfigStatus::Success);
    Frames(45);
    // Success does not end the fade at once: the result is on show first, and the second event is
    // checked only after 50 more frames.
    EXPECT_TRUE(IsShown("Fade/Progress/Result"));
    Frames(50);
    EXPECT_EQ(Posted<FadeOutControlEvent>(), 2);
}

TEST_F(Root, ShaderKeywordsFollowOnlyTheLoadedSettings)
{
    const auto reflections = [] {
        // Both keywords are read together, because exactly one of them should be set; a pair of
        // equal values would show that one was not cleared.
        return std::pair(GlobalShaderKeywords().Has("REFLECTIONS_ON"), GlobalShaderKeywords().Has("REFLECTIONS_OFF"));
    };
    const auto first = MakeRef<GameSettings>();
    first->GetShaderSettings()->SetVehicleReflectionEnabled(false);
    PlayerManager::SettingsLoaded().Raise(first, nullptr);
    EXPECT_EQ(reflections(), std::pair(false, true));
    first->GetShaderSettings()->SetVehicleReflectionEnabled(true);
    EXPECT_EQ(reflections(), std::pair(true, false));

    const auto second = first->Clone();
    second->GetShaderSettings()->SetVehicleReflectionEnabled(false);
    // The event carries the new settings first and the replaced ones second, which lets a listener
    // let go of the old object.
    PlayerManager::SettingsLoaded().Raise(second, first);
    // The old settings already hold true, so they are set to false first to make the following
    // true a real change. Were they still listened to, the pair would end as (true, false).
    first->GetShaderSettings()->SetVehicleReflectionEnabled(false);
    first->GetShaderSettings()->SetVehicleReflectionEnabled(true);
    EXPECT_EQ(reflections(), std::pair(false, true));
}

Routine Slow()
{
    // Reports 0, 0.1 and so on up to 0.9 over ten steps, long enough for three frames to leave it
    // unfinished.
    for (int frame = 0; frame < 10; ++frame)
        co_yield 0.1f * static_cast<float>(frame);
}

TEST_F(Root, ANewLoadingStopsTheOneThatRuns)
{
    LoadManager& loader = UiRoot::Instance().GetLoadManager();
    loader.StartLoading(Slow());
    Frames(3);
    loader.StartLoading(Slow());
    Frames(30);
    // Two starts but one end: the loading that was replaced posts no end event, and 30 frames are
    // enough for the second to finish.
    EXPECT_EQ(std::pair(Posted<UILoadStartEvent>(), Posted<UILoadEndEvent>()), std::pair(2, 1));
}

TEST_F(Root, LoadingEndsEvenWhenAStepThrows)
{
    const Testing::ExpectedErrors errors;
    LoadManager& loader = UiRoot::Instance().GetLoadManager();
    loader.StartLoading(Breaking());
    Frames(2);
    EXPECT_EQ(Posted<UILoadEndEvent>(), 1);

    // There is no garage to take a vehicle from, so the second of its three steps throws.
    float progress = 0.0f;
    // The watcher keeps the latest progress alone, as the test cares where the bar stops and not
    // how it got there.
    const Connection watching =
        GameEventSystem::Instance().EventQueue().GameEventAdded.Connect([&](const Ref<IGameEvent>& event) {
            if (const auto report = As<UILoadProgressEvent>(event))
                progress = report->Progress;
        });
    _content.Write("config/cars.json", "broken");
    loader.RestartGame(true);
    Frames(40);
    // The end count is 2 because the event of the first failed loading is still in the queue.
    // Progress of 1 shows that a failed step does not leave the bar short.
    EXPECT_EQ(std::tuple(progress, Posted<UILoadEndEvent>()), std::tuple(1.0f, 2));
}

TEST_F(Root, ARestartFillsTheBarInThreeEqualSharesWhateverTheirCost)
{
    std::vector<float> progress;
    const Connection watching =
        GameEventSystem::Instance().EventQueue().GameEventAdded.Connect([&](const Ref<IGameEvent>& event) {
            if (const auto report = As<UILoadProgressEvent>(event))
                progress.push_back(report->Progress);
        });
    UiRoot::Instance().GetLoadManager().RestartGame(false);
    Frames(60);
    // Asserted, not expected, since the checks below index the list and read its last entry.
    ASSERT_EQ(Posted<UILoadEndEvent>(), 1);

    // The advert's wait gives 0 and 1, the empty step 1, and the release of memory creeps on from there.
    ASSERT_GE(progress.size(), 4u);
    // With three equal shares, the wait's 0 gives 0, its 1 gives 1/3, and the empty step's 1 gives
    // 2/3. The fourth report and those after it belong to the last step.
    for (int share = 0; share < 3; ++share)
        EXPECT_NEAR(progress[share], static_cast<float>(share) / 3.0f, 1e-6f) << share;
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

/// Shows a video that never ends.
struct EndlessAds final : IVideoAds
{
    // Claims to be ready for any placement and drops the callback passed to Show, so no result
    // arrives and the advert stays on screen.
    std::string ProviderName() const override { return "Endless"; }
    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return true; }
    void Initialize() override {}
    bool IsReady(std::string_view) const override { return true; }
    void Show(std::string_view, std::function<void(VideoResult)>) override {}
};

TEST_F(Root, AnAdvertOnScreenHoldsALoadingForFiveSecondsAtMost)
{
    LoadManager& loader = UiRoot::Instance().GetLoadManager();
    const auto secondsToRestart = [&] {
        // The count is taken before the restart and compared by change, so the helper can be
        // called again while older end events remain queued. The limit of 1000 frames keeps a
        // loading that hangs from hanging the test too.
        const int ended = Posted<UILoadEndEvent>();
        loader.RestartGame(false);
        int frames = 0;
        for (; Posted<UILoadEndEvent>() == ended && frames < 1000; ++frames)
            Frames();
        return static_cast<float>(frames) * FrameSeconds;
    };
    EXPECT_LT(secondsToRestart(), 1.0f);

    Services::Instance().VideoAds = MakeRef<EndlessAds>();
    World::AdvertisementsManager& ads = World::AdvertisementsManager::Instance();
    const Connection showing = ads.ShowVideoAds(false).Subscribe([](World::AdsShowResult) {});
    ASSERT_TRUE(ads.IsShowing());
    const float seconds = secondsToRestart();
    // The restart alone takes under a second, so five seconds of waiting plus that share must land
    // between 5 and 6. The advert is still showing afterwards: the loading went on without it
    // being closed.
    EXPECT_GT(seconds, 5.0f);
    EXPECT_LT(seconds, 6.0f);
    EXPECT_TRUE(ads.IsShowing());
}

TEST(Icons, AreNamedAfterTheirKeyAndFallBackInTurn)
{
    using namespace SpriteManager;
    const auto name = [](const Ref<Sprite>& sprite) { return sprite ? sprite->Name : std::string("none"); };
    // Upgrade icons try kind and vehicle part in lower case, then the kind alone when that name
    // has no sprite. Mission rewards go by tenths: 0.35 lies in the fourth and gives 4, while 1.0
    // stays at 10. Counter keys lose their "&" signs and their case, and an unknown one gives no
    // sprite. An unknown character falls back to the second argument.
    const std::pair<Ref<Sprite>, std::string> lookups[] = {
        {GetItemIconSprite(ItemType::Money), "object_icon_money"},
        {GetUpgradeIconSprite(UpgradeType::Wheels, "Bruno_Wheels_Classic"), "upgrade_icon_wheels_bruno_wheels_classic"},
        {GetUpgradeIconSprite(UpgradeType::Wheels, "bruno_none_such"), "upgrade_icon_wheels"},
        {GetUpgradeIconSprite(UpgradeType::Wheels), "upgrade_icon_wheels"},
        {GetMissionRewardIconSprite(0.05f), "missionReward_icon_1"},
        {GetMissionRewardIconSprite(0.35f), "missionReward_icon_4"},
        {GetMissionRewardIconSprite(1.0f), "missionReward_icon_10"},
        {GetCounterImageByKeyValue("&StAr&"), "star_icon"},
        {GetCounterImageByKeyValue("key"), "key_icon"},
        {GetCounterImageByKeyValue("&coin&"), "none"},
        {GetImageByStatusMessageKind(StatusMessageKind::MissionTime), "time_icon"},
        {GetCharacterBrif("nobody", "Teacher"), "character_brif_teacher"},
    };
    for (const auto& [sprite, expected] : lookups)
        EXPECT_EQ(name(sprite), expected);
}

TEST_F(Root, DpiWidgetsFollowTheDensity)
{
    // A function and not a value, so the density is read afresh after the window size changes. At
    // 326 it gives 100, the base size.
    const auto expected = [] { return 100.0f * DpiManager::Instance()->CurrentDpi() / 326.0f; };
    EXPECT_NEAR(AreaOf("Sized/Box").Width, expected(), 0.01f);
    EXPECT_NEAR(AreaOf("Sized/Box").Height, 100.0f, 0.01f);
    Screen::SetWindowSize(1024, 768);
    Frames(3);
    EXPECT_NEAR(AreaOf("Sized/Box").Width, expected(), 0.01f);

    // Against the screen of 1280x720 at the base density: by physical width, by width and by height in pixels.
    const float canvasScale = DpiManager::GetCanvasScaleFactor();
    // At density 326 and canvas scale 1 the box would be 80 wide, from 1024 / 1280. Under the same
    // assumption the scales below would be 0.8 by width and about 1.067 by height; dividing by the
    // canvas scale takes out what the canvas already applies.
    EXPECT_NEAR(AreaOf("Physical/Box").Width,
                100.0f * canvasScale * (1024.0f / DpiManager::Instance()->CurrentDpi()) / (1280.0f / 326.0f), 0.01f);
    EXPECT_NEAR(Get<Transform>("ByWidth").LocalScale().x, 1024.0f / 1280.0f / canvasScale, 0.001f);
    EXPECT_NEAR(Get<Transform>("ByHeight").LocalScale().y, 768.0f / 720.0f / canvasScale, 0.001f);
}
}
}

namespace Autoryn::Ui
{
namespace
{
using namespace Economy;
using namespace Control;

/// The root's dialog window over a player of the tiny configuration.
class SuitcaseOffers : public TinyConfigTest
{
protected:
    SuitcaseOffers()
    {
        _content.Spawn(R"({"base": "ui/theme/Canvas", "/Dialogs": {"DialogManager": true}})");
        // Member initialisers run before this body, so the state already exists and events are
        // already being recorded.
        FsmInfo::Instance().GarageDialogEmptyState = _garageDialogEmpty;
    }

    // Picks the suitcase offers out of the recorded events, in the order they were posted.
    std::vector<Ref<IEntity>> Offered() const
    {
        std::vector<Ref<IEntity>> suitcases;
        for (const Ref<IGameEvent>& event : _events)
            if (const auto offer = As<ShowSuitcaseDialogControlEvent>(event))
                suitcases.push_back(offer->Model);
        return suitcases;
    }

    static Ref<Suitcase> NewSuitcase()
    {
        return MakeRef<Suitcase>(AwardType::MissionAward, SuitcaseType::DailyMission, std::vector<Ref<ICard>>(), 0, 0);
    }

    const Ref<State> _garageDialogEmpty = MakeRef<State>(Return::No);
    // Keeps every event posted since construction, including ones that are later taken off the
    // queue. It is declared before the connection that fills it, so it is built first and
    // destroyed last.
    std::vector<Ref<IGameEvent>> _events;
    const Connection _posts = GameEventSystem::Instance().EventQueue().GameEventAdded.Connect(
        [this](const Ref<IGameEvent>& event) { _events.push_back(event); });
};

TEST_F(SuitcaseOffers, ANewSuitcaseIsOfferedAtOnceAndTheFirstUnopenedOneWheneverNoDialogIsUp)
{
    Player& player = Start();
    const Ref<Suitcase> first = NewSuitcase();
    const Ref<Suitcase> second = NewSuitcase();
    player.AddSuitcase(first);
    player.AddSuitcase(second);
    EXPECT_EQ(Offered(), (std::vector<Ref<IEntity>>{first, second}));

    first->Use();
    // Activating the state stands for the moment no dialog is up. The first suitcase has been
    // used, so the third offer must be the second suitcase again.
    _garageDialogEmpty->Activate();
    EXPECT_EQ(Offered().size(), 3u);
    EXPECT_EQ(Offered().back(), second);

    int saves = 0;
    // Connected just before the removal, so saves asked for by the earlier steps are left out of
    // the count.
    const Connection counting = PlayerManager::SaveRequested().Connect([&] { ++saves; });
    player.RemoveSuitcase(first);
    EXPECT_EQ(saves, 1) << "An opened suitcase is saved at once";
}
/// The root over a player of the tiny configuration.
class Requests : public TinyConfigTest
{
protected:
    Requests() { _content.Spawn(R"({"UiRoot": {}})"); }
};

TEST_F(Requests, ResettingTheTutorialsAndQuittingAreDoneAndTakenOffTheQueue)
{
    Player& player = Start();
    // With no tutorials the loops below would pass without checking anything.
    ASSERT_FALSE(player.Tutorials().empty());
    for (const auto& [type, tutorial] : player.Tutorials())
        tutorial->SetIsCompleted(true);
    GameEventSystem::Post<ResetTutorialEvent>();
    // Read without running a frame, so the request has to be carried out during the post itself.
    // Completing every tutorial beforehand is what makes the reset visible.
    for (const auto& [type, tutorial] : player.Tutorials())
        EXPECT_FALSE(tutorial->IsCompleted()) << EnumName(type);
    EXPECT_FALSE(FrameLoop::Instance().IsQuitRequested());

    GameEventSystem::Post<ApplicationQuitEvent>();
    EXPECT_TRUE(FrameLoop::Instance().IsQuitRequested());
    EXPECT_EQ(GameEventSystem::Instance().EventQueue().Count<IGameEvent>(), 0);
}
}
}
