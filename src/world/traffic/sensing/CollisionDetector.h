#pragma once

#include "world/traffic/sensing/RayConfiguration.h"

namespace Autoryn::World
{
/// A fan of rays from a car's nose that swings with the steering. One ray is cast in each step, in turn.
class CollisionDetector
{
public:
    static constexpr float RaycastHeight = 0.6f;
    static constexpr float SideRaySensitive = 0.15f; // The steering beyond which the ray on that side joins in
    static constexpr float SteerElasticFactor = 1.5f;

    /// Builds the fan. Every ray reads 0 until it has been cast or reset.
    void Inialize(const Handle<IVehicle>& vehicle, float rayLength);
    /// Forgets all hits.
    void Reset();
    void UpdateRayConfiguration(float steer);
    int RayCount() const { return _rayConfiguration ? _rayConfiguration->RayCount() : 0; }

    /// Casts the next ray, and gives the nearest of every ray's latest hit.
    float GetVehicleDistanceFromNextRay();
    /// Casts all rays.
    float GetVehicleDistance() const;
    /// Along one long ray, straight ahead.
    void GetObstacleDistances(ObstacleDistances& distances) const;

private:
    using Group = Ref<CompositeRayConfiguration>;

    Vector3 Origin() const;
    Quaternion Heading() const;

    Handle<IVehicle> _controlledVehicle;
    Vector3 _bodyCenterPoint; // Where the rays start, in the car's frame
    Ref<RayConfiguration> _longRay;
    Group _rayConfiguration;
    Group _leftRayGroup;
    Group _centerRayGroup;
    Group _rightRayGroup;
    Group _leftSideRay;
    Group _rightSideRay;
    std::vector<float> _rayDistances;
    int _nextRay = 0;
};
}
