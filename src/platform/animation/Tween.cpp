/*
 * Runs tweens by placing them on their timelines: the player adds each frame's step to a playing
 * tween's position, and SetPosition turns that position into a loop and a share for Apply. Tweener
 * eases the share and hands it to its function, while Sequence turns it into positions for its
 * members. Callbacks may kill tweens or start others in the midst of this, which shapes most of
 * the copying and ordering here.
 */
#include "platform/animation/Tween.h"

#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn
{
class TweenPlayer
{
public:
    void Add(Ref<Tween> tween)
    {
        // A tween played twice must stand in the list once, or it would move two steps a frame.
        if (std::ranges::find(_tweens, tween) == _tweens.end())
            _tweens.push_back(std::move(tween));
    }

    void KillAll()
    {
        // Walks a copy, because an OnKill callback may play another tween and so grow the list.
        // Such a tween is not killed.
        for (const Ref<Tween>& tween : std::vector(_tweens))
            tween->Kill();
    }

private:
    void Advance()
    {
        // Callbacks may start further tweens; those first move in the next frame.
        for (std::size_t i = 0, count = _tweens.size(); i < count; ++i)
        {
            // Holds its own reference, since a callback that adds a tween may reallocate the list.
            const Ref<Tween> tween = _tweens[i];
            if (!tween->_playing)
                continue;
            const float step = tween->_unscaled ? FrameTime::UnscaledDelta() : FrameTime::Delta();
            if (!Guarded([&] { tween->SetPosition(tween->_position + step); }) || tween->_completed)
                tween->Kill();
        }
        // Removal waits until the loop is over, so that the indices stay valid; paused tweens
        // leave too, and Play adds them again.
        std::erase_if(_tweens, [](const Ref<Tween>& tween) { return !tween->_playing; });
    }

    std::vector<Ref<Tween>> _tweens;
    Connection _frame = FrameLoop::Instance().Hook(FramePhase::Animate, [this] { Advance(); });
};

namespace
{
Global<TweenPlayer> player;

/// Calls a copy, because the callback may kill the tween that holds it.
void Notify(std::function<void()> callback)
{
    if (callback)
        callback();
}
}

Ref<Tween> Tween::SetDelay(float seconds)
{
    _delay = std::max(seconds, 0.0f);
    return this;
}

Ref<Tween> Tween::SetEase(Ease ease)
{
    _ease = ease;
    return this;
}

Ref<Tween> Tween::SetLoops(int count, TweenLoop kind)
{
    _loops = std::max(count, 1);
    _loopKind = kind;
    return this;
}

Ref<Tween> Tween::SetUnscaled()
{
    _unscaled = true;
    return this;
}

Ref<Tween> Tween::SetOwner(const Object* owner)
{
    _owner = owner;
    return this;
}

Ref<Tween> Tween::OnUpdate(std::function<void()> callback)
{
    _onUpdate = std::move(callback);
    return this;
}

Ref<Tween> Tween::OnComplete(std::function<void()> callback)
{
    _onComplete = std::move(callback);
    return this;
}

Ref<Tween> Tween::OnKill(std::function<void()> callback)
{
    _onKill = std::move(callback);
    return this;
}

Ref<Tween> Tween::Play()
{
    // A killed tween stays dead: it joins the list but is dropped in the next pass.
    _playing = !_killed;
    player->Add(this);
    return this;
}

void Tween::SetPosition(float seconds)
{
    // A callback may let go of the last other reference.
    const auto keepAlive = RefOf(this);
    // An identity without a live object means that an owner was set and has gone; a tween that
    // never had one runs on.
    if (_owner.Identity() && !_owner)
        Kill();
    if (_killed)
        return;

    const float end = FullDuration();
    _position = seconds > 0.0f ? std::min(seconds, end) : 0.0f;
    const bool atEnd = _position >= end;
    // With a delay of 1 and three loops of 2 seconds, position 3.5 gives 1.25: loop 1, share 0.25,
    // or 0.75 under Yoyo. A loop of zero length is at its end before the division could be
    // reached.
    const float loopsRun = atEnd ? static_cast<float>(_loops) : _position > _delay ? (_position - _delay) / LoopDuration() : 0.0f;
    // At the very end the last loop is kept, with share 1, instead of a further loop with share 0.
    const int loop = std::min(ToInt(loopsRun), _loops - 1);
    const float share = loopsRun - static_cast<float>(loop);
    Apply(_loopKind == TweenLoop::Yoyo && loop % 2 == 1 ? 1.0f - share : share);

    Notify(_onUpdate);
    // The flag is stored before the callback runs, and moving back from the end clears it.
    if (!std::exchange(_completed, atEnd) && atEnd)
        Notify(_onComplete);
}

void Tween::Complete()
{
    if (!_completed)
        SetPosition(FullDuration());
    // A paused tween is left alive and can be placed again.
    if (_playing)
        Kill();
}

void Tween::Kill()
{
    // OnKill runs at most once, even if it calls Kill itself.
    if (std::exchange(_killed, true))
        return;
    const auto keepAlive = RefOf(this);
    _playing = false;
    _onUpdate = nullptr;
    _onComplete = nullptr;
    Notify(std::exchange(_onKill, nullptr));
}

Tweener::Tweener(float duration, std::function<void(float)> apply) : _duration(std::max(0.0f, duration)), _apply(std::move(apply))
{
}

void Tweener::Apply(float share)
{
    _apply(Eased(_ease, share));
}

void Sequence::Insert(float seconds, Ref<Tween> tween)
{
    // Only the sequence may move its members; a playing one would be advanced by the player as
    // well.
    tween->Pause();
    _members.push_back({seconds, std::move(tween)});
}

float Sequence::LoopDuration() const
{
    float end = 0.0f;
    for (const Member& member : _members)
        end = std::max(end, member.Start + member.Timeline->FullDuration());
    return end;
}

void Sequence::Apply(float share)
{
    const float now = share * LoopDuration();
    for (Member& member : _members)
    {
        Tween& tween = *member.Timeline;
        // The end is set outright, because rounding in now - Start could leave a member just short
        // of completing.
        const float position = share >= 1.0f ? tween.FullDuration() : Clamp(now - member.Start, 0.0f, tween.FullDuration());
        // A member is applied when its start is first reached even if its position is still 0, so
        // one of zero length takes effect too.
        const bool begins = !member.HasBegun && now >= member.Start;
        member.HasBegun |= begins;
        if (begins || position != tween.Position())
            tween.SetPosition(position);
    }
}

void KillAllTweens()
{
    player->KillAll();
}
}
