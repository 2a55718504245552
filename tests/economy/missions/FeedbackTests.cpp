/*
 * Checks what the economy tells the outside world: messages and sounds for the player, events for
 * analytics, and notifications planned for later. The fixture tests call Begin, hook recorders
 * into shared signals or services, drive jobs, health or purchases, and then compare what was
 * recorded, often including its order. The notification tests install their service and system
 * before Begin. The analytics tests swap in their platform after it, so nothing that Begin itself
 * sends is in their lists. The last test needs no town and feeds a NotificationPlan directly.
 */
#include "economy/missions/SmallTown.h"

#include "economy/city/NotificationSystem.h"
#include "economy/city/StatusMessageManager.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/commands/ConversionCommand.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleUpgrade.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/store/MoneyPurchase.h"
#include "economy/player/store/PurchaseService.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/analytics/AnalyticEvent.h"
#include "economy/settings/analytics/Analytics.h"
#include "economy/settings/texts/Localization.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Format.h"
#include "platform/base/Stream.h"
#include "platform/services/Notifications.h"
#include "platform/services/Services.h"
#include "support/ExpectedErrors.h"

namespace Autoryn::Economy
{
namespace
{
using Feedback = SmallTown;
using enum GameNotificationType;

// Keeps a copy of each event in the order sent, so a test can read the whole list after the calls
// that caused it.
struct RecordingPlatform : IAnalyticsPlatform
{
    void SendEvent(AnalyticEvent& event) override { Events.push_back(event); }

    // Reads only the newest event and needs at least one, as back() on an empty vector is
    // undefined. A key the event lacks gives the text "missing", so a test can expect the absence
    // of a parameter in the same way as a value.
    AnalyticValue Last(std::string_view key) const
    {
        const auto& parameters = Events.back().Parameters;
        const auto found = std::ranges::find(parameters, key, &AnalyticParameter::Key);
        return found != parameters.end() ? found->Value : AnalyticValue("missing");
    }

    std::vector<AnalyticEvent> Events;
};

// Pending is keyed by the notification's id. Sending an id again replaces its entry, so the size
// counts distinct ids, and begin() is the lowest id rather than the earliest date.
struct RecordingNotifications : INotifications
{
    void Send(const Notification& notification) override { Pending[notification.Id] = notification; }
    bool IsPending(int id) const override { return Pending.contains(id); }
    void Cancel(int id) override { Pending.erase(id); }
    void CancelAll() override { Pending.clear(); }

    std::map<int, Notification> Pending;
};

// Knows one product and answers nullopt for any other id, which gives the tests a purchase with a
// price and one without. Starting a purchase does nothing here, so the test itself calls
// CompletePurchase or FailPurchase.
struct OneProductStore final : PurchaseService
{
    std::optional<ProductMetadata> FindProduct(const std::string& productId) const override
    {
        if (productId != "com.town.gems5")
            return std::nullopt;
        return ProductMetadata{
            .PriceText = "4.99 EUR", .Price = Decimal::FromDouble(4.99), .CurrencyCode = "EUR", .TransactionId = "t1"};
    }
    void InitiatePurchase(const std::string&) override {}
};

// Turns a local time in 2024 into UTC, the form in which dates both enter the plan and are
// compared with its result.
DateTime Local(int month, int day, int hour, int minute = 0, int second = 0)
{
    return DateTime(2024, month, day, hour, minute, second, DateTimeKind::Local).ToUniversalTime();
}
}

TEST_F(Feedback, EachTimeWarningComesOnceAlsoAcrossANewConfiguration)
{
    Begin();
    std::vector<std::string> warnings;
    _connections += GameEventSystem::Instance().EventQueue().GameEventAdded.Connect([&](const Ref<IGameEvent>& event) {
        if (const auto status = As<MissionStatusMessageEvent>(event))
            warnings.push_back(fmt::format("{} {}", status->MessageType, status->MissionType));
    });
    Start(Job<ComplexMission>("car", 3));
    // The ticks add up to 29, 30, 31 and 54 seconds. Four ticks give two warnings, so one that
    // repeated on each tick past its mark would lengthen the list.
    for (const float seconds : {29.0f, 1.0f, 1.0f, 23.0f})
        Tick(seconds);
    EXPECT_EQ(warnings, (std::vector<std::string>{"half Pizza", "hurry Pizza"}));

    // Runs the first tour out of time, because a car that is still on a job can't start the second
    // one.
    Tick(100);
    Start(Job<ComplexMission>("car", 3));
    // The configuration is applied again in the middle of the tour. If that left a second listener
    // behind, the half-time warning would come twice and the count would be 4 instead of 3.
    ConfigHelper::Apply(_config);
    Tick(30);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings.back(), "half Pizza");
}

