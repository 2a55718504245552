/*
 * Plays campaign missions in a small simulated town and checks when their packs unlock, chain,
 * offer a mission and complete. Tests change configuration rows before they call Begin, then look
 * models up by id and play missions to their end. The clock belongs to the test and moves by Tick,
 * so waits of an hour are exact to the second. Applying the configuration again builds new packs
 * that keep the progress, so they have to be looked up afresh. Parking markers, saves,
 * requirements read from start conditions and the listing of world objects are checked as well.
 */
#include "economy/missions/SmallTown.h"

#include "economy/config/ConfigHelper.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/JsonSerializer.h"
#include "economy/missions/MissionPack.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/campaign/AbstractMissionExtension.h"
#include "economy/missions/campaign/BaseCampaignMission.h"

namespace Autoryn::Economy
{
class Campaigns : public SmallTown
{
protected:
    template <class T = AbstractMission>
    static Ref<T> Find(std::string_view id)
    {
        return EntityContainer::Instance().GetModelById<T>(id);
    }

    // Starts the mission and lets one second pass, which is enough to finish it; that second is
    // also the best time and the shift in finish times seen in later tests. A failing ASSERT
    // leaves only this helper, so the calling test goes on with its later lines.
    void Play(std::string_view missionId)
    {
        const auto mission = Find(missionId);
        Start(mission);
        Tick(1);
        ASSERT_EQ(mission->GetMissionState(), MissionState::Finished);
    }
};

TEST_F(Campaigns, APackUnlocksWithItsVehicleThenChainsAndCompletes)
{
    Begin();
    const auto pack = Find<MissionPack>("school");
    EXPECT_TRUE(pack->IsLocked());
    EXPECT_EQ(pack->CanUnlock()->GetCommandStatus(), CommandStatus::VehicleNotPurchased);
    // Buying the limo unlocks its pack but leaves the car selected; it is selecting the pack that
    // brings the limo out.
    _player->GetGarage()->GetVehicleById("limo")->Purchase();
    EXPECT_FALSE(pack->IsLocked());
    EXPECT_EQ(_player->GetGarage()->SelectedVehicleInfo()->Id(), "car");

    _city->SetSelectedMissionPack(pack);
    EXPECT_EQ(_player->GetGarage()->SelectedVehicleInfo()->Id(), "limo");
    EXPECT_EQ(Find("school2")->CanStart()->GetCommandStatus(), CommandStatus::IncorrectMissionState);
    Play("school1");
    EXPECT_EQ(pack->FirstAvailableMission(), Find("school2"));
    EXPECT_FALSE(pack->CanComplete());
    Play("school2");
    EXPECT_TRUE(pack->CanComplete());
    pack->Complete();
    EXPECT_TRUE(pack->IsComplete());
    EXPECT_FALSE(pack->FirstAvailableOrDefaultMission());
    EXPECT_EQ(CollectMoney(), 40);
    EXPECT_EQ(_player->FreerideMissionsPassed(), 0);

    ConfigHelper::Apply(_config);
    // The pack is a new object once the configuration is applied, so the old handle must not be
    // used for what follows. The selection and the completion are carried over to the new one.
    EXPECT_NE(Find<MissionPack>("school"), pack);
    EXPECT_EQ(_city->GetSelectedMissionPack(), Find<MissionPack>("school"));
    EXPECT_TRUE(Find<MissionPack>("school")->IsComplete());
}

TEST_F(Campaigns, APackWithAFinishedMissionUnlocksEvenWhenItsFirstCannotStart)
{
    _config->missions->at(2).start_condition = "level >= 50";
    Begin();
    EXPECT_TRUE(Find<MissionPack>("daily")->IsLocked());
    // The pack's first mission asks for level 50, so only a finished one can open it. The finish
    // is recorded before the configuration is applied, which makes the pack weigh its lock again.
    Find("daily2")->SetFinishedTime(_clock->UtcNow());
    ConfigHelper::Apply(_config);
    EXPECT_FALSE(Find<MissionPack>("daily")->IsLocked());
    EXPECT_FALSE(Find("daily1")->CanStart()->IsOk());
}

TEST_F(Campaigns, AWaitEndsWithTimeAndThenThePackOffersTheMission)
{
    Begin();
    Play("daily1");
    const auto pack = Find<MissionPack>("daily");
    SetStatus(GameStatus::MainMenu);
    // daily2 waits 3600 seconds after its parent: at 3599 it is refused, and the next second both
    // opens it and raises the pack's offer.
    Tick(3599);
    EXPECT_FALSE(Find("daily2")->CanStart()->IsOk());
    EXPECT_FALSE(pack->IsNeedToShowNewAvailable());
    Tick(1);
    EXPECT_TRUE(Find("daily2")->CanStart()->IsOk());
    EXPECT_TRUE(pack->IsNeedToShowNewAvailable());
}

TEST_F(Campaigns, OnlyAnAbsenceOfFourHoursOffersAWithdrawnMissionAgain)
{
    Begin();
    const auto pack = Find<MissionPack>("daily");
    EXPECT_TRUE(pack->IsNeedToShowNewAvailable());
    pack->SetIsNeedToShowNewAvailable(true);
    EXPECT_FALSE(pack->IsNeedToShowNewAvailable()) << "any write withdraws the offer";
    // 3.99 hours are 14364 seconds and leave the offer withdrawn; the later absence of 14400
    // brings it back.
    _player->UpdateTime(true, 3.99f * 3600);
    EXPECT_FALSE(pack->IsNeedToShowNewAvailable());
    _player->UpdateTime(true, 4 * 3600);
    EXPECT_TRUE(pack->IsNeedToShowNewAvailable());
}

TEST_F(Campaigns, APackIsNewWhileItsFirstAvailableMissionIsPlayableAndUnseen)
{
    Begin();
    const auto pack = Find<MissionPack>("daily");
    std::vector<bool> told;
    _connections += pack->IsShowedChanged.Connect([&](bool isShowed) { told.push_back(isShowed); });
    EXPECT_EQ(pack->NewCount(), 1);
    Find("daily1")->SetIsShowed(true);
    EXPECT_EQ(pack->NewCount(), 0);
    Play("daily1");
    EXPECT_EQ(pack->NewCount(), 0) << "the next mission cannot be played yet";
    SetStatus(GameStatus::MainMenu);
    Tick(3600);
    EXPECT_EQ(pack->NewCount(), 1);
    // The pack turns seen when daily1 is shown and new again when daily2 can be played. Only the
    // two ends are compared, so further signals in between are allowed.
    EXPECT_EQ(told.front(), true);
    EXPECT_EQ(told.back(), false);
}

TEST_F(Campaigns, TagsFormChainsInOrderOfFirstAppearance)
{
    std::vector<MissionInfo>& rows = *_config->missions;
    // The swap gives school1, daily1, school2, daily2, and the last row then moves to the school
    // tag. The edits must come before Begin, which builds the packs from these rows.
    std::swap(rows[1], rows[2]); // school, daily, school, and then a third of school
    rows[3].tag = "school";
    rows[3].start_condition.clear();
    Begin();
    const auto& packs = _player->GetCampaign()->MissionPacks();
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0]->Id(), "school");
    EXPECT_EQ(packs[0]->Missions(), (std::vector<Ref<IMission>>{Find("school1"), Find("school2"), Find("daily2")}));
    EXPECT_EQ(Find("daily2")->ParentMission(), Find("school2"));
    EXPECT_EQ(Find("school2")->ParentMission(), Find("school1"));
    EXPECT_FALSE(Find("daily1")->ParentMission());
    const Campaign::MissionInfo& last = Find<BaseCampaignMission>("daily2")->GetMissionInfo();
    EXPECT_EQ(std::pair(last.IndexInGroupTag, last.SequenceTotalCountWithTag), std::pair(2, 3));
    EXPECT_EQ(Find<BaseCampaignMission>("daily1")->GetMissionInfo().SequenceTotalCountWithTag, 1);
}

