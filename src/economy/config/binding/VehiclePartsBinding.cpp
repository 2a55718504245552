/*
 * Builds the levels of vehicle components, the upgrades in each category and the colors of skins
 * from the config tables. The formulas in those tables read their inputs by name from the config's
 * one shared _context, so each update first sets the constants of its own vehicle and only then
 * evaluates. Those constants stay behind afterwards, and no code may count on finding its own from
 * an earlier call. Unknown vehicles and upgrades are left unchanged, while a missing level or
 * parameter row makes a component's update fail.
 */
#include "economy/config/binding/Reconcile.h"
#include "economy/config/binding/VehicleRows.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/player/items/ConversionRule.h"
#include "platform/base/Error.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
namespace
{
// The one name by which formulas read the level: a constant for an upgrade row, and in Tabulate an
// expression whose value moves from level to level.
constexpr const char* UpgradeLevelKey = "upgrade_level";

/// For a cell that says how many objects to make. A downloaded document must not be able to exhaust the memory.
int CheckedCount(int count, std::string_view field)
{
    // The limit itself is allowed: 1000 passes and 1001 fails.
    constexpr int MaxCount = 1000;
    if (count > MaxCount)
        Fail("field \"{}\": {} is more than {}", field, count, MaxCount);
    // A negative count means none: -3 gives 0.
    return std::max(0, count);
}

/// The level of the vehicle's first row, in table order, that lists the type.
template <class Type>
std::optional<int> FindUnlockLevel(const Config& config, const std::string& carId,
                                   std::vector<Type> (CarLevelInfo::*list)() const, Type type)
{
    for (const CarLevelInfo& row : config.CarLevels())
        if (row.CarId() == carId && std::ranges::count((row.*list)(), type) > 0)
            return row.Level();
    // Kept apart from level 0, so that callers can leave an entity's unlock level alone when no
    // row lists its type.
    return std::nullopt;
}

/// The vehicle's rank by luxury among those that share a kind with it.
int PeerIndex(const Config& config, const CarInfo& car)
{
    // Kinds are flags, and one in common is enough to be peers.
    const VehicleKind kind = car.GetVehicleKind();
    auto peers = RowsWhere(config.Cars(), [kind](const CarInfo& row) { return HasAnyFlag(row.GetVehicleKind(), kind); });
    // Lowest luxury first, with ties in table order. Peers with luxuries 5, 2 and 9 get the
    // indexes 1, 0 and 2.
    std::ranges::stable_sort(peers, {}, &CarInfo::Luxury);
    const auto own = std::ranges::find(peers, car.CarId(), &CarInfo::car_id);
    // A car that is not among its peers, such as the empty row that GetUpgradeCardCount may pass,
    // counts as the first.
    return own == peers.end() ? 0 : static_cast<int>(own - peers.begin());
}

void SetVehicleConstants(ParserContext& context, const Config& config, const CarInfo& car, std::optional<int> unlockLevel)
{
    // Formulas see 0 for a type that no level unlocks, though the entity itself keeps its former
    // unlock level.
    context.AddConstant("vehicle_level_upgrade_unlock", unlockLevel.value_or(0));
    context.AddConstant("vehicle_luxury", car.Luxury());
    context.AddConstant("vehicle_index", PeerIndex(config, car));
}

void SetUpgradeConstants(ParserContext& context, const Config& config, const CarInfo& car, const CarUpgradeInfo& upgrade)
{
    // Looks the type up among the upgrade types of the level rows; components use the separate
    // list of component types.
    SetVehicleConstants(context, config, car,
                        FindUnlockLevel(config, car.CarId(), &CarLevelInfo::UpgradeTypes, upgrade.GetUpgradeType()));
    context.AddConstant(UpgradeLevelKey, upgrade.Level());
}

/// The mass is the vehicle's own; the others are the best of any vehicle.
void SetBaseConstants(ParserContext& context, const Config& config, const CarInfo& car)
{
    const auto best = [&](float (CarInfo::*figure)() const) {
        // Taking the maximum needs at least one row. That holds as long as the car passed in is
        // itself a row of this table.
        return std::ranges::max(config.Cars() | std::views::transform(figure));
    };
    context.AddConstant("base_mass", car.Mass());
    context.AddConstant("base_max_speed", best(&CarInfo::MaxSpeed));
    context.AddConstant("base_engine_power", best(&CarInfo::EnginePower));
    context.AddConstant("base_max_steer_angle", best(&CarInfo::MaxSteerAngle));
    context.AddConstant("base_breaking_force", best(&CarInfo::BreakingForce));
    context.AddConstant("base_durability", best(&CarInfo::Durability));
}

/// A formula's value at each level. Component tracks are most of an apply's work, so each formula is parsed only once.
/// Throws for a value that is no finite number, and for an amount (a count or a price) that is no whole amount.
std::vector<float> Tabulate(const std::string& formula, std::string_view field, int levelCount, ParserContext& context,
                            bool isAmount = false)
{
    std::vector<float> values;
    // With no levels the formula is not even parsed, so an empty one passes.
    if (levelCount <= 0)
        return values;

    // Shared with the expression below, which stays in the context after this function returns; a
    // reference to a local variable would dangle there.
    const auto level = std::make_shared<float>(0.0f);
    context.AddExpression(UpgradeLevelKey, MakeRef<FuncExpression<float>>([level] { return *level; }));
    InField(field, [&] {
        // The tree is evaluated again for each level and reads the current number through the
        // expression added above. With three levels, 100 + 50 * upgrade_level gives 100, 150 and
        // 200, as levels count from 0.
        const Ref<NumberExpression> tree = ExpressionParser::ParseArithmetic(formula, &context);
        if (!tree)
            Fail("The formula is empty");
        for (int index = 0; index < levelCount; ++index)
        {
            *level = static_cast<float>(index);
            const float value = tree->Evaluate();
            if (!std::isfinite(value))
                Fail("gives {} at level {}, which is no number", std::isnan(value) ? "nan" : fmt::format("{}", value), index);
            if (isAmount)
                WholeAmount(value);
            values.push_back(value);
        }
    });
    return values;
}

// Works in two passes: the vehicle's row decides how many levels there are and their cards, cost
// and luxury, then the row of the component's type fills in the driving figures. The constants
// must already be set. A failure in either pass discards the whole list, so the component keeps
// its former levels.
std::vector<UpgradeCategoryLevel> BuildComponentLevels(const VehicleComponent& component, const Config& config,
                                                       ParserContext& context)
{
    std::vector<UpgradeCategoryLevel> levels;
    InRow("car_upgrade_levels", component.CarId(), [&] {
        const auto* row = FindRow(config.CarUpgradeLevels(), &UpgradeCategoryLevelInfo::car_id, component.CarId());
        if (!row)
            Fail("field \"car_id\": there is no such row");
        const int count = CheckedCount(row->LevelsCount(), "levels_count");
        // Cards and costs are checked as whole amounts; luxury need only be finite before its
        // conversion.
        const auto cards = Tabulate(row->CardsExpression(), "cards_expr", count, context, true);
        const auto costs = Tabulate(row->CostExpression(), "cost_expr", count, context, true);
        const auto luxury = Tabulate(row->LuxuryExpression(), "luxury_expr", count, context);
        for (int i = 0; i < count; ++i)
            levels.emplace_back(ToInt(cards[i]), VehicleParameters{.Luxury = ToInt64(luxury[i])},
                                ConversionRule::MoneyPrice(ToInt64(costs[i])));
    });

    InRow("car_component_parameters", EnumName(component.ComponentType()), [&] {
        const auto* row =
            FindRow(config.CarComponentParameters(), &CarComponentParameterInfo::ComponentType, component.ComponentType());
        if (!row)
            Fail("field \"component_type\": there is no such row");
        const auto fill = [&](float VehicleParameters::*parameter, const std::string& formula, std::string_view field) {
            // Asks for as many values as there are levels, so the two lists can be walked with one
            // index. A count of 0 skips all these formulas.
            const auto values = Tabulate(formula, field, static_cast<int>(levels.size()), context);
            for (std::size_t i = 0; i < levels.size(); ++i)
                levels[i].LevelParams.*parameter = values[i];
        };
        fill(&VehicleParameters::Mass, row->MassExpression(), "mass");
        fill(&VehicleParameters::MaxSpeed, row->MaxSpeedExpression(), "max_speed");
        fill(&VehicleParameters::EnginePower, row->EnginePowerExpression(), "engine_power");
        fill(&VehicleParameters::MaxSteerAngle, row->MaxSteerAngleExpression(), "max_steer_angle");
        fill(&VehicleParameters::BreakingForce, row->BreakingForceExpression(), "breaking_force");
        fill(&VehicleParameters::Durability, row->DurabilityExpression(), "durability");
    });
    return levels;
}

// The prefix and suffix tests only reject rows early; the full comparison decides. They rely on
// the combined id starting with the car's id and ending with the upgrade's, so they must change
// along with that format.
const CarUpgradeInfo* FindUpgradeRow(const Config& config, const std::string& id)
{
    for (const CarUpgradeInfo& row : config.CarUpgrades())
        if (id.starts_with(row.CarId()) && id.ends_with(row.UpgradeId()) && id == row.CarUpgradeId())
            return &row;
    return nullptr;
}
}

