/*
 * Evaluates, while a configuration is being bound, formula cells that play would otherwise reach
 * much later, and throws if one cannot be used. CheckDeferredFormulas walks the player's vehicles
 * and store, then the suitcase and slot rows, the tires and the global variables. Where an object
 * exists, RowCheck calls that object's own getter, and the cell's text only decides whether there
 * is anything to try. Suitcases and global variables are read through getters of the row itself,
 * while slots are tried against sample numbers. InRow and InField surround the evaluations so that
 * an error can say where the formula stands.
 */
#include "economy/config/binding/FormulaCheck.h"

#include "economy/config/EnumMap.h"
#include "economy/config/binding/Reconcile.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleUpgrade.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/missions/MissionEnums.h"
#include "economy/missions/generation/MissionSlots.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/AwardType.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/items/ItemType.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/store/MoneyPurchase.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "platform/base/Error.h"
#include "platform/base/Log.h"

#include <functional>

namespace Autoryn::Economy
{
namespace
{
/// Formulas give no finite number under the check's strict values. Of the rest, only a change may be below zero.
template <class T>
void RequireUsable(const T& value, bool isChange)
{
    // In C++ bool counts as arithmetic, so it is ruled out by name. For a bool or a type that is
    // not arithmetic nothing is compared, and the check amounts to the getter having returned
    // without throwing.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
        if (!isChange)
            NotBelowZero(value);
}

/// Reads the fields of one row through the object that was made from it.
template <class Owner>
struct RowCheck
{
    // Two views and a reference: a RowCheck owns nothing, so the strings and the object it was
    // made from must outlive it. Each one here is used up inside the function that makes it.
    std::string_view Table;
    std::string_view RowId;
    const Owner& Source;

