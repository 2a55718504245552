#pragma once

#include "platform/physics/Walker.h"

namespace Autoryn
{
enum class RagdollMode
{
    Active,    ///< Falls when it is hit.
    Kinematic, ///< Stays on its feet.
};

/// Lets a walking character fall when a body runs into it, and stand up where it comes to rest. It sits on the object
/// of the character's rigid body. The limbs get bodies and joints only while it is down.
class Ragdoll final : public Component, public ICollisionListener
{
public:
    AUTORYN_REFLECTED(Ragdoll);

    struct Limb
    {
        AUTORYN_REFLECTED(Limb);

        Handle<Transform> Bone;         ///< It hangs from the nearest limb above it. List the trunk first.
        Vector3 End{0.0f, -0.5f, 0.0f}; ///< In the bone's space.
        float Radius = 0.1f;
        float Mass = 10.0f;
    };

    RagdollMode Mode() const { return _mode; }
    void SetMode(RagdollMode mode);
    /// What poses the limbs while the character stands; may be none.
    const Handle<Component>& TargetAnimator() const { return _animator; }

    bool IsDown() const { return !_standingPoses.empty(); }
    void Fall(const Vector3& velocity);
    /// Puts the limbs back into the standing pose, wherever the character's object is.
    void MoveToTargetPose();

    void OnCollisionEnter(const Collision& collision) override;

protected:
    void OnDisabled() override;
    void OnPhysicsStep() override;

private:
    struct BonePose
    {
        Vector3 Position;
        Quaternion Rotation;
        int Layer;
    };

    void Loosen(const Limb& limb, const Vector3& velocity);
    void StandUp();

    std::vector<Limb> _limbs;
    Handle<Component> _animator;
    std::string _fallenLayer = "Ragdoll";
    float _knockOutSpeed = 2.0f; ///< m/s.
    float _downSeconds = 4.0f;

    RagdollMode _mode = RagdollMode::Active;
    std::vector<BonePose> _standingPoses;
    std::vector<Handle<Component>> _looseParts;
    std::vector<Handle<Component>> _suspended; ///< Switched off for the fall.
    float _timeDown = 0.0f;
};
}
