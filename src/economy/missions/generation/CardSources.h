#pragma once

#include "economy/garage/VehicleKind.h"
#include "platform/base/Ref.h"

#include <map>
#include <vector>

namespace Autoryn::Economy
{
class VehicleComponent;
class VehicleSaleInfo;
class VehicleUpgrade;
class VehicleUpgradeColor;
struct SuitcaseInfo;

template <class T>
using WeightTable = std::vector<std::pair<Ref<T>, float>>;

/// What a suitcase of one record may hold cards for, with the weight of each candidate. It lives for one generation, during
/// which each table is built at most once for each kind of vehicle.
class CardSources
{
public:
    /// The vehicles in order of luxury and grouped by kind that stand at most `delta` places after a purchased one of their
    /// group. With `fromCheapest`, the `delta` first of each group qualify even before any purchase.
    static std::vector<Ref<VehicleSaleInfo>> WithinReach(std::vector<Ref<VehicleSaleInfo>> vehicles, int delta,
                                                         bool fromCheapest);

    explicit CardSources(const SuitcaseInfo& info) : _info(info) {}

    /// Vehicles that still take cards.
    const WeightTable<VehicleSaleInfo>& Vehicles(VehicleKind kind);
    /// Components that still take cards and are near enough to being unlocked.
    const WeightTable<VehicleComponent>& Components(VehicleKind kind);
    /// Locked visual upgrades whose category is near enough to being unlocked.
    const WeightTable<VehicleUpgrade>& Upgrades(VehicleKind kind);
    /// Locked colours of the skins that the player has.
    const WeightTable<VehicleUpgradeColor>& Colors(VehicleKind kind);

private:
    /// Shared by the components, visual upgrades and colours.
    const std::vector<Ref<VehicleSaleInfo>>& VehiclesForUpgrades(VehicleKind kind);

    const SuitcaseInfo& _info;
    std::map<VehicleKind, WeightTable<VehicleSaleInfo>> _vehicles;
    std::map<VehicleKind, std::vector<Ref<VehicleSaleInfo>>> _vehiclesForUpgrades;
    std::map<VehicleKind, WeightTable<VehicleComponent>> _components;
    std::map<VehicleKind, WeightTable<VehicleUpgrade>> _upgrades;
    std::map<VehicleKind, WeightTable<VehicleUpgradeColor>> _colors;
};
}
