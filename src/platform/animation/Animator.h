#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Component.h"

namespace Autoryn
{
class Animator;
class PropertyBinding;

struct AnimatorStateInfo
{
    bool Is(AnimatorId id) const { return id == ShortId || id == FullId; }

    AnimatorId ShortId;
    AnimatorId FullId;
    float NormalizedTime = 0.0f; // Goes on past 1
    float Length = 0.0f;         // Seconds
    float Speed = 0.0f;
    bool Loops = false;
};

/// Code attached to a state or a layer in a controller. Every animator has instances of its own.
class StateBehaviour : public virtual Object
{
public:
    virtual void OnStateEnter(Animator& animator, int layer) {}
    virtual void OnStateUpdate(Animator& animator, int layer) {}
    virtual void OnStateExit(Animator& animator, int layer) {}
    virtual void OnMachineEnter(Animator& animator, int layer) {}
    virtual void OnMachineExit(Animator& animator, int layer) {}
};

/// Runs a controller on the objects below it. Deactivating the object returns parameters and states to their start;
/// disabling only the component pauses it.
class Animator final : public Component
{
public:
    AUTORYN_REFLECTED(Animator);
    Animator();
    ~Animator() override;

    const Ref<AnimatorController>& Controller() const { return _controller; }
    void SetController(Ref<AnimatorController> controller);

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    /// On by default, as the interface needs it; things in the world turn it off, to stand still in a pause.
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

    // Controllers are shared, so a parameter that this one lacks is ignored and reads as 0.
    bool HasParameter(AnimatorId id) const;
    void SetBool(AnimatorId id, bool value) { SetFloat(id, value ? 1.0f : 0.0f); }
    void SetInteger(AnimatorId id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetFloat(AnimatorId id, float value);
    void SetTrigger(AnimatorId id) { SetBool(id, true); }
    void ResetTrigger(AnimatorId id) { SetBool(id, false); }
    bool GetBool(AnimatorId id) const { return GetFloat(id) != 0.0f; }
    int GetInteger(AnimatorId id) const { return ToInt(GetFloat(id)); }
    float GetFloat(AnimatorId id) const;

    int LayerCount() const;
    /// All zero for a layer that does not exist.
    AnimatorStateInfo CurrentState(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    /// Both take effect in the next evaluation. Layer -1 is the first that has the state. Without a time, a state that is
    /// current goes on undisturbed.
    void Play(AnimatorId state, int layer = -1, std::optional<float> normalizedTime = {});
    void CrossFade(AnimatorId state, float seconds, int layer = -1, std::optional<float> normalizedTime = {});

    /// Takes transitions and writes values now. From inside one of its own callbacks, the running evaluation does that instead.
    void Evaluate(float seconds = 0.0f);
    /// Looks the animated objects up again by name, and starts over.
    void Rebind();

    template <class T>
    std::vector<Ref<T>> Behaviours() const
    {
        std::vector<Ref<T>> found;
        for (const Ref<StateBehaviour>& behaviour : AllBehaviours())
            if (Ref<T> match = As<T>(behaviour))
                found.push_back(std::move(match));
        return found;
    }

private:
    struct Layer;
    struct Request;
    friend class AnimatorSystem;

    void OnEnabled() override;
    void OnDisabled() override;

    std::vector<Ref<StateBehaviour>> AllBehaviours() const;
    void Reset();
    void Settle(int layer, float seconds);
    void Advance(int layer, float seconds);
    bool TakeTransition(int layer);
    bool IsOpen(const AnimatorTransition& transition, float normalizedTime) const;
    void Enter(int layer, const Request& request);
    bool Notify(std::vector<Ref<StateBehaviour>> behaviours, void (StateBehaviour::*callback)(Animator&, int), int layer);
    void Send(const AnimationEvent& event);
    void WriteValues();

    Ref<AnimatorController> _controller;
    float _speed = 1.0f;
    bool _unscaledTime = true;

    std::vector<float> _parameters;
    std::vector<Layer> _layers;
    std::vector<PropertyBinding> _bindings; // One for each of the controller's properties, made by the first evaluation
    int _epoch = 0;                         // Changes with every reset, which a callback may cause in mid-evaluation
    bool _evaluating = false;
    bool _stale = true; // Values may differ from those last written
    bool _listed = false;
};
}
