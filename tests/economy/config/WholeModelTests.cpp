/*
 * Runs the shipped configuration through the real save path, with a virtual clock in place of the
 * system's. The fixture launches the model in its constructor and can write it out, destroy it and
 * launch it again at a later time. The tests use this to show that applying a configuration twice
 * leaves the save unchanged, and that purchases, upgrades and repairs keep exact balances across
 * restarts. Commands that hand out goods leave awards behind, which have to be taken before the
 * balances are compared.
 */
#include "economy/config/Config.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/core/persistence/PrefsPersistanceStorage.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/store/CardPurchase.h"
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

/// The whole model under the configuration that the game ships with.
class WholeModelTest : public testing::Test
{
protected:
    // The clock is a member with an initialiser, so it is already installed when the constructor
    // body launches the model.
    WholeModelTest() { Launch(); }
    ~WholeModelTest() override { PlayerManager::Destroy(); }

    // The storage is set before the settings load, and asking for the player last brings the model
    // up. The constructor and every simulated restart share this sequence.
    static void Launch()
    {
        EntityContainer::Instance().SetPersistanceStorage(MakeRef<PrefsPersistanceStorage>());
        PlayerManager::LoadSettings();
        CurrentPlayer();
    }

    /// Returns the player's record.
    static Json Save()
    {
        // The records are written and committed, and the main thread is then run until idle, so
        // that the read at the end sees the finished commit and not an earlier state.
        EXPECT_TRUE(PlayerManager::WriteSaveRecords());
        const auto& service = EntityContainer::Instance().GetPersistanceService();
        service->CommitChanges();
        MainThread::RunUntilIdle();
        return service->LoadRawFsDataByEntityId(CurrentPlayer().Id());
    }

    // Simulates closing the game for a while. The clock moves while no model exists, so the new
    // one has only the save and the current time to work from. References and models obtained
    // before the call belong to the old player and have to be fetched again by their identifiers.
    void ComeBackAfter(float seconds)
    {
        Save();
        // A weak reference, because a strong one would keep the old player alive beyond the
        // destruction that is being tested.
        const WeakRef<Player> old = RefOf(&CurrentPlayer());
        PlayerManager::Destroy();
        _clock->AdvanceSeconds(seconds);
        Launch();
        EXPECT_NE(old.Lock().Get(), &CurrentPlayer());
        CurrentPlayer().UpdateTime(true, seconds);
    }

    static void TakeAwards()
    {
        // Iterates over a copy, since removing an award changes the player's own list.
        for (const auto& award : std::vector(CurrentPlayer().Awards()))
        {
            award->ApplyAward();
            CurrentPlayer().RemoveAward(award);
        }
    }

    template <class T>
    static Ref<T> Model(std::string_view id)
    {
        return EntityContainer::Instance().GetModelById<T>(id);
    }

    static int64_t Money() { return CurrentPlayer().Inventory()->CountOf(ItemType::Money); }
    static int64_t Crystals() { return CurrentPlayer().Inventory()->CountOf(ItemType::Crystal); }

    std::shared_ptr<VirtualClock> _clock = VirtualClock::Install();
};

TEST_F(WholeModelTest, ApplyingAgainChangesNothingThatIsSaved)
{
    const Json before = Save();
    // Guards the comparison below: two empty records would be equal as well and prove nothing.
    ASSERT_GT(before.Size(), 5u);
    ConfigHelper::Apply(ConfigHelper::LastSuccessConfig());
    EXPECT_EQ(Save().Dump(), before.Dump());
}

