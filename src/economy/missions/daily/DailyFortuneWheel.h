#pragma once

#include "economy/core/RepeatedAction.h"
#include "economy/core/entities/AbstractEntity.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
class CommandResult;
class ICommand;

/// The player's store of fortune-wheel spins. One accrues for each period that passes, also between sessions.
class DailyFortuneWheel : public AbstractEntity, public virtual ITimeDependent
{
public:
    AUTORYN_REFLECTED(DailyFortuneWheel);

    void UpdateTime(float deltaTime) override;

    int AvailableCount() const { return _availableCount; }
    void SetAvailableCount(int count);
    /// Negative for no limit.
    int MaxAvailableCount() const { return _maxAvailableCount; }
    void SetMaxAvailableCount(int count) { _maxAvailableCount = count; }
    float Period() const { return _period; }
    void SetPeriod(float period) { _period = period; }
    float PassedTime() const { return _passedTime; }
    void SetPassedTime(float time);
    /// Seconds until the next spin; infinite while the store is full.
    float RemainTime() const;

    Ref<CommandResult> CanSpin();
    /// Pays a suitcase without looking at the count: go through `CanSpin`.
    void Spin();

    Event<int> AvailableCountChanged;
    Event<float> PassedTimeChanged;
    Event<Ref<CommandResult>> CanSpinChanged;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    bool IsFull() const { return _maxAvailableCount >= 0 && _availableCount >= _maxAvailableCount; }

    Ref<ICommand> _canSpinCommand;
    float _passedTime = 0;     // Seconds toward the next spin
    int _availableCount = 999; // The first configuration cuts this down to its maximum
    int _maxAvailableCount = 0;
    float _period = 0; // Seconds
};
}
