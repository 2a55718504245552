/*
 * Turns the reward cells of the global variables into item quantities. A cell is parsed into pairs
 * of item type and formula, with a built-in reward standing in when it can't be read, and each
 * formula is then evaluated to a whole count. The new player's reward reads its inputs from a
 * context shared by all records, which has to be filled before the call, while the inactivity
 * reward builds its own context each time.
 */
#include "core/KestrovLogger.h"
#include "economy/config/Cells.h"
#include "economy/config/EnumMap.h"
#include "economy/config/GlobalVariables.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/player/items/ItemQuantity.h"
#include "platform/base/Global.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
namespace
{
using RewardMap = OrderedMap<ItemType, std::string>;

// Lives outside the records, so values put here outlast any one configuration.
Global<ParserContext> resetContext;

/// For rewards of one item type: the first entry counts.
RewardMap::value_type FirstReward(std::string_view cell, RewardMap::value_type fallback)
{
    // {"Money": "500", "Crystal": "2"} yields Money with "500". The fallback replaces type and
    // formula together, never just one of them.
    const auto rewards = ParseEnumMap<ItemType, std::string>(cell);
    return rewards && !rewards->empty() ? *rewards->begin() : fallback;
}

Ref<ItemQuantity> Evaluate(const RewardMap::value_type& reward, std::string_view field, const ParserContext* context)
{
    // The value passes through a float, which holds every whole number exactly only up to
    // 16777216.
    const float formulaValue = EvaluateCell(reward.second, field, context);
    std::int64_t count = 0;
    InField(field, [&] { count = WholeAmount(formulaValue); });
    return ItemQuantityFabric::GetItemQuantity(reward.first, count);
}
}

ParserContext& GlobalVariables::GetParserContext()
{
    return *resetContext;
}

Ref<ItemQuantity> GlobalVariables::WatchAdAfterWheelReward() const
{
    // At level 12 the built-in formula gives 1 + floor(12/5) = 3 crystals. Nothing is caught here,
    // so an exception from the evaluation reaches the caller.
    return Evaluate(FirstReward(watch_ad_after_wheel_reward, {ItemType::Crystal, "1 + floor(level/5)"}),
                    "watch_ad_after_wheel_reward", nullptr);
}

ItemQuantities GlobalVariables::NewPlayerReward() const
{
    // Formulas may name both keys even when no reset has happened. Values already present are
    // kept.
    for (const char* key : {RealMoneySpentKey, OldCrystalCountKey})
        if (!resetContext->Contains(key))
            resetContext->AddConstant(key, 0);

    // Old crystals carry over but never drop below 50: a count of 80 gives 50 + 30 = 80, a count
    // of 20 gives 50.
    const RewardMap standard = {
        {ItemType::Money, "500"}, {ItemType::Crystal, "50 + max(0;old_crystal_count-50)"}, {ItemType::RepairSmall, "5"}};
    try
    {
        ItemQuantities items;
        for (const auto& reward : ParseEnumMap<ItemType, std::string>(new_player_reward).value_or(standard))
            items.push_back(Evaluate(reward, "new_player_reward", &*resetContext));
        return items;
    }
    catch (const std::exception& error)
    {
        // One failing formula discards the whole list, so the player gets this fixed set and not a
        // partial one.
        KestrovLogger::Exception(error);
        return {MakeRef<ItemQuantity>(ItemType::Money, 500), MakeRef<ItemQuantity>(ItemType::Crystal, 50),
                MakeRef<ItemQuantity>(ItemType::RepairSmall, 5)};
    }
}

Ref<ItemQuantity> GlobalVariables::GetInactiveReward(TimeSpan inactiveDeltaTime,
                                                     OrderedMap<ItemType, Ref<ItemQuantity>>& oldRewards) const
{
    // At level 3, after 2.5 days and with 100 pending, the built-in formula gives 70*2 + 100 =
    // 240. The cap of 1000 covers the pending part too.
    const auto reward =
        FirstReward(inactive_reward, {ItemType::Money, "min(1000;(level*10+40)*floor(inactive_days) + not_applied_reward)"});
    const Ref<ItemQuantity> pending = oldRewards.GetOr(reward.first);
    ParserContext context;
    context.AddConstant("inactive_days", inactiveDeltaTime.TotalDays());
    context.AddConstant("not_applied_reward", pending ? pending->Quantity() : 0);
    try
    {
        Ref<ItemQuantity> quantity = Evaluate(reward, "inactive_reward", &context);
        // Must follow the evaluation, or a failing formula would lose the pending reward. The
        // entry goes even if a configured formula leaves out `not_applied_reward`.
        oldRewards.erase(reward.first);
        return quantity;
    }
    catch (const std::exception& error)
    {
        KestrovLogger::Exception(error);
        return nullptr;
    }
}
}
