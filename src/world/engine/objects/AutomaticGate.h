#pragma once

#include "platform/base/Event.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"

namespace Autoryn
{
class Animator;
}

namespace Autoryn::World
{
class Vehicle;

/// A barrier that opens for whatever stands in its trigger, and shows the player how far it has got.
class AutomaticGate final : public Component, public ITriggerListener
{
public:
    AUTORYN_REFLECTED(AutomaticGate);

    bool Open() const;
    void SetOpen(bool open);
    // An automatic gate jumps to that end; any other only drops its indicator.
    void ForceOpenGate() { Force(true); }
    void ForceCloseGate() { Force(false); }

    void OnTriggerStay(Collider& other) override;

    bool Automatic = true;
    Handle<Animator> GateAnimator;
    float ProgressIconShift = 0.0f; // Metres above the trigger's centre

private:
    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override { HideIndicator(); }

    void OnCurrentPlayerVehicleChanged(const Handle<Vehicle>& vehicle);
    void CurrentPlayerVehicleOnMoved(const Handle<Vehicle>& vehicle);
    void Force(bool open);
    void ShowIndicator(float fill);
    void HideIndicator();

    std::vector<Handle<RigidBody>> _rigidbodies; // In the trigger since the last step
    bool _showed = false;
    Connection _vehicleChanged;
    Connection _vehicleMoved;
};
}
