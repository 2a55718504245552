/*
 * Drives the ad, purchase, support desk and developer services with local doubles, and checks them
 * through results, awards, events and log lines. The fixture starts a game with its own purchase
 * list; a test then puts its double in place before the first call that needs it. Time moves when
 * a test passes seconds through the frame loop, so delays and timeouts can be checked exactly.
 * Results of video shows gather in one list, in order of arrival.
 */
#include "core/KestrovLogger.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/analytics/Analytics.h"
#include "economy/support/TinyConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Strings.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameLoop.h"
#include "platform/services/Services.h"
#include "platform/services/SupportDesk.h"
#include "platform/support/LoopbackServer.h"
#include "support/ExpectedErrors.h"
#include "world/engine/services/AdvertisementsManager.h"
#include "world/engine/services/DeveloperOptions.h"
#include "world/engine/services/HelpshiftManager.h"
#include "world/engine/services/IAPManager.h"
#include "world/engine/services/TestStore.h"

#include <gmock/gmock.h>

namespace Autoryn::World
{
namespace
{
using namespace Economy;
using testing::ElementsAre;

class ServiceTest : public TinyConfigTest
{
protected:
    ServiceTest()
    {
        // Written before Start, so that the game loads a pack called "gems5" in place of
        // "shop.gems5".
        _content.Write("config/purchases.json", Replace(_document["purchases"].Dump(), "shop.gems5", "gems5"));
        IAPManager::Instance();
        Start();
    }

    ~ServiceTest() override { PlayerManager::Destroy(); }

    static void Pass(float seconds) { FrameLoop::Instance().RunFor(seconds); }
    static AdvertisementsManager& Ads() { return AdvertisementsManager::Instance(); }

    // The subscription is kept in the fixture, so answers that come long after this call are still
    // recorded. A request that is turned down adds nothing to the list.
    void Show(bool isInterstitial)
    {
        _subscriptions +=
            Ads().ShowVideoAds(isInterstitial).Subscribe([this](AdsShowResult result) { _results.push_back(result); });
    }

    std::vector<AdsShowResult> _results;
    // Declared after the results and therefore destroyed first, so no answer can reach a list that
    // is already gone.
    Connections _subscriptions;
};

/// Has every kind of video, and answers only when the test does.
struct SilentAds final : IVideoAds
{
    std::string ProviderName() const override { return "Silent"; }
    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return true; }
    void Initialize() override {}
    bool IsReady(std::string_view) const override { return true; }

    void Show(std::string_view, std::function<void(VideoResult)> completed) override
    {
        // Fail throws, so a broken show leaves no answer behind.
        if (IsBroken)
            Fail("no video");
        // Answers are stored in the order of the shows, so a test can reply to an older one by its
        // index.
        Answers.push_back(std::move(completed));
    }

    bool IsBroken = false;
    std::vector<std::function<void(VideoResult)>> Answers;
};

/// Keeps the name and the parameters of every analytics event, as "Name Key=Value ...".
struct EventLines final : IAnalyticsPlatform
{
    // Parameters that are not strings are left out, and the others keep their order, as in
    // "ShowAdsStarted Mission=video ProductId=silent".
    void SendEvent(AnalyticEvent& event) override
    {
        std::string line = event.EventName;
        for (const AnalyticParameter& parameter : event.Parameters)
            if (parameter.ParameterType() == AnalyticParameterType::String)
                line += " " + parameter.Key + "=" + parameter.StringValue();
        Lines.push_back(line);
    }

