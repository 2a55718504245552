#pragma once

#include "platform/base/Event.h"

#include <string>
#include <vector>

namespace Autoryn::Control
{
class AbstractFiniteStateMachine;
class AbstractTransition;

/// Whether entering a state records it in its machine's history, so that Back can lead to it.
enum class Return
{
    No,
    Yes
};

/// A state, with the transitions that leave it and perhaps a machine of its own. Many states may nest the same machine.
class State : public virtual Object
{
public:
    explicit State(Return canProcessReturn, Ref<AbstractFiniteStateMachine> nestedFsm = nullptr);
    ~State() override;

    /// Null at the end of the chain of current states.
    AbstractFiniteStateMachine* NestedFsm() const { return _nestedFsm.Get(); }
    const std::vector<std::unique_ptr<AbstractTransition>>& Transitions() const { return _transitions; }
    AbstractTransition& AddTransition(std::unique_ptr<AbstractTransition> transition);
    bool CanProcessReturn() const { return _canProcessReturn; }

    /// Its activation has run and its deactivation has not.
    bool IsActive() const { return _isActive; }
    /// It lies on the chain of current states, so that a request from above may activate it.
    bool IsActiveInHierarchy() const { return _isActiveInHierarchy; }
    void SetActiveInHierarchy(bool active);

    /// When there is nothing to change, both only pass the request on to the nested machine.
    virtual void Activate();
    void Deactivate();

    std::string ToString() const { return ClassName(*this) + GetStateName(); }

    Event<> OnActivate;
    Event<> OnDeactivate;

protected:
    /// The defaults pass the request on to the nested machine.
    virtual void DoActivate();
    virtual void DoDeactivate();
    virtual std::string GetStateName() const { return {}; }

private:
    Ref<AbstractFiniteStateMachine> _nestedFsm;
    std::vector<std::unique_ptr<AbstractTransition>> _transitions;
    bool _canProcessReturn;
    bool _isActive = false;
    bool _isActiveInHierarchy = false;
};
}