TEST_F(Feedback, JobsCountTheirProgressAloudAndGarbageSaysWhatItWantsForLonger)
{
    Begin();
    using Shown = std::pair<std::string, float>;
    std::vector<Shown> shown;
    _connections += GameEventSystem::Instance().EventQueue().GameEventAdded.Connect([&](const Ref<IGameEvent>& event) {
        // Finish events are left out even when they are messages too, so the list holds only what
        // the jobs say while they start and run.
        if (const auto message = As<ShowMessageEvent>(event); message && !Is<MissionFinishEvent>(event))
            shown.emplace_back(message->Message, message->Duration());
    });
    // Builds the expected entry from the same localized text and from the duration that a plain
    // message with that text has, so the test depends on neither the wording nor the reading time.
    const auto text = [](const char* key, int64_t count, int64_t total) {
        const std::string message = Format(Localization::Instance().GetLangText(key), count, total);
        return Shown(message, ShowMessageEvent(message).Duration());
    };

    const auto garbage = Job<GarbageMission>("truck", 4);
    Start(garbage);
    garbage->PutItemToVehicle(_city->GetGarbage().at(0));
    garbage->PutItemsToDestination(_city->GetItemsByOwner(garbage->Vehicle()));
    garbage->CanCancel()->Execute(true);
    const auto tour = Job<ComplexMission>("car", 3);
    Start(tour);
    Tick(1);
    tour->Missions().at(0)->CanFinish()->Execute(true);
    Tick(1);
    // Only the text is taken from the first entry, because the garbage job's opening message has
    // its own duration of 3 seconds. The two progress messages keep the duration that follows from
    // their text.
    EXPECT_EQ(shown, (std::vector<Shown>{{text("mission.garbage.start", 4, 0).first, 3.0f},
                                         text("mission.garbage.progress", 1, 4),
                                         text("mission.pizza.progress", 1, 3)}));
}

TEST_F(Feedback, DamageNeverCriesTheSameWayTwice)
{
    Begin();
    _game->Sounds.clear();
    for (int hit = 1; hit <= 8; ++hit)
        Select("car")->SetHealth(1 - 0.1f * static_cast<float>(hit));
    // Health falls from 0.9 to 0.2 in eight hits, one sound for each. Without this check an empty
    // list would pass the next one.
    EXPECT_EQ(_game->Sounds.size(), 8u);
    // adjacent_find compares neighbours only: a sound may come back later, but not twice in a row.
    EXPECT_EQ(std::ranges::adjacent_find(_game->Sounds), _game->Sounds.end());
}

TEST_F(Feedback, HealthMessagesCountThePointsLostAndThoseMendedOnAJob)
{
    Begin();
    std::vector<std::string> messages;
    _connections += GameEventSystem::Instance().EventQueue().GameEventAdded.Connect([&](const Ref<IGameEvent>& event) {
        if (const auto warning = As<WarningMessageEvent>(event))
            messages.push_back(warning->Message);
    });
    const Ref<VehicleSaleInfo> car = Select("car");
    car->SetHealth(0.99995f); // Half a point of 10,000
    // Mending before a job has started gives no message, so the list still has only the "0" from
    // the loss before it.
    car->SetHealth(1);
    Start(Job<IMission>("car", 0), false);
    car->SetHealth(0.5f);
    car->SetHealth(0.75f);
    car->SetHealth(0.74995f); // Too little to move the points either way, but each says which way it went
    car->SetHealth(0.75f);
    // In the main menu even the loss of 5000 points that follows stays silent, which is why five
    // messages are expected and not six.
    SetStatus(GameStatus::MainMenu);
    car->SetHealth(0.25f);
    const std::string icon = R"( <sprite="ItemType" name="HealthPoint">)";
    // With 10,000 points for full health, 1 to 0.5 reads -5000 and 0.5 to 0.75 reads +2500. A gain
    // starts with a space and a plus sign, a loss doesn't, and that alone tells the last two
    // entries apart.
    EXPECT_EQ(messages, (std::vector{"0" + icon, "-5000" + icon, " +2500" + icon, "0" + icon, " +0" + icon}));
}

