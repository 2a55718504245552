/*
 * Reads the requirements of a mission back out of its start condition, so that they can be had as
 * plain numbers. Each node getter searches the condition's expressions for a comparison with a
 * certain variable on its left and a whole number on its right. The `GetRequired…` functions that
 * return numbers pass such a node to `GetNodeRightExpressionValueOrDefault`, which gives 0 when
 * there is none. The required vehicle id is the exception, as it comes from the mission's
 * configuration.
 */
#include "economy/missions/campaign/AbstractMissionExtension.h"

#include "economy/config/WorldRecords.h"
#include "economy/garage/VehicleParameters.h"
#include "economy/missions/IMission.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy::AbstractMissionExtension
{
namespace
{
using WholeNumber = SelfExpression<int64_t>;
using WholeConstant = ConstantSelfExpression<int64_t>;

// A mission without a start condition gives null, just like a condition in which nothing matches.
Ref<IExpression> FindNode(IMission& mission, FunctionRef<bool(const IExpression&)> matches)
{
    const Ref<ConditionExpression> condition = mission.StartCondition();
    return condition ? condition->FindExpression(matches) : nullptr;
}

// Tests the operands only, not the operator: a player level compared with the constant 5 is found
// whether the comparison asks for more or for less. The variable must be on the left; `5 <= level`
// would not match.
template <class Right = WholeConstant>
Ref<CompareExpression> FindComparison(IMission& mission, FunctionRef<bool(const IExpression*)> isVariable)
{
    return As<CompareExpression>(FindNode(mission, [&](const IExpression& node) {
        const auto* comparison = As<CompareExpression>(&node);
        return comparison && isVariable(comparison->LeftExpression.Get()) && Is<Right>(comparison->RightExpression);
    }));
}

// For variables that are recognised by their type alone; those that need a closer look pass their
// own test to `FindComparison`.
template <class Variable, class Right = WholeConstant>
Ref<CompareExpression> FindComparisonOf(IMission& mission)
{
    return FindComparison<Right>(mission, [](const IExpression* left) { return Is<Variable>(left); });
}
}

Ref<CompareExpression> GetTimeSinceFinishedNodeExpression(IMission& mission)
{
    return FindComparisonOf<TimeSinceFinishSelfExpression>(mission);
}

Ref<CompareExpression> GetTimeSinceParentFinishedNodeExpression(IMission& mission)
{
    // Accepts any whole-number expression on the right, not just a constant, so the required time
    // may be one that is worked out when it is read.
    return FindComparisonOf<TimeSinceParentFinishSelfExpression, WholeNumber>(mission);
}

Ref<CompareExpression> GetTiresRestoreRemainTimeNodeExpression(IMission& mission)
{
    return FindComparisonOf<TiresRestoreRemainTimeSelfExpression, WholeNumber>(mission);
}

Ref<CompareExpression> GetLuxuryNodeExpression(IMission& mission)
{
    // The expression type covers vehicle parameters in general, so the parameter itself must be
    // checked too, or a comparison of another one could be taken for luxury.
    return FindComparison(mission, [](const IExpression* left) {
        const auto* parameter = As<VehicleParamSelfExpression>(left);
        return parameter && parameter->VehicleParamType == VehicleParameterType::Luxury;
    });
}

Ref<CompareExpression> GetRequiredLevelNodeExpression(IMission& mission)
{
    return FindComparisonOf<PlayerLevelSelfExpression>(mission);
}

Ref<CompareExpression> GetCompleteMissionCountNodeExpression(IMission& mission)
{
    return FindComparisonOf<PlayerMissionPassedSelfExpression>(mission);
}

Ref<CompareExpression> GetMoneyTotalCountNodeExpression(IMission& mission)
{
    return FindComparisonOf<PlayerTotalMoneySelfExpression>(mission);
}

Ref<CompareExpression> GetMoneyTotalSpentCountNodeExpression(IMission& mission)
{
    return FindComparisonOf<PlayerTotalMoneySpentSelfExpression>(mission);
}

Ref<CompareExpression> GetVehicleLevelNodeExpression(IMission& mission)
{
    return FindComparisonOf<VehicleStarCountSelfExpression>(mission);
}

Ref<CompareExpression> GetVehicleComponentUpgradedNodeExpression(IMission& mission)
{
    // The required id is fetched once and kept in the lambda for the whole search. Ids that differ
    // only in case are the same vehicle here.
    return FindComparison(mission, [vehicleId = GetRequiredVehicleId(mission)](const IExpression* left) {
        const auto* upgraded = As<VehicleComponentUpgradedSelfExpression>(left);
        return upgraded && EqualsIgnoreCase(upgraded->VehicleId, vehicleId);
    });
}

Ref<CompareExpression> GetSelectedVehicleComponentUpgradedNodeExpression(IMission& mission)
{
    // Unlike the getter above, this matches by type alone and compares no vehicle id.
    return FindComparisonOf<SelectedVehicleComponentUpgradedSelfExpression>(mission);
}

Ref<CompareExpression> GetTotalAnyComponentUpgradedNodeExpression(IMission& mission)
{
    return FindComparisonOf<TotalAnyComponentUpgradedSelfExpression>(mission);
}

Ref<CompareExpression> GetTotalLightweightComponentUpgradedNodeExpression(IMission& mission)
{
    return FindComparisonOf<TotalLightweightComponentUpgradedSelfExpression>(mission);
}

Ref<CompareExpression> GetTotalPickupComponentUpgradedNodeExpression(IMission& mission)
{
    return FindComparisonOf<TotalPickupComponentUpgradedSelfExpression>(mission);
}

Ref<CompareExpression> GetVehicleComponentLevelNodeExpression(IMission& mission)
{
    // Either form matches, so a caller that needs to know which one was found must look at
    // `LeftExpression`, as `GetRequiredVehicleComponentType` does.
    return FindComparison(mission, [](const IExpression* left) {
        return Is<VehicleComponentMaxLevelSelfExpression>(left) || Is<VehicleComponentLevelSelfExpression>(left);
    });
}

Ref<VehicleIsSelected> GetSelectedVehicleNodeExpression(IMission& mission)
{
    // Returns the matching node itself rather than a comparison, so there is no right-hand number
    // to read from it.
    return As<VehicleIsSelected>(FindNode(mission, [](const IExpression& node) { return Is<VehicleIsSelected>(&node); }));
}

// A node must have a whole-number expression on its right, which the comparison getters here
// ensure by their search. A right side of 5 gives 5 and a null node gives 0, so a result of 0 does
// not tell a missing requirement from one of zero.
int64_t GetNodeRightExpressionValueOrDefault(const Ref<CompareExpression>& node)
{
    return node ? As<WholeNumber>(node->RightExpression)->Value() : 0;
}

int64_t GetRequiredTimeSinceFinished(IMission& mission)
{
    return GetNodeRightExpressionValueOrDefault(GetTimeSinceFinishedNodeExpression(mission));
}

int64_t GetRequiredTimeSinceParentFinished(IMission& mission)
{
    // The right side may be a computed expression, so its value is taken at the time of this call.
    return GetNodeRightExpressionValueOrDefault(GetTimeSinceParentFinishedNodeExpression(mission));
}

int64_t GetRequiredLuxury(IMission& mission)
{
    return GetNodeRightExpressionValueOrDefault(GetLuxuryNodeExpression(mission));
}

int64_t GetRequiredLevel(IMission& mission)
{
    return GetNodeRightExpressionValueOrDefault(GetRequiredLevelNodeExpression(mission));
}

int64_t GetRequiredCompleteMissionCount(IMission& mission)
{
    return GetNodeRightExpressionValueOrDefault(GetCompleteMissionCountNodeExpression(mission));
}

int64_t GetRequiredTotalMoneyCount(IMission& mission)
{
    return GetNodeRightExpressionValueOrDefault(GetMoneyTotalCountNodeExpression(mission));
}

int64_t GetRequiredTotalMoneySpentCount(IMission& mission)
{
    return GetNodeRightExpressionValueOrDefault(GetMoneyTotalSpentCountNodeExpression(mission));
}

int64_t GetRequiredVehicleLevel(IMission& mission)
{
    return GetNodeRightExpressionValueOrDefault(GetVehicleLevelNodeExpression(mission));
}

int64_t GetRequiredVehicleComponentUpgradedCount(IMission& mission)
{
    // Also 0 when the condition only counts upgrades of a vehicle other than the mission's
    // required one.
    return GetNodeRightExpressionValueOrDefault(GetVehicleComponentUpgradedNodeExpression(mission));
}

int64_t GetRequiredTotalAnyComponentUpgraded(IMission& mission)
{
    return GetNodeRightExpressionValueOrDefault(GetTotalAnyComponentUpgradedNodeExpression(mission));
}

int64_t GetRequiredTotalPickupComponentUpgraded(IMission& mission)
{
    return GetNodeRightExpressionValueOrDefault(GetTotalPickupComponentUpgradedNodeExpression(mission));
}

int64_t GetRequiredTotalLightweightComponentUpgraded(IMission& mission)
{
    return GetNodeRightExpressionValueOrDefault(GetTotalLightweightComponentUpgradedNodeExpression(mission));
}

int64_t GetRequiredVehicleCompontnLevel(IMission& mission)
{
    // The number may belong to a certain component or to the maximum level;
    // `GetRequiredVehicleComponentType` tells which.
    return GetNodeRightExpressionValueOrDefault(GetVehicleComponentLevelNodeExpression(mission));
}

std::string GetRequiredVehicleId(const IMission& mission)
{
    const MissionInfo* info = mission.ConfigMissionInfo();
    // Empty when the mission has no configuration record.
    return info ? info->RequiredCarId() : "";
}

VehicleComponentType GetRequiredVehicleComponentType(IMission& mission)
{
    const Ref<CompareExpression> node = GetVehicleComponentLevelNodeExpression(mission);
    // `None` means that the condition has no component level comparison at all, as opposed to
    // `Any` below.
    if (!node)
        return VehicleComponentType::None;
    const auto level = As<VehicleComponentLevelSelfExpression>(node->LeftExpression);
    // The search lets through two kinds of left side, so when this cast fails the node is the
    // maximum-level one, which is reported as `Any`.
    return level ? level->VehicleComponentType : VehicleComponentType::Any;
}
}
