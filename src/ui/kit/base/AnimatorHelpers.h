#pragma once

#include "platform/animation/Animator.h"
#include "platform/base/Event.h"

namespace Autoryn::Ui
{
class AnimatorStateSaver;

/// On the state that a trigger leads to: tells the saver that the trigger has done its work.
class AnimatorTriggerResetEvent final : public StateBehaviour
{
public:
    AUTORYN_REFLECTED(AnimatorTriggerResetEvent);
    void OnStateEnter(Animator&, int) override { TriggerReseted.Raise(_triggerName); }

    Event<AnimatorId> TriggerReseted;

private:
    std::string _triggerName;
};

/// On a layer: sends "OnStateMachineEnter" and "OnStateMachineExit" to the components of the animator's object.
class AnimatorLayerEventTrigger final : public StateBehaviour
{
public:
    AUTORYN_REFLECTED(AnimatorLayerEventTrigger);
    void OnMachineEnter(Animator& animator, int) override;
    void OnMachineExit(Animator& animator, int) override;

private:
    bool _sendMachineEnterEvents = false;
    bool _sendMachineExitEvents = false;
};

/// On a state: sends "OnAnimatorStateEnter", "OnAnimatorStateUpdate" and "OnAnimatorStateExit" likewise.
class AnimatorStateEventTrigger final : public StateBehaviour
{
public:
    AUTORYN_REFLECTED(AnimatorStateEventTrigger);
    void OnStateEnter(Animator& animator, int) override;
    void OnStateUpdate(Animator& animator, int) override;
    void OnStateExit(Animator& animator, int) override;

private:
    bool _sendEnterEvents = false;
    bool _sendUpdateEvents = false;
    bool _sendExitEvents = false;
};

/// Copies a layer's normalised time into a float parameter after every frame.
class AnimatorStateNormalizedTimeSetter final : public Component
{
public:
    AUTORYN_REFLECTED(AnimatorStateNormalizedTimeSetter);

private:
    void OnCreated() override;
    void OnAfterFrame() override;

    int _layerIndex = 0;
    std::string _paramName = "StateNormalizedTime";
    Handle<AnimatorStateSaver> _animatorStateSaver;
};

/// Evaluates the animator as soon as its object is enabled, so that no frame shows it unposed.
class AnimatorUpdateOnEnable final : public Component
{
    void OnEnabled() override { GetComponent<Animator>()->Evaluate(); }
    void OnStart() override { OnEnabled(); }
};
}
