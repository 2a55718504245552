/*
 * Judges the room at a spawn point with two spheres set along the lane, one towards either end of
 * the car to come. `ReadyForSpawn` tests the freezing markers first and asks physics last, so
 * `Blocked` keeps its old value when an earlier test fails.
 */
#include "world/traffic/SpawnPlace.h"

#include "platform/base/Describe.h"
#include "world/engine/Layers.h"
#include "world/engine/ResourceManager.h"
#include "world/engine/placeholders/FreezingObject.h"
#include "world/traffic/VehiclePrefabInfo.h"

namespace Autoryn::World
{
BodyProbe::BodyProbe(const Vector3& center, const Vector3& direction, float length, float width) : Radius(width / 1.5f)
{
    // A car 4.5 m long and 1.8 m wide gets spheres of radius 1.2 m, 2.1 m from its centre, which
    // reach 3.3 m either way.
    const Vector3 offset = Normalized(direction) * (length / 1.5f - width * 0.5f);
    Centers = {center + offset, center - offset};
}

bool BodyProbe::Touches(QueryTriggers triggers) const
{
    const LayerMask layers = Layers::Get().LayerMaskNotTriggers & ~Layers::Get().LayerMaskGroundOrDefault;
    return std::ranges::any_of(Centers,
                               [&](const Vector3& center) { return Physics::CheckSphere(center, Radius, layers, triggers); });
}

bool BodyProbe::IsCloseTo(const FreezingObject& marker) const
{
    const Transform& place = marker.GetTransform();
    const bool hasBox = SqrMagnitude(marker.Bounds.Size()) > 0.0f;
    // The box is in the marker's own space, so the centre is brought there first. A marker with an
    // empty box counts as a sphere.
    return std::ranges::any_of(Centers, [&](const Vector3& center) {
        return hasBox ? marker.Bounds.SqrDistance(place.InverseTransformPoint(center)) < Square(Radius)
                      : SqrMagnitude(center - place.Position()) < Square(marker.Radius + Radius);
    });
}

AUTORYN_REGISTER(SpawnPlace, Component);

bool SpawnPlace::ReadyForSpawn()
{
    return SpawningVehicle && Point.Link && !CollidedWithAnyFreezingObjects() && !CollidedWithAnyColliders();
}

bool SpawnPlace::CollidedWithAnyColliders()
{
    Blocked = Probe().Touches(QueryTriggers::Hit);
    return Blocked;
}

bool SpawnPlace::CollidedWithAnyFreezingObjects() const
{
    return std::ranges::any_of(FreezingObject::FreezingObjects(), [probe = Probe()](const Handle<FreezingObject>& marker) {
        return marker && probe.IsCloseTo(*marker);
    });
}

BodyProbe SpawnPlace::Probe() const
{
    // Needs both a template and a link, which `ReadyForSpawn` checks beforehand.
    const VehicleResourceLink& car = *SpawningVehicle->Vehicle;
    return {Point.Position() + Axis::Up * (2.0f * car.WheelRadius + 0.2f), Point.Direction(), car.Length, car.Width};
}

void SpawnPlace::Reset()
{
    SpawningVehicle = nullptr;
    Point = {};
}
}
