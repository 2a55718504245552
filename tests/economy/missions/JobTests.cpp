#include "economy/missions/SmallTown.h"

#include "economy/core/entities/EntityContainer.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/generation/MissionPackGenerator.h"
#include "economy/missions/generation/MissionSlots.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "platform/base/Stream.h"

namespace Autoryn::Economy
{
using Jobs = SmallTown;
using enum ParkingPlaceVisibility;

TEST_F(Jobs, TaxiPaysForTheDistanceDrivenAndHoldsItsClockAtTheDestination)
{
    Begin();
    const auto taxi = Job<TaxiMission>("car", 0);
    EXPECT_EQ(taxi->StartPlace()->Visiblity(), TaxiStartPlace);
    Start(taxi, false);
    const Ref<VehicleSaleInfo> car = taxi->Vehicle();
    EXPECT_EQ(taxi->StartPlace()->Visiblity(), None);
    EXPECT_EQ(taxi->Destination()->Visiblity(), TaxiDestinationPlace);
    EXPECT_EQ(car->CountOf(ItemType::Human), taxi->Passangers()->Quantity());

    car->TravelledDistanceChanged.Raise(1.4f);
    car->TravelledDistanceChanged.Raise(1.3f);
    car->SetPosition(taxi->Destination()->Position() + Vector3g(14.9f, 0, 0));
    Tick(1000);
    car->TravelledDistanceChanged.Raise(500);
    taxi->CanFinish()->Execute(true);

    EXPECT_EQ(taxi->GetMissionState(), MissionState::Finished);
    EXPECT_EQ(CollectMoney(), 5);
    EXPECT_EQ(car->CountOf(ItemType::Human), 0);
    EXPECT_EQ(_player->Suitcases().size(), 1u);
    EXPECT_EQ(_player->FreerideMissionsPassed(), 1);
    EXPECT_EQ(taxi->CanStart()->GetCommandStatus(), CommandStatus::IncorrectMissionState);
}

TEST_F(Jobs, PickupTakesTwoTripsAndPaysEachItsShare)
{
    Begin();
    const auto run = Job<PickupMission>("truck", 0);
    Start(run);
    const Ref<VehicleSaleInfo> truck = run->Vehicle();
    EXPECT_EQ(run->StartPlace()->Visiblity(), None) << "the truck is full";

    run->PutItemsToDestination(_city->GetItemsByOwner(truck));
    EXPECT_EQ(CollectMoney(), 187);
    EXPECT_EQ(run->StartPlace()->Visiblity(), PickupStartPlace);
    EXPECT_EQ(_city->PossibleNavigationTargets(), std::vector{run->StartPlace()->Position()});

    EXPECT_TRUE(run->PutItemToVehicle(truck, _city->GetItemsByOwner(run->StartPlace()).at(0)));
    run->PutItemsToDestination(_city->GetItemsByOwner(truck));
    Tick(1);
    EXPECT_EQ(run->GetMissionState(), MissionState::Finished);
    EXPECT_EQ(CollectMoney(), 62);
    EXPECT_TRUE(_city->ItemQuantityObjects().empty());
}

TEST_F(Jobs, PickupFailsOnceAllItsCargoHasExpired)
{
    _config->slots->at(2).time_expression = "100000";
    Begin();
    const auto run = Job<PickupMission>("truck", 0);
    Start(run);
    for (const auto& item : run->Items())
    {
        _city->DetachItemQuantityWorldObject(item);
        item->SetPosition({0, 0, 900});
    }
    Tick(2000);
    EXPECT_EQ(run->GetMissionState(), MissionState::Failed);
    EXPECT_TRUE(_player->Awards().empty());
}

TEST_F(Jobs, GarbageLeadsBackWhenFullAndFinishesAtTheRequiredCount)
{
    Begin();
    const auto run = Job<GarbageMission>("truck", 4);
    Start(run);
    const auto garbage = _city->GetGarbage();
    ASSERT_EQ(garbage.size(), 6u);
    EXPECT_EQ(_city->PossibleNavigationTargets().size(), 6u);

    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(run->PutItemToVehicle(garbage[i]), i < 3);
    EXPECT_EQ(_city->PossibleNavigationTargets(), std::vector{run->StartPlace()->Position()});
    EXPECT_EQ(run->StartPlace()->Visiblity(), GarbageDestination);
    run->PutItemsToDestination(_city->GetItemsByOwner(run->Vehicle()));
    Tick(1);
    EXPECT_EQ(run->GetMissionState(), MissionState::InProgress);

    run->PutItemToVehicle(garbage[3]);
    run->PutItemsToDestination({garbage[3]});
    Tick(100); // Out of time before the queued finish runs
    EXPECT_EQ(run->GetMissionState(), MissionState::Finished);
    EXPECT_EQ(CollectMoney(), 187 + 62);
    EXPECT_TRUE(_city->GetGarbage().empty());
}

TEST_F(Jobs, PizzaToursOfBothOrdersBuyThePizzasAndPayEachStop)
{
    Begin();
    std::set<bool> ordersSeen;
    for (int passed = 3; ordersSeen.size() < 2 && passed < 100; passed += 4)
    {
        const auto tour = Job<ComplexMission>("car", passed);
        const bool isSequential = Is<SequentialComplexMission>(tour);
        ordersSeen.insert(isSequential);
        const int64_t money = Count(ItemType::Money);
        Start(tour);
        Tick(1);
        EXPECT_EQ(Count(ItemType::Money), money - 15);
        EXPECT_EQ(_city->PossibleNavigationTargets().size(), isSequential ? 1u : 3u);

        for (const Ref<IMission>& stop : tour->Missions())
        {
            EXPECT_EQ(As<IFreerideMission>(stop)->Destination()->Visiblity(), DeliveryDestination);
            stop->CanFinish()->Execute(true);
            Tick(1);
        }
        EXPECT_EQ(tour->GetMissionState(), MissionState::Finished);
        EXPECT_EQ(tour->CompleteCount(), passed + 1);
        EXPECT_EQ(CollectMoney(), 750);
    }
    EXPECT_EQ(ordersSeen.size(), 2u);
}

TEST_F(Jobs, ATourThatEndsAtOnceStartsNoDeliveryAndOneThatIsDoneCannotFail)
{
    Begin();
    const auto dropped = Job<ComplexMission>("car", 3);
    Start(dropped);
    dropped->CanCancel()->Execute(true);
    Tick(1);
    for (const Ref<IMission>& stop : dropped->Missions())
        EXPECT_EQ(stop->GetMissionState(), MissionState::Failed);

    const auto done = Job<ComplexMission>("car", 3);
    Start(done);
    for (const Ref<IMission>& stop : done->Missions())
    {
        Tick(1);
        stop->CanFinish()->Execute(true);
    }
    done->CanCancel()->Execute(true);
    Tick(1);
    EXPECT_EQ(done->GetMissionState(), MissionState::Finished);
    EXPECT_EQ(_player->MissionsPassed(), 1);
}

TEST_F(Jobs, EveryKindFailsOnceOnTimeOrCancelAndLeavesNothingBehind)
{
    Begin();
    Tick(1);
    int ends = 0;
    _connections += _city->MissionFinished.Connect([&] { ++ends; });
    _player->Inventory()->Add(ItemType::Pizza, 1); // The inventory registers one entry for each type
    const size_t registrySize = EntityContainer::Instance().Count();
    for (const auto& [vehicleId, passed] : {std::pair("car", 0), {"car", 3}, {"truck", 0}, {"truck", 4}})
        for (const bool cancel : {false, true})
        {
            SCOPED_TRACE(fmt::format("{} {} {}", vehicleId, passed, cancel));
            SetStatus(GameStatus::Game);
            WeakRef<IMission> watched;
            {
                const auto job = Job<IMission>(vehicleId, passed);
                watched = job;
                Start(job, !Is<TaxiMission>(job));
                ends = 0;
                Tick(60); // Exactly on the limit, which is still in time
                EXPECT_EQ(job->GetMissionState(), MissionState::InProgress);
                if (cancel)
                    job->CanCancel()->Execute(true);
                Tick(1);
                EXPECT_EQ(job->GetMissionState(), MissionState::Failed);
            }
            EXPECT_EQ(ends, 1);
            EXPECT_FALSE(Select(vehicleId)->IsAnyActiveMission());
            EXPECT_EQ(Select(vehicleId)->GoodsCapacity() + Select(vehicleId)->HumansCapacity(), 0u);
            EXPECT_TRUE(_city->ItemQuantityObjects().empty() && _player->Awards().empty());

            EXPECT_FALSE(_city->GetJobMissionContainer().GetMission(VehicleKind::Wagon, 0, false));
            Timers::Advance(0.02);
            EXPECT_TRUE(watched && watched->IsInitialized()) << "kept until the main menu";
            SetStatus(GameStatus::MainMenu);
            Timers::Advance(0.02);
            EXPECT_FALSE(watched);
            EXPECT_EQ(EntityContainer::Instance().Count(), registrySize);
        }
}

TEST_F(Jobs, AnUnplayedJobStaysAndARestartGivesTheSameOneAnew)
{
    Begin();
    const auto first = Job<TaxiMission>("car", 0);
    EXPECT_EQ(_player->GetJobMission(true), first);
    MissionSelection::Instance().SetMission(first);
    Start(first, false);
    first->CanCancel()->Execute(true);

    const auto again = As<TaxiMission>(_player->GetJobMission(true));
    EXPECT_NE(again, first);
    EXPECT_EQ(EntityContainer::Instance().GetModelById(first->Id()), again);
    EXPECT_EQ(MissionSelection::Instance().Mission(), again);
    EXPECT_EQ(again->AttemptCount(), 1);
    EXPECT_NE(_player->GetJobMission(false)->Id(), first->Id());
}

TEST_F(Jobs, GenerationDependsOnlyOnRowPlayerAndCount)
{
    _config->slots->at(0).time_expression = "random_i(1000)";
    _config->slots->at(1).time_expression = "no such formula";
    _config->slots->at(2).money_expression = "no such formula";
    Begin();
    const auto generate = [](std::string slotId, int count) {
        return MissionPackGenerator::GenerateMission({.mission_id = "m", .procedure_slot_id = slotId}, count);
    };
    const auto taxi = [&](int count) {
        const auto job = As<TaxiMission>(generate("SLOT_taxi_1_1", count));
        return std::tuple(job->Destination()->Id(), job->Passangers()->Quantity(), job->TimeLimit());
    };
    const auto first = taxi(0);
    AbstractMissionSlot::SharedRandom().Next();
    Random untouched = AbstractMissionSlot::SharedRandom();
    EXPECT_EQ(taxi(0), first);
    EXPECT_NE(taxi(1), first);

    EXPECT_EQ(generate("slot_pizza_1", 0)->TimeLimit(), 240);
    EXPECT_FALSE(generate("slot_pickup_1_1", 0));
    EXPECT_FALSE(generate("slot_unknown", 0));
    EXPECT_EQ(AbstractMissionSlot::SharedRandom().Next(), untouched.Next());
}

TEST(PizzaRoutes, FollowTheTableAndFallBackToTheStraightLine)
{
    const auto place = [](const char* id, float x) {
        const auto made = MakeRef<ParkingPlace>(x, 0, 0);
        made->SetId(id);
        return made;
    };
    const auto pizzeria = place("p", 0);
    const std::vector clients = {place("far", 300), place("near", 100)};
    AbstractMissionSlot::ParkingDistances()[{"near", "far"}] = 500;
    EXPECT_EQ(PizzaMissionSlot::CalcDistanceForSequential(pizzeria, clients), 300 + 200);
    EXPECT_EQ(PizzaMissionSlot::CalcDistanceForParallel(pizzeria, clients), 100 + 500);
}
}
