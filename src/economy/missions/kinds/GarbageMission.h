/*
 * Declares a garbage mission that tracks progress as a delivered count against a required one.
 * Items enter through PutItemToVehicle and leave through PutItemsToDestination, which raises the
 * count that the finish and fail commands read. Destination returns the start place, so one
 * parking place serves both ends of the trip.
 */
#pragma once

#include "economy/missions/AbstractFreerideMission.h"

#include <vector>

namespace Autoryn::Economy
{
class ItemQuantityWorldObject;

/// Collects garbage from the streets and brings it back to the start place. Each unloading pays its share.
class GarbageMission : public AbstractFreerideMission
{
public:
    AUTORYN_REFLECTED(GarbageMission);

    GarbageMission();
    GarbageMission(int64_t requiredItemCount, const Ref<ParkingPlace>& start, MissionTerms terms = {});

    void Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime) override;
    void Finish(bool completed) override;

    VehicleKind GetVehicleKind() const override { return VehicleKind::Pickup; }
    FreerideMissionType GetFreerideMissionType() const override { return FreerideMissionType::Garbage; }
    Ref<ParkingPlace> Destination() const override { return StartPlace(); }
    std::optional<Vector3g> TargetPosition() const override;

    int64_t RequiredItemCount() const { return _requiredItemCount; }
    int64_t DeliveredItemCount() const { return _deliveredItemCount; }
    // Takes the new total, not an increment.
    void SetDeliveredItemCount(int64_t count);
    // A default-constructed mission requires 0 and therefore already counts as having enough.
    bool IsEnoughDelivered() const { return _deliveredItemCount >= _requiredItemCount; }

    bool IsVisibleStartPlace() { return IsOnOffer(); }
    bool IsVisibleDestination() const;
    /// False when the item does not fit.
    bool PutItemToVehicle(Ref<ItemQuantityWorldObject> item);
    bool PutItemsToDestination(std::vector<Ref<ItemQuantityWorldObject>> items);

    // Carries the new total, not the size of the last unloading.
    Event<Ref<GarbageMission>, int64_t> DeliveredItemCountChanged;

protected:
    void OnUninitialize() override;
    Ref<ICommand> CreateFinishCommand() override;
    Ref<ICommand> CreateFailCommand() override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    void UpdateNavigation();

    int64_t _requiredItemCount = 0;
    int64_t _deliveredItemCount = 0;
    bool _parking = false; // Keeps the destination's marker up during an unloading
    // Links to the truck's events, made in Start and dropped in both Finish and OnUninitialize.
    Connections _vehicleConnections;
};
}
