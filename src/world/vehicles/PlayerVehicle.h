#pragma once

#include "platform/base/Event.h"

namespace Autoryn
{
class RigidBody;
}

namespace Autoryn::World
{
class Vehicle;

/// The vehicle that the player drives; may be none.
Handle<Vehicle> CurrentPlayerVehicle();
void SetCurrentPlayerVehicle(const Handle<Vehicle>& vehicle);
/// Whether it is the body of that vehicle.
bool IsPlayerBody(const Handle<RigidBody>& body);
/// With the new vehicle, after it has changed.
Event<Handle<Vehicle>>& CurrentPlayerVehicleChanged();
}
