#include "economy/builtin/BuiltInGame.h"

#include "economy/garage/cards/ICard.h"
#include "economy/missions/MissionPack.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/generation/AbstractMissionSlot.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/player/awards/IAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/tutorials/VehicleTutorials.h"
#include "platform/base/MainThread.h"

namespace Autoryn::Economy
{
namespace
{
constexpr float MenuSeconds = 25;     // Between two runs
constexpr float MissionSeconds = 100; // Of a campaign mission
constexpr float ParkingSeconds = 15;
constexpr float TownSpeed = 7; // Metres a second, with the stops
constexpr float MetresBetweenGarbage = 120;

/// Plays the campaign with no real money and no adverts: follows the tutorials, takes the free cards of each suitcase, and
/// works jobs only to afford the next pack's vehicle. The parameters: whether the player buys every upgrade that can be paid
/// for, and the seed.
class Pacing : public testing::WithParamInterface<std::tuple<bool, int>>, public BuiltInGame
{
protected:
    Pacing() : BuiltInGame(std::get<int>(GetParam()))
    {
        for (const Ref<ItemQuantity>& gift : _config->GetGlobalVariables().NewPlayerReward())
            _player->Inventory()->Add(*gift);
    }

    void PlayPack(MissionPack& pack)
    {
        if (!pack.IsChallenge())
            Acquire(*_garage->GetVehicleById(pack.GetRequiredVehicleId()));
        ASSERT_FALSE(pack.IsLocked());
        _player->GetCity()->SetSelectedMissionPack(&pack);
        for (const Ref<IMission>& mission : std::vector(pack.Missions()))
        {
            MissionSelection::Instance().SetMission(mission);
            if (const auto lesson = StartTutorial(TutorialType::UpgradeVehicleTutorial))
            {
                // The lesson may point at a component that the vehicle's next level unlocks.
                VehicleComponent& component = *As<UpgradeVehicleTutorial>(lesson)->TutorialSelectVehicleComponent();
                component.IsLocked() ? Upgrade(*component.Vehicle()) : Upgrade(component);
                lesson->CompleteTutorial();
            }
            ASSERT_NO_FATAL_FAILURE(Run(*mission, [&] { Pass(MissionSeconds); }));
        }
        pack.Complete();
        Note(pack.Id() + " complete");
    }

    void Acquire(VehicleSaleInfo& vehicle)
    {
        if (vehicle.IsPurchased())
            return;
        const auto lesson = StartTutorial(TutorialType::BuyVehicleTutorial);
        int jobs = 0;
        for (; !vehicle.GetCardPurchase()->CanPurchase()->IsOk(); ++jobs)
        {
            // A saver's coins at a purchase follow the luck of the suitcases: one seed comes a few coins short after two.
            ASSERT_LT(jobs, _buysUpgrades ? 5 : 3) << vehicle.Id() << " is too dear with " << Count(ItemType::Money);
            ASSERT_NO_FATAL_FAILURE(Work());
        }
        vehicle.GetCardPurchase()->CanPurchase()->Execute(true);
        if (lesson)
            lesson->CompleteTutorial();
        _secondVehicleTime = std::min(_secondVehicleTime, _time);
        Note(fmt::format("{} bought after {} jobs", vehicle.Id(), jobs));
    }

    void Work()
    {
        const auto job = As<AbstractFreerideMission>(_player->GetJobMission(false));
        ASSERT_TRUE(job);
        _at = job->StartPlace();
        Run(*job, [&] { DriveJob(job); });
    }

    void Note(const std::string& event)
    {
        _timeline += fmt::format("{:4.0f} min  {:<28} level {:2}, {:5} money, {:3} crystals\n", _time / 60, event,
                                 _player->GetLevel(), Count(ItemType::Money), Count(ItemType::Crystal));
    }

    float _time = 0;        // Seconds played
    int64_t _lastPay = 0;   // Coins that the last mission or job paid, with all that came with it
    float _lastSeconds = 0; // That it took, from its start to its end
    float _firstUpgradeTime = NoLimit;
    float _secondVehicleTime = NoLimit;
    std::string _timeline;

    void PlayCampaign()
    {
        for (const Ref<IMissionPack>& pack : std::vector(_player->GetCampaign()->MissionPacks()))
        {
            ASSERT_NO_FATAL_FAILURE(PlayPack(*As<MissionPack>(pack))) << _timeline;
            EXPECT_TRUE(pack->IsComplete());
        }
    }