TEST_F(Feedback, AStatusLevelPicksTheLowestRowAtOrAboveIt)
{
    Begin();
    StatusMessageManager manager;
    // The rows are out of order, and two share the level 0.25, where the first one listed wins.
    // The VehicleHealth row at 0.3 would be the exact match for the first level tried if kinds
    // were not kept apart.
    manager.SetMessageInfos({{"Collision", "0.5", "bad"},
                             {"Collision", "0.1", "worst"},
                             {"Collision", "0.25", "worse"},
                             {"VehicleHealth", "0.3", "other"},
                             {"Collision", "0.25", "later"}});
    std::vector<std::string> posted;
    _connections += GameEventSystem::Instance().EventQueue().GameEventAdded.Connect([&](const Ref<IGameEvent>& event) {
        if (const auto status = As<StatusMessageEvent>(event))
            posted.push_back(status->MessageType);
    });
    // 0.3 picks the row at 0.5, and the same level again posts nothing. 0.25 picks its own row,
    // 0.05 goes up to the row at 0.1, and 0.6 lies above each Collision row, so nothing is posted.
    for (const auto& [level, posts] : {std::pair(0.3f, true), {0.3f, false}, {0.25f, true}, {0.05f, true}, {0.6f, false}})
        EXPECT_EQ(manager.SetLevel(StatusMessageKind::Collision, level), posts) << level;
    // After a reset the manager posts again even for the row it posted last, so "worst" stands
    // twice at the end of the list.
    manager.ResetMessage(StatusMessageKind::Collision);
    EXPECT_TRUE(manager.SetLevel(StatusMessageKind::Collision, 0.1f));
    EXPECT_EQ(posted, (std::vector<std::string>{"bad", "worse", "worst", "worst"}));
}

TEST_F(Feedback, AnalyticsFollowMissionsAndTheCurrentSettings)
{
    Begin();
    const auto platform = MakeRef<RecordingPlatform>();
    Analytics::Platforms() = {platform};
    int saves = 0;
    _connections += PlayerManager::SaveRequested().Connect([&] { ++saves; });

    const auto job = Job<IMission>("truck", 0);
    // Asking for a truck job moves the selection from the car to the truck, and the event for that
    // change names the vehicle selected before.
    EXPECT_EQ(platform->Last("BeforeVehicleId"), AnalyticValue("car"));
    Start(job);
    job->CanCancel()->Execute(true);
    EXPECT_EQ(platform->Events.back().EventName, "MissionFinished");
    EXPECT_EQ(platform->Last("Completed"), AnalyticValue(false));
    // The change of vehicle, the start and the cancel together ask for a single save.
    EXPECT_EQ(saves, 1);

    PlayerManager::ClearSettings();
    const Ref<GameSettings> replaced = PlayerManager::Settings();
    PlayerManager::ClearSettings();
    PlayerManager::Settings()->MusicEnabledChanged.Raise(false);
    // Raised after the signal of the current settings on purpose: if analytics still listened to
    // the replaced object, the last event would read Music:True.
    replaced->MusicEnabledChanged.Raise(true);
    EXPECT_EQ(platform->Last("Id"), AnalyticValue("Music:False"));
}

