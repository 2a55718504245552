/*
 * Plays small missions, written as JSON scripts, with a simulated pickup and checks what the
 * player is told, shown and paid. Starting or finishing the one campaign mission, "first", raises
 * signals that the fixture passes on to the level logic, which builds the mission's objects and
 * runs its script from state to state. Time, driving, parking, cargo and dialogs send the events
 * that move the script on. Messages wait in a global queue and are removed by reading, so tests
 * often empty it before they count. Play() has to come before anything that uses the level logic,
 * and simulated time has to pass before results show.
 */
#include "control/events/DialogEvents.h"
#include "control/events/GameFlowEvents.h"
#include "control/events/TutorialEvents.h"
#include "economy/city/City.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/IAward.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/Localization.h"
#include "economy/support/TinyConfig.h"
#include "platform/base/Describe.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Scene.h"
#include "support/ExpectedErrors.h"
#include "world/engine/HelperFunctions.h"
#include "world/engine/objects/DestroyWhenInvisible.h"
#include "world/interface/IMissionHud.h"
#include "world/interface/IParkingIndicator.h"
#include "world/interface/IWorldButton.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/missionlogic/Meters.h"
#include "world/missionlogic/Mission.h"
#include "world/missionlogic/ParkingRules.h"
#include "world/missionlogic/TriggerEventsObject.h"
#include "world/missionlogic/parking/ParkingFeedback.h"
#include "world/missionlogic/placeholders/CutScene.h"
#include "world/missionlogic/placeholders/Visualizers.h"
#include "world/navigation/NavigationSystem.h"
#include "world/support/RoadWorld.h"
#include "world/support/TestVehicles.h"
#include "world/traffic/Crossroad.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Surroundings.h"
#include "world/vehicles/cargo/Cargo.h"
#include "world/vehicles/cargo/CargoPlatform.h"
#include "world/vehicles/cargo/IWorldLabel.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
/// Keeps what a cargo's label was asked to show.
struct LivesLabel final : Component, IWorldLabel
{
    void ShowText(const std::string& text, const Color&, const Vector3&) override { Shown.push_back(text); }
    // Hiding leaves the record as it is, so a test can read the texts after the label has gone.
    void HideText() override {}

    std::vector<std::string> Shown;
};

// Registers the type by its name, which lets JSON content add it to an object as "LivesLabel":
// true.
AUTORYN_REGISTER(LivesLabel, Component);

/// A driving screen with two wheel controls and one of everything else to point at.
struct TestHud final : Component, IMissionHud
{
    void SetRestartButtonActive(bool active) override { RestartButton = active; }
    void SetHandbrakeEnabled(bool enabled) override { Handbrake = enabled; }
    bool IsInstructorSpeaking() const override { return false; }
    // The number of targets decides the number of pages: the two here become the pages Rotate0 and
    // Rotate1 in the tutorial test, and the single one for the handbrake becomes Handbrake0.
    TutorialTargets GetWheelControlTooltipTutorialTargets() const override { return {{}, {}}; }
    TutorialTargets GetThrottleControlTooltipTutorialTargets() const override { return {{}}; }
    TutorialTargets GetHandbrakeControlTooltipTutorialTargets() const override { return {{}}; }
    TutorialTarget GetMiniMapTooltipTutorialTarget() const override { return {}; }
    TutorialTarget GetSettingsButtonTooltipTutorialTarget() const override { return {}; }
    TutorialTarget GetRestartButtonTooltipTutorialTarget() const override { return {}; }
    TutorialTarget GetCameraModeButtonTooltipTutorialTarget() const override { return {}; }

    bool RestartButton = false;
    bool Handbrake = false;
};

AUTORYN_REGISTER(TestHud, Component);

/// A world button that is pressed by the test.
struct TestButton final : Component, IWorldButton
{
    void Show(const Vector3&) override { Shown = true; }
    void Hide() override { Shown = false; }
    // Raises the signal of a press with this button as its sender, by which the script can tell
    // which of several was pressed.
    void Click() { OnButtonClick.Raise(this); }

    bool Shown = false;
};

AUTORYN_REGISTER(TestButton, Component);

/// The ring over a place, which keeps its fill within 0..1 as the interface's does.
struct TestIndicator final : Component, IParkingIndicator
{
    bool IsVisible() const override { return Visible; }
    void Show(const Vector3& worldPoint, IconEnum icon) override
    {
        Visible = true;
        Point = worldPoint;
        Icon = icon;
    }
    void Hide() override { Visible = false; }
    float FillAmount() const override { return Fill; }
    void SetFillAmount(float amount) override { Fill = Clamp01(amount); }

    bool Visible = false;
    Vector3 Point;
    IconEnum Icon = IconEnum::None;
    float Fill = 0.0f;
};

AUTORYN_REGISTER(TestIndicator, Component);

/// A player in a pickup on open ground, and a level logic that is told of the mission "first" as the world root would tell it.
class MissionTest : public TinyConfigTest
{
protected:
    MissionTest()
    {
        // The bay starts inactive, so a script has to switch it on. Its extents of 2 and 3 are the
        // room beyond the vehicle's size in all, which leaves 1 m on each side and 1.5 m at each
        // end. Tests below work with these distances.
        _world.Content.Write("Parts.json", R"({"templates": {
            "Place": {"ParkingObject": {"EnableMarker": true, "CheckDirection": true}},
            "Bay": {"active": false, "ParkingVisualizer": {"ParkingPrefab": "@Place", "ParkingExtents": [2, 3]}}}})");
        // The table may be a list of rows or a single object. It is written before Start(), so
        // that the player's game begins with a parking reward of 4.
        Json variables = _document["global_variables"];
        (variables.IsArray() ? variables.Items().front() : variables).Set("parking_reward", "4");
        _content.Write("config/global_variables.json", variables.Dump());
        Start();
        _mission = Model<ICampaignMission>("first");
        _car = _world.Spawn("Pickup");
        SetCurrentPlayerVehicle(_car);
        // The handler looks at _logic when the mission starts and not now, when it is still empty.
        // So the mission must not be started before Play() has set it.
        _connections += _mission->MissionStarted.Connect([this] { _logic->OnMissionStarted(_mission, 0.0f); });
        _connections += _mission->MissionFinished.Connect([this](const Ref<IMission>& mission, bool completed) {
            // Recorded before the level logic is told, so the list holds each ending in order:
            // true for a mission completed, false for one failed.
            _results.push_back(completed);
            _logic->OnMissionFinished(mission, completed);
        });
    }

    /// Starts the mission with these members under "Content".
    void Play(std::string_view content)
    {
        // The content is the inside of a JSON object, without its outer braces, and the doubled
        // braces are how fmt writes single ones. The file has to exist before the next line spawns
        // the level logic that refers to it. A second call in the same test makes a further level
        // logic, and the helpers below then use that one.
        _world.Content.Write("Group.json", fmt::format(R"({{"/first": {{"base": "Missions/Kit/Mission",
            "/Content": {{"position": [0, 0, 0], {}}}}}}})",
                                                       content));
        _logic = _world.Content.Spawn(R"({"LevelLogic": {"MissionParkPrefabs": "@Group"}})")->GetComponent<LevelLogic>();
        Restart();
    }

    void Restart()
    {
        // Starts the mission the way the game does, through its command, and the signal then
        // reaches the level logic. The 0.1 s afterwards lets the script enter its first states; it
        // belongs to the time that timers and delays in the tests have already run.
        _mission->CanStart()->Execute(true);
        Run(0.1f);
    }

    static void Run(float seconds) { Testing::TestVehicles::Simulate(seconds); }
    // Paths begin at the mission's "Content", and "." is that object itself. Nothing is checked on
    // the way, so it may be used only while a mission is open and with a path that exists.
    SceneObject& Find(std::string_view path) const { return *_logic->CurrentMission()->GetObject().Find("Content")->Find(path); }
    Script& Main() const { return *Find(".").GetComponent<Script>(); }

    /// Takes the messages out of the queue.
    static int CountMessages(std::string_view key)
    {
        // Takes out each message of this kind, whatever its text, and counts those that match.
        // Anything else that was waiting is lost, which is why tests call it with an empty key
        // just to clear the queue. The key goes through an event of its own so that both sides
        // were made in the same way.
        int count = 0;
        while (const auto event = GameEventSystem::Instance().EventQueue().PopEvent<ShowMessageEvent>())
            count += event->Message == ShowMessageEvent(key).Message;
        return count;
    }

    /// Takes the withdrawn warnings out of the queue, in the order they were withdrawn.
    static std::vector<std::string> Withdrawn()
    {
        std::vector<std::string> texts;
        while (const auto event = GameEventSystem::Instance().EventQueue().PopEvent<WithdrawWarningMessageEvent>())
            texts.push_back(event->Message);
        return texts;
    }

    Testing::TestVehicles _world;
    Ref<ICampaignMission> _mission;
    Handle<Vehicle> _car;
    Handle<LevelLogic> _logic;
    std::vector<bool> _results;
    // Declared last and therefore destroyed first: the handlers in it use the members above and
    // this fixture.
    Connections _connections;
};
}

TEST_F(MissionTest, PosesAreJudgedAtTheirBoundaries)
{
    using enum ParkingState;
    using enum ParkedQuality;
    // The rows lie just inside or outside each limit. Perfect ends at 0.1 m across, 0.3 m along
    // and 1°; Good at 0.2 m, 0.6 m and 2°. With the 4 m of room given below, a car is inside up to
    // 2 m off the middle. Facing is right up to 30°. The last row is far outside and too fast and
    // is told only of its speed, so the speed is judged first.
    const struct
    {
        float X, Z, Yaw, Speed;
        ParkingState State;
        ParkedQuality Quality;
    } poses[] = {
        {0.09f, 0.29f, 0.9f, 0.37f, Ok, Perfect},
        {0.11f, 0, 0, 0, Ok, Good},
        {0, -0.31f, 0, 0, Ok, Good},
        {0, 0, -1.1f, 0, Ok, Good},
        {-0.19f, 0.59f, 1.9f, 0, Ok, Good},
        {0.21f, 0, 0, 0, Ok, Normal},
        {0, 0.61f, 0, 0, Ok, Normal},
        {0, 0, 2.1f, 0, Ok, Normal},
        {1.99f, 1.99f, 0, 0, Ok, Normal},
        {2.01f, 0, 0, 0, NotInside, Normal},
        {0, -2.01f, 0, 0, NotInside, Normal},
        {0, 0, -29.9f, 0, Ok, Normal},
        {0, 0, 30.1f, 0, WrongDirection, Normal},
        {0, 0, 179.5f, 0, WrongDirection, Perfect},
        {9, 0, 0, 0.38f, OutOfMaximumParkingSpeed, Normal},
    };
    // Placed off the origin and turned by -10°, so that an offset measured along the world's axes
    // instead of the place's own would give wrong answers.
    const auto place =
        Instantiate(Resources::RequireTemplate("Parts/Place"), {5, 0, 5}, FromEuler(0, 350, 0))->GetComponent<ParkingObject>();
    const IVehiclePhysics& car = *_car->VehiclePhysics();
    for (const auto& pose : poses)
    {
        SCOPED_TRACE(&pose - poses);
        const Quaternion rotation = FromEuler(0, 350 + pose.Yaw, 0);
        // The offsets in the table mean the middle of the car's bounds and not its origin. The
        // turned centre is therefore taken off again, which puts the middle exactly on the point.
        car.GetTransform().SetPose(
            place->GetTransform().TransformPoint({pose.X, 0, pose.Z}) - rotation * car.LocalBounds().Center, rotation);
        // The speed is given along the world's x axis, across the car, so sliding sideways counts
        // as well as rolling.
        car.Rigidbody()->SetVelocity({pose.Speed, 0, 0});
        EXPECT_EQ(place->IsParked(car, {4, 4}, false), pose.State);
        // Quality is judged apart from the state: a car turned by 179.5° faces the wrong way and
        // is still Perfect, being only half a degree off the line.
        EXPECT_EQ(place->GetParkedQuality(car, {4, 4}, false), pose.Quality);
    }
}