    /// Plays a mission of a finished pack again, in the pack's own vehicle.
    void Replay(MissionPack& pack, const Ref<IMission>& mission)
    {
        _garage->SetSelectedVehicleInfo(_garage->GetVehicleById(pack.GetRequiredVehicleId()));
        _player->GetCity()->SetSelectedMissionPack(&pack);
        MissionSelection::Instance().SetMission(mission);
        ASSERT_NO_FATAL_FAILURE(Run(*mission, [&] { Pass(MissionSeconds); }));
    }

private:
    void Pass(float seconds)
    {
        _time += seconds;
        _clock->AdvanceSeconds(seconds);
        _player->UpdateTime(false, seconds);
        MainThread::RunUntilIdle();
    }

    void Run(IMission& mission, FunctionRef<void()> drive)
    {
        ASSERT_TRUE(mission.CanStart()->IsOk()) << mission.Id() << ": " << mission.CanStart()->GetCommandData()->ToString();
        mission.CanStart()->Execute(true);
        const int64_t before = Count(ItemType::Money);
        const float start = _time;
        SetStatus(GameStatus::Game);
        Pass(0);
        drive();
        _lastSeconds = _time - start;
        mission.CanFinish()->Execute(true);
        ASSERT_EQ(mission.GetMissionState(), MissionState::Finished) << mission.Id();
        SetStatus(GameStatus::MainMenu);
        Collect();
        _lastPay = Count(ItemType::Money) - before;
        if (_buysUpgrades)
        {
            Upgrade(*_garage->SelectedVehicleInfo());
            for (const Ref<VehicleComponent>& component : _garage->SelectedVehicleInfo()->Components())
                Upgrade(*component);
        }
        Pass(MenuSeconds);
    }

    void DriveTo(const Ref<ParkingPlace>& place)
    {
        const float metres = AbstractMissionSlot::GetDistance(*std::exchange(_at, place), *place);
        _garage->SelectedVehicleInfo()->DistanceTravelled({}, 0, metres);
        Pass(metres / TownSpeed + ParkingSeconds);
    }

    void DriveJob(const Ref<AbstractFreerideMission>& job)
    {
        const City& city = *_player->GetCity();
        const Ref<VehicleSaleInfo> vehicle = job->Vehicle();
        if (const auto tour = As<ComplexMission>(job))
        {
            for (const Ref<IMission>& stop : tour->Missions())
            {
                DriveTo(As<IFreerideMission>(stop)->Destination());
                stop->CanFinish()->Execute(true);
                Pass(0);
            }
            return;
        }
        const auto garbage = As<GarbageMission>(job);
        for (int64_t piece = 0; garbage && piece < garbage->RequiredItemCount(); ++piece)
        {
            Pass(2 * MetresBetweenGarbage / TownSpeed); // There and, in the end, back
            garbage->PutItemToVehicle(city.GetGarbage().at(static_cast<size_t>(piece)));
        }
        DriveTo(job->Destination());
        if (garbage)
            garbage->PutItemsToDestination(city.GetItemsByOwner(vehicle));
        if (const auto pickup = As<PickupMission>(job))
            pickup->PutItemsToDestination(city.GetItemsByOwner(vehicle));
    }

    template <class T>
    void Upgrade(T& part)
    {
        if (!part.CanUpgrade()->IsOk())
            return;
        part.CanUpgrade()->Execute(true);
        if (std::exchange(_firstUpgradeTime, std::min(_firstUpgradeTime, _time)) == NoLimit)
            Note("first upgrade");
    }

    Ref<Tutorial> StartTutorial(TutorialType type)
    {
        const Ref<Tutorial> tutorial = _player->GetTutorial(type);
        if (!tutorial->CanStart())
            return nullptr;
        tutorial->StartTutorial();
        Collect();
        return tutorial;
    }

    void Collect()
    {
        while (!_player->Awards().empty())
        {
            const Ref<IAward> award = _player->Awards().front();
            award->ApplyAward();
            _player->RemoveAward(award);
            while (_player->Upgradable().CanUpgrade())
                _player->UpdateLevel();
        }
        for (const Ref<Suitcase>& suitcase : std::vector(_player->Suitcases()))
        {
            for (int pick = 0; pick < std::min(suitcase->FreeCardCount(), suitcase->CardCount()); ++pick)
            {
                suitcase->SetSelectedCardIndex(pick);
                suitcase->CanApplyCard()->Execute(true);
            }
            _player->RemoveSuitcase(suitcase);
        }
    }

