#pragma once

#include "platform/base/Event.h"
#include "ui/kit/tweens/AbstractTween.h"

namespace Autoryn
{
class Image;
class Label;
class RectTransform;
class Sprite;
}

namespace Autoryn::Ui
{
/// A flight with a sideways wobble that ends where the straight one would.
class AbstractFlightTween : public AbstractTween
{
public:
    AUTORYN_REFLECTED(AbstractFlightTween);

protected:
    /// Adds a move by `way`, wobbling across `direction`.
    void InsertFlight(Sequence& sequence, Transform& flier, const Vector3& way, const Vector3& direction) const;

private:
    FloatRandomValue _moveDuration;
    TweenSettings _moveParams;
    TweenSettings _yoyoOffsetParams;
    float _yoyoOffsetDistance = 10.0f;
    int _yoyoTimes = 3; // Each there and back
};

/// A burst of particles that splash around a point and fly to a target, as coins do to the money bar.
class FireworkTween final : public AbstractFlightTween
{
public:
    AUTORYN_REFLECTED(FireworkTween);

    void SetStartPosition(Handle<Transform> start);
    void SetTargetPosition(Handle<Transform> target);
    void SetParticleCount(int count);
    void ChangeParticleSprite(const Ref<Sprite>& sprite);

    Event<> ChildAnimationCompleted; // A particle has arrived

private:
    Ref<Tween> BuildTween() override;
    Ref<Tween> BuildParticleTween(Transform& particle, int index);
    void UpdateParticleCount(int count);

    int _particleCount = 20;
    Handle<Image> _particlePrefab;
    Handle<Transform> _startPosition;
    Handle<Transform> _targetPosition;
    FloatRandomValue _splashDuration;
    TweenSettings _splashParams;
    float _splashRadius = 100.0f;
    Ref<Sprite> _particleSprite; // In place of the template's
};

/// Scales its object and flies it between two world positions, as a card does into its slot.
class ScaleYoyoMoveTween final : public AbstractFlightTween
{
public:
    AUTORYN_REFLECTED(ScaleYoyoMoveTween);

    void SetStartPosition(const Vector3& position) { Set(_startPosition, position); }
    void SetEndPosition(const Vector3& position) { Set(_endPosition, position); }
    void SetStartScale(const Vector3& scale) { Set(_startScale, scale); }
    void SetEndScale(const Vector3& scale) { Set(_endScale, scale); }

private:
    Ref<Tween> BuildTween() override;
    void Set(Vector3& member, const Vector3& value);

    FloatRandomValue _scaleDuration;
    TweenSettings _scaleParams;
    Vector3 _startPosition;
    Vector3 _endPosition;
    Vector3 _startScale{1.0f};
    Vector3 _endScale{1.0f};
};

/// Pops the visible children of a layout out of its middle, one after another in random order.
class ShowCardsTween final : public AbstractTween
{
public:
    AUTORYN_REFLECTED(ShowCardsTween);

private:
    Ref<Tween> BuildTween() override;
    void OnDisabled() override;

    Handle<RectTransform> _viewportRectTransform;
    float _showTime = 0.2f; // Seconds for each card
    float _delay = 0.1f;    // Seconds between two cards
};

/// Counts a label from one number to another, ever faster.
class ShowTextTween final : public AbstractTween
{
public:
    AUTORYN_REFLECTED(ShowTextTween);

    void SetStartValue(std::int64_t value);
    void SetEndValue(std::int64_t value);

    Event<> ValueUpdated;

private:
    Ref<Tween> BuildTween() override;
    void UpdateTextLabel(std::int64_t value);

    Handle<Label> _textLabel;
    std::int64_t _startValue = 0;
    std::int64_t _endValue = 0;
};
}
