#pragma once

#include "economy/core/commands/CommandResult.h"
#include "platform/base/Event.h"

namespace Autoryn::Economy
{
/// An action on the economy that knows at any moment whether it may run. Always held by Ref.
class ICommand : public virtual Object
{
public:
    /// Empty for a command that has no action or was disposed.
    virtual Ref<CommandResult> CanExecute() = 0;
    /// Does not consult the check; CommandResult::Execute does.
    virtual void Execute(bool instantExecute) = 0;
    virtual void Dispose() = 0;

    Event<Ref<CommandResult>> CanExecuteChanged;
};

/// Disposes the command, if there is one, and lets go of it.
template <class Command>
void DisposeCommand(Ref<Command>& command)
{
    if (const Ref<Command> held = std::exchange(command, nullptr))
        held->Dispose();
}
}
