/*
 * Plays the kinds of job from offer to end in a small town and checks their state, pay, markers,
 * clock and the counts that choose the next job. A test calls Begin, gets a job for a vehicle and
 * a number of jobs passed, starts it, and then moves cargo, vehicles or time. Much of the work is
 * queued on the main thread, so many checks come only after a Tick or RunUntilIdle, and the order
 * of those calls is part of what is tested. Changes to _config come before Begin. The last two
 * tests use slots and routes without a town.
 */
#include "economy/missions/SmallTown.h"

#include "core/KestrovLogger.h"
#include "economy/city/CityState.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/generation/MissionPackGenerator.h"
#include "economy/missions/generation/MissionSlots.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/awards/Suitcase.h"
#include "platform/base/Stream.h"
#include "support/ExpectedErrors.h"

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
    // 14.9 m is close enough for the clock to hold, so the 1000 seconds that follow don't fail a
    // job whose limit is 60.
    car->SetPosition(taxi->Destination()->Position() + Vector3g(14.9f, 0, 0));
    Tick(1000);
    car->TravelledDistanceChanged.Raise(500);
    taxi->CanFinish()->Execute(true);

    EXPECT_EQ(taxi->GetMissionState(), MissionState::Finished);
    EXPECT_EQ(CollectMoney(), 5);
    EXPECT_EQ(car->CountOf(ItemType::Human), 0);
    EXPECT_EQ(_player->Suitcases().size(), 1u);
    EXPECT_EQ(_player->FreerideMissionsPassed(), 1);
    // A finished job can't be started again; the player needs a new one from the rotation.
    EXPECT_EQ(taxi->CanStart()->GetCommandStatus(), CommandStatus::IncorrectMissionState);
}

TEST_F(Jobs, AMarkersCountdownFollowsTheOfferThenTheClockAndStaysWhenTheMarkerGoes)
{
    _config->slots->at(0).mission_expire_time = "120";
    Begin();
    // Straight from the slot, as the job of the moment stays on offer for good. The city does not tick it, so the test does.
    const auto taxi = As<TaxiMission>(_city->ActiveState()->MissionSlots().at(0)->GenerateMission(nullptr, 0));
    ASSERT_TRUE(taxi);
    taxi->Register(EntityContainer::Instance());
    taxi->Initialize();
    // Passes the same seconds to the job and to the town, yet they count once: 10 seconds leave
    // 110 of 120, and after the start 5 seconds leave 55 of 60.
    const auto advance = [&](float seconds) {
        taxi->UpdateTime(seconds);
        Tick(seconds);
    };
    const Ref<ParkingPlace> start = taxi->StartPlace();
    const Ref<ParkingPlace> end = taxi->Destination();
    advance(10);
    EXPECT_EQ(start->ExpireTimeLimit(), 120);
    EXPECT_EQ(start->ExpireRemainTime(), 110);

    Start(taxi, false);
    advance(5);
    // Once the job runs, the destination has no offer to expire. Its remaining time is then the
    // job's own clock.
    EXPECT_EQ(end->ExpireTimeLimit(), NoExpiry);
    EXPECT_EQ(end->ExpireRemainTime(), taxi->RemainTime());
    EXPECT_EQ(end->ExpireRemainTime(), 55);
    // The start marker is hidden by now, and a hidden marker is no longer updated. The value is
    // kept to show that five more seconds don't change it.
    const float lastShown = start->ExpireRemainTime();
    advance(5);
    EXPECT_EQ(start->Visiblity(), None);
    EXPECT_EQ(start->ExpireRemainTime(), lastShown);
    EXPECT_EQ(end->ExpireRemainTime(), 50);
}

