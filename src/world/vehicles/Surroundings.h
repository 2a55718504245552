#pragma once

#include "world/vehicles/physics/IVehiclePhysics.h"

/// What vehicles and cargo ask of the town around them.
namespace Autoryn::World::Surroundings
{
/// False in a scene without the engine root.
bool Exist();
/// Where the running mission puts a stuck player back. The level logic fills and clears the list.
std::vector<Handle<Transform>>& RespawnPositions();
/// The nearest of the mission's respawn points, or else the player's place on the road. None without roads.
std::optional<VehiclePose> PlayerRespawnPose(const Vector3& position);
std::optional<Vector3> NearestRoadPoint(const Vector3& position);
/// Removes the traffic and the parked cars that the player's vehicle has been put into.
void MakeRoomForPlayer(const SceneObject& vehicle);
void DisableTraffic();
}