TEST_F(MissionTest, APlacesBoxFitsTheVehicleTestedAndItsPaintFollowsOnlyWhenAsked)
{
    const auto place = Instantiate(Resources::RequireTemplate("Missions/Kit/Place"))->GetComponent<ParkingObject>();
    const Transform& paint = place->GetObject().Find("Box")->GetTransform();
    const IVehiclePhysics& pickup = *_car->VehiclePhysics();
    const IVehiclePhysics& trailer = *_world.Spawn("Trailer", {0, 0, 20})->VehiclePhysics();
    const Vector2 room{1.8f, 2.2f};

    const Vector3 box = place->UpdateSize(pickup, room, true);
    // The box is the vehicle's size with the room added once to its width and length, and with 12
    // added to its height.
    EXPECT_EQ(box, pickup.LocalBounds().Size() + Vector3(1.8f, 12, 2.2f));
    const Vector3 painted = paint.WorldScale();
    EXPECT_NEAR(painted.x, box.x, 1e-4f) << "painted as large as what is taken";
    EXPECT_NEAR(painted.z, box.z, 1e-4f);

    const Vector3 shorter = place->UpdateSize(trailer, room, false);
    // The two vehicles have to differ clearly in length, or the checks below could not tell a
    // repainted box from one left alone.
    ASSERT_LT(shorter.z, box.z - 0.5f);
    EXPECT_EQ(paint.WorldScale(), painted) << "unasked, the paint keeps the size it was last drawn at";
    place->UpdateSize(trailer, room, true);
    EXPECT_NEAR(paint.WorldScale().z, shorter.z, 1e-4f);
}

TEST_F(MissionTest, FailsOnTimeThenIsDrivenToTheEndAndLeavesNothingBehind)
{
    Localization::Instance().ApplyDelta(
        Localization::ParseDeltaFromJson(R"([{"KEY":"first.brif","EN":"Park by the lamp."}])", false));
    int briefings = 0;
    int rewards = 0;
    // Counted as the events are added to the queue, so nothing depends on who takes them out
    // later.
    _connections += GameEventSystem::Instance().EventQueue().GameEventAdded.Connect([&](const Ref<IGameEvent>& event) {
        const auto message = As<ShowCharacterMessageEvent>(event);
        briefings += message && message->Message == ShowMessageEvent("Park by the lamp.").Message;
    });
    _connections += CurrentPlayer().AwardAdded.Connect(
        [&](const Ref<IAward>& award) { rewards += award->GetAwardType() == AwardType::ParkingAward; });
    Play(R"("/Bay": {"base": "Parts/Bay", "at": [0, 20]}, "/Box": {"prop": "@Test/Box", "at": [9, 9]},
        "Script": {"Begin": {"SetTimer": {"TimeLeft": 20, "TimeOutEvent": "Lost"}, "SetRespawnPoint": "Bay",
                             "IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay", "ParkedEvent": "Won"}}})");
    EXPECT_EQ(PlayerManager::GetCity()->PossibleNavigationTargets(), std::vector{Vector3g(0, 0, 20)});
    // With the 0.1 s of Play() this makes 19.6 s of the timer's 20, and the next second runs it
    // out.
    Run(19.5f);
    EXPECT_TRUE(_results.empty());
    Run(1.0f);
    EXPECT_EQ(_logic->CurrentMissionState(), LevelLogic::MissionState::Fail);
    // Counted after the first attempt has been cleared away. The second attempt must come back to
    // the same number, or something of the mission was left in the scene.
    const size_t objects = Scene::Instance().ObjectCount();

    Restart();
    for (int frame = 0; frame < 900 && _results.size() < 2; ++frame)
    {
        const float left = 19.6f - _car->GetTransform().Position().z;
        // Throttle is given only while the car is slower than 4 m/s or than the metres left plus a
        // half. With 10 m to go it may do 4 m/s, with 1 m to go 1.5, so it rolls out near the mark
        // instead of passing it. The 900 frames make 18 s, within the timer's 20.
        _car->Accelerate(left > 0 && _car->GetDirSpeed() < std::min(4.0f, left + 0.5f) ? 1.0f : 0.0f);
        Run(0.02f);
    }
    Run(0.5f);

    EXPECT_EQ(_results, (std::vector{false, true}));
    // The briefing is given at each of the two attempts, while only the parking that succeeded is
    // paid.
    EXPECT_EQ(briefings, 2);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(_logic->CurrentMission() || _logic->CurrentCampaignMission() || Timer::Instance()->IsShown());
    EXPECT_TRUE(_logic->Targets().empty() && Surroundings::RespawnPositions().empty());
    EXPECT_EQ(Scene::Instance().ObjectCount(), objects);
}

TEST_F(MissionTest, AParkingIsPaidOnceEvenIfItsStateGoesOn)
{
    // The parked event leads back to the same state, so the car that stays in the bay is judged
    // over and over. In five seconds that would pay several times if each new entry counted.
    Play(
        R"("/Bay": "Parts/Bay", "Script": {"Begin": {"IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay", "ParkedEvent": "Begin"}}})");
    Run(5.0f);
    EXPECT_EQ(CountMessages("&message.parked.Perfect&"), 1);

    _car->MoveTO({}, FromEuler(0, 180, 0));
    // Long enough for the warning to be given a second time, but not a third.
    Run(6.0f);
    EXPECT_EQ(CountMessages("&message.parkingWrongDirection&"), 2);
}

TEST_F(MissionTest, AVehicleThatStandsOverAPlaceButIsNotTakenIsToldWhyOnceItHasStoodForAMoment)
{
    Play(
        R"("/Bay": "Parts/Bay", "Script": {"Begin": {"IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay", "ParkedEvent": "Won"}}})");
    const struct
    {
        Vector3 Position;
        float Yaw;
        const char* Hint; // None: nothing is said
    } poses[] = {
        // Right of the middle with its nose to the right, it is sent back; facing the other way, forward.
        {{0.8f, 0, 0}, 25.0f, "&message.parkingAskewBackRight&"},
        {{0.8f, 0, 0}, 205.0f, "&message.parkingAskewForwardLeft&"},
        {{-0.8f, 0, 0}, -25.0f, "&message.parkingAskewBackLeft&"},
        {{-0.8f, 0, 0}, 155.0f, "&message.parkingAskewForwardRight&"},
        // With a corner over the line that way, the other way.
        {{0, 0, -1.4f}, 20.0f, "&message.parkingAskewForwardLeft&"},
        {{0, 0, 1.4f}, 20.0f, "&message.parkingAskewBackRight&"},
        // Too far over to fit if it were straight: the side that is out, as the driver sees the car, whichever way it faces.
        {{1.5f, 0, 0}, 20.0f, "&message.parkingRightOut&"},
        {{-1.5f, 0, 0}, 20.0f, "&message.parkingLeftOut&"},
        {{-1.5f, 0, 0}, 200.0f, "&message.parkingRightOut&"},
        {{0, 0, 2.5f}, 0.0f, "&message.parkingFrontOut&"},
        {{0, 0, -2.5f}, 0.0f, "&message.parkingBackOut&"},
        {{0, 0, -2.5f}, 180.0f, "&message.parkingFrontOut&"},
        {{6.0f, 0, 0}, 20.0f, nullptr},
    };
    for (const auto& pose : poses)
    {
        // Taken away from the place between the rows, and the queue emptied, so that no row
        // inherits a hint or a waiting time from the one before.
        _car->MoveTO({0, 0, -20}, {});
        Run(0.5f);
        CountMessages("");
        _car->MoveTO(pose.Position, FromEuler(0, pose.Yaw, 0));
        if (pose.Hint)
        {
            // Timed from the last moment that it came below the parking speed: a hint at once would nag a car that only
            // rolls through the place.
            double slowSince = -1.0;
            double toldAfter = -1.0;
            for (int frame = 0; frame < 50 && toldAfter < 0.0; ++frame)
            {
                // The limit is compared with the square of the speed, here as in the place itself.
                // A car that bounces above it starts its wait anew, so the time is kept from the
                // last moment that it became slow.
                const bool slow = SqrMagnitude(_car->VehiclePhysics()->GetSpeed()) <= ParkingObject::MaximumParkingSpeed;
                if (!slow)
                    slowSince = -1.0;
                else if (slowSince < 0.0)
                    slowSince = FrameTime::UnscaledNow();
                Run(0.02f);
                // A hint given while the car was never slow counts as told after 0 s, which the
                // lower limit of 0.2 s below then rejects.
                if (CountMessages(pose.Hint) > 0)
                    toldAfter = slowSince < 0.0 ? 0.0 : FrameTime::UnscaledNow() - slowSince;
            }
            ASSERT_GE(toldAfter, 0.0) << pose.Hint << " never said";
            EXPECT_GE(toldAfter, 0.2) << pose.Hint << " said before the car had stood for a moment";
            EXPECT_LE(toldAfter, 0.5) << pose.Hint << " not said within a moment of coming to rest";
            Run(4.2f);
            EXPECT_EQ(CountMessages(pose.Hint), 1) << pose.Hint << " again while it stays";
        }
        else
        {
            Run(4.8f);
            int said = 0;
            // A car 6 m to the side may still hear that it faces the wrong way, and that is left
            // out. Any other warning counts as a mistake.
            while (const auto event = GameEventSystem::Instance().EventQueue().PopEvent<WarningMessageEvent>())
                said += event->Message != ShowMessageEvent("&message.parkingWrongDirection&").Message;
            EXPECT_EQ(said, 0) << "off the place";
        }
        // None of the poses was taken as parked, for that would have ended the mission or moved
        // the script on.
        EXPECT_EQ(Main().StateName(), "Begin");
    }
}

TEST_F(MissionTest, AHintThatTheCarIsNotInsideIsTakenBackOnceItIs)
{
    Play(R"("/Bay": "Parts/Bay", "Script": {"Begin": {"IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay"}}})");
    _car->MoveTO({0, 0, 2.5f}, {});
    Run(1.3f);
    const std::string hint = ShowMessageEvent("&message.parkingFrontOut&").Message;
    EXPECT_EQ(CountMessages("&message.parkingFrontOut&"), 1);
    EXPECT_TRUE(Withdrawn().empty()) << "not while it still stands out";

    _car->MoveTO({}, {});
    Run(0.3f);
    // What is withdrawn is named by the same text that was shown, and it comes within 0.3 s of the
    // car standing inside.
    EXPECT_EQ(Withdrawn(), std::vector{hint});
    Run(2.0f);
    EXPECT_TRUE(Withdrawn().empty()) << "once";
}

