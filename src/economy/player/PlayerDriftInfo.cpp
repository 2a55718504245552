/*
 * Tracks the wear of the tyres during drift missions and their recovery afterwards. Health runs
 * from 0 to 1, and changes to it go through SetTiresHealth, which also switches the burned state
 * at the two ends. The city's mission events choose the current drift mission; BurnTires needs
 * one, while UpdateTime restores burned tyres when no drift is under way. Gems and adverts are two
 * shortcuts out of the burned state. Formulas from the config supply times and price, and the
 * rates have to be updated when their inputs change.
 */
#include "economy/player/PlayerDriftInfo.h"

#include "core/MathHelper.h"
#include "core/formula/ParserContext.h"
#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/core/RefLists.h"
#include "economy/core/Relay.h"
#include "economy/core/commands/DelegateCommand.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/core/formulas/Variables.h"
#include "economy/missions/IMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/player/CostCheck.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
namespace
{
// The three defaults apply while the matching formula is empty.
constexpr float DefaultFullRestoreTime = 3600.0f; // Seconds
constexpr float DefaultTotalBurnTime = 0.05f;     // Seconds
constexpr float DefaultRestoreGemsCost = 10.0f;
// The least time that one burning step counts for.
constexpr float MinBurnTime = 0.01f; // Seconds
constexpr float HealthForAd = 0.1f;

/// Drift missions are those whose start condition reads the time until the tyres are restored, in whatever form.
bool IsDriftMission(IMission& mission)
{
    // A mission without a start condition is not a drift mission.
    const auto condition = mission.StartCondition();
    return condition && condition->FindExpression([](const IExpression& node) {
        const auto* variable = As<IExpressionWithName>(&node);
        // Compares just the beginning of the name, so variables that add a suffix to the key match
        // as well.
        return variable && variable->Name().starts_with(TiresRestoreRemainTimeSelfExpression::TiresRestoreRemainTimeKey);
    });
}
}

AUTORYN_DESCRIBE(PlayerDriftInfo, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Existing.PlayerDriftInfo")
        .Saved("0", "TiresHealthRestorePerSecond", &PlayerDriftInfo::_tiresHealthRestorePerSecond)
        .Saved("1", "TiresBurnRatePerSecond", &PlayerDriftInfo::_tiresBurnRatePerSecond)
        .Saved("2", "_isTiresBurned", &PlayerDriftInfo::_isTiresBurned)
        .Saved("3", "_tiresHealth", &PlayerDriftInfo::_tiresHealth)
        .Saved("4", "Id", &PlayerDriftInfo::_id);
}

PlayerDriftInfo::PlayerDriftInfo()
{
    UpdateRestoreRate();
    UpdateBurnRate();
}

void PlayerDriftInfo::SetTiresHealth(float health)
{
    health = MathHelper::Clamp01(health);
    // Drops NaN and changes too small to matter, so neither reaches the saved health or raises an
    // event.
    if (std::isnan(health) || MathHelper::Equal(health, _tiresHealth))
        return;

    const float old = std::exchange(_tiresHealth, health);
    // The burned state flips at the ends and holds in between. Tyres that fall to 0 are burned,
    // are still burned at 0.4 on the way up, and are released at 1. Tyres worn from 1 down to 0.4
    // are not burned.
    if (health <= 0.0f)
        SetIsTiresBurned(true);
    else if (health >= 1.0f)
        SetIsTiresBurned(false);
    // Comes after the burned state is settled, so handlers see a health and a state that fit
    // together.
    TiresHealthChanged.Raise(health, old);
}

void PlayerDriftInfo::SetIsTiresBurned(bool isBurned)
{
    // Stores the new value and compares the old one in a single step; an unchanged state raises
    // nothing.
    if (std::exchange(_isTiresBurned, isBurned) == isBurned)
        return;
    TiresIsBurnedChange.Raise(isBurned);
    TiresRestoreRemainTimeChanged.Raise(TiresRestoreRemainTime());
}

