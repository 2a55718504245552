#pragma once

#include "world/vehicles/IVehicle.h"

namespace Autoryn::World
{
/// How the arrow keys steer a car along a straight street at town pace. A key bites deep there, as a driver needs it to at
/// a corner, and a correction of a few tenths of a second left a car 8 to 44 degrees off its lane; the Up held on after it
/// carried the car over into the next lane. Here a press of an arrow turns the car gently for its first 0.4 s, and then ever
/// faster, evenly, until it turns as the car's grip allows. Once the arrow is let go with the car pointing within 18 degrees
/// of its street, the keys bring it round along the street over the next second or so, as a driver's hands let the wheel
/// come back: a tap moves the car over a little, a press of 0.7 to 0.9 s a lane. A car pointing further across is left as
/// it points. So is anything near a junction or a car park, at a walk, a press begun at the pace of a slalom, a car with
/// something in its way along the street, and a finger on the controls.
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
    static constexpr float ObstacleLookSeconds = 2.0f; // Of driving on, within which something in the way is looked for
    static constexpr float ObstacleLookLeast = 10.0f;  // Metres ahead of the car's front, however slow it goes
    // A press turns the car at most PressSoftTurnRate degrees a second for its first PressSoftSeconds; from then on the most
    // it may turn the car grows by PressTurnRateGrowth degrees a second each second, until it is more than the grip allows.
    static constexpr float PressSoftTurnRate = 16.0f;
    static constexpr float PressSoftSeconds = 0.4f;
    static constexpr float PressTurnRateGrowth = 30.0f;
    static constexpr float SettleAngleMost = 18.0f; // Degrees off the street beyond which a car let go of is left as it points
    static constexpr float SettleSeconds = 0.8f;    // Of the heading left to go, the time to take it away
    static constexpr float SettleSteerMost = 0.3f;  // Of full lock

    /// The steering to give `vehicle` for the controls' `steer`, with the arrow pressed (-1, 0 or 1) and whether a finger
    /// or a parking hold has the car. Called once a frame.
    float Steer(float steer, const IVehicle& vehicle, float arrow, bool leftAlone);

private:
    /// The direction of the street's straight stretch that the car drives along; none elsewhere.
    std::optional<Vector3> StraightAhead(const IVehicle& vehicle) const;
    /// Forwards between SpeedLeast and SpeedMost, off the handbrake.
    static bool IsAtTownPace(const IVehiclePhysics& physics);
    /// Whether something stands in the way of the car along `street`, within the distance it covers in ObstacleLookSeconds.
    static bool IsObstacleAhead(const IVehiclePhysics& physics, const Vector3& street);
    /// The steering that turns the car towards `way` at the rate SettleSeconds gives.
    static float SteerTowards(const IVehicle& vehicle, const Vector3& way);
    /// The share of full lock that turns the car at this rate, as far as the car's grip lets it.
    static float SteerForTurnRate(const IVehicle& vehicle, float degreesPerSecond);

    float _arrow = 0.0f;
    float _pressSeconds = 0.0f;
    bool _keysSteer = false;             // The arrows steered last, rather than a finger
    bool _pressBegunSlow = false;        // The press, held or last let go of, was begun at a town pace
    std::optional<Vector3> _pressStreet; // The way of the straight street along which the press held is eased in
    bool _pressFreed = false;            // Something came into the car's way while it was held
};
}
