#pragma once

#include "economy/missions/AbstractFreerideMission.h"

namespace Autoryn::Economy
{
/// Carries passengers to a destination. The fare grows with the distance driven.
class TaxiMission : public AbstractFreerideMission
{
public:
    AUTORYN_REFLECTED(TaxiMission);

    TaxiMission();
    TaxiMission(const Ref<ParkingPlace>& start, const Ref<ParkingPlace>& destination, Ref<ItemQuantity> passangers,
                MissionTerms terms = {});

    void Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime) override;
    void Finish(bool completed) override;

    VehicleKind GetVehicleKind() const override { return VehicleKind::LightWeight; }
    FreerideMissionType GetFreerideMissionType() const override { return FreerideMissionType::Taxi; }
    /// Only while the taxi's vehicle is the selected one.
    bool IsActive() const override;
    std::optional<Vector3g> TargetPosition() const override { return PositionOf(Destination()); }

    const Ref<ItemQuantity>& Passangers() const { return _passangers; }
    float TotalTravelledDistance() const { return _totalTravelledDistance; }
    /// Evaluates the two formulas and changes the award in place.
    void UpdateMissionAward();

    std::string MoneyExpression;
    std::string ExperienceExpression;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;
    Ref<ICommand> CreateStartCommand() override;
    Ref<ICommand> CreateFinishCommand() override;

private:
    void StartMeter();
    void OnVehicleTravelledDistanceChanged(float distance);

    Ref<ItemQuantity> _passangers;
    float _totalTravelledDistance = 0; // Metres
    Connection _meter;
};
}
