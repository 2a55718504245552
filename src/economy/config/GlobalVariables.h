/*
 * Holds the single row of economy-wide settings as text and offers three kinds of access to it.
 * Some accessors parse or evaluate a cell to a number, others pass a formula on for the caller to
 * evaluate with its own values, and the reward methods turn a cell into item quantities.
 * Conversion happens at the call, so a changed field takes effect at the next read. The new
 * player's reward also depends on a static context shared by all instances, to be filled before it
 * is asked for.
 */
#pragma once

#include "economy/core/CoreNames.h"
#include "platform/base/DateTime.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
// Enough for the Ref return types below. Code that looks inside a reward has to include
// ItemQuantity.h itself.
class ItemQuantity;
enum class ItemType : int;

/// The row of `global_variables`. Periods, FortuneWheelMaxCount and GemToCoinConversion are formulas, evaluated at every read.
struct GlobalVariables
{
    AUTORYN_REFLECTED(GlobalVariables);

    float WorldObjectExpireTime() const;
    int StarMaxCount() const;
    int GarbageMaxCount() const;
    int ExplorationMaxStarCount() const;
    // Accessors that return a reference expose the field itself: the text is raw, may be empty,
    // and must not outlive this record.
    const std::string& UpgradeLuxuryExpression() const { return upgrade_luxury_expr; }
    const std::string& UpgradeCostExpression() const { return upgrade_cost_expr; }
    const std::string& UpgradeCardsExpression() const { return upgrade_cards_expr; }
    const std::string& MissionExperienceExpression() const { return mission_experience_expr; }
    const std::string& MissionMoneyExpression() const { return mission_money_expr; }
    // A formula as well, though neither this field nor `money_round` carries the `_expr` suffix.
    const std::string& ExperienceRoundExpression() const { return experience_round; }
    const std::string& MoneyRoundExpression() const { return money_round; }
    // These two return by value because their text may be a built-in fallback, which has no field
    // to refer to.
    std::string StoreCardUpdatePeriodExpression() const;
    std::string SuitcaseNextCardCostExpression() const;
    int FreeridePackMissionCount() const;
    float FreeridePackPeriod() const;
    int FreeridePackRequiredMissions() const;
    const std::string& FreeridePackSuitcaseId() const { return freeride_pack_suitcase_id; }
    const std::string& CampaignPackSuitcaseId() const { return campaign_pack_suitcase_id; }
    float DailyMissionPeriod() const;
    float FortuneWheelPeriod() const;
    std::int64_t FortuneWheelMaxCount() const;
    float EnvironmentTimeFactor() const;
    const std::string& UpgradeCategoryProbabilityExpression() const { return upgrade_category_probability_expr; }
    const std::string& VisualUpgradeProbabilityExpression() const { return visual_upgrade_probability_expr; }
    // The text and the evaluated number come from one cell. Use the text when the formula needs a
    // context, LongInactivityTime() otherwise.
    const std::string& LongInactivityTimeExpression() const { return long_inactivity_time_expr; }
    float LongInactivityTime() const;
    float ParkingDelay() const;
    // This list and the next are passed on as raw text; UpgradeListProbabilities alone splits its
    // cell into numbers.
    const std::string& AllCardProbabilities() const { return all_card_probabilities; }
    const std::string& ResourceCardProbabilities() const { return resource_card_probabilities; }
    std::vector<float> UpgradeListProbabilities() const;
    const std::string& RateMeExpr() const { return rate_me_expr; }
    const std::string& InterstitialAdExpression() const { return interstitial_ad_expr; }
    const std::string& MissionTimeToGemsExpression() const { return mission_time_to_gems_expr; }
    std::int64_t GemToCoinConversion() const;
    int CoinReward() const;
    int ParkingReward() const;
    int GreenLightReward() const;
    const std::string& TiresFullRestoreTimeExpression() const { return tires_full_restore_time_expr; }
    const std::string& TiresRestoreGemsExpression() const { return tires_restore_gems_expr; }
    const std::string& TiresTotalBurnTimeExpression() const { return tires_total_burn_time_expr; }

    // Uses only the first entry of its cell, so further entries have no effect. An exception from
    // the formula reaches the caller.
    Ref<ItemQuantity> WatchAdAfterWheelReward() const;
    // Gives one quantity for each entry of the cell, in the order written. It handles a failing
    // formula itself by returning a fixed set of items. It also adds a zero to the shared context
    // for each missing key, so despite being const it can change state outside the record.
    std::vector<Ref<ItemQuantity>> NewPlayerReward() const;
    /// The reward for the time away. It includes the pending reward of its type, which it takes out of `oldRewards`.
    /// Empty, with `oldRewards` untouched, when the formula fails.
    Ref<ItemQuantity> GetInactiveReward(TimeSpan inactiveDeltaTime, OrderedMap<ItemType, Ref<ItemQuantity>>& oldRewards) const;

    /// What a progress reset tells the new player's reward, under the two keys below.
    static ParserContext& GetParserContext();
    // The text of both keys is what formulas write as a variable name. Renaming one breaks the
    // cells that use it, and `old_crystal_count` also appears literally in the built-in formula of
    // NewPlayerReward.
    static constexpr const char* RealMoneySpentKey = "real_money_spent";
    static constexpr const char* OldCrystalCountKey = "old_crystal_count";

    // The fields are filled through the description in GlobalVariables.cpp, which names each one.
    std::string wo_expire_time;
    std::string star_max_count;
    std::string garbage_max_count;
    std::string exploration_max_star_count;
    std::string upgrade_luxury_expr;
    std::string upgrade_cost_expr;
    std::string upgrade_cards_expr;
    std::string mission_experience_expr;
    std::string mission_money_expr;
    std::string experience_round;
    std::string money_round;
    std::string store_card_update_time_expr;
    std::string suitcase_next_card_cost_expr;
    std::string freeride_pack_mission_count;
    std::string freeride_pack_period;
    std::string freeride_pack_required_missions;
    std::string freeride_pack_suitcase_id;
    std::string campaign_pack_suitcase_id;
    std::string daily_mission_period;
    std::string fortune_wheel_period;
    std::string fortune_wheel_max_count;
    std::string environment_time_factor;
    std::string upgrade_category_probability_expr;
    std::string visual_upgrade_probability_expr;
    std::string long_inactivity_time_expr;
    std::string parking_delay;
    std::string all_card_probabilities;
    std::string resource_card_probabilities;
    std::string upgrade_list_probabilities;
    std::string rate_me_expr;
    std::string interstitial_ad_expr;
    std::string mission_time_to_gems_expr;
    std::string gem_to_coin_conversion;
    // A JSON object of item type names and formulas, such as {"Crystal": "1 + floor(level/5)"}.
    // `inactive_reward` and `new_player_reward` have the same form. One unknown type name makes
    // the entire cell unreadable, and the built-in reward is used instead.
    std::string watch_ad_after_wheel_reward;
    std::string inactive_reward;
    std::string coin_reward;
    std::string parking_reward;
    std::string green_light_reward;
    std::string new_player_reward;
    std::string tires_full_restore_time_expr;
    std::string tires_restore_gems_expr;
    std::string tires_total_burn_time_expr;
};
}