    std::vector<std::string> Lines;
};

TEST_F(ServiceTest, TheLocalServiceShowsOneRewardedVideoAtATimeAndNoInterstitials)
{
    Ads().Start();
    Pass(1.3f);
    EXPECT_TRUE(Ads().IsReady());
    // The local service has no interstitials, so nothing starts and no result is recorded, as the
    // lists below confirm.
    Show(true);
    EXPECT_FALSE(Ads().IsShowing());

    // The second request comes while the first video plays and is dropped: a single InProgress is
    // recorded. The video is still running after 1.5 seconds and has finished after 2.5.
    Show(false);
    Show(false);
    Pass(1.5f);
    EXPECT_FALSE(Ads().IsReady());
    EXPECT_THAT(_results, ElementsAre(AdsShowResult::InProgress));
    Pass(1.0f);
    EXPECT_THAT(_results, ElementsAre(AdsShowResult::InProgress, AdsShowResult::Finished));
    EXPECT_TRUE(Ads().IsReady());
}

TEST_F(ServiceTest, AShowThatIsNeverAnsweredFailsAtTheNextKeyAndItsLateAnswerIsIgnored)
{
    const auto service = MakeRef<SilentAds>();
    // Replaces the local service before the first show, so that the test alone decides when a
    // video ends.
    Services::Instance().VideoAds = service;
    const auto events = MakeRef<EventLines>();
    Analytics::Platforms() = {events};
    const auto music = _content
                           .Spawn(R"({"GameEngine": true, "AudioSource": {},
                                      "SoundManager": {"MusicSource": ".", "EngineSource": ".", "AudioSource": ".", "SkidAudio": "."}})")
                           ->GetComponent<AudioSource>();
    Show(true);
    // The sound goes off as soon as the show is requested, before the service has been asked for a
    // video.
    EXPECT_TRUE(music->Mute);
    Pass(2.9f);
    // An interstitial is held back for about three seconds: the service has not been asked after
    // 2.9, while the broken show further down has failed by 3.1.
    EXPECT_TRUE(service->Answers.empty());
    Pass(10.0f);
    // Almost 13 seconds without an answer do not end the show by themselves; it takes a key press.
    EXPECT_TRUE(Ads().IsShowing());
    Input::InjectKey(Key::Space, true);
    Input::InjectKey(Key::Space, false);
    Pass(0.1f);
    EXPECT_THAT(_results, ElementsAre(AdsShowResult::InProgress, AdsShowResult::Failed));
    EXPECT_FALSE(music->Mute);

    Show(false);
    // This answers the show that has already failed. It must neither end the new show nor add a
    // result or an analytics event. A rewarded video is passed to the service at once, so its own
    // answer is already there at index 1.
    service->Answers.at(0)(VideoResult::Finished);
    EXPECT_TRUE(Ads().IsShowing());
    service->Answers.at(1)(VideoResult::Skipped);
    EXPECT_EQ(_results.back(), AdsShowResult::Skipped);
    EXPECT_THAT(events->Lines, ElementsAre("ShowAdsStarted Mission=video ProductId=silent",
                                           "ShowAdsFinished Id=Failed Mission=video ProductId=silent",
                                           "ShowAdsStarted Mission=rewardedVideo ProductId=silent",
                                           "ShowAdsFinished Id=Skipped Mission=rewardedVideo ProductId=silent"));

    const Testing::ExpectedErrors errors;
    service->IsBroken = true;
    Show(true);
    // Long enough to get past the interstitial's delay, so that the service is called and throws.
    Pass(3.1f);
    EXPECT_EQ(_results.back(), AdsShowResult::Failed);
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_FALSE(music->Mute) << "A show that throws ends as one that fails";
}

TEST_F(ServiceTest, PacksAreSoldOnlyByTheTestStore)
{
    const auto pack = Model<ItemsIAPGamePurchase>("gems5");
    std::vector<PurchaseResult> failures;
    _subscriptions +=
        pack->IAPPurchaseFailed.Connect([&](const Ref<IGamePurchase>&, PurchaseResult result) { failures.push_back(result); });
    IAPManager& store = IAPManager::Instance();
    // No test store is configured yet, so the pack has no price, and buying it fails with
    // InvalidProductId.
    store.Initialize();
    pack->Purchase();
    EXPECT_EQ(pack->Price, "");
    store.InitiatePurchase("nothing");
    EXPECT_TRUE(GameEventSystem::Instance().EventQueue().HasEvent<WarningMessageEvent>());

    // Counted after the failed attempts, so the one extra award can come only from the purchase in
    // the test store.
    const size_t awards = CurrentPlayer().Awards().size();
    TestPurchasingModule::Configure();
    store.Initialize();
    EXPECT_EQ(pack->Price, "4.99$");
    pack->Purchase();
    EXPECT_EQ(CurrentPlayer().Awards().size(), awards + 1);

    const Testing::ExpectedErrors errors;
    // Reports failures directly to the manager: reason 4 arrives as UserCancelled, 6 and 9 as
    // Unknown. With the first InvalidProductId that makes the four entries expected below; the
    // successful purchase adds none.
    for (const int reason : {4, 6, 9})
        store.OnPurchaseFailed(*store.GetProductById("com.kestrov.autoryn.gems5"), static_cast<PurchaseFailureReason>(reason));
    EXPECT_THAT(failures, ElementsAre(PurchaseResult::InvalidProductId, PurchaseResult::UserCancelled, PurchaseResult::Unknown,
                                      PurchaseResult::Unknown));
}

