#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "world/traffic/sensing/StopReason.h"
#include <vector>

namespace Autoryn
{
class RigidBody;
}

namespace Autoryn::World
{
class IVehicle;

namespace CollisionDetectionUtils
{
/// The answer, in metres, when nothing is in range.
constexpr float DefaultDistance = 8.0f;

/// To the nearest solid thing other than the car's own body; 0 when the ray starts inside it.
float GetVehicleDistance(const Ray& ray, float length, const RigidBody* self = nullptr);
/// To the nearest signal that tells this car to stop.
float GetTrafficLightDistance(const IVehicle& vehicle, const Ray& ray, float length);
}

/// A node of a tree of rays. It keeps nothing about its parent, so it may hang in several places.
class RayConfiguration
{
public:
    virtual ~RayConfiguration() = default;

    /// The nearest hit of all rays.
    virtual float GetDistance(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation) const = 0;
    /// The hit of one ray; they are numbered depth-first.
    virtual float GetDistance(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation, int ray) const = 0;
    /// Lowers the entries for `Vehicle` and `Crossroad`, which must be there.
    virtual void GetDistances(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation,
                              ObstacleDistances& distances) const = 0;
    virtual int RayCount() const = 0;
};

/// One ray, which reaches further the faster the car goes.
class SimpleRayConfiguration final : public RayConfiguration
{
public:
    static constexpr float NormalSpeed = 3.0f; // The m/s at which it has its own length
    static constexpr float MinimalLengthFactor = 0.5f;

    SimpleRayConfiguration(const Vector3& direction, float length) : _rayDirection(direction), _rayLength(length) {}

    float GetDistance(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation) const override;
    float GetDistance(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation, int ray) const override;
    void GetDistances(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation,
                      ObstacleDistances& distances) const override;
    int RayCount() const override { return 1; }

private:
    float Reach(const IVehicle& vehicle) const;

    Vector3 _rayDirection;
    float _rayLength;
};

/// A group of rays that are turned, moved and switched together.
class CompositeRayConfiguration final : public RayConfiguration
{
public:
    explicit CompositeRayConfiguration(std::vector<Ref<RayConfiguration>> children, const Vector3& shift = {},
                                       const Quaternion& rotation = {})
        : Children(std::move(children)), Shift(shift), Rotation(rotation)
    {
    }

    float GetDistance(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation) const override;
    float GetDistance(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation, int ray) const override;
    void GetDistances(const IVehicle& vehicle, const Vector3& start, const Quaternion& rotation,
                      ObstacleDistances& distances) const override;
    int RayCount() const override;

    std::vector<Ref<RayConfiguration>> Children;
    Vector3 Shift; // Both in the parent's frame
    Quaternion Rotation;
    bool Enabled = true;
};
}
