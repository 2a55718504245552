/*
 * Caches a command's answer, subscribes to its events on first use, and runs its action at once or
 * from the main-thread queue. Checks and Execute pass through Activate, which refuses when there
 * is no action. New data flows through SetCanExecute, which replaces the cache and notifies
 * listeners only when it differs.
 */
#include "economy/core/commands/AbstractCommand.h"

#include "platform/base/MainThread.h"

namespace Autoryn::Economy
{
Ref<CommandResult> AbstractCommand::CanExecute()
{
    const auto keepAlive = RefOf(this);
    if (Activate() && !_canExecute)
        CheckCanExecute();
    return _canExecute;
}

void AbstractCommand::CheckCanExecute()
{
    const auto keepAlive = RefOf(this);
    if (Activate())
        SetCanExecute(InternalCanExecute());
}

void AbstractCommand::SetCanExecute(const Ref<ICommandData>& data)
{
    // The action is tested again because InternalCanExecute may have disposed the command; caching
    // then would undo the reset made by Dispose.
    if (!_action || (_canExecute && data->Equals(*_canExecute->GetCommandData())))
        return;
    const Ref<CommandResult> result = CreateResult(data);
    // Stored before the event, so a listener that calls CanExecute already gets the new answer.
    _canExecute = result;
    OnCanExecuteChanged(result);
}

Ref<CommandResult> AbstractCommand::CreateResult(Ref<ICommandData> data)
{
    return MakeRef<CommandResult>(WeakRef<ICommand>(this), std::move(data));
}

void AbstractCommand::OnCanExecuteChanged(const Ref<CommandResult>& result)
{
    CanExecuteChanged.Raise(result);
}

void AbstractCommand::Execute(bool instantExecute)
{
    if (!Activate())
        return;
    if (instantExecute)
        RunAction();
    else
        MainThread::Post(this, [this] { RunAction(); });
}

void AbstractCommand::Dispose()
{
    if (!_action)
        return;
    _connections.Clear();
    if (std::exchange(_subscribed, false))
        UnsubscribeEvents();
    _action = nullptr;
    _canExecute.Reset();
}

bool AbstractCommand::Activate()
{
    if (!_action)
        return false;
    // The flag is set before the call, so a SubscribeEvents that leads back here does not
    // subscribe twice.
    if (!std::exchange(_subscribed, true))
        SubscribeEvents();
    return true;
}

void AbstractCommand::RunAction()
{
    // The action may dispose and drop its own command.
    const auto keepAlive = RefOf(this);
    if (const Action action = _action)
        action();
}
}
