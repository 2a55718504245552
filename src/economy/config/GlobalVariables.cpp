/*
 * Ties the cells of the global variables to their fields and converts them on request. The
 * description maps a short key and a full name to each member; the accessors then read those text
 * fields afresh at each call and cache nothing. Plain numbers are parsed directly, while periods
 * and some amounts go through the formula evaluator together with their field name. Two formulas
 * that callers evaluate themselves have a built-in text to fall back on.
 */
#include "economy/config/GlobalVariables.h"

#include "economy/config/Cells.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy
{
using namespace ParseHelper;

// Each entry gives a one-character key, the full cell name and the member that receives the text.
// A new field needs an entry here as well as its declaration.
AUTORYN_DESCRIBE(GlobalVariables)
{
    // Keys must be unique, and case matters: `a` is money_round while `A` is parking_reward. 0 to
    // 9, a to z and A to F are taken. Changing a key breaks the link to data that was written with
    // it.
    DescribeCells(type, {{"0", "wo_expire_time", &GlobalVariables::wo_expire_time},
                         {"1", "star_max_count", &GlobalVariables::star_max_count},
                         {"2", "garbage_max_count", &GlobalVariables::garbage_max_count},
                         {"3", "exploration_max_star_count", &GlobalVariables::exploration_max_star_count},
                         {"4", "upgrade_luxury_expr", &GlobalVariables::upgrade_luxury_expr},
                         {"5", "upgrade_cost_expr", &GlobalVariables::upgrade_cost_expr},
                         {"6", "upgrade_cards_expr", &GlobalVariables::upgrade_cards_expr},
                         {"7", "mission_experience_expr", &GlobalVariables::mission_experience_expr},
                         {"8", "mission_money_expr", &GlobalVariables::mission_money_expr},
                         {"9", "experience_round", &GlobalVariables::experience_round},
                         {"a", "money_round", &GlobalVariables::money_round},
                         {"b", "store_card_update_time_expr", &GlobalVariables::store_card_update_time_expr},
                         {"c", "suitcase_next_card_cost_expr", &GlobalVariables::suitcase_next_card_cost_expr},
                         {"d", "freeride_pack_mission_count", &GlobalVariables::freeride_pack_mission_count},
                         {"e", "freeride_pack_period", &GlobalVariables::freeride_pack_period},
                         {"f", "freeride_pack_required_missions", &GlobalVariables::freeride_pack_required_missions},
                         {"g", "freeride_pack_suitcase_id", &GlobalVariables::freeride_pack_suitcase_id},
                         {"h", "campaign_pack_suitcase_id", &GlobalVariables::campaign_pack_suitcase_id},
                         {"i", "daily_mission_period", &GlobalVariables::daily_mission_period},
                         {"j", "fortune_wheel_period", &GlobalVariables::fortune_wheel_period},
                         {"k", "fortune_wheel_max_count", &GlobalVariables::fortune_wheel_max_count},
                         {"l", "environment_time_factor", &GlobalVariables::environment_time_factor},
                         {"m", "upgrade_category_probability_expr", &GlobalVariables::upgrade_category_probability_expr},
                         {"n", "visual_upgrade_probability_expr", &GlobalVariables::visual_upgrade_probability_expr},
                         {"o", "long_inactivity_time_expr", &GlobalVariables::long_inactivity_time_expr},
                         {"p", "parking_delay", &GlobalVariables::parking_delay},
                         {"q", "all_card_probabilities", &GlobalVariables::all_card_probabilities},
                         {"r", "resource_card_probabilities", &GlobalVariables::resource_card_probabilities},
                         {"s", "upgrade_list_probabilities", &GlobalVariables::upgrade_list_probabilities},
                         {"t", "rate_me_expr", &GlobalVariables::rate_me_expr},
                         {"v", "interstitial_ad_expr", &GlobalVariables::interstitial_ad_expr},
                         {"u", "mission_time_to_gems_expr", &GlobalVariables::mission_time_to_gems_expr},
                         {"w", "gem_to_coin_conversion", &GlobalVariables::gem_to_coin_conversion},
                         {"x", "watch_ad_after_wheel_reward", &GlobalVariables::watch_ad_after_wheel_reward},
                         {"y", "inactive_reward", &GlobalVariables::inactive_reward},
                         {"z", "coin_reward", &GlobalVariables::coin_reward},
                         {"A", "parking_reward", &GlobalVariables::parking_reward},
                         {"B", "green_light_reward", &GlobalVariables::green_light_reward},
                         {"C", "new_player_reward", &GlobalVariables::new_player_reward},
                         {"D", "tires_full_restore_time_expr", &GlobalVariables::tires_full_restore_time_expr},
                         {"E", "tires_restore_gems_expr", &GlobalVariables::tires_restore_gems_expr},
                         {"F", "tires_total_burn_time_expr", &GlobalVariables::tires_total_burn_time_expr}});
}

float GlobalVariables::WorldObjectExpireTime() const
{
    // Parsed as a plain number, not as a formula, so the cell should hold a finished value such as
    // 90 and not 60*1.5.
    return ParseFloat(wo_expire_time);
}

int GlobalVariables::StarMaxCount() const
{
    return ParseInt(star_max_count);
}

int GlobalVariables::GarbageMaxCount() const
{
    return ParseInt(garbage_max_count);
}

int GlobalVariables::ExplorationMaxStarCount() const
{
    return ParseInt(exploration_max_star_count);
}

std::string GlobalVariables::StoreCardUpdatePeriodExpression() const
{
    // The fallback comes to 86400, one day in seconds. It is returned as text, since the caller
    // does the evaluation.
    return CellOr(store_card_update_time_expr, "24*60*60");
}

std::string GlobalVariables::SuitcaseNextCardCostExpression() const
{
    // The semicolon separates the arguments of max. With 3 free cards the fallback costs 0 after 2
    // opened cards, 2 after 3 and 4 after 4. Whoever evaluates it must supply `opened_card_count`
    // and `free_card_count`.
    return CellOr(suitcase_next_card_cost_expr, "max(0; opened_card_count - free_card_count + 1)*2");
}

int GlobalVariables::FreeridePackMissionCount() const
{
    return ParseInt(freeride_pack_mission_count);
}

float GlobalVariables::FreeridePackPeriod() const
{
    // A formula, so the cell may spell a period out as 24*60*60. The second argument repeats the
    // cell name as a label for the evaluator and has to be changed along with the field.
    return EvaluateCell(freeride_pack_period, "freeride_pack_period");
}

int GlobalVariables::FreeridePackRequiredMissions() const
{
    return ParseInt(freeride_pack_required_missions);
}

float GlobalVariables::DailyMissionPeriod() const
{
    return EvaluateCell(daily_mission_period, "daily_mission_period");
}

float GlobalVariables::FortuneWheelPeriod() const
{
    return EvaluateCell(fortune_wheel_period, "fortune_wheel_period");
}

std::int64_t GlobalVariables::FortuneWheelMaxCount() const
{
    // Goes through AmountCell and not ParseInt because the cell is a formula whose result is
    // wanted as a 64-bit whole amount.
    return AmountCell(fortune_wheel_max_count, "fortune_wheel_max_count");
}

float GlobalVariables::EnvironmentTimeFactor() const
{
    return ParseFloat(environment_time_factor);
}

float GlobalVariables::LongInactivityTime() const
{
    // Evaluates the same cell that LongInactivityTimeExpression hands out as text. No context is
    // passed, so a formula that needs values from the caller has to be evaluated through that
    // other accessor.
    return EvaluateCell(long_inactivity_time_expr, "long_inactivity_time_expr");
}

float GlobalVariables::ParkingDelay() const
{
    return ParseFloat(parking_delay);
}

std::vector<float> GlobalVariables::UpgradeListProbabilities() const
{
    // Empty parts are skipped, so a gap shifts what follows: "0.5,,0.25" gives two numbers, with
    // 0.25 at index 1. To keep a position, write 0 there. The sum isn't checked here.
    return ParseFloatList(Split(upgrade_list_probabilities, ',', SplitMode::SkipEmpty));
}

std::int64_t GlobalVariables::GemToCoinConversion() const
{
    // Evaluated as a formula at each call. Read it once when converting several amounts in a loop.
    return AmountCell(gem_to_coin_conversion, "gem_to_coin_conversion");
}

int GlobalVariables::CoinReward() const
{
    // This reward and the two after it are bare counts with no item type, unlike the JSON reward
    // cells that GlobalRewards.cpp evaluates.
    return ParseInt(coin_reward);
}

int GlobalVariables::ParkingReward() const
{
    return ParseInt(parking_reward);
}

int GlobalVariables::GreenLightReward() const
{
    return ParseInt(green_light_reward);
}
}
