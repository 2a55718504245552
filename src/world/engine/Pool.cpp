/*
 * Keeps one vehicle for each link and reuses it, creating new ones up to a fixed limit.
 * Deactivated vehicles stay in the list, parked far below the world, until Activate is called with
 * their link again.
 */
#include "world/engine/Pool.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "world/engine/ResourceManager.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/effects/EffectSpawners.h"

namespace Autoryn::World
{
namespace
{
constexpr float ParkingHeight = -10000.0f;
}

AUTORYN_REGISTER(Pool, Component);

Handle<Vehicle> Pool::Activate(const Handle<VehicleResourceLink>& link, const Vector3& position, const Quaternion& rotation,
                               ParentLink parent, bool* isInstantiated)
{
    // Destroyed vehicles go first, so that they neither fill the limit nor get reused.
    std::erase_if(_poolObject, [](const PoolItem& item) { return !item.Vehicle; });
    const auto known = std::ranges::find(_poolObject, link, &PoolItem::Parent);
    const bool isNew = known == _poolObject.end();
    const bool isFull = std::ssize(_poolObject) >= MaxNumberOfObjectToCreate;
    // Written before the early return, so the caller also gets false when the pool is full.
    if (isInstantiated)
        *isInstantiated = isNew && !isFull;
    if (isNew && isFull)
        return nullptr;

    Handle<Vehicle> vehicle;
    if (isNew)
    {
        const Handle<SceneObject> copy = ResourceManager::Instantiate(&link->GetObject(), position, rotation, parent);
        vehicle = copy->GetComponent<Vehicle>();
        if (!vehicle)
        {
            // The copy is not in the list yet, so it would otherwise be left behind in the scene.
            copy->Destroy();
            Fail("{} does not lead to a vehicle", link->GetObject().Path());
        }
        _poolObject.push_back({vehicle, link});
        copy->SetActive(true);
    }
    else
    {
        vehicle = known->Vehicle;
        vehicle->GetTransform().SetParent(parent);
    }
    vehicle->MoveTO(position, rotation);
    vehicle->VehiclePhysics()->Activate();
    return vehicle;
}

void Pool::DeActivate(IVehicle& vehicle) const
{
    if (const auto spawner = vehicle.EffectsSpawner())
        spawner->DisableEffects();
    if (const auto spawner = vehicle.EffectsVehicleWheelsSpawner())
        spawner->DisableEffects();
    vehicle.VehiclePhysics()->Deactivate();
    // Just the height changes; MoveTO sets the full position on the next activation.
    vehicle.GetTransform().SetPosition(WithY(vehicle.GetTransform().Position(), ParkingHeight));
}
}
