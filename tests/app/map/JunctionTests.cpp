// A newcomer takes the town's corners by the keys alone, with a look of some seconds between his presses.

#include "MapGame.h"
#include "core/geometry/Conversions.h"
#include "playtest/Observer.h"
#include "world/engine/GameEngine.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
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
class Junctions : public Testing::MapGame, public testing::WithParamInterface<Turn>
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
};

// Up to a crossing of two streets and round into the one on the right or on the left: a newcomer who has crept up to
// where he means to turn holds Up with the arrow for a second and a half or two, looks, goes on round from where the car
// stands, and then steers it into its lane with short presses. A press that turned a car from a standstill let it roll on
// 8 to 13 m straight once let go, 30 to 55 degrees off its way, over the middle of the street it turned into or onto the
// far pavement, and no turn ended in its lane.
TEST_P(Junctions, ACornerTakenFromACrawlInPressesWithLooksBetweenEndsInTheLaneTurnedInto)
{
    const Turn& turn = GetParam();
    // Northwards up the middle of the town to its crossing with a street from east to west.
    const Vector2 crossing(298.0f, -45.0f);
    StartIn(turn.Car);
    const Handle<World::Vehicle> vehicle = World::CurrentPlayerVehicle();
    vehicle->MoveTO({crossing.x + LaneOffset, -6.5f, crossing.y - turn.From}, LookRotation(Vector3(0.0f, 0.0f, 1.0f)));
    Play(fmt::format("wait {}", LookSeconds));
    const auto health = [] { return ThePlayer().GetGarage()->SelectedVehicleInfo()->Health(); };
    const float was = health();
    // Degrees still to turn; metres along the street turned into, and off its lane towards its middle, on the left.
    const auto still = [&] { return DeltaAngle(vehicle->GetTransform().EulerAngles().y, 90.0f * turn.Side) * turn.Side; };
    const auto along = [&] { return (vehicle->GetTransform().Position().x - crossing.x) * turn.Side; };
    const auto off = [&] { return (vehicle->GetTransform().Position().z - (crossing.y - turn.Side * LaneOffset)) * turn.Side; };
    const std::string_view round = turn.Side > 0 ? "Right" : "Left";
    const std::string_view back = turn.Side > 0 ? "Left" : "Right";

    Press({"Up", round}, turn.Hold);
    std::string way;
    for (int press = 0; press < 12 && along() < 30.0f && Playtest::DialogName() == "None"; ++press)
    {
        way += fmt::format(" ({:.0f} deg to go, {:.1f} m along, {:+.1f} m off)", still(), along(), off());
        const float right = -still() * turn.Side; // Degrees that the car points right of the street
        const bool headsIn = (off() > 0.0f) == (right > 0.0f) && std::abs(right) > 3.0f;
        if (still() > 30.0f)
            Press({"Up", round}, 1.5f);
        else if (std::abs(off()) > 0.8f && std::abs(still()) < 20.0f)
            headsIn ? Press({"Up"}, 1.2f) : Press({"Up", off() > 0.0f ? "Right" : "Left"}, 0.6f);
        else if (std::abs(still()) > 10.0f)
            Press({"Up", still() > 0.0f ? round : back}, 0.8f);
        else if (std::abs(still()) > 4.0f)
            Press({"Up", still() > 0.0f ? round : back}, 0.4f);
        else
            Press({"Up"}, 1.2f);
    }
    SCOPED_TRACE("The way round:" + way);
    EXPECT_EQ(Playtest::DialogName(), "None");
    EXPECT_GE(along(), 20.0f) << "Metres along the street turned into";
    EXPECT_LT(std::abs(off()), 1.2f) << "Metres off the lane, towards the middle of the street";
    EXPECT_LT(std::abs(still()), 10.0f) << "Degrees off the street";
    EXPECT_GT(health(), was - 1e-4f) << "Health, from " << was;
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
}
}
