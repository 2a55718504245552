/*
 * Turns a tree of ray nodes into casts against colliders and keeps the nearest distance. Each
 * group hands its children a start and a rotation that already contain its own, down to a simple
 * ray, which does the casting. No answer exceeds `DefaultDistance`, so a miss cannot hide a hit
 * when the minimum is taken. A disabled group gives no hits and counts no rays, which keeps the
 * numbering and `RayCount` in step.
 */
#include "world/traffic/sensing/RayConfiguration.h"

#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "world/engine/Layers.h"
#include "world/traffic/Crossroad.h"
#include "world/vehicles/IVehicle.h"

#include <array>
#include <span>

namespace Autoryn::World
{
using namespace CollisionDetectionUtils;

float CollisionDetectionUtils::GetVehicleDistance(const Ray& ray, float length, const RigidBody* self)
{
    // A ray misses what it starts inside, and the rays start a little ahead of the bumper: a car that stood nose to tail
    // with another would find nothing there and drive into it. So each ray starts further back, inside the car's own body,
    // whose colliders it passes by, and what it finds behind its own start lies at 0.
    constexpr float startBehind = 0.5f;
    // One buffer serves all calls, so casts must not overlap. It has room for ten hits.
    static std::array<RayHit, 10> hits;
    const Ray fromInside(ray.Origin - ray.Direction * startBehind, ray.Direction);
    // The cap comes before the extra half metre: a length of 12 casts 8.5 m, and a hit at its very
    // end still reads 8.
    const int count = Physics::Raycast(fromInside, hits, std::min(length, DefaultDistance) + startBehind,
                                       Layers::Get().LayerMaskGroundOrDefaultOrVehicleOrTrafficOrCharacterOrRagdoll);
    float nearest = DefaultDistance;
    // Every hit is looked at, since the car's own body may be among them. A hit at 2.5 reads 2,
    // one at 0.3 reads 0. Without `self` nothing is left out.
    for (const RayHit& hit : std::span(hits).first(count))
        if (!self || !hit.Target || hit.Target->AttachedBody().Get() != self)
            nearest = std::min(nearest, std::max(hit.Distance - startBehind, 0.0f));
    return nearest;
}

float CollisionDetectionUtils::GetTrafficLightDistance(const IVehicle& vehicle, const Ray& ray, float length)
{
    // The square of about 14 m, compared with a squared distance to spare a root for each light.
    constexpr float squaredRange = 200.0f;
    const Transform& car = vehicle.GetTransform();
    float best = DefaultDistance;
    for (const Handle<TrafficLight>& light : TrafficLight::TrafficLights())
    {
        const Handle<Collider>& zone = light->TrafficLightCollider;
        // Any state but green counts as a stop. These cheap tests spare the cast for most lights
        // that do not matter.
        if (!zone || light->State() == TrafficLightState::Green ||
            SqrMagnitude(zone->GetTransform().Position() - car.Position()) > squaredRange)
            continue;
        if (const auto hit = zone->Raycast(ray, length); hit && light->WillCollideByAngle(car.EulerAngles()))
            best = std::min(best, hit->Distance);
    }
    return best;
}

float SimpleRayConfiguration::GetDistance(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation) const
{
    return GetVehicleDistance(Ray(start, rotation * _rayDirection), Reach(vehicle), vehicle.VehiclePhysics()->Rigidbody().Get());
}

float SimpleRayConfiguration::GetDistance(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation, int) const
{
    // The number needs no look: the groups above have already brought it down to this single ray.
    return GetDistance(vehicle, start, rotation);
}

void SimpleRayConfiguration::GetDistances(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation,
                                          ObstacleDistances& distances) const
{
    // `at` throws if the entry is missing. Taking the minimum keeps a nearer distance that is
    // already there.
    float& toVehicle = distances.at(StopReason::Vehicle);
    float& toLight = distances.at(StopReason::Crossroad);
    toVehicle = std::min(toVehicle, GetDistance(vehicle, start, rotation));
    toLight = std::min(toLight, GetTrafficLightDistance(vehicle, Ray(start, rotation * _rayDirection), Reach(vehicle)));
}

float SimpleRayConfiguration::Reach(const IVehicle& vehicle) const
{
    // A 6 m ray reaches 12 m at 6 m/s, and 3 m at 1.5 m/s or less, also when standing or
    // reversing. The cast for vehicles is still capped afterwards.
    return _rayLength * std::max(vehicle.GetDirSpeed() / NormalSpeed, MinimalLengthFactor);
}

float CompositeRayConfiguration::GetDistance(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation) const
{
    // The shift is turned by the parent's rotation only; the group's own rotation turns its
    // children about the shifted start.
    float nearest = DefaultDistance;
    if (Enabled)
        for (const Ref<RayConfiguration>& child : Children)
            nearest = std::min(nearest, child->GetDistance(vehicle, start + rotation * Shift, rotation * Rotation));
    return nearest;
}

float CompositeRayConfiguration::GetDistance(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation,
                                             int ray) const
{
    if (Enabled)
        for (const Ref<RayConfiguration>& child : Children)
        {
            // With children of 3, 2 and 3 rays, number 4 passes the first, becomes 1, and is the
            // second ray of the middle child. A disabled child counts 0 and is passed over.
            const int count = child->RayCount();
            if (ray < count)
                return child->GetDistance(vehicle, start + rotation * Shift, rotation * Rotation, ray);
            ray -= count;
        }
    return DefaultDistance;
}

void CompositeRayConfiguration::GetDistances(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation,
                                             ObstacleDistances& distances) const
{
    if (Enabled)
        for (const Ref<RayConfiguration>& child : Children)
            child->GetDistances(vehicle, start + rotation * Shift, rotation * Rotation, distances);
}

// The result changes with `Enabled` anywhere below, so a ray number kept from before a switch must
// be brought back into range.
int CompositeRayConfiguration::RayCount() const
{
    int count = 0;
    if (Enabled)
        for (const Ref<RayConfiguration>& child : Children)
            count += child->RayCount();
    return count;
}
}