TEST_F(Campaigns, AnEmptyPackIsCompleteAtOnceAndCountsItsLifeOnEveryTick)
{
    Begin();
    const auto pack = MakeRef<MissionPack>();
    pack->SetId("empty");
    pack->Register(EntityContainer::Instance());
    pack->Initialize();
    EXPECT_TRUE(pack->IsComplete());
    EXPECT_FALSE(pack->CanComplete());
    EXPECT_FALSE(pack->FirstAvailableOrDefaultMission());
    EXPECT_TRUE(pack->IsChallenge());
    EXPECT_TRUE(pack->IsShowed());
    EXPECT_FALSE(pack->IsLocked());

    int changes = 0;
    _connections += pack->ExpireRemainTimeChanged.Connect([&] { ++changes; });
    pack->UpdateTime(1);
    pack->UpdateTime(0);
    EXPECT_EQ(changes, 1) << "a positive step is told even though nothing expires";
    EXPECT_FALSE(pack->CanRemove());
}

TEST_F(Campaigns, ASpeedupSkipsTheWaitOnlyWhenItIsPaid)
{
    Begin();
    Play("daily1");
    SetStatus(GameStatus::MainMenu);
    Tick(600);
    const auto mission = Find<BaseCampaignMission>("daily2");
    mission->CoinTaken()["coin"] = 1;
    EXPECT_EQ(As<ItemQuantityCommandData>(mission->CanSpeedup()->GetCommandData())->Delta, 30);

    _player->Inventory()->Add(ItemType::Crystal, 30);
    // Execute(false) takes nothing: one crystal is then removed and one added, and the 30 are
    // still there to pay for the real run. The tick of zero seconds gives the mission a chance to
    // change without shortening its wait.
    mission->CanSpeedup()->Execute(false);
    _player->Inventory()->Remove(ItemType::Crystal, 1);
    Tick(0);
    EXPECT_FALSE(mission->CanStart()->IsOk());
    EXPECT_EQ(mission->CoinTaken().size(), 1u);

    _player->Inventory()->Add(ItemType::Crystal, 1);
    mission->CanSpeedup()->Execute(true);
    EXPECT_TRUE(mission->CanStart()->IsOk());
    EXPECT_EQ(mission->RemainTimeSinceParentFinished(), -1);
    EXPECT_EQ(Count(ItemType::Crystal), 0);
    EXPECT_TRUE(mission->CoinTaken().empty());
}

