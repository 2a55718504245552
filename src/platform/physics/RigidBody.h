#pragma once

#include "platform/base/Enum.h"
#include "platform/scene/Transform.h"

namespace Autoryn
{
class BodyState;

enum class ForceMode
{
    Force,          ///< Newtons, for the coming step.
    Acceleration,   ///< The same, whatever the mass.
    Impulse,        ///< Newton seconds, at once.
    VelocityChange, ///< The same, whatever the mass.
};

/// Moves its object under forces and contacts, with the shape of the colliders on it and below it.
/// A write to the transform moves the body at once. During a physics step the transform shows the body's true pose.
class RigidBody final : public Component
{
public:
    AUTORYN_REFLECTED(RigidBody);

    RigidBody();
    ~RigidBody() override;

    float Mass() const { return _mass; }
    void SetMass(float kilograms);
    /// In the object's own axes, unscaled. Until it is set, the centre of the colliders.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    Vector3 WorldCenterOfMass() const;

    /// The share of speed lost per second, for small values.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UsesGravity() const { return _useGravity; }
    void SetUseGravity(bool use);

    /// A kinematic body pushes others but moves only with its transform.
    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);
    bool FreezesRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);
    bool DetectsCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool detect);
    /// Keeps a fast body from passing through thin, fixed colliders.
    bool IsContinuous() const { return _continuous; }
    void SetContinuous(bool continuous) { _continuous = continuous; }
    /// Between steps the transform shows a blend of the last two poses.
    bool Interpolates() const { return _interpolate; }
    void SetInterpolate(bool interpolate) { _interpolate = interpolate; }

    /// The pose in the simulation, which an interpolated transform trails.
    Vector3 Position() const;
    Quaternion Rotation() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about the world's axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    Vector3 PointVelocity(const Vector3& worldPoint) const;
    /// Zeroes both velocities.
    void Stop();

    // All in world space. They do nothing to a kinematic or inactive body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    /// The kinetic energy per kilogram under which the body falls asleep; with 0 it never does by itself.
    float SleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTransformChanged() override;

private:
    friend class BodyState;
    friend class ColliderState;
    friend class Joint;

    /// The simulated body with all changes applied; null while inactive.
    BodyState* Synced() const;
    BodyState* Movable() const;
    void Retune();
    void Reshape();
    void ReattachColliders();

    std::unique_ptr<BodyState> _state;
    std::optional<Vector3> _centerOfMass;
    Vector3 _idleVelocity; ///< Both are kept here while the body is inactive.
    Vector3 _idleAngularVelocity;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _sleepThreshold = 0.005f;
    bool _useGravity = true;
    bool _kinematic = false;
    bool _freezeRotation = false;
    bool _detectCollisions = true;
    bool _continuous = false;
    bool _interpolate = false;
};
}
