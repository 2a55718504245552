/*
 * Checks which dialog is requested next, in the garage and in the HUD, and how open dialogs affect
 * the driving controls. The fixture clears whatever could influence the choice; a test then sets
 * awards, missions or device memory, calls ShowDesiredGarageDialog or ShowDesiredHudDialog, and
 * reads the posted requests. No dialog is opened or closed by hand: a test moves on by removing
 * the award or mission that caused the last request. Requests add up during a test, so later
 * expectations repeat the earlier dialogs.
 */
#include "control/FsmInfo.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/awards/EmptyAward.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "platform/io/DeviceInfo.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/hud/HudDialogs.h"
#include "presentation/shop/ShopScreen.h"
#include "presentation/windows/GarageDialogs.h"

namespace Autoryn::Presentation
{
namespace
{
class DialogChoice : public ShopScreen
{
protected:
    // Puts the player into a neutral position: active states for garage and mission, no waiting
    // awards and plenty of memory. An award left over here would add a dialog to a test that does
    // not expect it.
    DialogChoice()
    {
        FsmInfo& machines = FsmInfo::Instance();
        machines.GarageNoneViewState = Active<State>();
        machines.GarageDialogEmptyState = Active<State>();
        machines.MissionState = Active<FsmMissionState>();
        // Walks over a copy, because RemoveAward takes entries out of the player's own list during
        // the loop.
        for (const Ref<IAward>& award : std::vector(CurrentPlayer().Awards()))
            CurrentPlayer().RemoveAward(award);
        // Well above the 768 at which the memory warning stops, so that it does not mix with the
        // other dialogs.
        DeviceInfo::Current().SystemMemoryMegabytes = 4096;
    }

    template <class T>
    static Ref<T> Active()
    {
        // The state is made active by hand, with the hierarchy flag set before Activate, so the
        // tests need no state machine to bring it there.
        const auto state = MakeRef<T>(Return::No);
        state->SetActiveInHierarchy(true);
        state->Activate();
        return state;
    }

    static Ref<IAward> AddMoney(AwardType type) { return Add(MakeRef<ItemsAward>(type, ItemType::Money, 100)); }
    static Ref<IAward> AddSuitcase(AwardType type)
    {
        return Add(MakeRef<SuitcaseAward>(type, SuitcaseType::CampaignMission, VehicleKind::Universal, 1));
    }

    // Returns the award it was given, so that a test can remove it later or change its type.
    static Ref<IAward> Add(const Ref<IAward>& award)
    {
        CurrentPlayer().AddAward(award);
        return award;
    }

