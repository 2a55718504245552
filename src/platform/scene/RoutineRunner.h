#pragma once

#include "platform/scene/Routine.h"

#include <vector>

namespace Autoryn
{
struct RunningRoutine
{
    Routine Body;
    int LastFrame = 0; ///< The frame of its last step.
    bool Executing = false;
    bool Ended = false;

    void Step();
    void Stop();
};

/// Steps the started routines, in the order in which they were started.
class RoutineRunner
{
public:
    /// The routine is listed but has not had its first step.
    std::shared_ptr<RunningRoutine> Add(Routine routine);
    void Run(Wait::Phase phase);
    void StopAll();

private:
    std::vector<std::shared_ptr<RunningRoutine>> _routines;
};
}
