#include "economy/builtin/BuiltInGame.h"

#include "economy/core/entities/EntityContainer.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/generation/AbstractMissionSlot.h"
#include "economy/missions/generation/CardGenerator.h"
#include "economy/missions/generation/MissionPackGenerator.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/awards/AwardUtils.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/items/ItemManager.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "platform/base/Random.h"

#include <malloc.h>
#include <unistd.h>

namespace Autoryn::Economy
{
namespace
{
class Generation : public BuiltInGame
{
protected:
    /// Midway through the game, so that there is a choice of cards.
    Generation()
    {
        while (_player->GetLevel() < 10)
            GainLevel();
        for (const char* vehicleId : {"chevy", "ranger"})
            _garage->GetVehicleById(vehicleId)->Upgradable().AddCards(1);
    }

    Ref<AbstractFreerideMission> Job(int number) const
    {
        const SlotInfo& slot = _config->Slots()[static_cast<size_t>(number) % _config->Slots().size()];
        return As<AbstractFreerideMission>(
            MissionPackGenerator::GenerateMission({.mission_id = "job", .procedure_slot_id = slot.SlotId()}, number));
    }

    /// Runs the step 10,000 times, and expects the last nine tenths to leave nothing behind.
    static void Repeat(FunctionRef<void(int)> step)
    {
        constexpr int Count = 10'000;
        constexpr size_t Slack = 32 * 1024; // Bytes; a leak of one small block in each step is several times this
        size_t entities = 0;
        size_t heap = 0;
        for (int number = 0; number < Count; ++number)
        {
            if (number == Count / 10)
            {
                entities = EntityContainer::Instance().Count();
                heap = mallinfo2().uordblks;
            }
            step(number);
            ASSERT_FALSE(HasFailure()) << "in step " << number;
        }
        EXPECT_EQ(EntityContainer::Instance().Count(), entities);
        EXPECT_LE(mallinfo2().uordblks, heap + Slack);
    }

