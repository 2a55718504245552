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
    Timers::Advance(FrameTime::UnscaledDelta());
    MainThread::RunPending();

    scene.RunStarts();
    while (FrameTime::NextPhysicsStep())
    {
        Run(FramePhase::PreparePhysics);
        scene.RunTick(Component::PhysicsStepTick);
        Run(FramePhase::Physics);
        scene._routines->Run(Wait::Phase::PhysicsStep);
    }
    Run(FramePhase::Interpolate);

    scene.RunStarts();
    scene.RunTick(Component::UpdateTick);
    scene._routines->Run(Wait::Phase::Frame);
    Run(FramePhase::Animate);
    scene.RunTick(Component::AfterFrameTick);

    Run(FramePhase::Layout);
    Run(FramePhase::Draw);
    Run(FramePhase::EndOfFrame);
    scene._routines->Run(Wait::Phase::EndOfFrame);
    scene.RunDestruction();
}

void FrameLoop::RunFor(float realSeconds, float framesPerSecond)
{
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
    _quitRequested = _quitting = true;
    Scene::Instance().Broadcast([](Component& component) { component.OnQuit(); });
    Scene::Instance().Clear();
}

void FrameLoop::Run(FramePhase phase)
{
    _hooks[static_cast<size_t>(phase)].Raise();
}
}
