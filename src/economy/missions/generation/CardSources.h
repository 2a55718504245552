#pragma once

#include "economy/garage/VehicleKind.h"
#include "platform/base/Ref.h"

#include <map>
#include <vector>

namespace Autoryn::Economy
{
class ICardUpgradable;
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

    /// Whether a track still takes cards before its next level can be bought.
    static bool Lacks(const ICardUpgradable& track);
    /// Whether a part takes cards: an open one for its next level, and a closed one that its car's next levels, whose cards
    /// the car holds, open, for the first of its levels that costs cards. Opening is only coins away for that one.
    static bool Lacks(const VehicleComponent& part);
    /// Whether a vehicle's own track or one of its parts lacks cards.
    static bool LacksAny(const VehicleSaleInfo& vehicle);
    /// The car driven, then the dearer cars that the player owns, by luxury, and then the next car to buy: the cars whose
    /// cards the player has a use for, nearest first. Cars of no kind are left out.
    static std::vector<Ref<VehicleSaleInfo>> CarsAimedAt();

    explicit CardSources(const SuitcaseInfo& info) : _info(info) {}

    /// Keeps every table to the cards of these vehicles, and their own cards to tracks that lack cards for their next level:
    /// the wheel and a suitcase give what the cars aimed at need, whatever the weights think of those cars. None aims at no
    /// car. Before any table is read.
    void AimAt(std::vector<Ref<VehicleSaleInfo>> vehicles) { _aimedAt = std::move(vehicles); }
    void AimAt(const Ref<VehicleSaleInfo>& vehicle)
    {
        AimAt(vehicle ? std::vector{vehicle} : std::vector<Ref<VehicleSaleInfo>>{});
    }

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

    /// Of a table kept to the car aimed at, a card that brings its track nearer its next level counts even where the
    /// weights, which weigh the cars against each other, give the car none.
    template <class T>
    void Weigh(WeightTable<T>& table, const Ref<T>& candidate, float weight, bool isLacking) const;

    const SuitcaseInfo& _info;
    std::vector<Ref<VehicleSaleInfo>> _aimedAt;
    std::map<VehicleKind, WeightTable<VehicleSaleInfo>> _vehicles;
    std::map<VehicleKind, std::vector<Ref<VehicleSaleInfo>>> _vehiclesForUpgrades;
    std::map<VehicleKind, WeightTable<VehicleComponent>> _components;
    std::map<VehicleKind, WeightTable<VehicleUpgrade>> _upgrades;
    std::map<VehicleKind, WeightTable<VehicleUpgradeColor>> _colors;
};
}