TEST_F(ServiceTest, APaidPackThatTheGameDoesNotKnowWaitsUntilItDoes)
{
    const Testing::ExpectedErrors errors;
    TestPurchasingModule::Configure();
    IAPManager::Instance().Initialize();
    // The payment goes through in the test store, but the game's configuration has no such pack,
    // so an error is logged and the purchase stays open.
    IAPManager::Instance().InitiatePurchase("gems10");
    EXPECT_TRUE(errors.Contains("unknown product id gems10"));

    // The new configuration renames the pack to "gems10", which gives the open purchase something
    // to be matched with.
    ConfigHelper::Apply(ConfigManager::LoadConfigFromJson(Replace(_document.Dump(), "shop.gems5", "gems10")));
    const size_t awards = CurrentPlayer().Awards().size();
    // Initialized twice on purpose: the first call hands out the waiting purchase, and the second
    // must not do so again, so the count grows by 1 and not by 2.
    IAPManager::Instance().Initialize();
    IAPManager::Instance().Initialize();
    EXPECT_EQ(CurrentPlayer().Awards().size(), awards + 1);
}

TEST_F(ServiceTest, TheSupportDeskFollowsTheLanguageAndIsToldWhoAsks)
{
    const auto desk = As<LocalSupportDesk>(Services::Instance().SupportDesk);
    // Started before the language changes, because the desk is expected to follow each change made
    // from here on.
    HelpshiftManager::Instance().Start();
    PlayerManager::ClearSettings();
    PlayerManager::Settings()->SetLocale(LanguageCode::PT);
    EXPECT_EQ(desk->Language, "pt");
    DeveloperOptions::Current().SwitchLanguage();
    EXPECT_EQ(desk->Language, "en");

    HelpshiftManager::Instance().ShowFAQClick();
    EXPECT_TRUE(desk->Metadata.Has("config_version"));
    // The player's details are sent as JSON text inside a string, so they are parsed before the
    // check.
    EXPECT_TRUE(Json::Parse(desk->Metadata.GetString("player_metadata")).IsObject());
    EXPECT_FALSE(desk->Metadata.Has("social_id"));
}

TEST_F(ServiceTest, ADeveloperCanLoadAConfigurationFromALink)
{
    struct Lines final : Core::IKestrovLogger
    {
        void Write(LogLevel, std::string_view message, const Object*) const override { Written.emplace_back(message); }
        // Mutable because the logger interface declares Write as const.
        mutable std::vector<std::string> Written;
    };
    const auto lines = MakeRef<Lines>();
    Core::KestrovLogger::SetInstance(lines);

    Testing::LoopbackServer server;
    // Held as a reference to the object itself, so the wait below ends when another configuration
    // takes its place, even one with equal contents.
    const Ref<Config> before = ConfigHelper::LastSuccessConfig();
    DeveloperOptions::Current().LoadConfig(
        server.Serve("/config.json", {_document.Dump(), {{"Last-Modified", "Fri, 01 Jan 2100 00:00:00 GMT"}}}));
    EXPECT_TRUE(Testing::PumpUntil([&] { return ConfigHelper::LastSuccessConfig() != before; }));
    // Detached before the lines are counted, so that later log output does not end up in this
    // test's list.
    Core::KestrovLogger::SetInstance(nullptr);
    // The served document still says "shop.gems5", the id that the fixture changed to "gems5" for
    // the running game, so finding it shows which configuration is in force.
    EXPECT_TRUE(Model("shop.gems5"));
    EXPECT_EQ(std::ranges::count(lines->Written, "New config applied"), 1);
}
}
}
