// The driving school's third lesson, through the hotel's gate and backwards into a bay.

#include "MapGame.h"
#include "economy/garage/VehicleComponent.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"

namespace Autoryn::Testing
{
namespace
{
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
        Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3");
    }
};

// The ring that fills as the gate opens, with a padlock in it, is seen there first.
TEST_F(ReversingLesson, TheInstructorSaysWhatTheRingAtTheGateIs)
{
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

// A newcomer who stops a hand's breadth off the middle of the bay, and a little askew, has parked.
TEST_F(ReversingLesson, TheBayTakesACarBackedInOffItsMiddle)
{
    Play("drive\nuntil dialog MessageTutorial\nthrough NextButton\nwait 1");
    World::CameraMovement::Instance()->TrackingVehicle()->MoveTO({448.4f, -6.7f, 202.2f}, FromEuler(0.0f, 188.0f, 0.0f));
    Play("wait 2\nexpect dialog == MissionComplete");
}
}
}
