#pragma once

#include "platform/base/Event.h"

#include <functional>

/// Work that waits for real time or for frames, without belonging to a scene object. Main thread only.
/// Dropping the connection cancels the work.
namespace Autoryn::Timers
{
/// Runs the action once, in the first frame by which that much unscaled time has passed.
Connection After(double seconds, std::function<void()> action);
Connection EveryFrame(std::function<void()> action);

/// The frame loop calls this once a frame.
void Advance(double realSeconds);
/// The unscaled seconds that all frames so far have taken.
double Now();
}