// After "Time is up!" the box went with the mission while "The right side is over the line" stayed on the screen. A hint
// speaks of a place that is watched: it goes when the mission ends, and when the state that watched the place is left.
TEST_F(MissionTest, AHintGoesWithTheWatchOverItsPlace)
{
    // Two ways for the watch to end. In the first the timer fails the mission. In the second the
    // script moves on to "Away" while the mission stays open, and the bay is left switched on, so
    // only the end of the watch can take the hint back.
    for (
        const char* script :
        {R"("Begin": {"SetTimer": {"TimeLeft": 2, "TimeOutEvent": "Lost"}, "IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay"}})",
         R"("Begin": {"WaitSeconds": {"Time": 2, "FinishEvent": "Away"}, "IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay", "DisableOnExit": false}},
             "Away": {"WaitSeconds": 10})"})
    {
        SCOPED_TRACE(script);
        Play(fmt::format(R"("/Bay": "Parts/Bay", "Script": {{{}}})", script));
        _car->MoveTO({1.5f, 0, 0}, FromEuler(0, 20.0f, 0));
        // With the 0.1 s of Play() this is 1.4 s, before the 2 s of either script are up; the
        // second that follows passes them.
        Run(1.3f);
        ASSERT_EQ(CountMessages("&message.parkingRightOut&"), 1);
        ASSERT_TRUE(Withdrawn().empty());
        Run(1.0f);
        EXPECT_EQ(Withdrawn(), std::vector{ShowMessageEvent("&message.parkingRightOut&").Message});
        Run(4.5f);
        EXPECT_EQ(CountMessages("&message.parkingRightOut&"), 0) << "nor said again";
        _car->MoveTO({0, 0, -20}, {});
        Run(2.0f);
        CountMessages("");
        // Leaves both queues empty for the next script, as they are shared by all that runs in the
        // process.
        Withdrawn();
    }
}

// A car moved out of one fault into another is told the new one within a moment, and the old one is taken back: kept until
// it was due again, "The back is out of the box" stood for a second or more over a car whose back was in.
TEST_F(MissionTest, AHintFollowsTheCarFromOneFaultToAnother)
{
    Play(R"("/Bay": "Parts/Bay", "Script": {"Begin": {"IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay"}}})");
    _car->MoveTO({0, 0, -2.5f}, {});
    Run(1.0f);
    EXPECT_EQ(CountMessages("&message.parkingBackOut&"), 1);
    EXPECT_TRUE(Withdrawn().empty());

    _car->MoveTO({-1.5f, 0, 0}, FromEuler(0, 20.0f, 0));
    // Within 0.7 s the car has to be noticed as standing still in its new pose, told the new fault
    // and have the old hint taken back.
    Run(0.7f);
    EXPECT_EQ(CountMessages("&message.parkingLeftOut&"), 1) << "told within a moment";
    EXPECT_EQ(Withdrawn(), std::vector{ShowMessageEvent("&message.parkingBackOut&").Message});
    Run(2.5f);
    EXPECT_EQ(CountMessages("&message.parkingLeftOut&"), 0) << "and not again while it stays so";
}

// Told that its back was out, a car driven on into the box on a turn stood with its front corner well over the side line and
// the opposite back corner only a few centimetres over the back line: it kept hearing "The back is out of the box", which the
// player could not see. What it was told is told again only while that side is about as far out as the farthest.
TEST_F(MissionTest, ACarMovedSoThatAnotherSideIsFarOutIsToldThatSide)
{
    Play(R"("/Bay": "Parts/Bay", "Script": {"Begin": {"IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay"}}})");
    const Bounds bounds = _car->VehiclePhysics()->LocalBounds();
    // The bay leaves a metre to spare on each side and a metre and a half at each end.
    const Vector3 half(0.5f * bounds.Size().x + 1.0f, 0.0f, 0.5f * bounds.Size().z + 1.5f);
    // Turned by yaw, with its corners that far past the right-hand line and past the back line.
    const auto standAt = [&](float yaw, float pastRight, float pastBack) {
        const Quaternion rotation = FromEuler(0, yaw, 0);
        // Finds how far the turned car reaches to the right and to the back from its middle, by
        // trying each corner of its bounds. With these the middle can be set so that the farthest
        // corners end exactly at the distances asked for.
        float right = -Infinity, back = Infinity;
        for (const Vector3& corner : HelperFunctions::VerticesFromBounds(bounds))
        {
            const Vector3 offset = rotation * (corner - bounds.Center);
            right = std::max(right, offset.x);
            back = std::min(back, offset.z);
        }
        // If the car reaches 1.2 m to the right and the line is at 2 m, then 0.5 m past it puts
        // the middle at 2 + 0.5 - 1.2 = 1.3. The back is worked out the same way with its signs
        // turned, as it lies towards negative z.
        const Vector3 middle(half.x + pastRight - right, 0.0f, -half.z - pastBack - back);
        // MoveTO takes the car's origin, so the turned centre of its bounds is taken off. Its
        // height is dropped to keep the car on the ground.
        _car->MoveTO(middle - WithY(rotation * bounds.Center, 0.0f), rotation);
    };
    const std::string backOut = ShowMessageEvent("&message.parkingBackOut&").Message;
    // Gives the texts themselves in order, unlike CountMessages(), so a second, unexpected hint
    // shows up in the comparison.
    const auto told = [] {
        std::vector<std::string> texts;
        while (const auto event = GameEventSystem::Instance().EventQueue().PopEvent<ShowMessageEvent>())
            texts.push_back(event->Message);
        return texts;
    };
    const struct
    {
        float Yaw, PastRight, PastBack;
        const char* Hint;
    } stands[] = {
        // Its front-right corner far over and the back-right corner barely: what would mend it.
        {8.0f, 0.5f, 0.03f, "&message.parkingRightOut&"},
        // Its back at the line: straightened going forward.
        {20.0f, 0.35f, 0.03f, "&message.parkingAskewForwardLeft&"},
        // Both about as far out: it is not told one and then the other.
        {20.0f, 0.15f, 0.10f, "&message.parkingBackOut&"},
        {5.0f, 0.0f, 0.30f, "&message.parkingBackOut&"},
    };
    for (const auto& stand : stands)
    {
        SCOPED_TRACE(fmt::format("{}° with {:.2f} m over the right line and {:.2f} m over the back", stand.Yaw, stand.PastRight,
                                 stand.PastBack));
        _car->MoveTO({0, 0, -20}, {});
        Run(0.5f);
        told();
        Withdrawn();
        // Every row begins with the same fault, told once: the car 2.5 m too far back, where the
        // bay allows 1.5.
        _car->MoveTO({0, 0, -2.5f}, {});
        Run(1.0f);
        ASSERT_EQ(told(), std::vector{backOut});
        standAt(stand.Yaw, stand.PastRight, stand.PastBack);
        Run(1.0f);
        // Come to rest again, it is told again what holds.
        const std::string hint = ShowMessageEvent(stand.Hint).Message;
        EXPECT_EQ(told(), std::vector{hint});
        // Where the old hint still holds it is told again but not taken back, so nothing is
        // withdrawn.
        EXPECT_EQ(Withdrawn(), hint == backOut ? std::vector<std::string>() : std::vector{backOut});
    }
    EXPECT_EQ(Main().StateName(), "Begin");
}

// Told that its back was out, a car that rolled on into the box still had "The back is out of the box" over it until it
// came to rest there. A hint goes as soon as the car no longer stands so, while it still moves: into the box, or off the
// place; and it stays while the car moves and it still holds.
TEST_F(MissionTest, AHintGoesAsSoonAsTheCarNoLongerStandsSoWhileItStillMoves)
{
    Play(R"("/Bay": "Parts/Bay", "Script": {"Begin": {"IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay"}}})");
    const std::vector<std::string> backOut{ShowMessageEvent("&message.parkingBackOut&").Message};
    // Rolled there at a crawl, faster than a car that is taken: the place sees it move throughout.
    const auto rollTo = [&](const Vector3& position) {
        _car->MoveTO(position, {});
        for (int frame = 0; frame < 5; ++frame)
        {
            // The speed is set anew before each frame, since the car would slow down by itself. At
            // 1 m/s it stays above the parking speed, so the place has no moment of rest in which
            // to judge it.
            _car->VehiclePhysics()->Rigidbody()->SetVelocity({0.0f, 0.0f, 1.0f});
            Run(0.02f);
        }
    };
    // At 2.3 m back the car is still out, beyond the 1.5 m of room, and keeps its hint. At 0.5 m
    // it is in, and at 20 m it has left the place; both take the hint back.
    for (const auto& [to, goes] : {std::tuple(Vector3(0, 0, -2.3f), false), std::tuple(Vector3(0, 0, -0.5f), true),
                                   std::tuple(Vector3(0, 0, -20.0f), true)})
    {
        _car->MoveTO({0, 0, -2.5f}, {});
        Run(1.0f);
        ASSERT_EQ(CountMessages("&message.parkingBackOut&"), 1);
        ASSERT_TRUE(Withdrawn().empty());
        rollTo(to);
        EXPECT_EQ(Withdrawn(), goes ? backOut : std::vector<std::string>()) << "rolled to " << to.z;
        _car->MoveTO({0, 0, -20.0f}, {});
        Run(1.0f);
        Withdrawn();
    }
}

// A car a little askew with its right side over the line, which either straightening or moving over would mend, was told
// "Straighten up in the box" and "The right side is over the line" by turns as the player shuffled it; and a car half over a
// line was told nothing and was not taken either.
TEST_F(MissionTest, AShufflingCarIsToldOneThingWhileItHoldsAndACarHalfOverALineIsToldToo)
{
    Play(R"("/Bay": "Parts/Bay", "Script": {"Begin": {"IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay"}}})");
    const Bounds bounds = _car->VehiclePhysics()->LocalBounds();
    // Its middle there, across the bay, which leaves a metre to spare on each side.
    const auto standAt = [&](float across, float yaw) {
        // The middle of the bounds is what is placed, so the turned centre is taken off the
        // position without its height.
        const Quaternion rotation = FromEuler(0, yaw, 0);
        _car->MoveTO(Vector3(across, 0, 0) - WithY(rotation * bounds.Center, 0.0f), rotation);
    };
    const auto told = [] {
        std::vector<std::string> texts;
        while (const auto event = GameEventSystem::Instance().EventQueue().PopEvent<ShowMessageEvent>())
            texts.push_back(event->Message);
        return texts;
    };
    // Sets the car down after it has been away from the bay with its messages cleared, so the hint
    // that follows rests on this pose alone and not on an earlier one.
    const auto from = [&](float across, float yaw) {
        standAt(0, -20);
        _car->MoveTO({0, 0, -20}, {});
        Run(0.5f);
        told();
        Withdrawn();
        standAt(across, yaw);
        Run(1.0f);
    };
    const std::string straighten = ShowMessageEvent("&message.parkingAskewBackRight&").Message;
    const std::string rightOut = ShowMessageEvent("&message.parkingRightOut&").Message;

    // Each stand on its own is told its own hint.
    from(0.95f, 8.0f);
    EXPECT_EQ(told(), std::vector{straighten});
    from(0.95f, 4.0f);
    EXPECT_EQ(told(), std::vector{rightOut});

    // Shuffled between the two, it hears the first all along.
    from(0.95f, 8.0f);
    std::vector<std::string> heard = told();
    for (int shuffle = 0; shuffle < 6; ++shuffle)
    {
        // Turns between 4° and 8° at the same spot, beginning with 4°. Taken alone, the two would
        // call for different hints, as the lines above have just shown.
        standAt(0.95f, shuffle % 2 == 0 ? 4.0f : 8.0f);
        Run(1.0f);
        std::ranges::copy(told(), std::back_inserter(heard));
    }
    // The hint may be repeated during the six seconds, so only the different texts are compared:
    // there must be a single one.
    EXPECT_EQ(std::set(heard.begin(), heard.end()), std::set{straighten});
    EXPECT_TRUE(Withdrawn().empty()) << "taken back while it still held";

    // Straight, its middle on the right-hand line.
    from(0.5f * bounds.Size().x + 1.0f - 0.02f, 0.0f);
    EXPECT_EQ(told(), std::vector{rightOut});
    EXPECT_EQ(Main().StateName(), "Begin");
}

// A car in the lane beside a gap by the kerb, its middle outside the box across and ahead of it, was told "The front is out
// of the box"; one that only touched the box with its side "The left side is over the line"; and one pulled up beside the
// gap, its side in line with the parked cars' and a third of its width over the box, which is wider than the car by its
// room, "The back is out of the box", of a place that it was not yet in. A car is told of a place once half of it is in.
TEST_F(MissionTest, ACarBesideAPlaceIsToldNothingOfItUntilItIsHalfIn)
{
    Play(R"("/Bay": "Parts/Bay", "Script": {"Begin": {"IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay"}}})");
    const Bounds bounds = _car->VehiclePhysics()->LocalBounds();
    const float width = bounds.Size().x;
    // The bay leaves a metre to spare on each side and a metre and a half at each end.
    const float side = 0.5f * width + 1.0f;
    const float end = 0.5f * bounds.Size().z + 1.5f;
    const struct
    {
        float Across, Along; // Of the car's middle, from the bay's
        const char* Hint;    // None: nothing is said
    } stands[] = {
        {side + 0.35f * width, 0.0f, nullptr},               // Its side a sixth of its width over the line
        {side + 0.15f * width, 0.0f, nullptr},               // A third of its width over, beside the box
        {side + 0.15f * width, end + 0.2f * width, nullptr}, // Its middle beside the box and past its end
        {-side - 0.15f * width, -end - 0.2f * width, nullptr},
        {side - 0.15f * width, 0.0f, "&message.parkingRightOut&"}, // Over a side, two thirds of it in
        {0.0f, end + 0.3f * width, "&message.parkingFrontOut&"},   // Over the end, in line with it
    };
    for (const auto& stand : stands)
    {
        SCOPED_TRACE(fmt::format("middle {:.2f} m across and {:.2f} m along", stand.Across, stand.Along));
        _car->MoveTO({0, 0, -20}, {});
        Run(0.5f);
        CountMessages("");
        Withdrawn();
        _car->MoveTO(Vector3(stand.Across, 0, stand.Along) - WithY(bounds.Center, 0.0f), {});
        Run(1.0f);
        int said = 0;
        bool toldHint = false;
        // Counts warnings of all kinds. Where no hint is expected any of them fails the row, while
        // beside an expected hint others may come as well.
        while (const auto event = GameEventSystem::Instance().EventQueue().PopEvent<WarningMessageEvent>())
        {
            ++said;
            toldHint = toldHint || (stand.Hint && event->Message == ShowMessageEvent(stand.Hint).Message);
        }
        if (stand.Hint)
            EXPECT_TRUE(toldHint) << stand.Hint;
        else
            EXPECT_EQ(said, 0) << "beside the place";
    }
}

TEST_F(MissionTest, AParkingPaysItsRewardAndItsGradesShareOfItOnTop)
{
    // The fixture's parking_reward is 4. What is paid is counted before the luxury bonus and the rounding.
    std::vector<int64_t> paid;
    _connections += CurrentPlayer().AwardAdded.Connect([&](const Ref<IAward>& award) {
        // The award is wrapped twice: the outer layer rounds, the next one adds the luxury bonus,
        // and within it lies the plain parking award. An ASSERT in here leaves only this handler,
        // so paid then stays short and the comparison below fails too.
        const auto rounded = As<LayeredItemsAward>(award);
        const auto luxury = rounded ? As<LayeredItemsAward>(rounded->BaseAward()) : nullptr;
        ASSERT_TRUE(luxury && award->GetAwardType() == AwardType::ParkingAward);
        const ItemQuantities& items = luxury->BaseAward()->AwardItems();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items.front()->GetItemType(), ItemType::Experience);
        paid.push_back(items.front()->Quantity());
    });
    using enum ParkedQuality;
    // With a reward of 4, Perfect adds the whole of it again and makes 8, Good adds half and makes
    // 6. Normal brings no award at all, though its message still appears.
    for (const auto& [quality, expected] : {std::pair{Perfect, std::vector<int64_t>{8}}, {Good, {6}}, {Normal, {}}})
    {
        paid.clear();
        RewardParking(quality);
        EXPECT_EQ(paid, expected) << EnumName(quality);
        EXPECT_EQ(CountMessages(PlayerKeyBuilder::ParkedAwardMessageKey(quality)), 1) << "every grade is announced";
    }
}

