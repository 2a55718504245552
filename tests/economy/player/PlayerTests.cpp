/*
 * Runs a whole player on a tiny configuration and checks how its parts react to one another. Most
 * tests change the inventory, the configuration or a vehicle and then look at what follows
 * elsewhere: limits, levels, awards, suitcases, tyre wear and tutorials. Changes to the
 * configuration are made on a copy of the document and take effect when applied to the running
 * player. Commands may be queued on the main thread, so a test that queues them drains the queue
 * before looking at results.
 */
#include "economy/city/City.h"
#include "economy/config/Config.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/IMission.h"
#include "economy/missions/MissionSelection.h"
#include "economy/player/PlayerDataInfo.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/AwardUtils.h"
#include "economy/player/awards/EmptyAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/items/ItemManager.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/tutorials/VehicleTutorials.h"
#include "economy/support/TinyConfig.h"
#include "platform/base/MainThread.h"

namespace Autoryn::Economy
{
namespace
{
class PlayerTest : public TinyConfigTest
{
protected:
    template <class T>
    Ref<T> TutorialOf(TutorialType type) const
    {
        return As<T>(_player.GetTutorial(type));
    }

    // Declared before the inventory, which is taken from the started player. Both references die
    // with that player, so a test that destroys it must go on with the current one.
    Player& _player = Start();
    ItemStorage<ItemQuantity>& _inventory = *_player.Inventory();
};

TEST_F(PlayerTest, MoneyAboveTheLimitIsRemovedAndCountsAsSpent)
{
    // Pairs of the new and the previous amount, in the order of the events.
    std::vector<std::pair<int64_t, int64_t>> changes;
    const Connection watch =
        _player.AfterMoneyChanged.Connect([&](int64_t now, int64_t before) { changes.emplace_back(now, before); });
    _inventory.Add(ItemType::Money, 5200);
    // The full 5200 is announced first and then cut to the limit of 5000; the 200 taken away are
    // booked as spent.
    EXPECT_EQ(changes, (decltype(changes){{5200, 0}, {5000, 5200}}));
    EXPECT_EQ(_player.TotalMoneySpent(), 200);

    // A negative limit means none, so 5000 + 1 stays.
    _player.SetMoneyLimit(-1);
    _inventory.Add(ItemType::Money, 1);
    EXPECT_EQ(_inventory.CountOf(ItemType::Money), 5001);
}

TEST_F(PlayerTest, ANewInventoryKeepsItsEmptyEntriesButALoadedOneDropsThem)
{
    _inventory.Add(ItemType::Crystal, 1);
    _inventory.Remove(ItemType::Crystal, 1);
    // In an inventory that was never saved, the entry stays at zero instead of being removed.
    EXPECT_TRUE(_inventory.GetItemQuantity(ItemType::Crystal));

    ASSERT_TRUE(PlayerManager::WriteSaveRecords());
    PlayerManager::Destroy();
    // The fixture's inventory went with the destroyed player, so this one is fetched from the
    // player loaded from the records.
    ItemStorage<ItemQuantity>& loaded = *CurrentPlayer().Inventory();
    loaded.Add(ItemType::Crystal, 1);
    int removed = 0;
    const Connection watch = loaded.ItemRemoved.Connect([&] { ++removed; });
    loaded.Remove(ItemType::Crystal, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(loaded.GetItemQuantity(ItemType::Crystal));
    // Asking for the count of a missing entry gives zero and does not fail.
    EXPECT_EQ(loaded.CountOf(ItemType::Crystal), 0);
}

TEST_F(PlayerTest, InventoryChangesCountWhatIsSpentAndRepairKitsRepairAtOnce)
{
    _inventory.Add(ItemType::Crystal, 10);
    _inventory.Remove(ItemType::Crystal, 4);
    _inventory.Add(ItemType::Crystal, 1);
    // Only decreases count: the 4 removed, whatever is added before or after.
    EXPECT_EQ(_player.TotalCrystalsSpent(), 4);

    _inventory.Add(ItemType::Experience, 25);
    _inventory.Remove(ItemType::Experience, 5);
    // For experience it is the additions that count, so removing 5 does not lower the 25
    // collected.
    EXPECT_EQ(_player.Upgradable().CardsCollected(), 25);

    ItemManager::SetItems({{ItemType::RepairKit, MakeRef<Item>(ItemType::RepairKit, ItemKind::Card, 0)}});
    const auto vehicle = _player.GetGarage()->SelectedVehicleInfo();
    vehicle->SetHealth(0.1f);
    _inventory.Add(ItemType::RepairKit, 3);
    // Each kit repairs 0.1 divided by the vehicle's durability, and the three arrive in one
    // change.
    const float repaired = 0.1f + 0.3f / vehicle->VehicleParams().Durability;
    EXPECT_FLOAT_EQ(vehicle->Health(), repaired);
    _inventory.Remove(ItemType::RepairKit, 1);
    // Taking a kit away must not repair again, nor undo the repair.
    EXPECT_FLOAT_EQ(vehicle->Health(), repaired);
    // The repair does not use the kits up: 3 added, 1 removed, 2 left.
    EXPECT_EQ(_inventory.CountOf(ItemType::RepairKit), 2);

    // The time chain stands still while the player is down for a configuration.
    _player.Uninitialize();
    // Passed while the player is down, this tick must neither open a session nor add game time.
    _player.UpdateTime(true, 100);
    _player.Initialize();
    EXPECT_EQ(_player.SessionNumber(), 0);
    EXPECT_EQ(_player.TotalGameTime(), 0);
}

TEST_F(PlayerTest, ExperienceWaitsForTheLevelUpWhichBringsItsAward)
{
    const auto config = Document();
    // The last level gets the award and the limit, so both can appear only after the level-up.
    config->player_levels->back().suitcase_type = "Store";
    config->player_levels->back().money_limit = "9000";
    ConfigHelper::Apply(config);

    _inventory.Add(ItemType::Experience, 25);
    // The whole part is the level and the fraction the way to the next one: level 1 with 25 of
    // 100.
    EXPECT_FLOAT_EQ(_player.GetLevelProgress(), 1.25f);
    // Too early, so nothing may change.
    _player.UpdateLevel();
    _inventory.Add(ItemType::Experience, 80);
    // 105 of 100 would read 2.05; the fraction stops at 0.99 until the level-up is really carried
    // out.
    EXPECT_FLOAT_EQ(_player.GetLevelProgress(), 1.99f);

    _player.UpdateLevel();
    // A repeated call must bring neither another level nor a second award.
    _player.UpdateLevel();
    EXPECT_EQ(_player.GetLevel(), 2);
    EXPECT_EQ(_player.MoneyLimit(), 9000);
    ASSERT_EQ(_player.Awards().size(), 1u);

    const auto award = As<SuitcaseAward>(_player.Awards().front());
    std::vector<Ref<Suitcase>> given;
    award->ApplyAward(given);
    EXPECT_EQ(given.size(), 1u);
    award->ApplyAward();
    // One award stands for one suitcase: both calls deal with the same object, and the player
    // holds it once.
    EXPECT_EQ(_player.Suitcases(), given);
}

TEST_F(PlayerTest, LayeredAwardFollowsTheBonusAndPaysOnce)
{
    const auto config = Document();
    // Rounds money down to tens, for example 143 to 140.
    config->global_variables->front().money_round = "floor(value/10)*10";
    ConfigHelper::Apply(config);

    _player.SetBonusForLuxury(10);
    const auto luxury = MakeRef<LuxuryItemsAward>(MakeRef<ItemsAward>(AwardType::MissionAward, ItemType::Money, 125));
    // The layers are rounding over luxury bonus over plain items. The null in the middle must be
    // skipped.
    const auto award = MakeRef<ComplexAward>(std::vector<Ref<IAward>>{
        MakeRef<RoundedItemsAward>(luxury), nullptr, MakeRef<ItemsAward>(AwardType::None, ItemType::Crystal, 3)});
    EXPECT_EQ(luxury->AwardItems().front()->Quantity(), 137); // 12.5 rounds to even
    EXPECT_TRUE(_player.AddAward(award));
    // The same award cannot be queued twice.
    EXPECT_FALSE(_player.AddAward(award));

    // Raised after the award was built and queued, to show that amounts are worked out when asked
    // for: 14 percent of 125 is 17.5, rounded to 18, and 143 is then rounded down to 140.
    _player.SetBonusForLuxury(14);
    // Looks beneath both layers, so neither bonus nor rounding shows.
    EXPECT_EQ(AwardExtention::GetBaseMoneyAwardQuantity(award), 125);
    // A unit of money weighs 1 and a crystal 5.
    EXPECT_FLOAT_EQ(AwardUtils::GetAwardWeight(award), 140 + 3 * 5);

    // Applies the award again from inside its own payment. It must already count as paid when the
    // money arrives, or the listener would be paid as well.
    const Connection again = _player.AfterMoneyChanged.Connect([&] { award->ApplyAward(); });
    award->ApplyAward();
    award->ApplyAward();
    EXPECT_EQ(_inventory.CountOf(ItemType::Money), 140);
    EXPECT_EQ(_inventory.CountOf(ItemType::Crystal), 3);
}

TEST_F(PlayerTest, AnAwardThatRoundsBelowZeroTakesNothing)
{
    const auto config = Document();
    config->global_variables->front().money_round = "value - 100";
    ConfigHelper::Apply(config);
    _inventory.Add(ItemType::Money, 100);

    const auto money = MakeRef<RoundedItemsAward>(MakeRef<ItemsAward>(AwardType::MissionAward, ItemType::Money, 30));
    // 30 - 100 gives -70. The award reports it unchanged, so it is the payment that must ignore
    // it.
    ASSERT_EQ(money->AwardItems().front()->Quantity(), -70);
    MakeRef<ComplexAward>(std::vector<Ref<IAward>>{money, MakeRef<ItemsAward>(AwardType::None, ItemType::Crystal, 2)})
        ->ApplyAward();
    EXPECT_EQ(_inventory.CountOf(ItemType::Money), 100);
    // The part below zero does not hold back the rest of the award.
    EXPECT_EQ(_inventory.CountOf(ItemType::Crystal), 2);
}

TEST(Awards, SuitcasesAreTakenOutOfTheTree)
{
    using Awards = std::vector<Ref<IAward>>;
    const Ref<IAward> items = MakeRef<ItemsAward>();
    const Ref<IAward> outer = MakeRef<SuitcaseAward>();
    const Ref<IAward> inner = MakeRef<SuitcaseAward>();
    const auto branch = MakeRef<ComplexAward>(Awards{inner, items});
    Ref<IAward> tree = MakeRef<ComplexAward>(Awards{items, outer, branch});

    // Matches come back in the order of the tree: the outer one first, then the one inside the
    // branch.
    EXPECT_EQ(AwardUtils::ExtractAndRemoveAwardsOf(tree, {typeid(SuitcaseAward)}), (Awards{outer, inner}));
    EXPECT_EQ(As<ComplexAward>(tree)->Awards(), (Awards{items, branch}));
    // The nested award is edited in place, so whoever else holds the branch sees the change.
    EXPECT_EQ(branch->Awards(), Awards{items});

    // Here the root itself matches. It has no parent to be removed from, so the reference is
    // replaced by an empty award.
    tree = outer;
    EXPECT_EQ(AwardUtils::ExtractAndRemoveAwardsOf(tree, {typeid(SuitcaseAward)}), Awards{outer});
    EXPECT_TRUE(Is<EmptyAward>(tree));
}

TEST_F(PlayerTest, SuitcasePicksGrowDearerAndAreNeverGivenTwiceOrUnpaid)
{
    std::vector<Ref<ICard>> cards;
    for (int count = 0; count < 6; ++count)
        cards.push_back(MakeRef<ItemsCard>(MakeRef<ItemQuantity>(ItemType::Money, 100)));
    // Five picks at most, of which two are free; the third costs 2 crystals and the fourth 4.
    const auto suitcase = MakeRef<Suitcase>(AwardType::None, SuitcaseType::Store, cards, 5, 2);
    _player.AddSuitcase(suitcase);
    _inventory.Add(ItemType::Crystal, 7);

    // Both commands are executed before the queue runs, as when a player taps twice before the
    // first tap has been handled.
    const auto doubleTap = [&](int index) {
        suitcase->SetSelectedCardIndex(index);
        suitcase->CanApplyCard()->Execute(false);
        suitcase->CanApplyCard()->Execute(false);
        MainThread::RunUntilIdle();
    };
    // Four picks succeed: 7 - 2 - 4 leaves 1 crystal, too little for the fifth.
    for (int index = 0; index < 5; ++index)
        doubleTap(index);
    // Goes round the command and its check; the unpaid fifth card must not be given even so.
    suitcase->ApplySelectedCard();
    EXPECT_EQ(_inventory.CountOf(ItemType::Money), 400);
    EXPECT_EQ(_inventory.CountOf(ItemType::Crystal), 7 - 2 - 4);
    EXPECT_EQ(suitcase->CanApplyCard()->GetCommandStatus(), CommandStatus::NotEnoughItems);

    _inventory.Add(ItemType::Crystal, 100);
    // The card refused before can now be paid for. It brings the count to five, so a sixth is
    // refused although a card is left and crystals remain.
    doubleTap(4);
    EXPECT_EQ(suitcase->CanApplyCard()->GetCommandStatus(), CommandStatus::MaxCardApplied);
    EXPECT_EQ(_player.CardsGranted(), 5);
}

TEST_F(PlayerTest, SpecialSuitcaseHoldsJustWhatTheNextLevelNeeds)
{
    const auto hatch = Model<VehicleSaleInfo>("Hatch");
    EXPECT_FALSE(_player.CreateSpecialSuitcase(Model<VehicleComponent>("Hatch_component_Engine")->GetCardPurchase()->Card()));
    const auto forLocked = _player.CreateSpecialSuitcase(Model<VehicleSaleInfo>("Coupe")->GetCardPurchase()->Card());
    EXPECT_EQ(As<ItemsCard>(forLocked->Cards().at(0))->GetItemQuantity()->Quantity(), 17);

    const auto gift = _player.CreateSpecialSuitcase(hatch->GetCardPurchase()->Card());
    // After the gift is applied, the upgrade must succeed with nothing else added.
    for (const auto& card : gift->Cards())
        card->Apply();
    hatch->CanUpgrade()->Execute(true);
    EXPECT_EQ(hatch->Upgradable().CurrentLevelIndex(), 2);
    // Zero money left shows that the gift held exactly the price of the upgrade.
    EXPECT_EQ(_inventory.CountOf(ItemType::Money), 0);
    EXPECT_FALSE(_player.CreateSpecialSuitcase(hatch->GetCardPurchase()->Card()));
}

// Cards already collected towards the next level are not given again: with some, the gift holds the rest; with enough, only
// the price.
TEST_F(PlayerTest, SpecialSuitcaseLeavesOutTheCardsAlreadyCollected)
{
    const auto brakes = Model<VehicleComponent>("Hatch_component_Brakes");
    ICardUpgradable& track = brakes->Upgradable();
    const int required = track.RequiredToNextLevel();
    // With one card needed, the step to one less would already give zero and hide the difference
    // between the two cases.
    ASSERT_GE(required, 2);
    // The track must have room for all the cards added below, which is one more than the next
    // level requires.
    ASSERT_GT(track.CardsRemain(), required);
    // Makes a fresh gift on each call without applying it, so the measuring itself does not move
    // the track. The price must be there each time, whatever the number of cards.
    const auto giftedCards = [&] {
        const auto gift = _player.CreateSpecialSuitcase(brakes->GetCardPurchase()->Card());
        int count = 0;
        bool price = false;
        for (const auto& card : gift->Cards())
        {
            if (const auto partCard = As<VehicleUpgradeCard>(card))
                count += partCard->Count();
            price = price || Is<ItemsCard>(card);
        }
        EXPECT_TRUE(price);
        return count;
    };
    EXPECT_EQ(giftedCards(), required);
    track.AddCards(1);
    EXPECT_EQ(giftedCards(), required - 1);
    // The track now holds one card more than required, and the missing number must stop at zero
    // instead of going to -1.
    track.AddCards(required);
    EXPECT_EQ(giftedCards(), 0);
}

TEST_F(PlayerTest, TyresWearOnlyInDriftMissionsAndGrowBackOnlyOnceBurned)
{
    PlayerDriftInfo& tyres = *_player.GetPlayerDriftInfo();
    // No drift mission is set yet, so this must not wear the tyres; only the next 30 do, and they
    // take half.
    tyres.BurnTires(30);
    tyres.SetCurrentDriftMission(Model<IMission>("first"));
    tyres.BurnTires(30);
    // Comparisons with NaN are false, so a plain range check could let it through; the health must
    // stay at 0.5.
    tyres.SetTiresHealth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(tyres.TiresHealth(), 0.5f);
    // Half worn is not burned, and restoring is offered only for burned tyres.
    EXPECT_EQ(tyres.CanRestoreTiresTotal()->GetCommandStatus(), CommandStatus::VehicleIsAlreadyRepair);

    tyres.BurnTires(100);
    tyres.UpdateTime(300); // Still drifting
    // The tyres are burned by now, but neither time nor gems help while the mission lasts, so the
    // full 600 seconds remain.
    tyres.RestoreTiresForGems();
    EXPECT_FLOAT_EQ(tyres.TiresRestoreRemainTime(), 600);
    tyres.SetCurrentDriftMission(nullptr);
    tyres.UpdateTime(300);
    EXPECT_FLOAT_EQ(tyres.TiresRestoreRemainTime(), 300);

    tyres.RepairForAds();
    tyres.UpdateTime(300);
    EXPECT_FALSE(tyres.IsTiresBurned());
    // Tyres that recover in this way come back at 0.6, not at full health.
    EXPECT_FLOAT_EQ(tyres.TiresHealth(), 0.6f);

    tyres.SetTiresHealth(0);
    _inventory.Add(ItemType::Crystal, 2);
    const auto restore = tyres.CanRestoreTiresTotal();
    restore->Execute(true);
    // The same command once more: the tyres are whole by then, so a second crystal must not be
    // taken.
    restore->Execute(true);
    EXPECT_EQ(tyres.TiresHealth(), 1);
    EXPECT_EQ(_inventory.CountOf(ItemType::Crystal), 1);
}

TEST_F(PlayerTest, AnyMissionThatWaitsForTheTyresIsADriftMission)
{
    const auto config = Document();
    // The two conditions differ in operator and in the side the variable stands on, so a mission
    // must be recognised by the variable and not by one way of writing the condition.
    config->missions->at(0).start_condition = "0 >= tires_restore_remain_time";
    config->missions->at(1).start_condition = "tires_restore_remain_time < 0.5";
    ConfigHelper::Apply(config);
    PlayerDriftInfo& tyres = *_player.GetPlayerDriftInfo();
    City& city = *_player.GetCity();

    for (const Ref<IMission>& mission : {Model<IMission>("first"), Model<IMission>("second")})
    {
        // The event is raised directly, so the start conditions themselves need not hold.
        city.MissionStarted.Raise(mission);
        EXPECT_EQ(tyres.CurrentDriftMission(), mission) << mission->Id();
        city.MissionFinished.Raise(mission, true);
        EXPECT_FALSE(tyres.CurrentDriftMission());
    }
}

TEST_F(PlayerTest, RateDialogFollowsItsFormula)
{
    PlayerDataInfo& info = *_player.GetPlayerDataInfo();
    info.SetRateMeExpression("time_since_last_show > 1000");
    // A dialog that was never shown counts as shown long ago.
    ASSERT_TRUE(info.CanShowRateMeDialog()->IsOk());
    info.CanShowRateMeDialog()->Execute(true);
    // Showing it restarts the time since the last show, so the same formula now fails.
    EXPECT_EQ(info.CanShowRateMeDialog()->GetCommandStatus(), CommandStatus::ConditionIsFalse);
}

TEST_F(PlayerTest, OneTutorialRunsAtATimeAndPointsAtItsModel)
{
    const auto broken = TutorialOf<VehicleBrokenTutorial>(TutorialType::VehicleBrokenTutorial);
    const auto repair = _player.GetTutorial(TutorialType::RepairTutorial);
    Model<VehicleSaleInfo>("Hatch")->SetHealth(0);
    // A broken car alone is not enough: without a repair card in the inventory there would be
    // nothing to point at.
    EXPECT_FALSE(broken->CanStart());
    _inventory.Add(ItemType::RepairLarge, 1);
    _inventory.Add(ItemType::RepairMiddle, 2);
    ASSERT_TRUE(broken->CanStart() && repair->CanStart());

    std::vector<TutorialType> completed;
    const Connection watch = _player.TutorialCompleted.Connect([&](TutorialType type) { completed.push_back(type); });
    broken->StartTutorial();
    // With one large and two middle cards at hand, the middle one is chosen.
    EXPECT_EQ(broken->TutorialSelectRepairCard()->GetItemType(), ItemType::RepairMiddle);
    // Its own conditions still hold; the running tutorial is what blocks it.
    EXPECT_FALSE(repair->CanStart());

    broken->CompleteTutorial();
    // Completing again must not raise the event a second time.
    broken->CompleteTutorial();
    EXPECT_EQ(completed, std::vector{TutorialType::VehicleBrokenTutorial});
    EXPECT_TRUE(repair->CanStart());
    EXPECT_FALSE(broken->CanStart());
    broken->ResetTutorial();
    // The car is still broken and the cards are unused, so after the reset the conditions hold at
    // once.
    EXPECT_TRUE(broken->CanStart());
}

TEST_F(PlayerTest, LevelUpTutorialsWaitForCardsButNotForMoney)
{
    const auto vehicle = TutorialOf<VehicleLevelUpTutorial>(TutorialType::VehicleLevelUpTutorial);
    const auto component = _player.GetTutorial(TutorialType::VehicleComponentLevelUpTutorial);
    EXPECT_FALSE(vehicle->CanStart() || component->CanStart());

    Model<VehicleSaleInfo>("Hatch")->Upgradable().AddCards(4);
    Model<VehicleComponent>("Hatch_component_Brakes")->Upgradable().AddCards(2);
    // No money was added, so the missing price does not keep either tutorial from starting.
    EXPECT_TRUE(vehicle->CanStart() && component->CanStart());
    vehicle->StartTutorial();
    // The vehicle's tutorial leads to the engine, although the brakes are the component that was
    // given cards.
    EXPECT_EQ(vehicle->TutorialSelectVehicleComponent(), Model("Hatch_component_Engine"));
}

TEST_F(PlayerTest, UpgradeTutorialGivesItsSuitcaseOnlyUntilCompleted)
{
    const auto config = Document();
    config->missions->front().required_car = "Hatch";
    // A start condition on the upgraded components of the required car is what this tutorial looks
    // for.
    config->missions->front().start_condition = "hatch_component_upgraded>=2";
    ConfigHelper::Apply(config);
    const auto tutorial = TutorialOf<UpgradeVehicleTutorial>(TutorialType::UpgradeVehicleTutorial);
    // The configuration alone does not start it; the mission must be the selected one.
    EXPECT_FALSE(tutorial->CanStart());

    MissionSelection::Instance().SetMission(Model<IMission>("first"));
    ASSERT_TRUE(tutorial->CanStart());
    tutorial->StartTutorial();
    EXPECT_EQ(tutorial->TutorialSelectVehicleComponent(), Model("Hatch_component_Brakes"));
    EXPECT_EQ(_player.Suitcases(), std::vector{tutorial->TutorialAwardSuitcase()});
    // The first run, which brings the suitcase, has to be played through.
    EXPECT_FALSE(tutorial->CanSkip());

    tutorial->CompleteTutorial();
    tutorial->ResetTutorial();
    tutorial->StartTutorial();
    // A second run after a reset must not hand out the gift again, and the suitcase of the first
    // run is gone as well.
    EXPECT_TRUE(_player.Suitcases().empty());
    EXPECT_TRUE(tutorial->CanSkip());
}
}
}
