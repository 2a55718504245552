#include "world/vehicles/controls/StraightStreetSteering.h"

#include "platform/scene/FrameTime.h"
#include "world/navigation/NavigationSystem.h"
#include "world/vehicles/physics/WheeledVehiclePhysics.h"

namespace Autoryn::World
{
namespace
{
constexpr float WheelbaseShare = 0.6f; // Of the car's length
constexpr float Unsteered = 0.01f;
}

float StraightStreetSteering::Steer(float steer, const IVehicle& vehicle, float arrow, bool leftAlone)
{
    const float delta = FrameTime::Delta();
    if (arrow != 0.0f)
    {
        _keysSteer = true;
        _pressSeconds = arrow == _arrow ? _pressSeconds + delta : delta;
    }
    else if (_arrow != 0.0f)
    {
        _lastPressSeconds = _pressSeconds;
    }
    else if (std::abs(steer) > Unsteered)
    {
        _keysSteer = false; // A finger or the tilt steers
    }
    _arrow = arrow;
    if (leftAlone)
    {
        _keysSteer = _keysSteer && arrow != 0.0f;
        return steer;
    }
    if (!_keysSteer)
        return steer;
    const std::optional<Vector3> street = StraightAhead(vehicle);
    if (!street)
        return steer;
    if (arrow != 0.0f)
    {
        const float ramp = InverseLerp(PressSoftSeconds, PressFullSeconds, _pressSeconds);
        const float most = SteerForTurnRate(vehicle, Lerp(PressSoftTurnRate, PressFullTurnRate, ramp));
        return Clamp(steer, -most, most);
    }

    const Vector3 heading = Normalized(WithY(vehicle.VehiclePhysics()->GetTransform().Forward(), 0.0f));
    const float off = Angle(heading, *street);
    if (off > SettleAngleMost || (off > SettleAlways && _lastPressSeconds > ShortPress))
        return steer;
    return SteerTowards(vehicle, *street);
}

std::optional<Vector3> StraightStreetSteering::StraightAhead(const IVehicle& vehicle) const
{
    const IVehiclePhysics& physics = *vehicle.VehiclePhysics();
    const float speed = physics.GetDirSpeed();
    const Handle<NavigationSystem> navigation = NavigationSystem::Current();
    if (!navigation || speed < SpeedLeast || speed > SpeedMost || physics.Handbrake())
        return std::nullopt;
    const Vector3 position = physics.GetTransform().Position();
    const std::optional<RoadNearby> road = navigation->RoadNear(position, physics.GetTransform().Forward(), RoadReach);
    // A corner counts from where the car will be a little later, so that a turn begun at speed short of it is its own.
    const Vector3 ahead = position + WithY(physics.GetTransform().Forward(), 0.0f) * speed * CornerLookSeconds;
    if (!road || navigation->CornerNear(position, CornerReach, CornerBend) ||
        navigation->CornerNear(ahead, CornerReach, CornerBend))
        return std::nullopt;
    return road->Direction;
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