TEST_F(Jobs, APlaceWhereOneJobEndsAndAnotherStartsShowsTheEnd)
{
    _config->slots->at(1).mission_expire_time = "120";
    // Place "a" becomes both the start of the tour and the destination of the pickup, so two jobs
    // compete for one marker.
    _config->slots->at(1).start_parkings = "a";
    _config->slots->at(1).destination_parkings = "b,c";
    _config->slots->at(2).destination_parkings = "a";
    Begin();
    const auto tour = As<ComplexMission>(_city->ActiveState()->MissionSlots().at(1)->GenerateMission(nullptr, 0));
    tour->Register(EntityContainer::Instance());
    tour->Initialize();
    const Ref<ParkingPlace> place = tour->StartPlace();
    EXPECT_EQ(place->Visiblity(), DeliveryStart);

    const auto run = Job<PickupMission>("truck", 0);
    ASSERT_EQ(run->Destination(), place);
    Start(run);
    Select("car");
    // Without this the last check would prove little: the tour must really want the marker at the
    // moment the pickup's destination wins it.
    ASSERT_TRUE(tour->CanStart()->IsOk()) << "the tour could start here with the free car";
    EXPECT_EQ(place->Visiblity(), PickupDestination);
}

TEST_F(Jobs, PickupTakesTwoTripsAndPaysEachItsShare)
{
    Begin();
    const auto run = Job<PickupMission>("truck", 0);
    Start(run);
    const Ref<VehicleSaleInfo> truck = run->Vehicle();
    EXPECT_EQ(run->StartPlace()->Visiblity(), None) << "the truck is full";

    run->PutItemsToDestination(_city->GetItemsByOwner(truck));
    // Each trip is paid when it is delivered, 187 now and 62 for the rest, rather than in one sum
    // at the end.
    EXPECT_EQ(CollectMoney(), 187);
    EXPECT_EQ(run->StartPlace()->Visiblity(), PickupStartPlace);
    EXPECT_EQ(_city->PossibleNavigationTargets(), std::vector{run->StartPlace()->Position()});

    // Loads the one piece still at the start. Delivering it completes the job, which the Tick then
    // carries out.
    EXPECT_TRUE(run->PutItemToVehicle(truck, _city->GetItemsByOwner(run->StartPlace()).at(0)));
    run->PutItemsToDestination(_city->GetItemsByOwner(truck));
    Tick(1);
    EXPECT_EQ(run->GetMissionState(), MissionState::Finished);
    EXPECT_EQ(CollectMoney(), 62);
    EXPECT_TRUE(_city->ItemQuantityObjects().empty());
}

