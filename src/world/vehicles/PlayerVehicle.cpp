/*
 * Keeps one handle to the player's vehicle and raises an event when another takes its place.
 */
#include "world/vehicles/PlayerVehicle.h"

#include "platform/base/Global.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::World
{
namespace
{
Global<Handle<Vehicle>> current;
Global<Event<Handle<Vehicle>>> changed;
}

Handle<Vehicle> CurrentPlayerVehicle()
{
    return *current;
}

void SetCurrentPlayerVehicle(const Handle<Vehicle>& vehicle)
{
    // The handle is stored before the event, so listeners that ask already get the new vehicle.
    // Setting the same one again raises nothing.
    if (std::exchange(*current, vehicle) != vehicle)
        changed->Raise(vehicle);
}

bool IsPlayerBody(const Handle<RigidBody>& body)
{
    return body && *current && (*current)->VehiclePhysics()->Rigidbody() == body;
}

Event<Handle<Vehicle>>& CurrentPlayerVehicleChanged()
{
    return *changed;
}
}
