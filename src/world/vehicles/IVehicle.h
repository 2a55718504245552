#pragma once

#include "core/geometry/Vector3g.h"
#include "platform/physics/Collision.h"
#include "world/vehicles/VehicleType.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

namespace Autoryn
{
class AudioClip;
}

namespace Autoryn::World
{
class AbstractUpgrade;
class ParticleEffectsSpawner;
class ParticleEffectsVehicleWheelsSpawner;
class Vehicle;
class VehicleMaterialProperty;

/// A vehicle as controllers, traffic and missions see it.
class IVehicle : public Component
{
public:
    Event<float> TiresBurned; // Seconds of drifting
    Event<> Stuck;            // Without a listener the vehicle restores itself
    Event<Collision> CollisionEntered;
    Event<float> DamageReceived;                           // A share of full health; only on the player's vehicle
    Event<float> SpeedChanged;                             // km/h along the heading, in every physics step
    Event<Core::Vector3g, float, float> DistanceTravelled; // Position, heading and metres since the last report
    Event<Handle<Vehicle>> Moved;                          // After a teleport

    virtual const Handle<IVehiclePhysics>& VehiclePhysics() const = 0;
    virtual const Ref<AudioClip>& EngineSoundClip() const = 0;
    virtual const std::vector<VehicleTypeEnum>& VehicleTypes() const = 0;
    // These three may be none.
    virtual Handle<VehicleMaterialProperty> GetVehicleMaterialProperty() const = 0;
    virtual Handle<ParticleEffectsSpawner> EffectsSpawner() const = 0;
    virtual Handle<ParticleEffectsVehicleWheelsSpawner> EffectsVehicleWheelsSpawner() const = 0;

    // As of the last physics step.
    virtual Vector3 CachedPosition() const = 0;
    virtual Quaternion CachedRotation() const = 0;
    virtual float CachedDirSpeed() const = 0;

    /// Puts the vehicle back on the road, and its trailer behind it.
    virtual void Restore() = 0;
    /// Teleports it and stands it on the ground.
    virtual void MoveTO(const Vector3& position, const Quaternion& rotation) = 0;
    virtual void InstallUpgrade(const Handle<AbstractUpgrade>& upgrade) = 0;

    Vector3 GetSpeed() const { return VehiclePhysics()->GetSpeed(); }
    float GetDirSpeed() const { return VehiclePhysics()->GetDirSpeed(); }
    float GetSteer() const { return VehiclePhysics()->GetSteer(); }
    float GetAcceleration() const { return VehiclePhysics()->GetAcceleration(); }
    void Steer(float steerValue) { VehiclePhysics()->Steer(steerValue); }
    void Accelerate(float accelerateValue) { VehiclePhysics()->Accelerate(accelerateValue); }
    bool AutoBreaks() const { return VehiclePhysics()->AutoBreaks(); }
    void SetAutoBreaks(bool on) { VehiclePhysics()->SetAutoBreaks(on); }
    bool Handbrake() const { return VehiclePhysics()->Handbrake(); }
    void SetHandbrake(bool pulled) { VehiclePhysics()->SetHandbrake(pulled); }
    void SetAccelerationAndDestination(float acceleration, const Vector3& destination)
    {
        VehiclePhysics()->SetAccelerationAndDestination(acceleration, destination);
    }
};
}
