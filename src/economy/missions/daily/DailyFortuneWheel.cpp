/*
 * Accrues fortune-wheel spins over time and guards their use with a command. UpdateTime turns
 * passed seconds into whole spins; the two setters raise their events only on a real change, and
 * these events make the command recheck itself and report through CanSpinChanged. The count and
 * the passed time are saved, while the maximum and the period are not and have to be set again
 * after loading.
 */
#include "economy/missions/daily/DailyFortuneWheel.h"

#include "economy/core/Relay.h"
#include "economy/core/commands/BasicCommands.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/DelegateCommand.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "platform/base/Describe.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(DailyFortuneWheel, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Missions.Daily.DailyFortuneWheel")
        .Saved("0", "_passedTime", &DailyFortuneWheel::_passedTime)
        .Saved("1", "_availableCount", &DailyFortuneWheel::_availableCount)
        .Saved("2", "Id", &DailyFortuneWheel::_id);
}

void DailyFortuneWheel::OnInitialize()
{
    _canSpinCommand = MakeRef<DelegateCommand>(
        [this] { Spin(); },
        [this]() -> Ref<ICommandData> {
            if (_availableCount > 0)
                return CommandData::Ok();
            return MakeRef<NotAvailableForSecondsCommandData>(RemainTime());
        },
        [this](AbstractCommand& command) { command.RecheckOn(AvailableCountChanged, PassedTimeChanged); });
    _connections += Relay(_canSpinCommand->CanExecuteChanged, CanSpinChanged);
}

void DailyFortuneWheel::OnUninitialize()
{
    DisposeCommand(_canSpinCommand);
}

void DailyFortuneWheel::UpdateTime(float deltaTime)
{
    // A period of zero or less stops accrual, which also keeps the division below from dividing by
    // zero.
    if (!IsFull() && _period > 0)
    {
        SetPassedTime(_passedTime + deltaTime);
        if (_passedTime > _period)
        {
            // One long step pays for every whole period in it. With a period of 100, 250 seconds
            // passed and 1 spin in store, the count becomes 3 and 50 seconds remain.
            const int count = ToInt(_availableCount + static_cast<double>(std::trunc(_passedTime / _period)));
            SetAvailableCount(_maxAvailableCount >= 0 ? std::min(count, _maxAvailableCount) : count);
            SetPassedTime(std::fmod(_passedTime, _period));
        }
    }
    // Tested again because the grant above may have just filled the store. A full store keeps no
    // partial time, so the wait after the next spin is a whole period.
    if (IsFull())
        SetPassedTime(0);
}

void DailyFortuneWheel::SetAvailableCount(int count)
{
    if (std::exchange(_availableCount, count) != count)
        AvailableCountChanged.Raise(count);
}

void DailyFortuneWheel::SetPassedTime(float time)
{
    if (std::exchange(_passedTime, time) != time)
        PassedTimeChanged.Raise(time);
}

float DailyFortuneWheel::RemainTime() const
{
    return IsFull() ? std::numeric_limits<float>::infinity() : _period - _passedTime;
}

Ref<CommandResult> DailyFortuneWheel::CanSpin()
{
    // Before initialisation there is no command, and the empty command's result is given instead.
    return _canSpinCommand ? _canSpinCommand->CanExecute() : EmptyCommand::Result();
}

void DailyFortuneWheel::Spin()
{
    SetAvailableCount(std::max(0, _availableCount - 1));
    MakeRef<SuitcaseAward>(SuitcaseType::WheelOfFortune, VehicleKind::Universal, 0)->ApplyAward();
}
}
