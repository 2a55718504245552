/*
 * Drives a frame in a fixed order: the clocks open, then hooks, component ticks and routines take
 * turns, and objects are destroyed near the end. Work registered through Hook waits in _hooks
 * until RunFrame reaches its phase. The clocks must open first, because the timers and the physics
 * loop read what BeginFrame sets.
 */
#include "platform/scene/FrameLoop.h"

#include "platform/base/Global.h"
#include "platform/base/MainThread.h"
#include "platform/base/Timers.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/RoutineRunner.h"
#include "platform/scene/Scene.h"

namespace Autoryn
{
namespace
{
Global<FrameLoop> loop;
}

FrameLoop& FrameLoop::Instance()
{
    return *loop;
}

void FrameLoop::RunFrame(float realSeconds)
{
    Scene& scene = Scene::Instance();
    FrameTime::BeginFrame(realSeconds);
    Run(FramePhase::Input);
    // Timers get the unscaled time, so they run on while the time scale is 0.
    Timers::Advance(FrameTime::UnscaledDelta());
    MainThread::RunPending();
    End(FrameStage::Queue);

    scene.RunStarts();
    End(FrameStage::Starts);
    // A first frame of 0.05 s at scale 1 takes two steps and leaves 0.01 s over for the next
    // frame. The call that returns false also ends the physics step, so that Delta and Now give
    // the frame's own values again.
    while (FrameTime::NextPhysicsStep())
    {
        Run(FramePhase::PreparePhysics);
        scene.RunTick(Component::PhysicsStepTick);
        End(FrameStage::PhysicsTicks);
        Run(FramePhase::Physics);
        scene._routines->Run(Wait::Phase::PhysicsStep);
        End(FrameStage::PhysicsStep);
    }
    Run(FramePhase::Interpolate);
    End(FrameStage::PhysicsStep);

    scene.RunStarts();
    End(FrameStage::Starts);
    scene.RunTick(Component::UpdateTick);
    scene._routines->Run(Wait::Phase::Frame);
    End(FrameStage::Update);
    Run(FramePhase::Animate);
    End(FrameStage::Animate);
    scene.RunTick(Component::AfterFrameTick);
    End(FrameStage::AfterFrame);

    Run(FramePhase::Layout);
    End(FrameStage::Layout);
    Run(FramePhase::Draw);
    End(FrameStage::Draw);
    Run(FramePhase::EndOfFrame);
    scene._routines->Run(Wait::Phase::EndOfFrame);
    scene.RunDestruction();
    End(FrameStage::EndOfFrame);
}

void FrameLoop::RunFor(float realSeconds, float framesPerSecond)
{
    // 0.11 s at 30 frames per second is 3.3 frames, so three run.
    for (int frames = RoundToInt(realSeconds * framesPerSecond); frames > 0; --frames)
        RunFrame(1.0f / framesPerSecond);
}

Connection FrameLoop::Hook(FramePhase phase, std::function<void()> work)
{
    return _hooks[static_cast<size_t>(phase)].Connect(std::move(work));
}

void FrameLoop::NotifyFocus(bool focused)
{
    Scene::Instance().Broadcast([&](Component& component) { component.OnFocusChanged(focused); });
}

void FrameLoop::NotifyPause(bool paused)
{
    Scene::Instance().Broadcast([&](Component& component) { component.OnPauseChanged(paused); });
}

void FrameLoop::Quit()
{
    // Both flags are set before the broadcast, so that an OnQuit handler already finds IsQuitting
    // true.
    _quitRequested = _quitting = true;
    Scene::Instance().Broadcast([](Component& component) { component.OnQuit(); });
    Scene::Instance().Clear();
}

void FrameLoop::Run(FramePhase phase)
{
    _hooks[static_cast<size_t>(phase)].Raise();
}
}
