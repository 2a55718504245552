#pragma once

#include "platform/base/Event.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"
#include <unordered_map>
#include <unordered_set>

namespace Autoryn::World
{
/// Reports the rigid bodies that enter and leave its object's triggers: once for each body, however many colliders it has.
class TriggerEventsObject final : public Component, public ITriggerListener
{
public:
    void OnTriggerEnter(Collider& other) override;
    /// A body that is inside without having entered enters now.
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // With the foreign collider and this object.
    Event<Handle<Collider>, Handle<SceneObject>> TriggerEntered;
    Event<Handle<Collider>, Handle<SceneObject>> TriggerExited;
    Event<Handle<Collider>, Handle<SceneObject>> TriggerStayed; // In every step that the body spends inside

    /// Each body with those of its colliders that are inside.
    std::unordered_map<Handle<RigidBody>, std::unordered_set<Handle<Collider>>> EnteredRigidBodies;
};
}
