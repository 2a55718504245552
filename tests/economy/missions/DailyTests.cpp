/*
 * Checks how the fortune wheel saves up spins over time and how daily counters follow what the
 * player does. The first two tests use a wheel of their own, without a town. The counter tests
 * hand a counter to the player after Begin(), then cause events that it should count or ignore.
 */
#include "economy/missions/SmallTown.h"

#include "economy/garage/cards/Cards.h"
#include "economy/missions/daily/DailyFortuneWheel.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/awards/Suitcase.h"

namespace Autoryn::Economy
{
using DailyTasks = SmallTown;

TEST(FortuneWheel, AccruesSpinsUpToItsMaximum)
{
    // Starting from one spin, 3750 s at a period of 3600 add one and leave 150. Exactly 3600 add
    // none, since the period must be exceeded. After 36001 s a maximum of 3 caps the count and
    // resets the time, while -1 sets no limit: 1 + 10 = 11, with 1 s left. A maximum of 0 takes no
    // spin away, and a period of 0 adds none.
    const struct
    {
        float Period;
        int Max;
        float Seconds;
        int Count;
        float Passed;
    } cases[] = {{3600, 3, 3750, 2, 150},  {3600, 3, 3600, 1, 3600}, {3600, 3, 36001, 3, 0},
                 {3600, -1, 36001, 11, 1}, {3600, 0, 9000, 1, 0},    {0, 3, 50, 1, 0}};
    for (const auto& test : cases)
    {
        const auto wheel = MakeRef<DailyFortuneWheel>();
        wheel->SetPeriod(test.Period);
        wheel->SetMaxAvailableCount(test.Max);
        wheel->SetAvailableCount(1);
        wheel->UpdateTime(test.Seconds);
        EXPECT_EQ(std::pair(wheel->AvailableCount(), wheel->PassedTime()), std::pair(test.Count, test.Passed));
    }
}

TEST(FortuneWheel, AnEmptyWheelTellsTheWaitAndAnnouncesTheSpinThatAccrues)
{
    const auto wheel = MakeRef<DailyFortuneWheel>();
    wheel->SetPeriod(3600);
    wheel->SetMaxAvailableCount(3);
    wheel->SetAvailableCount(0);
    wheel->SetPassedTime(600);
    ASSERT_TRUE(wheel->Initialize());
    const auto wait = As<NotAvailableForSecondsCommandData>(wheel->CanSpin()->GetCommandData());
    ASSERT_TRUE(wait);
    // The wait is the rest of the period: 3600 - 600 = 3000.
    EXPECT_EQ(wait->RemainTime, 3000);

    std::vector<bool> told;
    const Connection watch =
        wheel->CanSpinChanged.Connect([&](const Ref<CommandResult>& result) { told.push_back(result->IsOk()); });
    // 600 + 3001 = 3601, one second past the period.
    wheel->UpdateTime(3001);
    EXPECT_EQ(wheel->AvailableCount(), 1);
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.back()) << "the spin that has come can be taken";
    EXPECT_TRUE(wheel->CanSpin()->IsOk());
    wheel->Uninitialize();
}

TEST_F(DailyTasks, EachSpinPaysASuitcaseOfOnePick)
{
    Begin();
    // Five tries pay three suitcases; the others are refused because the wheel is empty.
    for (int i = 0; i < 5; ++i)
        _player->FortuneWheel()->CanSpin()->Execute(true);
    ASSERT_EQ(_player->Suitcases().size(), 3u);
    EXPECT_EQ(_player->Suitcases()[0]->MaxApplyCardCount(), 1);
    EXPECT_EQ(_player->FortuneWheel()->CanSpin()->GetCommandStatus(), CommandStatus::NotAvailableForSeconds);
}

TEST_F(DailyTasks, TheMoneyCounterCountsGainsInPlayAndCompletesOnce)
{
    Begin();
    const auto counter = MakeRef<DailyMissionItemCounter>(VehicleKind::Universal, ItemType::Money, 500);
    int completions = 0;
    _connections += counter->Completed.Connect([&] { ++completions; });
    _player->SetJobMoneyCounter(counter);
    for (const int change : {300, -100, 250, 10})
        _player->Inventory()->Add(ItemType::Money, change);
    SetStatus(GameStatus::MainMenu);
    _player->Inventory()->Add(ItemType::Money, 99);
    // Gains add up and the loss is ignored: 300 + 250 + 10 = 560. The goal of 500 is passed at
    // 550, so the last 10 still count but do not complete it again. The 99 come in the main menu,
    // outside play.
    EXPECT_EQ(counter->CompletedCount(), 560);
    EXPECT_EQ(completions, 1);
}

TEST_F(DailyTasks, TheMissionAndCardCountersCountOnlyTheirOwnKind)
{
    Begin();
    const auto rides = MakeRef<DailyMissionCounter>(VehicleKind::LightWeight, FreerideMissionType::Taxi, 2);
    _player->SetJobMoneyCounter(rides);
    _city->MissionFinished.Raise(Job<IMission>("car", 0), true);
    _city->MissionFinished.Raise(Job<IMission>("car", 0), false);
    _city->MissionFinished.Raise(Job<IMission>("car", 3), true);
    _city->MissionFinished.Raise(Job<IMission>("truck", 0), true);
    // One of four finishes counts; the others failed, were another job or used the truck.
    EXPECT_EQ(rides->CompletedCount(), 1);

    const auto cards = MakeRef<DailyCardCounter>(MakeRef<VehicleCard>(Select("car")), 3);
    _player->SetJobMoneyCounter(cards);
    MakeRef<VehicleCard>(Select("truck"), 2)->Apply();
    MakeRef<VehicleCard>(Select("car"), 3)->Apply();
    // The car's card counts by its three pieces, the truck's not at all.
    EXPECT_EQ(cards->CompletedCount(), 3);
    EXPECT_TRUE(cards->IsComplete());
}
}
