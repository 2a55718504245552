#include "economy/core/commands/BasicCommands.h"

#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
struct SharedCommands
{
    Ref<ICommand> Empty = MakeRef<EmptyCommand>();
    // The result holds its command weakly, so `Empty` has to be declared first and is what keeps
    // that command alive.
    Ref<CommandResult> EmptyResult = MakeRef<CommandResult>(Empty, CommandData::GetData(CommandStatus::None));
    Ref<ICommand> Impossible = MakeRef<ImpossibleCommand>();
    Ref<CommandResult> ImpossibleResult = MakeRef<CommandResult>(nullptr, CommandData::GetData(CommandStatus::UnknownError));
};

Global<SharedCommands> shared;
}

Ref<ICommand> EmptyCommand::Command()
{
    return shared->Empty;
}

Ref<CommandResult> EmptyCommand::Result()
{
    return shared->EmptyResult;
}

Ref<ICommand> ImpossibleCommand::Instance()
{
    return shared->Impossible;
}

Ref<CommandResult> ImpossibleCommand::Result()
{
    return shared->ImpossibleResult;
}

// The command must not be null, because connecting to its event dereferences it.
CommandReference::CommandReference(Ref<ICommand> command)
    : _command(std::move(command)),
      _changed(_command->CanExecuteChanged.Connect([this](const Ref<CommandResult>& result) { CanExecuteChanged.Raise(result); }))
{
}

void CommandReference::Dispose()
{
    _changed.Disconnect();
    _command = ImpossibleCommand::Instance();
}
}
