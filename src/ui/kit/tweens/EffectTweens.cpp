/*
 * Builds the animations of several effects for AbstractTween, which places them by normalized
 * time. The flights are made of relative moves on one object that add up, so a wobble or a splash
 * can overlap the main move without changing where it ends. Apart from the sprite's, the setters
 * rebuild an enabled tween at once, which draws any random values anew. FireworkTween keeps its
 * child objects and uses them again as particles.
 */
#include "ui/kit/tweens/EffectTweens.h"

#include "platform/animation/Tweens.h"
#include "platform/base/Describe.h"
#include "platform/base/Random.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(AbstractFlightTween, AbstractTween)
{
    using Self = AbstractFlightTween;
    type.Field("MoveDuration", &Self::_moveDuration)
        .Field("MoveParams", &Self::_moveParams)
        .Field("YoyoTimes", &Self::_yoyoTimes);
    type.Field("YoyoOffsetParams", &Self::_yoyoOffsetParams).Field("YoyoOffsetDistance", &Self::_yoyoOffsetDistance);
}

AUTORYN_DESCRIBE(FireworkTween, AbstractFlightTween)
{
    using Self = FireworkTween;
    type.Field("ParticleCount", &Self::_particleCount).Field("ParticlePrefab", &Self::_particlePrefab);
    type.Field("StartPosition", &Self::_startPosition).Field("TargetPosition", &Self::_targetPosition);
    type.Field("SplashDuration", &Self::_splashDuration).Field("SplashParams", &Self::_splashParams);
    type.Field("SplashRadius", &Self::_splashRadius);
}

AUTORYN_DESCRIBE(ScaleYoyoMoveTween, AbstractFlightTween)
{
    type.Field("ScaleDuration", &ScaleYoyoMoveTween::_scaleDuration).Field("ScaleParams", &ScaleYoyoMoveTween::_scaleParams);
}

AUTORYN_DESCRIBE(ShowCardsTween, AbstractTween)
{
    type.Field("ViewportRectTransform", &ShowCardsTween::_viewportRectTransform);
    type.Field("ShowTime", &ShowCardsTween::_showTime).Field("Delay", &ShowCardsTween::_delay);
}

AUTORYN_DESCRIBE(ShowTextTween, AbstractTween)
{
    type.Field("TextLabel", &ShowTextTween::_textLabel);
}

void AbstractFlightTween::InsertFlight(Sequence& sequence, Transform& flier, const Vector3& way, const Vector3& direction) const
{
    const float side = Random::Shared().Range(0, 2) == 0 ? -1.0f : 1.0f;
    const Vector3 across = AngleAxis(90.0f, Axis::Forward) * Normalized(direction);
    const Vector3 offset = across * (Random::Shared().Range(5.0f, 10.0f) * side * _yoyoOffsetDistance);
    const float duration = _moveDuration.Value();
    // The number of swings is even, so the wobble ends where it began: 3 times give 6 swings, each
    // 0.2 long in a flight of 1.2. The minimum of 1 keeps the division below from meeting zero.
    const int swings = 2 * std::max(_yoyoTimes, 1);

    sequence.Insert(0.0f, _moveParams.ApplyTo(Tweens::MoveBy(flier, way, duration)));
    const Ref<Tween> wobble = Tweens::MoveBy(flier, offset, duration / static_cast<float>(swings));
    sequence.Insert(0.0f, _yoyoOffsetParams.ApplyTo(wobble)->SetLoops(swings, TweenLoop::Yoyo));
}

void FireworkTween::SetStartPosition(Handle<Transform> start)
{
    _startPosition = std::move(start);
    RebuildIfEnabled();
}

void FireworkTween::SetTargetPosition(Handle<Transform> target)
{
    _targetPosition = std::move(target);
    RebuildIfEnabled();
}

void FireworkTween::SetParticleCount(int count)
{
    _particleCount = count;
    RebuildIfEnabled();
}

void FireworkTween::ChangeParticleSprite(const Ref<Sprite>& sprite)
{
    _particleSprite = sprite;
    for (const Transform* particle : GetTransform().Children())
        particle->GetComponent<Image>()->SetSprite(sprite);
}

void FireworkTween::UpdateParticleCount(int count)
{
    // Particles are only added, never destroyed: going from 20 to 8 switches 12 off. The loop
    // below also switches on again those that went off on arrival.
    while (GetTransform().ChildCount() < count)
    {
        const Handle<Image> particle = Instantiate(_particlePrefab, {.Parent = this});
        if (_particleSprite)
            particle->SetSprite(_particleSprite);
    }
    for (int i = 0; i < GetTransform().ChildCount(); ++i)
        GetTransform().Child(i).GetObject().SetActive(i < count);
}

Ref<Tween> FireworkTween::BuildTween()
{
    // Until both ends are set the burst is empty and all particles are off, so the setters may
    // come in either order.
    const int count = _startPosition && _targetPosition ? _particleCount : 0;
    UpdateParticleCount(count);
    const auto burst = MakeRef<Sequence>();
    for (int i = 0; i < count; ++i)
        burst->Insert(0.0f, BuildParticleTween(GetTransform().Child(i), i));
    return burst;
}

