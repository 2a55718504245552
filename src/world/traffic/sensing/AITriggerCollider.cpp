/*
 * Keeps what the trigger volume touches: colliders of other bodies as contacts, and one traffic
 * light. Contacts are held by collider, since a vehicle may have several and stays near until the
 * last has left, but the questions are answered by body. Entering and leaving fill and empty the
 * list, and SetControlledVehicle starts it afresh.
 */
#include "world/traffic/sensing/AITriggerCollider.h"

#include "platform/base/Describe.h"
#include "platform/physics/RigidBody.h"
#include "world/traffic/Crossroad.h"
#include "world/vehicles/IVehicle.h"

namespace Autoryn::World
{
AUTORYN_REGISTER(AITriggerCollider, Component);

void AITriggerCollider::SetControlledVehicle(const Handle<IVehicle>& vehicle)
{
    _controlledVehicle = vehicle;
    Reset();
}

void AITriggerCollider::Reset()
{
    _contacts.clear();
    _trafficLight.Reset();
}

void AITriggerCollider::Remove(const Handle<RigidBody>& body)
{
    std::erase_if(_contacts, [&](const Contact& contact) { return !contact.Shape || contact.Body == body; });
}

int AITriggerCollider::NearVehicleCount() const
{
    const auto lives = [](const Contact& contact) { return contact.Shape && contact.Body; };
    int count = 0;
    // A body counts at its first living contact. A lorry touching with two colliders and a car
    // with one make three contacts but two vehicles.
    for (auto contact = _contacts.begin(); contact != _contacts.end(); ++contact)
        if (lives(*contact) && std::none_of(_contacts.begin(), contact,
                                            [&](const Contact& other) { return lives(other) && other.Body == contact->Body; }))
            ++count;
    return count;
}

bool AITriggerCollider::Holds(const Handle<RigidBody>& body) const
{
    return body && std::ranges::any_of(_contacts, [&](const Contact& contact) { return contact.Shape && contact.Body == body; });
}

void AITriggerCollider::OnTriggerEnter(Collider& other)
{
    const Handle<RigidBody> body = other.AttachedBody();
    if (!body)
    {
        // The light met first is kept until it is left or reset; others are passed over meanwhile.
        if (!_trafficLight)
            _trafficLight = other.GetComponentInParent<TrafficLight>();
        return;
    }
    if (other.IsTrigger() || !_controlledVehicle)
        return;

    // Seen from the part that came in, not from the middle of its body: the middle of a lorry that crosses the way of a car
    // turning out of a side street lies well behind the turn, with its cab already in the box.
    const Vector3 towards = other.WorldBounds().ClosestPoint(GetTransform().Position()) -
                            _controlledVehicle->VehiclePhysics()->Rigidbody()->Position();
    const bool isKnown = std::ranges::any_of(_contacts, [&](const Contact& contact) { return contact.Shape == &other; });
    // Judged on entry alone, from the controlled car's body to the nearest part of the other: 90
    // degrees to the side is taken, 180 straight behind is not.
    if (!isKnown && Angle(GetTransform().Forward(), towards) < 120.0f)
        _contacts.push_back({&other, body});
}

void AITriggerCollider::OnTriggerExit(Collider& other)
{
    std::erase_if(_contacts, [&](const Contact& contact) { return !contact.Shape || !contact.Body || contact.Shape == &other; });
    if (_trafficLight && !other.AttachedBody() && other.GetComponentInParent<TrafficLight>() == _trafficLight)
        _trafficLight.Reset();
}
}
