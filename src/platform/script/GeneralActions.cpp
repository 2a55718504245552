/*
 * Gives scripts their basic actions: waiting, sending an event, switching objects on or off, and
 * setting, adding to and comparing variables. Inputs are parameters that Script::Link has tied to
 * variables, so a Get reads the variable's present value. Writes go the other way, by name through
 * Store, which fits a number to the variable's type. The order of the described fields matters,
 * since an action written as a plain value sets its first one.
 */
#include "platform/base/Describe.h"
#include "platform/scene/FrameTime.h"
#include "platform/script/Script.h"
#include "platform/script/ScriptAction.h"

namespace Autoryn
{
namespace
{
// Widens int and float alike to double, which holds both exactly. A bool is not taken for a
// number.
std::optional<double> NumberIn(const ScriptValue& value)
{
    if (const int* whole = std::get_if<int>(&value))
        return *whole;
    if (const float* real = std::get_if<float>(&value))
        return *real;
    return std::nullopt;
}

/// Stores the value; a number takes on the variable's type.
void Store(Script& script, const std::string& variable, const ScriptValue& value)
{
    const std::optional<double> number = NumberIn(value);
    // SetVariable refuses a value of another type, so 2 must become 2.0f for a float variable. A
    // number for a variable that is neither int nor float still throws there.
    if (number && std::holds_alternative<int>(script.Variable(variable)))
        script.SetVariable(variable, ToInt(*number));
    else
        script.SetVariable(variable, number ? static_cast<float>(*number) : value);
}
}

/// Finishes after that much game time.
class WaitSeconds final : public ScriptAction
{
public:
    AUTORYN_REFLECTED(WaitSeconds);

private:
    // The end is fixed on entry; a change to the time variable during the wait does not move it.
    void OnEnter() override { _end = FrameTime::Now() + _time.Get(); }

    void OnUpdate() override
    {
        // The first check comes in the script's next update, so even a wait of 0 does not finish
        // on entry.
        if (FrameTime::Now() < _end)
            return;
        // During a callback this only notes the next state, and Finish still runs. If the event
        // leads somewhere, it takes precedence over the state's Then.
        Send(_finishEvent);
        Finish();
    }

    Parameter<float> _time = 1.0f;
    ScriptEvent _finishEvent;
    double _end = 0.0;
};

AUTORYN_DESCRIBE(WaitSeconds, ScriptAction)
{
    type.Field("Time", &WaitSeconds::_time).Field("FinishEvent", &WaitSeconds::_finishEvent);
}

/// To this script, or to another one on the same object.
class SendEvent final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SendEvent);

private:
    // The event is a text parameter, not a ScriptEvent, so Link does not check that it leads
    // anywhere; an unknown one is ignored. Another script that is not busy changes its state
    // within this call.
    void Run() override { FindScript(_targetFsm).Send({_event}); }

    Parameter<std::string> _event;
    Parameter<std::string> _targetFsm;
};

AUTORYN_DESCRIBE(SendEvent, InstantAction)
{
    type.Field("Event", &SendEvent::_event).Field("TargetFsm", &SendEvent::_targetFsm);
}

// One body for two actions, which differ in the flag and in the name they are described by.
template <bool Active>
class ObjectSwitch final : public InstantAction
{
public:
    static void Describe(TypeBuilder<ObjectSwitch>& type)
    {
        type.FullName(Active ? "Activate" : "Deactivate").Field("Objects", &ObjectSwitch::_objects);
    }

private:
    void Run() override
    {
        // An entry that is none means the owner, while an empty list does nothing. A missing
        // object throws, so the entries after it are not switched.
        for (const ObjectParameter& object : _objects)
            OwnerOr(object).SetActive(Active);
    }

    ObjectParameters _objects;
};

AUTORYN_REGISTER_INSTANCE(ObjectSwitch<true>, InstantAction);
AUTORYN_REGISTER_INSTANCE(ObjectSwitch<false>, InstantAction);

class SetVariable final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetVariable);

private:
    // The target is used by its name, not its value, because the script checks the type on
    // writing.
    void Run() override { Store(GetScript(), _variable.Variable, _value.Get()); }

    AnyParameter _variable;
    AnyParameter _value;
};

AUTORYN_DESCRIBE(SetVariable, InstantAction)
{
    type.Field("Variable", &SetVariable::_variable).Field("Value", &SetVariable::_value);
}

class AddToVariable final : public InstantAction
{
public:
    AUTORYN_REFLECTED(AddToVariable);

private:
    void Run() override
    {
        // Both are read before anything is stored, so a failure leaves the variable as it was.
        const std::optional<double> first = NumberIn(_variable.Get());
        const std::optional<double> second = NumberIn(_value.Get());
        if (!first || !second)
            Fail("only numbers can be added");
        Store(GetScript(), _variable.Variable, static_cast<float>(*first + *second));
    }

    AnyParameter _variable;
    // Without a value the action counts up by one: an int variable of 4 becomes 5.
    AnyParameter _value{1};
};

AUTORYN_DESCRIBE(AddToVariable, InstantAction)
{
    type.Field("Variable", &AddToVariable::_variable).Field("Value", &AddToVariable::_value);
}

/// Only numbers can be less or greater.
class CompareVariable final : public RepeatableAction
{
public:
    AUTORYN_REFLECTED(CompareVariable);

private:
    void OnUpdate() override
    {
        const std::optional<double> first = NumberIn(_variable.Get());
        const std::optional<double> second = NumberIn(_value.Get());
        // As variants, int 1 and float 1.0 would differ by type alone; as doubles they are equal.
        // Other values are equal only if their types match too.
        const bool areNumbers = first && second;
        Send((areNumbers ? first == second : _variable.Get() == _value.Get()) ? _equalEvent : _notEqualEvent);
        // Sent second on purpose: the last event that leads somewhere wins, so less or greater
        // overrides "not equal", which stands if they are not set.
        if (areNumbers && first != second)
            Send(first < second ? _lessEvent : _greaterEvent);
    }

    AnyParameter _variable;
    AnyParameter _value;
    ScriptEvent _equalEvent;
    ScriptEvent _notEqualEvent;
    ScriptEvent _lessEvent;
    ScriptEvent _greaterEvent;
};

AUTORYN_DESCRIBE(CompareVariable, RepeatableAction)
{
    type.Field("Variable", &CompareVariable::_variable)
        .Field("Value", &CompareVariable::_value)
        .Field("EqualEvent", &CompareVariable::_equalEvent)
        .Field("NotEqualEvent", &CompareVariable::_notEqualEvent)
        .Field("LessEvent", &CompareVariable::_lessEvent)
        .Field("GreaterEvent", &CompareVariable::_greaterEvent)
        .Field("everyFrame", &CompareVariable::_everyFrame);
}
}
