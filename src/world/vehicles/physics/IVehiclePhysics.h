#pragma once

#include "economy/garage/VehicleKind.h"
#include "platform/base/Event.h"
#include "platform/physics/RigidBody.h"
#include "world/vehicles/physics/Wheel.h"

#include <unordered_set>

namespace Autoryn
{
class Renderer;
}

namespace Autoryn::World
{
class IVehiclePhysics;

struct VehiclePose
{
    Vector3 Position;
    Quaternion Rotation;
};

/// The part that a vehicle shows while no upgrade of that type is installed.
struct DefaultBodyUpgrade
{
    AUTORYN_REFLECTED(DefaultBodyUpgrade);

    Economy::UpgradeType UpgradeType = Economy::UpgradeType::None;
    Handle<SceneObject> Upgrade;
};

/// A link in a chain of trailers. A vehicle that has been destroyed counts as absent.
class ITrailerHolder : public virtual Object
{
public:
    virtual bool IsTractor() const = 0;
    virtual Handle<IVehiclePhysics> AttachedTrailer() const = 0;
    /// Couples this vehicle to the end of the tractor's chain; without a tractor, to the player's.
    virtual void AttachToTractor(Handle<IVehiclePhysics> tractor, bool keepRotation, bool breakable) = 0;
    virtual void DetachFromTractor() = 0;
};

/// The component that moves a car, a trailer, a container or a walking character. Speeds are in m/s.
class IVehiclePhysics : public Component, public ITrailerHolder
{
public:
    Event<Handle<IVehiclePhysics>> TrailerAttached; // With the tractor
    Event<Handle<IVehiclePhysics>> TrailerDetached;
    Event<Handle<IVehiclePhysics>, Handle<IVehiclePhysics>> JointBroken; // With this trailer and its former tractor

    // A value that the models cannot work with is refused.
    virtual float Mass() const = 0;
    virtual void SetMass(float mass) = 0;
    virtual float MaxSpeed() const = 0;
    virtual void SetMaxSpeed(float speed) = 0;
    virtual float EnginePower() const = 0;
    virtual void SetEnginePower(float power) = 0;
    virtual float BaseMaxSteerAngle() const = 0;
    virtual void SetBaseMaxSteerAngle(float degrees) = 0;

    // Steering and throttle run from -1 to 1.
    virtual void Steer(float steerValue) = 0;
    virtual void Accelerate(float accelerateValue) = 0;
    virtual float GetSteer() const = 0;
    virtual float GetAcceleration() const = 0;
    /// While they are off, `Accelerate` is ignored and the vehicle keeps its last throttle.
    virtual bool AutoBreaks() const = 0;
    virtual void SetAutoBreaks(bool on) = 0;
    virtual bool Handbrake() const = 0;
    virtual void SetHandbrake(bool pulled) = 0;
    /// Only walking characters heed it.
    virtual void SetAccelerationAndDestination(float acceleration, const Vector3& destination) = 0;

    virtual const Handle<RigidBody>& Rigidbody() const = 0;
    virtual void Activate() = 0;
    /// Makes the body kinematic.
    virtual void Deactivate() = 0;
    virtual Vector3 GetDirection() const = 0;
    virtual Vector3 GetSpeed() const = 0;
    /// Positive forwards.
    virtual float GetDirSpeed() const = 0;

    virtual Bounds LocalBounds() const = 0;
    /// The body renderer's box in the world.
    virtual Bounds GetBounds() const = 0;
    virtual float Length() const = 0;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    virtual float LengthWithTrailers() const = 0;

    /// Also true for a container.
    virtual bool IsAttachedAsTrailer() const = 0;
    virtual Handle<IVehiclePhysics> AttachedAsTrailerTo() const = 0;
    virtual void SetAttachedAsTrailerTo(Handle<IVehiclePhysics> tractor) = 0;
    virtual void SetAttachedTrailer(Handle<IVehiclePhysics> trailer) = 0;
    virtual Handle<IVehiclePhysics> AttachedContainer() const = 0;
    virtual void SetAttachedContainer(Handle<IVehiclePhysics> container) = 0;
    /// The pose at which this vehicle's attach point meets the tractor's trailer point.
    virtual VehiclePose GetTrailerAttachedPositionAndRotation(const IVehiclePhysics& tractor, bool keepRotation) const = 0;

    virtual float WheelRadius() const = 0;
    virtual void InitWheels() = 0;
    /// Hangs every wheel that far below its mount point.
    virtual void ResetWheelsPositions(float shiftValue) = 0;
    /// Moves the vehicle up or down until it stands on the ground, if there is ground near.
    virtual void PlaceOnGround() = 0;
    virtual Vector3 GetLowestPoint() const = 0;

    bool IsAnyWheelInDrift() const { return std::ranges::any_of(Wheels, &Wheel::InDrift); }

    // From the template; see docs/vehicles.md.
    std::vector<Wheel> Wheels;
    Handle<SceneObject> WheelsRoot;
    Handle<Renderer> BodyRenderer;
    std::vector<Handle<Collider>> BodyColliders;
    std::vector<DefaultBodyUpgrade> DefaultUpgrades;
    Handle<Transform> AttachPoint; // Its own coupling point as a trailer or container
    Handle<Transform> AttachTrailerPoint;
    Handle<Transform> AttachContainerPoint;

    std::unordered_set<Handle<Collider>> IgnoreDamageColliders;
};
}