    // Lists the dialogs in the order in which they were requested, including those of earlier
    // calls in the same test.
    std::vector<DialogType> Requested() const
    {
        std::vector<DialogType> dialogs;
        for (const auto& request : Posted<ShowDialogControlEvent>())
            dialogs.push_back(request->DialogType);
        return dialogs;
    }
};

TEST(ControlsState, FollowsTheOpenDialogs)
{
    using enum DialogType;
    // An empty optional means that no dialog is open on that side. The last case has both:
    // VehicleBroken takes the controls out of the tutorial state that FadeTutorial alone would
    // give. MissionComplete is the one case here that hides them.
    struct Case
    {
        std::optional<DialogType> Game, Tutorial;
        bool Enable, Visible, InTutorial;
    };
    for (const Case& c : std::initializer_list<Case>{{{}, {}, true, true, false},
                                                     {DialogType::CameraSettings, {}, false, true, false},
                                                     {InGamePause, {}, false, true, false},
                                                     {MissionComplete, {}, false, false, false},
                                                     {{}, SelectTutorial, false, true, false},
                                                     {{}, FadeTutorial, false, true, true},
                                                     {VehicleBroken, FadeTutorial, false, true, false}})
    {
        const ControlsState state = ControlsState::Under(c.Game, c.Tutorial);
        EXPECT_EQ(std::tuple(state.Enable, state.Visible, state.VisibleState == ControlsVisibleState::InTutorial),
                  std::tuple(c.Enable, c.Visible, c.InTutorial));
    }
}

TEST_F(DialogChoice, TheGarageTakesOneThingAtATime)
{
    Player& player = CurrentPlayer();
    // Exactly enough experience for the next level, so a level-up is due from the start and has to
    // wait behind the daily award.
    player.Inventory()->Add(ItemType::Experience, player.Upgradable().RemainToNextLevel());
    const std::int64_t money = Owned(ItemType::Money);
    const Ref<IAward> daily = AddMoney(AwardType::DailyAward);
    AddMoney(AwardType::WatchAD);
    AddMoney(AwardType::ParkingAward);

    ShowDesiredGarageDialog(player);
    EXPECT_EQ(Requested(), std::vector{DialogType::DailyAward});
    // The other two awards must stay untouched while the daily dialog is pending: no money arrives
    // yet.
    EXPECT_EQ(Owned(ItemType::Money), money);

    player.RemoveAward(daily);
    // With the daily award gone, one call does two things: it pays out one of the two money
    // awards, 100 coins, without a dialog of its own, and requests the level-up. The other award
    // is still waiting, hence the size of 1.
    ShowDesiredGarageDialog(player);
    EXPECT_EQ(Requested(), (std::vector{DialogType::DailyAward, DialogType::PlayerLevelUp}));
    EXPECT_EQ(Owned(ItemType::Money), money + 100);
    EXPECT_EQ(player.Awards().size(), 1u);
}

TEST_F(DialogChoice, ADailyAwardWithoutItemsDoesNotHoldTheOthersBack)
{
    // It has the type of a daily award but nothing to hand over. If it were chosen first, the
    // suitcase after it would not get its dialog.
    Add(MakeRef<EmptyAward>())->SetAwardType(AwardType::DailyAward);
    AddSuitcase(AwardType::PlayerLevelUp);
    ShowDesiredGarageDialog(CurrentPlayer());
    EXPECT_EQ(Requested(), std::vector{DialogType::ConfirmApplyAward});
}

TEST_F(DialogChoice, LittleMemoryIsWarnedAboutOnce)
{
    // The counts are running totals. 768 is the lowest of the larger values and gives no warning,
    // 767 gives the first, and the second 767 adds none. A size of 0 is not treated as little
    // memory.
    for (const auto& [megabytes, warnings] : {std::pair{0, 0u}, {768, 0u}, {767, 1u}, {767, 1u}})
    {
        DeviceInfo::Current().SystemMemoryMegabytes = megabytes;
        ShowDesiredGarageDialog(CurrentPlayer());
        EXPECT_EQ(Requested().size(), warnings) << megabytes;
    }
}

TEST_F(DialogChoice, TheHudLeadsFromAFinishedMissionToTheEndOfTheGame)
{
    Player& player = CurrentPlayer();
    const auto mission = As<AbstractMission>(player.GetCampaign()->Missions().front());
    const Ref<VehicleSaleInfo> vehicle = player.GetGarage()->SelectedVehicleInfo();
    FsmInfo::Instance().MissionState->Mission = mission;
    // The failed mission is still active on the vehicle, and this leads to MissionComplete.
    // Removing it below lets the next call look at the awards.
    vehicle->AddActiveMission(mission);
    mission->SetMissionState(MissionState::Failed);
    ShowDesiredHudDialog(player);

    vehicle->RemoveActiveMission(mission);
    const Ref<IAward> suitcase = AddSuitcase(AwardType::MissionPackAward);
    ShowDesiredHudDialog(player);

    // No dialog hands this one over, so it must not block the rest.
    AddMoney(AwardType::PlayerLevelUp);
    player.RemoveAward(suitcase);
    // With the suitcase gone, CanRestart decides between the last two steps: true asks for a
    // restart, false ends the game.
    FsmInfo::Instance().MissionState->CanRestart = true;
    ShowDesiredHudDialog(player);

    FsmInfo::Instance().MissionState->CanRestart = false;
    ShowDesiredHudDialog(player);
    // All four calls are checked together, so this also proves that each one requested exactly one
    // dialog.
    EXPECT_EQ(Requested(), (std::vector{DialogType::MissionComplete, DialogType::ConfirmApplyAward,
                                        DialogType::ConfirmMissionRestart, DialogType::GameFinish}));
}

// The next mission follows the finished one in its pack; the last of a pack has none, and a job that is done offers neither a
// next mission nor a restart.
TEST_F(DialogChoice, TheHudOffersTheMissionThatFollowsInItsPackUnlessTheJobIsDone)
{
    Player& player = CurrentPlayer();
    const Ref<IMissionPack> pack = PackOf(player.GetCampaign()->Missions().front());
    ASSERT_TRUE(pack);
    // With a single mission, first and last would be the same one and could not lead to different
    // dialogs.
    ASSERT_GE(pack->Missions().size(), 2u);
    const auto first = As<AbstractMission>(pack->Missions().front());
    const auto last = As<AbstractMission>(pack->Missions().back());
    FsmMissionState& state = *FsmInfo::Instance().MissionState;
    // Stays true to the end of the test, so GameFinish in the last check can come only from the
    // finished job.
    state.CanRestart = true;

    // Finishes the given mission and returns the dialog requested for it. The result is empty if
    // the call posted none or more than one, so an extra request fails the comparison as well.
    const auto choose = [&](const Ref<AbstractMission>& finished) {
        state.Mission = finished;
        finished->SetMissionState(MissionState::Finished);
        const std::size_t before = Requested().size();
        ShowDesiredHudDialog(player);
        return Requested().size() == before + 1 ? std::optional(Requested().back()) : std::nullopt;
    };
    EXPECT_EQ(choose(first), DialogType::ConfirmMissionNext);
    EXPECT_EQ(choose(last), DialogType::ConfirmMissionRestart);

    // 100 of 100 makes the job done. The first mission still has a successor and a restart is
    // still allowed, yet both are passed over.
    const auto job = MakeRef<DailyMissionItemCounter>(VehicleKind::Universal, ItemType::Money, 100);
    job->SetCompletedCount(100);
    player.SetJobMoneyCounter(job);
    EXPECT_EQ(choose(first), DialogType::GameFinish);
}
}
}
