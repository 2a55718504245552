#pragma once

#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "world/traffic/SpawnPoint.h"

namespace Autoryn::World
{
class FreezingObject;

struct VehiclePrefabInfo;

/// Two spheres that stand for a car's body and the room before and behind it.
struct BodyProbe
{
    BodyProbe(const Vector3& center, const Vector3& direction, float length, float width);

    /// Whether either touches anything but the ground, the scenery and the layer of triggers.
    bool Touches(QueryTriggers triggers) const;
    bool IsCloseTo(const FreezingObject& marker) const;

    std::array<Vector3, 2> Centers;
    float Radius;
};

/// Tests whether a spawn point has room for a car that does not exist yet.
class SpawnPlace final : public Component
{
public:
    /// False until both a template and a point have been given.
    bool ReadyForSpawn();
    /// Other cars' prediction boxes count, so that nothing appears just in front of one.
    bool CollidedWithAnyColliders();
    bool CollidedWithAnyFreezingObjects() const;
    BodyProbe Probe() const;
    void Reset();

    VehiclePrefabInfo* SpawningVehicle = nullptr;
    SpawnPoint Point;
    bool Blocked = false; // By a collider, at the last test
};
}
