#pragma once

#include "platform/animation/Animator.h"
#include "platform/base/Event.h"

#include <map>

namespace Autoryn::Ui
{
/// Sits beside an animator and carries its parameters and states across deactivation, rebinding and the time before the
/// first start. Interface code sets every animator parameter through it.
class AnimatorStateSaver final : public Component
{
public:
    AUTORYN_REFLECTED(AnimatorStateSaver);

    /// True while it drives the animator directly.
    bool IsInitialized() const { return _isInitialized; }
    /// Added to the object when it has none.
    Animator& GetAnimator() const;

    void SetBool(AnimatorId id, bool value) { SetFloat(id, value ? 1.0f : 0.0f); }
    void SetInteger(AnimatorId id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetFloat(AnimatorId id, float value);
    void SetTrigger(AnimatorId id);
    void ResetTrigger(AnimatorId id);

    // What was last set here; the animator is not asked.
    bool GetBool(AnimatorId id) const { return GetFloat(id) != 0.0f; }
    int GetInteger(AnimatorId id) const { return ToInt(GetFloat(id)); }
    float GetFloat(AnimatorId id) const;

    /// Starts a state of the first layer: now, or when the widget next comes to life.
    void Play(AnimatorId state);

    /// Call after adding or renaming animated objects.
    void Rebind();
    void UpdateAnimator() { GetAnimator().Evaluate(); }
    void SaveAnimatorData();
    /// Forgets everything, so that the next enable is like a first start.
    void ResetData();
    /// As last saved; all zero when there is no such record.
    AnimatorStateInfo GetAnimatorStateInfo(int layerIndex) const;

private:
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAfterFrame() override { SaveAnimatorData(); }

    Routine Start();
    void SetHidden(bool hidden);
    void LoadAnimatorData();
    bool DrivesAnimator() const { return _isInitialized || !IsEnabled(); }

    int _startDelayFrameCount = 0; // Frames for which the widget stays hidden on its first start

    mutable Handle<Animator> _animator;
    std::vector<AnimatorStateInfo> _layers; // Empty until the first save
    std::map<AnimatorId, float> _parameterValues;
    std::vector<AnimatorId> _triggerList; // Set, and not yet known to have done their work
    std::optional<AnimatorId> _stateToPlay;
    Connections _triggerResets;
    bool _isInitialized = false;
    bool _didStart = false;
};
}
