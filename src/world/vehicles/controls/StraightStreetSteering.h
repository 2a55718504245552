#pragma once

#include "world/vehicles/IVehicle.h"

namespace Autoryn::World
{
/// How the arrow keys steer a car along a straight street at town pace. A key bites deep there, as a driver needs it to at
/// a corner, and a correction of a few tenths of a second left a car 8 to 44 degrees off its lane; the Up held on after it
/// carried the car over into the next lane. Here a press of an arrow comes in gently over its first 0.8 s, and once it is
/// let go of the keys bring the car round along its street, as a driver's hands let the wheel come back. A press held
/// longer turns the car as before, and is left as it ends; so is anything near a junction or a car park, at a walk or
/// when a finger steers.
class StraightStreetSteering
{
public:
    static constexpr float SpeedLeast = 3.0f;        // Metres per second forwards; slower, a car is manoeuvred
    static constexpr float SpeedMost = 17.0f;        // Faster, the street is left to the driver
    static constexpr float RoadReach = 7.0f;         // Metres from the road's middle; a parking strip's middle is 4.6 m off
    static constexpr float CornerReach = 16.0f;      // Metres to the nearest junction, bend or way off the road
    static constexpr float CornerLookSeconds = 2.0f; // Of driving on, from where a corner is also looked for
    static constexpr float CornerBend = 20.0f;       // Degrees that a road turns at a waypoint for it to count as a bend
    // A press turns the car at most this many degrees a second for its first PressSoftSeconds, and then ever faster, so that
    // one held PressFullSeconds turns the car as it would anywhere.
    static constexpr float PressSoftTurnRate = 8.0f;
    static constexpr float PressFullTurnRate = 60.0f;
    static constexpr float PressSoftSeconds = 0.8f;
    static constexpr float PressFullSeconds = 1.6f;
    static constexpr float ShortPress = 1.0f;       // Seconds; a press let go of sooner was a correction
    static constexpr float SettleAngleMost = 20.0f; // Degrees off the street beyond which a car is left as it points
    static constexpr float SettleAlways = 4.0f;     // Degrees off within which a car is brought round after any press
    static constexpr float SettleSeconds = 0.2f;    // Of the heading left to go, the time to take it away
    static constexpr float SettleSteerMost = 0.3f;  // Of full lock

    /// The steering to give `vehicle` for the controls' `steer`, with the arrow pressed (-1, 0 or 1) and whether a finger
    /// or a parking hold has the car. Called once a frame.
    float Steer(float steer, const IVehicle& vehicle, float arrow, bool leftAlone);

private:
    /// The direction of the street's straight stretch that the car drives along; none elsewhere.
    std::optional<Vector3> StraightAhead(const IVehicle& vehicle) const;
    /// The steering that turns the car towards `way` at the rate SettleSeconds gives.
    static float SteerTowards(const IVehicle& vehicle, const Vector3& way);
    /// The share of full lock that turns the car at this rate, as far as the car's grip lets it.
    static float SteerForTurnRate(const IVehicle& vehicle, float degreesPerSecond);

    float _arrow = 0.0f;
    float _pressSeconds = 0.0f;
    float _lastPressSeconds = Infinity; // Of the press last let go of
    bool _keysSteer = false;            // The arrows steered last, rather than a finger
};
}
