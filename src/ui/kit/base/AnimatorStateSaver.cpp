/*
 * Keeps a copy of what was set on the animator and plays it back. The parameter setters write the
 * copy first and forward to the animator only while DrivesAnimator() holds; while Start is still
 * waiting they merely record. Start connects the trigger events, loads the copy into the animator
 * and saves the outcome, and from then on a save follows every frame. Disabling keeps the copy, so
 * the next enable resumes from the last save.
 */
#include "ui/kit/base/AnimatorStateSaver.h"

#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "ui/kit/base/AnimatorHelpers.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(AnimatorStateSaver, Component)
{
    type.Field("StartDelayFrameCount", &AnimatorStateSaver::_startDelayFrameCount);
}

Animator& AnimatorStateSaver::GetAnimator() const
{
    if (!_animator)
        _animator = GetObject().GetOrAddComponent<Animator>();
    return *_animator;
}

void AnimatorStateSaver::SetFloat(AnimatorId id, float value)
{
    _parameterValues[id] = value;
    if (DrivesAnimator())
        GetAnimator().SetFloat(id, value);
}

float AnimatorStateSaver::GetFloat(AnimatorId id) const
{
    const auto found = _parameterValues.find(id);
    return found == _parameterValues.end() ? 0.0f : found->second;
}

void AnimatorStateSaver::SetTrigger(AnimatorId id)
{
    // Listed once however often it is set, so a load sets it once.
    if (std::ranges::find(_triggerList, id) == _triggerList.end())
        _triggerList.push_back(id);
    if (DrivesAnimator())
        GetAnimator().SetTrigger(id);
}

void AnimatorStateSaver::ResetTrigger(AnimatorId id)
{
    std::erase(_triggerList, id);
    if (DrivesAnimator())
        GetAnimator().ResetTrigger(id);
}

void AnimatorStateSaver::Play(AnimatorId state)
{
    if (!DrivesAnimator())
    {
        // There is one slot: a second request before the load replaces the first.
        _stateToPlay = state;
        return;
    }
    GetAnimator().Play(state, 0, 0.0f);
    // Evaluated before saving, so that the record holds the new state and not the one it replaces.
    UpdateAnimator();
    SaveAnimatorData();
}

void AnimatorStateSaver::Rebind()
{
    SaveAnimatorData();
    GetAnimator().Rebind();
    LoadAnimatorData();
}

void AnimatorStateSaver::ResetData()
{
    _layers.clear();
    _parameterValues.clear();
    _triggerList.clear();
    _stateToPlay.reset();
}

AnimatorStateInfo AnimatorStateSaver::GetAnimatorStateInfo(int layerIndex) const
{
    return layerIndex >= 0 && layerIndex < std::ssize(_layers) ? _layers[layerIndex] : AnimatorStateInfo();
}

void AnimatorStateSaver::SaveAnimatorData()
{
    // While Start is waiting, a save would overwrite the record that is still to be loaded.
    if (!_isInitialized)
        return;
    const Animator& animator = GetAnimator();
    _layers.resize(animator.LayerCount());
    for (int layer = 0; layer < animator.LayerCount(); ++layer)
        _layers[layer] = animator.CurrentState(layer);
    // A trigger that a transition has consumed must not fire again when the widget comes back.
    std::erase_if(_triggerList, [&](AnimatorId trigger) { return !animator.GetBool(trigger); });
}

void AnimatorStateSaver::LoadAnimatorData()
{
    if (!_isInitialized)
        return;
    Animator& animator = GetAnimator();
    for (int layer = 0; layer < std::ssize(_layers); ++layer)
        animator.Play(_layers[layer].FullId, layer, _layers[layer].NormalizedTime);
    // Comes after the saved layers, so that a requested state wins over the saved one on layer 0.
    // The slot is emptied, so later loads do not restart it.
    if (const auto state = std::exchange(_stateToPlay, std::nullopt))
        animator.Play(*state, 0, 0.0f);
    for (const auto& [id, value] : _parameterValues)
        animator.SetFloat(id, value);
    for (const AnimatorId trigger : std::exchange(_triggerList, {}))
        animator.SetTrigger(trigger);
    animator.Evaluate();
}

void AnimatorStateSaver::OnStart()
{
    _didStart = true;
    StartRoutine(Start());
}

void AnimatorStateSaver::OnEnabled()
{
    // An enable before OnStart is left to OnStart, which starts the routine itself.
    if (_didStart)
        StartRoutine(Start());
}

void AnimatorStateSaver::OnDisabled()
{
    _triggerResets.Clear();
    _isInitialized = false;
}

Routine AnimatorStateSaver::Start()
{
    // No saved layers means a first start, or one after ResetData; later enables skip the hiding
    // and the wait.
    if (_layers.empty())
    {
        SetHidden(true);
        for (int frame = 0; frame < _startDelayFrameCount; ++frame)
            co_await Wait::EndOfFrame();
        SetHidden(false);
    }
    // The flag must be set before LoadAnimatorData, which does nothing without it. Its old value
    // keeps the triggers from being connected twice.
    if (!std::exchange(_isInitialized, true))
        for (const auto& reset : GetAnimator().Behaviours<AnimatorTriggerResetEvent>())
            _triggerResets += reset->TriggerReseted.Connect([this](AnimatorId trigger) { std::erase(_triggerList, trigger); });
    LoadAnimatorData();
    SaveAnimatorData();
}

void AnimatorStateSaver::SetHidden(bool hidden)
{
    GetAnimator().SetSpeed(hidden ? 0.0f : 1.0f);
    // Without a delay the object gets no group, and one that it has is left alone.
    if (_startDelayFrameCount <= 0)
        return;
    CanvasGroup& group = *GetObject().GetOrAddComponent<CanvasGroup>();
    group.SetAlpha(hidden ? 0.0f : 1.0f);
    group.SetBlocksRaycasts(!hidden);
}
}
