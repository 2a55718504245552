/*
 * Steps the started routines, one phase of the frame at a time, and drops those that have ended. A
 * stop only marks a routine while it is executing; its coroutine is destroyed once control is back
 * in `Step`, as a running frame must not be freed.
 */
#include "platform/scene/RoutineRunner.h"

#include "platform/base/Log.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn
{
void RunningRoutine::Step()
{
    LastFrame = FrameTime::Frame();
    bool goesOn = false;
    Executing = true;
    Guarded([&] { goesOn = Body.Step(); });
    Executing = false;
    if (!goesOn || Ended)
        Stop();
}

void RunningRoutine::Stop()
{
    Ended = true;
    // A routine that stops itself runs on to its next suspension.
    if (!Executing)
        Body = {};
}

bool RoutineHandle::IsRunning() const
{
    const auto routine = _routine.lock();
    return routine && !routine->Ended;
}

void RoutineHandle::Stop()
{
    if (const auto routine = std::exchange(_routine, {}).lock())
        routine->Stop();
}

std::shared_ptr<RunningRoutine> RoutineRunner::Add(Routine routine)
{
    return _routines.emplace_back(std::make_shared<RunningRoutine>(RunningRoutine{std::move(routine)}));
}

void RoutineRunner::Run(Wait::Phase phase)
{
    std::erase_if(_routines, [](const auto& routine) { return routine->Ended && !routine->Executing; });
    // Routines may add others meanwhile: these wait for a later pass, and indices survive the
    // vector's growth.
    for (size_t i = 0, count = _routines.size(); i < count; ++i)
    {
        RunningRoutine& routine = *_routines[i];
        // Keeps a routine stepped earlier in this frame, perhaps by physics, from going twice.
        const bool hadThisFrame = phase == Wait::Phase::Frame && routine.LastFrame == FrameTime::Frame();
        if (!routine.Ended && !hadThisFrame && routine.Body.WaitPhase() == phase)
            routine.Step();
    }
}

void RoutineRunner::StopAll()
{
    for (size_t i = 0; i < _routines.size(); ++i)
        _routines[i]->Stop();
}
}
