#pragma once

#include "platform/scene/Component.h"

namespace Autoryn::World
{
/// For a test scene: switches the traffic off and lets two groups of cars take turns.
class VehiclePhysicsTestLogic final : public Component
{
public:
    AUTORYN_REFLECTED(VehiclePhysicsTestLogic);

    void SwitchCarStates();

    Handle<SceneObject> CarSet1;
    Handle<SceneObject> CarSet2;

protected:
    void OnCreated() override;
    void OnStart() override;

private:
    Routine TakeTurns();
};
}
