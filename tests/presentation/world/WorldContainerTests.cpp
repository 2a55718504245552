/*
 * Runs the world container frame by frame on a virtual clock and checks what it drives: session
 * time, the cheat mark, the time scale, the frame rate, the navigation route and above all the
 * saving of the player. The fixture builds the singletons, lets the start finish, wipes the
 * preferences and then counts saves and failure warnings from zero. A test moves the clock with
 * Pass, changes the game's status with Enter and runs plain frames with Frames. Saves finish
 * partly outside the frame, so Settle has to come before the counters are read, except where a
 * test shows that the write is done before the call returns.
 */
#include "control/FsmInfo.h"
#include "control/machine/FiniteStateMachine.h"
#include "economy/city/City.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/core/persistence/PrefsPersistanceStorage.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/items/ItemStorage.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/settings/texts/TextParameters.h"
#include "economy/support/TinyConfig.h"
#include "platform/base/Clock.h"
#include "platform/base/Error.h"
#include "platform/base/MainThread.h"
#include "platform/input/Input.h"
#include "platform/io/Preferences.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "presentation/world/BackgroundSaver.h"
#include "presentation/world/WorldContainer.h"
#include "support/ExpectedErrors.h"
#include "world/navigation/NavigationSystem.h"

#include <atomic>

namespace Autoryn::Presentation
{
namespace
{
using namespace Economy;

// The status that GameInfo works from. Changing Current has no effect until GameInfo::Recompute is
// called, which is why tests go through WorldRoot::Enter.
struct StatusSource final : IGameStateSource
{
    GameStatus Status() const override { return Current; }
    GameMode Mode() const override { return GameMode::Freeride; }
    bool IsSplashScreen() const override { return false; }
    bool IsTiresBurnedStateActive() const override { return false; }
    Ref<IMission> SelectedMission() const override { return nullptr; }

    GameStatus Current = GameStatus::MainMenu;
};

/// The save's storage, which refuses to take the records of a save, or to write them, while it is told to.
struct RefusingStorage final : IPersistanceStorage
{
    bool HasString(std::string_view key) override { return Slot->HasString(key); }
    Json ReadFsData(std::string_view key) override { return Slot->ReadFsData(key); }
    void WriteFsData(std::string_view key, Json value, bool pretty) override { Slot->WriteFsData(key, std::move(value), pretty); }
    // The first of the two places where a save can fail: its records are handed over here, while
    // SaveAll below writes them.
    bool SaveRawFsData(const Json& data) override
    {
        if (RefusesRecords)
            Fail("The records are refused");
        return Slot->SaveRawFsData(data);
    }
    void DeleteAll() override { Slot->DeleteAll(); }
    void SaveAll() override
    {
        if (RefusesWrites)
            Fail("The write is refused");
        Slot->SaveAll();
    }

    // Calls go on to the real storage, so a save that is let through ends up in the same
    // preferences that HasSlot looks at.
    Ref<PrefsPersistanceStorage> Slot = MakeRef<PrefsPersistanceStorage>();
    std::atomic<bool> RefusesRecords = false;
    std::atomic<bool> RefusesWrites = false; // Read on a worker
};

// Holds the running game for one test, together with the virtual clock and the counters that the
// expectations read.
class WorldRoot : public TinyConfigTest
{
protected:
    /// `isComparingSaves` keeps the save-comparison dialog up from the first frame, as a start that looks for a save in the
    /// cloud does; the player is then loaded by the test.
    explicit WorldRoot(bool isComparingSaves = false)
    {
        Control::FsmInfo::Instance().RootFsm = MakeRef<Control::AbstractFiniteStateMachine>();
        // Has to come before the container is made and the first frame is run, or the start would
        // go on as if there were nothing to compare.
        if (isComparingSaves)
            _comparing = CompareSaves();
        GameInfo::Initialize(_status);
        WorldContainer::Instance();
        WorldContainer::LoadSettings();
        Frames();
        // Adds 1 only if the slot exists when the save is announced, so an announcement without a
        // written slot is not counted.
        _saved = PlayerManager::AfterPlayerSaved().Connect([this] { _saves += HasSlot(); });
        _posted = GameEventSystem::Instance().EventQueue().GameEventAdded.Connect([this](const Ref<IGameEvent>& event) {
            const auto warning = As<WarningMessageEvent>(event);
            // A failure is recognised by its translated text, so this key must stay the one that
            // the game shows for a save that was not recorded.
            _failuresTold += warning && warning->Message == TextParameters::LocalizeString("&message.saveNotRecorded&");
        });
        // Order matters: saves that the start itself caused are finished first, then the
        // preferences are wiped and the counter set to zero. Wiped earlier, the slot could be
        // written again by a save still under way.
        Settle();
        Preferences::Instance().DeleteAll();
        _saves = 0;
    }

