/*
 * Keeps the colliders of each rigid body inside the trigger, so that a body enters with its first
 * collider and exits with its last.
 */
#include "world/missionlogic/TriggerEventsObject.h"

#include "platform/base/Describe.h"
#include "platform/physics/RigidBody.h"

namespace Autoryn::World
{
AUTORYN_REGISTER(TriggerEventsObject, Component);

void TriggerEventsObject::OnTriggerEnter(Collider& other)
{
    const Handle<RigidBody> body = other.AttachedBody();
    if (!body)
        return;
    if (!EnteredRigidBodies.contains(body))
    {
        // No exit comes for a body that is destroyed.
        std::erase_if(EnteredRigidBodies, [](const auto& entry) { return !entry.first; });
        TriggerEntered.Raise(&other, &GetObject());
    }
    // Added after the event, so a listener of TriggerEntered does not find a new body here yet. A
    // collider already in the set changes nothing.
    EnteredRigidBodies[body].emplace(&other);
}

void TriggerEventsObject::OnTriggerStay(Collider& other)
{
    OnTriggerEnter(other);
    if (other.AttachedBody())
        TriggerStayed.Raise(&other, &GetObject());
}

void TriggerEventsObject::OnTriggerExit(Collider& other)
{
    // A collider that was not recorded as inside raises no exit.
    const auto entry = EnteredRigidBodies.find(other.AttachedBody());
    if (entry == EnteredRigidBodies.end() || entry->second.erase(&other) == 0)
        return;
    std::erase_if(entry->second, [](const Handle<Collider>& collider) { return !collider; });
    if (!entry->second.empty())
        return;
    EnteredRigidBodies.erase(entry);
    TriggerExited.Raise(&other, &GetObject());
}
}
