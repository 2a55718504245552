#pragma once

#include "economy/core/commands/ICommand.h"

#include <functional>

namespace Autoryn::Economy
{
/// A command that caches its answer and recomputes it when one of the events it listens to is raised.
class AbstractCommand : public virtual ICommand
{
public:
    using Action = std::function<void()>;

    Ref<CommandResult> CanExecute() override;
    void Execute(bool instantExecute) override;
    void Dispose() override;

    /// Recomputes the answer now, and raises CanExecuteChanged if it differs.
    void CheckCanExecute();

    /// Recomputes the answer whenever one of the events is raised, until the command is disposed.
    template <class... Events>
    void RecheckOn(const Events&... events)
    {
        ((_connections += events.Connect(this, &AbstractCommand::CheckCanExecute)), ...);
    }

protected:
    /// A command without an action is inert.
    explicit AbstractCommand(Action action = nullptr) : _action(std::move(action)) {}

    /// Runs once, on first use.
    virtual void SubscribeEvents() {}
    /// For what is not in `_connections`.
    virtual void UnsubscribeEvents() {}
    virtual Ref<ICommandData> InternalCanExecute() = 0;
    virtual void OnCanExecuteChanged(const Ref<CommandResult>& result);

    void SetAction(Action action) { _action = std::move(action); }
    void SetCanExecute(const Ref<ICommandData>& data);
    Ref<CommandResult> CreateResult(Ref<ICommandData> data);

    Connections _connections; // Dropped by Dispose

private:
    /// Subscribes on first use. False for an inert command.
    bool Activate();
    void RunAction();

    Action _action;
    Ref<CommandResult> _canExecute;
    bool _subscribed = false;
};
}
