/*
 * Drives coroutines that pause across frames. Each step descends through the awaited routines to
 * the innermost, tests its wait and resumes it if that is over; when it ends, its awaiter resumes
 * in the same step. Failures stay in the promise until `await_resume` throws them to the awaiter
 * or out of `Step`.
 */
#include "platform/scene/Routine.h"

#include "platform/scene/FrameTime.h"

namespace Autoryn
{
Wait Wait::Frames(int count)
{
    Wait wait;
    wait._frames = count;
    return wait;
}

Wait Wait::Seconds(float seconds)
{
    Wait wait;
    wait._scaledEnd = FrameTime::Now() + seconds;
    return wait;
}

Wait Wait::RealSeconds(float seconds)
{
    Wait wait;
    wait._unscaledEnd = FrameTime::UnscaledNow() + seconds;
    return wait;
}

Wait Wait::PhysicsStep()
{
    Wait wait;
    wait._phase = Phase::PhysicsStep;
    return wait;
}

Wait Wait::EndOfFrame()
{
    Wait wait;
    wait._phase = Phase::EndOfFrame;
    return wait;
}

bool Wait::IsOver()
{
    // `Frames(3)` refuses twice, counting down to 1, and passes at the third test.
    if (_frames > 1)
    {
        --_frames;
        return false;
    }
    return FrameTime::Now() >= _scaledEnd && FrameTime::UnscaledNow() >= _unscaledEnd && (!_condition || _condition());
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    // The old frame ends up in `replaced` and is destroyed on return, when the new one is already
    // in place.
    Routine replaced(std::exchange(_frame, std::exchange(other._frame, {})));
    return *this;
}

Routine::~Routine()
{
    if (_frame)
        _frame.destroy();
}

bool Routine::Step()
{
    if (IsDone())
        return false;
    if (Advance())
        return true;
    await_resume();
    return false;
}

bool Routine::Advance()
{
    promise_type& state = _frame.promise();
    if (state.Inner)
    {
        if (state.Inner->Advance())
            return true;
        // Cleared before resuming, since the awaited routine may be destroyed as the outer one
        // runs on.
        state.Progress = std::exchange(state.Inner, nullptr)->Progress();
    }
    else if (!state.Waiting.IsOver())
        return true;

    // Reset first, because the resumed code may set a new wait; `co_yield` sets none.
    state.Waiting = {};
    _frame.resume();
    return !_frame.done();
}

bool Routine::IsDone() const
{
    return !_frame || _frame.done();
}

float Routine::Progress() const
{
    if (!_frame)
        return 0.0f;
    const promise_type& state = _frame.promise();
    return state.Inner ? state.Inner->Progress() : state.Progress;
}

Wait::Phase Routine::WaitPhase() const
{
    if (!_frame)
        return Wait::Phase::Frame;
    const promise_type& state = _frame.promise();
    return state.Inner ? state.Inner->WaitPhase() : state.Waiting._phase;
}

void Routine::await_suspend(std::coroutine_handle<promise_type> outer)
{
    outer.promise().Inner = this;
}

void Routine::await_resume() const
{
    if (_frame && _frame.promise().Failure)
        std::rethrow_exception(std::exchange(_frame.promise().Failure, nullptr));
}
}
