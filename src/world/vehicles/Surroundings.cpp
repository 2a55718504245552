/*
 * Gives vehicles what they need from the world around them: where to respawn, the nearest road,
 * and room among traffic and parked cars. Navigation, traffic and the engine are looked up on each
 * call, and where one is absent the answer is empty or the step is skipped.
 */
#include "world/vehicles/Surroundings.h"

#include "platform/base/Global.h"
#include "world/engine/GameEngine.h"
#include "world/engine/location/DynamicMapLoader.h"
#include "world/engine/placeholders/FreezingObject.h"
#include "world/navigation/NavigationSystem.h"
#include "world/traffic/TrafficManager.h"

namespace Autoryn::World
{
namespace
{
constexpr float RespawnHeight = 0.2f;

Global<std::vector<Handle<Transform>>> respawnPositions;

std::optional<VehiclePose> NearestRespawnPoint(const Vector3& position)
{
    std::optional<VehiclePose> nearest;
    // Handles that have gone empty are skipped, so entries may stay in the list after their points
    // are destroyed. Of two equally near points the first wins.
    for (const Handle<Transform>& point : *respawnPositions)
        if (point && (!nearest || SqrMagnitude(point->Position() - position) < SqrMagnitude(nearest->Position - position)))
            nearest = {point->Position(), point->Rotation()};
    return nearest;
}
}

bool Surroundings::Exist()
{
    return static_cast<bool>(GameEngine::Instance());
}

std::vector<Handle<Transform>>& Surroundings::RespawnPositions()
{
    return *respawnPositions;
}

std::optional<VehiclePose> Surroundings::PlayerRespawnPose(const Vector3& position)
{
    // A registered point is preferred however far away it is, and is used as it stands, without
    // the added height.
    if (const std::optional<VehiclePose> point = NearestRespawnPoint(position))
        return point;

    const Handle<NavigationSystem> navigation = NavigationSystem::Current();
    const WaypointLink* link = navigation ? navigation->CurrentPlayerLink() : nullptr;
    if (!link)
        return std::nullopt;
    const Vector3& start = link->First->Position();
    // The share of the straight distance between the link's ends: a projection 3 m from the first
    // end of a 12 m link gives 0.25.
    const float t = Distance(start, navigation->CurrentPlayerProjection()) / Distance(start, link->Second->Position());
    // The vehicle faces along the link at that point, and starts slightly above it.
    return VehiclePose{link->GetPointOnLink(t) + Axis::Up * RespawnHeight, LookRotation(link->GetFirstDerivativeOnLink(t))};
}

std::optional<Vector3> Surroundings::NearestRoadPoint(const Vector3& position)
{
    const Handle<NavigationSystem> navigation = NavigationSystem::Current();
    return navigation ? std::optional(navigation->GetNearestWaypoint(position)) : std::nullopt;
}

void Surroundings::MakeRoomForPlayer(const SceneObject& vehicle)
{
    if (const Handle<TrafficManager> traffic = TrafficManager::Current())
        traffic->RemoveVehiclesNearPlayer();
    // `Exist` is asked first because the engine's handle is used right after it.
    const Handle<DynamicMapLoader> loader = Exist() ? GameEngine::Instance()->GetDynamicMapLoader() : nullptr;
    // Only a vehicle with a `FreezingObject` has the parking places updated; the traffic is
    // cleared either way.
    if (const Handle<FreezingObject> marker = vehicle.GetComponent<FreezingObject>(); marker && loader)
        loader->UpdateParkingPlaces(*marker);
}

void Surroundings::DisableTraffic()
{
    if (const Handle<TrafficManager> traffic = TrafficManager::Current())
        traffic->SetEnabled(false);
}
}