float PlayerDriftInfo::TiresRestoreRemainTime() const
{
    // At health 0.25 and a rate of 0.0005 per second, 0.75 / 0.0005 gives 1500 seconds. Tyres that
    // are worn but not burned report 0, as they do not recover with time.
    return _isTiresBurned && _tiresHealth < 1.0f ? (1.0f - _tiresHealth) / _tiresHealthRestorePerSecond : 0.0f;
}

float PlayerDriftInfo::DynamicTiresFullRestoreTime() const
{
    return Evaluate(TiresFullRestoreTimeExpression, DefaultFullRestoreTime);
}

float PlayerDriftInfo::DynamicTiresTotalBurnTime() const
{
    return Evaluate(TiresTotalBurnTimeExpression, DefaultTotalBurnTime);
}

int64_t PlayerDriftInfo::DynamicTiresRestoreGemsCost() const
{
    // Turns the formula's result into a whole number of gems. It is worked out at each call, so
    // the price can follow the health.
    return ExpressionParser::ToAmount(TiresRestoreGemsExpression, Evaluate(TiresRestoreGemsExpression, DefaultRestoreGemsCost));
}

float PlayerDriftInfo::Evaluate(const std::string& formula, float fallback) const
{
    if (formula.empty())
        return fallback;

    ParserContext context;
    context.AddConstant("is_tires_burned", _isTiresBurned);
    context.AddConstant("tires_health", _tiresHealth);
    // Without a current pack the count is 0, so formulas also work outside a mission.
    context.AddConstant("pack_completed_mission_count",
                        _currentDriftMissionPack ? _currentDriftMissionPack->CompletedMissionCount() : 0);
    return ExpressionParser::Evaluate(formula, &context);
}

void PlayerDriftInfo::SetCurrentDriftMission(Ref<IMission> mission)
{
    // A repeated mission raises no event and keeps the pack found earlier.
    if (mission == _currentDriftMission)
        return;

    const auto holdsMission = [&](const auto& pack) { return std::ranges::count(pack->Missions(), mission) > 0; };
    // The pack is set before the event, so a handler that evaluates a formula already gets the new
    // pack's count. It is null when no pack holds the mission.
    _currentDriftMissionPack = mission ? FirstOrNone(CurrentPlayer().GetCampaign()->MissionPacks(), holdsMission) : nullptr;
    const auto old = std::exchange(_currentDriftMission, mission);
    CurrentDriftMissionChanged.Raise(mission, old);
}

void PlayerDriftInfo::BurnTires(float seconds)
{
    if (!_currentDriftMission)
        return;
    // A very short step is raised to the minimum, so 0.004 seconds wear the tyres like 0.01. A
    // step of 0 stays 0.
    if (seconds > 0.0f)
        seconds = std::max(seconds, MinBurnTime);
    // From health 0.5, 2 seconds at a rate of 0.1 leave 0.3. Reaching 0 sets the burned state.
    SetTiresHealth(_tiresHealth - seconds * _tiresBurnRatePerSecond);
}

void PlayerDriftInfo::UpdateTime(float deltaTime)
{
    // Recovery pauses during a drift in the game, except while the tires-burned state is active.
    const bool isDrifting = GameInfo::IsInGame() && _currentDriftMission && !GameInfo::IsTiresBurnedStateActive();
    if (!_isTiresBurned || isDrifting)
        return;
    // The lower bound of 0 keeps a negative time step from wearing the tyres.
    SetTiresHealth(_tiresHealth + std::max(_tiresHealthRestorePerSecond * deltaTime, 0.0f));
    // Raised at each recovery step, even when the health change was too small to be stored, so a
    // countdown keeps running.
    TiresRestoreRemainTimeChanged.Raise(TiresRestoreRemainTime());
}

Ref<CommandResult> PlayerDriftInfo::CanRestoreTiresTotal() const
{
    return _restoreCommand->CanExecute();
}

