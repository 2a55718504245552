#pragma once

#include "economy/missions/generation/AbstractMissionSlot.h"

namespace Autoryn::Economy
{
class ItemQuantityWorldObject;

class TaxiMissionSlot : public AbstractMissionSlot
{
public:
    AUTORYN_REFLECTED(TaxiMissionSlot);

    static constexpr int MaxPassangerCount = 4;
    static Difficulty GetDifficulty(int passangerCount);

    FreerideMissionType GetFreerideMissionType() const override { return FreerideMissionType::Taxi; }
    VehicleKind GetVehicleKind() const override { return VehicleKind::LightWeight; }
    void ApplyConfig(IConfig& config) override;
    Ref<IMission> GenerateMission(const Ref<IAward>& suitcaseAward, int missionCompleteCount) override;
};

class PickupMissionSlot : public AbstractMissionSlot
{
public:
    AUTORYN_REFLECTED(PickupMissionSlot);

    static constexpr const char* ItemsCostKey = "items_cost";
    static constexpr const char* ItemsCountKey = "items_count";
    static constexpr const char* ItemsCapacityKey = "items_capacity";

    FreerideMissionType GetFreerideMissionType() const override { return FreerideMissionType::Pickup; }
    VehicleKind GetVehicleKind() const override { return VehicleKind::Pickup; }
    void ApplyConfig(IConfig& config) override;
    Ref<IMission> GenerateMission(const Ref<IAward>& suitcaseAward, int missionCompleteCount) override;
    /// Single pieces of one type of goods, together within the price ceiling.
    std::vector<Ref<ItemQuantityWorldObject>> GenerateItemList() const;

    int MinCargoCount = 0;
    int MaxCargoCount = 0;
};

class GarbageMissionSlot : public AbstractMissionSlot
{
public:
    AUTORYN_REFLECTED(GarbageMissionSlot);

    static constexpr const char* RequiredCountKey = "required_count";

    FreerideMissionType GetFreerideMissionType() const override { return FreerideMissionType::Garbage; }
    VehicleKind GetVehicleKind() const override { return VehicleKind::Pickup; }
    void ApplyConfig(IConfig& config) override;
    Ref<IMission> GenerateMission(const Ref<IAward>& suitcaseAward, int missionCompleteCount) override;

    std::string RequiredCountExpression;

private:
    int _lastPosition = 0; // Only old saves carry one
};

/// Makes a tour from one pizzeria to several clients, in a fixed or in any order.
class PizzaMissionSlot : public AbstractMissionSlot
{
public:
    AUTORYN_REFLECTED(PizzaMissionSlot);

    /// The length of the route through the clients in list order.
    static float CalcDistanceForSequential(Ref<ParkingPlace> from, const std::vector<Ref<ParkingPlace>>& clients);
    /// The length of the route that always goes on to the nearest client.
    static float CalcDistanceForParallel(Ref<ParkingPlace> from, std::vector<Ref<ParkingPlace>> clients);

    FreerideMissionType GetFreerideMissionType() const override { return FreerideMissionType::Pizza; }
    VehicleKind GetVehicleKind() const override { return VehicleKind::LightWeight; }
    void ApplyConfig(IConfig& config) override;
    Ref<IMission> GenerateMission(const Ref<IAward>& suitcaseAward, int missionCompleteCount) override;

    float MinDeliveryRadiusSqr = 0; // Square metres from the pizzeria to a client
    int PizzaBonus = 0;
    int MaxClientCount = 0;
    int64_t PizzaSellPrice = 0;

private:
    std::vector<Ref<ParkingPlace>> ChooseClients(const ParkingPlace& pizzeria) const;
    static Ref<IMission> GenerateSinglePizzaDeliveryMission(const Ref<ParkingPlace>& start, const Ref<ParkingPlace>& client,
                                                            Pay pay);
};
}
