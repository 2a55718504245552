// A newcomer takes the town's corners by the keys alone, with a look of some seconds between his presses.

#include "MapGame.h"
#include "core/geometry/Conversions.h"
#include "playtest/Observer.h"
#include "world/engine/GameEngine.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"
#include <fmt/format.h>

namespace Autoryn::Economy
{
namespace
{
constexpr float LookSeconds = 5.0f;
constexpr float LaneOffset = 1.7f; // From the middle of the road

struct Turn
{
    const char* Car;
    int Side;   // 1 to the right, -1 to the left
    float From; // Metres short of the crossing's middle at which the turn is begun
    float Hold; // Seconds of the first press round
};

/// A job in the chosen car, with the town's moving traffic switched off, so that only the keys move the car.
class JunctionDriving : public Testing::MapGame
{
protected:
    // Northwards up the middle of the town to its crossing with a street from east to west.
    static inline const Vector2 Crossing{298.0f, -45.0f};

    void StartIn(std::string_view car)
    {
        Own(car);
        Pass("school");
        OpenMap();
        ThePlayer().GetGarage()->SetSelectedVehicleInfo(ThePlayer().GetGarage()->GetVehicleById(car));
        SelectPack("school");
        Play("click EarnButton\nuntil window HudMenu\nwait 1");
        World::GameEngine::Instance()->GetTrafficManager()->SetEnabled(false);
        _vehicle = World::CurrentPlayerVehicle();
    }

    /// Stands the car in the lane northwards, this many metres short of the crossing's middle, and looks.
    void StandShort(float metres)
    {
        _vehicle->MoveTO({Crossing.x + LaneOffset, -6.5f, Crossing.y - metres}, LookRotation(Vector3(0.0f, 0.0f, 1.0f)));
        Play(fmt::format("wait {}", LookSeconds));
    }

    /// Holds the keys, lets go and looks.
    void Press(std::initializer_list<std::string_view> keys, float seconds)
    {
        for (const std::string_view key : keys)
            Play(fmt::format("key {} down", key));
        Play(fmt::format("wait {}", seconds));
        for (const std::string_view key : keys)
            Play(fmt::format("key {} up", key));
        Play(fmt::format("wait {}", LookSeconds));
    }

    static float Health() { return ThePlayer().GetGarage()->SelectedVehicleInfo()->Health(); }

    // Degrees still to turn; metres along the street turned into, and off its lane towards its middle, on the left.
    float Still(int side) const { return DeltaAngle(_vehicle->GetTransform().EulerAngles().y, 90.0f * side) * side; }
    float Along(int side) const { return (_vehicle->GetTransform().Position().x - Crossing.x) * side; }
    float Off(int side) const { return (_vehicle->GetTransform().Position().z - (Crossing.y - side * LaneOffset)) * side; }

    /// Goes on round from where the first press left the car and steers it into its lane with short presses, as a
    /// newcomer does who looks between them; says the way it went.
    std::string SteerIntoLane(int side)
    {
        const std::string_view round = side > 0 ? "Right" : "Left";
        const std::string_view back = side > 0 ? "Left" : "Right";
        std::string way;
        for (int press = 0; press < 12 && Along(side) < 30.0f && Playtest::DialogName() == "None"; ++press)
        {
            const float still = Still(side), off = Off(side);
            way += fmt::format(" ({:.0f} deg to go, {:.1f} m along, {:+.1f} m off)", still, Along(side), off);
            const float right = -still * side; // Degrees that the car points right of the street
            const bool headsIn = (off > 0.0f) == (right > 0.0f) && std::abs(right) > 3.0f;
            if (still > 30.0f)
                Press({"Up", round}, 1.5f);
            else if (std::abs(off) > 0.8f && std::abs(still) < 20.0f)
                headsIn ? Press({"Up"}, 1.2f) : Press({"Up", off > 0.0f ? "Right" : "Left"}, 0.6f);
            else if (std::abs(still) > 10.0f)
                Press({"Up", still > 0.0f ? round : back}, 0.8f);
            else if (std::abs(still) > 4.0f)
                Press({"Up", still > 0.0f ? round : back}, 0.4f);
            else
                Press({"Up"}, 1.2f);
        }
        return way;
    }

    /// Ends in the lane of the street turned into, along it and unhurt.
    void ExpectInTheLane(int side, float health, float metresOff = 1.2f, float degreesOff = 10.0f)
    {
        EXPECT_EQ(Playtest::DialogName(), "None");
        EXPECT_GE(Along(side), 20.0f) << "Metres along the street turned into";
        EXPECT_LT(std::abs(Off(side)), metresOff) << "Metres off the lane, towards the middle of the street";
        EXPECT_LT(std::abs(Still(side)), degreesOff) << "Degrees off the street";
        EXPECT_GT(Health(), health - 1e-4f) << "Health, from " << health;
    }

