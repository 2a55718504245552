#pragma once

#include "core/formula/Conditions.h"
#include "economy/core/formulas/Variables.h"
#include "economy/garage/VehicleKind.h"

/// Picks single requirements out of a mission's start condition. A node query gives the first comparison with that variable on
/// the left and a whole number on the right, whatever the operator, or nothing. A value query gives that number, or 0.
namespace Autoryn::Economy::AbstractMissionExtension
{
Ref<CompareExpression> GetTimeSinceFinishedNodeExpression(IMission& mission);
/// These two also accept a variable on the right.
Ref<CompareExpression> GetTimeSinceParentFinishedNodeExpression(IMission& mission);
Ref<CompareExpression> GetTiresRestoreRemainTimeNodeExpression(IMission& mission);

Ref<CompareExpression> GetLuxuryNodeExpression(IMission& mission);
Ref<CompareExpression> GetRequiredLevelNodeExpression(IMission& mission);
Ref<CompareExpression> GetCompleteMissionCountNodeExpression(IMission& mission);
Ref<CompareExpression> GetMoneyTotalCountNodeExpression(IMission& mission);
Ref<CompareExpression> GetMoneyTotalSpentCountNodeExpression(IMission& mission);
Ref<CompareExpression> GetVehicleLevelNodeExpression(IMission& mission);
/// The upgraded components of the mission's own required vehicle.
Ref<CompareExpression> GetVehicleComponentUpgradedNodeExpression(IMission& mission);
Ref<CompareExpression> GetSelectedVehicleComponentUpgradedNodeExpression(IMission& mission);
Ref<CompareExpression> GetTotalAnyComponentUpgradedNodeExpression(IMission& mission);
Ref<CompareExpression> GetTotalLightweightComponentUpgradedNodeExpression(IMission& mission);
Ref<CompareExpression> GetTotalPickupComponentUpgradedNodeExpression(IMission& mission);
/// The level of one component, or the highest of all.
Ref<CompareExpression> GetVehicleComponentLevelNodeExpression(IMission& mission);
Ref<VehicleIsSelected> GetSelectedVehicleNodeExpression(IMission& mission);

int64_t GetNodeRightExpressionValueOrDefault(const Ref<CompareExpression>& node);
int64_t GetRequiredTimeSinceFinished(IMission& mission);
int64_t GetRequiredTimeSinceParentFinished(IMission& mission);
int64_t GetRequiredLuxury(IMission& mission);
int64_t GetRequiredLevel(IMission& mission);
int64_t GetRequiredCompleteMissionCount(IMission& mission);
int64_t GetRequiredTotalMoneyCount(IMission& mission);
int64_t GetRequiredTotalMoneySpentCount(IMission& mission);
int64_t GetRequiredVehicleLevel(IMission& mission);
int64_t GetRequiredVehicleComponentUpgradedCount(IMission& mission);
int64_t GetRequiredTotalAnyComponentUpgraded(IMission& mission);
int64_t GetRequiredTotalPickupComponentUpgraded(IMission& mission);
int64_t GetRequiredTotalLightweightComponentUpgraded(IMission& mission);
int64_t GetRequiredVehicleCompontnLevel(IMission& mission);

/// As configured, in its own case; empty when the mission has no row or the row names none.
std::string GetRequiredVehicleId(const IMission& mission);
/// Any for a requirement on the highest level; None without a requirement on a component's level.
VehicleComponentType GetRequiredVehicleComponentType(IMission& mission);
}
