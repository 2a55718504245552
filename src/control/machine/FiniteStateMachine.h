#pragma once

#include "control/machine/Transition.h"

namespace Autoryn::Control
{
/// One machine of the tree. The deepest machine on the chain of current states that accepts an event takes it.
class AbstractFiniteStateMachine : public virtual Object
{
public:
    /// Starts in an empty state that is never entered again.
    AbstractFiniteStateMachine();
    ~AbstractFiniteStateMachine() override;

    template <class T = State, class... Args>
    T& AddState(Args&&... args)
    {
        const Ref<T> state = MakeRef<T>(std::forward<Args>(args)...);
        _states.push_back(state);
        return *state;
    }

    /// A state tries its transitions in the order in which they were added.
    template <class T, class... Args>
    static T& AddTransition(State& from, State& to, Args&&... args)
    {
        return static_cast<T&>(from.AddTransition(std::make_unique<T>(from, to, std::forward<Args>(args)...)));
    }

    /// `fsm.On<BackButtonClickEvent>(store, garage).Do(...)`
    template <class Event>
    static TypedTransition<Event>& On(State& from, State& to)
    {
        return AddTransition<TypedTransition<Event>>(from, to);
    }

    const std::vector<Ref<State>>& States() const { return _states; }
    State& CurrentState() const { return *_currentState; }
    /// Jumps without a transition: the old state is deactivated, the new one is not activated. False for a foreign state.
    bool SetCurrentState(State& state);

    bool InTransitionSelf() const { return _running != nullptr; }
    bool InTransition() const;
    bool CanProcessReturnSelf() const { return _history.size() > 2; }
    bool CanProcessReturn() const;

    /// Offers the event to the transitions that lead back to the previous state, at the deepest machine that has one.
    bool ProcessReturn(const ControlEventRef& event);
    bool ProcessEvent(const ControlEventRef& event);
    /// Offers the event as a return and, failing that, as an ordinary event.
    bool Offer(const ControlEventRef& event) { return ProcessReturn(event) || ProcessEvent(event); }

    /// Advances the running transition of each machine on the chain by one step, outermost first.
    virtual void Update();
    void Activate();
    void Deactivate();

    Event<Ref<State>, Ref<State>> AfterStateChanged; // Old, new

private:
    struct RunningTransition;

    bool TryTransitions(const ControlEventRef& event, const State* requiredTarget);
    void UpdateTransition();

    std::vector<Ref<State>> _states;
    std::vector<State*> _history; // The returnable states in order of entry, each at most once
    State* _currentState;
    std::unique_ptr<RunningTransition> _running;
};
}