TEST_F(Jobs, PickupFailsOnceAllItsCargoHasExpired)
{
    // A limit far beyond the 2000 seconds played, so that it can only be the expired cargo that
    // fails the job.
    _config->slots->at(2).time_expression = "100000";
    Begin();
    const auto run = Job<PickupMission>("truck", 0);
    Start(run);
    for (const auto& item : run->Items())
    {
        // Takes the cargo off the truck and lays it far away, where it is left to expire.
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

    // The truck holds three pieces, so the fourth is refused although the job needs four. From
    // then on the only target is the way back.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(run->PutItemToVehicle(garbage[i]), i < 3);
    EXPECT_EQ(_city->PossibleNavigationTargets(), std::vector{run->StartPlace()->Position()});
    EXPECT_EQ(run->StartPlace()->Visiblity(), GarbageDestination);
    run->PutItemsToDestination(_city->GetItemsByOwner(run->Vehicle()));
    Tick(1);
    EXPECT_EQ(run->GetMissionState(), MissionState::InProgress);

    run->PutItemToVehicle(garbage[3]);
    // With three of four delivered the job was still running; this piece makes the count complete
    // and queues the finish.
    run->PutItemsToDestination({garbage[3]});
    Tick(100); // Out of time before the queued finish runs
    EXPECT_EQ(run->GetMissionState(), MissionState::Finished);
    EXPECT_EQ(CollectMoney(), 187 + 62);
    // Six pieces lay in the town and four were delivered. The other two are removed with the end
    // of the job.
    EXPECT_TRUE(_city->GetGarbage().empty());
}

// Every start buys the tour's whole count, even with pizzas left from earlier tours: the price is the tour's entry fee, and
// nothing takes the pizzas away again.
TEST_F(Jobs, PizzaToursOfBothOrdersBuyThePizzasAndPayEachStop)
{
    Begin();
    std::set<bool> ordersSeen;
    int64_t pizzas = 0;
    // Steps of four keep to the counts at which the car is given a tour: 3, 7, 11 and so on. The
    // order depends on the count, so the loop goes on until both have come up. The bound of 100
    // makes a missing order fail the last check instead of looping for ever.
    for (int passed = 3; ordersSeen.size() < 2 && passed < 100; passed += 4)
    {
        const auto tour = Job<ComplexMission>("car", passed);
        const bool isSequential = Is<SequentialComplexMission>(tour);
        ordersSeen.insert(isSequential);
        const int64_t money = Count(ItemType::Money);
        Start(tour);
        Tick(1);
        EXPECT_EQ(Count(ItemType::Money), money - 15);
        // The expected total grows inside the check, as pizzas from earlier tours stay in the
        // inventory: 3 after the first tour, 6 after the second.
        EXPECT_EQ(Count(ItemType::Pizza), pizzas += 3);
        // A sequential tour points only at its current stop, a parallel one at all three.
        EXPECT_EQ(_city->PossibleNavigationTargets().size(), isSequential ? 1u : 3u);

        for (const Ref<IMission>& stop : tour->Missions())
        {
            EXPECT_EQ(As<IFreerideMission>(stop)->Destination()->Visiblity(), DeliveryDestination);
            stop->CanFinish()->Execute(true);
            Tick(1);
            EXPECT_EQ(Count(ItemType::Pizza), pizzas) << "a stop takes none";
        }
        EXPECT_EQ(tour->GetMissionState(), MissionState::Finished);
        EXPECT_EQ(tour->CompleteCount(), passed + 1);
        EXPECT_EQ(CollectMoney(), 750);
    }
    EXPECT_EQ(ordersSeen.size(), 2u);
}

TEST_F(Jobs, ATourThatLacksOnlyTheMoneyForItsPizzasStillShowsItsStart)
{
    Begin();
    const auto tour = Job<ComplexMission>("car", 3);
    EXPECT_EQ(tour->StartPlace()->Visiblity(), DeliveryStart);
    _player->Inventory()->Remove(ItemType::Money, Count(ItemType::Money));
    ASSERT_EQ(tour->CanStart()->GetCommandStatus(), CommandStatus::NotEnoughItems);
    // Lacking money refuses the start but must not hide the marker, so the place is shown as
    // before with the time limit of the offer.
    EXPECT_EQ(tour->StartPlace()->Visiblity(), DeliveryStart);
    EXPECT_EQ(tour->StartPlace()->ExpireTimeLimit(), tour->ExpireTimeLimit());
}

TEST_F(Jobs, ATourThatEndsAtOnceStartsNoDeliveryAndOneThatIsDoneCannotFail)
{
    Begin();
    const auto dropped = Job<ComplexMission>("car", 3);
    Start(dropped);
    EXPECT_EQ(Count(ItemType::Pizza), 3);
    // Cancelled before the first Tick, which is when the deliveries would start. The stops then
    // end as failed without having run.
    dropped->CanCancel()->Execute(true);
    Tick(1);
    for (const Ref<IMission>& stop : dropped->Missions())
        EXPECT_EQ(stop->GetMissionState(), MissionState::Failed);
    EXPECT_EQ(Count(ItemType::Pizza), 3) << "a tour that ends undelivered keeps them too";

    const auto done = Job<ComplexMission>("car", 3);
    Start(done);
    for (const Ref<IMission>& stop : done->Missions())
    {
        // Lets the next stop start before it is finished.
        Tick(1);
        stop->CanFinish()->Execute(true);
    }
    // The last stop is done but the town has not ticked since. A cancel in this gap must not turn
    // the completed tour into a failed one.
    done->CanCancel()->Execute(true);
    Tick(1);
    EXPECT_EQ(done->GetMissionState(), MissionState::Finished);
    EXPECT_EQ(_player->MissionsPassed(), 1);
}

TEST_F(Jobs, TwoQueuedFinishesEndTheRunOnce)
{
    Begin();
    const auto taxi = Job<TaxiMission>("car", 0);
    Start(taxi, false);
    int ends = 0;
    // Whoever hears of the end still finds the job on its vehicle, so that the result can be shown.
    _connections += _city->MissionFinished.Connect([&] {
        ++ends;
        EXPECT_TRUE(_player->GetGarage()->GetVehicleById("car")->IsAnyActiveMission());
    });
    // Both finishes are accepted and queued before either has run. The second then finds the job
    // already ended and must not count it, or announce it, again.
    taxi->CanFinish()->Execute(false);
    taxi->CanFinish()->Execute(false);
    MainThread::RunUntilIdle();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(taxi->CompleteCount(), 1);
    EXPECT_EQ(_player->FreerideMissionsPassed(), 1);
}

TEST_F(Jobs, OnlyTheCurrentJobIsHeardToEndAndCounted)
{
    Begin();
    int ends = 0;
    _connections += _city->MissionFinished.Connect([&] { ++ends; });
    const auto replaced = Job<TaxiMission>("car", 0);
    Start(replaced, false);
    const auto current = Job<TaxiMission>("car", 0); // The first has been tried, so this is a new one
    ASSERT_NE(current, replaced);

    // The replaced job still completes and counts for itself, but the town raises no event for it.
    // It has to end before the current one starts, because a busy car takes no second job.
    replaced->CanFinish()->Execute(false);
    MainThread::RunUntilIdle();
    EXPECT_EQ(replaced->CompleteCount(), 1);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(_player->FreerideMissionsPassed(), 0) << "the rotation moves only with the job on offer";

    Start(current, false);
    current->CanFinish()->Execute(false);
    MainThread::RunUntilIdle();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(_player->FreerideMissionsPassed(), 1);
}

TEST_F(Jobs, ACancelFailsTheJobWithinTheSameCall)
{
    Begin();
    const auto taxi = Job<TaxiMission>("car", 0);
    Start(taxi, false);
    std::vector<std::string> events;
    _connections += taxi->Changed.Connect([&] { events.push_back(std::string(EnumName(taxi->GetMissionState()))); });
    _connections += taxi->MissionTimeInStateChanged.Connect([&] { events.push_back("clock"); });
    _connections += taxi->MissionFinished.Connect(
        [&](const Ref<IMission>&, bool completed) { events.push_back(completed ? "finished" : "failed"); });
    taxi->CanCancel()->Execute(true);
    // Each change of state is followed by a clock event. "Failed" is the state's name, while
    // "failed" comes from MissionFinished, so the end is announced when the state is already set
    // but the clock event for it is still to come. No Tick is needed for any of it.
    EXPECT_EQ(events, (std::vector<std::string>{"Canceled", "clock", "Failed", "failed", "clock"}));
}

TEST_F(Jobs, OnlyFreeRideFailsARunThatIsLateWhileTheFinishIsLateEverywhere)
{
    Begin();
    const auto taxi = Job<TaxiMission>("car", 0);
    Start(taxi, false);
    _game->CurrentMode = GameMode::Campaign;
    // Called after each change of CurrentMode, so that the job's checks go by the new mode.
    GameInfo::Recompute();
    Tick(61);
    EXPECT_EQ(taxi->GetMissionState(), MissionState::InProgress);
    EXPECT_FALSE(taxi->CanFail()->IsOk());
    EXPECT_EQ(taxi->CanFinish()->GetCommandStatus(), CommandStatus::OutOfTimeLimit);

    _game->CurrentMode = GameMode::Freeride;
    GameInfo::Recompute();
    // The job was already past its limit of 60 seconds, so the first tick in free ride fails it.
    Tick(1);
    EXPECT_EQ(taxi->GetMissionState(), MissionState::Failed);
}

TEST_F(Jobs, ATaxiNeedsASeatForEachPassengerBesideThoseAlreadyOnBoard)
{
    Begin();
    const auto taxi = Job<TaxiMission>("car", 0);
    const Ref<VehicleSaleInfo> car = Select("car");
    // Four seats: whatever the number of passengers, this leaves the taxi one short.
    ASSERT_TRUE(car->Add(*MakeRef<ItemQuantity>(ItemType::Human, 5 - taxi->Passangers()->Quantity())));
    const auto refusal = As<ItemQuantityCommandData>(taxi->CanStartWithVehicle(car));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->GetCommandStatus(), CommandStatus::NotEnoughItems);
    EXPECT_EQ(refusal->ItemType, ItemType::Human);
    EXPECT_EQ(refusal->Delta, 1);
    EXPECT_EQ(refusal->Total, 5);

    // One person fewer on board makes it exactly four, and a full car is allowed.
    ASSERT_TRUE(car->Remove(*MakeRef<ItemQuantity>(ItemType::Human, 1)));
    EXPECT_TRUE(taxi->CanStartWithVehicle(car)->IsOk());
}

