#pragma once

#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"

namespace Autoryn::World
{
class IVehicle;
class TrafficLight;

/// What a prediction box touches.
struct TrafficCollisionInfo
{
    int NearVehicleCount = 0;
    Handle<TrafficLight> Light;
};

/// Sits on the trigger box that a driver sends ahead of its car, and notes the vehicles and the traffic light in it.
class AITriggerCollider final : public Component, public ITriggerListener
{
public:
    /// Also resets.
    void SetControlledVehicle(const Handle<IVehicle>& vehicle);
    void Reset();
    void Remove(const Handle<RigidBody>& body);

    /// Bodies that are not behind the car; each counts once, however many colliders it has.
    int NearVehicleCount() const;
    /// Whether that body is among them.
    bool Holds(const Handle<RigidBody>& body) const;
    const Handle<TrafficLight>& GetTrafficLight() const { return _trafficLight; }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    struct Contact
    {
        Handle<Collider> Shape;
        Handle<RigidBody> Body;
    };

    Handle<IVehicle> _controlledVehicle;
    std::vector<Contact> _contacts; // No exit comes for one that is destroyed
    Handle<TrafficLight> _trafficLight;
};
}
