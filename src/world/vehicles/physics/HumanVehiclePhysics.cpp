/*
 * Presents a walking ragdoll character through the vehicle interface by passing movement to the
 * walk controller and pose to the ragdoll. Activate and Deactivate switch body, animator, ragdoll
 * and walker together, so that they do not work against each other.
 */
#include "world/vehicles/physics/HumanVehiclePhysics.h"

#include "platform/base/Describe.h"
#include "platform/physics/Physics.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(HumanVehiclePhysics, BasicVehiclePhysics)
{
    type.Field("WalkController", &HumanVehiclePhysics::WalkController)
        .Field("PuppetController", &HumanVehiclePhysics::PuppetController);
}

void HumanVehiclePhysics::SetAccelerationAndDestination(float acceleration, const Vector3& destination)
{
    WalkController->SetAccelerationAndDestination(acceleration, destination);
}

void HumanVehiclePhysics::Activate()
{
    // The limbs are brought to the target pose while the body has not yet been released, so the
    // ragdoll does not start from a stale pose.
    PuppetController->MoveToTargetPose();
    BasicVehiclePhysics::Activate();
    EnableAnimator(true);
    PuppetController->SetMode(RagdollMode::Active);
    WalkController->SetEnabled(true);
    WalkController->Character()->SetEnabled(true);
}

void HumanVehiclePhysics::Deactivate()
{
    WalkController->Character()->SetEnabled(false);
    PuppetController->SetMode(RagdollMode::Kinematic);
    WalkController->SetEnabled(false);
    EnableAnimator(false);
    BasicVehiclePhysics::Deactivate();
}

void HumanVehiclePhysics::InitIgnoreSelfCollisions()
{
    const auto colliders = GetComponentsInChildren<Collider>(Search::IncludeInactive);
    // With j below i, a pair is visited once and a collider is never paired with itself: four
    // colliders give six pairs.
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            Physics::IgnoreCollision(*colliders[i], *colliders[j]);
}

// The body, the walker and the ragdoll share this object, so only the limbs can have strayed from it.
void HumanVehiclePhysics::ResetWheelsPositions(float)
{
    PuppetController->MoveToTargetPose();
}

void HumanVehiclePhysics::EnableAnimator(bool enabled) const
{
    // The animator is optional.
    if (const Handle<Component>& animator = PuppetController->TargetAnimator())
        animator->SetEnabled(enabled);
}
}
