/*
 * Decides by a configured formula whether the rate-the-game dialog may appear, and records what
 * became of it. ShowCondition feeds the saved state into the formula, and the command built in
 * OnInitialize wraps that check together with the recording. Showing or ignoring the dialog raises
 * an event, which makes the command check itself again.
 */
#include "economy/player/PlayerDataInfo.h"

#include "core/formula/ParserContext.h"
#include "economy/core/Relay.h"
#include "economy/core/commands/DelegateCommand.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(PlayerDataInfo, AbstractEntity)
{
    // The two formulas are not saved, so they have to be set again for each new object.
    type.FullName("Autoryn.Economy.Existing.PlayerDataInfo")
        .Saved("0", "_isIgnoreRateGameDialog", &PlayerDataInfo::_isIgnoreRateGameDialog)
        .Saved("1", "_lastRateGameDialogShowedTime", &PlayerDataInfo::_lastRateGameDialogShowedTime)
        .Saved("2", "_lastRateGameDialogShowedVersionHash", &PlayerDataInfo::_lastRateGameDialogShowedVersionHash)
        .Saved("3", "Id", &PlayerDataInfo::_id);
}

bool PlayerDataInfo::ShowCondition() const
{
    if (_rateMeExpression.empty())
        return false;

    ParserContext context;
    context.AddConstant("session_time", CurrentPlayer().SessionTime());
    context.AddConstant("ignored", _isIgnoreRateGameDialog);
    // Seconds since the last showing: two hours ago gives 7200.
    context.AddConstant("time_since_last_show", (DateTime::UtcNow() - _lastRateGameDialogShowedTime).TotalSeconds());
    context.AddConstant("current_version", PlayerManager::GetCurrentVersionHash());
    // Together with current_version this lets a formula tell whether the dialog has been shown in
    // this version.
    context.AddConstant("version_last_show", _lastRateGameDialogShowedVersionHash);
    return ExpressionParser::EvaluateFlag(_rateMeExpression, &context);
}

Ref<CommandResult> PlayerDataInfo::CanShowRateMeDialog() const
{
    // Valid between OnInitialize and OnUninitialize, while the command exists.
    return _showRateGameDialogCommand->CanExecute();
}

void PlayerDataInfo::RateGameDialogShow()
{
    // Version and time are stored before the event, because the command's recheck on it reads both
    // through ShowCondition.
    _lastRateGameDialogShowedVersionHash = PlayerManager::GetCurrentVersionHash();
    _lastRateGameDialogShowedTime = DateTime::UtcNow();
    RateGameDialogShowed.Raise();
}

void PlayerDataInfo::RateGameDialogIgnore()
{
    // Set before the event for the same reason; nothing in this class sets it back to false.
    _isIgnoreRateGameDialog = true;
    RateGameDialogIgnored.Raise();
}

void PlayerDataInfo::OnInitialize()
{
    _showRateGameDialogCommand = MakeRef<DelegateCommand>(
        [this] { RateGameDialogShow(); },
        [this] { return CommandData::GetData(ShowCondition() ? CommandStatus::Ok : CommandStatus::ConditionIsFalse); },
        [this](AbstractCommand& command) {
            // The mere passing of time is not among these triggers, although the formula can read
            // session_time and time_since_last_show.
            command.RecheckOn(CurrentPlayer().LevelChanged, RateGameDialogShowed, RateGameDialogIgnored);
        });
    // Passes the command's own signal on, so listeners need not know the command.
    _connections += Relay(_showRateGameDialogCommand->CanExecuteChanged, CanShowRateGameDialogChanged);
}

void PlayerDataInfo::OnUninitialize()
{
    DisposeCommand(_showRateGameDialogCommand);
}
}
