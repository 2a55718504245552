#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/RepeatedAction.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ICommand.h"
#include "economy/core/entities/AbstractEntity.h"
#include "platform/base/Event.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
class IMission;
class IMissionPack;

/// The player's tyres: drift missions wear them, and only once burned do they grow back.
class PlayerDriftInfo : public AbstractEntity, public ITimeDependent, public IConfigurable
{
public:
    AUTORYN_REFLECTED(PlayerDriftInfo);

    /// New health, old health.
    Event<float, float> TiresHealthChanged;
    Event<bool> TiresIsBurnedChange;
    Event<float> TiresRestoreRemainTimeChanged;
    Event<Ref<CommandResult>> CanTiresRestoreChanged;
    /// New mission, old mission.
    Event<Ref<IMission>, Ref<IMission>> CurrentDriftMissionChanged;

    // From the configuration; an empty formula has a built-in value.
    std::string TiresFullRestoreTimeExpression;
    std::string TiresTotalBurnTimeExpression;
    std::string TiresRestoreGemsExpression;

    PlayerDriftInfo();

    /// From 0 to 1.
    float TiresHealth() const { return _tiresHealth; }
    void SetTiresHealth(float health);
    bool IsTiresBurned() const { return _isTiresBurned; }
    void SetIsTiresBurned(bool isBurned);

    float TiresHealthRestorePerSecond() const { return _tiresHealthRestorePerSecond; }
    float TiresBurnRatePerSecond() const { return _tiresBurnRatePerSecond; }
    float TiresRestoreRemainTime() const;
    float TiresTotalBurnTime() const { return 1.0f / _tiresBurnRatePerSecond; }
    float TiresRestoreFullTime() const { return 1.0f / _tiresHealthRestorePerSecond; }

    /// The formulas' present values.
    float DynamicTiresFullRestoreTime() const;
    float DynamicTiresTotalBurnTime() const;
    int64_t DynamicTiresRestoreGemsCost() const;

    const Ref<IMission>& CurrentDriftMission() const { return _currentDriftMission; }
    void SetCurrentDriftMission(Ref<IMission> mission);

    /// Has effect only during a drift mission.
    void BurnTires(float seconds);
    void UpdateTime(float deltaTime) override;

    /// Executing an ok result restores the tyres for crystals.
    Ref<CommandResult> CanRestoreTiresTotal() const;
    void RestoreTiresForGems();
    void RestoreTotal() { SetTiresHealth(1.0f); }
    /// Makes burned tyres usable again, with a little health.
    void RepairForAds();

    void ApplyConfig(IConfig& config) override;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    float Evaluate(const std::string& formula, float fallback) const;
    void UpdateRestoreRate() { _tiresHealthRestorePerSecond = 1.0f / DynamicTiresFullRestoreTime(); }
    void UpdateBurnRate() { _tiresBurnRatePerSecond = 1.0f / DynamicTiresTotalBurnTime(); }
    Ref<ICommandData> CheckRestore() const;
    void OnMissionStarted(const Ref<IMission>& mission);
    void OnMissionFinished();

    float _tiresHealthRestorePerSecond = 0.0f;
    float _tiresBurnRatePerSecond = 0.0f;
    bool _isTiresBurned = false;
    float _tiresHealth = 1.0f;
    Ref<IMission> _currentDriftMission;
    Ref<IMissionPack> _currentDriftMissionPack;
    Ref<ICommand> _restoreCommand;
};
}
