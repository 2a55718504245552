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
            _pressFreed = false;
        }
        _pressSeconds += delta;
    }
    else if (_arrow == 0.0f && std::abs(steer) > Unsteered)
    {
        _keysSteer = false; // A finger or the tilt steers
    }
    _arrow = arrow;
    if (leftAlone)
    {
        _keysSteer = _keysSteer && arrow != 0.0f;
        return steer;
    }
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
    if (Angle(heading, *street) > SettleAngleMost)
        return steer;
    return SteerTowards(vehicle, *street);
}

bool StraightStreetSteering::IsAtTownPace(const IVehiclePhysics& physics)
{
    const float speed = physics.GetDirSpeed();
    return speed >= SpeedLeast && speed <= SpeedMost && !physics.Handbrake();
}

std::optional<Vector3> StraightStreetSteering::StraightAhead(const IVehicle& vehicle) const
{
    const IVehiclePhysics& physics = *vehicle.VehiclePhysics();
    const float speed = physics.GetDirSpeed();
    const Handle<NavigationSystem> navigation = NavigationSystem::Current();
    if (!navigation || !IsAtTownPace(physics))
        return std::nullopt;
    const Vector3 position = physics.GetTransform().Position();
    const std::optional<RoadNearby> road = navigation->RoadNear(position, physics.GetTransform().Forward(), RoadReach);
    // A corner counts from where the car will be a little later, so that a turn begun at speed short of it is its own.
    const Vector3 ahead = position + WithY(physics.GetTransform().Forward(), 0.0f) * speed * CornerLookSeconds;
    if (!road || navigation->CornerNear(position, CornerReach, CornerBend) ||
        navigation->CornerNear(ahead, CornerReach, CornerBend) || IsObstacleAhead(physics, road->Direction))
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

float StraightStreetSteering::SteerTowards(const IVehicle& vehicle, const Vector3& way)
{
    const Vector3 heading = Normalized(WithY(vehicle.VehiclePhysics()->GetTransform().Forward(), 0.0f));
    // Positive when the street runs to the right of the car, which a positive steering turns it towards.
    const float off = SignedAngle(heading, way, Axis::Up);
    return Clamp(SteerForTurnRate(vehicle, off / SettleSeconds), -SettleSteerMost, SettleSteerMost);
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