TEST_F(MissionTest, APlaceWithNoVehicleToFitShowsAndMarksNothing)
{
    Play(R"("/Bay": "Parts/Bay")");
    // Taken away before the bay is switched on. The bay takes its size from the vehicle, so
    // without one there is nothing to make and no target to add.
    SetCurrentPlayerVehicle(nullptr);
    Find("Bay").SetActive(true);
    Run(0.1f);
    EXPECT_FALSE(Find("Bay").GetComponent<ParkingVisualizer>()->Instance());
    EXPECT_TRUE(_logic->Targets().empty());
}

TEST_F(MissionTest, StartingOverAnOpenMissionKeepsTheNewOne)
{
    Play(R"("/Bay": {"base": "Parts/Bay", "active": true})");
    // Called straight away without finishing the first run, so the level logic has to close the
    // open mission itself.
    _logic->OnMissionStarted(_mission, 0.0f);
    Run(0.1f);
    EXPECT_EQ(_logic->CurrentCampaignMission(), _mission);
    // Two targets here would mean that the bay of the first run was still listed.
    EXPECT_EQ(_logic->Targets().size(), 1u);
}

// Between missions, as while a job runs, a box of the town that is handed over counts among the parking places until it is
// taken back; and what is to be undone when a mission closes is kept only while one is open: kept from a job, it ran when
// a later mission closed, and took away the view from above that the job's box carries.
TEST_F(MissionTest, AJobsBoxCountsAmongTheParkingPlacesAndOnlyAnOpenMissionKeepsWhatItsCloseUndoes)
{
    Play(R"("/Bay": {"base": "Parts/Bay", "active": true})");
    int closedOpen = 0, closedBetween = 0;
    _logic->WhenMissionCloses([&] { ++closedOpen; });
    _logic->CloseMission();
    ASSERT_FALSE(_logic->CurrentMission());
    EXPECT_EQ(closedOpen, 1);

    const Handle<SceneObject> box = SceneObject::Create("Box");
    _logic->AddJobParking(&box->GetTransform());
    // Handing over the same box twice must leave a single entry, which the next check shows, and
    // one removal then empties the list.
    _logic->AddJobParking(&box->GetTransform());
    EXPECT_EQ(_logic->MissionParkings(), std::vector<Handle<Transform>>{&box->GetTransform()});
    // No mission is open at this point, so the callback is dropped and not kept for the next one.
    // The counts at the end show it: the mission that opens later closes without running it.
    _logic->WhenMissionCloses([&] { ++closedBetween; });
    _logic->RemoveJobParking(box->GetTransform());
    EXPECT_TRUE(_logic->MissionParkings().empty());

    _logic->OnMissionStarted(_mission, 0.0f);
    ASSERT_TRUE(_logic->CurrentMission());
    _logic->CloseMission();
    EXPECT_EQ(closedBetween, 0);
    EXPECT_EQ(closedOpen, 1);
}

TEST_F(MissionTest, AClosedMissionsBoxStaysWhileItIsInSight)
{
    // Looks along z from 10 m behind the origin. It sees the bay there, while the one at -40 is at
    // its back.
    const auto camera = _world.Content.Spawn(R"({"position": [0, 1, -10], "Camera": true})");
    Play(R"("/Bay": {"base": "Missions/Kit/Bay", "active": true},
        "/Behind": {"base": "Missions/Kit/Bay", "active": true, "at": [0, -40]})");
    Run(0.1f);
    _logic->CloseMission();
    Run(0.1f);
    // Boxes still in sight are moved from the mission to this object, where they outlive it until
    // the camera turns away.
    const Handle<SceneObject> left = _logic->GetObject().Find("DestroyLaterRoot");
    ASSERT_TRUE(left);
    const Handle<SceneObject> bay = left->Find("Bay");
    ASSERT_TRUE(bay && bay->GetComponent<ParkingVisualizer>()->Instance());
    EXPECT_FALSE(left->Find("Behind")) << "one out of sight goes at once";
    EXPECT_TRUE(_logic->Targets().empty());

    camera->GetTransform().Rotate({0, 180, 0});
    Run(0.1f);
    EXPECT_FALSE(bay);
}

TEST_F(MissionTest, ATakenCoinStaysAwayForFiveMinutesOfPlayWhenTheMissionIsPlayedAgain)
{
    Play(R"("/Coin": {"base": "Prefabs/Props/Coin", "at": [0, 8]})");
    // The handle turns empty when the coin is destroyed, so it can tell a coin that is gone from
    // one that is only hidden.
    const Handle<SceneObject> coin = &Find("Coin");
    _car->MoveTO({0, 0, 8}, {});
    Run(0.2f);
    EXPECT_FALSE(coin);
    // Out of the way, so that the car does not pick the coin up again as soon as it is back.
    _car->MoveTO({0, 0, -20}, {});

    Player& player = *PlayerManager::Instance().GetPlayer();
    for (const auto& [seconds, back] : {std::pair(299.0f, false), {2.0f, true}})
    {
        // The play time adds up: 299 s is just short of five minutes, and 2 more make 301. The
        // mission is started again after each, and the coin is there but inactive until the time
        // is up.
        player.UpdateTime(false, seconds);
        _logic->OnMissionStarted(_mission, 0.0f);
        Run(0.1f);
        EXPECT_EQ(Find("Coin").IsActiveSelf(), back) << seconds;
    }
}

TEST_F(MissionTest, FallenCargoStandsInForThePlacesUntilItIsLoadedAgain)
{
    // "Begin" loads two boxes at the dock and then "Drive" shows the goal. A piece that falls
    // sends "Fell" and is kept in the variable "Fallen", from which "Fetch" loads it again.
    // "Unload" puts the pieces on a shelf that has one spot for two boxes.
    Play(R"("/Dock": "Parts/Bay", "/Goal": {"base": "Parts/Bay", "at": [0, 50]}, "/Sign": {"HidableObject": true},
        "/Load": {"/Box": {"prop": "@Test/Box", "at": [[5, 0], [5, 2]]}}, "/Shelf": {"/Spot": {"ObjectVisualizer": true, "at": [-6, 0]}},
        "Script": {"variables": {"Fallen": null},
          "Begin": {"AddRemoveCargoEvent": {"CargoVisualizers": "Load", "BrokenEventName": "Fell", "SaveTo": "Fallen"}, "SetCargoLives": {"CargoVisualizers": "Load", "CargoLives": 3},
                    "AddRemoveCargo": {"Cargos": "Load", "VehicleVisualizer": "Player", "ParkingVisualizer": "Dock", "Breakable": true, "CargoDelay": 2}, "then": "Drive"},
          "Drive": {"Activate": "Goal"}, "Fell": {},
          "Fetch": {"AddRemoveCargo": {"Cargos": "=Fallen", "VehicleVisualizer": "Player", "CargoDelay": 0}},
          "Unload": {"AddRemoveCargo": {"Cargos": "Load", "VehicleVisualizer": "Player", "Add": false, "CargoPlaces": "Shelf", "CargoDelay": 0}}})");
    const auto bed = _car->GetComponent<CargoPlatform>();
    // The delay of 2 s is shared out over the two boxes, about a second each. After 1.8 s in all
    // one is loaded, and after 3.3 s both are.
    Run(1.7f);
    EXPECT_EQ(bed->CargoList().size(), 1u);
    Run(1.5f);
    ASSERT_EQ(bed->CargoList().size(), 2u);
    EXPECT_EQ(CountMessages("&message.parked.Perfect&"), 1);

    const Handle<Cargo> cargo = bed->CargoList()[1];
    // Moved well off the bed, which is how the piece is noticed as fallen.
    cargo->GetTransform().SetPosition({8, 0, 0});
    Run(0.3f);
    EXPECT_EQ(Main().StateName(), "Fell");
    // The piece is now the only target: the goal is put away and so are the hidable objects, such
    // as the sign, until it is loaded again.
    EXPECT_EQ(_logic->Targets(), std::vector{HandleOf(&cargo->GetTransform())});
    EXPECT_FALSE(Find("Sign").IsActiveSelf());

    Main().Send({"Fetch"});
    EXPECT_EQ(_logic->Targets(), std::vector{HandleOf(&Find("Goal").GetTransform())});
    EXPECT_TRUE(Find("Sign").IsActiveSelf());

    Testing::ExpectedErrors errors;
    Main().Send({"Unload"});
    // The first piece takes the only spot. The second has none, so an error is logged and it stays
    // on the bed, which leaves one there.
    EXPECT_TRUE(errors.Contains("no place for piece 2"));
    EXPECT_EQ(bed->CargoList().size(), 1u);
}

TEST_F(MissionTest, TheLivesAMissionGivesAPieceAreItsFullShare)
{
    // A box with a label that keeps what it was told to show. The lives given by the mission
    // replace whatever share the piece had, so the percentages below have to be counted from 3.
    _world.Content.Write("Fragile.json", R"({"templates": {"Label": {"LivesLabel": true},
        "Vase": {"base": "Test/Box", "Cargo": {"LabelPrefab": "@Label"}}}})");
    Play(R"("/Load": {"/Vase": {"prop": "@Fragile/Vase", "at": [[5, 0], [5, 2]]}},
        "Script": {"variables": {"Fallen": null},
          "Begin": {"SetCargoLives": {"CargoVisualizers": "Load", "CargoLives": 3},
                    "AddRemoveCargoEvent": {"CargoVisualizers": "Load", "BrokenEventName": "Fell", "SaveTo": "Fallen"},
                    "AddRemoveCargoEvent#2": {"CargoVisualizers": "Load", "EventType": "Broken", "BrokenEventName": "Broke"},
                    "AddRemoveCargo": {"Cargos": "Load", "VehicleVisualizer": "Player", "Breakable": true, "CargoDelay": 0}, "then": "Drive"},
          "Drive": {}, "Fell": {}, "Broke": {},
          "Fetch": {"AddRemoveCargo": {"Cargos": "=Fallen", "VehicleVisualizer": "Player", "Breakable": true, "CargoDelay": 0}, "then": "Drive"}})");
    const auto bed = _car->GetComponent<CargoPlatform>();
    ASSERT_EQ(bed->CargoList().size(), 2u);
    const Handle<Cargo> vase = bed->CargoList()[0];
    EXPECT_EQ(vase->Lives, 3);

    for (int fall = 1; fall <= 3; ++fall)
    {
        vase->GetTransform().SetPosition({8, 0, 0});
        Run(0.3f);
        EXPECT_EQ(vase->Lives, 3 - fall);
        // The first two falls send the script to "Fell", from where the piece can be fetched. The
        // third uses up the last life and sends "Broke" instead.
        EXPECT_EQ(Main().StateName(), fall < 3 ? "Fell" : "Broke") << fall;
        if (fall < 3)
        {
            Main().Send({"Fetch"});
            Run(0.1f);
            // Contains() answers with the platform that holds the piece, so it is compared with
            // the bed itself.
            EXPECT_EQ(bed->Contains(vase), bed) << fall;
        }
    }
    // Of three lives, 2 left are 66.7 % and 1 left is 33.3 %, shown without the fraction.
    EXPECT_EQ(vase->GetComponentInChildren<LivesLabel>()->Shown, (std::vector<std::string>{"66%", "33%", "0%"}));
    EXPECT_EQ(bed->CargoList().size(), 1u);
}

