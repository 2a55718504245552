/*
 * Decides which events move a tutorial from step to step, and does the work on the way. Events
 * arrive wrapped; the base class unwraps them, and the derived classes replace the test and the
 * work on the inner event. The old step finishes first, then the nested machine is waited for if
 * the next step has a dialog, and then the new step starts. Completing and resetting share one way
 * out, which also saves the player.
 */
#include "flow/tutorials/TutorialTransitions.h"

#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/settings/analytics/AnalyticEvent.h"
#include "economy/settings/analytics/Analytics.h"

namespace Autoryn::Flow
{
using namespace Control;
using namespace Economy;

namespace
{
void Leave(TutorialState& step, const ControlEventRef& event, void (Tutorial::*end)(), const char* report)
{
    step.FinishTutorialState(event);
    step.PushEventToNestedFsm(MakeRef<CloseDialogControlEvent>(DialogType::SkipTutorial));
    ((*step.GetTutorial()).*end)();
    // Saved after the tutorial has ended, so that the saved state includes its outcome.
    PlayerManager::SavePlayerState();
    Analytics::SendToAllPlatformEvent(AnalyticEvent(report));
}
}

bool TutorialTransition::CanProcessEvent(const ControlEventRef& event) const
{
    const auto wrapped = As<InTutorialControlEvent>(event);
    // The condition is tested here, outside the replaceable part, so it binds the derived
    // transitions as well.
    return wrapped && CanProcessNested(wrapped->NestedControlEvent) && (!_condition || _condition(wrapped->NestedControlEvent));
}

bool TutorialTransition::CanProcessNested(const ControlEventRef& event) const
{
    return InitialStep().CanFinishTutorialState(event);
}

void TutorialTransition::ProcessNested(const ControlEventRef& event)
{
    InitialStep().FinishTutorialState(event);
}

// The event is taken by value, so the routine keeps its own reference while it is suspended.
Routine TutorialTransition::ProcessEvent(ControlEventRef event)
{
    ProcessNested(As<InTutorialControlEvent>(event)->NestedControlEvent);
    if (Is<DialogTutorialState>(&TargetState()))
        while (InitialState().NestedFsm()->InTransition())
            co_yield 0.0f;
}

void TutorialTransition::FinishEvent(const ControlEventRef&)
{
    // The target may be an ordinary state, for which `TargetStep()` would throw.
    if (auto* const step = As<TutorialState>(&TargetState()))
        step->StartTutorialState();
}

bool HurryTutorialTransition::CanProcessNested(const ControlEventRef&) const
{
    const auto* step = As<DialogTutorialState>(&InitialState());
    return step && step->IsDialogPending();
}

void HurryTutorialTransition::ProcessNested(const ControlEventRef& event)
{
    auto* step = As<DialogTutorialState>(&InitialState());
    if (_holds && _holds(event))
        step->HoldPress();
    // The press is not passed on to the nested machine; it just opens the dialog, with a full
    // count of tries.
    step->ActivateDialogNow();
}

bool StartTutorialTransition::CanProcessNested(const ControlEventRef& event) const
{
    const auto request = As<StartTutorialControlEvent>(event);
    return request && request->TutorialType == TargetStep().GetTutorialType() && TargetStep().GetTutorial()->CanStart();
}

void StartTutorialTransition::ProcessNested(const ControlEventRef&)
{
    // The steps' selectors read what the tutorial chooses here.
    TargetStep().GetTutorial()->StartTutorial();
    Analytics::SendToAllPlatformEvent(AnalyticEvent("WindowTutorialStarted"));
}

void StartTutorialTransition::FinishEvent(const ControlEventRef& event)
{
    TutorialTransition::FinishEvent(event);
    if (TargetStep().GetTutorial()->CanSkip())
        TargetStep().PushEventToNestedFsm(MakeRef<ShowSkipTutorialDialogControlEvent>());
}

bool CompleteTutorialTranstion::CanProcessNested(const ControlEventRef& event) const
{
    return TutorialTransition::CanProcessNested(event) && InitialStep().GetTutorial()->CanComplete();
}

void CompleteTutorialTranstion::ProcessNested(const ControlEventRef& event)
{
    Leave(InitialStep(), event, &Tutorial::CompleteTutorial, "WindowTutorialCompleted");
}

bool ForceCompleteTutorialTranstion::CanProcessNested(const ControlEventRef& event) const
{
    // Neither the step's own test nor `CanComplete()` is asked, but the inherited work still ends,
    // saves and reports the tutorial as completed.
    return Is<CompleteTutorialControlEvent>(event);
}

bool ResetTutorialTranstion::CanProcessNested(const ControlEventRef& event) const
{
    return Is<ResetTutorialControlEvent>(event);
}

void ResetTutorialTranstion::ProcessNested(const ControlEventRef& event)
{
    Leave(InitialStep(), event, &Tutorial::ResetTutorial, "WindowTutorialReseted");
}
}
