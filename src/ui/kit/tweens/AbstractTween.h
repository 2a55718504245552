#pragma once

#include "platform/animation/Tween.h"
#include "platform/base/Enum.h"
#include "platform/scene/Transform.h"

namespace Autoryn::Ui
{
AUTORYN_ENUM(RandomValueType, Constant, RandomRange);

/// A number that is fixed, or drawn anew on every read. Templates write `["RandomRange", 0.4, 0.6]`.
struct FloatRandomValue
{
    AUTORYN_REFLECTED(FloatRandomValue);
    float Value() const;

    RandomValueType Type = RandomValueType::Constant;
    float MinRangeValue = 0.0f;
    float MaxRangeValue = 0.0f;
    float ConstantValue = 1.0f;
};

struct TweenSettings
{
    AUTORYN_REFLECTED(TweenSettings);
    Ref<Tween> ApplyTo(const Ref<Tween>& tween) const { return tween->SetDelay(Delay)->SetEase(Curve); }

    float Delay = 0.0f; // Seconds
    Ease Curve = Ease::Linear;
};

/// An effect that never plays by itself. While enabled it keeps a paused tween, and places that at its `NormalizedTime`, which an
/// animator's curve, a `RootTween` or code drives. Disabling it completes the effect and forgets the callbacks.
class AbstractTween : public Component
{
public:
    AUTORYN_REFLECTED(AbstractTween);

    float NormalizedTime() const { return _normalizedTime; }
    void SetNormalizedTime(float time);
    void ForceUpdateTween() { UpdateTween(); }

    void SetOnStart(std::function<void()> action) { _onStart = std::move(action); }
    void SetOnComplete(std::function<void()> action) { _onComplete = std::move(action); }
    void SetOnUpdate(std::function<void(float)> action) { _onUpdate = std::move(action); }

protected:
    virtual Ref<Tween> BuildTween() = 0;
    /// Builds the tween again, for a setter that has changed what it reads.
    void RebuildIfEnabled();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    void UpdateTween();

    float _normalizedTime = 0.0f;
    Ref<Tween> _tween;
    std::function<void()> _onStart;
    std::function<void()> _onComplete;
    std::function<void(float)> _onUpdate;
};

/// Hands its own time on to the first tween of each active child.
class RootTween final : public AbstractTween
{
    Ref<Tween> BuildTween() override;
    void OnEnabled() override;
    void OnDisabled() override;
    std::vector<Handle<AbstractTween>> ChildTweens() const;
};

/// Flies its children to a target one after another, each on a slightly bent curve.
class MoveTween final : public AbstractTween
{
public:
    AUTORYN_REFLECTED(MoveTween);

private:
    Ref<Tween> BuildTween() override;

    Handle<Transform> _targetPosition;
};
}
