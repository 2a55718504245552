#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Autoryn
{

/// What a routine can wait for: `co_await Wait::Seconds(2.0f);`.
class Wait
{
public:
    /// The point of the frame at which the wait is looked at.
    enum class Phase
    {
        Frame,
        PhysicsStep,
        EndOfFrame
    };

    static Wait NextFrame() { return {}; }
    static Wait Frames(int count);
    static Wait Seconds(float seconds);     ///< Scaled time: stands still while the game is paused.
    static Wait RealSeconds(float seconds); ///< Unscaled time.
    static Wait PhysicsStep();
    static Wait EndOfFrame();

    /// Tests at once and then every frame. Capture with `[&]`: a routine's locals outlive the wait,
    /// and GCC 12 destroys by-value captures inside a `co_await` twice.
    template <class Condition>
    static Wait Until(Condition condition)
    {
        static_assert(std::is_trivially_destructible_v<Condition>, "Capture by reference");
        Wait wait;
        wait._condition = condition;
        return wait;
    }

    bool await_ready() const { return _condition && _condition(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> routine)
    {
        routine.promise().Waiting = std::move(*this);
    }
    void await_resume() const {}

private:
    friend class Routine;

    bool IsOver();

    Phase _phase = Phase::Frame;
    int _frames = 0;
    double _scaledEnd = 0.0;
    double _unscaledEnd = 0.0;
    std::function<bool()> _condition;
};

/// Work that spans frames. Hand it to `Component::StartRoutine`, `co_await` it from another routine, or step it
/// yourself. `co_yield progress;` reports a value from 0 to 1 and waits a frame:
///
///     while (inner.Step())
///         co_yield inner.Progress() * 0.5f;
///
/// Take parameters by value, and never make a capturing lambda a routine.
class [[nodiscard]] Routine
{
public:
    struct promise_type;

    Routine() = default;
    Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    /// Runs to the next suspension, unless a timed or conditional wait still holds. False once the routine has ended.
    /// What the routine throws comes out here.
    bool Step();
    bool IsDone() const;
    /// The value last yielded by this routine or by one that it awaits.
    float Progress() const;
    Wait::Phase WaitPhase() const;

    // Awaiting a routine runs its first step at once and goes on in the frame in which it ends.
    bool await_ready() { return !Step(); }
    void await_suspend(std::coroutine_handle<promise_type> outer);
    void await_resume() const;

private:
    explicit Routine(std::coroutine_handle<promise_type> frame) : _frame(frame) {}

    bool Advance();

    std::coroutine_handle<promise_type> _frame;
};

struct Routine::promise_type
{
    Wait Waiting;
    Routine* Inner = nullptr; ///< The routine being awaited; it lives in this one's frame.
    float Progress = 0.0f;
    std::exception_ptr Failure;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(float progress)
    {
        Progress = progress;
        return {};
    }
    void return_void() {}
    void unhandled_exception() { Failure = std::current_exception(); }
};

struct RunningRoutine;

/// Refers to a started routine. Dropping it does not stop the routine.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RunningRoutine> routine) : _routine(std::move(routine)) {}

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    /// Safe on an empty handle, on a routine that has ended, and from inside the routine.
    void Stop();

private:
    std::weak_ptr<RunningRoutine> _routine;
};

} // namespace Autoryn
