#pragma once

#include "world/vehicles/IVehicle.h"

namespace Autoryn::World
{
/// How the arrow keys steer a car along a straight street at town pace. A key bites deep there, as a driver needs it to at
/// a corner, and a correction of a few tenths of a second left a car 8 to 44 degrees off its lane; the Up held on after it
/// carried the car over into the next lane. Here a press of an arrow turns the car gently for its first 0.4 s, and then ever
/// faster, evenly, until it turns as the car's grip allows. Once the arrow is let go with the car pointing within 18 degrees
/// of its street, the keys bring it round along the street over the next second or so, as a driver's hands let the wheel
/// come back: a tap moves the car over a little, a press of 0.7 to 0.9 s a lane. A car let go of further across is brought
/// round more slowly, the further the slower, so that it moves further over; one past 45 degrees is left as it points. So
/// what a press does grows with it, rather than a press a little longer than one brought round leaving the car askew. A junction
/// or a car park ahead leaves the keys to turn into it; one that the car has passed does not, so that a car let go of a little
/// askew out of a turn is brought along its new street. Left alone too are a walk, a press begun at the pace of a slalom, a car
/// with something in its way along the street, a finger on the controls, and a press that began where a corner lay ahead.
class StraightStreetSteering
{
public:
    static constexpr float SpeedLeast = 3.0f;          // Metres per second forwards; slower, a car is manoeuvred
    static constexpr float SpeedMost = 17.0f;          // Faster, the street is left to the driver
    static constexpr float PressSpeedMost = 12.0f;     // A press begun faster, as between the gates of a slalom, is left alone
    static constexpr float RoadReach = 7.0f;           // Metres from the road's middle; a parking strip's middle is 4.6 m off
    static constexpr float CornerReach = 16.0f;        // Metres to the nearest junction, bend or way off the road
    static constexpr float CornerLookSeconds = 2.0f;   // Of driving on, from where a corner is also looked for
    static constexpr float CornerBend = 20.0f;         // Degrees that a road turns at a waypoint for it to count as a bend
    static constexpr float CornerPassed = 3.0f;        // Metres behind the car's middle beyond which a corner is passed
    static constexpr float ObstacleLookSeconds = 2.0f; // Of driving on, within which something in the way is looked for
    static constexpr float ObstacleLookLeast = 10.0f;  // Metres ahead of the car's front, however slow it goes
    // A press turns the car at most PressSoftTurnRate degrees a second for its first PressSoftSeconds; from then on the most
    // it may turn the car grows by PressTurnRateGrowth degrees a second each second, until it is more than the grip allows.
    static constexpr float PressSoftTurnRate = 16.0f;
    static constexpr float PressSoftSeconds = 0.4f;
    static constexpr float PressTurnRateGrowth = 30.0f;
    static constexpr float SettleAngleSoon = 18.0f;  // Degrees off the street within which a car let go of is brought round soon
    static constexpr float SettleAngleMost = 45.0f;  // Beyond which it is left as it points; between, brought round more slowly
    static constexpr float SettleSeconds = 0.8f;     // Of the heading left to go, the time to take it away
    static constexpr float SettleSecondsMost = 2.4f; // The same for a car let go of SettleAngleMost off
    static constexpr float SettleStreetTurn = 5.0f;  // Degrees between streets, past which a car let go of is on another
    static constexpr float SettleSteerMost = 0.3f;   // Of full lock

    /// The steering to give `vehicle` for the controls' `steer`, with the arrow pressed (-1, 0 or 1) and whether a finger
    /// or a parking hold has the car. Called once a frame.
    float Steer(float steer, const IVehicle& vehicle, float arrow, bool leftAlone);

private:
    /// The direction of the street's straight stretch that the car drives along; none elsewhere.
    std::optional<Vector3> StraightAhead(const IVehicle& vehicle) const;
    /// Whether a junction, bend or way off the road lies near the car, or near where it will be shortly, and not behind it.
    static bool IsCornerAhead(const IVehiclePhysics& physics);
    /// The time constant with which a car let go of `off` degrees off its street is brought round along it.
    static float SettleSecondsFor(float off);
    /// Forwards between SpeedLeast and SpeedMost, off the handbrake.
    static bool IsAtTownPace(const IVehiclePhysics& physics);
    /// Whether something stands in the way of the car along `street`, within the distance it covers in ObstacleLookSeconds.
    static bool IsObstacleAhead(const IVehiclePhysics& physics, const Vector3& street);
    /// The steering that turns the car towards `way`, taking away the heading left to go over `seconds`.
    static float SteerTowards(const IVehicle& vehicle, const Vector3& way, float seconds);
    /// The share of full lock that turns the car at this rate, as far as the car's grip lets it.
    static float SteerForTurnRate(const IVehicle& vehicle, float degreesPerSecond);

    float _arrow = 0.0f;
    float _pressSeconds = 0.0f;
    bool _keysSteer = false;              // The arrows steered last, rather than a finger
    bool _pressBegunSlow = false;         // The press, held or last let go of, was begun at a town pace
    std::optional<Vector3> _pressStreet;  // The way of the straight street along which the press held is eased in
    bool _pressFreed = false;             // Something came into the car's way while it was held, or it began at a corner
    std::optional<float> _settleSeconds;  // With which the car let go of is brought round
    std::optional<Vector3> _settleStreet; // Along which
};
}
