/*
 * Runs a command on the strength of its stored answer, and supplies fallback data where a result
 * is missing.
 */
#include "economy/core/commands/CommandResult.h"

#include "economy/core/commands/ICommand.h"

namespace Autoryn::Economy
{
void CommandResult::Execute(bool instantExecute) const
{
    // The locked reference keeps the command alive until the call returns.
    if (const Ref<ICommand> command = _command.Lock(); command && IsOk())
        command->Execute(instantExecute);
}

Ref<ICommandData> DataOf(const Ref<CommandResult>& result)
{
    return result ? result->GetCommandData() : CommandData::GetData(CommandStatus::Error);
}
}
