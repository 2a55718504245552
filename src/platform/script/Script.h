#pragma once

#include "platform/scene/Component.h"
#include "platform/script/Parameter.h"
#include <map>

namespace Autoryn
{
class ScriptAction;

/// The state that each event leads to.
using ScriptTransitions = std::map<std::string, std::string>;

struct ScriptState
{
    AUTORYN_REFLECTED(ScriptState);

    std::vector<Ref<ScriptAction>> Actions;
    ScriptTransitions Transitions;
    std::string Then;     // Follows when all actions have finished; empty for none
    bool IsFinal = false; // No event leads out of it
};

/// A state machine whose states run actions; docs/missions.md has the notation. It enters its first state in its first
/// frame, leaves its state when it is disabled, and starts anew, with its variables as they are, when it is enabled again.
class Script final : public Component
{
public:
    AUTORYN_REFLECTED(Script);

    /// More changes of state than this in a row are taken for a loop.
    static constexpr int MaxSwitches = 1000;

    Script();
    ~Script() override;

    /// Empty while it is not running.
    const std::string& StateName() const { return _stateName; }
    /// Its object, name and state, for messages.
    std::string Place() const;

    /// An event follows the state's transitions, or else the script's, or else leads to the state of its own name. Any other
    /// is ignored. The state changes at once or, from inside an action, when that action returns; the last event wins.
    void Send(ScriptEvent event);

    // These throw for an unknown variable, and for a value of another type.
    const ScriptValue& Variable(const std::string& name) const;
    void SetVariable(const std::string& name, ScriptValue value);

    /// Ties the parameters to their variables. Throws when a state, an event or a variable is named that does not exist.
    void Link();

    std::string Name = "Main";
    std::string StartState = "Start";
    std::map<std::string, ScriptValue> Variables;
    std::map<std::string, ScriptState> States;
    ScriptTransitions Transitions; // From any state

private:
    void OnCreated() override { Link(); }
    void OnUpdate() override;
    void OnDisabled() override;

    void LinkValue(const ScriptState& state, const ValueType& type, void* value);
    template <class T>
    bool LinkParameter(const ValueType& type, void* value);
    ScriptValue& FindVariable(const std::string& name);
    void CheckState(const std::string& name) const;
    /// Empty when the event leads nowhere.
    std::string TargetOf(const ScriptState& state, const std::string& event) const;

    /// Makes the changes of state that are due.
    void Settle();
    void EnterState(const std::string& name);
    void LeaveState();
    void Call(ScriptAction& action, void (ScriptAction::*callback)());
    bool IsInterrupted() const { return !_nextState.empty() || !IsActiveAndEnabled(); }

    const ScriptState* _state = nullptr;
    std::string _stateName;
    std::string _nextState;
    bool _isBusy = false; // An action's callback is running
    bool _isStarted = false;
};
}