Ref<Tween> FireworkTween::BuildParticleTween(Transform& particle, int index)
{
    const Vector3 start = _startPosition->Position();
    const Vector3 target = _targetPosition->Position();
    // Each index has a sector of its own: with 20 children it spans 18 degrees, so index 3 gets an
    // angle from 54 to 72. The default radius gives a splash of 75 to 100.
    const float sector = 360.0f / static_cast<float>(GetTransform().ChildCount());
    const float angle = Random::Shared().Range(0.0f, sector) + static_cast<float>(index) * sector;
    const Vector3 splash =
        AngleAxis(angle, Axis::Forward) * Axis::Right * Random::Shared().Range(0.75f * _splashRadius, _splashRadius);
    particle.SetPosition(start);

    const auto moves = MakeRef<Sequence>();
    moves->Insert(0.0f, _splashParams.ApplyTo(Tweens::MoveBy(particle, splash, _splashDuration.Value())));
    // The splash is taken off the way, so that both together end at the target: for a target 300
    // to the right and a splash 80 up, the flight goes 300 right and 80 down.
    InsertFlight(*moves, particle, target - start - splash, target - start);
    moves->SetOwner(&particle)->OnUpdate([&particle] {
        // The particle keeps the size of the whole interface, however its parents are animated.
        Vector3 scale = particle.Root().LocalScale() / particle.ParentOrNull()->WorldScale();
        // Under a parent at half the root's scale the quotient is 2; a parent scaled to zero makes
        // it infinite or undefined, and it becomes 0.
        for (int axis = 0; axis < 3; ++axis)
            scale[axis] = std::isfinite(scale[axis]) ? scale[axis] : 0.0f;
        particle.SetLocalScale(scale);
    });
    return moves->OnComplete([this, &particle] {
        particle.GetObject().SetActive(false);
        ChildAnimationCompleted.Raise();
    });
}

void ScaleYoyoMoveTween::Set(Vector3& member, const Vector3& value)
{
    member = value;
    RebuildIfEnabled();
}

Ref<Tween> ScaleYoyoMoveTween::BuildTween()
{
    Transform& transform = GetTransform();
    // Written at once, since the flight below is a relative move and must begin here. Each setter
    // call while enabled therefore puts the object back at its start.
    transform.SetPosition(_startPosition);
    transform.SetLocalScale(_startScale);
    const auto sequence = MakeRef<Sequence>();
    sequence->Insert(0.0f, _scaleParams.ApplyTo(Tweens::Scale(transform, _endScale, _scaleDuration.Value())));
    InsertFlight(*sequence, transform, _endPosition - _startPosition, _endPosition - _startPosition);
    return sequence;
}

Ref<Tween> ShowCardsTween::BuildTween()
{
    RectTransform& own = RectTransform::Of(*this);
    const RectTransform& viewport = _viewportRectTransform ? *_viewportRectTransform : own;
    // Positions must be current before the cards are tested against the viewport and given their
    // moves.
    Layout::RebuildNow(own);
    std::vector<Transform*> cards = GetTransform().Children();
    Random::Shared().Shuffle(cards);

    const auto sequence = MakeRef<Sequence>();
    float start = 0.0f;
    for (Transform* card : cards)
    {
        // Cards out of view stay put and use up no delay: four visible ones start at 0, 0.1, 0.2
        // and 0.3 with the defaults.
        if (!UiTools::RectTransformIntersects(RectTransform::Of(*card), viewport))
            continue;
        sequence->Insert(start, Tweens::ScaleFrom(*card, Vector3(), _showTime));
        sequence->Insert(start, Tweens::MoveFrom(*card, UiTools::GetCenterWorldPosition(viewport), _showTime));
        start += _delay;
    }
    return sequence;
}

void ShowCardsTween::OnDisabled()
{
    // The tween is completed first, so that the layout has the last word on where the cards stand.
    AbstractTween::OnDisabled();
    Layout::RebuildNow(RectTransform::Of(*this));
}

void ShowTextTween::SetStartValue(std::int64_t value)
{
    _startValue = value;
    RebuildIfEnabled();
}

void ShowTextTween::SetEndValue(std::int64_t value)
{
    _endValue = value;
    RebuildIfEnabled();
}

Ref<Tween> ShowTextTween::BuildTween()
{
    // Halfway through, the cubic ease has covered an eighth of the way: from 0 to 1000 the label
    // shows 125.
    return Tweens::Count(_startValue, _endValue, 1.0f, [this](std::int64_t value) { UpdateTextLabel(value); })
        ->SetEase(Ease::InCubic);
}

void ShowTextTween::UpdateTextLabel(std::int64_t value)
{
    const std::string text = std::to_string(value);
    // Successive updates often yield the same number; ValueUpdated is raised only for a changed
    // text, and not at all without a label.
    if (!_textLabel || text == _textLabel->Text())
        return;
    _textLabel->SetText(text);
    ValueUpdated.Raise();
}
}
