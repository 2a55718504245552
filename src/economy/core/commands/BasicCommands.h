#pragma once

#include "economy/core/commands/AbstractCommand.h"

namespace Autoryn::Economy
{
/// Stands in for a command that does not exist. Its result has the status None.
class EmptyCommand : public virtual ICommand
{
public:
    static Ref<ICommand> Command();
    static Ref<CommandResult> Result();

    Ref<CommandResult> CanExecute() override { return Result(); }
    void Execute(bool) override {}
    void Dispose() override {}
};

/// A command that can never run. Having no action, it answers CanExecute with no result.
class ImpossibleCommand : public AbstractCommand
{
public:
    static Ref<ICommand> Instance();
    /// Has the status UnknownError.
    static Ref<CommandResult> Result();

protected:
    Ref<ICommandData> InternalCanExecute() override { return Result()->GetCommandData(); }
};

/// Forwards to another command. Disposing it lets go of that command without disposing it.
class CommandReference : public virtual ICommand
{
public:
    explicit CommandReference(Ref<ICommand> command);

    const Ref<ICommand>& Command() const { return _command; }

    Ref<CommandResult> CanExecute() override { return _command->CanExecute(); }
    void Execute(bool instantExecute) override { _command->Execute(instantExecute); }
    void Dispose() override;

private:
    Ref<ICommand> _command;
    Connection _changed;
};
}
