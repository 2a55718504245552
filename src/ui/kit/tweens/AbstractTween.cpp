/*
 * Runs effects from a normalized time that others set, not from the clock. Enabling a tween builds
 * its animation with BuildTween and places it; each new time moves it and is reported to the
 * update callback; disabling runs the completion callback, completes the animation and drops the
 * callbacks. RootTween shares its time and its enabling with its children's tweens.
 */
#include "ui/kit/tweens/AbstractTween.h"

#include "platform/animation/Tweens.h"
#include "platform/base/Describe.h"
#include "platform/base/Random.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(FloatRandomValue)
{
    type.Field("Type", &FloatRandomValue::Type).Field("MinRangeValue", &FloatRandomValue::MinRangeValue);
    type.Field("MaxRangeValue", &FloatRandomValue::MaxRangeValue).Field("ConstantValue", &FloatRandomValue::ConstantValue);
}

AUTORYN_DESCRIBE(TweenSettings)
{
    type.Field("Delay", &TweenSettings::Delay).Field("Ease", &TweenSettings::Curve);
}

AUTORYN_DESCRIBE(AbstractTween, Component)
{
    type.Property("NormalizedTime", &AbstractTween::NormalizedTime, &AbstractTween::SetNormalizedTime);
}

AUTORYN_REGISTER(RootTween, AbstractTween);

AUTORYN_DESCRIBE(MoveTween, AbstractTween)
{
    type.Field("TargetPosition", &MoveTween::_targetPosition);
}

float FloatRandomValue::Value() const
{
    return Type == RandomValueType::Constant ? ConstantValue : Random::Shared().Range(MinRangeValue, MaxRangeValue);
}

void AbstractTween::SetNormalizedTime(float time)
{
    // The time is kept even while there is no tween, and the next build is placed at it.
    _normalizedTime = time;
    UpdateTween();
}

void AbstractTween::UpdateTween()
{
    if (_tween)
        _tween->SetNormalizedPosition(_normalizedTime);
    // A copy is called, because the callback may disable this tween and so clear the member while
    // it runs.
    if (const auto onUpdate = _onUpdate)
        onUpdate(_normalizedTime);
}

void AbstractTween::RebuildIfEnabled()
{
    if (!IsActiveAndEnabled())
        return;
    _tween = BuildTween();
    _tween->SetNormalizedPosition(_normalizedTime);
}

void AbstractTween::OnEnabled()
{
    RebuildIfEnabled();
    if (const auto onStart = _onStart)
        onStart();
    UpdateTween();
}

void AbstractTween::OnDisabled()
{
    // The member is emptied before the call, so the callback runs once even if it leads back here.
    if (const auto onComplete = std::exchange(_onComplete, nullptr))
        onComplete();
    if (const Ref<Tween> tween = std::exchange(_tween, nullptr))
        tween->Complete();
    _onStart = nullptr;
    _onUpdate = nullptr;
}

std::vector<Handle<AbstractTween>> RootTween::ChildTweens() const
{
    std::vector<Handle<AbstractTween>> tweens;
    for (const Transform* child : GetTransform().Children())
        if (const auto tween = child->GetComponent<AbstractTween>(); tween && child->GetObject().IsActiveSelf())
            tweens.push_back(tween);
    return tweens;
}

Ref<Tween> RootTween::BuildTween()
{
    // The linear run from 0 to 1 makes the value equal the position: 0.4 here gives each child
    // 0.4. The list is fixed at the build, so a child added later is not driven until the next
    // one; a destroyed child is skipped.
    return Tweens::Value(0.0f, 1.0f, 1.0f,
                         [children = ChildTweens()](float time) {
                             for (const Handle<AbstractTween>& child : children)
                                 if (child)
                                     child->SetNormalizedTime(time);
                         })
        ->SetEase(Ease::Linear);
}

void RootTween::OnEnabled()
{
    AbstractTween::OnEnabled();
    for (const Handle<AbstractTween>& child : ChildTweens())
        child->SetEnabled(true);
}

void RootTween::OnDisabled()
{
    for (const Handle<AbstractTween>& child : ChildTweens())
        child->SetEnabled(false);
    AbstractTween::OnDisabled();
}

Ref<Tween> MoveTween::BuildTween()
{
    const auto flights = MakeRef<Sequence>();
    const Vector3 to = _targetPosition->Position();
    float delay = 0.0f;
    for (Transform* child : GetTransform().Children())
    {
        const Vector3 from = child->Position();
        const Vector3 bent = AngleAxis(Random::Shared().Range(-25.0f, 25.0f), Axis::Forward) * Normalized(to - from);
        // With the target 100 to the right and a turn of 25 degrees, the middle lies about 45
        // along the way and 21 to the side. Starts are 0.05 apart, so five children take 1.2 in
        // all.
        const Vector3 middle = from + bent * Distance(Vector2(from), Vector2(to)) * 0.5f;
        flights->Insert(std::exchange(delay, delay + 0.05f), Tweens::Path(*child, {middle, to}, 1.0f));
    }
    return flights;
}
}
