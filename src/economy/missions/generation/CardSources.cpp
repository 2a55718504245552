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

namespace Autoryn::Economy
{
namespace
{
std::vector<Ref<VehicleSaleInfo>> VehiclesOfKind(VehicleKind kind)
{
    std::vector<Ref<VehicleSaleInfo>> vehicles = CurrentPlayer().GetGarage()->VehiclesSaleInfos();
    std::erase_if(vehicles, [&](const Ref<VehicleSaleInfo>& vehicle) { return !HasAnyFlag(vehicle->GetVehicleKind(), kind); });
    return vehicles;
}

int LevelOf(const VehicleSaleInfo& vehicle, bool potential)
{
    return potential ? vehicle.Upgradable().PotentialLevelIndex() : vehicle.Upgradable().CurrentLevelIndex();
}

template <class Table, class Fill>
const Table& Cached(std::map<VehicleKind, Table>& cache, VehicleKind kind, Fill fill)
{
    const auto [entry, isNew] = cache.try_emplace(kind);
    if (isNew)
        fill(entry->second);
    return entry->second;
}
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
    return Cached(_vehiclesForUpgrades, kind, [&](std::vector<Ref<VehicleSaleInfo>>& vehicles) {
        vehicles = WithinReach(VehiclesOfKind(kind), _info.DeltaVehicleUpgrades(), true);
    });
}

const WeightTable<VehicleSaleInfo>& CardSources::Vehicles(VehicleKind kind)
{
    return Cached(_vehicles, kind, [&](WeightTable<VehicleSaleInfo>& table) {
        std::vector<Ref<VehicleSaleInfo>> vehicles = VehiclesOfKind(kind);
        std::erase_if(vehicles, [](const Ref<VehicleSaleInfo>& vehicle) { return vehicle->Upgradable().CardsRemain() < 1; });
        for (const Ref<VehicleSaleInfo>& vehicle : WithinReach(std::move(vehicles), _info.DeltaVehicle(), true))
            table.emplace_back(vehicle, vehicle->CardSelectProbability());
    });
}

const WeightTable<VehicleComponent>& CardSources::Components(VehicleKind kind)
{
    return Cached(_components, kind, [&](WeightTable<VehicleComponent>& table) {
        const int delta = _info.DeltaUpgrade();
        const bool potential = _info.UpgradePotentialLevel();
        for (const Ref<VehicleSaleInfo>& vehicle : VehiclesForUpgrades(kind))
            for (const Ref<VehicleComponent>& component : vehicle->Components())
                if (component->Upgradable().CardsRemain() >= 1 &&
                    component->UnlockLevel() - LevelOf(*vehicle, potential) <= delta)
                    table.emplace_back(component, component->CardSelectProbability());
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
                if (category->UnlockLevel() - LevelOf(*vehicle, potential) > delta)
                    continue;
                for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
                    if (upgrade->IsLocked() && upgrade->Level() > 0)
                        table.emplace_back(upgrade, upgrade->CardSelectProbability());
            }
    });
}

const WeightTable<VehicleUpgradeColor>& CardSources::Colors(VehicleKind kind)
{
    const auto addColorsOf = [](const Ref<VehicleSkin>& skin, WeightTable<VehicleUpgradeColor>& table) {
        if (!skin || skin->IsLocked())
            return;
        const float weight = skin->CardSelectProbability();
        for (const Ref<VehicleUpgradeColor>& color : skin->Colors())
            if (color->IsLocked() && color->Index() > 0)
                table.emplace_back(color, weight);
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