TEST_F(Jobs, AVehicleOnAJobStartsNoOtherAndABrokenOneNoneOnceItIsFree)
{
    Begin();
    const auto taxi = Job<TaxiMission>("car", 0);
    const auto tour = Job<ComplexMission>("car", 3);
    ASSERT_TRUE(tour->CanStart()->IsOk());
    Start(taxi, false);
    const Ref<VehicleSaleInfo> car = taxi->Vehicle();
    const auto status = [](const Ref<IMission>& mission) { return mission->CanStart()->GetCommandStatus(); };
    EXPECT_EQ(status(taxi), CommandStatus::AnotherMissionStarted) << "the running one too";
    EXPECT_EQ(status(tour), CommandStatus::AnotherMissionStarted);

    car->SetHealth(0);
    EXPECT_EQ(status(tour), CommandStatus::AnotherMissionStarted) << "busy comes before broken";
    // Ends the running job, so that the damage hidden behind the busy answer shows.
    taxi->CanCancel()->Execute(true);
    EXPECT_EQ(status(tour), CommandStatus::VehicleIsBroken);
    car->SetHealth(1);
    EXPECT_TRUE(tour->CanStart()->IsOk());
}

TEST_F(Jobs, AStartTestForAnotherVehicleLeavesTheSelectionAndTheAnswerAlone)
{
    Begin();
    const auto taxi = Job<TaxiMission>("car", 0);
    const Ref<CommandResult> answer = taxi->CanStart();
    const Ref<VehicleSaleInfo> limo = _player->GetGarage()->GetVehicleById("limo");
    EXPECT_EQ(taxi->CanStartWithVehicle(limo)->GetCommandStatus(), CommandStatus::IncorrectVehicle) << "not bought";
    EXPECT_EQ(_player->GetGarage()->SelectedVehicleInfo()->Id(), "car");
    // Compares the references, not the contents: asking about the limo must not even replace the
    // stored answer for the selected car.
    EXPECT_EQ(taxi->CanStart(), answer);
    EXPECT_TRUE(taxi->CanStartWithVehicle(_player->GetGarage()->GetVehicleById("car"))->IsOk());
}

