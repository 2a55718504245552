#pragma once

#include "economy/missions/AbstractFreerideMission.h"

#include <vector>

namespace Autoryn::Economy
{
class ItemQuantityWorldObject;

/// Moves cargo from the start place to the destination, in as many trips as it takes. Each unloading pays its share.
class PickupMission : public AbstractFreerideMission
{
public:
    AUTORYN_REFLECTED(PickupMission);

    PickupMission();
    PickupMission(const Ref<ParkingPlace>& start, const Ref<ParkingPlace>& destination,
                  std::vector<Ref<ItemQuantityWorldObject>> items, MissionTerms terms = {});

    void Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime) override;
    void Finish(bool completed) override;

    VehicleKind GetVehicleKind() const override { return VehicleKind::Pickup; }
    FreerideMissionType GetFreerideMissionType() const override { return FreerideMissionType::Pickup; }
    std::optional<Vector3g> TargetPosition() const override;

    /// The cargo that has not expired.
    const std::vector<Ref<ItemQuantityWorldObject>>& Items() const { return _items; }
    int TotalItemsCount() const { return _totalItemsCount; }
    int64_t DeliveredItemCount() const { return _deliveredItemCount; }
    bool IsAllCargoLost() const { return _items.empty() && _totalItemsCount > 0; }
    bool IsAllCargoAtDestination() const;

    bool IsVisibleStartPlace() const;
    bool IsVisibleDestination() const;
    /// False when the item does not fit.
    bool PutItemToVehicle(const Ref<VehicleSaleInfo>& vehicle, Ref<ItemQuantityWorldObject> item);
    bool PutItemsToDestination(std::vector<Ref<ItemQuantityWorldObject>> items);

    Event<Ref<PickupMission>, int64_t> DeliveredItemCountChanged;
    /// A cargo object lay in the street for too long and has left `Items`.
    Event<> ItemExpired;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;
    Ref<ICommand> CreateFinishCommand() override;
    Ref<ICommand> CreateFailCommand() override;

private:
    std::vector<Vector3g> WaitingCargoPositions() const;
    void RefreshPlaces();
    void OnItemChanged();
    void OnItemExpireRemainTimeChanged(const Ref<ItemQuantityWorldObject>& item);

    std::vector<Ref<ItemQuantityWorldObject>> _items;
    int _totalItemsCount = 0;
    int64_t _deliveredItemCount = 0;
    bool _forceVisible = false; // Keeps the destination's marker up during an unloading
    Connections _cargoConnections;
};
}