    static void Frames(int count = 1, float seconds = 0.02f)
    {
        // Runs nothing for a count of 0 or less. The seconds are the length given to the frame;
        // the virtual clock is moved by Pass instead.
        while (count-- > 0)
            FrameLoop::Instance().RunFrame(seconds);
    }

    static void Settle()
    {
        // Each round gives a frame in which work can start and then runs what has come back to the
        // main thread. Several rounds are needed because a request made during a running save
        // starts only after that save has ended.
        for (int round = 0; round < 3; ++round)
        {
            Frames();
            MainThread::RunUntilIdle();
        }
    }

    void Pass(double seconds)
    {
        // The clock jumps first and one frame follows, so the game meets the whole gap at once. A
        // negative value sets the clock back.
        _clock->AdvanceSeconds(seconds);
        Frames();
    }

    void Enter(GameStatus status)
    {
        _status->Current = status;
        // Applies the new status without running a frame, so a test can look at what changes at
        // once and what takes frames.
        GameInfo::Recompute();
    }

    static bool HasSlot() { return Preferences::Instance().HasKey(PrefsPersistanceStorage::SaveSlotName); }

    /// Puts the save-comparison dialog up; it is there until the state is deactivated.
    static Ref<Control::State> CompareSaves()
    {
        // The caller needs the returned state, as deactivating it is what closes the dialog.
        const auto comparing = MakeRef<Control::State>(Control::Return::No);
        comparing->SetActiveInHierarchy(true);
        comparing->Activate();
        Control::FsmInfo::Instance().CompareSaveDialogState = comparing;
        return comparing;
    }

    /// Runs frames until the background saver has looked for changes at least once.
    static void Check() { Frames(static_cast<int>(BackgroundSaver::CheckInterval / 0.02) + 1); }

    // A change worth saving that asks for no save, so any save that follows was the game's own
    // doing.
    static void AddMoney() { CurrentPlayer().Inventory()->Add(ItemQuantity(ItemType::Money, 7)); }