TEST_F(Jobs, ASequentialTourPointsAtTheNextStopBeforeStartingIt)
{
    Begin();
    Ref<SequentialComplexMission> tour;
    // Job gives null when the count yields a tour of the other order, so the loop tries 3, 7, 11
    // and so on until one fits.
    for (int passed = 3; !tour && passed < 100; passed += 4)
        tour = Job<SequentialComplexMission>("car", passed);
    ASSERT_TRUE(tour);
    Start(tour);
    Tick(1);
    const auto& stops = tour->Missions();
    ASSERT_GE(stops.size(), 2u);
    // The checks inside the handler would pass unnoticed if it were never called; this flag proves
    // that it was.
    bool told = false;
    _connections += tour->FinishedMissionCountChanged.Connect([&](const Ref<ComplexMission>&, int64_t count) {
        EXPECT_EQ(count, 1);
        // At the moment the count changes, the tour already heads for the second stop, but that
        // stop is still open. It starts only when the main thread's queue runs.
        EXPECT_EQ(tour->Destination(), As<IFreerideMission>(stops[1])->Destination());
        EXPECT_EQ(stops[1]->GetMissionState(), MissionState::Open);
        told = true;
    });
    stops[0]->CanFinish()->Execute(true);
    EXPECT_TRUE(told);
    MainThread::RunUntilIdle();
    EXPECT_EQ(stops[1]->GetMissionState(), MissionState::InProgress);
}