TEST_F(MissionTest, ATrailerIsCoupledWhenNearAndLetGoWhenTheMissionCloses)
{
    // "Begin" looks for the trailer every frame. Once near, "Couple" attaches it, and the event of
    // the attaching, not the action's end, leads to "Towing".
    Play(R"("/Trailer": {"vehicle": "@Test/Trailer", "at": [0, -12]},
        "Script": {"Begin": {"AddRemoveTrailerEvent": {"Vehicles": "Player", "EventType": "TrailerAttached", "EventName": "Towing"},
                             "IsNearTrailer": {"VehicleVisualizer": "Player", "TrailerVisualizer": "Trailer", "NearEvent": "Couple", "everyFrame": true}},
                   "Couple": {"AttachDetachTrailer": {"TractorVisualizer": "Player", "TrailerVisualizer": "Trailer"}}, "Towing": {}})");
    Run(1.0f);
    EXPECT_EQ(Main().StateName(), "Begin");
    // Puts the pickup's back close to the trailer at -12 without a mission event, so the check
    // made every frame has to find it.
    _car->MoveTO({0, 0, -6.5f}, {});
    Run(1.0f);
    EXPECT_EQ(Main().StateName(), "Towing");

    // The coupling was made by the mission, so closing it must undo it and not leave the player
    // towing.
    _logic->CloseMission();
    EXPECT_FALSE(_car->VehiclePhysics()->AttachedTrailer());
}

TEST_F(MissionTest, AMetersEventMayLeadToAStateThatSetsItAgain)
{
    // Each meter's event leads to a state that sets the same meter again, while the meter is still
    // sending. If it hid or cleared itself after sending, the new setting would be lost.
    Play(R"("Script": {"Begin": {"SetOdometer": {"Distance": 5, "DistanceReachedEvent": "Further"}},
        "Further": {"SetOdometer": {"Distance": 500, "DistanceReachedEvent": "Won"}, "SetSpeedLimit": {"HigherLimit": 1, "HigherEvent": "Faster"}},
        "Faster": {"SetSpeedLimit": {"HigherLimit": 200, "HigherEvent": "Lost"}}})");
    _car->Accelerate(1.0f);
    Run(4.0f);

    EXPECT_EQ(Main().StateName(), "Faster");
    EXPECT_TRUE(Odometer::Instance()->IsShown() && SpeedLimit::Instance()->IsShown());
    // The event is the one set by "Faster", not the one that led there.
    EXPECT_EQ(SpeedLimit::Instance()->HigherEvent.Name, "Lost");
}

TEST_F(MissionTest, ASpeedLimitJudgesTheSignedSpeedAndSendsEachOfItsEventsOnce)
{
    const auto rush = [this](float metresPerSecond) {
        _car->VehiclePhysics()->Rigidbody()->SetVelocity({0, 0, metresPerSecond});
        Run(0.05f);
    };
    Play(R"("Script": {"Begin": {"SetSpeedLimit": {"HigherLimit": 60, "OutsideEvent": "Out"}},
        "Out": {"WaitSeconds": {"Time": 0.5, "FinishEvent": "Watch"}},
        "Watch": {"SetSpeedLimit": {"HigherLimit": 60, "HideAfterEvent": false, "InsideEvent": "In", "HigherEvent": "Over"}},
        "In": {}, "Over": {}})");
    // 20 m/s is 72 km/h, above the limit of 60. Backwards it counts as -72, which is below.
    rush(-20.0f);
    EXPECT_EQ(Main().StateName(), "Begin") << "reversing fast is below an upper limit";
    rush(20.0f);
    EXPECT_EQ(Main().StateName(), "Out");
    EXPECT_FALSE(SpeedLimit::Instance()->IsShown());

    // Stopped before the half second of "Out" is over, so that "Watch" begins with the car within
    // the limit and sends its inside event first.
    _car->VehiclePhysics()->Rigidbody()->Stop();
    Run(0.6f);
    EXPECT_EQ(Main().StateName(), "In");
    // The script is already in "In", but the meter was told not to hide after an event and goes on
    // judging.
    rush(20.0f);
    EXPECT_EQ(Main().StateName(), "Over");
    _car->VehiclePhysics()->Rigidbody()->Stop();
    Run(0.2f);
    EXPECT_EQ(Main().StateName(), "Over") << "each event goes once";
    EXPECT_TRUE(SpeedLimit::Instance()->IsShown());
}

TEST_F(MissionTest, ASpeedLimitJudgesNothingWhileThereIsNoPlayerVehicle)
{
    Play(R"("Script": {"Begin": {"WaitSeconds": {"Time": 0.1, "FinishEvent": "Limit"}},
        "Limit": {"SetSpeedLimit": {"LowerLimit": 30, "LowerEvent": "Stalled"}}, "Stalled": {}})");
    // Removed before the limit is set 0.1 s into the mission. A standing car is below 30 and would
    // send "Stalled" at once; with no car nothing is judged, not even as a speed of zero.
    SetCurrentPlayerVehicle(nullptr);
    Run(1.0f);
    EXPECT_EQ(Main().StateName(), "Limit");

    SetCurrentPlayerVehicle(_car);
    Run(0.1f);
    EXPECT_EQ(Main().StateName(), "Stalled");
}

TEST_F(MissionTest, AHitchIsNearItsTrailerOnlyWithinTwoMetresAndWhileTheVehicleBarelyMoves)
{
    Play(R"("/Trailer": {"vehicle": "@Test/Trailer", "at": [0, -20]},
        "Script": {"Begin": {}, "Check": {"IsNearTrailer": {"VehicleVisualizer": "Player", "TrailerVisualizer": "Trailer",
                   "NearEvent": "Near", "NotNearEvent": "Far"}}, "Near": {}, "Far": {}})");
    const IVehiclePhysics& trailer = Find("Trailer").GetComponent<VehicleVisualizer>()->Physics();
    const struct
    {
        float Gap, Speed;
        std::string_view State;
    } cases[] = {{1.99f, 0, "Near"}, {2.01f, 0, "Far"}, {1.0f, 1.0f, "Near"}, {1.0f, 1.01f, "Check"}, {9.0f, 1.01f, "Check"}};
    for (const auto& check : cases)
    {
        SCOPED_TRACE(check.Gap);
        // The point where the trailer's coupling should be: the given gap straight behind the
        // pickup's own.
        const Vector3 hitch = _car->VehiclePhysics()->AttachTrailerPoint->Position() - Axis::Forward * check.Gap;
        // Moves the whole trailer by the distance between its coupling and that point, so the gap
        // is exact whatever its shape.
        trailer.GetTransform().SetPosition(trailer.GetTransform().Position() + hitch - trailer.AttachPoint->Position());
        _car->VehiclePhysics()->Rigidbody()->SetVelocity(Axis::Forward * check.Speed);
        // Going through "Begin" makes "Check" be entered anew for each case. It judges once on
        // entry: above 1 m/s it sends neither event and the script stays in "Check", near or far.
        Main().Send({"Begin"});
        Main().Send({"Check"});
        EXPECT_EQ(Main().StateName(), check.State);
    }
}

TEST_F(MissionTest, ATimerAndAnOdometerAreDoneOnlyPastTheirMarkAndTheOdometerCountsThePlayersVehicleOfTheMoment)
{
    Play(R"("Script": {"Begin": {"SetTimer": {"TimeOutEvent": "Late"}}, "Late": {"SetOdometer": {"Distance": 100,
        "DistanceReachedEvent": "Far", "Enable": false}}, "Far": {}})");
    // Frames of a quarter of a second, whose times add up without rounding, so that the marks
    // below are met exactly.
    const auto frame = [] { FrameLoop::Instance().RunFrame(0.25f); };
    Timer::Instance()->TimeLeft = 0.5f;
    frame();
    frame();
    // 0.5 less two frames of 0.25 is exactly zero. The event needs the time to fall below that,
    // which the third frame does.
    EXPECT_EQ(Timer::Instance()->TimeLeft, 0.0f);
    EXPECT_EQ(Main().StateName(), "Begin") << "no time is left, but none is overdue";
    frame();
    ASSERT_EQ(Main().StateName(), "Late");

    // It counts while hidden, and is done once shown.
    _car->DistanceTravelled.Raise({}, 0.0f, 60.0f);
    _car->DistanceTravelled.Raise({}, 0.0f, 40.0f);
    Odometer::Instance()->SetShown(true);
    frame();
    EXPECT_EQ(Main().StateName(), "Late");

    const Handle<Vehicle> other = _world.Spawn("Pickup", {10, 0, 0});
    SetCurrentPlayerVehicle(other);
    // The old car's 5 m no longer count, as the odometer now follows the other one. The half metre
    // that the other reports takes it to 100.5 and past the mark.
    _car->DistanceTravelled.Raise({}, 0.0f, 5.0f);
    frame();
    EXPECT_EQ(Odometer::Instance()->CurrentDistance(), 100.0f);
    EXPECT_EQ(Main().StateName(), "Late");
    other->DistanceTravelled.Raise({}, 0.0f, 0.5f);
    frame();
    EXPECT_EQ(Main().StateName(), "Far");
    EXPECT_FALSE(Odometer::Instance()->IsShown());
}

TEST_F(MissionTest, LinksThatCannotBeChangedAreLoggedAndSkippedAndTheRestLastUntilTheMissionCloses)
{
    Testing::TestRoads roads{{{0, 0}, {0, 50}, {0, 100}}};
    roads.Chain({0, 1, 2});
    const auto navigation = Instantiate(Resources::RequireTemplate("Prefabs/Roads"))->GetComponentInChildren<NavigationSystem>();
    Testing::RoadWorld::Open(*navigation, roads);
    Testing::ExpectedErrors errors;
    // Three of the four links are wrong: a name that is not of the waypoint form, a number too
    // large for a 32-bit index, and a waypoint that a road of three points does not have. Only the
    // last, from w0 to w1, is changed.
    Play(R"("Script": {"Begin": {"ChangeLinksWeight": {"Links": [["north", "w1", 5], ["w99999999999", "w1", 5], ["w7", "w1", 5],
        ["w0", "w1", 500]]}, "then": "Done"}, "Done": {}})");
    EXPECT_EQ(Main().StateName(), "Done");
    EXPECT_EQ(errors.Count(), 3u);
    EXPECT_TRUE(errors.Contains("Incorrect waypoint name"));
    EXPECT_TRUE(navigation->CanRevertLastModification());

    _logic->CloseMission();
    EXPECT_FALSE(navigation->CanRevertLastModification());
    // Waits for background work to end while the roads and the navigation are still there.
    Workers::WaitUntilIdle();
}

TEST_F(MissionTest, MetersAreResetByTheMissionsOfThePlayerWhoIsLoaded)
{
    const std::array<MissionMeter*, 5> meters{&*Counter::Instance(), &*Timer::Instance(), &*SpeedLimit::Instance(),
                                              &*Odometer::Instance(), &*Distancemeter::Instance()};
    // Holds on to the first player's city after its manager is destroyed, so that its signal can
    // still be raised.
    const Ref<City> before = PlayerManager::GetCity();
    PlayerManager::Destroy();
    Start();
    for (MissionMeter* meter : meters)
        meter->SetShown(true);

    // The meters must no longer listen to the city of the player who was replaced, and only the
    // new city's signal resets them.
    before->MissionFinished.Raise(_mission, true);
    EXPECT_TRUE(std::ranges::all_of(meters, &MissionMeter::IsShown));
    PlayerManager::GetCity()->MissionFinished.Raise(_mission, false);
    EXPECT_TRUE(std::ranges::none_of(meters, &MissionMeter::IsShown));
}

TEST_F(MissionTest, LeavingTheStateSkipsACutSceneAndLetsItsBodiesGo)
{
    Play(R"("/Intro": {"active": false, "Animator": {"Enabled": false, "Controller": "Animators/CutScenes#Rival"},
            "CutScene": {"CameraTransform": "Camera"}, "/Camera": {},
            "/Rival": {"vehicle": "@Test/Car", "at": [-2, -30]}, "/Crate": {"prop": "@Test/Box", "at": [4, 0]}},
        "Script": {"Begin": {"WaitForCutScene": "Intro", "then": "Done"}, "Done": {}, "Hurry": {}})");
    const Handle<Vehicle> rival = Find("Intro/Rival").GetComponent<VehicleVisualizer>()->VehicleInstance();
    const Handle<RigidBody> crate = Find("Intro/Crate").GetComponentInChildren<RigidBody>();
    Run(1.0f);
    // While the scene plays, the vehicle and its physics are switched off and the crate is
    // kinematic, so nothing but the scene moves them.
    EXPECT_FALSE(rival->IsEnabled() || rival->VehiclePhysics()->IsEnabled());
    EXPECT_TRUE(crate->IsKinematic());

    // Sent from outside while the scene is still waiting, so it cannot have ended by itself.
    // Leaving the state alone has to end it and give the bodies back.
    Main().Send({"Hurry"});
    Run(0.1f);
    EXPECT_TRUE(Find("Intro").GetComponent<CutScene>()->HasEnded());
    EXPECT_TRUE(rival->IsEnabled() && rival->VehiclePhysics()->IsEnabled());
    EXPECT_FALSE(crate->IsKinematic());
}

