#pragma once

#include "world/vehicles/IVehicle.h"

namespace Autoryn::World
{
/// A driver: the player's or the traffic's.
class IVehicleController : public virtual Object
{
public:
    // The driver's own switch, apart from the enabled flag of its component.
    virtual bool IsControllerEnabled() const = 0;
    virtual void SetControllerEnabled(bool enabled) = 0;

    virtual Handle<IVehicle> ControlledVehicle() const = 0;
    virtual void SetControlledVehicle(const Handle<IVehicle>& vehicle) = 0;
    virtual void DriveVehicle(IVehicle& vehicle) = 0;
};
}