TEST_F(Feedback, AnalyticsReportUpgradesAndPurchasesButNeverMoney)
{
    // Added before Begin, so that the store already offers this purchase when the test looks it
    // up.
    _config->purchases->push_back(
        {.purchase_id = "coins", .purchase_type = "Money", .spending_expr = "7", .incoming_expr = "100"});
    Begin();
    const auto platform = MakeRef<RecordingPlatform>();
    Analytics::Platforms() = {platform};

    VehicleComponent& engine = *Select("car")->Components().at(0);
    // Adds exactly the cards still needed for the next level, without which the upgrade command
    // could be refused.
    engine.Upgradable().AddCards(engine.Upgradable().RemainToNextLevel());
    engine.CanUpgrade()->Execute(true);
    ASSERT_EQ(platform->Events.size(), 1u);
    EXPECT_EQ(platform->Events.back().EventName, "VehicleCategoryUpgraded");
    EXPECT_EQ(platform->Last("UpgradeLevel"), AnalyticValue(int64_t{2}));

    platform->Events.clear();
    _player->Inventory()->Add(ItemType::Crystal, 7);
    _player->GetGameStore()->MoneyPurchases().at(0)->CanPurchase()->Execute(true);
    // Two events: the completed purchase and the 7 crystals spent, as a negative quantity. Neither
    // the crystals put into the inventory by hand nor the 100 money received is reported.
    ASSERT_EQ(platform->Events.size(), 2u);
    EXPECT_EQ(platform->Events.front().EventName, "PurchaseCompleted");
    EXPECT_EQ(platform->Last("ItemType"), AnalyticValue("Crystal"));
    EXPECT_EQ(platform->Last("Quantity"), AnalyticValue(int64_t{-7}));
}

TEST_F(Feedback, AnalyticsStaySilentWithoutTwoVehiclesAnInstallOrAnythingButMoney)
{
    Begin();
    const auto platform = MakeRef<RecordingPlatform>();
    Analytics::Platforms() = {platform};
    int saves = 0;
    _connections += PlayerManager::SaveRequested().Connect([&] { ++saves; });
    Garage& garage = *_player->GetGarage();
    const Ref<VehicleSaleInfo> car = garage.SelectedVehicleInfo();
    _game->Sounds.clear();

    // The signals are raised by hand to reach cases that play doesn't offer here. A selection
    // change with no vehicle on one side, a part taken off, a conversion of money into money and
    // level 1 must leave no event, sound or save.
    garage.VehicleInfoSelectionChanged.Raise(nullptr, car); // The garage itself never lets go of its selection
    garage.VehicleInfoSelectionChanged.Raise(car, nullptr);
    const Ref<VehicleUpgrade> paint = car->UpgrageCategories().at(0)->Upgrades().at(0);
    paint->EnabledChanged.Raise(false);
    ConversionCommand::ConversionCommandApplied().Raise(MakeRef<ItemQuantity>(ItemType::Money, 5),
                                                        MakeRef<ItemQuantity>(ItemType::Money, 5));
    _player->LevelChanged.Raise(1);
    EXPECT_TRUE(platform->Events.empty());
    EXPECT_TRUE(_game->Sounds.empty());
    EXPECT_EQ(saves, 0);

    // Fitting the part and reaching level 2 ask for two saves between them, but only the fitting
    // is an analytics event.
    paint->EnabledChanged.Raise(true);
    _player->LevelChanged.Raise(2);
    ASSERT_EQ(platform->Events.size(), 1u);
    EXPECT_EQ(platform->Events.back().EventName, "UpgradeInstalled");
    EXPECT_TRUE(_game->Sounds.empty()) << "only the garage's categories view fits with a sound";
    EXPECT_EQ(saves, 2);
}

