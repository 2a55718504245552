#pragma once

#include "platform/scene/Component.h"
#include <vector>

namespace Autoryn::World
{
class IVehicle;
class Vehicle;
class VehicleResourceLink;

struct PoolItem
{
    Handle<World::Vehicle> Vehicle;
    Handle<VehicleResourceLink> Parent;
};

/// Keeps one vehicle for each link, parked out of sight between uses. It does not know whether a vehicle is in use:
/// asking again for its link moves that same vehicle.
class Pool final : public Component
{
public:
    static constexpr int MaxNumberOfObjectToCreate = 50;

    /// None when the link is new and the pool is full.
    Handle<Vehicle> Activate(const Handle<VehicleResourceLink>& link, const Vector3& position, const Quaternion& rotation,
                             ParentLink parent, bool* isInstantiated = nullptr);
    void DeActivate(IVehicle& vehicle) const;
    /// Forgets the vehicles without destroying them.
    void Clear() { _poolObject.clear(); }

private:
    std::vector<PoolItem> _poolObject;
};
}
