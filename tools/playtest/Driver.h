#pragma once

#include "platform/base/Ref.h"
#include "playtest/ManoeuvrePlanner.h"
#include "playtest/Session.h"
#include <unordered_map>

namespace Autoryn::World
{
class Vehicle;
}

namespace Autoryn::Playtest
{
/// The hands and eyes of the autopilot: it reads the player's vehicle and its surroundings, and works the arrow keys.
class Driver
{
public:
    /// Thrown when the drive is over for another reason, such as a dialog.
    struct Interrupted
    {
    };

    explicit Driver(Session& session);
    ~Driver();

    const CarShape& Shape() const { return _shape; }
    /// Of the rear axle.
    Pose GetPose() const;
    /// The pose that puts the middle of the car on this one.
    Pose AxlePoseFor(const Pose& middle) const { return middle.Moved((_shape.Rear - _shape.Front) / 2.0f); }
    float Speed() const; // Negative in reverse

    /// One frame on that circle, making for that speed.
    void Step(float curvature, float speed);
    /// One frame of steering towards a point, ahead or behind.
    void Pursue(Vector2 point, float speed);
    void Stop();
    /// Hard right on the handbrake until the car stands, or is taken away. Returns where its middle got to.
    Vector2 HandbrakeTurn();
    enum class Manoeuvred
    {
        Arrived,
        Strayed, // From the way that was planned
        NoWay,
    };
    /// Plans a way to a goal and drives it.
    Manoeuvred Manoeuvre(const std::vector<ManoeuvreGoal>& goals);
    /// The highest speed of the drive, in m/s. Above the usual pace, the driver is in a hurry: its manoeuvres go faster, and
    /// one that strays from its way goes on at once.
    void SetPace(float pace);
    bool IsHurried() const { return _isHurried; }

    /// Metres that can be driven along the points, forwards or in reverse, before meeting a vehicle or a person, or only
    /// one that is on the move.
    float FreeDistance(std::span<const Vector2> way, bool reverse = false, bool movingOnly = false) const;
    /// Metres to the stop line of a light ahead that is not green.
    std::optional<float> DistanceToRedLight() const;

private:
    bool Follow(std::span<const PathStep> leg);
    bool IsBlocked(Vector2 point);
    /// Whether another vehicle stands against the car's front, or its rear in reverse.
    bool IsTouchingVehicle(float direction) const;

    Session& _session;
    Handle<World::Vehicle> _vehicle;
    CarShape _shape{};
    float _rearAxle = 0.0f; // Along the vehicle's own z
    float _wheelbase = 0.0f;
    float _steerDebt = 0.0f; // A key is either down or up, so it is pulsed to give the wanted angle on average
    double _deadline;
    int _failedPlans = 0;
    float _manoeuvreSpeed; // m/s
    bool _isHurried = false;
    std::unordered_map<uint64_t, bool> _blockedCells;
};
}