TEST_F(Jobs, AParallelTourHeadsForTheClosestStopLeftAndHoldsItsClockWithinFifteenMetresUntilThirtyOff)
{
    Begin();
    Ref<ParallelComplexMission> tour;
    for (int passed = 3; !tour && passed < 100; passed += 4)
        tour = Job<ParallelComplexMission>("car", passed);
    ASSERT_TRUE(tour);
    Start(tour);
    Tick(1);
    const auto& stops = tour->Missions();
    // Finds a stop's position in the tour's list by the id of its destination. The order of b and
    // c is left to the generator, so the test can't assume it.
    const auto indexOf = [&](std::string_view placeId) {
        return std::ranges::find(stops, placeId,
                                 [](const Ref<IMission>& stop) { return As<IFreerideMission>(stop)->Destination()->Id(); }) -
               stops.begin();
    };
    ASSERT_EQ(stops.size(), 3u);
    // The list form returns values: the pair form would keep references to the two temporaries.
    const auto [earlier, later] = std::minmax({indexOf("b"), indexOf("c")});
    const Ref<VehicleSaleInfo> car = tour->Vehicle();

    // At equal distance the stop that comes first in the list wins.
    car->SetPosition({350, 0, 0}); // As far from b as from c
    Tick(1);
    EXPECT_EQ(tour->Destination()->Id(), As<IFreerideMission>(stops[earlier])->Destination()->Id());
    stops[earlier]->CanFinish()->Execute(true);
    Tick(1);
    const Ref<ParkingPlace> next = As<IFreerideMission>(stops[later])->Destination();
    EXPECT_EQ(tour->Destination()->Id(), next->Id());

    // Coming in, the clock holds within 15 m; once held, it runs again only 30 m off, so that a car backing off the kerb
    // beside the box to line up again keeps what it had left.
    for (const auto& [metres, isRunning] :
         {std::pair(15.0f, true), {14.9f, false}, {22.0f, false}, {29.9f, false}, {30.0f, true}, {20.0f, true}, {14.9f, false}})
    {
        car->SetPosition(next->Position() + Vector3g(0, 0, metres));
        // The first tick lets the job notice the new position; the second one shows whether the
        // clock runs.
        Tick(1);
        const float clock = tour->PassedTime();
        Tick(1);
        EXPECT_EQ(tour->PassedTime() > clock, isRunning) << metres;
    }
}

TEST_F(Jobs, ATourCompletedWithStopsLeftFailsThemAndLosesItsExtraAward)
{
    Begin();
    const auto tour = Job<ComplexMission>("car", 3);
    const auto extra = MakeRef<ItemsAward>(AwardType::MissionAward, ItemType::Crystal, 7);
    tour->SetExtraAward(extra);
    Start(tour, false);
    Tick(1);
    // Ends the tour as completed with no stop delivered. The stops fail and the extra award drops
    // from 7 to 0, yet the suitcase is still given.
    tour->Finish(true);
    for (const Ref<IMission>& stop : tour->Missions())
        EXPECT_EQ(stop->GetMissionState(), MissionState::Failed);
    EXPECT_EQ(extra->AwardItems().at(0)->Quantity(), 0);
    EXPECT_EQ(CollectMoney(), 0) << "the tour's money is paid by its stops";
    EXPECT_EQ(_player->Suitcases().size(), 1u);
}

TEST_F(Jobs, GarbageStillMissingAtTheLimitFails)
{
    Begin();
    const auto run = Job<GarbageMission>("truck", 4);
    run->CanStart()->Execute(true);
    const auto garbage = _city->GetGarbage();
    run->PutItemToVehicle(garbage[0]);
    run->PutItemsToDestination(_city->GetItemsByOwner(run->Vehicle()));
    EXPECT_EQ(run->CanFinish()->GetCommandStatus(), CommandStatus::Error) << "garbage is missing";
    Tick(61);
    EXPECT_EQ(run->CanFinish()->GetCommandStatus(), CommandStatus::OutOfTimeLimit);
    EXPECT_TRUE(run->CanFail()->IsOk());
    // The check allows the failure and still carries a status, which here gives the reason rather
    // than a refusal.
    EXPECT_EQ(run->CanFail()->GetCommandStatus(), CommandStatus::OutOfTimeLimit);
}