TEST_F(Feedback, ACrystalPackCountsItsPriceAndIsReportedByTheLastPartOfItsId)
{
    // The second id ends in a dot and is unknown to the store. Its short name is still "gems9",
    // while the ProductId parameter keeps the dot.
    for (const char* id : {"com.town.gems5", "com.town.gems9."})
        _config->purchases->push_back({.purchase_id = id, .purchase_type = "IAP", .spending_expr = "0", .incoming_expr = "50"});
    PurchaseService::Install(MakeRef<OneProductStore>());
    Begin();
    const auto platform = MakeRef<RecordingPlatform>();
    Analytics::Platforms() = {platform};
    int saves = 0;
    _connections += PlayerManager::SaveRequested().Connect([&] { ++saves; });
    const auto known = EntityContainer::Instance().GetModelById<ItemsIAPGamePurchase>("com.town.gems5");
    const auto unknown = EntityContainer::Instance().GetModelById<ItemsIAPGamePurchase>("com.town.gems9.");
    _game->Sounds.clear();

    known->CompletePurchase();
    unknown->CompletePurchase();
    // Only the pack with a known price adds to the money spent. The other still completes: it
    // brings its 50 crystals and asks for a save, but it has no iap_purchase event.
    EXPECT_EQ(_player->RealMoneySpent(), Decimal::FromDouble(4.99));
    EXPECT_EQ(_game->Sounds, std::vector<std::string>{"RealMoney"});
    EXPECT_EQ(saves, 2);
    std::vector<std::string> names;
    for (const AnalyticEvent& event : platform->Events)
        names.push_back(event.EventName);
    EXPECT_EQ(names, (std::vector<std::string>{"iap_purchase_gems5", "PlayerInventoryChanged", "PlayerInventoryChanged"}));
    EXPECT_EQ(platform->Last("Quantity"), AnalyticValue(int64_t{50}));

    platform->Events.clear();
    known->FailPurchase(PurchaseResult::UserCancelled);
    EXPECT_EQ(platform->Events.back().EventName, "failed_iap_purchase_gems5");
    EXPECT_EQ(platform->Last("IapFailedResult"), AnalyticValue("UserCancelled"));
    EXPECT_EQ(platform->Last("Currency"), AnalyticValue("EUR"));
    unknown->FailPurchase(PurchaseResult::UserCancelled);
    EXPECT_EQ(platform->Events.back().EventName, "failed_iap_purchase_gems9");
    EXPECT_EQ(platform->Last("ProductId"), AnalyticValue("com.town.gems9."));
    EXPECT_EQ(platform->Last("Currency"), AnalyticValue("missing"));
    // A failed purchase is reported but asks for no save, so the count stays at the two completed
    // ones.
    EXPECT_EQ(saves, 2);
}

TEST_F(Feedback, NotificationsArePlannedAfterASaveAndWithdrawnWhileTheGameRuns)
{
    const auto service = MakeRef<RecordingNotifications>();
    Services::Instance().Notifications = service;
    NotificationSystem system;
    Begin();
    Select("car")->SetHealth(0.5f);
    // Saves twice to show that a new plan replaces the old one: there are still six notifications,
    // not twelve.
    for (int save = 0; save < 2; ++save)
        PlayerManager::AfterPlayerSaved().Raise(_player);
    ASSERT_EQ(service->Pending.size(), 6u) << "the repair, four daily awards and the long absence";
    EXPECT_NEAR(service->Pending.begin()->second.Delay.TotalSeconds(), 1800, 1);

    // 1800 - 1702 leaves 98 seconds until the first one is due. That is too near to be worth
    // keeping, just as the plan test below refuses one that is 100 seconds away.
    _clock->AdvanceSeconds(1702);
    Timers::Advance(0.02);
    EXPECT_EQ(service->Pending.size(), 5u);
    PlayerManager::Destroy();
    EXPECT_TRUE(service->Pending.empty());

    const Ref<Player> next = PlayerManager::Instance().GetPlayer();
    next->UpdateTime(true, 400);
    EXPECT_EQ(service->Pending.size(), 5u) << "a session of the next player plans anew";
}

TEST_F(Feedback, ARebuildWithoutAWorkingConfigurationWithdrawsTheOldPlanAndSaysWhy)
{
    const auto service = MakeRef<RecordingNotifications>();
    Services::Instance().Notifications = service;
    NotificationSystem system;
    Begin();
    PlayerManager::AfterPlayerSaved().Raise(_player);
    ASSERT_FALSE(service->Pending.empty());

    Testing::ExpectedErrors log;
    // Without a last good configuration no plan can be built. The old one must go all the same, or
    // it would announce things that no longer hold.
    ConfigHelper::SetLastSuccessConfig(nullptr);
    PlayerManager::AfterPlayerSaved().Raise(_player);
    EXPECT_TRUE(service->Pending.empty());
    EXPECT_TRUE(log.Contains("<color=yellow>NotificationSystem: </color>BuildNotificationQueue"));
}