Ref<VehicleUpgrade> CarUpgradeInfo::CreateVehicleUpgrade() const
{
    const UpgradeType type = GetUpgradeType();
    Ref<VehicleUpgrade> upgrade;
    if (type == UpgradeType::Skin)
        upgrade = MakeRef<VehicleSkin>(car_id, upgrade_id, type);
    else
        upgrade = MakeRef<VehicleUpgrade>(car_id, upgrade_id, type);
    // The same id by which the category's update matches rows with upgrades. Registering is left
    // to UpdateList.
    upgrade->SetId(CarUpgradeId());
    upgrade->SetResourcePath(upgrade_resource_path);
    return upgrade;
}

std::string Config::GetVehicleUpgradeColorId(const VehicleSkin& skin, int index)
{
    // For a skin with the id "sedan_red", index 2 gives "sedan_red_color_2".
    return fmt::format("{}_color_{}", skin.Id(), index);
}

void Config::Update(VehicleComponent& component)
{
    const CarInfo* car = FindRow(Cars(), &CarInfo::car_id, component.CarId());
    if (!car)
        return;

    const auto unlockLevel = FindUnlockLevel(*this, component.CarId(), &CarLevelInfo::ComponentTypes, component.ComponentType());
    // Both sets of constants must be in place before the levels are built, because the level
    // formulas may read them.
    SetVehicleConstants(_context, *this, *car, unlockLevel);
    SetBaseConstants(_context, *this, *car);
    component.Upgradable().SetLevels(BuildComponentLevels(component, *this, _context));
    component.Upgradable().ApplyConfig(*this);
    if (unlockLevel)
        component.SetUnlockLevel(*unlockLevel);
}

