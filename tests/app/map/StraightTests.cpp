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
#include <fmt/ranges.h>

namespace Autoryn::Economy
{
namespace
{
constexpr float LaneOffset = 1.7f; // From the middle of the road
constexpr float Street = 388.0f;   // Northwards through the town, from its crossing at z = -140 to the next at z = -45
constexpr float StartZ = -128.0f;

/// What a press of an arrow is meant to do to a car driven on with Up.
enum class Outcome
{
    Nudge,    // A short correction: the car moves over a little and goes on along its lane
    LaneOver, // From the oncoming lane, a press of a little over half a second brings the car back into its own, straight
    Settles,  // A car that a longer press leaves pointing a few degrees off the street is brought round along it
    Over,     // Held so long that the car is meant to leave its lane
};

constexpr std::array MeantNames{"", "FromOncoming", "FromAskew", "Over"};

struct Correction
{
    const char* Car;
    float Pace; // Metres per second when the arrow is pressed
    int Side;   // 1 to the right, -1 to the left
    float Hold; // Seconds of the arrow, with Up held
    Outcome Meant;
    float StartHeading = 0.0f; // Degrees right of the street, as the car stands before Up is pressed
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
// oncoming traffic's or the parked cars'. Steered gently instead for the whole of its first second, a press of 0.6 to
// 0.9 s was too weak to bring a car back from the oncoming lane, a car left 10 degrees off by a longer press drifted on
// across, and the press bit all at once as it reached full lock after 1.6 s. A press of a second, a little longer than
// one that was brought round, left the car 18 to 19 degrees off and running on across the street. Held longer, a press
// is meant to take the car over, and does, its turn growing evenly all the way.
TEST_P(Straights, APressFollowedByUpLeavesTheCarAlongItsStreetAsFarOverAsThePressWasLong)
{
    const Correction& correction = GetParam();
    StartIn(correction.Car);
    const Handle<World::Vehicle> vehicle = World::CurrentPlayerVehicle();
    // Where the car has room: a press to the right taken over from the oncoming lane crosses both.
    const bool fromOncoming = correction.Meant == Outcome::LaneOver || correction.Meant == Outcome::Settles ||
                              (correction.Meant == Outcome::Over && correction.Side > 0);
    const float startX = Street + (fromOncoming ? -LaneOffset : LaneOffset);
    const float startHeading = correction.StartHeading * DegreesToRadians;
    vehicle->MoveTO({startX, -6.5f, StartZ}, LookRotation(Vector3(std::sin(startHeading), 0.0f, std::cos(startHeading))));
    Play("wait 3");
    const auto speed = [&] { return vehicle->VehiclePhysics()->GetDirSpeed(); };
    // Degrees right of north, and metres right of the middle of the car's own lane.
    const auto heading = [&] { return DeltaAngle(0.0f, vehicle->GetTransform().EulerAngles().y); };
    const auto off = [&] { return vehicle->GetTransform().Position().x - (Street + LaneOffset); };

    Play("key Up down");
    for (int step = 0; step < 100 && speed() < correction.Pace; ++step)
        Play("wait 0.05");
    const float pressedAt = speed();
    const float wasOff = off();
    const float wasHeading = heading();
    const std::string_view arrow = correction.Side > 0 ? "Right" : "Left";
    // The turn of each tenth of a second of the press, in degrees, until the car nears the kerb across the street.
    std::vector<float> turns;
    Play(fmt::format("key {} down", arrow));
    for (float held = 0.0f; held < correction.Hold - 0.01f; held += 0.1f)
    {
        const float before = heading();
        Play(fmt::format("wait {}", std::min(0.1f, correction.Hold - held)));
        if (std::abs(off() - wasOff) < 3.0f)
            turns.push_back((heading() - before) * correction.Side);
    }
    Play(fmt::format("key {} up", arrow));
    const float turned = heading();
    Play("wait 3\nkey Up up");
    SCOPED_TRACE(fmt::format("pressed at {:.1f} m/s, {:+.2f} m off, {:+.1f} deg; {:+.1f} deg when let go; after 3 s of Up at "
                             "{:.1f} m/s {:+.1f} deg, {:+.2f} m off, at z {:.0f}; turns {}",
                             pressedAt, wasOff, wasHeading, turned, speed(), heading(), off(),
                             vehicle->GetTransform().Position().z, fmt::join(turns, " ")));
    EXPECT_EQ(Playtest::DialogName(), "None");
    switch (correction.Meant)
    {
    case Outcome::Over:
        EXPECT_GT((off() - wasOff) * correction.Side, 2.0f) << "Metres over towards the next lane";
        // Held on past its gentle start, a press turns the car a little faster each tenth of a second, with no sudden bite.
        for (size_t tenth = 5; tenth < turns.size(); ++tenth)
            EXPECT_LT(turns[tenth] - turns[tenth - 1], 0.5f) << "Degrees more than the tenth of a second before, at " << tenth;
        return;
    case Outcome::Nudge:
        EXPECT_GT(off() * correction.Side, 0.05f) << "Metres moved over";
        EXPECT_LT(std::abs(off()), 0.9f) << "Metres off the lane's middle";
        break;
    case Outcome::LaneOver: EXPECT_LT(std::abs(off()), LaneOffset - 0.3f) << "Metres off the middle of the car's own lane"; break;
    case Outcome::Settles:
        EXPECT_GT(std::abs(turned), 5.0f) << "Degrees off the street when let go";
        EXPECT_LT(std::abs(off()), 2.0f * LaneOffset) << "Metres off the middle of the car's own lane";
        break;
    }
    EXPECT_LT(std::abs(heading()), 3.0f) << "Degrees off the street";
}

/// A right turn from the street running west at z = -140 into this one, let go of short of straight.
struct TurnOut
{
    float Pace;  // Metres per second, kept to up to the turn
    float LetGo; // Degrees of heading, short of north, at which the arrow is let go of
};

class TurnsOut : public Straights
{
};

// Out of a turn at a junction a newcomer lets go of the arrow with the car 10 to 15 degrees short of its new street and
// holds Up on. The street was left to the keys for 16 m past the junction, and the car ran on askew into the oncoming lane
// or onto the pavement before it was brought round. A junction behind the car is no longer a reason to leave it so.
TEST_F(TurnsOut, ACarLetGoOfAskewOutOfATurnIsBroughtAlongItsNewStreetInItsLane)
{
    StartIn("vento");
    const Handle<World::Vehicle> vehicle = World::CurrentPlayerVehicle();
    const auto speed = [&] { return vehicle->VehiclePhysics()->GetDirSpeed(); };
    const auto heading = [&] { return DeltaAngle(0.0f, vehicle->GetTransform().EulerAngles().y); };
    const auto off = [&] { return vehicle->GetTransform().Position().x - (Street + LaneOffset); };
    for (const TurnOut turn : {TurnOut{4.0f, 15.0f}, TurnOut{6.0f, 15.0f}, TurnOut{6.0f, 10.0f}})
    {
        vehicle->MoveTO({Street + 42.0f, -6.5f, -140.0f + LaneOffset}, LookRotation(Vector3(-1.0f, 0.0f, 0.0f)));
        Play("wait 3\nkey Up down");
        bool up = true;
        // Begun about when the car's front reaches the street turned into, as the keys turn a corner taken at its pace.
        while (vehicle->GetTransform().Position().x > Street + 7.0f)
        {
            if ((speed() < turn.Pace) != up)
                Play((up = !up) ? "key Up down" : "key Up up");
            Play("wait 0.05");
        }
        Play(fmt::format("key Up down\nkey Right down\nuntil vehicle.heading > {}\nkey Right up", 360.0f - turn.LetGo));
        const float letGo = heading();
        float mostLeft = 0.0f;  // Of the middle of the lane, towards the oncoming one
        float mostRight = 0.0f; // Towards the parking strip and the kerb
        for (int tenth = 0; tenth < 60; ++tenth)
        {
            Play("wait 0.1");
            mostLeft = std::max(mostLeft, -off());
            mostRight = std::max(mostRight, off());
        }
        Play("key Up up");
        SCOPED_TRACE(fmt::format("at {:.1f} m/s, let go at {:+.1f} deg; after 6 s of Up {:+.1f} deg, {:+.2f} m off, at most "
                                 "{:.2f} left and {:.2f} right",
                                 turn.Pace, letGo, heading(), off(), mostLeft, mostRight));
        EXPECT_LT(mostLeft, LaneOffset - 0.3f) << "Metres left of the middle of the lane, towards the centre line";
        EXPECT_LT(mostRight, LaneOffset) << "Metres right of the middle of the lane, towards the kerb";
        EXPECT_LT(std::abs(heading()), 2.0f) << "Degrees off the street";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cars, Straights,
    testing::Values(Correction{"vento", 4.5f, 1, 0.3f, Outcome::Nudge}, Correction{"vento", 7.0f, -1, 0.3f, Outcome::Nudge},
                    Correction{"bruno", 5.5f, 1, 0.3f, Outcome::Nudge}, Correction{"vento", 4.5f, 1, 0.7f, Outcome::LaneOver},
                    Correction{"vento", 7.0f, 1, 0.7f, Outcome::LaneOver}, Correction{"vento", 7.0f, 1, 0.9f, Outcome::LaneOver},
                    Correction{"bruno", 5.5f, 1, 0.7f, Outcome::LaneOver}, Correction{"bruno", 5.5f, 1, 0.9f, Outcome::LaneOver},
                    Correction{"vento", 4.5f, -1, 1.1f, Outcome::Settles, 33.0f},
                    Correction{"bruno", 4.5f, -1, 1.1f, Outcome::Settles, 33.0f},
                    Correction{"vento", 7.0f, 1, 1.0f, Outcome::Settles}, Correction{"bruno", 5.5f, 1, 1.0f, Outcome::Settles},
                    Correction{"vento", 7.0f, -1, 1.6f, Outcome::Over}, Correction{"bruno", 5.5f, 1, 1.6f, Outcome::Over},
                    Correction{"vento", 7.0f, 1, 2.2f, Outcome::Over}, Correction{"vento", 4.5f, 1, 2.2f, Outcome::Over}),
    [](const testing::TestParamInfo<Correction>& info) {
        const Correction& c = info.param;
        return fmt::format("{}{}At{:.0f}kmh{}ms{}", c.Car, c.Side > 0 ? "Right" : "Left", c.Pace * 3.6f,
                           static_cast<int>(c.Hold * 1000.0f), MeantNames[static_cast<size_t>(c.Meant)]);
    });
}
}