TEST_F(Campaigns, AFinishThatTheClockHasNotReachedWaitsNoLongerThanTheRule)
{
    Begin();
    Play("daily1");
    // The finish now lies a day ahead of the clock. The time since it is held at 0 instead of
    // going negative, so the wait is 3600 seconds and not 3600 + 86400 = 90000.
    _clock->SetUtcNow(_clock->UtcNow().AddDays(-1));
    Tick(0);
    EXPECT_EQ(Find("daily1")->GetTimeSinceFinished(), 0);
    EXPECT_EQ(Find("daily2")->RemainTimeSinceParentFinished(), 3600);
}

TEST_F(Campaigns, TheNextDayBeginsAtLocalMidnight)
{
    _clock->SetUtcOffset(TimeSpan::FromHours(3));
    Begin();
    EXPECT_EQ(Find("daily2")->GetTimeToNextDaySinceParentFinished(), 0);
    Play("daily1"); // At 13:00:01
    // From 13:00:01 to local midnight is 39599 seconds; counted to midnight UTC it would be three
    // hours more.
    EXPECT_EQ(Find("daily2")->GetTimeToNextDaySinceParentFinished(), 11 * 3600 - 1);
}

TEST_F(Campaigns, AnEndedJobOfAPackIsReplacedInTheMainMenu)
{
    _config->missions->push_back(
        {.mission_id = "tour", .required_car = "car", .tag = "jobs", .procedure_slot_id = "slot_pizza_1"});
    _config->missions->push_back(
        {.mission_id = "fare", .required_car = "car", .tag = "jobs", .procedure_slot_id = "slot_taxi_1_1"});
    Begin();
    const auto pack = Find<MissionPack>("jobs");
    EXPECT_FALSE(pack->IsLocked());
    // Holding the old mission keeps it alive, so its address cannot be reused and the comparison
    // with its replacement is a real one.
    const auto old = Find("tour");
    MissionSelection::Instance().SetMission(old);
    Start(old);
    old->CanCancel()->Execute(true);

    bool canStart = false;
    _connections +=
        pack->CanStartFirstAvailableMissionChanged.Connect([&](const Ref<CommandResult>& result) { canStart = result->IsOk(); });
    SetStatus(GameStatus::MainMenu);
    Tick(1);
    // The new job takes over the old one's id and its place everywhere: first in the pack, parent
    // of the next mission, listed once in the campaign, and chosen in both selections.
    const auto fresh = Find("tour");
    EXPECT_NE(fresh, old);
    EXPECT_EQ(pack->Missions().front(), fresh);
    EXPECT_EQ(Find("fare")->ParentMission(), fresh);
    EXPECT_EQ(std::ranges::count(_player->GetCampaign()->Missions(), Ref<IMission>(fresh)), 1);
    EXPECT_EQ(fresh->MissionTag(), "jobs");
    EXPECT_TRUE(canStart);
    EXPECT_EQ(MissionSelection::Instance().Mission(), fresh) << "the choice on the map moves to the new job";
    EXPECT_EQ(pack->SelectedMission(), fresh);
}