void Config::Update(VehicleUpgradeCategory& category)
{
    const auto rows = RowsWhere(CarUpgrades(), [&](const CarUpgradeInfo& row) {
        return row.CarId() == category.CarId() && row.GetUpgradeType() == category.GetUpgradeType();
    });
    UpdateList(
        category.Upgrades(), rows,
        [](const VehicleUpgrade& upgrade, const CarUpgradeInfo* row) { return upgrade.Id() == row->CarUpgradeId(); },
        [](const CarUpgradeInfo* row) { return row->CreateVehicleUpgrade(); });

    if (const auto unlockLevel = FindUnlockLevel(*this, category.CarId(), &CarLevelInfo::UpgradeTypes, category.GetUpgradeType()))
        category.SetUnlockLevel(*unlockLevel);
    // Levels are not saved, so they are known only once the upgrades have read their rows: sorting before that would leave
    // the first apply of a run in saved order.
    ApplyToAll(category.Upgrades(), *this);
    // Upgrades of equal level keep their order in the list: kept ones first, then the newly
    // created ones in table order.
    std::ranges::stable_sort(category.Upgrades(), {}, &VehicleUpgrade::Level);
}

void Config::Update(VehicleUpgrade& upgrade)
{
    const CarUpgradeInfo* row = FindUpgradeRow(*this, upgrade.Id());
    const CarInfo* car = FindRow(Cars(), &CarInfo::car_id, upgrade.CarId());
    if (!row || !car)
        return;

    SetUpgradeConstants(_context, *this, *car, *row);
    upgrade.SetUpgradeType(row->GetUpgradeType());
    upgrade.SetLevel(row->Level());
    upgrade.SetResourcePath(row->UpgradeResourcePath());

    // Luxury comes from levels alone, so that changing a vehicle's looks never changes what it earns.
    VehicleParameters parameters = ParametersOf(*row);
    // Clears the luxury that ParametersOf has just copied from the row.
    parameters.Luxury = 0;
    upgrade.SetUpgradeParams(parameters);
}

void Config::Update(VehicleSkin& skin)
{
    // The cast selects the overload for plain upgrades. Without it this function would call itself
    // without end.
    Update(static_cast<VehicleUpgrade&>(skin));
    const CarUpgradeInfo* row = FindUpgradeRow(*this, skin.Id());
    if (!row)
        return;

    EntityContainer& container = EntityContainer::Instance();
    auto& colors = skin.Colors();
    int count = 0;
    // The count is checked before the list is touched, so a failing cell leaves the colors as they
    // are.
    InRow("car_upgrades", skin.Id(), [&] { count = CheckedCount(row->ColorsCount(), "colors_count"); });
    // Existing colors are kept and only the missing indexes are added: 3 colors and a count of 5
    // create 3 and 4.
    for (int index = static_cast<int>(colors.size()); index < count; ++index)
    {
        const auto color = MakeRef<VehicleUpgradeColor>(index);
        color->SetId(GetVehicleUpgradeColorId(skin, index));
        color->Register(container);
        colors.push_back(color);
    }
    // Trims from the back, so that a color's index stays equal to its place. Each is unregistered
    // before the loop's step removes it.
    for (; std::ssize(colors) > count; colors.pop_back())
        colors.back()->Unregister(container);
    // Kept colors are linked as well as new ones.
    for (const Ref<VehicleUpgradeColor>& color : colors)
        color->SetVehicleSkin(&skin);
}

int Config::GetUpgradeCardCount(const CarUpgradeInfo& upgrade)
{
    // An unknown car does not stop the count: an empty row stands in for it. The upgrade's own
    // cards formula goes first, the global one where that is empty, and both see these constants.
    SetUpgradeConstants(_context, *this, RowOrEmpty(Cars(), &CarInfo::car_id, upgrade.CarId()), upgrade);
    return ToInt(
        EvaluateCell(CellOr(upgrade.CardsExpression(), GetGlobalVariables().UpgradeCardsExpression()), "cards_expr", &_context));
}
}