TEST_F(Jobs, EveryKindFailsOnceOnTimeOrCancelAndLeavesNothingBehind)
{
    Begin();
    Tick(1);
    int ends = 0;
    _connections += _city->MissionFinished.Connect([&] { ++ends; });
    _player->Inventory()->Add(ItemType::Pizza, 1); // The inventory registers one entry for each type
    // Taken after the pizza has its entry, so that a tour which buys more doesn't raise the count
    // and look like a leftover.
    const size_t registrySize = EntityContainer::Instance().Count();
    for (const auto& [vehicleId, passed] : {std::pair("car", 0), {"car", 3}, {"truck", 0}, {"truck", 4}})
        for (const bool cancel : {false, true})
        {
            SCOPED_TRACE(fmt::format("{} {} {}", vehicleId, passed, cancel));
            // The previous round ended in the main menu, so each round has to go back into the
            // game first.
            SetStatus(GameStatus::Game);
            // Doesn't keep the job alive. The only strong reference in this test ends with the
            // block below, so afterwards this shows whether anything else still holds the job.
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
                // Without a cancel this is second 61, the first one beyond the limit. With one the
                // job has already failed, and the extra second must not end it again.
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
            // The main menu is where ended jobs are let go, on the next turn of the timers. The
            // registry must then be back at the size it had before the job.
            Timers::Advance(0.02);
            EXPECT_FALSE(watched);
            EXPECT_EQ(EntityContainer::Instance().Count(), registrySize);
        }
}

TEST_F(Jobs, AnUnplayedJobStaysAndARestartGivesTheSameOneAnew)
{
    Begin();
    const auto first = Job<TaxiMission>("car", 0);
    // An untried job is handed out again as the same object, even when a restart is asked for.
    EXPECT_EQ(_player->GetJobMission(true), first);
    MissionSelection::Instance().SetMission(first);
    Start(first, false);
    first->CanCancel()->Execute(true);

    const auto again = As<TaxiMission>(_player->GetJobMission(true));
    // After an attempt a restart makes a new object with the old id. It takes the old one's place
    // in the registry and in the selection, and it carries the attempt count along.
    EXPECT_NE(again, first);
    EXPECT_EQ(EntityContainer::Instance().GetModelById(first->Id()), again);
    EXPECT_EQ(MissionSelection::Instance().Mission(), again);
    EXPECT_EQ(again->AttemptCount(), 1);
    EXPECT_NE(_player->GetJobMission(false)->Id(), first->Id());
}

TEST_F(Jobs, TheSlotFollowsThePassedCountAndTheKindAndEachReplacedJobGoesAtTheMainMenu)
{
    Begin();
    Testing::ExpectedErrors log;
    Core::KestrovLogger::SetInstance(MakeRef<Core::RxLogger>("test", false));
    const auto kindOf = [](const Ref<IMission>& job) {
        return Is<TaxiMission>(job) ? "taxi" : Is<ComplexMission>(job) ? "pizza" : Is<GarbageMission>(job) ? "garbage" : "pickup";
    };
    // The car gets a taxi job except at count 3, where a tour comes. The truck gets a pickup
    // except at count 4, where garbage comes.
    const std::tuple<const char*, int, const char*> rotation[] = {
        {"car", 0, "taxi"},      {"car", 2, "taxi"},     {"car", 3, "pizza"},   {"car", 4, "taxi"},
        {"truck", 4, "garbage"}, {"truck", 3, "pickup"}, {"truck", 5, "pickup"}};
    for (const auto& [vehicleId, passed, kind] : rotation)
        EXPECT_STREQ(kindOf(Job<IMission>(vehicleId, passed)), kind) << vehicleId << " " << passed;

    const auto restarted = Job<IMission>("truck", 0);
    Start(restarted, false);
    EXPECT_EQ(_player->GetJobMission(true)->Id(), restarted->Id());
    SetStatus(GameStatus::MainMenu);
    Timers::Advance(0.02);
    Timers::Advance(0.02);
    // Eight jobs were asked for, and each of the seven from the rotation was replaced by the next
    // request. The eighth is still the job on offer after its restart, so it is not unregistered.
    EXPECT_EQ(
        std::ranges::count_if(log.Warnings,
                              [](const std::string& line) { return line.find("unregister mission type:") != std::string::npos; }),
        std::ssize(rotation))
        << "one for each replaced job, none for the restarted one";
}

