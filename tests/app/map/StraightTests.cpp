// A driver on the keys alone puts his car straight in its lane with a short press of an arrow, and holds Up on.

#include "MapGame.h"
#include "core/geometry/Conversions.h"
#include "playtest/Observer.h"
#include "world/engine/GameEngine.h"
#include "world/navigation/NavigationSystem.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include <fmt/format.h>

namespace Autoryn::Economy
{
namespace
{
constexpr float LaneOffset = 1.7f; // From the middle of the road
constexpr float Street = 388.0f;   // Northwards through the town, from its crossing at z = -140 to the next at z = -45
constexpr float StartZ = -128.0f;

struct Correction
{
    const char* Car;
    float Pace;    // Metres per second when the arrow is pressed
    int Side;      // 1 to the right, -1 to the left
    float Hold;    // Seconds of the arrow, with Up held
    bool OverLane; // Held so long that the car is meant to leave its lane
};

/// A job in the chosen car, with the town's moving traffic switched off, so that only the keys move the car.
class Straights : public Testing::MapGame, public testing::WithParamInterface<Correction>
{
protected:
    void StartIn(std::string_view car)
    {
        Own(car);
        Pass("school");
        OpenMap();
        ThePlayer().GetGarage()->SetSelectedVehicleInfo(ThePlayer().GetGarage()->GetVehicleById(car));
        SelectPack("school");
        Play("click EarnButton\nuntil window HudMenu\nwait 1");
        World::GameEngine::Instance()->GetTrafficManager()->SetEnabled(false);
    }
};

// Up a straight street at 15 to 30 km/h, a driver who sees his car drift a little towards the kerb or the middle presses
// the other arrow for a moment and holds Up on for some seconds. The keys bite deep at town speeds, so a press of 0.3 to
// 0.9 s left the car several degrees off its lane, and the Up that followed carried it over into the next one, the
// oncoming traffic's or the parked cars'. Held longer, a press is meant to take the car over, and does.
TEST_P(Straights, ACorrectionFollowedByUpLeavesTheCarInItsLaneAndAPressHeldLongerTakesItOver)
{
    const Correction& correction = GetParam();
    StartIn(correction.Car);
    const Handle<World::Vehicle> vehicle = World::CurrentPlayerVehicle();
    vehicle->MoveTO({Street + LaneOffset, -6.5f, StartZ}, LookRotation(Vector3(0.0f, 0.0f, 1.0f)));
    Play("wait 3");
    const auto speed = [&] { return vehicle->VehiclePhysics()->GetDirSpeed(); };
    // Degrees right of north, and metres right of the lane's middle.
    const auto heading = [&] { return DeltaAngle(0.0f, vehicle->GetTransform().EulerAngles().y); };
    const auto off = [&] { return vehicle->GetTransform().Position().x - (Street + LaneOffset); };

    Play("key Up down");
    for (int step = 0; step < 100 && speed() < correction.Pace; ++step)
        Play("wait 0.05");
    const float pressedAt = speed();
    const float wasOff = off();
    const std::string_view arrow = correction.Side > 0 ? "Right" : "Left";
    Play(fmt::format("key {} down\nwait {}\nkey {} up", arrow, correction.Hold, arrow));
    const float turned = heading();
    Play("wait 3\nkey Up up");
    SCOPED_TRACE(fmt::format("pressed at {:.1f} m/s, {:+.2f} m off; {:+.1f} deg when let go; after 3 s of Up at {:.1f} m/s "
                             "{:+.1f} deg, {:+.2f} m off, at z {:.0f}",
                             pressedAt, wasOff, turned, speed(), heading(), off(), vehicle->GetTransform().Position().z));
    EXPECT_EQ(Playtest::DialogName(), "None");
    if (correction.OverLane)
    {
        EXPECT_GT(off() * correction.Side, 2.0f) << "Metres over towards the next lane";
        return;
    }
    EXPECT_LT(std::abs(heading()), 3.0f) << "Degrees off the street";
    EXPECT_GT(off() * correction.Side, 0.05f) << "Metres moved over";
    EXPECT_LT(std::abs(off()), 0.9f) << "Metres off the lane's middle";
}

INSTANTIATE_TEST_SUITE_P(Cars, Straights,
                         testing::Values(Correction{"vento", 4.5f, 1, 0.3f, false}, Correction{"vento", 4.5f, -1, 0.6f, false},
                                         Correction{"vento", 7.0f, -1, 0.3f, false}, Correction{"vento", 7.0f, 1, 0.6f, false},
                                         Correction{"vento", 7.0f, -1, 0.9f, false}, Correction{"bruno", 5.5f, 1, 0.3f, false},
                                         Correction{"bruno", 5.5f, -1, 0.6f, false}, Correction{"bruno", 5.5f, 1, 0.9f, false},
                                         Correction{"vento", 7.0f, -1, 1.6f, true}, Correction{"bruno", 5.5f, 1, 1.6f, true}),
                         [](const testing::TestParamInfo<Correction>& info) {
                             const Correction& c = info.param;
                             return fmt::format("{}{}At{:.0f}kmh{}ms{}", c.Car, c.Side > 0 ? "Right" : "Left", c.Pace * 3.6f,
                                                static_cast<int>(c.Hold * 1000.0f), c.OverLane ? "Over" : "");
                         });
}
}