Ref<ICommandData> PlayerDriftInfo::CheckRestore() const
{
    // Checked before the price, so intact tyres are answered as already repaired whatever the
    // player holds.
    if (!_isTiresBurned)
        return CommandData::GetData(CommandStatus::VehicleIsAlreadyRepair);
    return CheckCost(ItemType::Crystal, DynamicTiresRestoreGemsCost());
}

void PlayerDriftInfo::RestoreTiresForGems()
{
    // The health test must stay in front: TryPay takes the gems, and full tyres must not cost any.
    if (_tiresHealth >= 1.0f || !CurrentPlayer().Inventory()->TryPay(ItemType::Crystal, DynamicTiresRestoreGemsCost()))
        return;
    RestoreTotal();
    TiresRestoreRemainTimeChanged.Raise(TiresRestoreRemainTime());
}

void PlayerDriftInfo::RepairForAds()
{
    if (!_isTiresBurned)
        return;
    // From 0.2 this gives 0.3.
    SetTiresHealth(_tiresHealth + HealthForAd);
    // Ends the burned state below full health, which SetTiresHealth alone does not do. UpdateTime
    // then adds no more health until the tyres burn again.
    SetIsTiresBurned(false);
}

void PlayerDriftInfo::ApplyConfig(IConfig& config)
{
    const GlobalVariables& variables = config.GetGlobalVariables();
    TiresFullRestoreTimeExpression = variables.TiresFullRestoreTimeExpression();
    TiresRestoreGemsExpression = variables.TiresRestoreGemsExpression();
    TiresTotalBurnTimeExpression = variables.TiresTotalBurnTimeExpression();
    // The rates follow the formulas, so they are updated after the new texts are in place.
    UpdateRestoreRate();
    UpdateBurnRate();
}

void PlayerDriftInfo::OnInitialize()
{
    UpdateRestoreRate();
    UpdateBurnRate();

    _restoreCommand = MakeRef<DelegateCommand>([this] { RestoreTiresForGems(); }, [this] { return CheckRestore(); },
                                               [this](AbstractCommand& command) {
                                                   // The remaining time is a trigger because the price
                                                   // formula may read the health, which changes as the
                                                   // tyres recover.
                                                   command.RecheckOn(CurrentPlayer().AfterCrystalChanged, TiresIsBurnedChange,
                                                                     TiresRestoreRemainTimeChanged);
                                               });
    _connections += Relay(_restoreCommand->CanExecuteChanged, CanTiresRestoreChanged);

    const Player& player = CurrentPlayer();
    _connections += player.AfterExperienceChanged.Connect(this, &PlayerDriftInfo::UpdateRestoreRate);
    _connections += player.GetCity()->MissionStarted.Connect(this, &PlayerDriftInfo::OnMissionStarted);
    _connections += player.GetCity()->MissionFinished.Connect(this, &PlayerDriftInfo::OnMissionFinished);
    // A mission is taken up through MissionStarted, so none is current at the start.
    SetCurrentDriftMission(nullptr);
}

void PlayerDriftInfo::OnUninitialize()
{
    // Comes before the command is disposed of, so handlers of this event still find it.
    SetCurrentDriftMission(nullptr);
    DisposeCommand(_restoreCommand);
}

void PlayerDriftInfo::OnMissionStarted(const Ref<IMission>& mission)
{
    // Starting another kind of mission clears the previous drift mission, and with it the burning.
    SetCurrentDriftMission(IsDriftMission(*mission) ? mission : nullptr);
    // Follows the mission change because the burn formula may read the new pack's count.
    UpdateBurnRate();
}

void PlayerDriftInfo::OnMissionFinished()
{
    SetCurrentDriftMission(nullptr);
    // Runs after the mission is cleared, so a formula that reads the pack's count gets 0 here.
    UpdateRestoreRate();
}
}
