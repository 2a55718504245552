#pragma once

#include "world/vehicles/physics/IVehiclePhysics.h"

namespace Autoryn::World
{
/// What all physics models share: the template's data, the links of a trailer chain and placement on the ground.
/// It refuses every coupling.
class BasicVehiclePhysics : public IVehiclePhysics
{
public:
    AUTORYN_REFLECTED(BasicVehiclePhysics);

    using Wheel = World::Wheel;
    using DefaultBodyUpgrade = World::DefaultBodyUpgrade;

    /// Steering weakens from this speed up to `MaxSpeed`, which must lie above it.
    static constexpr float FullSteeringSpeed = 3.0f;

    float Mass() const override { return _mass; }
    void SetMass(float mass) override;
    float MaxSpeed() const override { return _maxSpeed; }
    void SetMaxSpeed(float speed) override;
    float EnginePower() const override { return _enginePower; }
    void SetEnginePower(float power) override { _enginePower = power; }

    bool Handbrake() const override { return _handbrake; }
    void SetHandbrake(bool pulled) override { _handbrake = pulled; }
    void SetAccelerationAndDestination(float, const Vector3&) override {}

    const Handle<RigidBody>& Rigidbody() const override;
    void Activate() override;
    void Deactivate() override;
    Vector3 GetDirection() const override { return GetTransform().Forward(); }
    Vector3 GetSideDirection() const { return GetTransform().Right(); }
    Vector3 GetSpeed() const override { return Rigidbody()->Velocity(); }
    float GetDirSpeed() const override { return Dot(GetDirection(), GetSpeed()); }

    /// Unless the template gives it, the box of the body colliders and the wheels.
    Bounds LocalBounds() const override;
    Bounds GetBounds() const override;
    float Length() const override { return _length > 0.0f ? _length : LocalBounds().Size().z; }
    float Width() const override { return _width > 0.0f ? _width : LocalBounds().Size().x; }
    float Height() const override { return _height > 0.0f ? _height : LocalBounds().Size().y; }
    float LengthWithTrailers() const override;

    bool IsAttachedAsTrailer() const override { return static_cast<bool>(_attachedAsTrailerTo); }
    Handle<IVehiclePhysics> AttachedAsTrailerTo() const override { return _attachedAsTrailerTo; }
    void SetAttachedAsTrailerTo(Handle<IVehiclePhysics> tractor) override { _attachedAsTrailerTo = std::move(tractor); }
    bool IsTractor() const override { return static_cast<bool>(_attachedTrailer); }
    Handle<IVehiclePhysics> AttachedTrailer() const override { return _attachedTrailer; }
    void SetAttachedTrailer(Handle<IVehiclePhysics> trailer) override;
    Handle<IVehiclePhysics> AttachedContainer() const override { return _attachedContainer; }
    void SetAttachedContainer(Handle<IVehiclePhysics> container) override { _attachedContainer = std::move(container); }

    VehiclePose GetTrailerAttachedPositionAndRotation(const IVehiclePhysics& tractor, bool keepRotation) const override;
    void AttachToTractor(Handle<IVehiclePhysics> tractor, bool keepRotation, bool breakable) override;
    void DetachFromTractor() override;
    /// Seats this vehicle on top of the holder's stack; without a holder, on the player's.
    virtual void AttachContainer(Handle<IVehiclePhysics> holder);
    virtual void DetachContainer();

    float WheelRadius() const override { return Wheels.at(0).Radius; }
    void InitWheels() override;
    virtual void InitIgnoreSelfCollisions() {}
    void ResetWheelsPositions(float shiftValue) override;
    void PlaceOnGround() override;
    Vector3 GetLowestPoint() const override;

    const Handle<Transform>& UpgradesRoot() const { return _upgradesRoot; }

    bool Trailer = false;

protected:
    void OnCreated() override;

    /// How far the wheels hang below their mount points when the vehicle is put down.
    virtual float RestingWheelShift() const { return 0.0f; }
    /// Stores the value if it lies above the limit; otherwise warns and keeps the old one.
    void SetIfAbove(float& field, float value, float limit, std::string_view name) const;
    /// Fills `BodyColliders` when the template lists none.
    void FindBodyColliders();

private:
    mutable Handle<RigidBody> _rigidbody;
    Handle<IVehiclePhysics> _attachedAsTrailerTo;
    Handle<IVehiclePhysics> _attachedTrailer;
    Handle<IVehiclePhysics> _attachedContainer;
    Handle<Transform> _upgradesRoot;
    mutable Bounds _localBounds;
    float _length = 0.0f; // Each is taken from the bounds while it is 0
    float _width = 0.0f;
    float _height = 0.0f;
    float _mass = 1500.0f;
    float _maxSpeed = 13.0f;
    float _enginePower = 20000.0f;
    bool _handbrake = false;
};
}