    Handle<World::Vehicle> _vehicle;
};

class Junctions : public JunctionDriving, public testing::WithParamInterface<Turn>
{
};

// Up to a crossing of two streets and round into the one on the right or on the left: a newcomer who has crept up to
// where he means to turn holds Up with the arrow for a second and a half or two, looks, goes on round from where the car
// stands, and then steers it into its lane with short presses. A press that turned a car from a standstill let it roll on
// 8 to 13 m straight once let go, 30 to 55 degrees off its way, over the middle of the street it turned into or onto the
// far pavement, and no turn ended in its lane.
TEST_P(Junctions, ACornerTakenFromACrawlInPressesWithLooksBetweenEndsInTheLaneTurnedInto)
{
    const Turn& turn = GetParam();
    StartIn(turn.Car);
    StandShort(turn.From);
    const float was = Health();
    Press({"Up", turn.Side > 0 ? "Right" : "Left"}, turn.Hold);
    SCOPED_TRACE("The way round:" + SteerIntoLane(turn.Side));
    ExpectInTheLane(turn.Side, was);
}

// Where a driver begins to turn: right about when the car's front reaches the street turned into, the longer car a little
// sooner, and left about the middle of the crossing.
INSTANTIATE_TEST_SUITE_P(Cars, Junctions,
                         testing::Values(Turn{"vento", 1, 7.0f, 1.5f}, Turn{"vento", 1, 7.0f, 2.0f},
                                         Turn{"vento", -1, 2.0f, 1.5f}, Turn{"vento", -1, 2.0f, 2.0f},
                                         Turn{"bruno", 1, 8.0f, 1.5f}, Turn{"bruno", 1, 8.0f, 2.0f},
                                         Turn{"bruno", -1, 2.0f, 1.5f}, Turn{"bruno", -1, 2.0f, 2.0f}),
                         [](const testing::TestParamInfo<Turn>& info) {
                             return fmt::format("{}{}{}", info.param.Car, info.param.Side > 0 ? "Right" : "Left",
                                                info.param.Hold > 1.75f ? "Held2s" : "Held1s5");
                         });

struct RollingTurn
{
    const char* Car;
    int Side;
    float Run;  // Seconds of Up from a standstill up to where the turn is begun
    float Hold; // Seconds of Up with the arrow round
};

class RollingTurns : public JunctionDriving, public testing::WithParamInterface<RollingTurn>
{
protected:
    /// Metres that a hold of Up from a standstill takes the car, along a straight street.
    float RunOf(float seconds)
    {
        StandShort(80.0f);
        const float from = _vehicle->GetTransform().Position().z;
        Play(fmt::format("key Up down\nwait {}\nkey Up up", seconds));
        const float metres = _vehicle->GetTransform().Position().z - from;
        Play(fmt::format("wait {}", LookSeconds));
        return metres;
    }
};

// A driver who has pulled away down the street holds Up on into the junction and, once there, the arrow with it for a
// second and a half or two. Held so, the keys gathered speed through the corner: a car came into it at 22 to 32 km/h,
// was at 39 to 46 km/h by the end of the press, slid wide and ended on the far corner's pavement or over the street
// turned into, 7 to 9 m off its lane and hurt. Round the corner the car is to keep to the speed it came in at or less,
// bite within its length and be brought into its lane.
TEST_P(RollingTurns, ATurnBegunWhileRollingWithUpHeldTurnsAtTheCornerAndEndsInTheLaneTurnedInto)
{
    const RollingTurn& turn = GetParam();
    // Right about when the car's front reaches the street turned into, left about the middle of the crossing, as from a
    // crawl.
    const float from = turn.Side > 0 ? 7.0f : 2.0f;
    Pass("parking"); // The Corso's own missions, after which its jobs open
    StartIn(turn.Car);
    const float run = RunOf(turn.Run);
    StandShort(from + run);
    const float was = Health();
    const std::string_view round = turn.Side > 0 ? "Right" : "Left";

    Play(fmt::format("key Up down\nwait {}\nkey {} down", turn.Run, round));
    const float into = _vehicle->GetDirSpeed();
    const Vector3 bitFrom = _vehicle->GetTransform().Position();
    float fastest = into, straightOn = -1.0f;
    for (float held = 0.0f; held < turn.Hold - 1e-3f; held += 0.05f)
    {
        Play("wait 0.05");
        fastest = std::max(fastest, _vehicle->GetDirSpeed());
        if (straightOn < 0.0f && Still(turn.Side) < 75.0f)
            straightOn = Distance(_vehicle->GetTransform().Position(), bitFrom);
    }
    Play(fmt::format("key {} up\nkey Up up\nwait {}", round, LookSeconds));
    SCOPED_TRACE(fmt::format("Up for {:.1f} m, into the corner at {:.1f} km/h, fastest {:.1f} km/h in it, turned 15 degrees "
                             "after {:.1f} m; the way round: {}",
                             run, into * 3.6f, fastest * 3.6f, straightOn, SteerIntoLane(turn.Side)));
    // At most a little while the wheel comes in.
    EXPECT_LT(fastest, into + 0.6f) << "Metres per second, in the corner";
    EXPECT_GE(straightOn, 0.0f) << "The car turned 15 degrees in the press";
    EXPECT_LT(straightOn, 4.0f) << "Metres before the car turned 15 degrees";
    // A car that came in faster than from a crawl swings a little wider, and is still on its side of the street.
    ExpectInTheLane(turn.Side, was, 2.0f, 12.0f);
}

INSTANTIATE_TEST_SUITE_P(Cars, RollingTurns,
                         testing::Values(RollingTurn{"vento", 1, 2.0f, 1.5f}, RollingTurn{"vento", 1, 2.6f, 2.0f},
                                         RollingTurn{"vento", -1, 2.0f, 1.5f}, RollingTurn{"vento", -1, 2.6f, 2.0f},
                                         RollingTurn{"chevy", 1, 2.0f, 1.5f}, RollingTurn{"chevy", 1, 2.6f, 2.0f},
                                         RollingTurn{"chevy", -1, 2.0f, 1.5f}, RollingTurn{"chevy", -1, 2.6f, 2.0f}),
                         [](const testing::TestParamInfo<RollingTurn>& info) {
                             return fmt::format("{}{}{}", info.param.Car, info.param.Side > 0 ? "Right" : "Left",
                                                info.param.Run > 2.3f ? "After2s6" : "After2s");
                         });

/// Degrees of the chase view's heading, clockwise from north.
float ViewYaw()
{
    const Vector3 forward = World::CameraMovement::Instance()->GetCamera()->GetTransform().Forward();
    return std::atan2(forward.x, forward.z) * RadiansToDegrees;
}

class TheViewAtAJunction : public JunctionDriving, public testing::WithParamInterface<int>
{
protected:
    float CarYaw() const { return _vehicle->GetTransform().EulerAngles().y; }
};

// A newcomer's car that came up to a junction turned some 27 degrees off its lane, with the view held along the street, had
// the view swing round to it as it turned on: a press that turned the car 14 degrees turned the view 29, the street swung
// on the screen and the car seemed to turn against the key. The view turns as far as the car, and the same way.
TEST_P(TheViewAtAJunction, APressThatTurnsACarHeldOffItsStreetTurnsTheViewNoFurther)
{
    const int side = GetParam();
    const std::string_view arrow = side > 0 ? "Right" : "Left";
    Pass("parking");
    StartIn("chevy");
    StandShort(40.0f);
    Press({"Up"}, 2.0f);
    Press({"Up", arrow}, 1.2f);
    Press({"Down"}, 0.5f);
    for (int press = 0; press < 3; ++press)
        Press({"Up"}, 0.6f);
    const float car = CarYaw(), view = ViewYaw();
    const float metresShort = Crossing.y - _vehicle->GetTransform().Position().z;
    ASSERT_GT(std::abs(DeltaAngle(view, car)), 20.0f) << "Degrees that the car points off the view along the street";
    ASSERT_LT(metresShort, 20.0f) << "Metres short of the crossing";
    Press({"Up", arrow}, 0.8f);
    const float carTurned = DeltaAngle(car, CarYaw()) * side, viewTurned = DeltaAngle(view, ViewYaw()) * side;
    SCOPED_TRACE(
        fmt::format("{:.1f} m short, the car turned {:.1f} degrees and the view {:.1f}", metresShort, carTurned, viewTurned));
    ASSERT_GT(carTurned, 8.0f) << "The press turned the car";
    EXPECT_GE(viewTurned, 0.0f);
    EXPECT_LT(viewTurned, carTurned + 2.0f) << "Degrees that the view turned";
}

INSTANTIATE_TEST_SUITE_P(Sides, TheViewAtAJunction, testing::Values(1, -1),
                         [](const testing::TestParamInfo<int>& info) { return info.param > 0 ? "Right" : "Left"; });
}
}
