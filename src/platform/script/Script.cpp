/*
 * Runs the state machine of a script. Link checks the names and ties parameters to variables;
 * after that, updates and events only choose the next state, and Settle makes the change through
 * LeaveState and EnterState. Action callbacks go through Call, which marks the script as busy, so
 * an event sent from inside one waits until it returns. An action's phase decides whether it is
 * updated, whether it gets OnExit and whether the state may go on to its Then.
 */
#include "platform/script/Script.h"

#include "platform/base/Describe.h"
#include "platform/base/Log.h"
#include "platform/script/ScriptAction.h"

namespace Autoryn
{
AUTORYN_DESCRIBE(ScriptState)
{
    type.Field("Actions", &ScriptState::Actions);
}

AUTORYN_DESCRIBE(Script, Component)
{
    type.Field("Name", &Script::Name)
        .Field("StartState", &Script::StartState)
        .Field("Variables", &Script::Variables)
        .Field("States", &Script::States)
        .Field("Transitions", &Script::Transitions);
}

// Defined here, where ScriptAction is a complete type; the header only declares it.
Script::Script() = default;
Script::~Script() = default;

std::string Script::Place() const
{
    return fmt::format("Script \"{}\" of {}, state \"{}\"", Name, GetObject().Path(), _stateName);
}

// The reference points into the map, whose elements stay in place when others are added. Link
// relies on this when it keeps such addresses in Bound.
ScriptValue& Script::FindVariable(const std::string& name)
{
    const auto found = Variables.find(name);
    if (found == Variables.end())
        Fail("there is no variable \"{}\"", name);
    return found->second;
}

const ScriptValue& Script::Variable(const std::string& name) const
{
    return const_cast<Script*>(this)->FindVariable(name);
}

void Script::SetVariable(const std::string& name, ScriptValue value)
{
    ScriptValue& variable = FindVariable(name);
    // A variable keeps the type it has: an int is refused for a float variable, and callers
    // convert first. The old value stays when this throws.
    if (variable.index() != value.index())
        Fail("the variable \"{}\" is of another type", name);
    variable = std::move(value);
}

void Script::CheckState(const std::string& name) const
{
    if (!States.contains(name))
        Fail("there is no state \"{}\"", name);
}

// May run again, as each pass sets the script and the bindings afresh. Problems inside a state are
// thrown anew with the state's name in front.
void Script::Link()
{
    CheckState(StartState);
    for (const auto& [event, target] : Transitions)
        CheckState(target);
    for (const auto& [name, state] : States)
        try
        {
            if (!state.Then.empty())
                CheckState(state.Then);
            for (const auto& [event, target] : state.Transitions)
                CheckState(target);
            for (const Ref<ScriptAction>& action : state.Actions)
            {
                // Must be set before any callback, since an action sends, logs and finds its owner
                // through it.
                action->_script = this;
                // Goes by the described fields, so a parameter that is not described is never
                // bound.
                for (const FieldInfo& field : TypeOf(*action)->Fields)
                    LinkValue(state, *field.Type, field.Address(AddressOf(*action)));
            }
        }
        catch (const Error& error)
        {
            Fail("state \"{}\": {}", name, error.what());
        }
}

// Returns whether the value is a P at all, so that LinkValue can try one type after another.
template <class P>
bool Script::LinkParameter(const ValueType& type, void* value)
{
    if (*type.CppType != typeid(P))
        return false;
    P& parameter = *static_cast<P*>(value);
    // Null makes Get read the literal.
    parameter.Bound = parameter.Variable.empty() ? nullptr : &FindVariable(parameter.Variable);
    // Get uses std::get, which needs the exact type, so an int variable is refused for a float
    // parameter. AnyParameter takes every type.
    if constexpr (!std::is_same_v<P, AnyParameter>)
        if (parameter.Bound && !std::holds_alternative<decltype(parameter.Get())>(*parameter.Bound))
            Fail("the variable \"{}\" is of another type", parameter.Variable);
    return true;
}

// Lists are walked item by item, so each object in a list gets its own binding. A field of a type
// that is not tried here is left alone.
void Script::LinkValue(const ScriptState& state, const ValueType& type, void* value)
{
    if (type.Kind == ValueKind::List)
        type.ForEach(value, [&](const void*, const void* item) { LinkValue(state, type.Element(), const_cast<void*>(item)); });
    else if (*type.CppType == typeid(ScriptEvent))
    {
        // Meters and handlers outlive the state that has set them, so any state may be the one to take the event.
        const std::string& event = static_cast<ScriptEvent*>(value)->Name;
        const auto takesIt = [&](const auto& entry) { return !TargetOf(entry.second, event).empty(); };
        if (!event.empty() && std::ranges::none_of(States, takesIt))
            Fail("the event \"{}\" leads to no state", event);
    }
    else
        LinkParameter<Parameter<bool>>(type, value) || LinkParameter<Parameter<int>>(type, value) ||
            LinkParameter<Parameter<float>>(type, value) || LinkParameter<Parameter<std::string>>(type, value) ||
            LinkParameter<Parameter<Vector3>>(type, value) || LinkParameter<Parameter<Color>>(type, value) ||
            LinkParameter<ObjectParameter>(type, value) || LinkParameter<AnyParameter>(type, value);
}

// The state's own transition hides the script's for the same event, and both hide a state of that
// name.
std::string Script::TargetOf(const ScriptState& state, const std::string& event) const
{
    for (const ScriptTransitions* transitions : {&state.Transitions, &Transitions})
        if (const auto found = transitions->find(event); found != transitions->end())
            return found->second;
    return States.contains(event) ? event : std::string();
}

void Script::Send(ScriptEvent event)
{
    // There is no current state while one is being left, so events from OnExit are dropped.
    if (!event || !_state || _state->IsFinal)
        return;
    if (std::string target = TargetOf(*_state, event.Name); !target.empty())
    {
        // Replaces a target that is already waiting. An event that leads nowhere does not get here
        // and leaves the earlier target in place.
        _nextState = std::move(target);
        Settle();
    }
}

void Script::OnUpdate()
{
    // The first update only picks the start state; its actions are entered in Settle and updated
    // from the next update on.
    if (!std::exchange(_isStarted, true))
        _nextState = StartState;
    else if (_state)
        for (const Ref<ScriptAction>& action : _state->Actions)
            if (action->_phase == ScriptAction::Phase::Running && !IsInterrupted())
                Call(*action, &ScriptAction::OnUpdate);
    Settle();
}

void Script::OnDisabled()
{
    // If an action's callback caused this, Settle returns at once, and the Settle that follows the
    // callback leaves the state.
    _isStarted = false;
    Settle();
}

void Script::Settle()
{
    if (_isBusy)
        return;
    const auto hasFinished = [](const Ref<ScriptAction>& action) { return action->_phase == ScriptAction::Phase::Finished; };
    for (int switches = 0; _isStarted; ++switches)
    {
        // A state without actions counts as finished and goes on at once. A failed action is not
        // finished, so only an event can then lead out.
        if (_nextState.empty() && _state && std::ranges::all_of(_state->Actions, hasFinished))
            _nextState = _state->Then;
        if (_nextState.empty())
            return;
        // With a limit of 1000, the 1000th change in a row is still made and the next one stops
        // the script. It then has no state and stays idle until it is disabled and enabled again.
        if (switches == MaxSwitches)
        {
            Log::Error("{}: its events go round in a loop, so it was stopped", Place());
            break;
        }
        // Copied because LeaveState clears the original.
        const std::string next = _nextState;
        LeaveState();
        // An OnExit may have disabled the script.
        if (_isStarted)
            EnterState(next);
    }
    LeaveState();
}

void Script::EnterState(const std::string& name)
{
    _state = &States.at(name);
    _stateName = name;
    for (const Ref<ScriptAction>& action : _state->Actions)
    {
        // Actions that were not reached stay idle, and LeaveState gives them no OnExit.
        if (IsInterrupted())
            break;
        // Set before the call because Finish works only on a running action, and instant ones
        // finish inside OnEnter.
        action->_phase = ScriptAction::Phase::Running;
        Call(*action, &ScriptAction::OnEnter);
    }
}

void Script::LeaveState()
{
    _nextState.clear();
    const ScriptState* state = std::exchange(_state, nullptr); // No event is taken meanwhile
    if (!state)
        return;
    for (const Ref<ScriptAction>& action : state->Actions)
        if (action->_phase != ScriptAction::Phase::Idle)
        {
            action->_whileActive.Clear();
            Call(*action, &ScriptAction::OnExit);
            // Set after the call, so that an action whose OnExit failed can be entered again too.
            action->_phase = ScriptAction::Phase::Idle;
        }
    // Cleared last: errors logged from OnExit still name the state.
    _stateName.clear();
}

void Script::Call(ScriptAction& action, void (ScriptAction::*callback)())
{
    _isBusy = true;
    try
    {
        (action.*callback)();
    }
    catch (const std::exception& error)
    {
        // Ends its updates, even if it had already called Finish.
        action._phase = ScriptAction::Phase::Failed;
        action.LogError(error.what());
    }
    _isBusy = false;
}
}
