/*
 * Pairs each formula variable with a callback that reads the current player, the garage, a
 * vehicle, a mission or the drift data. Constructing a variable only stores its name and callback,
 * so it works before a vehicle is selected; the model is read when the formula is evaluated.
 * Whatever concerns the selected vehicle goes through SelectedVehicle, which fails when there is
 * none, whereas a vehicle looked up by id gives -1 when absent.
 */
#include "economy/core/formulas/Variables.h"

#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "platform/base/Error.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
namespace
{
// Looked up again on each call, so a variable follows a change of current player or garage. The
// player must already have a garage.
Garage& CurrentGarage()
{
    return *CurrentPlayer().GetGarage();
}

// Callers use the result without a null test, so an empty selection has to end here, in Fail.
Ref<VehicleSaleInfo> SelectedVehicle()
{
    Ref<VehicleSaleInfo> vehicle = CurrentGarage().SelectedVehicleInfo();
    if (!vehicle)
        Fail("Formula: no vehicle is selected");
    return vehicle;
}

// The -1 keeps a vehicle that is not in the garage apart from one that is there with a total of 0.
int ComponentsUpgradedOf(const std::string& vehicleId)
{
    const Ref<VehicleSaleInfo> vehicle = CurrentGarage().GetVehicleById(vehicleId);
    return vehicle ? vehicle->TotalComponentUpgraded() : -1;
}

// Takes the first component of the type. A vehicle without one gives 0, the same as a component at
// level index 0, so a formula cannot tell the two cases apart.
int ComponentLevel(VehicleComponentType type)
{
    const Ref<VehicleSaleInfo> vehicle = SelectedVehicle();
    for (const Ref<VehicleComponent>& component : vehicle->Components())
        if (component->ComponentType() == type)
            return component->Upgradable().CurrentLevelIndex();
    return 0;
}

int HighestComponentLevel()
{
    const Ref<VehicleSaleInfo> vehicle = SelectedVehicle();
    // Starting at 0 gives a vehicle without components a defined result. Level indexes 1, 3 and 2
    // give 3.
    int highest = 0;
    for (const Ref<VehicleComponent>& component : vehicle->Components())
        highest = std::max(highest, component->Upgradable().CurrentLevelIndex());
    return highest;
}
}

PlayerLevelSelfExpression::PlayerLevelSelfExpression() : NamedVariable("PlayerLevel", [] { return CurrentPlayer().GetLevel(); })
{
}

// A float holds every whole number only up to 2^24, so a total of 16777217 would reach the formula
// as 16777216.
PlayerTotalGameTimeSelfExpression::PlayerTotalGameTimeSelfExpression()
    : NamedVariable("PlayerTotalGameTimeSelf", [] { return static_cast<float>(CurrentPlayer().TotalGameTime()); })
{
}

PlayerBonusForLuxurySelfExpression::PlayerBonusForLuxurySelfExpression()
    : NamedVariable("PlayerBonusForLuxury", [] { return CurrentPlayer().BonusForLuxury(); })
{
}

// The comparison is strict: an amount equal to a default Decimal does not count as payment.
IsPaymentUserSelfExpression::IsPaymentUserSelfExpression()
    : NamedVariable("IsPaymentUser", [] { return CurrentPlayer().RealMoneySpent() > Decimal(); })
{
}

// Both parts are read in the same evaluation. 300 spent with 200 held gives 500, and so does 350
// spent with 150 held.
PlayerTotalMoneySelfExpression::PlayerTotalMoneySelfExpression()
    : NamedVariable("PlayerTotalMoney",
                    [] { return CurrentPlayer().TotalMoneySpent() + CurrentPlayer().Inventory()->CountOf(ItemType::Money); })
{
}

PlayerTotalMoneySpentSelfExpression::PlayerTotalMoneySpentSelfExpression()
    : NamedVariable("PlayerTotalMoneySpent", [] { return CurrentPlayer().TotalMoneySpent(); })
{
}

PlayerMissionPassedSelfExpression::PlayerMissionPassedSelfExpression()
    : NamedVariable("PlayerMissionPassed", [] { return CurrentPlayer().MissionsPassed(); })
{
}

// The item type is captured by value because the callback outlives the constructor's parameter.
PlayerInventorySelfExpression::PlayerInventorySelfExpression(Economy::ItemType itemType)
    : NamedVariable(EnumName(itemType), [itemType] { return CurrentPlayer().Inventory()->CountOf(itemType); }), ItemType(itemType)
{
}

TotalAnyComponentUpgradedSelfExpression::TotalAnyComponentUpgradedSelfExpression()
    : NamedVariable("TotalAnyComponentUpgraded", [] { return CurrentGarage().TotalAnyComponentUpgraded(); })
{
}

