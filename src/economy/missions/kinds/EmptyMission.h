#pragma once

#include "economy/missions/AbstractFreerideMission.h"

namespace Autoryn::Economy
{
/// A mission that can never start. Nothing generates one, but a saved game may hold it.
class EmptyMission : public AbstractFreerideMission
{
public:
    AUTORYN_REFLECTED(EmptyMission);

    EmptyMission();

    VehicleKind GetVehicleKind() const override { return VehicleKind::Universal; }
    FreerideMissionType GetFreerideMissionType() const override { return FreerideMissionType::None; }

protected:
    Ref<ICommand> CreateStartCommand() override;
};
}
