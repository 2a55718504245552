/*
 * Brings the garage into line with the car tables. Config::Update(Garage&) relists the vehicles,
 * applies the configuration to them and repairs the selection before it retires the dropped ones.
 * Config::Update(VehicleSaleInfo&) copies one row's values, renews the lists of components and
 * upgrade categories, then binds levels, card purchase, categories and components. That order
 * matters, because categories and components are unlocked by the level the vehicle has reached,
 * and binding the levels can raise it.
 */
#include "economy/config/binding/Reconcile.h"
#include "economy/config/binding/VehicleRows.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/player/items/ConversionRule.h"
#include "economy/player/store/CardPurchase.h"

namespace Autoryn::Economy
{
namespace
{
using LevelRows = std::vector<const CarLevelInfo*>;

constexpr Vector3g NewVehiclePosition(480.0f, -6.81f, 14.18f);

// Collects the component types named by the level rows. A type that two levels name is collected
// twice, and UpdateList receives both. Present components are matched by type, and the last
// function makes one for a type that has none.
void UpdateVehicleComponents(VehicleSaleInfo& vehicle, const LevelRows& levels)
{
    std::vector<VehicleComponentType> types;
    for (const CarLevelInfo* level : levels)
        std::ranges::copy(level->ComponentTypes(), std::back_inserter(types));

    UpdateList(
        vehicle.Components(), types,
        [](const VehicleComponent& component, VehicleComponentType type) { return component.ComponentType() == type; },
        [&](VehicleComponentType type) {
            const auto component = MakeRef<VehicleComponent>(vehicle.Id(), type);
            component->SetId(Config::GetVehicleComponentId(vehicle, type));
            return component;
        });
}

// One type is collected for each upgrade row of this car, so a type with several rows is repeated
// in the list handed to UpdateList.
void UpdateVehicleUpgradeCategories(VehicleSaleInfo& vehicle, const Config& config)
{
    std::vector<UpgradeType> types;
    for (const CarUpgradeInfo& row : config.CarUpgrades())
        if (row.CarId() == vehicle.Id())
            types.push_back(row.GetUpgradeType());

    UpdateList(
        vehicle.UpgrageCategories(), types,
        [](const VehicleUpgradeCategory& category, UpgradeType type) { return category.GetUpgradeType() == type; },
        [&](UpgradeType type) {
            const auto category = MakeRef<VehicleUpgradeCategory>(vehicle.Id(), type);
            category->SetId(Config::GetUpgradeCategoryId(vehicle, type));
            return category;
        });
}

// The rows must come sorted by level, as Update leaves them, because a row's place in this vector
// becomes its level index.
void BindLevels(VehicleSaleInfo& vehicle, const LevelRows& rows, Config& config)
{
    std::vector<VehicleSaleInfoLevel> levels;
    for (const CarLevelInfo* row : rows)
        levels.emplace_back(row->Cards(), row->StarCount(), row->Luxury(), row->CreateConversionRule());
    vehicle.Upgradable().SetLevels(std::move(levels));
    vehicle.Upgradable().ApplyConfig(config);
    vehicle.OnCardsCollectedChanged(0);
    // Must follow SetLevels, since the vehicle climbs the list just set, and must precede
    // BindCategories and BindComponents, which compare unlock levels with the level reached here.
    vehicle.UpgradeWhileAvailable();
}

void BindCategories(VehicleSaleInfo& vehicle, Config& config)
{
    auto& categories = vehicle.UpgrageCategories();
    for (const Ref<VehicleUpgradeCategory>& category : categories)
    {
        category->ApplyConfig(config);
        // The comparison includes the level itself: at index 2, categories with unlock levels 0, 1
        // and 2 are unlocked. One that needs 3 is left as it was, not locked.
        if (vehicle.Upgradable().CurrentLevelIndex() >= category->UnlockLevel())
            category->Unlock();
    }
    // Brings the skins to the front and keeps the order within both groups: A, Skin, B becomes
    // Skin, A, B. It has to wait for the loop to end, because it reorders the list being walked.
    std::ranges::stable_partition(categories,
                                  [](const auto& category) { return category->GetUpgradeType() == UpgradeType::Skin; });
}

void BindComponents(VehicleSaleInfo& vehicle, Config& config)
{
    // The level is read afresh for each component, so a rise caused by one counts for those after
    // it. At level 1, an unlocked part that needs level 3 lifts the vehicle to 3, and a later part
    // that needs 2 is then unlocked.
    ICardUpgradable& track = vehicle.Upgradable();
    for (const Ref<VehicleComponent>& component : vehicle.Components())
    {
        component->ApplyConfig(config);
        if (track.CurrentLevelIndex() >= component->UnlockLevel())
        {
            component->Unlock();
            if (track.CurrentLevelIndex() <= track.GetFirstLevelZeroFreeIndex())
                component->SetIsShowed(true);
        }
        // Nothing is ever locked again: the vehicle rises to the level that its unlocked parts need now.
        if (!component->IsLocked() && component->UnlockLevel() > track.CurrentLevelIndex())
            track.SetCurrentLevelIndex(component->UnlockLevel());
    }
    // Pairs compare by unlock level first and by type only on a tie. Sorting comes after the loop,
    // which walks this same list.
    std::ranges::stable_sort(vehicle.Components(), {}, [](const Ref<VehicleComponent>& component) {
        return std::pair(component->UnlockLevel(), component->ComponentType());
    });
}
}

Ref<VehicleSaleInfo> CarInfo::CreateSaleInfo() const
{
    const auto vehicle = MakeRef<VehicleSaleInfo>(car_id, NewVehiclePosition, 0.0f, ParametersOf(*this));
    vehicle->SetVehicleKind(GetVehicleKind());
    return vehicle;
}

Ref<ConversionRule> CarLevelInfo::CreateConversionRule() const
{
    return ConversionRule::MoneyPrice(Cost());
}

std::string Config::GetVehicleComponentId(const VehicleSaleInfo& vehicle, VehicleComponentType type)
{
    // A vehicle "v1" and a type printed as "Engine" give "v1_component_Engine". The id rests on
    // both texts, so a change to how the type prints changes the id.
    return fmt::format("{}_component_{}", vehicle.Id(), type);
}

std::string Config::GetUpgradeCategoryId(const VehicleSaleInfo& vehicle, UpgradeType type)
{
    return fmt::format("{}_category_{}", vehicle.Id(), type);
}

void Config::Update(Garage& garage)
{
    auto& vehicles = garage.VehiclesSaleInfos();
    const auto dropped = Relist(vehicles, Cars(), &CarInfo::car_id, &CarInfo::CreateSaleInfo);
    ApplyToAll(vehicles, *this);

    const Ref<VehicleSaleInfo> selected = garage.SelectedVehicleInfo();
    // A new selection is made when there is none or when the selected vehicle was dropped. The
    // list must not be empty, because front() is taken from it.
    if (!vehicles.empty() && (!selected || std::ranges::count(dropped, selected) > 0))
    {
        const Ref<VehicleSaleInfo> first = vehicles.front();
        garage.SetSelectedVehicleInfoSilently(first);
        first->SetIsSelected(true);
        first->SetIsShowed(true);
        first->SetIsNew(false);
    }
    // Retired last, once the selection has been compared with them and moved.
    std::ranges::for_each(dropped, Retire);
}

void Config::Update(VehicleSaleInfo& vehicle)
{
    const CarInfo* row = FindRow(Cars(), &CarInfo::car_id, vehicle.Id());
    // Nothing has been changed yet at this point, so a vehicle without a usable row keeps its
    // former values.
    if (!row || row->CarId().empty())
        return;

    // The vehicle is given its own copy of the row, not a pointer into the table.
    vehicle.SetCarInfo(MakeRef<CarInfo>(*row));
    vehicle.SetVehicleKind(row->GetVehicleKind());
    vehicle.SetStoreVehicleParams(ParametersOf(*row));
    vehicle.SetRepairGemsExpression(row->RepairGemsCostExpression());
    vehicle.SetProbabilityExpression(row->ProbabilityExpression());
    vehicle.SetHealthRestoreTimeExpression(row->HealthRestoreTimeExpression());

    LevelRows levels = RowsWhere(CarLevels(), [&](const CarLevelInfo& level) { return level.CarId() == vehicle.Id(); });
    // Rows of the same level keep the order they have in the table.
    std::ranges::stable_sort(levels, {}, &CarLevelInfo::Level);
    UpdateVehicleComponents(vehicle, levels);
    UpdateVehicleUpgradeCategories(vehicle, *this);

    BindLevels(vehicle, levels, *this);
    vehicle.GetCardPurchase()->ApplyConfig(*this); // The levels may have bought the vehicle, which changes its price
    BindCategories(vehicle, *this);
    BindComponents(vehicle, *this);
}
}