TEST_F(MissionTest, ScriptedLightsHoldUntilTheMissionCloses)
{
    using enum TrafficLightState;
    const Handle<Crossroad> crossroad = _world.Content
                                            .Spawn(R"({"Crossroad": {"Pathes": [[10, 3, ["North"]], [5, 1, ["East"]]]},
            "/North": {"base": "Prefabs/Town/TrafficLight", "position": [0, 0, 60]},
            "/East": {"base": "Prefabs/Town/TrafficLight", "position": [-20, 0, 70], "rotation": [0, 90, 0]}})")
                                            ->GetComponent<Crossroad>();
    // The crossroad stands outside the mission, and the script finds it in the scene by this name,
    // written with a star in front.
    crossroad->GetObject().SetName("Lights");
    Play(R"("Script": {"Begin": {"SetCrossroadState": {"Crossroad": "*Lights", "PathNumber": 1}}})");
    // Long enough to show that the lights stay as the script put them and do not switch on their
    // own.
    Run(30.0f);
    EXPECT_EQ(crossroad->GetPathTrafficLightsState(0), Red);
    EXPECT_EQ(crossroad->GetPathTrafficLightsState(1), Green);

    _logic->CloseMission();
    EXPECT_TRUE(crossroad->AutoSwitching && !crossroad->IsHeld);
    // Closing lets the crossroad switch by itself again, and the path that the script held green
    // is red.
    EXPECT_EQ(crossroad->GetPathTrafficLightsState(1), Red);
}

TEST_F(MissionTest, RarerActionsDoWhatTheySay)
{
    _world.Content.Write("Statue.json", R"({"ResourceLink": {"Path": "Test/Box"}})");
    _world.Content.Write("Blot.json", R"({"RaycastShadow": true, "MeshRenderer": {"Mesh": "Cube"}})");
    // The type is read from the vehicle's name. Under its own name the pickup would count as equal
    // and the script would not go on to "Check".
    _car->GetObject().SetName("Hatch(Clone)");
    // The states form a chain, each entered only when the one before has done its work, so
    // arriving at "Done" shows that none got stuck. The checks afterwards look at what each of
    // them left behind.
    Play(R"("/Gifts": {"/Statue": {"prop": "@Statue", "at": [7, 8, 90]}, "/Box": {"prop": "@Test/Box", "at": [7, 0]}},
        "/Luggage": {"prop": "@Test/Box", "at": [-7, 0]}, "/Porch": {"ObjectVisualizer": true, "at": [-7, 30]}, "/Ahead": {},
        "/Coupe": {"vehicle": "@Test/Car", "at": [20, 0]},
        "Script": {"variables": {"Lives": 0.0},
          "Begin": {"IsVehicleType": {"VehicleVisualizer": "Player", "Type": "Pickup", "NotEqualEvent": "Check"}},
          "Check": {"IsCargoBroken": {"CargoObject": "Luggage", "NotBrokenEvent": "Pack"}},
          "Pack": {"ShowHideCargo": {"Cargos": "Luggage", "VehicleVisualizer": "Player", "CargoDelay": 0}, "then": "Unpack"},
          "Unpack": {"ShowHideCargo": {"Cargos": "Luggage", "VehicleVisualizer": "Player", "CargoDelay": 0, "Add": false, "CargoPlaces": "Porch"}, "then": "Rest"},
          "Rest": {"SetPlayerLives": 0.25, "SavePlayerLivesToVariable": "=Lives", "SaveToCity": "Gifts", "SetTaskState": {"CompleteSideTask2": true},
                   "SetVehicleSpeed": {"Speed": 2, "Instant": true}, "PlaceAtPredictedRigidbodyPosition": {"Rigidbody": "Player", "Object": "Ahead", "Time": 2},
                   "AddRemoveRaycastShadow": {"TargetObject": "Luggage", "ShadowPrefab": "@Blot"}, "SwitchPlayerVehicle": "Coupe", "then": "Done"},
          "Done": {}})");
    Run(0.2f);
    ASSERT_EQ(Main().StateName(), "Done");
    EXPECT_NEAR(Find("Luggage/Box").GetTransform().Position().z, 30.0f, 0.1f);
    EXPECT_TRUE(Find("Luggage/Box").Find("Blot"));
    EXPECT_EQ(std::get<float>(Main().Variable("Lives")), 0.25f);
    EXPECT_NEAR(Find("Ahead").GetTransform().Position().z, 14.4f, 0.1f);
    // The number in the task's name is its index: task 2 is complete, and task 0 is untouched.
    EXPECT_TRUE(_logic->CurrentMission()->GetTask(2).Completed && !_logic->CurrentMission()->GetTask(0).Completed);
    EXPECT_EQ(CurrentPlayerVehicle(), Find("Coupe").GetComponent<VehicleVisualizer>()->VehicleInstance());

    Main().Send({"Won"});
    Run(0.1f);
    // Two gifts were under the saved object, but only the statue carries a resource link, by which
    // it can be made again. Its place "at" 7, 8, 90 is x 7 and z 8, turned by 90°.
    ASSERT_EQ(_mission->WorldObjects().size(), 1u);
    EXPECT_EQ(_mission->WorldObjects()[0].Position, Vector3g(7, 0, 8));
}

// A mission's brake slows the car as much in a quarter of a second of long frames, as a busy phone draws them, as in one
// of short frames.
TEST_F(MissionTest, AScriptsBrakeTakesOffAsMuchSpeedInLongFramesAsInShortOnes)
{
    Play(R"("Script": {"Begin": {}, "Brake": {"SetVehicleSpeed": 0.5}, "Idle": {}})");
    Run(0.5f);
    const auto speedAfterAQuarterSecond = [this](float frame) {
        // Leaves "Brake" first, so that the action begins afresh in each of the two runs and from
        // the same 15 m/s.
        Main().Send({"Idle"});
        _car->VehiclePhysics()->Rigidbody()->SetVelocity(Axis::Forward * 15.0f);
        Main().Send({"Brake"});
        // Fifteen frames of 1/60 s or three of 1/12 s. The quotient is rounded because a result
        // just below 15 would otherwise lose a frame.
        for (int i = 0; i < static_cast<int>(std::round(0.25f / frame)); ++i)
            FrameLoop::Instance().RunFrame(frame);
        return std::sqrt(SqrMagnitude(_car->VehiclePhysics()->Rigidbody()->Velocity()));
    };
    const float smooth = speedAfterAQuarterSecond(1.0f / 60.0f);
    const float slow = speedAfterAQuarterSecond(1.0f / 12.0f);
    EXPECT_LT(smooth, 8.0f);
    EXPECT_GT(smooth, 1.5f) << "the brake lets go at the speed it was asked for, not before";
    EXPECT_NEAR(slow, smooth, 1.0f);
}

TEST_F(MissionTest, AnyParkingDelayIsOneSecondSharedByThePlacesInOrder)
{
    Play(R"("/Bay": "Parts/Bay", "/Far": {"base": "Parts/Bay", "at": [0, 40]},
        "Script": {"Begin": {"IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay", "ParkingDelay": 3, "ParkedEvent": "Two"}},
                   "Two": {"IsVehicleParked": {"with": "$park", "ParkingVisualizers": ["Far", "Bay"], "ParkedEvent": "Won"}}})");
    Run(0.9f);
    // The script asks for a delay of 3 s, but a second is what counts: after 1.0 s the state still
    // holds, and after 1.3 s it has moved on.
    EXPECT_EQ(Main().StateName(), "Begin");
    Run(0.3f);
    EXPECT_EQ(Main().StateName(), "Two");

    // The far place, tested first, answers "not inside" every frame and so clears the delay that the bay builds up.
    Run(3.0f);
    EXPECT_TRUE(_results.empty());
}

TEST_F(MissionTest, TheRingOverThePlaceFillsWhileTheVehicleStandsAndTheParkingCountsJustAfterASecond)
{
    const Handle<TestIndicator> ring = SceneObject::Create("Ring")->AddComponent<TestIndicator>();
    IParkingIndicator::SetCurrent(ring);
    Play(R"("/Bay": {"base": "Parts/Bay", "at": [0, 30]},
        "Script": {"Begin": {"IsVehicleParked": {"with": "$park", "ParkingVisualizers": "Bay", "ParkedEvent": "Done"}}, "Done": {}})");
    // In frames of 0.02 s, from the first frame in which the vehicle, set down in the place, stands still enough.
    const auto parkInBay = [&] {
        // Runs until the ring appears, at most 2.4 s. The car has then stood for one frame, 0.02
        // s, from which the times below are counted. The ASSERT leaves only this function, not the
        // test.
        _car->MoveTO({0, 0, 30}, {});
        for (int frame = 0; frame < 120 && !ring->Visible; ++frame)
            Run(0.02f);
        ASSERT_TRUE(ring->Visible);
    };
    Run(0.5f);
    EXPECT_FALSE(ring->Visible) << "not while the vehicle is outside";

    parkInBay();
    EXPECT_EQ(ring->Icon, IconEnum::Campaign);
    // The ring hangs 4 m above the middle of the place.
    EXPECT_NEAR(Distance(ring->Point, Find("Bay").GetTransform().Position() + Vector3(0, 4, 0)), 0.0f, 1e-4f);
    // The fill is the time stood plus 0.05: 0.07 after the first frame and 0.57 after half a
    // second more.
    EXPECT_NEAR(ring->Fill, 0.02f + 0.05f, 1e-4f);
    Run(0.5f);
    EXPECT_NEAR(ring->Fill, 0.52f + 0.05f, 1e-4f);

    // Driving off empties it; parking again starts from nothing.
    _car->MoveTO({0, 0, 0}, {});
    Run(0.1f);
    EXPECT_FALSE(ring->Visible);
    parkInBay();
    // Stood for 0.94 s, which gives 0.99. One frame later 0.96 s would give 1.01, kept at 1. At
    // 0.98 s the ring is full but the parking does not count yet, and at 1.02 s it does.
    Run(0.92f);
    EXPECT_NEAR(ring->Fill, 0.99f, 1e-4f);
    Run(0.02f);
    EXPECT_EQ(ring->Fill, 1.0f) << "full from 0.95 s";
    Run(0.02f);
    EXPECT_EQ(Main().StateName(), "Begin") << "not yet a second";
    Run(0.04f);
    EXPECT_EQ(Main().StateName(), "Done");
    EXPECT_FALSE(ring->Visible);
    // The current indicator is shared by the whole process and must not be left pointing to this
    // test's ring.
    IParkingIndicator::SetCurrent(nullptr);
}

TEST_F(MissionTest, AParkingTellsTheScriptWhichPlaceItJudgedAndSwitchesThatPlaceOffAsAsked)
{
    // The car stands in "Bay"; "Far" lies 40 m ahead. No place is switched off on leaving a state.
    Play(R"("/Bay": "Parts/Bay", "/Far": {"base": "Parts/Bay", "at": [0, 40]},
        "Script": {"variables": {"Where": null},
          "Begin": {"IsVehicleParked": {"ParkingVisualizers": "Far", "VehicleVisualizer": "Player", "DisableOnExit": false,
                                        "NotParkedEvent": "Missed", "SaveToVariable": "=Where", "DisableOnNotParkedEvent": true}},
          "Missed": {},
          "Park": {"IsVehicleParked": {"ParkingVisualizers": "Bay", "VehicleVisualizer": "Player", "DisableOnExit": false,
                                       "ParkedEvent": "Parked", "SaveToVariable": "=Where", "DisableOnParkedEvent": true}},
          "Parked": {"IsVehicleParked": {"ParkingVisualizers": "Far", "VehicleVisualizer": "Player", "everyFrame": false,
                                         "DisableOnExit": false, "ParkedEvent": "Won"}, "then": "Once"},
          "Once": {}})");
    const auto where = [this] { return std::get<Handle<SceneObject>>(Main().Variable("Where")); };
    // Judged in the first frame: the car is not in "Far", so the script has moved on, and the
    // variable names the place that was looked at.
    EXPECT_EQ(Main().StateName(), "Missed");
    EXPECT_EQ(where(), &Find("Far"));
    EXPECT_FALSE(Find("Far").IsActiveSelf()) << "it goes out when missed";

    Run(1.0f);
    Main().Send({"Park"});
    Run(0.1f);
    // "Park" is met at once, as it has no delay. "Parked" then switches "Far" on and judges it a
    // single time, and its "then" leads on to "Once".
    EXPECT_EQ(Main().StateName(), "Once");
    EXPECT_EQ(where(), &Find("Bay"));
    EXPECT_FALSE(Find("Bay").IsActiveSelf()) << "it goes out when parked in";
    EXPECT_TRUE(Find("Far").IsActiveSelf()) << "the last state put it on again";

    // Judged once on entry, where the car was not, "Parked" is done and never judges again.
    _car->MoveTO({0, 0, 40}, {});
    Run(1.0f);
    EXPECT_EQ(Main().StateName(), "Once");
    EXPECT_TRUE(_results.empty());
}