    /// A bought suitcase, and one whose cards must be unique, holds no two cards that merge, apart from resources.
    void CheckCards(const std::vector<Ref<ICard>>& cards) const
    {
        for (const Ref<ICard>& card : cards)
        {
            EXPECT_GT(card->Count(), 0);
            const auto merges = [&](const Ref<ICard>& other) { return other->CanMerge(card); };
            EXPECT_TRUE(Is<ItemsCard>(card) || std::ranges::count_if(cards, merges) == 1);
            if (const auto vehicle = As<VehicleCard>(card))
            {
                EXPECT_TRUE(vehicle->Vehicle()->IsPurchased());
                EXPECT_LE(card->Count(), vehicle->Vehicle()->Upgradable().CardsRemain());
            }
        }
    }
};

void CheckCargo(const PickupMission& run, const SlotInfo& slot)
{
    const ItemType goods = run.Items().at(0)->GetItemQuantity()->GetItemType();
    EXPECT_NE(goods, ItemType::Garbage);
    EXPECT_GE(run.TotalItemsCount(), slot.MinCargoCount());
    EXPECT_LE(run.TotalItemsCount(), slot.MaxCargoCount());
    EXPECT_LE(static_cast<float>(ItemManager::GetItemCost(goods) * run.Items().size()), slot.MaxPrice());
}

void CheckTour(const ComplexMission& tour, const SlotInfo& slot)
{
    std::set<std::string> clients;
    for (const Ref<IMission>& stop : tour.Missions())
    {
        const Ref<ParkingPlace> client = As<IFreerideMission>(stop)->Destination();
        clients.insert(client->Id());
        EXPECT_GT(AbstractMissionSlot::GetDistance(*client, *tour.StartPlace(), true), slot.MinDeliveryRadiusSqr());
    }
    EXPECT_EQ(std::ssize(clients), tour.TotalMissionCount());
}

std::string Describe(const AbstractFreerideMission& job)
{
    return fmt::format("{} {} {:.0f} {};", job.StartPlace()->Id(), job.Destination() ? job.Destination()->Id() : "tour",
                       job.TimeLimit(), AwardExtention::GetBaseMoneyAwardQuantity(job.MissionAward()));
}
}

TEST_F(Generation, TenThousandJobsKeepTheirSlotsPromises)
{
    Repeat([&](int number) {
        const SlotInfo& slot = _config->Slots()[static_cast<size_t>(number) % _config->Slots().size()];
        const Ref<AbstractFreerideMission> job = Job(number);
        ASSERT_TRUE(job && job->StartPlace());
        job->Register(EntityContainer::Instance());
        job->Initialize();

        EXPECT_TRUE(HasAnyFlag(job->GetFreerideMissionType(), slot.MissionType()));
        EXPECT_GT(AwardExtention::GetBaseMoneyAwardQuantity(job->MissionAward()), 0);
        EXPECT_EQ(AwardExtention::GetAwards<SuitcaseAward>(job->MissionAward()).size(), 1u);
        EXPECT_TRUE(job->TimeLimit() >= 60 && job->TimeLimit() < _player->GetCity()->WorldObjectExpireTimeLimit())
            << job->TimeLimit();
        if (const auto tour = As<ComplexMission>(job))
            CheckTour(*tour, slot);
        else if (const auto garbage = As<GarbageMission>(job))
            EXPECT_EQ(garbage->RequiredItemCount(), slot.MinCargoCount());
        else
            EXPECT_GE(AbstractMissionSlot::GetDistance(*job->StartPlace(), *job->Destination()),
                      AbstractMissionSlot::MIN_DISTANCE);
        if (const auto run = As<PickupMission>(job))
            CheckCargo(*run, slot);
        if (Is<TaxiMission>(job))
        {
            EXPECT_TRUE(job->CanStart()->IsOk()) << "the passengers must fit into the first car";
        }

        job->Uninitialize();
        job->Unregister(EntityContainer::Instance());
    });
}

TEST_F(Generation, TenThousandSuitcasesOfAllTypesAreFullAndWithoutRepeats)
{
    const std::vector<SuitcaseType> types = EnumValues<SuitcaseType>();
    Repeat([&](int number) {
        const SuitcaseType type = types[static_cast<size_t>(number) % types.size()];
        const VehicleKind kind = number % 2 == 0 ? VehicleKind::LightWeight : VehicleKind::Pickup;
        const Ref<Suitcase> suitcase = MakeRef<SuitcaseAward>(type, kind, 0)->CreateSuitcase();
        _player->AddSuitcase(suitcase);
        EXPECT_EQ(suitcase->CardCount(), CardGenerator::GetSuitcaseInfo(type, 0).CardCount());
        EXPECT_EQ(suitcase->MaxApplyCardCount(), type == SuitcaseType::WheelOfFortune ? 1 : suitcase->CardCount());
        CheckCards(suitcase->Cards());
        _player->RemoveSuitcase(suitcase);
    });
}

TEST_F(Generation, BoughtSuitcasesHoldAllTheCardsThatWerePaidFor)
{
    for (const Ref<SuitcasePurchase>& offer : _player->GetGameStore()->SuitcasePurchases())
        for (int number = 0; number < 50; ++number)
        {
            const int wanted = static_cast<int>(offer->IncomingItemCount()) - offer->RepairCardCount();
            const auto cards = _player->GetCardGenerator()->GenerateSuicaseInfoCardList(
                CardGenerator::GetSuitcaseInfo(SuitcaseType::Store, 0), wanted, offer->MinDistinctCount(),
                offer->MaxDistinctCount());
            CheckCards(cards);
            int total = 0;
            for (const Ref<ICard>& card : cards)
                total += card->Count();
            ASSERT_EQ(total, wanted) << offer->Id();
            ASSERT_LE(std::ssize(cards), offer->MaxDistinctCount()) << offer->Id();
        }
}

TEST_F(Generation, AnotherProcessGivesTheSameJobs)
{
    // This style starts the program anew. The fixture's seed gives it the same player, but its random streams differ.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AbstractMissionSlot::SharedRandom() = ExpressionParser::SharedRandom() = Random::Shared() = Random(getpid());
    std::string jobs;
    for (int number = 0; number < 12; ++number)
        jobs += Describe(*Job(number));
    EXPECT_EXIT((fmt::print(stderr, "{}", jobs), _exit(0)), testing::ExitedWithCode(0), jobs);
}
}
