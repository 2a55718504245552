/*
 * Runs a tree of state machines in which the current state of one may nest the next. An accepted
 * event starts a transition: the target becomes current, the work is stepped at once and then once
 * per update, and when it ends the target is activated and the transition finished. Meanwhile
 * `_running` is set, which makes this machine refuse further events and ignore activation requests
 * from above.
 */
#include "control/machine/FiniteStateMachine.h"

#include "core/KestrovLogger.h"
#include "platform/base/Log.h"

namespace Autoryn::Control
{
struct AbstractFiniteStateMachine::RunningTransition
{
    AbstractTransition& Transition;
    ControlEventRef Event;
    Routine Work;
};

AbstractFiniteStateMachine::AbstractFiniteStateMachine() : _currentState(&AddState(Return::Yes))
{
    // The empty state stays at the bottom of the history, which is why a return needs more than
    // two entries: after entering A and B it holds empty, A, B, and the way back leads to A.
    _history.push_back(_currentState);
}

AbstractFiniteStateMachine::~AbstractFiniteStateMachine() = default;

bool AbstractFiniteStateMachine::SetCurrentState(State& state)
{
    if (std::ranges::find(_states, &state, &Ref<State>::Get) == _states.end())
        return false;

    // The flags move first, so that a machine which both states nest stays active throughout.
    State& old = *_currentState;
    old.SetActiveInHierarchy(false);
    state.SetActiveInHierarchy(true);
    // Entering a state again cuts the history back to it: from empty, A, B a change to A leaves
    // empty, A once A is pushed again. For a state not in the list nothing is erased.
    _history.erase(std::ranges::find(_history, &state), _history.end());
    if (state.CanProcessReturn())
        _history.push_back(&state);
    _currentState = &state;

    old.Deactivate();
    Core::KestrovLogger::Log("FSM: State changed from " + old.ToString() + " to " + state.ToString());
    AfterStateChanged.Raise(&old, &state);
    return true;
}

bool AbstractFiniteStateMachine::InTransition() const
{
    const AbstractFiniteStateMachine* nested = _currentState->NestedFsm();
    return InTransitionSelf() || (nested && nested->InTransition());
}

bool AbstractFiniteStateMachine::CanProcessReturn() const
{
    const AbstractFiniteStateMachine* nested = _currentState->NestedFsm();
    return CanProcessReturnSelf() || (nested && nested->CanProcessReturn());
}

bool AbstractFiniteStateMachine::ProcessReturn(const ControlEventRef& event)
{
    // Once a nested machine can return, this one does not try its own way back, even if the nested
    // one refuses the event.
    if (AbstractFiniteStateMachine* nested = _currentState->NestedFsm(); nested && nested->CanProcessReturn())
        return nested->ProcessReturn(event);
    return CanProcessReturnSelf() && TryTransitions(event, _history[_history.size() - 2]);
}

bool AbstractFiniteStateMachine::ProcessEvent(const ControlEventRef& event)
{
    AbstractFiniteStateMachine* nested = _currentState->NestedFsm();
    return (nested && nested->ProcessEvent(event)) || TryTransitions(event, nullptr);
}

bool AbstractFiniteStateMachine::TryTransitions(const ControlEventRef& event, const State* requiredTarget)
{
    if (InTransitionSelf())
        return false;
    for (const auto& transition : _currentState->Transitions())
    {
        if ((requiredTarget && &transition->TargetState() != requiredTarget) || !transition->Accepts(event))
            continue;
        _running.reset(new RunningTransition{*transition, event, transition->ProcessEvent(event)});
        if (!transition->SelfLoop())
            Guarded([&] { SetCurrentState(transition->TargetState()); });
        // The first step runs at once, so work without a `co_yield` is complete before the event
        // call returns.
        UpdateTransition();
        return true;
    }
    return false;
}

void AbstractFiniteStateMachine::UpdateTransition()
{
    // Work that throws is logged and counts as ended, so that the machine still comes to rest in the target.
    bool goesOn = false;
    if (_running)
        Guarded([&] { goesOn = _running->Work.Step(); });
    if (!_running || goesOn)
        return;

    if (!_running->Transition.SelfLoop())
        Guarded([this] { _currentState->Activate(); });
    _running->Transition.Finish(_running->Event);
    _running.reset();
}

void AbstractFiniteStateMachine::Update()
{
    UpdateTransition();
    if (AbstractFiniteStateMachine* nested = _currentState->NestedFsm())
        nested->Update();
}

void AbstractFiniteStateMachine::Activate()
{
    // A machine in transition activates its state itself when the work ends.
    if (!InTransitionSelf() && _currentState->IsActiveInHierarchy())
        _currentState->Activate();
}

void AbstractFiniteStateMachine::Deactivate()
{
    // If the old and the new outer state both nest this machine, the flag is already set again
    // here, and the inner state stays active across the change.
    if (!InTransitionSelf() && !_currentState->IsActiveInHierarchy())
        _currentState->Deactivate();
}
}
