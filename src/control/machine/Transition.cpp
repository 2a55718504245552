/*
 * Opens and closes the gates that chain edges into flows, and runs the functions of a
 * `FunctionTransition`. Finishing a step arms the next one and closes its own gate, while an edge
 * that no other step arms stays open.
 */
#include "control/machine/Transition.h"

#include "platform/base/Log.h"

namespace Autoryn::Control
{
AbstractTransition& AbstractTransition::Arms(AbstractTransition& next)
{
    _next = &next;
    next._gate = Gate::Disarmed;
    return next;
}

void AbstractTransition::Finish(const ControlEventRef& event)
{
    Guarded([&] { FinishEvent(event); });
    if (_next)
        _next->Arm();
    if (_gate == Gate::Armed)
        _gate = Gate::Disarmed;
}

void AbstractTransition::Arm()
{
    // Flows share states such as the loading screen; a state follows only the flow that armed it last.
    for (const auto& sibling : _initialState.Transitions())
        if (sibling->_gate == Gate::Armed)
            sibling->_gate = Gate::Disarmed;
    _gate = Gate::Armed;
}

bool FunctionTransition::CanProcessEvent(const ControlEventRef& event) const
{
    // The class is tested first because the condition may cast the event to it and dereference the
    // result.
    return _isOfClass(event) && (!_condition || _condition(event));
}

Routine FunctionTransition::ProcessEvent(ControlEventRef event)
{
    if (_work)
        _work(event);
    // Makes this a coroutine; without a `co_yield` it ends in its first step.
    co_return;
}

void FunctionTransition::FinishEvent(const ControlEventRef& event)
{
    if (_finish)
        _finish(event);
}
}