TEST_F(MissionTest, ADriftCountsFromOutsideThePlaceAndOnlyWhenItHasLastedOverASecond)
{
    // The body is held still and its wheels are said to slide, so that only the place and the drift's length decide.
    const auto drift = [this] {
        _car->VehiclePhysics()->Rigidbody()->SetKinematic(true);
        for (Wheel& wheel : _car->VehiclePhysics()->Wheels)
            wheel.InDrift = true;
    };
    bool first = true;
    for (const auto& [seconds, ending] : {std::pair{0.8f, "Miss"}, {1.2f, "Hit"}})
    {
        SCOPED_TRACE(ending);
        _car->MoveTO({}, {});
        // Only the first round writes the content. The second starts the same mission again, so
        // the level logic has to begin with a clean count.
        if (std::exchange(first, false))
            Play(
                R"("/Bay": "Parts/Bay", "Script": {"Begin": {"Activate": "Bay", "IsVehicleDriftedIntoParking": {"ParkingVisualizers": "Bay",
                "VehicleVisualizer": "Player", "DriftedEvent": "Hit", "NotDriftedEvent": "Miss"}}, "Hit": {}, "Miss": {}})");
        else
        {
            _logic->OnMissionStarted(_mission, 0.0f);
            Run(0.1f);
        }
        drift();
        // The wheels have slid for two seconds already, inside the place. Were that counted, the
        // first round would come to 2.8 s and hit; it has to miss, with the 0.8 s from outside.
        Run(2.0f);
        EXPECT_EQ(Main().StateName(), "Begin") << "a vehicle that begins in the place must leave it first";

        _car->GetTransform().SetPose({0, 0, 30}, {});
        Run(seconds);
        EXPECT_EQ(Main().StateName(), "Begin");
        _car->GetTransform().SetPose({}, {});
        // Judged on coming back into the place: 0.8 s of sliding outside is too short, and 1.2 s
        // is over the second.
        Run(0.1f);
        EXPECT_EQ(Main().StateName(), ending);
    }
}

TEST_F(MissionTest, ALoadingParkingIsPaidOnceAlsoWhileTimeStandsStill)
{
    Play(R"("/Dock": "Parts/Bay", "/Load": {"/Box": {"prop": "@Test/Box", "at": [5, 0]}},
        "Script": {"Begin": {"AddRemoveCargo": {"Cargos": "Load", "VehicleVisualizer": "Player", "ParkingVisualizer": "Dock", "CargoDelay": 3},
                             "then": "Loaded"}, "Loaded": {}})");
    Run(1.0f);
    // Frames go on for half a second while game time stands still, and the car is still in the
    // dock. The scale is shared, so it is set back at once. The loading then needs 3 s of game
    // time, and 3.6 s have passed at the end.
    FrameTime::SetScale(0.0f);
    Run(0.5f);
    FrameTime::SetScale(1.0f);
    Run(2.5f);
    EXPECT_EQ(Main().StateName(), "Loaded");
    EXPECT_EQ(CountMessages("&message.parked.Perfect&"), 1);
}

TEST_F(MissionTest, LoadingWaitsWhileTheVehicleFacesTheWrongWayAndGoesOnFromWhereItWas)
{
    Play(R"("/Dock": "Parts/Bay", "/Load": {"/Box": {"prop": "@Test/Box", "at": [[5, 0], [5, 2], [5, 4], [5, 6]]}},
        "Script": {"Begin": {"AddRemoveCargo": {"Cargos": "Load", "VehicleVisualizer": "Player", "ParkingVisualizer": "Dock", "CargoDelay": 2},
                             "then": "Loaded"}, "Loaded": {}})");
    const auto bed = _car->GetComponent<CargoPlatform>();
    // Four boxes share the 2 s, half a second each, so two are on after 1.5 s.
    Run(1.4f);
    ASSERT_EQ(bed->CargoList().size(), 2u);
    EXPECT_EQ(CountMessages("&message.parked.Perfect&"), 1);

    _car->MoveTO({}, FromEuler(0, 180, 0));
    Run(2.0f);
    EXPECT_EQ(bed->CargoList().size(), 2u);
    EXPECT_EQ(Main().StateName(), "Begin");
    EXPECT_EQ(CountMessages("&message.parkingWrongDirection&"), 1);

    // Had it started again, it would need two seconds more.
    _car->MoveTO({}, {});
    // The two boxes that are left need about a second. That is enough only if the loading goes on
    // from where it was.
    Run(1.5f);
    EXPECT_EQ(Main().StateName(), "Loaded");
    EXPECT_EQ(bed->CargoList().size(), 4u);
    EXPECT_EQ(CountMessages("&message.parked.Perfect&"), 0) << "it was paid when it first stood there";
}

// The place is hidden while the piece that fell is fetched, and the loading goes on all the same.
TEST_F(MissionTest, LoadingGoesOnWhileAPieceThatFellOffIsTheTarget)
{
    Play(R"("/Dock": "Parts/Bay", "/Load": {"/Box": {"prop": "@Test/Box", "at": [[5, 0], [5, 2], [5, 4], [5, 6]]}},
        "Script": {"Begin": {"AddRemoveCargo": {"Cargos": "Load", "VehicleVisualizer": "Player", "ParkingVisualizer": "Dock",
                                                "Breakable": true, "CargoDelay": 4}, "then": "Loaded"}, "Loaded": {}})");
    const auto bed = _car->GetComponent<CargoPlatform>();
    // Four boxes in 4 s make one a second, so after 1.2 s there is one on the bed.
    Run(1.1f);
    ASSERT_EQ(bed->CargoList().size(), 1u);
    const Handle<Cargo> fallen = bed->CargoList()[0];
    // Taken off the bed while the others are still to come, so that fetching and loading overlap.
    fallen->GetTransform().SetPosition({8, 0, 0});
    Run(0.3f);
    ASSERT_FALSE(bed->Contains(fallen));
    EXPECT_FALSE(Find("Dock").IsActiveSelf());
    EXPECT_EQ(_logic->Targets(), std::vector{HandleOf(&fallen->GetTransform())});

    Run(3.0f);
    EXPECT_EQ(Main().StateName(), "Loaded");
    // The other three have been loaded even though the dock was hidden. The fallen one is not put
    // back by the loading.
    EXPECT_EQ(bed->CargoList().size(), 3u);
    EXPECT_EQ(_logic->Targets(), std::vector{HandleOf(&fallen->GetTransform())}) << "the piece is still to be fetched";

    // Puts the piece back by hand with no delay, as fetching it would.
    bed->AddPhysicsCargo(fallen, true, 0.0f);
    Run(0.1f);
    EXPECT_TRUE(_logic->Targets().empty());
    EXPECT_FALSE(Find("Dock").IsActiveSelf()) << "the loading is over, and its place does not come back";
}

TEST_F(MissionTest, TheLastRequiredObjectGivesBackPlacesHiddenObjectsAndTheNavigatorAsTheyWere)
{
    Play(R"("/Bay": {"base": "Parts/Bay", "active": true}, "/Shown": {"HidableObject": true}, "/Hidden": {"HidableObject": true},
        "/Box": {"at": [30, 30]}, "/Trailer": {"at": [40, 30]})");
    // Hidden before the first object is required. It has to stay so at the end, which shows that
    // only what was hidden on the way is shown again.
    Find("Hidden").SetActive(false);
    NavigationSystem::SetNavigatorState(NavigatorState::On);
    NavigationSystem::SetNavigatorTarget(Vector3(1, 2, 3));
    const Handle<Transform> box = &Find("Box").GetTransform();
    const Handle<Transform> trailer = &Find("Trailer").GetTransform();

    _logic->AddRequiredObject(box);
    EXPECT_EQ(_logic->Targets(), std::vector{box});
    EXPECT_FALSE(Find("Bay").IsActiveSelf() || Find("Shown").IsActiveSelf());
    _logic->AddRequiredObject(trailer);
    // Switched off while objects are still required. The state from before the first one is what
    // comes back, with its target, and not this one.
    NavigationSystem::DisableNavigation();
    // One object is still required, so nothing is given back yet.
    _logic->RemoveRequiredObject(box);
    EXPECT_FALSE(Find("Bay").IsActiveSelf() || Find("Shown").IsActiveSelf());

    _logic->RemoveRequiredObject(trailer);
    EXPECT_TRUE(Find("Bay").IsActiveSelf() && Find("Shown").IsActiveSelf());
    EXPECT_FALSE(Find("Hidden").IsActiveSelf());
    EXPECT_EQ(_logic->Targets(), std::vector{HandleOf(&Find("Bay").GetTransform())});
    EXPECT_EQ(NavigationSystem::GetNavigatorState(), NavigatorState::On);
    EXPECT_EQ(NavigationSystem::NavigatorTarget(), std::optional(Vector3(1, 2, 3)));
}

TEST_F(MissionTest, ABodyEntersATriggerOnceAndLeavesItWithItsLastCollider)
{
    const auto zone = SceneObject::Create("Zone")->AddComponent<TriggerEventsObject>();
    const auto car = SceneObject::Create("Car");
    // The three colliders are children of an object with one body, so the trigger has to treat
    // them as one visitor. The calls below are made directly and need no physics step.
    car->AddComponent<RigidBody>();
    std::vector<Handle<Collider>> parts;
    for (int i = 0; i < 3; ++i)
        parts.push_back(SceneObject::Create("Part", car)->AddComponent<BoxCollider>());
    int entered = 0;
    int exited = 0;
    _connections += zone->TriggerEntered.Connect([&](Handle<Collider>, Handle<SceneObject>) { ++entered; });
    _connections += zone->TriggerExited.Connect([&](Handle<Collider>, Handle<SceneObject>) { ++exited; });

    zone->OnTriggerStay(*parts[0]); // Its entry was missed
    EXPECT_EQ(entered, 1);
    zone->OnTriggerEnter(*parts[1]);
    zone->OnTriggerStay(*parts[0]);
    zone->OnTriggerEnter(*parts[2]);
    EXPECT_EQ(entered, 1);
    zone->OnTriggerExit(*parts[0]);
    zone->OnTriggerExit(*parts[1]);
    // The same collider leaves twice. Counted by number, this third exit would empty the zone;
    // kept by collider, the last part is still inside and nothing is sent.
    zone->OnTriggerExit(*parts[1]);
    EXPECT_EQ(exited, 0);
    zone->OnTriggerExit(*parts[2]);
    EXPECT_EQ(exited, 1);
}

TEST_F(MissionTest, MetersCountDownAndMeasureAsSetAndAMissionsEndClearsThem)
{
    // The timer is given no time and runs for ten seconds. The distance meter starts with A and B;
    // "Late" adds C and "Later" takes B away.
    Play(R"("/A": {"at": [0, 30]}, "/B": {"at": [0, 40]}, "/C": {"prop": "@Test/Box", "at": [5, 50]},
        "Script": {"variables": {"Left": 0.0},
          "Begin": {"SetTimer": {"TimeOutEvent": "Late", "TimeLeftVariable": "=Left"},
                    "ShowCounter": {"CurrentValue": 2, "RequiredValue": 5, "TitleKey": "stars"}, "SetDistancemeter": {"Targets": ["A", "B"]}},
          "Late": {"SetDistancemeter": {"AddTargets": "C"}, "then": "Later"},
          "Later": {"SetDistancemeter": {"DeleteTargets": "B"}}})");
    Counter& counter = *Counter::Instance();
    EXPECT_EQ(counter.TitleKey(), "&stars&");
    int changes = 0;
    _connections += counter.CurrentValueChanged.Connect([&] { ++changes; });
    // The value is already 2, and setting it again must not be told as a change.
    counter.SetCurrentValue(2);
    EXPECT_EQ(changes, 0);

    Run(9.0f);
    // The script's variable follows the timer, so a state can read the time left.
    EXPECT_NEAR(std::get<float>(Main().Variable("Left")), 1.0f, 0.1f);
    EXPECT_EQ(Main().StateName(), "Begin");
    Run(1.2f);
    EXPECT_EQ(Main().StateName(), "Later");
    EXPECT_FALSE(Timer::Instance()->IsShown());
    // A placeholder is measured at what it has made.
    EXPECT_EQ(Distancemeter::Instance()->Targets(),
              (std::vector{HandleOf(&Find("A").GetTransform()),
                           HandleOf(&Find("C").GetComponent<ObjectVisualizer>()->Instance()->GetTransform())}));

    // Ends the mission, which must empty the meters and not only hide them: the targets and the
    // title are gone too.
    Main().Send({"Won"});
    Run(0.1f);
    EXPECT_TRUE(Distancemeter::Instance()->Targets().empty());
    EXPECT_FALSE(counter.IsShown() || Distancemeter::Instance()->IsShown());
    EXPECT_EQ(counter.TitleKey(), "");
}

