#pragma once

#include "platform/physics/Collision.h"

namespace Autoryn
{
/// Keeps the rigid body on its object upright and moves it over the ground. A body that it runs into, or that runs into
/// it, it goes round and keeps clear of, rather than pressing on into it or being pushed along.
class WalkingCharacter final : public Component, public ICollisionListener
{
public:
    AUTORYN_REFLECTED(WalkingCharacter);

    /// Holds until it is set again; only the horizontal part counts.
    void SetDesiredVelocity(const Vector3& velocity) { _desiredVelocity = WithY(velocity, 0.0f); }

    void OnCollisionEnter(const Collision& collision) override { OnCollisionStay(collision); }
    void OnCollisionStay(const Collision& collision) override;

protected:
    void OnEnabled() override;
    void OnPhysicsStep() override;

private:
    Vector3 AvoidingVelocity();

    Handle<RigidBody> _body;
    Vector3 _desiredVelocity;
    float _acceleration = 12.0f; ///< m/s².
    float _turnSpeed = 360.0f;   ///< Degrees per second.

    // The last body met: which way it lies, how it moves, and for how much longer it is kept in mind.
    Vector3 _awayFromObstacle; ///< Horizontal, of unit length.
    Vector3 _obstacleVelocity;
    float _avoidingTime = 0.0f; ///< Seconds.
    float _aside = 0.0f;        ///< The side on which it goes round: 1 to the right of the way away from the body, -1 left.
};

/// Walks a character to a point.
class WalkController final : public Component
{
public:
    AUTORYN_REFLECTED(WalkController);

    /// An acceleration from -1 to 1 slows or quickens the walk; a stronger one, of either sign, makes the character run.
    void SetAccelerationAndDestination(float acceleration, const Vector3& destination);
    /// The one on the same object, unless the template names another.
    Handle<WalkingCharacter> Character() const;

protected:
    void OnDisabled() override;
    void OnPhysicsStep() override;

private:
    Handle<WalkingCharacter> _character;
    std::optional<Vector3> _destination;
    float _acceleration = 0.0f;
    float _pace = 1.0f; ///< From a stroll at 0 to a full walk at 1.
    float _strollSpeed = 0.8f;
    float _walkSpeed = 1.5f;
    float _runSpeed = 3.2f;
    float _arrivalRadius = 0.2f;
};

/// Swings limbs in step with the speed of the rigid body above it.
class WalkCycle final : public Component
{
public:
    AUTORYN_REFLECTED(WalkCycle);

    struct Limb
    {
        AUTORYN_REFLECTED(Limb);

        Handle<Transform> Bone;
        float Swing = 30.0f; ///< Degrees about the local x axis; opposite limbs have opposite signs.
        Quaternion Rest;
    };

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    std::vector<Limb> _limbs;
    Handle<RigidBody> _body;
    float _strideLength = 1.5f; ///< Metres for a step with each foot.
    float _phase = 0.0f;        ///< Radians.
};
}
