/*
 * Stops the traffic when created, then switches between two sets of cars every 30 seconds in a
 * routine begun by OnStart.
 */
#include "world/vehicles/VehiclePhysicsTestLogic.h"

#include "platform/base/Describe.h"
#include "world/vehicles/Surroundings.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(VehiclePhysicsTestLogic, Component)
{
    type.Field("CarSet1", &VehiclePhysicsTestLogic::CarSet1).Field("CarSet2", &VehiclePhysicsTestLogic::CarSet2);
}

void VehiclePhysicsTestLogic::SwitchCarStates()
{
    CarSet1->SetActive(!CarSet1->IsActiveSelf());
    // This reads the state just set, so exactly one set is switched on afterwards, however the
    // scene was saved.
    CarSet2->SetActive(!CarSet1->IsActiveSelf());
}

void VehiclePhysicsTestLogic::OnCreated()
{
    Surroundings::DisableTraffic();
    SwitchCarStates();
}

void VehiclePhysicsTestLogic::OnStart()
{
    StartRoutine(TakeTurns());
}

Routine VehiclePhysicsTestLogic::TakeTurns()
{
    constexpr float TurnSeconds = 30.0f;
    while (true)
    {
        co_await Wait::Seconds(TurnSeconds);
        SwitchCarStates();
    }
}
}
