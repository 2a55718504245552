/*
 * Control events that tell which mission or vehicle was picked. They take the Control type from
 * AbstractControlEvent and carry the picked object itself, so a listener can act on it without a
 * lookup.
 */
#pragma once

#include "economy/core/events/GameEvent.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
// The control events that the model posts itself. The others live with the state machines.

class IMission;
class VehicleSaleInfo;

// Only subclasses can be made: the constructor is protected, and the class of the event says what
// the mission is for.
class AbstractMissionControlEvent : public AbstractControlEvent
{
public:
    AUTORYN_REFLECTED(AbstractMissionControlEvent);

    Ref<IMission> Mission; // May be empty

protected:
    explicit AbstractMissionControlEvent(Ref<IMission> mission) : Mission(std::move(mission)) {}
};

class MissionSelectedControlEvent : public AbstractMissionControlEvent
{
public:
    AUTORYN_REFLECTED(MissionSelectedControlEvent);

    MissionSelectedControlEvent(Ref<IMission> mission, bool isParked)
        : AbstractMissionControlEvent(std::move(mission)), IsParked(isParked)
    {
    }

    bool IsParked;
};

class SelectVehicleControlEvent : public AbstractControlEvent
{
public:
    AUTORYN_REFLECTED(SelectVehicleControlEvent);

    explicit SelectVehicleControlEvent(Ref<VehicleSaleInfo> vehicle) : Vehicle(std::move(vehicle)) {}

    Ref<VehicleSaleInfo> Vehicle;
};
}
