// The driving school's third lesson, through the hotel's gate and backwards into a bay.

#include "MapGame.h"
#include "platform/render/Camera.h"

#include "economy/garage/VehicleComponent.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"
#include <map>

namespace Autoryn::Testing
{
namespace
{
/// Fails for every traffic car that comes or goes, or is put somewhere else, while the camera sees it.
class TrafficInSight
{
public:
    explicit TrafficInSight(Playtest::Session& session) : _session(session)
    {
        _session.AfterEachFrame = [this] { Look(); };
    }
    ~TrafficInSight() { _session.AfterEachFrame = nullptr; }

private:
    struct Seen
    {
        Vector3 Position;
        bool InSight = false;
    };

    void Look()
    {
        const Handle<World::TrafficManager> traffic = World::TrafficManager::Current();
        const Handle<World::CameraMovement> movement = World::CameraMovement::Instance();
        if (!traffic || !movement || !movement->GetCamera())
            return;
        const Frustum view = movement->GetCamera()->GetFrustum();
        std::map<const World::IVehicle*, Seen> now;
        for (const World::VehicleSpawnInfo& car : traffic->SpawnedVehicles())
            if (car.Vehicle)
                now[car.Vehicle.Get()] = {car.Vehicle->GetTransform().Position(),
                                          view.Intersects(car.Vehicle->VehiclePhysics()->GetBounds())};
        const double when = _session.Now();
        const auto at = [](const Vector3& p) { return fmt::format("({:.1f}, {:.1f})", p.x, p.z); };
        for (const auto& [car, seen] : now)
        {
            const auto before = _last.find(car);
            if (before == _last.end())
            {
                EXPECT_FALSE(seen.InSight) << "a car came in sight at " << at(seen.Position) << ", " << when << " s";
            }
            else if (Distance(before->second.Position, seen.Position) > 4.0f)
            {
                EXPECT_FALSE(before->second.InSight || seen.InSight)
                    << "a car went from " << at(before->second.Position) << " to " << at(seen.Position) << " in sight, " << when
                    << " s";
            }
        }
        for (const auto& [car, seen] : _last)
        {
            if (!now.contains(car))
            {
                EXPECT_FALSE(seen.InSight) << "a car went at " << at(seen.Position) << " in sight, " << when << " s";
            }
        }

        _last = std::move(now);
    }

    Playtest::Session& _session;
    std::map<const World::IVehicle*, Seen> _last;
};

/// A player who has passed the first two lessons and made the upgrade that the third waits for, at its start.
class ReversingLesson : public MapGame
{
protected:
    ReversingLesson()
    {
        Pass("school", 2);
        for (const Ref<Economy::VehicleComponent>& component : ThePlayer().GetGarage()->GetVehicleById("pico")->Components())
            component->Upgradable().SetCurrentLevelIndex(1);
        OpenMap();
    }