TEST_F(Jobs, GenerationDependsOnlyOnRowPlayerAndCount)
{
    // A random time limit makes the generated jobs differ visibly, so equal results can't be
    // chance alone.
    _config->slots->at(0).time_expression = "random_i(1000)";
    _config->slots->at(1).time_expression = "no such formula"; // A tour has a time for each client instead
    Begin();
    // A formula that fails only as a job is offered: a document whose formulas fail at once is refused.
    const auto slot = [&](std::string_view id) {
        for (const auto& [kind, state] : _city->States())
            for (const Ref<AbstractMissionSlot>& each : state->MissionSlots())
                if (each->Id() == id)
                    return each;
        throw std::logic_error("no such slot");
    };
    slot("slot_pickup_1_1")->MoneyExpression = "no such formula";
    const auto generate = [](std::string slotId, int count) {
        return MissionPackGenerator::GenerateMission({.mission_id = "m", .procedure_slot_id = slotId}, count);
    };
    const auto taxi = [&](int count) {
        // The capitals differ from the slot's id as written elsewhere in this test; the slot is
        // found all the same.
        const auto job = As<TaxiMission>(generate("SLOT_taxi_1_1", count));
        return std::tuple(job->Destination()->Id(), job->Passangers()->Quantity(), job->TimeLimit());
    };
    const auto first = taxi(0);
    // Draws from the shared generator between two jobs of the same count. The jobs come out equal,
    // so their values don't come from it.
    AbstractMissionSlot::SharedRandom().Next();
    // A copy of the generator's state. If one of the jobs generated below drew from the shared
    // one, the two next values at the end would differ.
    Random untouched = AbstractMissionSlot::SharedRandom();
    EXPECT_EQ(taxi(0), first);
    EXPECT_NE(taxi(1), first);

    EXPECT_EQ(generate("slot_pizza_1", 0)->TimeLimit(), 240);
    // A slot whose money formula fails gives no job at all, and neither does an unknown slot id.
    EXPECT_FALSE(generate("slot_pickup_1_1", 0));
    EXPECT_FALSE(generate("slot_unknown", 0));
    EXPECT_EQ(AbstractMissionSlot::SharedRandom().Next(), untouched.Next());
}

TEST(MissionSlots, UnlockWaitsForThePlayerLevel)
{
    for (const int level : {1, 3})
    {
        const auto slot = MakeRef<TaxiMissionSlot>();
        slot->RequiredPlayerLevel = level;
        int unlocks = 0;
        const Connection counting = slot->Unlocked.Connect([&] { ++unlocks; });
        EXPECT_TRUE(slot->IsLocked());
        // The result says that the slot was still locked when asked, not that it is open now. At
        // level 1 the first call opens it and the second gives false. At level 3 both give true,
        // the slot stays locked and no event is raised.
        EXPECT_TRUE(slot->Unlock());
        EXPECT_EQ(slot->IsLocked(), level > 1) << level;
        EXPECT_EQ(unlocks, level > 1 ? 0 : 1) << level;
        EXPECT_EQ(slot->Unlock(), level > 1) << "the level still holds it";
    }
}

TEST(PizzaRoutes, FollowTheTableAndFallBackToTheStraightLineWithAWarningForEachLookup)
{
    Testing::ExpectedErrors log;
    Core::KestrovLogger::SetInstance(MakeRef<Core::RxLogger>("test", false));
    const auto place = [](const char* id, float x) {
        const auto made = MakeRef<ParkingPlace>(x, 0, 0);
        made->SetId(id);
        return made;
    };
    const auto pizzeria = place("p", 0);
    const std::vector clients = {place("far", 300), place("near", 100)};
    // An entry counts in one direction only: near to far is 500, while far to near is not in the
    // table.
    AbstractMissionSlot::ParkingDistances()[{"near", "far"}] = 500;
    // The given order goes from p to far, 300, and back to near, 200, both as straight lines.
    // Nearest first goes from p to near, 100, and on to far by the table, 500.
    EXPECT_EQ(PizzaMissionSlot::CalcDistanceForSequential(pizzeria, clients), 300 + 200);
    EXPECT_EQ(PizzaMissionSlot::CalcDistanceForParallel(pizzeria, clients), 100 + 500);
    // The table lacks p to far and far to near for the fixed order, and p to far and p to near for the nearest first.
    EXPECT_EQ(log.Warnings.size(), 4u);
}
}
