#pragma once

#include "control/machine/State.h"
#include "economy/core/events/GameEvent.h"
#include "platform/scene/Routine.h"

namespace Autoryn::Control
{
using ControlEventRef = Ref<Economy::IControlEvent>;

/// An edge of a machine. The machine makes the target current, runs `ProcessEvent`, activates the target and calls `FinishEvent`.
///
/// Edges can be chained into a flow of several steps: a step accepts its event only after the one before has armed it.
class AbstractTransition
{
public:
    AbstractTransition(State& initialState, State& targetState) : _initialState(initialState), _targetState(targetState) {}
    virtual ~AbstractTransition() = default;

    State& InitialState() const { return _initialState; }
    State& TargetState() const { return _targetState; }
    /// A self-loop neither leaves nor activates its state.
    bool SelfLoop() const { return &_initialState == &_targetState; }

    /// Makes `next` the following step of this edge's flow, and returns it.
    AbstractTransition& Arms(AbstractTransition& next);

    bool Accepts(const ControlEventRef& event) const { return _gate != Gate::Disarmed && CanProcessEvent(event); }
    /// Each `co_yield` leaves the rest to the next frame.
    virtual Routine ProcessEvent(ControlEventRef event) = 0;
    /// Calls `FinishEvent`, and hands the flow on to its next step.
    void Finish(const ControlEventRef& event);

protected:
    virtual bool CanProcessEvent(const ControlEventRef& event) const = 0;
    virtual void FinishEvent(const ControlEventRef& event) {}

private:
    enum class Gate
    {
        AlwaysOpen,
        Disarmed,
        Armed
    };

    void Arm();

    State& _initialState;
    State& _targetState;
    AbstractTransition* _next = nullptr;
    Gate _gate = Gate::AlwaysOpen;
};

/// An edge made of functions, which completes inside the processing of its event.
class FunctionTransition : public AbstractTransition
{
public:
    using AbstractTransition::AbstractTransition;
    Routine ProcessEvent(ControlEventRef event) override;

protected:
    bool CanProcessEvent(const ControlEventRef& event) const override;
    void FinishEvent(const ControlEventRef& event) override;

    bool (*_isOfClass)(const ControlEventRef&) = nullptr;
    std::function<bool(const ControlEventRef&)> _condition;
    std::function<void(const ControlEventRef&)> _work;
    std::function<void(const ControlEventRef&)> _finish;
};

/// Takes events of class T and its subclasses. Each function may take the event or leave it out.
template <class T>
class TypedTransition final : public FunctionTransition
{
public:
    TypedTransition(State& initialState, State& targetState) : FunctionTransition(initialState, targetState)
    {
        _isOfClass = [](const ControlEventRef& event) { return Is<T>(event); };
    }

    template <class F>
    TypedTransition& When(F condition)
    {
        _condition = WithEvent(std::move(condition));
        return *this;
    }

    /// Runs when the target is current but not yet active.
    template <class F>
    TypedTransition& Do(F work)
    {
        _work = WithEvent(std::move(work));
        return *this;
    }

    /// Runs after the target's activation.
    template <class F>
    TypedTransition& Then(F finish)
    {
        _finish = WithEvent(std::move(finish));
        return *this;
    }

private:
    template <class F>
    static auto WithEvent(F function)
    {
        return [function](const ControlEventRef& event) {
            if constexpr (std::is_invocable_v<const F&, const T&>)
                return function(*As<T>(event));
            else
                return function();
        };
    }
};
}