TotalLightweightComponentUpgradedSelfExpression::TotalLightweightComponentUpgradedSelfExpression()
    : NamedVariable("TotalLightweightComponentUpgraded", [] { return CurrentGarage().TotalLightweightComponentUpgraded(); })
{
}

TotalPickupComponentUpgradedSelfExpression::TotalPickupComponentUpgradedSelfExpression()
    : NamedVariable("TotalPickupComponentUpgraded", [] { return CurrentGarage().TotalPickupComponentUpgraded(); })
{
}

// The callback keeps its own copy of the id and searches the garage at each evaluation, so a
// vehicle added later is found without parsing the formula again.
VehicleComponentUpgradedSelfExpression::VehicleComponentUpgradedSelfExpression(const std::string& vehicleId)
    : NamedVariable(vehicleId + VehicleComponentUpgradedSuffixKey, [vehicleId] { return ComponentsUpgradedOf(vehicleId); }),
      VehicleId(vehicleId)
{
}

SelectedVehicleComponentUpgradedSelfExpression::SelectedVehicleComponentUpgradedSelfExpression()
    : NamedVariable("SelectedVehicleComponentUpgraded", [] { return SelectedVehicle()->TotalComponentUpgraded(); })
{
}

VehicleStarCountSelfExpression::VehicleStarCountSelfExpression()
    : NamedVariable("VehicleStarCount", [] { return SelectedVehicle()->VehicleStarCount(); })
{
}

VehicleComponentMaxLevelSelfExpression::VehicleComponentMaxLevelSelfExpression()
    : NamedVariable("vehicle_component_max_level", HighestComponentLevel)
{
}

VehicleParamSelfExpression::VehicleParamSelfExpression(VehicleParameterType type)
    : NamedVariable(EnumName(type), [type] { return SelectedVehicle()->VehicleParams().GetParameter(type); }),
      VehicleParamType(type)
{
}

VehicleComponentLevelSelfExpression::VehicleComponentLevelSelfExpression(Economy::VehicleComponentType type)
    : NamedVariable(EnumName(type), [type] { return ComponentLevel(type); }), VehicleComponentType(type)
{
}

// Has the same name as PlayerInventorySelfExpression for the same item type, but counts what the
// selected vehicle holds.
VehicleInventorySelfExpression::VehicleInventorySelfExpression(ItemType itemType)
    : NamedVariable(EnumName(itemType), [itemType] { return SelectedVehicle()->CountOf(itemType); })
{
}

std::int64_t VehicleCapacityExpression::Evaluate() const
{
    const Ref<VehicleSaleInfo> vehicle = SelectedVehicle();
    // The difference is taken before the cast, so a fraction is dropped only once: 10 - 7.5 gives
    // 2, and 10 - 12 gives -2.
    return static_cast<std::int64_t>(vehicle->GoodsMaxCapacity() - vehicle->GoodsCapacity());
}

// A different selected vehicle is an ordinary result with status IncorrectVehicle, but no
// selection at all fails in SelectedVehicle. The result carries the required id in both outcomes,
// not the selected one.
Ref<ICommandData> VehicleIsSelected::Evaluate() const
{
    const bool isSelected = SelectedVehicle()->Id() == VehicleId;
    return MakeRef<VehicleIsSelectedCommandData>(isSelected ? CommandStatus::RequiredOk : CommandStatus::IncorrectVehicle,
                                                 VehicleId);
}

// A strong reference here would close a cycle from the mission through its context back to itself,
// and reference counting would never free it.
TimeSinceFinishSelfExpression::TimeSinceFinishSelfExpression(WeakRef<IMission> mission)
    : NamedVariable(TimeSinceFinishKey, [mission] { return ToInt64(mission->GetTimeSinceFinished()); })
{
}

TimeSinceParentFinishSelfExpression::TimeSinceParentFinishSelfExpression(WeakRef<IMission> mission)
    : NamedVariable(TimeSinceParentFinishKey, [mission] { return ToInt64(mission->GetTimeSinceParentFinished()); })
{
}

TimeToNextDaySinceParentFinishSelfExpression::TimeToNextDaySinceParentFinishSelfExpression(WeakRef<IMission> mission)
    : NamedVariable(TimeToNextDaySinceParentFinishKey,
                    [mission] { return ToInt64(mission->GetTimeToNextDaySinceParentFinished()); })
{
}

// The drift data is captured weakly too, so this variable does not prolong its life.
TiresRestoreRemainTimeSelfExpression::TiresRestoreRemainTimeSelfExpression(WeakRef<PlayerDriftInfo> playerDriftInfo)
    : NamedVariable(TiresRestoreRemainTimeKey, [playerDriftInfo] { return ToInt64(playerDriftInfo->TiresRestoreRemainTime()); })
{
}
}
