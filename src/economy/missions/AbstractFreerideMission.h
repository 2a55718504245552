#pragma once

#include "economy/missions/AbstractMission.h"
#include "economy/player/awards/AwardType.h"
#include "economy/player/items/ItemType.h"

namespace Autoryn::Economy
{
/// A mission between two parking places. It lists itself at its start place, and its clocks hold while the vehicle is parking
/// at the destination.
class AbstractFreerideMission : public AbstractMission, public virtual IFreerideMission
{
public:
    static constexpr float FreezeSquaredDistance = 15 * 15; // Square metres
    /// Once held, the clocks run again only when the vehicle is this far from the destination: backing off a kerb beside the
    /// box took a car past 15 m, and a ride's clock, stopped at 0:05, ran out while the player lined up again.
    static constexpr float ReleaseSquaredDistance = 30 * 30;

    void Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime) override;
    void Finish(bool completed) override;
    void Cancel() override;
    void UpdateTime(float deltaTime) override;

    MissionKind GetMissionKind() const override { return MissionKind::FreerideMission; }
    Ref<ParkingPlace> StartPlace() const override;
    Ref<ParkingPlace> Destination() const override;
    bool IsNearToDestination() const { return _isNearToDestination; }

    /// Money or experience as missions pay it: with the luxury bonus, then rounded.
    static Ref<IAward> CreatePay(ItemType itemType, int64_t count, AwardType awardType);
    /// Takes the money and experience out of the award, for missions that pay those as they go.
    void ClearAward();

    Event<bool> IsNearToDestinationChanged;

protected:
    explicit AbstractFreerideMission(MissionTerms terms, const Ref<ParkingPlace>& start = nullptr,
                                     const Ref<ParkingPlace>& destination = nullptr);

    void OnInitialize() override;
    void OnUninitialize() override;
    Ref<ICommand> CreateStartCommand() override;

    /// For missions that show a marker at their destination too.
    void ListAtDestination();
    /// Hands the player `count` out of `total` parts of the award's experience and money.
    void PayShare(int64_t count, int64_t total);
    static std::optional<Vector3g> PositionOf(const Ref<ParkingPlace>& place);

private:
    // Held by id, because a new configuration may replace the places.
    std::string _startPlaceId;
    std::string _destinationPlaceId;
    bool _isNearToDestination = false;
    std::string _nearDestinationId; // The destination that it is near, while it is
};
}