    // Members are initialised in the order they are declared and before the constructor's body, so
    // the virtual clock is in place before the container is made.
    std::shared_ptr<VirtualClock> _clock = VirtualClock::Install();
    Ref<StatusSource> _status = MakeRef<StatusSource>();
    Ref<Control::State> _comparing;
    Connection _saved;
    Connection _posted;
    int _saves = 0;
    int _failuresTold = 0;
};

// Starts with the comparison dialog already up, so each test loads the player itself and picks the
// moment.
class WorldRootAtStart : public WorldRoot
{
protected:
    WorldRootAtStart() : WorldRoot(true) {}
};

TEST_F(WorldRoot, TimeComesInWholeSecondsAndLongGapsStartSessions)
{
    const Player& player = CurrentPlayer();
    EXPECT_EQ(player.SessionNumber(), 1);
    // Two steps make 0.8 s, less than a whole second, and nothing is counted yet. The third makes
    // 1.2 s and all of it is counted, so the fraction is not lost.
    Pass(0.4);
    Pass(0.4);
    EXPECT_EQ(player.SessionTime(), 0.0);
    Pass(0.4);
    EXPECT_NEAR(player.SessionTime(), 1.2, 1e-3);
    // A gap of 299.9 s stays in the session, and one of 300 s opens the next.
    Pass(299.9);
    EXPECT_EQ(player.SessionNumber(), 1);
    Pass(300.0);
    EXPECT_EQ(player.SessionNumber(), 2);
}

TEST_F(WorldRoot, ClockSetBackIsNoticedAndTimeGoesOnFromThere)
{
    Pass(-3600.0);
    EXPECT_TRUE(CurrentPlayer().IsCheater());
    Pass(2.0);
    // Counting starts again at the new, earlier time: the hour is not subtracted, and the 2 s
    // after it are counted as usual.
    EXPECT_NEAR(CurrentPlayer().SessionTime(), 2.0, 1e-3);
}

TEST_F(WorldRoot, WhileSavesAreComparedNeitherTimeNorASaveGoesOnAndTheTimeIsCaughtUpAfter)
{
    const Ref<Control::State> comparing = CompareSaves();
    // Asked for while the dialog is up: the request must be kept, not dropped, as the one save at
    // the end shows.
    PlayerManager::SavePlayerState();
    Pass(5.0);
    Settle();
    EXPECT_EQ(CurrentPlayer().SessionTime(), 0.0);
    EXPECT_EQ(_saves, 0);

    comparing->Deactivate();
    Pass(1.0);
    Settle();
    // The 5 s spent under the dialog plus the 1 s after it.
    EXPECT_NEAR(CurrentPlayer().SessionTime(), 6.0, 1e-3);
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRoot, DaysAwayFoldTheDailyAwardsIntoOne)
{
    Player& player = CurrentPlayer();
    for (const int money : {100, 50})
        player.AddAward(MakeRef<ItemsAward>(AwardType::DailyAward, ItemType::Money, money));
    // Two hours are not a day away, so both awards stay as they are.
    Pass(7200.0);
    EXPECT_EQ(player.Awards().size(), 2u);

    Pass(3 * 86400.0);
    ASSERT_EQ(player.Awards().size(), 1u);
    // Each of the three days brings level times 10 plus 40, and the 150 are the two awards of 100
    // and 50 that were waiting. At level 1 that makes 50 * 3 + 150 = 300.
    EXPECT_EQ(As<ItemsAward>(player.Awards().front())->AwardItems().front()->Quantity(), (player.GetLevel() * 10 + 40) * 3 + 150);
}

TEST_F(WorldRoot, TimeScaleRampsFromWhereItStands)
{
    Enter(GameStatus::Game);
    Frames(WorldContainer::TimescaleChangesFrameCount);
    EXPECT_EQ(FrameTime::Scale(), 1.0f);
    Enter(GameStatus::GamePause);
    // Half of the 120 frames of a full ramp, so the scale comes down from 1 to 0.5 and not to 0.
    Frames(60);
    Enter(GameStatus::Game);
    Frames(30);
    // Back up from 0.5 by 30 of 120 frames, which is 0.25. A ramp that started over from 0 would
    // stand at 0.25 here.
    EXPECT_NEAR(FrameTime::Scale(), 0.75f, 1e-3f);

    Enter(GameStatus::MainMenu);
    // The main menu does not ease: a single frame later the scale is 0 and the city is off.
    Frames();
    EXPECT_EQ(FrameTime::Scale(), 0.0f);
    EXPECT_FALSE(WorldContainer::Instance().CityRoot().IsActiveSelf());
}

// Counted in frames alone, the ramp into a drive lasted 2 s at 60 frames a second and 12 s at 10, in a window on a slow
// machine or a busy phone, and all that while the car answered the keys at a fraction of their rate. It keeps its frames
// where they come quickly enough, and its most seconds where they do not.
TEST_F(WorldRoot, TheWorldEasesInOverItsFramesOrItsMostSecondsIfThoseAreFewer)
{
    struct Case
    {
        int PerSecond;
        float ScaleASecondIn;
        float SecondsToTheEnd;
    };
    // The ramp takes 120 frames but at most 4.5 s. At 60 and 30 frames a second the frames come
    // first, after 2 s and 4 s; at 20 and 10 they would need 6 s and 12 s, so the seconds decide,
    // and one second in the scale is 1 / 4.5, about 0.22.
    for (const Case test :
         {Case{60, 0.5f, 2.0f}, Case{30, 0.25f, 4.0f}, Case{20, 1.0f / 4.5f, 4.5f}, Case{10, 1.0f / 4.5f, 4.5f}})
    {
        const float frame = 1.0f / static_cast<float>(test.PerSecond);
        // A visit to the main menu brings the scale back to 0, so each case climbs the whole way.
        Enter(GameStatus::MainMenu);
        Frames();
        Enter(GameStatus::Game);
        Frames(test.PerSecond, frame);
        EXPECT_NEAR(FrameTime::Scale(), test.ScaleASecondIn, 1e-3f) << test.PerSecond << " frames a second, a second in";
        // Goes on to one frame before the end. At 20 frames a second 3.5 s are left, 70 frames, of
        // which 69 are run here. The added 0.5 rounds to the nearest frame, since the cast would
        // cut a product that falls just short of a whole number.
        Frames(static_cast<int>(static_cast<float>(test.PerSecond) * (test.SecondsToTheEnd - 1.0f) + 0.5f) - 1, frame);
        EXPECT_LT(FrameTime::Scale(), 0.999f) << test.PerSecond << " frames a second, a frame before the end";
        Frames(1, frame);
        EXPECT_NEAR(FrameTime::Scale(), 1.0f, 1e-4f) << test.PerSecond << " frames a second, at the end";
    }
}

/// A dialog that stands on top of the machines, as the pause menu and the dialogs that the game opens do.
class ShownDialog final : public Control::State, public Control::IDialogState
{
public:
    explicit ShownDialog(Control::DialogType type) : State(Control::Return::No), _type(type) {}
    Control::DialogType GetDialogType() const override { return _type; }
    const std::string& ModelId() const override { return _modelId; }

private:
    Control::DialogType _type;
    // ModelId hands out a reference, so the string has to live as long as the dialog.
    std::string _modelId;
};

// Eased back in over its frames after the pause menu, the world ran in slow motion for 2 s at 60 frames a second and for
// 6 s at 20, and a car answered the keys at a fraction of their rate all that while.
TEST_F(WorldRoot, ThePauseMenuAndItsQuestionsStopAndRestartTheWorldAtOnceWhereOtherDialogsEaseItOutAndIn)
{
    using enum Control::DialogType;
    struct Case
    {
        Control::DialogType Dialog;
        // Tells the two kinds apart as well: 0 stands for a dialog that stops the world at once,
        // anything above for one that eases it.
        float ScaleAfterHalfTheRamp;
    };
    for (const Case& test : {Case{InGamePause, 0.0f}, Case{ConfirmGameQuit, 0.0f}, Case{ConfirmGameRestart, 0.0f},
                             Case{MissionComplete, 0.5f}, Case{VehicleBroken, 0.5f}})
    {
        Control::AbstractFiniteStateMachine& machines = *Control::FsmInfo::Instance().RootFsm;
        Enter(GameStatus::Game);
        Frames(WorldContainer::TimescaleChangesFrameCount);
        // The dialog has to be the current state before the status changes, because the world
        // stops, or does not, within the Enter call that follows.
        machines.SetCurrentState(machines.AddState<ShownDialog>(test.Dialog));
        Enter(GameStatus::GamePause);
        // Not one frame more of driving under the pause menu, where a car drove on for metres.
        EXPECT_EQ(FrameTime::Scale(), test.ScaleAfterHalfTheRamp > 0.0f ? 1.0f : 0.0f) << EnumName(test.Dialog);
        Frames(WorldContainer::TimescaleChangesFrameCount / 2);
        EXPECT_NEAR(FrameTime::Scale(), test.ScaleAfterHalfTheRamp, 1e-3f) << EnumName(test.Dialog);
        // A plain state that is no dialog takes the place of the dialog, as when it is closed.
        machines.SetCurrentState(machines.AddState(Control::Return::No));
        Enter(GameStatus::Game);
        Frames();
        // One frame after the return an eased world has climbed a single step, from 0.5 to about
        // 0.508, while a stopped one is back at 1.
        EXPECT_NEAR(FrameTime::Scale(), test.ScaleAfterHalfTheRamp > 0.0f ? test.ScaleAfterHalfTheRamp + 1.0f / 120.0f : 1.0f,
                    1e-3f)
            << EnumName(test.Dialog) << ", a frame after the game goes on";
        // Ends the ramp, so that the next dialog too meets a world at full speed.
        Frames(WorldContainer::TimescaleChangesFrameCount);
    }
}

// Leaving a job from the pause menu, the game opens its result in the frame in which the question closes: the world that
// had stopped went on at once for that moment and then eased out under the result, so that the traffic drove on for a
// second. It stays stopped, as under any result.
TEST_F(WorldRoot, AQuestionOfThePauseMenuConfirmedStraightIntoAResultLeavesTheWorldStopped)
{
    using enum Control::DialogType;
    Control::AbstractFiniteStateMachine& machines = *Control::FsmInfo::Instance().RootFsm;
    Enter(GameStatus::Game);
    Frames(WorldContainer::TimescaleChangesFrameCount);
    machines.SetCurrentState(machines.AddState<ShownDialog>(ConfirmGameQuit));
    Enter(GameStatus::GamePause);
    // A few frames under the question, so the world has really stood still before it is confirmed.
    Frames(3);
    // From here to the second pause no frame runs: the status goes to the game and back within one
    // frame, and the result must not inherit a world that was set going in between.
    machines.SetCurrentState(machines.AddState(Control::Return::No));
    Enter(GameStatus::Game);
    machines.SetCurrentState(machines.AddState<ShownDialog>(MissionComplete));
    Enter(GameStatus::GamePause);
    for (int frame = 0; frame < WorldContainer::TimescaleChangesFrameCount; ++frame)
    {
        Frames();
        // Looked at after every frame, as a ramp that eased out under the result would be back at
        // 0 by the end and go unnoticed.
        ASSERT_EQ(FrameTime::Scale(), 0.0f) << frame + 1 << " frames under the result";
    }
}

TEST_F(WorldRoot, AnIdleScreenSlowsDownUntilItIsTouched)
{
    // 100 frames of 0.02 s make 2 s without any input.
    Frames(100);
    EXPECT_EQ(FrameLoop::Instance().TargetFrameRate(), 30);
    Input::InjectKey(Key::Up, true);
    Frames();
    EXPECT_EQ(FrameLoop::Instance().TargetFrameRate(), 60);
}

TEST_F(WorldRoot, RequestsMergeAndWaitForTheRunningSaveAndForTutorials)
{
    // Three requests before a frame can start a save are merged into one.
    for (int i = 0; i < 3; ++i)
        PlayerManager::SavePlayerState();
    Frames();
    // The frame above has started the first save, so this request cannot join it and makes a
    // second one.
    PlayerManager::SavePlayerState();
    Settle();
    EXPECT_EQ(_saves, 2);

    // Marks a tutorial as active without starting it. The request that follows is held back, and
    // released when the mark is taken off.
    CurrentPlayer().SetActiveTutorial(CurrentPlayer().Tutorials().begin()->second);
    PlayerManager::SavePlayerState();
    Settle();
    EXPECT_EQ(_saves, 2);
    CurrentPlayer().SetActiveTutorial(nullptr);
    Settle();
    EXPECT_EQ(_saves, 3);
}

TEST_F(WorldRoot, AFailedSaveStopsNeitherTimeNorTheNextSave)
{
    const Testing::ExpectedErrors errors;
    // Without a storage the save has nowhere to go and fails.
    EntityContainer::Instance().SetPersistanceStorage(nullptr);
    PlayerManager::SavePlayerState();
    Settle();
    EXPECT_TRUE(errors.Contains("Exception when save player"));

    EntityContainer::Instance().SetPersistanceStorage(MakeRef<PrefsPersistanceStorage>());
    PlayerManager::SavePlayerState();
    // Time has to go on after the failure as well, which the session time of 2 s shows.
    Pass(2.0);
    Settle();
    EXPECT_EQ(_saves, 1);
    EXPECT_NEAR(CurrentPlayer().SessionTime(), 2.0, 1e-3);
}

TEST_F(WorldRoot, TheRouteFollowsTheCityAndEndsWithACampaignMissionButNotWithAJob)
{
    using World::NavigationSystem;
    SceneObject::Create("Navigation")->AddComponent<NavigationSystem>();
    City& city = *CurrentPlayer().GetCity();
    city.SetPossibleNavigationTargets({Core::Vector3g(10.0f, 0.0f, 20.0f)});
    EXPECT_EQ(NavigationSystem::GetNavigatorState(), World::NavigatorState::On);
    EXPECT_EQ(NavigationSystem::NavigatorTarget(), Vector3(10.0f, 0.0f, 20.0f));

    // The end of a job leaves the route alone; the campaign mission below clears both the target
    // and the navigator's state.
    city.MissionFinished.Raise(MakeRef<TaxiMission>(), true);
    EXPECT_EQ(NavigationSystem::NavigatorTarget(), Vector3(10.0f, 0.0f, 20.0f));

    city.MissionFinished.Raise(CurrentPlayer().GetCampaign()->Missions().front(), false);
    EXPECT_FALSE(NavigationSystem::NavigatorTarget());
    EXPECT_EQ(NavigationSystem::GetNavigatorState(), World::NavigatorState::Off);
}

TEST_F(WorldRoot, QuittingFinishesTheRunningAndTheRequestedSave)
{
    PlayerManager::SavePlayerState();
    Frames();
    PlayerManager::SavePlayerState();
    // One save is running and one is waiting. There is no Settle after this call, so both have to
    // be finished before Quit returns.
    FrameLoop::Instance().Quit();
    EXPECT_EQ(_saves, 2);
}

TEST_F(WorldRoot, AChangeOfWhatIsSavedIsSavedWithoutBeingAskedForButTheMereTickingOfTimeIsNot)
{
    // Each round moves the clock by 1 s and runs 21 frames, one of them in Pass, so the saver gets
    // 105 frames in which it could mistake the passing of time for a change.
    for (int second = 0; second < 5; ++second)
    {
        Pass(1.0);
        Frames(20);
    }
    Settle();
    EXPECT_EQ(_saves, 0);

    CurrentPlayer().Inventory()->Add(ItemQuantity(ItemType::Money, 7));
    // The number of frames in one check interval, cut to a whole number, plus one to make up for
    // the cut.
    Frames(static_cast<int>(BackgroundSaver::CheckInterval / 0.02) + 1);
    Settle();
    EXPECT_EQ(_saves, 1);
    // Once the change is written, a further second must not cause another save.
    Pass(1.0);
    Settle();
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRoot, AChangeJustBeforeTimeMovesOnIsSavedAllTheSame)
{
    // Lets the saver look once before anything has changed, so the change falls between two of its
    // checks.
    Frames(static_cast<int>(BackgroundSaver::CheckInterval / 0.02) + 1);
    CurrentPlayer().Inventory()->Add(ItemQuantity(ItemType::Money, 7));
    // Only four frames follow the change, one here and three in Settle. Within them the change has
    // to be noticed and told apart from the step of the clock that comes with it.
    Pass(1.0);
    Settle();
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRoot, AChangeInATutorialWaitsForItsEndHoweverLongTimeGoesOnMeanwhile)
{
    Player& player = CurrentPlayer();
    // Active before the money is added, so the change belongs to the tutorial and has to wait for
    // its end.
    player.SetActiveTutorial(player.Tutorials().begin()->second);
    player.Inventory()->Add(ItemQuantity(ItemType::Money, 7));
    for (int second = 0; second < 3; ++second)
    {
        Pass(1.0);
        Frames(20);
    }
    Settle();
    EXPECT_EQ(_saves, 0);
    player.SetActiveTutorial(nullptr);
    Settle();
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRoot, AChangeJustBeforeATutorialStartsIsSavedWithoutWaitingForItsEnd)
{
    Player& player = CurrentPlayer();
    player.Inventory()->Add(ItemQuantity(ItemType::Money, 7));
    // Unlike SetActiveTutorial this starts the tutorial itself, and that is the moment at which a
    // change made before it is saved. The player is still in the tutorial when the save is
    // counted.
    player.Tutorials().begin()->second->StartTutorial();
    Settle();
    EXPECT_TRUE(player.IsInTutorial());
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRoot, LosingFocusOrGoingToTheBackgroundWritesAChangeAtOnce)
{
    for (const bool isFocusLost : {true, false})
    {
        CurrentPlayer().Inventory()->Add(ItemQuantity(ItemType::Money, 7));
        if (isFocusLost)
            FrameLoop::Instance().NotifyFocus(false);
        else
            FrameLoop::Instance().NotifyPause(true);
        // No frame and no Settle in between: the write is done before the notification returns, as
        // the game may get no further frame.
        EXPECT_EQ(_saves, isFocusLost ? 1 : 2);
    }
    // Coming back, or losing focus with nothing changed, writes nothing.
    FrameLoop::Instance().NotifyFocus(true);
    FrameLoop::Instance().NotifyFocus(false);
    EXPECT_EQ(_saves, 2);
}

TEST_F(WorldRoot, ADrivenCarIsSavedWhereItStandsOnlyWithSomethingElseOrWhenTheGameLeavesTheScreen)
{
    VehicleSaleInfo& car = *CurrentPlayer().GetGarage()->SelectedVehicleInfo();
    for (int step = 1; step <= 20; ++step)
    {
        // A new place every 5 frames, 20 times over, makes 100 frames of driving. The position
        // changes all the while, yet that alone must not start a save.
        car.SetPosition(Core::Vector3g(step * 1.0f, 0.0f, 0.0f), step * 5.0f);
        Frames(5);
    }
    Settle();
    EXPECT_EQ(_saves, 0);

    // The game leaves the screen, so the place of the car is written now, though nothing else has
    // changed.
    FrameLoop::Instance().NotifyFocus(false);
    EXPECT_EQ(_saves, 1);
    // Nothing has moved since the last write, so a second loss of focus adds no save.
    FrameLoop::Instance().NotifyFocus(false);
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRoot, QuittingWritesAChangeThatNoFrameHasSeen)
{
    // Quit comes with no frame after the change, so it has to look for changes itself.
    CurrentPlayer().Inventory()->Add(ItemQuantity(ItemType::Money, 7));
    FrameLoop::Instance().Quit();
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRoot, ASaveThatFailsIsMadeAgainAtEachCheckUntilItIsWrittenAndIsSaidOnScreenOnce)
{
    const Testing::ExpectedErrors errors;
    const auto storage = MakeRef<RefusingStorage>();
    EntityContainer::Instance().SetPersistanceStorage(storage);
    // Goes through both ways to fail: first the records are refused, then the writing of records
    // that were taken.
    for (std::atomic<bool>* refusal : {&storage->RefusesRecords, &storage->RefusesWrites})
    {
        // Both counters run on from the first round, so each round compares with its own start.
        const int saves = _saves;
        const int told = _failuresTold;
        *refusal = true;
        AddMoney();
        // Four checks meet the same refusal, but the player is told once.
        for (int check = 0; check < 4; ++check)
            Check();
        Settle();
        EXPECT_EQ(_saves, saves);
        EXPECT_EQ(_failuresTold, told + 1);

        *refusal = false;
        // No new change is made here: the failed one must still be pending and go out with the
        // next check. The message may be shown again only after such a success, as the second
        // round needs it once more.
        Check();
        Settle();
        EXPECT_EQ(_saves, saves + 1);
        EXPECT_EQ(_failuresTold, told + 1);
    }
    EXPECT_TRUE(errors.Contains("Exception when save player"));
}

TEST_F(WorldRoot, ASaveThatFailedIsMadeAgainWhenTheGameQuits)
{
    const Testing::ExpectedErrors errors;
    const auto storage = MakeRef<RefusingStorage>();
    EntityContainer::Instance().SetPersistanceStorage(storage);
    storage->RefusesWrites = true;
    AddMoney();
    Check();
    Settle();
    EXPECT_EQ(_saves, 0);

    // Nothing has changed since the failed save, so Quit must still know that the change was not
    // written.
    storage->RefusesWrites = false;
    FrameLoop::Instance().Quit();
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRoot, AChangeJustBeforeATutorialStartsIsSavedEvenWhileAnotherSaveRuns)
{
    PlayerManager::SavePlayerState();
    // This frame starts the save, so the change below comes too late to be part of it.
    Frames();
    AddMoney();
    CurrentPlayer().Tutorials().begin()->second->StartTutorial();
    Settle();
    EXPECT_TRUE(CurrentPlayer().IsInTutorial());
    // The running save and the one for the change made before the tutorial, both counted while the
    // tutorial still goes on.
    EXPECT_EQ(_saves, 2);
}

TEST_F(WorldRoot, WhatWasRecordedBeforeATutorialIsNotSavedOverAPlayerThatHasReplacedItMeanwhile)
{
    PlayerManager::SavePlayerState();
    Frames();
    // A position that is easy to find in the saved text, and so a mark of the player that is about
    // to be replaced.
    CurrentPlayer().GetGarage()->SelectedVehicleInfo()->SetPosition(Core::Vector3g(4321.5f, 0.0f, 0.0f), 0.0f);
    AddMoney();
    // The first save is still running, so what is recorded here has to wait, and the player is
    // replaced before its turn comes.
    CurrentPlayer().Tutorials().begin()->second->StartTutorial();
    PlayerManager::Destroy();
    CurrentPlayer();
    std::vector<std::string> slots;
    const Connection saved = PlayerManager::AfterPlayerSaved().Connect([&] {
        // Unpacks the slot at each save, as a later save overwrites it and the last content alone
        // would hide a wrong one before it.
        slots.push_back(PrefsPersistanceStorage::Unzip(Preferences::Instance().GetString(PrefsPersistanceStorage::SaveSlotName)));
    });
    Check();
    Settle();
    // The save that ran as the player was replaced, then the new player's; the car moved before the tutorial is in neither.
    EXPECT_EQ(slots.size(), 2u);
    for (const std::string& slot : slots)
        EXPECT_EQ(slot.find("4321.5"), std::string::npos);
}

TEST_F(WorldRoot, ATutorialThatANewConfigurationPutInPlaceIsSavedBeforeToo)
{
    // Applies the same configuration once more, which makes new tutorial objects. A saver that
    // still listened to the old ones would miss the start below.
    ConfigHelper::Apply(ConfigHelper::LastSuccessConfig());
    AddMoney();
    // The stand-ins for types without a model of their own are made anew by each configuration.
    CurrentPlayer().GetTutorial(TutorialType::None)->StartTutorial();
    Settle();
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRoot, ATutorialThatStartsWhileSavesAreComparedSavesNothingBeforeItAndItsEndSavesTheChange)
{
    const Ref<Control::State> comparing = CompareSaves();
    AddMoney();
    CurrentPlayer().GetTutorial(TutorialType::None)->StartTutorial();
    Settle();
    // The dialog closes but the tutorial goes on, so the change stays unsaved even after a full
    // check.
    comparing->Deactivate();
    Check();
    Settle();
    EXPECT_EQ(_saves, 0);

    // The end of the tutorial releases the change that was held back, first by the dialog and then
    // by the tutorial.
    CurrentPlayer().GetTutorial(TutorialType::None)->CompleteTutorial();
    Settle();
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRoot, AClockSetBackMarksTheCheatAndTheMarkIsSavedAtOnce)
{
    Pass(-3600.0);
    // A few frames are enough for the mark; the test does not wait for a whole check interval.
    Settle();
    EXPECT_TRUE(CurrentPlayer().IsCheater());
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRootAtStart, ANewPlayerIsWrittenAtTheFirstCheckThoughNothingChanged)
{
    // Loads the player while the dialog is up, before the saver has had a chance to look.
    CurrentPlayer();
    _comparing->Deactivate();
    Check();
    Settle();
    // There is no change to find, but this player has no save yet, and that alone has to be reason
    // to write.
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRootAtStart, APlayerThatReplacesTheSavedOneBeforeTheFirstCheckIsWritten)
{
    // The save that the last run left. The saver then meets its player as the game loads it.
    CurrentPlayer();
    // Makes the save by hand: the records are collected, then committed, and the main thread is
    // run until idle so that the slot is complete before the player is dropped.
    PlayerManager::WriteSaveRecords();
    EntityContainer::Instance().GetPersistanceService()->CommitChanges();
    MainThread::RunUntilIdle();
    PlayerManager::Destroy();
    // With the slot in place, this player comes from the save and is not a new one.
    CurrentPlayer();
    Settle();
    // Saves made while the scene was being set are not part of what is counted.
    _saves = 0;
    // A new saver, for a run that starts with this save, as the new player is still to be written by the first one.
    const auto saver = MakeRef<BackgroundSaver>();
    saver->TakeLoaded(false);

    // The cloud's copy is chosen while the two are compared.
    AddMoney();
    // The saver is updated directly and not through a frame, with an empty function as its second
    // argument.
    saver->Update(false, [] {});
    Settle();
    EXPECT_EQ(_saves, 1);
}

TEST_F(WorldRoot, AVoidedSaveNeverReachesTheSlot)
{
    PlayerManager::SavePlayerState();
    Frames();
    // Called after the frame that started the save and before Settle lets it finish, so it has to
    // stop a save already under way.
    EntityContainer::Instance().GetPersistanceService()->PersistanceStorage().VoidPendingSaves();
    Settle();
    // Looks at the slot itself, since _saves would also stay at 0 if the save were merely never
    // announced.
    EXPECT_FALSE(HasSlot());
}
}
}