    const bool _buysUpgrades = std::get<bool>(GetParam());
    Ref<ParkingPlace> _at;
};
}

TEST_P(Pacing, TheCampaignCanBeFinishedWithFewJobsAndWorkNeverRunsOut)
{
    const int64_t crystals = Count(ItemType::Crystal);
    ASSERT_NO_FATAL_FAILURE(PlayCampaign());
    EXPECT_LE(_firstUpgradeTime, 10 * 60);
    EXPECT_LE(_secondVehicleTime, 40 * 60);
    EXPECT_GT(Count(ItemType::Crystal), crystals);

    // Even without a coin, a whole round of jobs can be started and done in time with the slowest vehicle of either kind.
    for (const char* vehicleId : {"pico", "ranger"})
        for (int job = 0; job < 5; ++job)
        {
            _garage->SetSelectedVehicleInfo(_garage->GetVehicleById(vehicleId));
            _player->Inventory()->Remove(ItemType::Money, Count(ItemType::Money));
            ASSERT_NO_FATAL_FAILURE(Work());
        }
    fmt::print("{}", _timeline);
}

// After the campaign the cars beyond its packs are still to be had, and a job is worth about as much as a mission played again.
TEST_P(Pacing, AfterTheCampaignJobsPayLikeReplaysAndLeadToEveryCar)
{
    ASSERT_NO_FATAL_FAILURE(PlayCampaign());
    const Ref<VehicleSaleInfo> bruno = _garage->GetVehicleById("bruno");
    const Ref<VehicleSaleInfo> strale = _garage->GetVehicleById("strale");
    EXPECT_GE(Count(ItemType::Money), bruno->GetCarInfo()->Cost()) << _timeline;

    const auto packs = _player->GetCampaign()->MissionPacks();
    const auto night = As<MissionPack>(*std::ranges::find(packs, "vento", &IMissionPack::GetRequiredVehicleId));
    ASSERT_NO_FATAL_FAILURE(Replay(*night, night->Missions().back()));
    const float replay = static_cast<float>(_lastPay) * 60 / (_lastSeconds + MenuSeconds);
    // A round of jobs, one of each that the rotation brings, against the replay, coins a minute with the menu between.
    float job = 0;
    int64_t jobs = 0;
    for (; jobs < 4; ++jobs)
    {
        ASSERT_NO_FATAL_FAILURE(Work());
        job += static_cast<float>(_lastPay) * 60 / (_lastSeconds + MenuSeconds) / 4;
        Note(fmt::format("job {} in {:.0f} s", _lastPay, _lastSeconds));
    }
    Note(fmt::format("a minute: replay {:.0f}, job {:.0f}", replay, job));
    EXPECT_GE(job * 4, replay * 3) << _timeline;

    jobs = 0;
    for (const Ref<VehicleSaleInfo>& vehicle : {bruno, strale})
    {
        for (; !vehicle->GetCardPurchase()->CanPurchase()->IsOk(); ++jobs)
        {
            ASSERT_LT(jobs, 12) << vehicle->Id() << " is too dear with " << Count(ItemType::Money) << "\n" << _timeline;
            ASSERT_NO_FATAL_FAILURE(Work());
        }
        vehicle->GetCardPurchase()->CanPurchase()->Execute(true);
        _garage->SetSelectedVehicleInfo(vehicle);
        Note(fmt::format("{} bought after {} jobs", vehicle->Id(), jobs));
        // Its own round of jobs, weighed as the first car's was.
        float own = 0;
        for (int job = 0; job < 4; ++job)
        {
            ASSERT_NO_FATAL_FAILURE(Work()) << vehicle->Id() << " has no job";
            own += static_cast<float>(_lastPay) * 60 / (_lastSeconds + MenuSeconds) / 4;
            Note(fmt::format("{} job {} in {:.0f} s", vehicle->Id(), _lastPay, _lastSeconds));
        }
        Note(fmt::format("a minute: {} job {:.0f}", vehicle->Id(), own));
        EXPECT_GE(own * 4, replay * 3) << vehicle->Id() << "\n" << _timeline;
    }
    fmt::print("{}", _timeline);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, Pacing, testing::Combine(testing::Bool(), testing::Range(1, 6)), [](const auto& test) {
    return fmt::format("{}{}", std::get<bool>(test.param) ? "Spender" : "Saver", std::get<int>(test.param));
});
}