TEST_F(MissionTest, TargetsMarkersAndObjectsToDestroyFollowTheirLists)
{
    Play(R"("/A": {"at": [0, 30]}, "/B": {"active": false, "at": [0, 40]}, "/C": {"at": [0, 50]},
        "/Row": {"/One": {"at": [1, 1]}, "/Two": {"at": [2, 2]}, "/Three": {"at": [3, 3]}},
        "Script": {
          "Begin": {"AddRemoveMarker": {"Target": "Row", "AddToChilds": true, "AddNavigation": true},
                    "SetNavigationTarget": {"Targets": ["A", "B", "C"]}, "then": "Clear"},
          "Clear": {"DestroyObjectWhenInvisible": {"Objects": ["A", "B", "C"]}, "then": "Cleared"}, "Cleared": {},
          "Unmark": {"AddRemoveMarker": {"Target": "Row", "AddToChilds": true, "Add": false}}})");
    // B is inactive and is left out, while A and C are offered. The navigator is sent to C, the
    // last of the active ones.
    EXPECT_EQ(PlayerManager::GetCity()->PossibleNavigationTargets(), (std::vector{Vector3g(0, 0, 30), Vector3g(0, 0, 50)}));
    EXPECT_EQ(NavigationSystem::NavigatorTarget(), std::optional(Vector3(0, 0, 50)));
    // The three children of the row, each marked as a target of its own.
    EXPECT_EQ(_logic->Targets().size(), 3u);

    // A has nothing to be seen by, B is inactive: both go at once, and the action stops unfinished at B.
    Run(0.1f);
    EXPECT_EQ(Main().StateName(), "Clear");
    EXPECT_FALSE(Find(".").Find("A") || Find(".").Find("B"));
    EXPECT_FALSE(Find("C").GetComponent<DestroyWhenInvisible>());

    // Leaves the unfinished state and takes the markers off the row's children again.
    Main().Send({"Unmark"});
    EXPECT_TRUE(_logic->Targets().empty());
}

TEST_F(MissionTest, ADialogActionHearsOnlyItsOwnDialogClose)
{
    using enum Control::DialogType;
    Play(R"("Script": {"Begin": {"ShowDialog": {"DialogType": "UseRepair", "ClosedEvent": "Closed"}}, "Closed": {}})");
    // Neither the opening of its own dialog nor the closing of another one may count; only the two
    // together, this dialog and closed, move the script on.
    GameEventSystem::Post<Control::ShowedHidedDialogControlEvent>(UseRepair, true);
    GameEventSystem::Post<Control::ShowedHidedDialogControlEvent>(InGamePause, false);
    EXPECT_EQ(Main().StateName(), "Begin");
    GameEventSystem::Post<Control::ShowedHidedDialogControlEvent>(UseRepair, false);
    EXPECT_EQ(Main().StateName(), "Closed");
}

TEST_F(MissionTest, TheDrivingScreenIsExplainedPageByPageAndItsRestartButtonIsTakenByTheScript)
{
    using enum Control::DialogType;
    const Handle<TestHud> hud = SceneObject::Create("Hud")->AddComponent<TestHud>();
    // Set before Play(), because the first state asks the current screen for its targets as it
    // opens the tutorial.
    IMissionHud::SetCurrent(hud);
    ControlVehicleSettings& controls = *PlayerManager::Settings()->GetControlVehicleSettings();
    controls.SetTypeControlWheel(EnumControlTypeControlWheel::Rotate);
    const auto shownPages = [] {
        std::vector<std::string> keys;
        // Takes one tutorial out of the queue and gives its page keys in order, or nothing if none
        // was opened.
        if (const auto shown = GameEventSystem::Instance().EventQueue().PopEvent<Control::ShowFadeTutorialDialogControlEvent>())
            for (const Control::FadeTutorialPage& page : shown->Pages)
                keys.push_back(page.TextKey);
        return keys;
    };
    const auto keys = [](std::initializer_list<std::string_view> elements) {
        std::vector<std::string> built;
        for (const std::string_view element : elements)
            built.push_back(DialogsKeyBuilder::BuildFadeTutorialDialogTextKey(TutorialType::HUDTutorial, element));
        return built;
    };

    Play(R"("Script": {
        "Begin": {"ShowHudTutorialDialog": {"ShowWheelTutorial": true, "ShowHandbrakeTutorial": true, "ShowMapTutorial": true, "ClosedEvent": "Again"}},
        "Again": {"ShowHudTutorialDialog": {"ShowWheelTutorial": true, "ShowRestartTutorial": true, "ClosedEvent": "Drive"}},
        "Drive": {"ShowRestartButton": "Back"}, "Back": {}})");
    // One page for each target of a control, numbered from 0, while the map has a single page
    // without a number.
    EXPECT_EQ(shownPages(), keys({"Rotate0", "Rotate1", "Handbrake0", "MiniMap"}));
    // Changed before the dialog is closed, since closing it opens the next one, which reads the
    // setting.
    controls.SetTypeControlWheel(EnumControlTypeControlWheel::Accelerometer);
    GameEventSystem::Post<Control::ShowedHidedDialogControlEvent>(FadeTutorial, false);
    EXPECT_EQ(shownPages(), keys({"RestartButton"})) << "a tilted phone has no wheel to point at";

    GameEventSystem::Post<Control::ShowedHidedDialogControlEvent>(FadeTutorial, false);
    // The state "Drive" shows the button and lets the handbrake be used; leaving it, once the
    // click has come, takes both back.
    EXPECT_TRUE(hud->RestartButton && hud->Handbrake);
    GameEventSystem::Post<MissionRestartButtonClickEvent>();
    EXPECT_EQ(Main().StateName(), "Back");
    EXPECT_EQ(GameEventSystem::Instance().EventQueue().Count<MissionRestartButtonClickEvent>(), 0)
        << "the script takes the click";
    EXPECT_FALSE(hud->RestartButton || hud->Handbrake);
    IMissionHud::SetCurrent(nullptr);
}

TEST_F(MissionTest, AButtonOverAPlaceholdersObjectTellsTheScriptWhichWasPressedUntilItIsTakenAway)
{
    _world.Content.Write("Buttons.json", R"({"templates": {"Button": {"TestButton": true}}})");
    Play(R"("/Crate": {"prop": "@Test/Box", "at": [5, 5]}, "/Drum": {"prop": "@Test/Box", "at": [-5, 5]},
        "Script": {"variables": {"Pressed": null},
          "Begin": {"AddRemoveButton": {"Objects": ["Crate", "Drum"], "ButtonPrefab": "@Buttons/Button", "ClickEvent": "Pressed", "SaveTo": "Pressed"},
                    "then": "Wait"},
          "Wait": {}, "Pressed": {"AddRemoveButton": {"Objects": "=Pressed", "Add": false}, "then": "Wait"}})");
    // Looks on the object that the placeholder has made, not on the placeholder, and finds buttons
    // that are switched off too.
    const auto buttonOn = [this](std::string_view name) {
        return Find(name).GetComponent<ObjectVisualizer>()->Instance()->GetComponentInChildren<TestButton>(
            Search::IncludeInactive);
    };
    // Kept as a handle because Find() needs an open mission and this button is looked at after the
    // closing.
    const Handle<TestButton> drum = buttonOn("Drum");
    ASSERT_TRUE(buttonOn("Crate") && drum);
    EXPECT_TRUE(drum->Shown);
    EXPECT_EQ(Main().StateName(), "Wait");

    buttonOn("Crate")->Click();
    Run(0.1f);
    // The variable holds the placeholder "Crate" from the script's list and not the object made
    // from it, so the script can use it in "Pressed" to take that button away.
    EXPECT_EQ(std::get<Handle<SceneObject>>(Main().Variable("Pressed")), &Find("Crate"));
    EXPECT_EQ(Main().StateName(), "Wait");
    EXPECT_FALSE(buttonOn("Crate")) << "the pressed one is taken away";

    _logic->CloseMission();
    EXPECT_FALSE(drum->Shown) << "the others are hidden when the mission closes";
}

TEST_F(MissionTest, AFailingEndOffersARestartOnce)
{
    int restarts = 0;
    // Counted as the events come in, so a second offer would be seen even if someone had taken the
    // first out of the queue.
    _connections += GameEventSystem::Instance().EventQueue().GameEventAdded.Connect(
        [&](const Ref<IGameEvent>& event) { restarts += Is<Control::EnableRestartMissionControlEvent>(event); });
    Play(R"("Script": {"Begin": {"SetRespawnPoint": {"VehicleVisualizers": []}, "SetPlayerLives": -1, "then": "End"},
        "End": {"MissionEnd": {"FailMission": true}}})");
    Run(0.2f);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(_results, std::vector{false});
    // The script sets -1 lives, and the vehicle's health ends at 0 and not below.
    EXPECT_EQ(PlayerManager::SelectedVehicleSaleInfo()->Health(), 0.0f);
}

// Why a script failed its mission is the line that it said as it began to lose; a line said earlier, such as the call to
// park, is none, and the next attempt starts without one.
class FailReason : public MissionTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>>
{
};

TEST_P(FailReason, IsOnlyTheLineSaidAsTheScriptBeganToLose)
{
    const auto [losing, reason] = GetParam();
    // "Begin" says a line of its own before it leads to "Losing". That line is said too early to
    // be a reason and must not appear as one, whatever "Losing" goes on to do.
    Play(fmt::format(R"("Script": {{"Begin": {{"ShowCustomMessage": "mission.tooFast", "then": "Losing"}}, "Losing": {}}})",
                     losing));
    EXPECT_EQ(_logic->FailReason(), "");
    // Leaves time for both ways of losing, the spoken line and the half second of waiting, to
    // reach the failure.
    Run(12.0f);
    ASSERT_EQ(_logic->CurrentMissionState(), LevelLogic::MissionState::Fail);
    EXPECT_EQ(_logic->FailReason(), reason);
    Restart();
    EXPECT_EQ(_logic->FailReason(), "");
}

// The first way says a line and then loses, so the line is the reason. The second only waits, so
// the reason stays empty though a line was said in the state before.
INSTANTIATE_TEST_SUITE_P(MissionTest, FailReason,
                         ::testing::Values(std::pair{R"({"ShowCustomMessage": "mission.crashed", "then": "Lost"})",
                                                     "mission.crashed"},
                                           std::pair{R"({"WaitSeconds": 0.5, "then": "Lost"})", ""}));

TEST_F(MissionTest, APlaceholderKeepsWhatItMadeAndNeverDestroysAVehicleItWasHanded)
{
    Play(R"("/Coupe": {"vehicle": "@Test/Car", "at": [20, 0]}, "/Slot": {"VehicleVisualizer": true, "at": [30, 0]})");
    VehicleVisualizer& coupe = *Find("Coupe").GetComponent<VehicleVisualizer>();
    const Handle<SceneObject> made = coupe.Instance();
    // Switching the placeholder off and on must bring back the same vehicle and not make another.
    Find("Coupe").SetActive(false);
    Find("Coupe").SetActive(true);
    EXPECT_EQ(coupe.Instance(), made);

    VehicleVisualizer& slot = *Find("Slot").GetComponent<VehicleVisualizer>();
    slot.SetVehicleInstance(_car);
    // Hide() answers whether it destroyed what it held. The player's own car was only handed to
    // the slot and stays, while the coupe was made by its placeholder and is gone after the next
    // frames.
    EXPECT_FALSE(slot.Hide());
    EXPECT_TRUE(coupe.Hide());
    Run(0.1f);
    EXPECT_TRUE(_car && !made);
}
}
