#pragma once

#include "platform/base/Ref.h"

#include <functional>

namespace Autoryn
{
/// The one queue of deferred work: first in, first out, never inline. The frame loop drains it, also at time scale 0.
namespace MainThread
{
/// Any thread may post.
void Post(std::function<void()> task);

/// The task is dropped if its owner has died by then, and keeps the owner alive while it runs.
void Post(const Object* owner, std::function<void()> task);

/// Runs the tasks posted so far, logging what they throw; those that they post wait for the next call.
void RunPending();

/// Runs tasks and waits for workers until neither has anything left.
void RunUntilIdle();

/// Drops the waiting tasks.
void Clear();

bool IsCurrent();
}

/// A small pool of threads. A job gets a snapshot and returns a value; it never touches the game or waits for the main thread.
namespace Workers
{
void Post(std::function<void()> job);
void WaitUntilIdle();

/// Runs `job` on a worker, then `done(result)` on the main thread. If the job throws, that is logged and `done` is not called.
template <class Job, class Done>
void Run(Job job, Done done)
{
    // `done` moves on to the queue, so that what it captured is released on the main thread.
    Post([job = std::move(job), done = std::move(done)]() mutable {
        MainThread::Post([done = std::move(done), result = job()]() mutable { done(std::move(result)); });
    });
}
}
}
