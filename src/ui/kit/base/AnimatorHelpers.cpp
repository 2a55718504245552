/*
 * Links animator states to the components around them. The event triggers turn animator callbacks
 * into messages, each behind a reflected flag that starts off, and share one helper that reports a
 * message nobody receives. The time setter works the other way: it reads the record kept by
 * AnimatorStateSaver and writes it back as a parameter through that same saver, which must already
 * be on the object when the setter is created.
 */
#include "ui/kit/base/AnimatorHelpers.h"

#include "platform/base/Describe.h"
#include "platform/base/Log.h"
#include "ui/kit/base/AnimatorStateSaver.h"

namespace Autoryn::Ui
{
namespace
{
// The flag is tested first, so with it off nothing is sent and no error is logged.
void SendIf(bool wanted, Animator& animator, std::string_view message)
{
    if (wanted && !animator.GetObject().Send(message))
        Log::Error("{}: nothing receives \"{}\"", animator.GetObject().Path(), message);
}
}

AUTORYN_DESCRIBE(AnimatorTriggerResetEvent, StateBehaviour)
{
    type.Field("TriggerName", &AnimatorTriggerResetEvent::_triggerName);
}

AUTORYN_DESCRIBE(AnimatorLayerEventTrigger, StateBehaviour)
{
    type.Field("SendMachineEnterEvents", &AnimatorLayerEventTrigger::_sendMachineEnterEvents);
    type.Field("SendMachineExitEvents", &AnimatorLayerEventTrigger::_sendMachineExitEvents);
}

AUTORYN_DESCRIBE(AnimatorStateEventTrigger, StateBehaviour)
{
    type.Field("SendEnterEvents", &AnimatorStateEventTrigger::_sendEnterEvents);
    type.Field("SendUpdateEvents", &AnimatorStateEventTrigger::_sendUpdateEvents);
    type.Field("SendExitEvents", &AnimatorStateEventTrigger::_sendExitEvents);
}

AUTORYN_DESCRIBE(AnimatorStateNormalizedTimeSetter, Component)
{
    type.Field("LayerIndex", &AnimatorStateNormalizedTimeSetter::_layerIndex);
    type.Field("ParamName", &AnimatorStateNormalizedTimeSetter::_paramName);
}

AUTORYN_REGISTER(AnimatorUpdateOnEnable, Component);

void AnimatorLayerEventTrigger::OnMachineEnter(Animator& animator, int)
{
    SendIf(_sendMachineEnterEvents, animator, "OnStateMachineEnter");
}

void AnimatorLayerEventTrigger::OnMachineExit(Animator& animator, int)
{
    SendIf(_sendMachineExitEvents, animator, "OnStateMachineExit");
}

void AnimatorStateEventTrigger::OnStateEnter(Animator& animator, int)
{
    SendIf(_sendEnterEvents, animator, "OnAnimatorStateEnter");
}

void AnimatorStateEventTrigger::OnStateUpdate(Animator& animator, int)
{
    SendIf(_sendUpdateEvents, animator, "OnAnimatorStateUpdate");
}

void AnimatorStateEventTrigger::OnStateExit(Animator& animator, int)
{
    SendIf(_sendExitEvents, animator, "OnAnimatorStateExit");
}

void AnimatorStateNormalizedTimeSetter::OnCreated()
{
    _animatorStateSaver = GetComponent<AnimatorStateSaver>();
}

void AnimatorStateNormalizedTimeSetter::OnAfterFrame()
{
    // The time comes from the saver's last save, not from the animator itself. A _layerIndex
    // without a record, such as 2 when two layers were saved, writes 0.
    if (_animatorStateSaver->IsInitialized())
        _animatorStateSaver->SetFloat(_paramName, _animatorStateSaver->GetAnimatorStateInfo(_layerIndex).NormalizedTime);
}
}