    /// An empty cell is let through: many are never read.
    void operator()(std::string_view field, std::string_view cell, const auto& getter, bool isChange = false) const
    {
        // The cell is only tested for being empty. The value comes from the getter, which
        // std::invoke calls on Source, so the text passed in must be the one that Source
        // evaluates, or the wrong cell is skipped or blamed.
        if (!cell.empty())
            InRow(Table, RowId, [&] { InField(field, [&] { RequireUsable(std::invoke(getter, Source), isChange); }); });
    }
};

// The loop at the end returns at the first category that has an upgrade, so a check added after it
// would be skipped for such vehicles. New checks belong above it.
void CheckVehicle(const VehicleSaleInfo& vehicle, const Config& config)
{
    // This row supplies only the cell texts. The values come from the vehicle, which was given the
    // same three expressions by Config::Update(VehicleSaleInfo&), so the vehicle must have been
    // bound first.
    const CarInfo& row = RowOrEmpty(config.Cars(), &CarInfo::car_id, vehicle.Id());
    const RowCheck<VehicleSaleInfo> check{"cars", vehicle.Id(), vehicle};
    check("health_restore_time_hours", row.HealthRestoreTimeExpression(), &VehicleSaleInfo::HealthRestoreTime);
    check("repair_gems_cost_expr", row.RepairGemsCostExpression(), &VehicleSaleInfo::RepairGemsCost);
    check("probability_expr", row.ProbabilityExpression(), &VehicleSaleInfo::CardSelectProbability);

    // The formula is one global cell, so a single component of the vehicle is tried. The test
    // comes first because front() on an empty list is undefined.
    if (!vehicle.Components().empty())
        RowCheck<VehicleComponent>{"global_variables", "1", *vehicle.Components().front()}(
            "upgrade_category_probability_expr", config.GetGlobalVariables().UpgradeCategoryProbabilityExpression(),
            &VehicleComponent::CardSelectProbability);
    // One upgrade serves: the formula and the names it may use are the same for all.
    for (const auto& category : vehicle.UpgrageCategories())
        if (!category->Upgrades().empty())
            return RowCheck<VehicleUpgrade>{"global_variables", "1", *category->Upgrades().front()}(
                "visual_upgrade_probability_expr", config.GetGlobalVariables().VisualUpgradeProbabilityExpression(),
                &VehicleUpgrade::CardSelectProbability);
}

/// These need no variables of play. As above, an empty cell is let through.
void CheckGlobals(const GlobalVariables& variables)
{
    // The getters differ in what they return, so they are taken as auto, and RequireUsable is then
    // chosen by the type of each value.
    const auto check = [&](std::string_view field, const std::string& cell, auto getter) {
        if (!cell.empty())
            InRow("global_variables", "1", [&] {
                const auto value = (variables.*getter)(); // The getters name their fields in their own errors
                // The range check does not know which field it looks at, so this is the part that
                // still needs the name added.
                InField(field, [&] { RequireUsable(value, false); });
            });
    };
    check("daily_mission_period", variables.daily_mission_period, &GlobalVariables::DailyMissionPeriod);
    check("freeride_pack_period", variables.freeride_pack_period, &GlobalVariables::FreeridePackPeriod);
    check("long_inactivity_time_expr", variables.long_inactivity_time_expr, &GlobalVariables::LongInactivityTime);
    check("gem_to_coin_conversion", variables.gem_to_coin_conversion, &GlobalVariables::GemToCoinConversion);
    // This cell is looked at twice. Here its getter is run and may throw; the last loop of the
    // function parses the text as a map and only logs a warning.
    check("watch_ad_after_wheel_reward", variables.watch_ad_after_wheel_reward, &GlobalVariables::WatchAdAfterWheelReward);

    // Every mission's money and experience are rounded by these, so they are required, as the periods are.
    ParserContext rounding;
    // The rounding formulas are tried on an amount of 1. They go straight to EvaluateCell, without
    // the test for an empty cell that the lambda above makes, and their results are not passed to
    // RequireUsable.
    rounding.AddConstant(RoundedItemsAward::ValueKey, 1);
    for (const auto& [field, formula] : {std::pair{"experience_round", &GlobalVariables::experience_round},
                                         std::pair{"money_round", &GlobalVariables::money_round}})
        InRow("global_variables", "1", [&] { EvaluateCell(variables.*formula, field, &rounding); });

    // A map that does not read gives the default rewards, as it should, but the server should hear of it.
    for (const auto& [field, map] : {std::pair{"watch_ad_after_wheel_reward", &GlobalVariables::watch_ad_after_wheel_reward},
                                     std::pair{"inactive_reward", &GlobalVariables::inactive_reward},
                                     std::pair{"new_player_reward", &GlobalVariables::new_player_reward}})
        if (!(variables.*map).empty() && !ParseEnumMap<ItemType, std::string>(variables.*map))
            Log::Warning("table \"global_variables\", row \"1\", field \"{}\": not an object of item names and formula texts, "
                         "so the default rewards are given",
                         field);
}

/// Play reads these whenever it needs them, long after the document was taken.
void CheckTablesOfPlay(const Config& config)
{
    (void)config.GetConfigInfo(); // The settings' support buttons, analytics and bug reports
    if (!config.SuitcaseInfos().GetOr(SuitcaseType::Store))
        Fail("table \"suitcases\" has no row for the store's suitcase, of type \"Store\"");
}

// CheckStore sends all three kinds of purchase through here, for the formulas they share. Those
// that only a suitcase purchase has are checked by CheckStore itself.
void CheckPurchase(const GamePurchase& purchase)
{
    const RowCheck<GamePurchase> check{"purchases", purchase.Id(), purchase};
    // An in-app purchase is not asked what it spends, even if its spending_expr cell is filled.
    if (purchase.GetPurchaseType() != PurchaseType::IAP)
        check("spending_expr", purchase.SpendingExpression(), &GamePurchase::SpeindingItemCount);
    check("incoming_expr", purchase.IncomingExpression(), &GamePurchase::IncomingItemCount);
}

void CheckStore(GameStore& store, const GlobalVariables& variables)
{
    // The period is read through the store but reported under the global variables, because that
    // is where its formula is written.
    RowCheck<GameStore>{"global_variables", "1", store}("store_card_update_time_expr",
                                                        variables.StoreCardUpdatePeriodExpression(), &GameStore::UpdatePeriod);
    for (const auto& purchase : store.IAPPurchases())
        CheckPurchase(*purchase);
    for (const auto& purchase : store.MoneyPurchases())
        CheckPurchase(*purchase);
    for (const auto& purchase : store.SuitcasePurchases())
    {
        CheckPurchase(*purchase);
        // A second check, typed to SuitcasePurchase, is needed because these getters are members
        // of that class and cannot be called through a GamePurchase.
        const RowCheck<SuitcasePurchase> check{"purchases", purchase->Id(), *purchase};
        check("min_distinct_count_expr", purchase->MinDistinctCountExpression, &SuitcasePurchase::MinDistinctCount);
        check("max_distinct_count_expr", purchase->MaxDistinctCountExpression, &SuitcasePurchase::MaxDistinctCount);
        check("repair_count_expr", purchase->RepairCardCountExpression, &SuitcasePurchase::RepairCardCount);
    }
}

// Works on the table row itself and needs no bound object. The row is named by its type and
// configuration id together, so that two rows of one type can be told apart in an error.
void CheckSuitcase(const SuitcaseInfo& row)
{
    // These getters name their fields in their own errors.
    const auto check = [&](std::string_view field, std::string_view cell, auto getter, bool isChange = false) {
        if (!cell.empty())
            InRow("suitcases", row.suitcase_type + " " + row.configuration_id, [&] {
                const auto value = (row.*getter)();
                InField(field, [&] { RequireUsable(value, isChange); });
            });
    };
    check("card_count_expr", row.card_count_expr, &SuitcaseInfo::CardCount);
    check("free_card_count_expr", row.free_card_count_expr, &SuitcaseInfo::FreeCardCount);
    check("single_card_count_expr", row.single_card_count_expr, &SuitcaseInfo::SingleCardCountCount);
    // The four delta cells are the ones marked as changes here. A delta_vehicle_expr that gives -1
    // passes, while a card_count_expr that gives -1 is refused.
    check("delta_vehicle_expr", row.delta_vehicle_expr, &SuitcaseInfo::DeltaVehicle, true);
    check("delta_vehicle_upgrades_expr", row.delta_vehicle_upgrades_expr, &SuitcaseInfo::DeltaVehicleUpgrades, true);
    check("delta_upgrade", row.delta_upgrade, &SuitcaseInfo::DeltaUpgrade, true);
    check("delta_visual_upgrade", row.delta_visual_upgrade, &SuitcaseInfo::DeltaVisualUpgrade, true);
    check("upgrade_potential_level", row.upgrade_potential_level, &SuitcaseInfo::UpgradePotentialLevel);
    check("visual_upgrade_potential_level", row.visual_upgrade_potential_level, &SuitcaseInfo::VisualUpgradePotentialLevel);
    check("min_vehicle_cards_percent", row.min_vehicle_cards_percent, &SuitcaseInfo::MinVehicleCardsPercent);
    check("max_vehicle_cards_percent", row.max_vehicle_cards_percent, &SuitcaseInfo::MaxVehicleCardsPercent);
    check("crystal_expr", row.crystal_expr, &SuitcaseInfo::CrystalCountForCard);
    check("money_expr", row.money_expr, &SuitcaseInfo::MoneyCountForCard);
    check("repair_expr", row.repair_expr, &SuitcaseInfo::RepairCountForCard);
    check("vehicle_card_count_expr", row.vehicle_card_count_expr, &SuitcaseInfo::VehicleCardCount);
    check("upgrade_card_count_expr", row.upgrade_card_count_expr, &SuitcaseInfo::UpgradeCardCount);
    check("unique_cards_only", row.unique_cards_only, &SuitcaseInfo::UniqueCardsOnly);
}

/// A job evaluates its pay and time only as it is offered, with what the offer knows: here, what a short first job would know.
void CheckSlot(const SlotInfo& row)
{
    // A new context for each row keeps the constants of one kind of job out of the formulas of
    // another, where they would hide the use of a variable that the kind does not supply.
    ParserContext context;
    // Zero is a real value for a player's first job, and a demanding one: a formula that divides
    // by the completed count has no finite result here.
    context.AddConstant(AbstractMissionSlot::MissionCompleteCountKey, 0);
    context.AddConstant(AbstractMissionSlot::SessionTimeKey, 0);
    // Each kind gets just the constants listed in its case, so a new variable for a kind of job
    // has to be added here too. Kinds that reach the default leave before any of their formulas is
    // tried.
    switch (row.MissionType())
    {
    case FreerideMissionType::Taxi:
    case FreerideMissionType::Pizza: context.AddConstant(AbstractMissionSlot::DistanceKey, 500); break;
    case FreerideMissionType::Pickup:
        context.AddConstant(AbstractMissionSlot::DistanceKey, 500);
        context.AddConstant(PickupMissionSlot::ItemsCostKey, 100);
        context.AddConstant(PickupMissionSlot::ItemsCountKey, 2);
        context.AddConstant(PickupMissionSlot::ItemsCapacityKey, 2);
        break;
    case FreerideMissionType::Garbage: context.AddConstant(GarbageMissionSlot::RequiredCountKey, 3); break;
    default: return; // No slot offers jobs of this kind
    }

    // Unlike the other check lambdas, this one does not skip an empty cell: the formula goes to
    // the parser whatever it holds.
    const auto check = [&](std::string_view field, const std::string& formula, auto evaluate) {
        InRow("slots", row.slot_id, [&] { InField(field, [&] { evaluate(formula); }); });
    };
    // Pay is evaluated as a whole number and must not be below zero. For a taxi row, a formula
    // that takes 600 from the distance gives 500 - 600 = -100 and is refused. The time formula
    // below only has to evaluate.
    const auto award = [&](const std::string& formula) { NotBelowZero(ExpressionParser::EvaluateLong(formula, &context)); };
    check("money_expression", row.MoneyExpression(), award);
    check("exp_expression", row.ExperienceExpression(), award);
    // A tour whose time formula fails is given a time for each client instead, as it is meant to be.
    if (row.MissionType() != FreerideMissionType::Pizza)
        check("time_expression", row.TimeLimitExpression(),
              [&](const std::string& formula) { ExpressionParser::Evaluate(formula, &context); });
}

// Config::Update(Player&) runs this check before it applies the configuration to the player's own
// PlayerDriftInfo. A temporary one is therefore filled with the three expressions and asked for
// its values, and the player's stays untouched.
void CheckTires(const GlobalVariables& variables)
{
    PlayerDriftInfo tires;
    tires.TiresFullRestoreTimeExpression = variables.TiresFullRestoreTimeExpression();
    tires.TiresRestoreGemsExpression = variables.TiresRestoreGemsExpression();
    tires.TiresTotalBurnTimeExpression = variables.TiresTotalBurnTimeExpression();

    const RowCheck<PlayerDriftInfo> check{"global_variables", "1", tires};
    check("tires_full_restore_time_expr", tires.TiresFullRestoreTimeExpression, &PlayerDriftInfo::DynamicTiresFullRestoreTime);
    check("tires_restore_gems_expr", tires.TiresRestoreGemsExpression, &PlayerDriftInfo::DynamicTiresRestoreGemsCost);
    check("tires_total_burn_time_expr", tires.TiresTotalBurnTimeExpression, &PlayerDriftInfo::DynamicTiresTotalBurnTime);
}
}

// The checks do not use one another's results, so their order only settles which error comes
// first: a throw ends the walk.
void CheckDeferredFormulas(Player& player, const Config& config)
{
    for (const auto& vehicle : player.GetGarage()->VehiclesSaleInfos())
        CheckVehicle(*vehicle, config);
    CheckStore(*player.GetGameStore(), config.GetGlobalVariables());
    // The table may be absent, in which case its rows are simply not tried. CheckTablesOfPlay asks
    // for the store's suitcase separately.
    if (config.suitcases)
        for (const auto& row : *config.suitcases)
            CheckSuitcase(*row);
    if (config.slots)
        for (const SlotInfo& row : *config.slots)
            CheckSlot(row);
    CheckTires(config.GetGlobalVariables());
    CheckGlobals(config.GetGlobalVariables());
    CheckTablesOfPlay(config);
}
}