TEST_F(Campaigns, OnlyCampaignPlacesMarkTheTargetOfARunningMissionAndMayShowAnotherIcon)
{
    using enum ParkingPlaceVisibility;
    Begin();
    std::vector<Ref<ParkingPlace>> places;
    // The places differ only in id and icon name. The id decides whether one is a campaign place;
    // "nonsense" names no icon, so that place falls back to the plain target marker.
    for (const auto& [id, icon] : {std::pair("CampaignParking_1", "object_key"), {"CampaignParking_2", "nonsense"}, {"Yard", ""}})
    {
        const auto place = MakeRef<ParkingPlace>(Vector3g(), 0, icon);
        place->SetId(id);
        place->Register(EntityContainer::Instance());
        place->Initialize();
        place->AddMission(Find("daily1"));
        places.push_back(place);
    }
    for (const Ref<ParkingPlace>& place : places)
        EXPECT_EQ(place->Visiblity(), CampaignStartPlace) << place->Id();
    int shown = 0;
    int changed = 0;
    _connections += places[0]->VisibilityChanged.Connect([&] { ++shown; });
    _connections += places[0]->Changed.Connect([&] { ++changed; });
    // A repeated mission is neither listed again nor told, so the single change counted below
    // comes from Change.
    places[0]->AddMission(Find("daily1"));
    EXPECT_EQ(places[0]->Missions().size(), 1u);
    places[0]->Change();
    EXPECT_EQ(std::pair(shown, changed), std::pair(0, 1)) << "listed once, and told of every recompute but no new marker";
    Select("truck");
    EXPECT_EQ(places[2]->Visiblity(), None) << "the mission wants a light vehicle";
    Select("car");
    EXPECT_EQ(places[2]->Visiblity(), CampaignStartPlace);

    _game->CurrentMode = GameMode::Campaign;
    GameInfo::Recompute();
    Start(Find("daily1"), false);
    places[0]->UpdateTime(1);
    EXPECT_EQ(places[0]->State(), CampaignTarget);
    EXPECT_EQ(places[0]->Visiblity(), ObjectKey);
    EXPECT_TRUE(places[0]->IsDestinationPlace());
    EXPECT_EQ(places[0]->GetActiveMission(), Find("daily1"));
    EXPECT_EQ(places[0]->ExpireRemainTime(), NoExpiry);
    EXPECT_EQ(places[1]->Visiblity(), CampaignTarget);
    EXPECT_EQ(places[2]->Visiblity(), None) << "the vehicle is busy and the place is no campaign place";

    _game->CurrentMode = GameMode::Freeride;
    GameInfo::Recompute();
    EXPECT_EQ(places[0]->Visiblity(), None);
}

TEST_F(Campaigns, AMissionThatWaitsShowsItsStartOnceItsParentIsDone)
{
    Begin();
    const auto place = MakeRef<ParkingPlace>();
    place->SetId("CampaignParking_1");
    place->Register(EntityContainer::Instance());
    place->Initialize();
    place->AddMission(Find("daily2"));
    EXPECT_EQ(place->Visiblity(), ParkingPlaceVisibility::None);
    Play("daily1");
    // The hour's wait still holds the start back, but the marker asks only that the parent is
    // finished.
    EXPECT_FALSE(Find("daily2")->CanStart()->IsOk());
    EXPECT_EQ(place->Visiblity(), ParkingPlaceVisibility::CampaignStartPlace);
}

TEST_F(Campaigns, AReplayPaysWhatTheNewCompleteCountEarns)
{
    _config->global_variables->front().mission_money_expr = "20 + 10*mission_complete_count";
    Begin();
    // The first play pays 20 + 10*0 and the replay 20 + 10*1. The second collection gives 30, not
    // 50, so each one covers only what came since the last.
    Play("daily1");
    EXPECT_EQ(CollectMoney(), 20);
    Play("daily1");
    EXPECT_EQ(CollectMoney(), 30);
}

TEST_F(Campaigns, ProgressSurvivesASave)
{
    Begin();
    const auto played = Find<BaseCampaignMission>("daily1");
    played->CoinTaken()["coin"] = 12.5;
    played->AddCampaignWorldObjectLink({"props/cone", {1, 2, 3}, {}});
    Play("daily1");

    Json saved;
    Ref<Campaign> campaign;
    ASSERT_TRUE(JsonSerializer::TrySerialize(_player->GetCampaign(), saved) && JsonSerializer::TryDeserialize(saved, campaign));
    ASSERT_EQ(campaign->Missions().size(), 1u) << "untried missions are not saved";
    const auto loaded = As<BaseCampaignMission>(campaign->Missions()[0]);
    EXPECT_EQ(loaded->Id(), "daily1");
    EXPECT_EQ(loaded->FinishedTime(), played->FinishedTime());
    EXPECT_EQ(loaded->BestTime(), 1);
    EXPECT_EQ(loaded->CoinTaken(), played->CoinTaken());
    EXPECT_EQ(loaded->WorldObjects().at(0).GetName(), "cone_1_2_3");
}

