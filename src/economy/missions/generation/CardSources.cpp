/*
 * Builds the weighted candidate lists of cards for vehicles, components, visual upgrades and
 * colours from the current player's garage. A request narrows the garage by kind and by the cars
 * aimed at, keeps those within reach in order of luxury, then filters and weighs what each car
 * offers. Components, upgrades and colours start from one shared list of cars. Results are kept by
 * kind, so an aim set after the first request would leave the tables already built as they are.
 */
#include "economy/missions/generation/CardSources.h"

#include "economy/config/EconomyRecords.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/OrderedMap.h"

#include <limits>

namespace Autoryn::Economy
{
namespace
{
// The kind works as a mask: a car stays when it shares at least one flag with it. An empty aimedAt
// means no restriction, and the result follows the garage's order, not that of aimedAt.
std::vector<Ref<VehicleSaleInfo>> VehiclesOfKind(VehicleKind kind, const std::vector<Ref<VehicleSaleInfo>>& aimedAt)
{
    std::vector<Ref<VehicleSaleInfo>> vehicles = CurrentPlayer().GetGarage()->VehiclesSaleInfos();
    std::erase_if(vehicles, [&](const Ref<VehicleSaleInfo>& vehicle) {
        return !HasAnyFlag(vehicle->GetVehicleKind(), kind) ||
               (!aimedAt.empty() && std::ranges::find(aimedAt, vehicle) == aimedAt.end());
    });
    return vehicles;
}

int LevelOf(const VehicleSaleInfo& vehicle, bool potential)
{
    return potential ? vehicle.Upgradable().PotentialLevelIndex() : vehicle.Upgradable().CurrentLevelIndex();
}

// The entry is inserted first and filled in place. A std::map never moves its elements on
// insertion, so references returned for one kind stay valid while other kinds are added; a
// container that relocates its elements would break that.
template <class Table, class Fill>
const Table& Cached(std::map<VehicleKind, Table>& cache, VehicleKind kind, Fill fill)
{
    const auto [entry, isNew] = cache.try_emplace(kind);
    if (isNew)
        fill(entry->second);
    return entry->second;
}
}

bool CardSources::Lacks(const ICardUpgradable& track)
{
    return !track.IsMaxLevel() && track.RemainToNextLevel() > 0;
}

bool CardSources::Lacks(const VehicleComponent& part)
{
    const ICardUpgradable& track = part.Upgradable();
    if (!part.IsLocked())
        return Lacks(track);
    // A closed part needs a car that is open and whose potential level reaches the unlock level.
    // With an unlock level of 5, a potential level of 4 ends here with false, while 5 goes on to
    // the card count.
    const Ref<VehicleSaleInfo> vehicle = part.Vehicle();
    if (!vehicle || vehicle->IsLocked() || vehicle->Upgradable().PotentialLevelIndex() < part.UnlockLevel())
        return false;
    // The free steps that opening takes leave the collected cards to the first step that costs some.
    return track.CardsCollected() < track.GetFirstRequiredCardToNextLevelZeroFree();
}

bool CardSources::LacksAny(const VehicleSaleInfo& vehicle)
{
    return Lacks(vehicle.Upgradable()) ||
           std::ranges::any_of(vehicle.Components(), [](const Ref<VehicleComponent>& part) { return Lacks(*part); });
}

std::vector<Ref<VehicleSaleInfo>> CardSources::CarsAimedAt()
{
    const Ref<Garage> garage = CurrentPlayer().GetGarage();
    const Ref<VehicleSaleInfo> driven = garage ? garage->SelectedVehicleInfo() : nullptr;
    if (!driven)
        return {};
    // The driven car gets the lowest possible key, which puts it first in the sort below whatever
    // its real luxury.
    const auto luxury = [&](const Ref<VehicleSaleInfo>& vehicle) {
        return vehicle == driven ? std::numeric_limits<int64_t>::min() : vehicle->StoreVehicleParams().Luxury;
    };
    std::vector<Ref<VehicleSaleInfo>> aimed = garage->VehiclesSaleInfos();
    // The driven car is exempt from both tests. Any other must have a kind and be strictly dearer,
    // so a car of equal luxury is dropped.
    std::erase_if(aimed, [&](const Ref<VehicleSaleInfo>& vehicle) {
        return vehicle != driven &&
               (vehicle->GetVehicleKind() == VehicleKind::None || luxury(vehicle) <= driven->StoreVehicleParams().Luxury);
    });
    std::ranges::stable_sort(aimed, {}, luxury);
    // Of the cars not yet bought, only the next one, whose parts wait for its purchase.
    bool isNextToBuySeen = false;
    // Relies on the sort above: the first unpurchased car met is the cheapest one, for which the
    // exchange still returns false. From driven, owned A, unowned B, unowned C, owned D this
    // leaves driven, A, B, D. The flag is captured by reference so that copies of the predicate
    // share it.
    std::erase_if(aimed, [&](const Ref<VehicleSaleInfo>& vehicle) {
        return !vehicle->IsPurchased() && std::exchange(isNextToBuySeen, true);
    });
    return aimed;
}

template <class T>
void CardSources::Weigh(WeightTable<T>& table, const Ref<T>& candidate, float weight, bool isLacking) const
{
    // Written as a negated comparison so that NaN is replaced too, along with zero and negative
    // weights. Without an aim the weight goes in unchanged, even when it is zero.
    if (!_aimedAt.empty() && isLacking && !(weight > 0.0f))
        weight = 1.0f;
    table.emplace_back(candidate, weight);
}

std::vector<Ref<VehicleSaleInfo>> CardSources::WithinReach(std::vector<Ref<VehicleSaleInfo>> vehicles, int delta,
                                                           bool fromCheapest)
{
    std::ranges::stable_sort(vehicles, {},
                             [](const Ref<VehicleSaleInfo>& vehicle) { return vehicle->StoreVehicleParams().Luxury; });
    OrderedMap<VehicleKind, std::vector<Ref<VehicleSaleInfo>>> groups;
    for (const Ref<VehicleSaleInfo>& vehicle : vehicles)
        groups[vehicle->GetVehicleKind()].push_back(vehicle);

    std::vector<Ref<VehicleSaleInfo>> reachable;
    for (const auto& [kind, group] : groups)
    {
        // Each kind starts its own count. With delta 2 and the group A unowned, B owned, C, D, E
        // unowned, the counts are 1, 0, 1, 2, 3, so E drops out. Without fromCheapest A drops out
        // as well, since no purchase precedes it.
        bool isAnchored = fromCheapest;
        int sincePurchased = 0;
        for (const Ref<VehicleSaleInfo>& vehicle : group)
        {
            isAnchored = isAnchored || vehicle->IsPurchased();
            sincePurchased = vehicle->IsPurchased() ? 0 : sincePurchased + 1;
            if (isAnchored && sincePurchased <= delta)
                reachable.push_back(vehicle);
        }
    }
    return reachable;
}

const std::vector<Ref<VehicleSaleInfo>>& CardSources::VehiclesForUpgrades(VehicleKind kind)
{
    // The aim is applied before reach is measured, so places are counted among the cars aimed at
    // and not across the whole garage.
    return Cached(_vehiclesForUpgrades, kind, [&](std::vector<Ref<VehicleSaleInfo>>& vehicles) {
        vehicles = WithinReach(VehiclesOfKind(kind, _aimedAt), _info.DeltaVehicleUpgrades(), true);
    });
}

const WeightTable<VehicleSaleInfo>& CardSources::Vehicles(VehicleKind kind)
{
    return Cached(_vehicles, kind, [&](WeightTable<VehicleSaleInfo>& table) {
        std::vector<Ref<VehicleSaleInfo>> vehicles = VehiclesOfKind(kind, _aimedAt);
        // Cars that take no more cards go before places are counted, so they neither use up a
        // place nor restart the count. With an aim, what is left lacks cards, which is why Weigh
        // is told so outright below.
        std::erase_if(vehicles, [&](const Ref<VehicleSaleInfo>& vehicle) {
            return vehicle->Upgradable().CardsRemain() < 1 || (!_aimedAt.empty() && !Lacks(vehicle->Upgradable()));
        });
        for (const Ref<VehicleSaleInfo>& vehicle : WithinReach(std::move(vehicles), _info.DeltaVehicle(), true))
            Weigh(table, vehicle, vehicle->CardSelectProbability(), true);
    });
}

const WeightTable<VehicleComponent>& CardSources::Components(VehicleKind kind)
{
    return Cached(_components, kind, [&](WeightTable<VehicleComponent>& table) {
        const int delta = _info.DeltaUpgrade();
        const bool potential = _info.UpgradePotentialLevel();
        // An unlock level of 7 against a car's level of 5 is a distance of 2 and passes with a
        // delta of 2; parts already unlocked give zero or less. A part that takes cards but has
        // enough for its next level keeps its own weight, even if that is zero.
        for (const Ref<VehicleSaleInfo>& vehicle : VehiclesForUpgrades(kind))
            for (const Ref<VehicleComponent>& component : vehicle->Components())
                if (component->Upgradable().CardsRemain() >= 1 &&
                    component->UnlockLevel() - LevelOf(*vehicle, potential) <= delta)
                    Weigh(table, component, component->CardSelectProbability(), Lacks(*component));
    });
}

const WeightTable<VehicleUpgrade>& CardSources::Upgrades(VehicleKind kind)
{
    return Cached(_upgrades, kind, [&](WeightTable<VehicleUpgrade>& table) {
        const int delta = _info.DeltaVisualUpgrade();
        const bool potential = _info.VisualUpgradePotentialLevel();
        for (const Ref<VehicleSaleInfo>& vehicle : VehiclesForUpgrades(kind))
            for (const Ref<VehicleUpgradeCategory>& category : vehicle->UpgrageCategories())
            {
                // Distance is judged once for the whole category, by the same rule as for
                // components but with the visual upgrades' own delta and choice of level.
                if (category->UnlockLevel() - LevelOf(*vehicle, potential) > delta)
                    continue;
                for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
                    if (upgrade->IsLocked() && upgrade->Level() > 0)
                        Weigh(table, upgrade, upgrade->CardSelectProbability(), true);
            }
    });
}

const WeightTable<VehicleUpgradeColor>& CardSources::Colors(VehicleKind kind)
{
    const auto addColorsOf = [this](const Ref<VehicleSkin>& skin, WeightTable<VehicleUpgradeColor>& table) {
        if (!skin || skin->IsLocked())
            return;
        // Each colour carries the full weight of its skin, not a share of it: a skin of weight 2
        // with three eligible colours adds 6 to the table's total.
        const float weight = skin->CardSelectProbability();
        for (const Ref<VehicleUpgradeColor>& color : skin->Colors())
            if (color->IsLocked() && color->Index() > 0)
                Weigh(table, color, weight, true);
    };
    return Cached(_colors, kind, [&](WeightTable<VehicleUpgradeColor>& table) {
        for (const Ref<VehicleSaleInfo>& vehicle : VehiclesForUpgrades(kind))
            for (const Ref<VehicleUpgradeCategory>& category : vehicle->UpgrageCategories())
                if (category->GetUpgradeType() == UpgradeType::Skin && !category->IsLocked())
                    for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
                        addColorsOf(As<VehicleSkin>(upgrade), table);
    });
}
}