    void Start() { Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3"); }
};

// The cars on the way to the hotel come and go out of sight, also when the view from above takes over and when the car is
// put back in the court.
TEST_F(ReversingLesson, TheTrafficComesAndGoesOutOfSight)
{
    const TrafficInSight watch(_session);
    Start();
    Play("drive\nuntil dialog MessageTutorial\nthrough NextButton\nwait 3\nclick RestartButton\nwait 3\ndrive\nuntil dialog "
         "MissionComplete");
}

// The ring that fills as the gate opens, with a padlock in it, is seen there first.
TEST_F(ReversingLesson, TheInstructorSaysWhatTheRingAtTheGateIs)
{
    Start();
    Play(R"(key Up down
            until vehicle.position.2 > 183
            key Up up
            key Down down
            until vehicle.speed < 2
            key Down up
            expect texts lacks ring
            key Left down
            key Up down
            until vehicle.heading > 180
            until vehicle.heading < 290
            key Left up
            until texts has ring
            key Up up)");
}

// A newcomer on the keys, at full speed up the promenade, is asked to turn in where the way in opens, with the gate in
// sight: braked and turned at once on full lock, the car comes round into the middle of the way in and up to the gate
// unharmed.
TEST_F(ReversingLesson, TheCallToTurnInComesWhereTheWayInOpens)
{
    Start();
    Play(R"(key Up down
            until texts has Slow
            expect vehicle.position.2 < 172
            until texts has Turn
            expect vehicle.position.2 > 182
            expect vehicle.position.2 < 187
            key Up up
            key Down down
            until vehicle.speed < 3
            key Down up
            key Left down
            key Up down
            until vehicle.heading > 180
            until vehicle.heading < 272
            expect vehicle.position.2 > 187.5
            expect vehicle.position.2 < 192.5
            key Left up
            until vehicle.position.0 < 473
            key Up up
            key Down down
            until vehicle.speed < 0.3
            key Down up
            expect texts has ring
            expect vehicle.health == 1)");
}

// One who drives on past the way in and backs up to it is asked to turn in again there.
TEST_F(ReversingLesson, ACarBackedUpToTheWayInIsAskedToTurnInAgain)
{
    Start();
    Play("draw off\nkey Up down\nuntil vehicle.position.2 > 210\nkey Up up\nuntil texts has far\nkey Down down\n"
         "until vehicle.speed < 0.3\nkey Down up\ndrive 479.7 184 reverse\nexpect texts has Turn\nexpect texts lacks far");
}

// The orange button puts the car in front of the bay, lined up with it, and a newcomer on the keys who only taps Down
// backs it in unharmed within a few taps: put at the court's start, pointing along it, the car had to be driven past the
// bay and turned in backwards, and a newcomer took minutes over it.
TEST_F(ReversingLesson, TheButtonPutsTheCarWhereTappingDownBacksItIn)
{
    ThePlayer().GetTutorial(Economy::TutorialType::InMissionRestartTutorial)->ResetTutorial();
    Start();
    Play("drive\nuntil dialog MessageTutorial\nthrough NextButton\nwait 3\nexpect tutorial == InMissionRestartTutorial\n"
         "click RestartButton\nwait 1\nexpect texts has between");
    for (int tap = 0; tap < 6; ++tap)
        Play("if dialog == None key Down down\nwait 1.5\nkey Down up\nwait 1.5");
    // Its end comes as the car is taken, so it may already have made way for what the lesson gives.
    Play("expect last.mission == school_3\nexpect last.result == passed\nexpect vehicle.health == 1");
}

// A newcomer who stops a hand's breadth off the middle of the bay, and a little askew, has parked.
TEST_F(ReversingLesson, TheBayTakesACarBackedInOffItsMiddle)
{
    Start();
    Play("drive\nuntil dialog MessageTutorial\nthrough NextButton\nwait 1");
    World::CameraMovement::Instance()->TrackingVehicle()->MoveTO({448.4f, -6.7f, 202.2f}, FromEuler(0.0f, 188.0f, 0.0f));
    Play("wait 2\nexpect dialog == MissionComplete");
}

// Backed in straight with one side on the bay's line, the car is not taken, and the player is told which side is out: told
// only to get the whole car in, a player did not see which side, six times over.
TEST_F(ReversingLesson, ACarBackedInWithASideOnTheLineIsToldWhichSide)
{
    Start();
    Play("drive\nuntil dialog MessageTutorial\nthrough NextButton\nwait 1");
    const Handle<World::Vehicle> car = World::CameraMovement::Instance()->TrackingVehicle();
    // Facing the bay's way, its left is east; a hand's breadth more than the room to spare on that side.
    car->MoveTO({447.6f + 1.45f, -6.7f, 202.0f}, FromEuler(0.0f, 180.0f, 0.0f));
    Play("wait 1.5\nexpect dialog != MissionComplete\nexpect texts has left");
    car->MoveTO({447.6f - 1.45f, -6.7f, 202.0f}, FromEuler(0.0f, 180.0f, 0.0f));
    Play("wait 4.5\nexpect texts has right");
}

// Once the orange button has been pressed when asked for, a restart from the pause menu teaches the buttons no more: the
// handbrake page and the remark that asks for the orange button do not come back, and nothing waits for a press.
TEST_F(ReversingLesson, ARestartDoesNotTeachTheButtonsAgain)
{
    ThePlayer().GetTutorial(Economy::TutorialType::InMissionRestartTutorial)->ResetTutorial();
    Start();
    Play("drive\nuntil dialog MessageTutorial\nthrough NextButton\nwait 3\nexpect tutorial == InMissionRestartTutorial\n"
         "click RestartButton\nwait 3");
    Play("key Escape\nuntil dialog InGamePause\nclick Body/RestartButton\ntry click ConfirmButton\nwait 3\n"
         "until mission == school_3\ndrive\nuntil dialog MessageTutorial\nclick NextButton\nwait 3\n"
         "expect texts lacks handbrake\nexpect texts lacks orange\nexpect tutorial == None\ndrive\nuntil dialog MissionComplete");
}
}
}
