#include "world/vehicles/Surroundings.h"

namespace Autoryn::World
{
bool Surroundings::Exist()
{
    return false;
}

std::optional<VehiclePose> Surroundings::PlayerRespawnPose(const Vector3&)
{
    return std::nullopt;
}

std::optional<Vector3> Surroundings::NearestRoadPoint(const Vector3&)
{
    return std::nullopt;
}

void Surroundings::MakeRoomForPlayer(const SceneObject&) {}

void Surroundings::DisableTraffic() {}
}
