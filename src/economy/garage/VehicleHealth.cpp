/*
 * Keeps a vehicle's health as a fraction from 0 to 1 and turns damage, repairs and regeneration
 * into changes of it. They all end in SetHealth, which clamps the value, updates the broken flag
 * and raises the events.
 */
#include "economy/garage/VehicleSaleInfo.h"

#include "core/MathHelper.h"
#include "economy/core/GameInfo.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/player/Player.h"
#include "economy/player/tutorials/Tutorial.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
namespace
{
constexpr float MinDamage = 0.01f;
}

void VehicleSaleInfo::SetHealth(float health)
{
    // NaN comes from an infinite rate over no time, and from no damage over no durability.
    health = MathHelper::Clamp01(health);
    if (std::isnan(health) || MathHelper::Equal(health, _freerideHealth))
        return;

    const float old = std::exchange(_freerideHealth, health);
    // Only zero health counts as broken, so the smallest gain from zero clears the flag.
    SetIsBroken(health <= 0.0f);
    // Raised only when full health is left or regained: 1 to 0.8 raises it, 0.8 to 0.5 does not.
    if ((health < 1.0f) != (old < 1.0f))
        VehicleBrokenForGuiChange.Raise();
    HealthChanged.Raise(health, old);
}

void VehicleSaleInfo::SetIsBroken(bool isBroken)
{
    if (std::exchange(_isBroken, isBroken) != isBroken)
        VehicleBrokenChange.Raise();
}

// Rounds up, so a little health never shows as 0 points: 0.001 of 200 points is 0.2 and gives 1.
int VehicleSaleInfo::GetHealthPoints(std::optional<float> health) const
{
    return CeilToInt(health.value_or(_freerideHealth) * _vehicleParams.GetScaledParameter(VehicleParameterType::Durability));
}

float VehicleSaleInfo::BrokenRemainTime() const
{
    // At health 0.75 and a rate of 0.01 per second, 25 seconds remain.
    return _freerideHealth < 1.0f ? (1.0f - _freerideHealth) / _healthRestorePerSecond : 0.0f;
}

int64_t VehicleSaleInfo::RepairGemsCost() const
{
    return ExpressionParser::ToAmount(_repairGemsExpression, Evaluate(_repairGemsExpression));
}

void VehicleSaleInfo::DamageReceived(float damage)
{
    // The minimum applies to real damage only. A negative amount passes unchanged and heals, which
    // RepairOn relies on.
    if (damage > 0.0f)
        damage = std::max(damage, MinDamage);
    SetHealth(_freerideHealth - damage / _vehicleParams.Durability);
}

void VehicleSaleInfo::RepairOn(float health)
{
    DamageReceived(-health);
    VehicleRestoreCardApplied.Raise(health);
}

void VehicleSaleInfo::RepairTotal()
{
    const float restored = 1.0f - _freerideHealth;
    SetHealth(1.0f);
    VehicleRestoreCardApplied.Raise(restored);
}

void VehicleSaleInfo::BuyRepair()
{
    // The cost is taken before the repair, because its formula can use the remaining restore time,
    // which is zero at full health.
    const int64_t cost = RepairGemsCost();
    if (!IsBrokenForGui() || !CurrentPlayer().Inventory()->TryPay(ItemType::Crystal, cost))
        return;
    RepairTotal();
    VehicleRepaired.Raise(cost);
}

void VehicleSaleInfo::UpdateTime(float deltaTime)
{
    if (IsBrokenForGui() && !IsRegenerationHeld())
        SetHealth(_freerideHealth + std::max(_healthRestorePerSecond * deltaTime, 0.0f));
}

bool VehicleSaleInfo::IsRegenerationHeld() const
{
    // The repair tutorial needs the damage that it talks about.
    const auto tutorial = CurrentPlayer().GetTutorial(TutorialType::RepairTutorial);
    if (tutorial && tutorial->IsInProgress() && GameInfo::IsMainMenu())
        return true;
    return _isSelected && IsAnyActiveMission();
}
}
