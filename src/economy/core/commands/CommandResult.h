#pragma once

#include "economy/core/CoreNames.h"

namespace Autoryn::Economy
{
class ICommand;

/// A command's answer to "may I?", and the way to run it. It may outlive the command, and then runs nothing.
class CommandResult : public virtual Object
{
public:
    CommandResult(WeakRef<ICommand> command, Ref<ICommandData> data) : _command(std::move(command)), _data(std::move(data)) {}

    const Ref<ICommandData>& GetCommandData() const { return _data; }
    void SetCommandData(Ref<ICommandData> data) { _data = std::move(data); }
    CommandStatus GetCommandStatus() const { return _data->GetCommandStatus(); }
    bool IsOk() const { return _data->IsOk(); }
    bool Equals(const CommandResult& other) const { return _data->Equals(*other._data); }

    /// Runs the command if the answer was ok: at once, or from the main-thread queue.
    void Execute(bool instantExecute) const;

private:
    WeakRef<ICommand> _command;
    Ref<ICommandData> _data;
};

/// The result's data; for a missing result, the status Error.
Ref<ICommandData> DataOf(const Ref<CommandResult>& result);
}
