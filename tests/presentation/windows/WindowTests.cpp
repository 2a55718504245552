#include "control/FsmInfo.h"
#include "control/events/TutorialEvents.h"
#include "core/KestrovLogger.h"
#include "economy/city/City.h"
#include "economy/city/CityState.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/daily/DailyFortuneWheel.h"
#include "economy/player/PlayerDataInfo.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/LogHistory.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/services/Services.h"
#include "platform/services/VideoAds.h"
#include "platform/support/TestContent.h"
#include "presentation/bars/PlayerTopPanelView.h"
#include "presentation/cards/VisualCardsDebugWindowView.h"
#include "presentation/shop/ShopScreen.h"
#include "presentation/windows/LoadingWindowView.h"
#include "presentation/windows/LogoWindowView.h"
#include "presentation/windows/PauseGameWindowView.h"
#include "support/ExpectedErrors.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/widgets/GroupWidgets.h"
#include "ui/kit/widgets/TextWidgets.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Presentation
{
namespace
{
/// Has interstitials too, and answers only when the test does.
struct HeldAds final : IVideoAds
{
    std::string ProviderName() const override { return "Held"; }
    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return true; }
    void Initialize() override {}
    bool IsReady(std::string_view) const override { return Ready; }
    // Keeps the callback instead of calling it. The size of Answers is therefore the number of
    // adverts shown so far, and calling Answers[n] ends the advert with that index, even long
    // after the view that asked for it is gone.
    void Show(std::string_view, std::function<void(VideoResult)> completed) override { Answers.push_back(std::move(completed)); }

    // Read again at every IsReady call, so a test can change it while a panel is on screen.
    bool Ready = true;
    std::vector<std::function<void(VideoResult)>> Answers;
};

// Adds to ShopScreen the states, the tip reader and the tutorial set-up that the tests below
// share.
class Windows : public ShopScreen
{
protected:
    Windows()
    {
        // The four states live in a singleton and are replaced for each test, so an activation
        // made by one test does not reach the next.
        FsmInfo& machines = FsmInfo::Instance();
        for (Ref<State>* state : {&machines.GamePauseDialogEmptyState, &machines.MissionMenuTooltipDialogState,
                                  &machines.GoToGarageUpgradesDialogState, &machines.GamePauseState})
            *state = MakeRef<State>(Return::No);
        // Of the four only this one is made active; the others exist but stay inactive.
        Activate(*machines.GamePauseDialogEmptyState);
    }

    static void Activate(State& state)
    {
        state.SetActiveInHierarchy(true);
        state.Activate();
    }

    // Gives the source string, which is the text key between ampersands and not the translated
    // text, so the expectations do not depend on the language.
    static std::string Tip(const Handle<LoadingWindowView>& window)
    {
        return window->GetComponentInChildren<LocalizedText>()->SourceString();
    }

    // Stands for the next load: the same window is switched off and on, so whatever it kept from
    // the load before is still there to go wrong.
    static void ShowAgain(const Handle<AbstractView>& view)
    {
        view->SetActive(false);
        view->SetActive(true);
    }

    /// So that each try of the tutorials asks for exactly one.
    static bool LeaveOneTutorialStartable(Player& player)
    {
        // Everything is completed first, then one tutorial at a time is reopened. One that cannot
        // start is completed again before the next is tried, so on true exactly one is left open.
        // On false all of them are completed.
        for (const auto& [type, tutorial] : player.Tutorials())
            tutorial->SetIsCompleted(true);
        for (const auto& [type, tutorial] : player.Tutorials())
        {
            tutorial->SetIsCompleted(false);
            if (tutorial->CanStart())
                return true;
            tutorial->SetIsCompleted(true);
        }
        return false;
    }

    // Counts every request posted so far in the test, so callers compare two readings rather than
    // expect a fixed number.
    std::size_t TutorialRequests() const { return Posted<InTutorialControlEvent>().size(); }
};

TEST_F(Windows, TheLogoIsBoundToThePlayerAndLetsGoOfIt)
{
    const auto logo = Show<LogoWindowView>(&CurrentPlayer());
    EXPECT_EQ(logo->Id(), CurrentPlayer().Id());
    EXPECT_EQ(ViewFactory::GetView<LogoWindowView>(RefOf(&CurrentPlayer())), logo);
    EXPECT_TRUE(logo->GetComponentInChildren<Image>()) << "It looks like the first screen";

    // The lookup that follows is made after a tenth of a second of frames, not straight after the
    // call.
    logo->DestroyView(true);
    Run(0.1f);
    EXPECT_FALSE(ViewFactory::GetView<LogoWindowView>(RefOf(&CurrentPlayer())));
}

TEST_F(Windows, ALoadAnnouncesItsAdvertAndSaysWhenItIsOver)
{
    const auto ads = MakeRef<HeldAds>();
    Services::Instance().VideoAds = ads;
    // Holds for any time that is not negative, so the formula itself cannot be what keeps the
    // advert away in the first load.
    CurrentPlayer().GetPlayerDataInfo()->SetInterstitialAdExpression("time_since_last_show >= 0");
    Testing::TestContent content;
    content.Spawn(R"({"GameEngine": true})");
    Run(1.5f);

    // The first load of a run has no location yet, so no advert whatever the formula says.
    const auto window = Show<LoadingWindowView>(&CurrentPlayer());
    // Compares the start of the key alone, because the number of the tip that was picked follows
    // it.
    EXPECT_TRUE(Tip(window).starts_with("&windows.loading.tip_text")) << Tip(window);
    // Longer than the 3.5 s that are enough for an advert further down, so an empty list means
    // that none was asked for, not that it is still to come.
    Run(4.0f);
    EXPECT_TRUE(ads->Answers.empty());

    // Gives the run the location that it lacked; window and formula stay the same, so this is what
    // lets the second load announce an advert.
    content.Spawn(R"({"StaticsRoot": {}})");
    ShowAgain(window);
    EXPECT_EQ(Tip(window), "&windows.loading.show_interstitial_ad&") << "not replaced by an ordinary tip";
    // The announcement is on screen before the advert is asked for: the tip has changed already,
    // and Show is reached somewhere within these 3.5 s.
    Run(3.5f);
    ASSERT_EQ(ads->Answers.size(), 1u);
    // The tip changes inside the callback itself, since no frame runs between this call and the
    // next expectation.
    ads->Answers[0](VideoResult::Finished);
    EXPECT_EQ(Tip(window), "&windows.loading.after_interstitial_ad&");

    // An advert that ends after its window has gone changes nothing.
    Run(1.5f);
    ShowAgain(window);
    Run(3.5f);
    ASSERT_EQ(ads->Answers.size(), 2u);
    window->DestroyView(true);
    Run(0.1f);
    // The callback outlives the window that handed it over. No expectation follows, as the test is
    // that the call comes back without touching the destroyed view.
    ads->Answers[1](VideoResult::Skipped);
}

TEST_F(Windows, ALoadWhoseAdvertFormulaCannotBeReadGoesOnWithoutAnAdvert)
{
    const auto ads = MakeRef<HeldAds>();
    Services::Instance().VideoAds = ads;
    // The comparison has no right-hand side, so it can be neither true nor false.
    CurrentPlayer().GetPlayerDataInfo()->SetInterstitialAdExpression("time_since_last_show >");
    KestrovLogger::SetInstance(MakeRef<RxLogger>("Loading", false)); // The standard one keeps errors only
    Testing::TestContent content;
    content.Spawn(R"({"GameEngine": true})");
    // The location is there from the start, unlike in the test before, so the missing advert is
    // due to the formula.
    content.Spawn(R"({"StaticsRoot": {}})");
    Run(1.5f);

    const Testing::ExpectedErrors expected;
    const auto window = Show<LoadingWindowView>(&CurrentPlayer());
    Run(3.5f);
    EXPECT_TRUE(ads->Answers.empty());
    EXPECT_TRUE(Tip(window).starts_with("&windows.loading.tip_text")) << Tip(window);
    // Read together with the next line: the message was recorded, yet it does not count as an
    // error.
    EXPECT_EQ(expected.Count(), 0u);
    EXPECT_TRUE(expected.Contains("operand is missing"));
    const std::vector<std::string> log = Log::RecentLines();
    EXPECT_TRUE(std::ranges::any_of(log, [](const std::string& line) {
        return line.find("iAdExpression time_since_last_show >, isShowed false") != std::string::npos;
    }));
}

// A load may be over in less than a second: every tip, in every language, says all it has to say from the first frames of a
// load, on its two lines.
TEST_F(Windows, EveryLoadingTipReadsWholeAtOnce)
{
    const auto window = Show<LoadingWindowView>(&CurrentPlayer());
    const auto tip = window->GetComponentInChildren<PageLocalizedText>();
    ASSERT_TRUE(tip);
    Label& label = *tip->GetComponent<Label>();
    // Keeps the loop below from passing with few or no tips to go through.
    ASSERT_GE(LoadingMenuWindowKeyBuilder::GetTipCount(), 8);
    for (const LanguageCode language : EnumValues<LanguageCode>())
    {
        // The language belongs to the whole process, which is why it is set back after the loop.
        Localization::Instance().SetLanguage(language);
        for (int number = 1; number <= LoadingMenuWindowKeyBuilder::GetTipCount(); ++number)
        {
            const std::string key = LoadingMenuWindowKeyBuilder::BuildTipKey(number);
            tip->SetSourceString(key);
            // Well under the second that a short load may last.
            Run(0.3f);
            // The substr call drops the ampersand at both ends: "&windows.loading.tip_text1&" is
            // looked up as "windows.loading.tip_text1".
            EXPECT_EQ(label.Text(), Localization::Instance().GetLangText(key.substr(1, key.size() - 2)))
                << EnumName(language) << " " << key;
            EXPECT_FALSE(label.IsOverflowing() || label.IsTruncated()) << EnumName(language) << " " << key;
        }
    }
    // The loop uses EXPECT, which does not leave the test, so a mismatch does not keep this line
    // from being reached.
    Localization::Instance().SetLanguage(LanguageCode::EN);
}

// A text in two pages shows its first and turns to the next by itself, over and over; the next load starts again on the first.
// A long tip shrinks until it fits its two lines.
TEST_F(Windows, ALoadingTipTurnsItsPagesAndShrinksToFit)
{
    const auto window = Show<LoadingWindowView>(&CurrentPlayer());
    const auto tip = window->GetComponentInChildren<PageLocalizedText>();
    ASSERT_TRUE(tip);
    const Label& label = *tip->GetComponent<Label>();
    tip->SetSourceString("Lost?<page>&windows.loading.tip_text2&");
    Run(0.5f);
    ASSERT_EQ(tip->GetPageCount(), 2);
    EXPECT_EQ(label.Text(), "Lost?");
    // Looked at after 0.5, 2.5, 4.5 and 6.5 s, the tip is on its first, second, first and second
    // page, so the steps of 2 s keep pace with the turning.
    Run(2.0f);
    EXPECT_EQ(label.Text(), "Lost? Follow the arrows on the road, or look at the minimap.");
    Run(2.0f);
    EXPECT_EQ(label.Text(), "Lost?");
    Run(2.0f);
    // Pages count from 0. The window is switched off on the second page, because on the first one
    // a restart could not be told from no restart.
    ASSERT_EQ(tip->GetSelectedPage(), 1);
    ShowAgain(window);
    EXPECT_EQ(tip->GetSelectedPage(), 0) << "a new load";

    // A tip fits at the largest size; four of them together only at a smaller one.
    Label& text = *tip->GetComponent<Label>();
    for (const std::string& source :
         {std::string("&windows.loading.tip_text4&"),
          std::string(
              "&windows.loading.tip_text3& &windows.loading.tip_text4& &windows.loading.tip_text5& &windows.loading.tip_text8&")})
    {
        tip->SetSourceString(source);
        Run(0.5f);
        EXPECT_FALSE(text.IsOverflowing() || text.IsTruncated()) << source;
        // Both sides are conditions that have to agree. The single key has 27 characters, under
        // 30, and must stand at size 24; the four keys with their three spaces have 111 and must
        // stand at another size.
        EXPECT_EQ(text.FontSize() == 24.0f, source.size() < 30) << text.FontSize();
        // The shrinking has a floor, so that even the long text stays readable.
        EXPECT_GE(text.FontSize(), 17.0f);
    }
}

TEST_F(Windows, TheMapFollowsThePacksThatTheCityHasNow)
{
    Player& player = CurrentPlayer();
    // With no tutorial left to start, no request would be posted and the counts below would say
    // nothing.
    ASSERT_TRUE(LeaveOneTutorialStartable(player));
    CityState& city = *player.GetCity()->ActiveState();
    const Ref<IMissionPack> pack = city.MissionPacks().back();
    // Taken out before the window opens, so the window cannot have met the pack while it was being
    // built.
    city.RemoveMissionPack(pack);

    const auto window = Show<PauseGameWindowView>(&player);
    // Read after the window is shown, so requests made by the opening itself are left out.
    const std::size_t requests = TutorialRequests();
    city.AddMissionPack(pack);
    pack->LockedChanged.Raise(pack, false);
    EXPECT_GT(TutorialRequests(), requests) << "a pack added later is watched";

    city.RemoveMissionPack(pack);
    // Read again, as taking the pack out may post a request of its own.
    const std::size_t afterRemoval = TutorialRequests();
    pack->LockedChanged.Raise(pack, true);
    // Had the window still been listening to the pack, this could ask for the completion dialog,
    // which the last expectation rules out for the whole test.
    pack->CanCompleteChanged.Raise(true);
    EXPECT_EQ(TutorialRequests(), afterRemoval) << "a removed pack is no longer watched";
    EXPECT_TRUE(Posted<ShowMissionPackCompleteDialogControlEvent>().empty());
}

TEST_F(Windows, TheMapPaysAnAwardInsideItsOwnAnnouncement)
{
    Player& player = CurrentPlayer();
    // Goes through a copy, because RemoveAward changes the list that the loop would otherwise be
    // walking.
    for (const Ref<IAward>& award : std::vector(player.Awards()))
        player.RemoveAward(award);
    // Shown before the test connects its own listener, so the window hears of an award first and
    // has paid it by the time the listener runs.
    const auto window = Show<PauseGameWindowView>(&player);
    const std::int64_t money = Owned(ItemType::Money);

    std::vector<bool> heardWhilePending;
    const Connection later = player.AwardAdded.Connect(
        [&](const Ref<IAward>& award) { heardWhilePending.push_back(std::ranges::count(player.Awards(), award) > 0); });
    player.AddAward(MakeRef<ItemsAward>(AwardType::None, ItemType::Money, 25));
    EXPECT_EQ(Owned(ItemType::Money), money + 25);
    EXPECT_TRUE(player.Awards().empty());
    // One entry means one announcement, and false means that the award had already left the list
    // when it came.
    EXPECT_EQ(heardWhilePending, std::vector{false}) << "later listeners still hear of it, paid and gone";
}

TEST_F(Windows, TheVisualCardsWindowHoldsACardOfEachLookOnlyWhileItIsThere)
{
    std::size_t looks = 0;
    std::size_t vehiclesWithLooks = 0;
    for (const Ref<VehicleSaleInfo>& vehicle : CurrentPlayer().GetGarage()->VehiclesSaleInfos())
    {
        // The running total before this vehicle. If it has not grown after the categories, the
        // vehicle has no looks and is not expected to get a page.
        const std::size_t before = looks;
        for (const Ref<VehicleUpgradeCategory>& category : vehicle->UpgrageCategories())
            looks += category->Upgrades().size();
        vehiclesWithLooks += looks > before ? 1 : 0;
    }
    // With no looks at all the counts below would match without a single card having been made.
    ASSERT_GT(looks, 0u);
    const std::size_t entities = EntityContainer::Instance().Count();

    const auto window = Show<VisualCardsDebugWindowView>(&CurrentPlayer());
    // One entity for each look and none besides, so the window itself must not add any.
    EXPECT_EQ(EntityContainer::Instance().Count(), entities + looks);
    EXPECT_EQ(window->GetComponentsInChildren<Ui::ViewGroupWidget>().size(), vehiclesWithLooks) << "a page for each vehicle";
    window->DestroyView(true);
    Run(0.1f);
    EXPECT_EQ(EntityContainer::Instance().Count(), entities) << "its cards leave with it";
}

// With no advert service, the notice that says so stands only as long as it takes to read it.
TEST_F(Windows, TheWheelIsSpunAfterItsAdvertEvenWhenThePanelHasGone)
{
    AdvertisementsManager::Instance().Start();
    DailyFortuneWheel& wheel = *CurrentPlayer().FortuneWheel();
    const auto panel = Show<PlayerTopPanelView>(&CurrentPlayer());
    const int spins = wheel.AvailableCount();
    ASSERT_GT(spins, 0);

    Click(panel, "WheelButton");
    Run(1.0f);
    // The panel goes while the spin is still to come: it is not taken after 1 s, but it is by 2.5
    // s. The spin must therefore not depend on the panel being alive.
    panel->DestroyView(true);
    EXPECT_EQ(wheel.AvailableCount(), spins);
    Run(1.5f);
    EXPECT_EQ(wheel.AvailableCount(), spins - 1);
}

TEST_F(Windows, TheWatchAdButtonSaysWhyItCannotSpinAndSpinsOnlyForAVideoThatWasWatched)
{
    const auto ads = MakeRef<HeldAds>();
    ads->Ready = false;
    Services::Instance().VideoAds = ads;
    AdvertisementsManager::Instance().Start();
    DailyFortuneWheel& wheel = *CurrentPlayer().FortuneWheel();
    const auto panel = Show<PlayerTopPanelView>(&CurrentPlayer());
    const IButton& button = panel->AdvertisementButton();
    const int spins = wheel.AvailableCount();
    // One spin may be spent by the videos, and at least one has to be left for the loop that
    // empties the wheel.
    ASSERT_GT(spins, 1);
    // Returns the message posted by this click, or an empty string if there was none. Comparing
    // the counts keeps a warning from an earlier click from being taken for a new one.
    const auto clickAndHear = [&] {
        const std::size_t warnings = Posted<WarningMessageEvent>().size();
        Click(panel, "WheelButton");
        Run(0.5f);
        const auto posted = Posted<WarningMessageEvent>();
        return posted.size() == warnings ? std::string() : posted.back()->Message;
    };

    EXPECT_FALSE(button.IsValid());
    // IsValid is false here and at the end of the test, and IsPrepare tells the two reasons apart:
    // false while no video is ready, true when a video is ready but no spins are left.
    EXPECT_FALSE(button.IsPrepare());
    EXPECT_EQ(clickAndHear(), "No video is available right now.");
    EXPECT_TRUE(ads->Answers.empty());

    ads->Ready = true;
    // Gives the panel time to notice that a video has become ready; the button is not asked before
    // that.
    Run(1.5f);
    EXPECT_TRUE(button.IsValid());
    // The second value is the total drop since the count was first read, not the price of one
    // round.
    for (const auto& [answer, spent] : {std::pair(VideoResult::Failed, 0), {VideoResult::Skipped, 1}})
    {
        EXPECT_EQ(clickAndHear(), "");
        ASSERT_FALSE(ads->Answers.empty());
        // The last callback belongs to the click just made; those of earlier rounds stay in the
        // list.
        ads->Answers.back()(answer);
        Run(1.5f);
        EXPECT_EQ(wheel.AvailableCount(), spins - spent) << static_cast<int>(answer);
    }

    // Spends the rest through the wheel itself, without the button or an advert, so that lack of
    // spins is the one reason left.
    while (wheel.AvailableCount() > 0)
        wheel.CanSpin()->Execute(true);
    Run(1.5f);
    EXPECT_FALSE(button.IsValid());
    EXPECT_TRUE(button.IsPrepare());
    EXPECT_EQ(clickAndHear(), "No spins are left. Come back a little later.");
}
}
}