TEST_F(Campaigns, RequirementsAreReadFromTheStartCondition)
{
    using namespace AbstractMissionExtension;
    // level is compared twice, and the first constant, 5, is the answer. A strict bound is given
    // as written, so luxury > 3 yields 3 and not 4, and it is found inside the or as well.
    _config->missions->at(0).start_condition =
        "level >= 5 and level < 20 and 7 <= total_money and (luxury > 3 or component_level_engine >= 2) and "
        "limo_component_upgraded >= 4 and time_since_finished >= time_to_next_day_since_parent_finished";
    Begin();
    IMission& mission = *Find("school1");
    EXPECT_EQ(GetRequiredLevel(mission), 5);
    EXPECT_EQ(GetRequiredLuxury(mission), 3);
    EXPECT_EQ(GetRequiredVehicleComponentType(mission), VehicleComponentType::Engine);
    EXPECT_EQ(GetRequiredVehicleComponentUpgradedCount(mission), 4);
    EXPECT_EQ(GetRequiredTotalMoneyCount(mission), 0) << "the constant is on the left";
    EXPECT_EQ(GetRequiredTimeSinceFinished(mission), 0) << "it is not compared with a constant";
}

TEST_F(Campaigns, EachRequirementIsFoundByItsOwnVariable)
{
    using namespace AbstractMissionExtension;
    _config->missions->at(0).start_condition =
        "tires_restore_remain_time <= 0 and is_selected_car and component_max_level >= 3 and missions_passed >= 6 and "
        "total_money_spent >= 7 and vehicle_star_count >= 8 and total_any_component_upgraded >= 9 and "
        "total_lightweight_component_upgraded >= 10 and total_pickup_component_upgraded >= 11 and maxspeed > 12 and "
        "time_since_finished < 3600 and time_since_parent_finished >= time_to_next_day_since_parent_finished";
    Begin();
    IMission& mission = *Find("school1");
    EXPECT_TRUE(GetTiresRestoreRemainTimeNodeExpression(mission));
    EXPECT_TRUE(GetSelectedVehicleNodeExpression(mission));
    EXPECT_EQ(GetRequiredVehicleComponentType(mission), VehicleComponentType::Any);
    // Luxury and level do not occur in this condition and give 0. A bound on the time since the
    // parent finished may itself be a variable and is then worked out, unlike the one on the time
    // since finished in the test above.
    const std::pair<int64_t (*)(IMission&), int64_t> values[] = {
        {GetRequiredVehicleCompontnLevel, 3},
        {GetRequiredCompleteMissionCount, 6},
        {GetRequiredTotalMoneySpentCount, 7},
        {GetRequiredVehicleLevel, 8},
        {GetRequiredTotalAnyComponentUpgraded, 9},
        {GetRequiredTotalLightweightComponentUpgraded, 10},
        {GetRequiredTotalPickupComponentUpgraded, 11},
        {GetRequiredLuxury, 0},
        {GetRequiredLevel, 0},
        {GetRequiredTimeSinceFinished, 3600},
        {GetRequiredTimeSinceParentFinished, Find("school1")->GetTimeToNextDaySinceParentFinished()},
    };
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(values[i].first(mission), values[i].second) << "query " << i;
}

TEST(CampaignWorldObjects, AreListedOnceWithinAMetre)
{
    const auto mission = MakeRef<BaseCampaignMission>();
    // The second link lies 0.9 from the first and is dropped; the third is exactly 1 from the
    // first and is listed, although it is only 0.1 from the dropped one.
    for (const float y : {-0.5f, 0.4f, 0.5f})
        mission->AddCampaignWorldObjectLink({"props/barrel_red", {12.9f, y, -7.99f}, {}});
    ASSERT_EQ(mission->WorldObjects().size(), 2u);
    // Coordinates are cut towards zero: 12.9 gives 12, -0.5 gives 0 and -7.99 gives -7, where
    // rounding down would give -1 and -8.
    EXPECT_EQ(mission->WorldObjects()[0].GetName(), "barrel_red_12_0_-7");
}
}
