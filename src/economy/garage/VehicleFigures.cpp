/*
 * Works out a vehicle's current figures and the lowest and highest they can reach, each time as
 * the store's figures plus what the parts add. The current figures go through SetVehicleParams,
 * which raises events only for a real change, while the two bounds are written straight to their
 * fields. Luxury is worked out apart in all three results, and the store's own Luxury counts in
 * none of them.
 */
#include "economy/garage/VehicleSaleInfo.h"

#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleUpgradeCategory.h"

#include <cmath>

namespace Autoryn::Economy
{
namespace
{
using Pick = VehicleParameters (*)(const VehicleParameters&, const VehicleParameters&);

/// One pick per slot, summed over the slots. Upgrades that belong to no slot all count.
VehicleParameters SumOverSlots(const std::vector<Ref<VehicleUpgradeCategory>>& categories, Pick pick)
{
    OrderedMap<UpgradeType, VehicleParameters> slots;
    for (const auto& category : categories)
    {
        for (const auto& upgrade : category->Upgrades())
        {
            const VehicleParameters& params = upgrade->UpgradeParams();
            // The first upgrade of a slot is stored as it is, and later ones are merged into it.
            // Two spoilers with Mass 3 and 5 leave 5 under Max, while two upgrades of type None
            // give 8.
            const auto [slot, isFirst] = slots.emplace(upgrade->GetUpgradeType(), params);
            if (!isFirst)
                slot->second = slot->first == UpgradeType::None ? slot->second + params : pick(slot->second, params);
        }
    }

    VehicleParameters sum;
    for (const auto& [type, params] : slots)
        sum += params;
    return sum;
}

int64_t LuxuryOf(const VehicleSaleInfoLevel* level)
{
    return level ? level->Luxury : 0;
}
}

void VehicleSaleInfo::CalculateVehicleParams()
{
    VehicleParameters params = _storeVehicleParams;
    for (const auto& category : _upgradeCategories)
        if (category->EnabledUpgrade())
            params += category->EnabledUpgrade()->UpgradeParams();

    // Luxury comes from levels alone, also those of locked components.
    int64_t luxury = LuxuryOf(_upgradable.CurrentLevel());
    for (const auto& component : _components)
    {
        const UpgradeCategoryLevel* reached = component->Upgradable().PreviousLevel();
        if (!reached)
            continue;
        if (!component->IsLocked())
            params += reached->LevelParams;
        luxury += reached->Luxury();
    }
    // Replaces the Luxury that the additions above have summed, so the Luxury of enabled upgrades
    // does not reach the total.
    params.Luxury = luxury;
    SetVehicleParams(params);
}

void VehicleSaleInfo::SetVehicleParams(const VehicleParameters& params)
{
    // The new figures are stored before any event, so handlers that read the vehicle already see
    // them.
    if (const VehicleParameters previous = std::exchange(_vehicleParams, params); previous != params)
    {
        // The same health now stands for another number of points.
        if (params.Durability != previous.Durability)
            HealthChanged.Raise(_freerideHealth, _freerideHealth);
        ParamsChanged.Raise(previous);
        if (params.Capacity != previous.Capacity || params.HumanCapacity != previous.HumanCapacity)
            _inventory->Change();
    }
    // Before initialization the rate is left alone, because OnInitialize sets it.
    if (IsInitialized())
        _healthRestorePerSecond = 1.0f / HealthRestoreTime();
}

void VehicleSaleInfo::CalculateAndSetMaxVehicleParams()
{
    VehicleParameters components;
    for (const auto& component : _components)
        if (const UpgradeCategoryLevel* last = component->Upgradable().LastLevel())
            components += last->LevelParams;

    // The picks are made field by field, so this is a ceiling that no real set of upgrades has to
    // reach.
    const VehicleParameters best = SumOverSlots(_upgradeCategories, VehicleParameters::Max);
    _maxVehicleParams = _storeVehicleParams + components + best;
    _maxVehicleParams.Luxury = LuxuryOf(_upgradable.LastLevel()) + components.Luxury + best.Luxury;

    // The lower bound leaves components out, but still counts the weakest upgrade of each slot
    // rather than an empty slot.
    const VehicleParameters weakest = SumOverSlots(_upgradeCategories, VehicleParameters::Min);
    _minVehicleParams = _storeVehicleParams + weakest;
    _minVehicleParams.Luxury = (_upgradable.Levels().empty() ? 0 : _upgradable.Levels().front().Luxury) + weakest.Luxury;
}

// With the default scale of 5 and no offset, a Luxury of 3 gives 15. Rounding up matters once the
// display tables hold fractions.
float VehicleSaleInfo::BonusForLuxery() const
{
    return std::ceil(_vehicleParams.GetScaledParameter(VehicleParameterType::Luxury));
}
}