TEST_F(Feedback, AChallengeThatWaitsIsAnnouncedAndTheTyresOnlyWhileItCanBePlayed)
{
    const auto service = MakeRef<RecordingNotifications>();
    Services::Instance().Notifications = service;
    NotificationSystem system;
    Begin();
    _player->GetPlayerDriftInfo()->SetTiresHealth(0); // Burnt, and back in ten minutes
    // Raises the signal that follows a save, then reads the fresh plan by title. Notifications
    // with the same title share one entry, and the one with the highest id wins.
    const auto plan = [&] {
        PlayerManager::AfterPlayerSaved().Raise(_player);
        std::map<std::string, double> delays;
        for (const auto& [id, notification] : service->Pending)
            delays[notification.Title] = notification.Delay.TotalSeconds();
        return delays;
    };
    const std::string tyres = TextParameters::LocalizeString(NotificationPlan::GetCaptionKey(TiresRestored));
    const std::string challenge = TextParameters::LocalizeString(NotificationPlan::GetCaptionKey(DailyChallengeAvailable));
    // The delays are looked up by title, so two equal captions would make the checks below
    // meaningless.
    ASSERT_NE(tyres, challenge);

    std::map<std::string, double> planned = plan();
    EXPECT_NEAR(planned[tyres], 600, 1);
    EXPECT_FALSE(planned.contains(challenge));

    // Starting today's challenge turns both answers round: the next one now has a waiting time to
    // announce, and the tyres are of no use until it comes.
    Start(EntityContainer::Instance().GetModelById<IMission>("daily1"));
    Tick(1);
    planned = plan();
    EXPECT_NEAR(planned[challenge], 3600, 1) << "the next one waits an hour after it";
    EXPECT_FALSE(planned.contains(tyres));
}

TEST(NotificationPlan, MovesTheNightIntoOneNotificationForEachMorning)
{
    VirtualClock::Install(VirtualClock::DefaultStart(), TimeSpan::FromHours(10)); // 3 June, 20:00
    NotificationPlan plan;
    // The clock stands at 20:00, so this one is only 100 seconds away and is refused.
    EXPECT_FALSE(plan.BuildNotification(TiresRestored, Local(6, 3, 20, 1, 40), {}));
    // One second past 22:00 already counts as night and moves to 8:00 the next morning. Exactly
    // 22:00, as in the last call, stays where it is.
    EXPECT_TRUE(plan.BuildNotification(DailyAward, Local(6, 3, 22, 0, 1), {}));
    EXPECT_TRUE(plan.BuildNotification(LongInactivity, Local(7, 3, 23), {})) << "the same day of another month";
    // 5:00 on 4 June moves to the same morning as the daily award. It is merged into that
    // notification, and the result is false because no new one was made.
    EXPECT_FALSE(plan.BuildNotification(AllCarsRepaired, Local(6, 4, 5), {}));
    EXPECT_TRUE(plan.BuildNotification(TiresRestored, Local(6, 3, 22), {}));

    const std::vector<NotificationData> planned = plan.Complete();
    ASSERT_EQ(planned.size(), 3u);
    EXPECT_EQ(planned[0].FireDate, Local(6, 3, 22));
    EXPECT_EQ(planned[1].FireDate, Local(6, 4, 8));
    EXPECT_EQ(planned[2].FireDate, Local(7, 4, 8));
    // The merged notification keeps the type of the first entry, takes the caption of the second,
    // and joins both bodies in the order they were added.
    EXPECT_EQ(planned[1].NotificationType, DailyAward);
    EXPECT_EQ(planned[1].Caption, TextParameters::LocalizeString("&notification.AllCarsRepaired.caption&"));
    EXPECT_EQ(planned[1].Body,
              TextParameters::LocalizeString("&notification.DailyAward.body&\n&notification.AllCarsRepaired.body&"));
}
}
