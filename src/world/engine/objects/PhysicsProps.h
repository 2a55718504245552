#pragma once

#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"

namespace Autoryn
{
class Material;
}

namespace Autoryn::World
{
class OilVehicleModifier;

/// Pushes the bodies in its trigger along its own heading.
class BoosterTrigger final : public Component, public ITriggerListener
{
public:
    AUTORYN_REFLECTED(BoosterTrigger);

    void OnTriggerStay(Collider& other) override;

    float Acceleration = 10.0f;

private:
    void OnPhysicsStep() override;

    float _startTime = 0.0f; // Seconds that a body must stay before the first push
    float _coolDown = 0.0f;  // Seconds between two pushes
    bool _useBoosterPosition = false;
    bool _playerOnly = true;

    std::vector<Handle<RigidBody>> _bodies; // Found in the last step
    float _currentStartTime = 0.0f;
    float _currentCoolDown = 0.0f;
};

/// Takes every knock twice, except from the ground and from fixed scenery.
class BounceBooster final : public Component, public ICollisionListener
{
public:
    void OnCollisionEnter(const Collision& collision) override;
};

/// Stands fixed until it is hit hard enough. Where its shadow is baked, it stays fixed for good.
class BreakableRigidbody final : public Component, public ICollisionListener
{
public:
    AUTORYN_REFLECTED(BreakableRigidbody);

    void OnCollisionEnter(const Collision& collision) override { OnCollisionStay(collision); }
    void OnCollisionStay(const Collision& collision) override;

    float mass = 1000.0f;

private:
    void OnCreated() override;
    void OnStart() override;

    float _breakForceMultiplier = 1.0f;
    Handle<RigidBody> _rigidbody;
    bool _broken = false;
};

/// A patch on which the player's vehicle loses grip and starts to spin.
class OilTrigger final : public Component, public ITriggerListener
{
public:
    AUTORYN_REFLECTED(OilTrigger);

    void OnTriggerStay(Collider& other) override;

private:
    void OnCreated() override;
    void ApplyModifier(SceneObject& vehicle);

    float _rotation = 0.005f;       // Radians per second gained in a step, for each m/s
    float _maxRotationSpeed = 1.0f; // Radians per second
    float _time = 10.0f;            // Seconds that the tyres stay oily
    float _maxFriction = 1.0f;
    float _frictionMultiplier = 1.0f;
    Ref<Material> _skidMaterial;
    Handle<OilVehicleModifier> _modifier;
};
}
