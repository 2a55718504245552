/*
 * Builds the awards of a campaign mission from its row. Config::UpdateAward puts the mission's
 * numbers into the shared context, evaluates experience and money with them, and joins both with a
 * suitcase as the main award; unlocks form the extra award. A mission already finished is treated
 * differently: its suitcase is replaced or left out, and its unlocks take effect at once. The new
 * awards are set and registered before the old ones are retired.
 */
#include "economy/config/binding/Reconcile.h"
#include "economy/core/formulas/Variables.h"
#include "economy/missions/campaign/AbstractMissionExtension.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/player/awards/ComplexAward.h"
#include "economy/player/awards/EmptyAward.h"
#include "economy/player/awards/ObjectAwards.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
namespace
{
void SetMissionConstants(ParserContext& context, BaseCampaignMission& mission)
{
    using namespace AbstractMissionExtension;
    const auto parent = EntityContainer::Instance().GetModelById<BaseCampaignMission>(mission.GetMissionInfo().ParentMissionId);
    // A mission whose parent is not found is its own base. If it requires level 5, mission_level
    // and base_level are both 5, and a formula that uses their ratio gets 1.
    BaseCampaignMission& base = parent ? *parent : mission;

    // Formulas refer to these names, so renaming one breaks the formulas that use it. All of them
    // are set on each call because the context serves mission after mission, and a constant left
    // out would keep the previous mission's value.
    context.AddConstant("mission_complete_count", mission.CompleteCount());
    context.AddConstant("mission_luxury", GetRequiredLuxury(mission));
    context.AddConstant("base_luxury", GetRequiredLuxury(base));
    context.AddConstant("mission_level", GetRequiredLevel(mission));
    context.AddConstant("base_level", GetRequiredLevel(base));
    context.AddConstant("mission_pack_index", mission.GetMissionInfo().IndexInGroupTag);
}

/// With the luxury bonus, rounded. Empty when there is nothing to pay.
Ref<IAward> CreatePay(ItemType type, float amount)
{
    // Written this way round so that NaN gives no pay either; a test for amount <= 0 would let it
    // through.
    if (!(amount > 0.0f))
        return nullptr;
    const Ref<ItemsAward> plain = MakeRef<ItemsAward>(ItemQuantities{ItemQuantityFabric::GetItemQuantity(type, ToInt64(amount))});
    // Rounding is the outer wrapper, so it works on the amount with the bonus. Swapped, the bonus
    // would be worked out on an amount already rounded.
    return MakeRef<RoundedItemsAward>(AwardType::MissionAward, MakeRef<LuxuryItemsAward>(plain));
}

// Looks through the start condition for a variable whose name begins with TimeSinceFinishKey. The
// prefix is enough, so names that carry more after the key count too. A mission without a start
// condition gives false.
bool IsReplayedAfterAWait(IMission& mission)
{
    const Ref<ConditionExpression> condition = mission.StartCondition();
    return condition && condition->FindExpression([](const IExpression& node) {
        const auto* variable = As<IExpressionWithName>(&node);
        return variable && variable->Name().starts_with(TimeSinceFinishSelfExpression::TimeSinceFinishKey);
    });
}

Ref<IAward> CreateSuitcaseAward(IMission& mission, const MissionInfo& row, const GlobalVariables& variables)
{
    const auto suitcase = [&](SuitcaseType type) -> Ref<IAward> {
        return MakeRef<SuitcaseAward>(AwardType::MissionAward, type, row.GetVehicleKind(), row.SuitcaseConfigurationId());
    };
    // Tested before the suitcase type, so a finished mission whose row says Store does not get the
    // store's suitcase again. It gets the daily one if it is replayed after a wait, and otherwise
    // an empty award.
    if (mission.IsFinished())
        return IsReplayedAfterAWait(mission) ? suitcase(SuitcaseType::DailyMission) : EmptyAward::Instance();
    if (row.GetSuitcaseType() == SuitcaseType::Store)
        return MakeRef<StoreSuitcasePurchaseAward>(AwardType::MissionPackAward, variables.CampaignPackSuitcaseId());
    return suitcase(row.GetSuitcaseType());
}

/// Ids that name nothing lockable are skipped. What a finished mission unlocks is unlocked at once.
std::vector<Ref<IAward>> CreateUnlockAwards(const IMission& mission, const MissionInfo& row)
{
    std::vector<Ref<IAward>> awards;
    for (const std::string& id : row.UnlockObjectIds())
        if (const auto object = EntityContainer::Instance().GetModelById<ILockable>(id))
            awards.push_back(MakeRef<UnlockObjectAward>(object));
    // This way an id added to the row of a mission that the player has already finished still
    // unlocks its object.
    if (mission.IsFinished())
        std::ranges::for_each(awards, &IAward::ApplyAward);
    return awards;
}
}

void Config::UpdateAward(BaseCampaignMission& mission, bool andInitialize)
{
    const MissionInfo& row = RowOrEmpty(Missions(), &MissionInfo::mission_id, mission.Id());
    const GlobalVariables& variables = GetGlobalVariables();
    SetMissionConstants(_context, mission);

    // The mission's own formula wins, and the global one is used only when that cell is empty.
    // Errors follow the choice: for money_expr they name either the mission's row and
    // "money_expr", or the global row and "mission_money_expr".
    const auto evaluate = [&](const std::string& own, const std::string& global, const std::string& field) {
        float amount = 0.0f;
        const auto evaluateIn = [&](const std::string& formula, const std::string& name) {
            amount = EvaluateCell(formula, name, &_context);
            // The result is dropped. The call is there to refuse an amount that WholeAmount does
            // not accept, under the field's name, before CreatePay converts it to an integer.
            InField(name, [&] { WholeAmount(amount); });
        };
        if (own.empty())
            InRow("global_variables", "1", [&] { evaluateIn(global, "mission_" + field); });
        else
            InRow("missions", mission.Id(), [&] { evaluateIn(own, field); });
        return amount;
    };
    const float experience = evaluate(row.ExperienceExpression(), variables.MissionExperienceExpression(), "experience_expr");
    const float money = evaluate(row.MoneyExpression(), variables.MissionMoneyExpression(), "money_expr");

    EntityContainer& container = EntityContainer::Instance();
    // These references keep the old awards alive after the mission lets go of them, so that they
    // can be retired at the end.
    const Ref<IAward> oldAwards[] = {mission.MissionAward(), mission.ExtraAward()};
    // CreatePay returns null when there is nothing to pay, so this list may hold null entries.
    const std::vector<Ref<IAward>> parts = {CreatePay(ItemType::Money, money), CreatePay(ItemType::Experience, experience),
                                            CreateSuitcaseAward(mission, row, variables)};
    mission.SetMissionAward(MakeRef<ComplexAward>(AwardType::MissionAward, parts));
    mission.MissionAward()->Register(container);
    mission.SetExtraAward(MakeRef<ComplexAward>(AwardType::MissionAward, CreateUnlockAwards(mission, row), true));
    mission.ExtraAward()->Register(container);
    std::ranges::for_each(oldAwards, Retire);

    // Without this flag the awards are only built, set and registered.
    if (andInitialize)
    {
        mission.MissionAward()->Initialize();
        mission.ExtraAward()->Initialize();
        mission.Change();
    }
}
}
