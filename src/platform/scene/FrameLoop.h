#pragma once

#include "platform/base/Event.h"

#include <array>
#include <functional>

namespace Autoryn
{

/// The points of a frame where the engine's systems do their work, in the order in which they come.
enum class FramePhase
{
    Input,          ///< Then the main-thread queue.
    PreparePhysics, ///< Once for each fixed step, before the components' `OnPhysicsStep`.
    Physics,        ///< Once for each fixed step, after the components' `OnPhysicsStep`.
    Interpolate,    ///< Then `OnStart`, `OnUpdate` and routines.
    Animate,        ///< Then `OnAfterFrame`.
    Layout,
    Draw,
    EndOfFrame, ///< Then routines that wait for it, and destruction.
};

/// The stretches of a frame that a caller may time, each told as it ends. The physics stages come once for each step.
enum class FrameStage
{
    Queue,        ///< Input, timers and the main-thread queue.
    Starts,       ///< `OnStart` of what is new, before the physics steps and before the update.
    PhysicsTicks, ///< The components' `OnPhysicsStep`, with what prepares them.
    PhysicsStep,  ///< The world's step and the routines that wait for it; then the poses shown between steps.
    Update,       ///< `OnUpdate` and routines.
    Animate,
    AfterFrame,
    Layout,
    Draw,
    EndOfFrame, ///< With the routines that wait for it, and destruction.
};

/// Runs frames. It never sleeps or reads a clock: its caller says how much time has passed.
class FrameLoop
{
public:
    static FrameLoop& Instance();

    void RunFrame(float realSeconds);
    /// Runs equal frames for about that long.
    void RunFor(float realSeconds, float framesPerSecond = 50.0f);

    /// Calls `work` at that point of every frame for as long as the connection is kept.
    [[nodiscard]] Connection Hook(FramePhase phase, std::function<void()> work);

    /// The frame cap that the loop's caller should keep to.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);

    void RequestQuit() { _quitRequested = true; }
    bool IsQuitRequested() const { return _quitRequested; }
    /// Sends `OnQuit` to every active component, then destroys every object.
    void Quit();
    bool IsQuitting() const { return _quitting; }

    Event<> LowMemory;

    /// Told as each stage of every frame ends, for a caller that times them; it must change nothing. Empty to stop.
    void WatchStages(std::function<void(FrameStage)> watcher) { _stageEnded = std::move(watcher); }

private:
    void Run(FramePhase phase);
    void End(FrameStage stage) const
    {
        if (_stageEnded)
            _stageEnded(stage);
    }

    std::array<GuardedEvent<>, static_cast<size_t>(FramePhase::EndOfFrame) + 1> _hooks;
    std::function<void(FrameStage)> _stageEnded;
    int _targetFrameRate = 60;
    bool _quitRequested = false;
    bool _quitting = false;
};

} // namespace Autoryn