TEST_F(WholeModelTest, APlayerShopsUpgradesRepairsAndComesBackToTheSameBalances)
{
    Player& player = CurrentPlayer();
    for (const auto& item : ConfigHelper::LastSuccessConfig()->GetGlobalVariables().NewPlayerReward())
        player.Inventory()->Add(*item);
    ASSERT_EQ(Money(), 500);
    ASSERT_EQ(Crystals(), 50);

    // A suitcase. What the garage has no use for comes back as crystals.
    Model<SuitcasePurchase>("suitcase1")->CanPurchase()->Execute(true);
    // The suitcase costs 20 of the 50 crystals.
    EXPECT_EQ(Crystals(), 30);
    int64_t money = 500;
    int64_t crystals = 30;
    // Adds an item to the expected balances. Anything other than money and crystals counts as
    // zero, so the contents of the suitcase may vary without breaking the sums.
    const auto count = [&](const ItemQuantity& item) {
        money += item.GetItemType() == ItemType::Money ? item.Quantity() : 0;
        crystals += item.GetItemType() == ItemType::Crystal ? item.Quantity() : 0;
    };
    // Refunds are already waiting as awards at this point, so they are added to the expected
    // totals now and reach the inventory later, in TakeAwards.
    for (const auto& refund : player.Awards())
        count(*As<ItemsAward>(refund)->AwardItems().at(0));
    const Ref<Suitcase> suitcase = player.Suitcases().at(0);
    const auto cards = suitcase->Cards();
    ASSERT_FALSE(cards.empty());
    for (std::size_t index = 0; index < cards.size(); ++index)
    {
        if (const auto items = As<ItemsCard>(cards[index]))
            count(*items->GetItemQuantity());
        // Applying works on the selected card, so the index has to be set before each command is
        // requested.
        suitcase->SetSelectedCardIndex(static_cast<int>(index));
        suitcase->CanApplyCard()->Execute(true);
    }
    EXPECT_EQ(suitcase->AppliedCards().size(), cards.size());
    player.RemoveSuitcase(suitcase);
    TakeAwards();
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(Crystals(), crystals);

    // Crystals for money, and money for the second vehicle.
    player.Inventory()->Add(ItemType::Crystal, 70);
    // Exactly the 70 crystals just added are spent here, which is why the expected crystal count
    // does not change. The 2000 money arrives as an award.
    Model<MoneyPurchase>("money2")->CanPurchase()->Execute(true);
    TakeAwards();
    const auto second = Model<VehicleSaleInfo>("chevy");
    ASSERT_FALSE(second->IsPurchased());
    second->Unlock();
    second->GetCardPurchase()->CanPurchase()->Execute(true);
    TakeAwards();
    EXPECT_TRUE(second->IsPurchased());
    // The purchase brings in 2000 and the vehicle costs 1500, so the expected balance grows by
    // 500.
    EXPECT_EQ(Money(), money += 2000 - 1500);

    // A component.
    const auto engine = Model<VehicleComponent>("pico_component_Engine");
    const int level = engine->Upgradable().CurrentLevelIndex() + 1;
    // The upgrade takes cards as well as money, so the cards are supplied first. The price is the
    // 80 subtracted below.
    engine->Upgradable().AddCards(2);
    engine->CanUpgrade()->Execute(true);
    EXPECT_EQ(engine->Upgradable().CurrentLevelIndex(), level);
    EXPECT_EQ(Money(), money -= 80);

    // A wreck needs 0.12 hours, or a crystal for every two minutes that are left.
    Model<VehicleSaleInfo>("pico")->DamageReceived(100.0f);
    second->DamageReceived(100.0f);
    // Half of the 0.12 hours passes, which brings the first vehicle to half health.
    ComeBackAfter(0.06f * Hour);
    const auto first = Model<VehicleSaleInfo>("pico");
    EXPECT_NEAR(first->Health(), 0.5f, 0.001f);
    first->BuyRepair();
    EXPECT_EQ(first->Health(), 1.0f);
    // The remaining 0.06 hours are 3.6 minutes. At two minutes for a crystal that is 1.8, rounded
    // up to 2.
    crystals -= 2;
    // The second vehicle was wrecked at the same moment but recovers more slowly, so each vehicle
    // must follow its own rate.
    EXPECT_LT(Model<VehicleSaleInfo>("chevy")->Health(), 0.5f);

    // After a second restart the rest of the repair has happened by time alone. The vehicle, the
    // engine level and both balances must be exactly what was saved.
    ComeBackAfter(5 * Hour);
    EXPECT_EQ(Model<VehicleSaleInfo>("chevy")->Health(), 1.0f);
    EXPECT_TRUE(Model<VehicleSaleInfo>("chevy")->IsPurchased());
    EXPECT_EQ(Model<VehicleComponent>("pico_component_Engine")->Upgradable().CurrentLevelIndex(), level);
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(Crystals(), crystals);
}
}
}
