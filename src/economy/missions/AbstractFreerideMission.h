#pragma once

#include "economy/missions/AbstractMission.h"

namespace Autoryn::Economy
{
/// A mission between two parking places. It lists itself at its start place, and its clocks hold while the vehicle is parking
/// at the destination.
class AbstractFreerideMission : public AbstractMission, public virtual IFreerideMission
{
public:
    static constexpr float FreezeSquaredDistance = 15 * 15; // Square metres

    void Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime) override;
    void Finish(bool completed) override;
    void Cancel() override;
    void UpdateTime(float deltaTime) override;

    MissionKind GetMissionKind() const override { return MissionKind::FreerideMission; }
    Ref<ParkingPlace> StartPlace() const override;
    Ref<ParkingPlace> Destination() const override;
    bool IsNearToDestination() const { return _isNearToDestination; }

    /// Takes the money and experience out of the award, for missions that pay those as they go.
    void ClearAward();

    Event<bool> IsNearToDestinationChanged;

protected:
    explicit AbstractFreerideMission(MissionTerms terms, const Ref<ParkingPlace>& start = nullptr, const Ref<ParkingPlace>& destination = nullptr);

    void OnInitialize() override;
    void OnUninitialize() override;
    Ref<ICommand> CreateStartCommand() override;
    Ref<ICommand> CreateFinishCommand() override;

    /// Hands the player `count` out of `total` parts of the award's experience and money.
    void PayShare(int64_t count, int64_t total);
    static std::optional<Vector3g> PositionOf(const Ref<ParkingPlace>& place);

private:
    // Held by id, because a new configuration may replace the places.
    std::string _startPlaceId;
    std::string _destinationPlaceId;
    bool _isNearToDestination = false;
};
}
