/*
 * Keeps a state's two kinds of activity: the hierarchy flag, which says that it may be active, and
 * the activation itself, which runs the hooks and raises the events. Both are passed down to the
 * nested machine.
 */
#include "control/machine/State.h"

#include "control/machine/FiniteStateMachine.h"
#include "platform/base/Log.h"

namespace Autoryn::Control
{
State::State(Return canProcessReturn, Ref<AbstractFiniteStateMachine> nestedFsm)
    : _nestedFsm(std::move(nestedFsm)), _canProcessReturn(canProcessReturn == Return::Yes)
{
    // The machine may have had its first state chosen before it was nested, which set the flag.
    if (_nestedFsm)
        _nestedFsm->CurrentState().SetActiveInHierarchy(false);
}

State::~State() = default;

AbstractTransition& State::AddTransition(std::unique_ptr<AbstractTransition> transition)
{
    return *_transitions.emplace_back(std::move(transition));
}

void State::SetActiveInHierarchy(bool active)
{
    if (std::exchange(_isActiveInHierarchy, active) != active && _nestedFsm)
        _nestedFsm->CurrentState().SetActiveInHierarchy(active);
}

void State::Activate()
{
    // The qualified call skips the override, so a subclass does not run its activation twice.
    if (_isActive)
        return State::DoActivate();
    // Set before the hook, so that an activation that throws half-way is still undone by
    // `Deactivate`.
    _isActive = true;
    DoActivate();
    OnActivate.Raise();
}

void State::Deactivate()
{
    if (!_isActive)
        return State::DoDeactivate();
    // A state that failed to tidy up has been left all the same, and must be able to activate again.
    Guarded([this] { DoDeactivate(); });
    _isActive = false;
    OnDeactivate.Raise();
}

void State::DoActivate()
{
    if (_nestedFsm)
        _nestedFsm->Activate();
}

void State::DoDeactivate()
{
    if (_nestedFsm)
        _nestedFsm->Deactivate();
}
}
