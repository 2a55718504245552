#pragma once

#include "platform/base/Event.h"
#include "platform/physics/RigidBody.h"

namespace Autoryn
{
class JointState;

/// Ties the rigid body on its object to another with a range for each of the six axes. The two do not collide.
/// Set the fields, then call `Connect`.
class Joint final : public Component
{
public:
    AUTORYN_REFLECTED(Joint);

    Joint();
    ~Joint() override;

    /// The bodies' present poses become the middle of every range.
    void Connect(const Handle<RigidBody>& other);
    const Handle<RigidBody>& ConnectedBody() const { return _connected; }

    Vector3 Anchor;              ///< In the object's own space.
    Vector3 LinearLimits;        ///< Metres to either side along each local axis; 0 locks it.
    Vector3 AngularLimits;       ///< Degrees to either side; 0 locks, 180 frees. About x it must stay under 90.
    float BreakForce = Infinity; ///< Newtons.

    /// With the force that broke it. The joint removes itself afterwards.
    Event<float> Broken;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class JointState;

    BodyState* OwnState() const;
    BodyState* ConnectedState() const;

    std::unique_ptr<JointState> _state;
    Handle<RigidBody> _body;
    Handle<RigidBody> _connected;
    Vector3 _ownAnchor; ///< In each body's axes, unscaled.
    Vector3 _connectedAnchor;
    Quaternion _connectedAxes; ///< The own body's axes at rest, in the connected one's.
};
}
