/*
 * Plays the store against a virtual clock: when offers are drawn anew, what a purchase costs and
 * delivers, and what is given back when a suitcase cannot be filled. Clock and player ticks are
 * moved by hand, and time away is passed in with the first tick after a start. Bought goods arrive
 * as awards waiting on the player, so the tests look there as well as in the inventory.
 */
#include "economy/config/Config.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/store/MoneyPurchase.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "economy/support/TinyConfig.h"
#include "platform/base/Clock.h"
#include "platform/base/MainThread.h"

namespace Autoryn::Economy
{
namespace
{
constexpr float Hour = 3600.0f;

class StoreTest : public TinyConfigTest
{
protected:
    StoreTest()
    {
        // Connected after the player has started, so offers drawn during that start are not
        // counted.
        _watch = _store.CardPurchasesChanged.Connect([this] { ++_regenerations; });
    }

    /// Closes the game for a while; the first tick after a start carries the time away.
    void ComeBackAfter(float seconds)
    {
        // The clock must move between stopping and starting, or the time would count as played.
        _player.Uninitialize();
        _clock->AdvanceSeconds(seconds);
        _player.Initialize();
        _player.UpdateTime(true, seconds);
    }

    void Play(float seconds)
    {
        // Clock and tick advance by the same amount, as in normal play; a test that wants them
        // apart calls the store directly.
        _clock->AdvanceSeconds(seconds);
        _player.UpdateTime(false, seconds);
    }

    // Looks at the first award alone, which must exist and be an item award. Gives 0 if that award
    // holds another type.
    int64_t PendingAward(ItemType type) const
    {
        const auto& item = As<ItemsAward>(_player.Awards().at(0))->AwardItems().at(0);
        return item->GetItemType() == type ? item->Quantity() : 0;
    }

