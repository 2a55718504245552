#pragma once

#include "flow/tutorials/TutorialStates.h"

namespace Autoryn::Flow
{
/// From one step to the next, when the step is complete and the condition, if any, holds. It takes wrapped events only.
/// Before a step with a dialog it waits for the game to finish the change of screen that the event caused.
class TutorialTransition : public Control::AbstractTransition
{
public:
    TutorialTransition(Control::State& from, Control::State& to, EventTest condition = nullptr)
        : AbstractTransition(from, to), _condition(std::move(condition))
    {
    }
    Routine ProcessEvent(Control::ControlEventRef event) final;

protected:
    // These get the event unwrapped.
    virtual bool CanProcessNested(const Control::ControlEventRef& event) const;
    virtual void ProcessNested(const Control::ControlEventRef& event);

    void FinishEvent(const Control::ControlEventRef& event) override;
    TutorialState& InitialStep() const { return dynamic_cast<TutorialState&>(InitialState()); }
    TutorialState& TargetStep() const { return dynamic_cast<TutorialState&>(TargetState()); }

private:
    bool CanProcessEvent(const Control::ControlEventRef& event) const final;

    EventTest _condition;
};

/// Stays in a step whose dialog waits, and opens it at once, when the player presses what its condition names: a press that
/// the step would drop unseen is answered by what it was to say.
/// A press that `holds` names is kept by the step, for a later one to carry out.
class HurryTutorialTransition final : public TutorialTransition
{
public:
    // From a step to itself
    HurryTutorialTransition(Control::State& from, Control::State& to, EventTest press, EventTest holds)
        : TutorialTransition(from, to, std::move(press)), _holds(std::move(holds))
    {
    }

private:
    bool CanProcessNested(const Control::ControlEventRef& event) const override;
    void ProcessNested(const Control::ControlEventRef& event) override;

    EventTest _holds;
};

/// Into a tutorial. Its condition says where the game must stand.
class StartTutorialTransition final : public TutorialTransition
{
public:
    using TutorialTransition::TutorialTransition;

private:
    bool CanProcessNested(const Control::ControlEventRef& event) const override;
    void ProcessNested(const Control::ControlEventRef& event) override;
    void FinishEvent(const Control::ControlEventRef& event) override;
};

class CompleteTutorialTranstion : public TutorialTransition
{
public:
    using TutorialTransition::TutorialTransition;

private:
    bool CanProcessNested(const Control::ControlEventRef& event) const override;
    void ProcessNested(const Control::ControlEventRef& event) override;
};

/// The player skips the rest.
class ForceCompleteTutorialTranstion final : public CompleteTutorialTranstion
{
public:
    using CompleteTutorialTranstion::CompleteTutorialTranstion;

private:
    bool CanProcessNested(const Control::ControlEventRef& event) const override;
};

/// Gives the tutorial up, so that it may start again.
class ResetTutorialTranstion final : public TutorialTransition
{
public:
    using TutorialTransition::TutorialTransition;

private:
    bool CanProcessNested(const Control::ControlEventRef& event) const override;
    void ProcessNested(const Control::ControlEventRef& event) override;
};
}
