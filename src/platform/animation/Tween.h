#pragma once

#include "platform/animation/Ease.h"
#include "platform/base/Ref.h"

#include <functional>
#include <vector>

namespace Autoryn
{
enum class TweenLoop
{
    Restart,
    Yoyo
};

/// A timeline that can be played or placed anywhere, forwards and backwards. It is made paused; see Tweens.h.
class Tween : public virtual Object
{
public:
    Ref<Tween> SetDelay(float seconds);
    /// `OutQuad` unless set. A sequence runs evenly and leaves easing to its members.
    Ref<Tween> SetEase(Ease ease);
    Ref<Tween> SetLoops(int count, TweenLoop kind);
    /// Plays in real time, so that it moves while the game is paused.
    Ref<Tween> SetUnscaled();
    /// Once the owner is gone the tween is killed instead of being applied.
    Ref<Tween> SetOwner(const Object* owner);

    Ref<Tween> OnUpdate(std::function<void()> callback);
    /// Runs each time the end is reached from before it.
    Ref<Tween> OnComplete(std::function<void()> callback);
    Ref<Tween> OnKill(std::function<void()> callback);

    /// Advances every frame from now on, kept alive by the engine, and is killed at its end.
    Ref<Tween> Play();
    void Pause() { _playing = false; }
    bool IsPlaying() const { return _playing; }
    bool IsKilled() const { return _killed; }

    /// In seconds, with the delay and all loops.
    float FullDuration() const { return _delay + LoopDuration() * static_cast<float>(_loops); }
    float Position() const { return _position; }
    /// Clamps to the timeline, and applies the values at once.
    void SetPosition(float seconds);
    void SetNormalizedPosition(float share) { SetPosition(share * FullDuration()); }
    void Complete();
    void Kill();

protected:
    virtual float LoopDuration() const = 0;
    /// `share` is the part of one loop that has passed, not yet eased.
    virtual void Apply(float share) = 0;

    Ease _ease = Ease::OutQuad;

private:
    friend class TweenPlayer;

    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;
    std::function<void()> _onKill;
    WeakRef<const Object> _owner;
    float _delay = 0.0f;
    float _position = 0.0f;
    int _loops = 1;
    TweenLoop _loopKind = TweenLoop::Restart;
    bool _unscaled = false;
    bool _playing = false;
    bool _completed = false;
    bool _killed = false;
};

/// Hands the eased share of its way, from 0 to 1, to a function.
class Tweener final : public Tween
{
public:
    Tweener(float duration, std::function<void(float)> apply);

private:
    float LoopDuration() const override { return _duration; }
    void Apply(float share) override;

    float _duration;
    std::function<void(float)> _apply;
};

/// Tweens on one timeline. A member that has not begun stands at its start; a member that has ended is left alone.
class Sequence final : public Tween
{
public:
    void Insert(float seconds, Ref<Tween> tween);
    void Append(Ref<Tween> tween) { Insert(LoopDuration(), std::move(tween)); }

private:
    struct Member
    {
        float Start;
        Ref<Tween> Timeline;
        bool HasBegun = false;
    };

    float LoopDuration() const override;
    void Apply(float share) override;

    std::vector<Member> _members;
};

/// Stops every playing tween where it stands.
void KillAllTweens();
}
