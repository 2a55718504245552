#include "world/vehicles/controls/StraightStreetSteering.h"

#include "platform/physics/Physics.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/Layers.h"
#include "world/navigation/NavigationSystem.h"
#include "world/vehicles/physics/WheeledVehiclePhysics.h"

namespace Autoryn::World
{
namespace
{
constexpr float WheelbaseShare = 0.6f; // Of the car's length
constexpr float Unsteered = 0.01f;
constexpr float ObstacleProbeHeight = 0.5f; // Metres above the bottom of the car's body: a kerb is lower
constexpr float ProbeStartAhead = 0.2f;     // Metres past the front, clear of the car's own body
}

float StraightStreetSteering::Steer(float steer, const IVehicle& vehicle, float arrow, bool leftAlone)
{
    const float delta = FrameTime::Delta();
    const IVehiclePhysics& physics = *vehicle.VehiclePhysics();
    if (arrow != 0.0f)
    {
        _keysSteer = true;
        if (arrow != _arrow)
        {
            _pressSeconds = 0.0f;
            _pressBegunSlow = physics.GetDirSpeed() <= PressSpeedMost;
            _pressStreet.reset();
            // Begun with a corner ahead, a press may be the turn into it, and is the keys' own to its end.
            _pressFreed = IsCornerAhead(physics);
            _settleSeconds.reset();
        }
        _pressSeconds += delta;
    }
    else if (_arrow == 0.0f && std::abs(steer) > Unsteered)
    {
        _keysSteer = false; // A finger or the tilt steers
    }
    _arrow = arrow;
    // The keys that steered before a finger or the parking holds took the car over take it up again after them, as after a
    // turn from a crawl at a junction.
    if (leftAlone)
        return steer;
    if (!_keysSteer || !_pressBegunSlow)
        return steer;
    if (arrow != 0.0f)
    {
        // Once a press is eased in along a street it stays so while it is held, as a turn that lost it halfway would
        // bite all at once. Only something that comes into the car's way, or a pace out of town, frees the keys.
        if (_pressFreed)
            return steer;
        if (!_pressStreet)
            _pressStreet = StraightAhead(vehicle);
        if (!_pressStreet)
            return steer;
        if (!IsAtTownPace(physics) || IsObstacleAhead(physics, *_pressStreet))
        {
            _pressFreed = true;
            return steer;
        }
        const float rate = PressSoftTurnRate + PressTurnRateGrowth * std::max(0.0f, _pressSeconds - PressSoftSeconds);
        const float most = SteerForTurnRate(vehicle, rate);
        return Clamp(steer, -most, most);
    }

    const std::optional<Vector3> street = StraightAhead(vehicle);
    if (!street)
        return steer;
    const Vector3 heading = Normalized(WithY(physics.GetTransform().Forward(), 0.0f));
    // Positive when the car points to the right of the street.
    const float off = SignedAngle(*street, heading, Axis::Up);
    if (std::abs(off) > SettleAngleMost)
        return steer;
    // How slowly the car is brought round is settled where it is let go of, along that street.
    if (!_settleSeconds || !_settleStreet || Angle(*_settleStreet, *street) > SettleStreetTurn)
    {
        _settleSeconds = SettleSecondsFor(off);
        _settleStreet = street;
    }
    return SteerTowards(vehicle, *street, *_settleSeconds);
}

float StraightStreetSteering::SettleSecondsFor(float off)
{
    return Lerp(SettleSeconds, SettleSecondsMost, InverseLerp(SettleAngleSoon, SettleAngleMost, std::abs(off)));
}

bool StraightStreetSteering::IsCornerAhead(const IVehiclePhysics& physics)
{
    const Handle<NavigationSystem> navigation = NavigationSystem::Current();
    if (!navigation)
        return false;
    const Vector3 position = physics.GetTransform().Position();
    const Vector3 heading = Normalized(WithY(physics.GetTransform().Forward(), 0.0f));
    // A corner counts from where the car will be a little later, so that a turn begun at speed short of it is its own.
    const float later = std::max(physics.GetDirSpeed(), 0.0f) * CornerLookSeconds;
    return navigation->CornerNear(position, CornerReach, CornerBend, heading, CornerPassed) ||
           navigation->CornerNear(position + heading * later, CornerReach, CornerBend, heading, CornerPassed + later);
}

bool StraightStreetSteering::IsAtTownPace(const IVehiclePhysics& physics)
{
    const float speed = physics.GetDirSpeed();
    return speed >= SpeedLeast && speed <= SpeedMost && !physics.Handbrake();
}

std::optional<Vector3> StraightStreetSteering::StraightAhead(const IVehicle& vehicle) const
{
    const IVehiclePhysics& physics = *vehicle.VehiclePhysics();
    const Handle<NavigationSystem> navigation = NavigationSystem::Current();
    if (!navigation || !IsAtTownPace(physics))
        return std::nullopt;
    const std::optional<RoadNearby> road =
        navigation->RoadNear(physics.GetTransform().Position(), physics.GetTransform().Forward(), RoadReach);
    if (!road || IsCornerAhead(physics) || IsObstacleAhead(physics, road->Direction))
        return std::nullopt;
    return road->Direction;
}

// Three rays along the street, from the middle and the corners of the car's front, at a height that passes over a kerb.
bool StraightStreetSteering::IsObstacleAhead(const IVehiclePhysics& physics, const Vector3& street)
{
    const Layers& layers = Layers::Get();
    static const LayerMask obstacles = LayerMask::Of(layers.LayerDefault) | LayerMask::Of(layers.LayerVehicles) |
                                       LayerMask::Of(layers.LayerTrafficVehicles) | LayerMask::Of(layers.LayerCharacter);
    const Transform& body = physics.GetTransform();
    const Bounds bounds = physics.LocalBounds();
    const Vector3 way = Normalized(WithY(street, 0.0f));
    const float reach = std::max(ObstacleLookLeast, physics.GetDirSpeed() * ObstacleLookSeconds);
    for (const float side : {-1.0f, 0.0f, 1.0f})
    {
        const Vector3 local{bounds.Center.x + side * bounds.Extents.x, bounds.Min().y + ObstacleProbeHeight,
                            bounds.Max().z + ProbeStartAhead};
        if (Physics::Raycast(Ray(body.TransformPoint(local), way), reach, obstacles))
            return true;
    }
    return false;
}

float StraightStreetSteering::SteerTowards(const IVehicle& vehicle, const Vector3& way, float seconds)
{
    const Vector3 heading = Normalized(WithY(vehicle.VehiclePhysics()->GetTransform().Forward(), 0.0f));
    // Positive when the street runs to the right of the car, which a positive steering turns it towards.
    const float off = SignedAngle(heading, way, Axis::Up);
    return Clamp(SteerForTurnRate(vehicle, off / seconds), -SettleSteerMost, SettleSteerMost);
}

float StraightStreetSteering::SteerForTurnRate(const IVehicle& vehicle, float degreesPerSecond)
{
    const IVehiclePhysics& physics = *vehicle.VehiclePhysics();
    const float speed = std::max(physics.GetDirSpeed(), SpeedLeast);
    const float wheel =
        std::atan(degreesPerSecond * DegreesToRadians * WheelbaseShare * physics.Length() / speed) * RadiansToDegrees;
    const auto* wheeled = dynamic_cast<const WheeledVehiclePhysics*>(&physics);
    const float lock = wheeled ? wheeled->GetEffectiveWheelAngle(physics.BaseMaxSteerAngle()) : physics.BaseMaxSteerAngle();
    return lock > 0.0f ? wheel / lock : 0.0f;
}
}
