#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace Autoryn
{
/// The contact of two colliders in one physics step, as one of them sees it.
struct Collision
{
    Handle<Collider> Own;
    Handle<Collider> Other;
    Handle<RigidBody> OtherBody; ///< None for a fixed collider.
    Vector3 Point;               ///< The deepest point of contact.
    Vector3 Normal;              ///< From the other collider towards the own one.
    /// The other's velocity less the own, from before the contact was solved, with the forces given in this step:
    /// along `Normal` while they close.
    Vector3 RelativeVelocity;
    Vector3 Impulse; ///< What the contact gave the own body in this step.
};

/// For a component on the object of a collider or of its rigid body. Calls come after each physics step, while the
/// component is active and enabled. A contact whose collider is destroyed ends without a call.
class ICollisionListener
{
public:
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// Not while both sides sleep.
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

protected:
    ~ICollisionListener() = default;
};

/// The same for overlaps in which at least one collider is a trigger and at least one has a rigid body, awake or not.
/// Both sides are told.
class ITriggerListener
{
public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// In every step of the overlap, the first too.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    ~ITriggerListener() = default;
};
}