    // Members are initialised in this order, so the clock is already virtual when the player
    // starts.
    std::shared_ptr<VirtualClock> _clock = VirtualClock::Install();
    Player& _player = Start();
    ItemStorage<ItemQuantity>& _inventory = *_player.Inventory();
    GameStore& _store = *_player.GetGameStore();
    int _regenerations = 0;
    Connection _watch;
};

TEST_F(StoreTest, TimeAwayCountsOnceAndPeriodsStayOnTheirGrid)
{
    Play(1 * Hour);
    ComeBackAfter(12 * Hour);
    EXPECT_EQ(_regenerations, 0);
    // 1 + 12 hours have passed, counted once: 24 - 13 leaves 11.
    EXPECT_FLOAT_EQ(_store.GenerationCardPurchasesTimeRemain(), 11 * Hour);

    _store.SetIsShowed(true);
    ComeBackAfter(65 * Hour);
    // 78 hours pass the marks at 24, 48 and 72, yet the offers are drawn once. The next mark is at
    // 96, so 18 hours remain and not a full 24.
    EXPECT_EQ(_regenerations, 1);
    // New offers clear the mark that the store was seen; with no offers there is nothing new to
    // show, and it stays.
    EXPECT_EQ(_store.IsShowed(), _store.CardPurchases().empty());
    EXPECT_FLOAT_EQ(_store.GenerationCardPurchasesTimeRemain(), 18 * Hour);

    Play(18 * Hour);
    EXPECT_EQ(_regenerations, 2);
    EXPECT_FLOAT_EQ(_store.GenerationCardPurchasesTimeRemain(), 24 * Hour);
}

TEST_F(StoreTest, OffersDrawnAtAStartDoNotAgeByTheTimeAwayBeforeIt)
{
    _player.Uninitialize();
    _store.ForgetCardPurchases(); // As an older save is brought up to date
    _clock->AdvanceSeconds(10 * Hour);
    _player.Initialize();
    _player.UpdateTime(true, 10 * Hour);
    EXPECT_EQ(_regenerations, 1);
    // The tick reports 10 hours away, but offers drawn at this start are new, so 24 hours remain
    // and not 14.
    EXPECT_FLOAT_EQ(_store.GenerationCardPurchasesTimeRemain(), 24 * Hour);
}

TEST_F(StoreTest, ATimerAheadOfTheClockRegeneratesOnce)
{
    Play(1);
    _clock->AdvanceSeconds(24 * Hour - 2);
    // The store alone is ticked past its period while the clock is still one second short of it.
    // When the clock crosses the same mark during the next tick, that must not draw offers again.
    _store.UpdateTime(24 * Hour);
    Play(2);
    ComeBackAfter(10);
    EXPECT_EQ(_regenerations, 1);
}

TEST_F(StoreTest, OffersForADroppedCarAreDropped)
{
    const auto offer = MakeRef<CardPurchase>(MakeRef<VehicleCard>(Model<VehicleSaleInfo>("Coupe")));
    const auto kept = MakeRef<CardPurchase>(MakeRef<VehicleCard>(Model<VehicleSaleInfo>("Hatch")));
    _store.CardPurchases() = {offer, kept};

    const auto config = Document();
    // Drops the last car of the list, which is the Coupe.
    config->cars->pop_back();
    ConfigHelper::Apply(config);
    EXPECT_EQ(_store.CardPurchases(), std::vector{kept});
}

TEST_F(StoreTest, SavedOffersAndAwardsPointIntoTheReloadedPlayer)
{
    const auto offer = MakeRef<CardPurchase>(MakeRef<VehicleCard>(Model<VehicleSaleInfo>("Coupe"), 5));
    offer->Register(EntityContainer::Instance());
    _store.CardPurchases() = {offer};
    _player.AddAward(MakeRef<ItemsAward>(AwardType::PurchaseOdd, _player.Inventory(),
                                         ItemQuantities{MakeRef<ItemQuantity>(ItemType::Money, 20)}));

    // A weak reference does not keep the car alive, so it shows whether the old player's objects
    // are really gone.
    const WeakRef<VehicleSaleInfo> oldCoupe = Model<VehicleSaleInfo>("Coupe");
    ASSERT_TRUE(PlayerManager::WriteSaveRecords());
    PlayerManager::Destroy();
    EXPECT_FALSE(oldCoupe);

    Player& reloaded = CurrentPlayer();
    // The award comes first because it pays for the offer. Had it kept the old inventory, the 20
    // would never arrive and the purchase of 17 would fail.
    reloaded.Awards().at(0)->ApplyAward();
    reloaded.GetGameStore()->CardPurchases().at(0)->CanPurchase()->Execute(true);
    EXPECT_TRUE(reloaded.GetGarage()->HasVehicle("Coupe"));
    EXPECT_EQ(reloaded.Inventory()->CountOf(ItemType::Money), 20 - 17);
}

TEST_F(StoreTest, ADoubleTapDeliversOnlyWhatIsPaid)
{
    const auto coins = Model<MoneyPurchase>("coins");
    // The price grows with each purchase: 10, then 20.
    coins->SetSpendingExpression("10*(purchases_count+1)");
    _inventory.Add(ItemType::Crystal, 25);
    int completed = 0;
    const Connection watch = _store.PurchaseCompleted.Connect([&] { ++completed; });

    coins->CanPurchase()->Execute(false);
    // Executed before the first one has been handled. By the time its turn comes, 15 crystals are
    // left and the price is 20.
    coins->CanPurchase()->Execute(false);
    MainThread::RunUntilIdle();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(_player.Awards().size(), 1u);
    EXPECT_EQ(PendingAward(ItemType::Money), 500);

    const auto shortfall = As<ItemQuantityCommandData>(coins->CanPurchase()->GetCommandData());
    // Of the 20 now asked, 15 are there, so 5 are missing.
    EXPECT_EQ(std::pair(shortfall->Delta, shortfall->Total), std::pair(int64_t{5}, int64_t{20}));
}

TEST_F(StoreTest, APriceBelowZeroCostsNothingAndAsksForNothing)
{
    const auto coins = Model<MoneyPurchase>("coins");
    // Gives -20, which must count as zero both in the check and in the payment, or buying would
    // add crystals.
    coins->SetSpendingExpression("10 - 30");
    _inventory.Add(ItemType::Crystal, 5);
    const auto check = As<ItemQuantityCommandData>(coins->CanPurchase()->GetCommandData());
    EXPECT_EQ(std::pair(check->Delta, check->Total), std::pair(int64_t{0}, int64_t{0}));

    coins->CanPurchase()->Execute(true);
    EXPECT_EQ(_inventory.CountOf(ItemType::Crystal), 5);
    EXPECT_EQ(PendingAward(ItemType::Money), 500);
}

TEST_F(StoreTest, CardsThatCannotBeUsedAreNotSold)
{
    _inventory.Add(ItemType::Money, 1000);
    const auto hatch = Model<VehicleSaleInfo>("Hatch");
    hatch->GetCardPurchase()->SetSpendingExpression("10");
    EXPECT_TRUE(hatch->GetCardPurchase()->CanPurchase()->IsOk());
    hatch->Upgradable().AddCards(5); // One more than all its levels need
    EXPECT_EQ(hatch->GetCardPurchase()->CanPurchase()->GetCommandStatus(), CommandStatus::CardAlreadyApplied);
}

TEST_F(StoreTest, ASuitcaseThatFallsShortIsRefunded)
{
    // The tiny garage has use for far fewer cards.
    const auto offer = Model<SuitcasePurchase>("case");
    // 1000 crystals for 100 cards make 10 a card, the rate at which missing cards are refunded.
    offer->SetSpendingExpression("1000");
    offer->SetIncomingExpression("100");
    offer->RepairCardCountExpression = "2";
    offer->RepairCardType = ItemType::RepairMiddle;
    _inventory.Add(ItemType::Crystal, 1000);
    offer->CanPurchase()->Execute(true);

    int delivered = 0;
    // Counts the cards that are not repair cards, since the two repair cards are accounted for
    // separately.
    for (const auto& card : _player.Suitcases().at(0)->Cards())
        if (const auto items = As<ItemsCard>(card); !items || items->GetItemQuantity()->GetItemType() != ItemType::RepairMiddle)
            delivered += card->Count();
    // 100 cards less 2 repair cards leaves 98 to deliver. Were 20 delivered, the refund would be
    // 78 * 10 less 4 for each repair card, 772 in all.
    EXPECT_EQ(PendingAward(ItemType::Crystal), (98 - delivered) * 10 - 2 * 4);
    // The refund waits as an award and is not put back into the inventory directly.
    EXPECT_EQ(_inventory.CountOf(ItemType::Crystal), 0);
}

TEST_F(StoreTest, AFreeSuitcaseThatFallsShortRefundsNothing)
{
    const auto offer = Model<SuitcasePurchase>("case");
    offer->SetSpendingExpression("0");
    offer->SetIncomingExpression("100");
    // Ignores the count, so a refund card of zero crystals would be found too.
    const auto isCrystals = [](const Ref<ICard>& card) {
        const auto items = As<ItemsCard>(card);
        return items && items->GetItemQuantity()->GetItemType() == ItemType::Crystal;
    };
    EXPECT_TRUE(std::ranges::none_of(offer->GenerateSuitcase(nullptr)->Cards(), isCrystals));

    offer->CanPurchase()->Execute(true);
    EXPECT_EQ(_player.Suitcases().size(), 1u);
    EXPECT_TRUE(_player.Awards().empty());
}

TEST_F(StoreTest, TheWantedCardSurvivesMakingRoomForTheRefund)
{
    const auto offer = Model<SuitcasePurchase>("case");
    offer->SetIncomingExpression("100");
    for (const char* car : {"Hatch", "Coupe"})
    {
        // A small number of distinct cards leaves little room, so the refund has to push out
        // another card; the loop tries each size from one to four.
        for (const char* distinct : {"1", "2", "3", "4"})
        {
            offer->MaxDistinctCountExpression = distinct;
            const Ref<ICard> wanted = MakeRef<VehicleCard>(Model<VehicleSaleInfo>(car));
            // Set again before each suitcase, so no round depends on what the one before left
            // behind.
            ConfigHelper::LastSuccessConfig()->SuitcaseInfos().at(SuitcaseType::Store)->SpecificCardToGenerate = wanted;
            const auto suitcase = offer->GenerateSuitcase(nullptr);
            // Compares by whether the cards merge, as the suitcase may hold another object or
            // count for the same car.
            EXPECT_TRUE(std::ranges::any_of(suitcase->Cards(), [&](const auto& card) { return card->CanMerge(wanted); }))
                << car << distinct;
        }
    }
}

TEST_F(StoreTest, CrystalsComeOnlyWhenThePlatformDelivers)
{
    const auto pack = Model<ItemsIAPGamePurchase>("shop.gems5");
    PurchaseResult failure = PurchaseResult::None;
    const Connection watch = _store.PurchaseIAPFailed.Connect([&](const auto&, PurchaseResult result) { failure = result; });
    // No platform shop answers here, so the attempt must fail with a reason and leave no award
    // behind.
    pack->CanPurchase()->Execute(true);
    EXPECT_EQ(failure, PurchaseResult::PurchasingUnavailable);
    EXPECT_TRUE(_player.Awards().empty());

    // Stands for the platform's own report of success, which alone brings the 50 crystals.
    pack->CompletePurchase(PurchaseResult::Ok);
    EXPECT_EQ(PendingAward(ItemType::Crystal), 50);
}
}
}
