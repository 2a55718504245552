/*
 * Keeps two queues, each with its own mutex: tasks for the main thread, and jobs for up to three
 * worker threads. A job may post its result to the main queue, so RunUntilIdle waits for the
 * workers before each look at that queue. Both kinds run through Guarded, outside the locks, so a
 * standard exception is logged and the loop goes on.
 */
#include "platform/base/MainThread.h"

#include "platform/base/Log.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Autoryn
{
namespace
{
using Task = std::function<void()>;

class TaskQueue
{
public:
    void Push(Task task)
    {
        const std::lock_guard lock(_mutex);
        _tasks.push_back(std::move(task));
    }

    // Gives a null task when empty. The task leaves the lock before it runs or is destroyed, since
    // either may post and need this mutex again.
    Task Pop()
    {
        const std::lock_guard lock(_mutex);
        if (_tasks.empty())
            return nullptr;
        Task task = std::move(_tasks.front());
        _tasks.pop_front();
        return task;
    }

    std::size_t Size()
    {
        const std::lock_guard lock(_mutex);
        return _tasks.size();
    }

private:
    std::mutex _mutex;
    std::deque<Task> _tasks;
};

class WorkerPool
{
public:
    void Post(Task job)
    {
        const std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        ++_unfinished;
        // Counts running jobs too: with one running and one just posted, _unfinished is 2 and a
        // second thread starts.
        if (_threads.size() < std::min(_unfinished, MaxThreads))
            _threads.emplace_back([this](std::stop_token stop) { Work(stop); });
        _changed.notify_all();
    }

    void WaitUntilIdle()
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _unfinished == 0; });
    }

private:
    static constexpr std::size_t MaxThreads = 3;

    void Work(std::stop_token stop)
    {
        std::unique_lock lock(_mutex);
        while (_changed.wait(lock, stop, [this] { return !_jobs.empty(); }))
        {
            Task job = std::move(_jobs.front());
            _jobs.pop_front();
            lock.unlock();
            Guarded(job);
            // Releases the captures before the job counts as finished, and without the lock, so
            // WaitUntilIdle returns only after they are gone.
            job = nullptr;
            lock.lock();
            --_unfinished;
            _changed.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable_any _changed;
    std::deque<Task> _jobs;
    std::size_t _unfinished = 0;        // Waiting or running
    std::vector<std::jthread> _threads; // Last, so that they are joined first
};

const std::thread::id mainThreadId = std::this_thread::get_id();
TaskQueue mainQueue;
WorkerPool pool;
}

void MainThread::Post(Task task)
{
    // Empty tasks must stay out: Clear takes the first null from Pop as the end of the queue.
    if (task)
        mainQueue.Push(std::move(task));
}

void MainThread::Post(const Object* owner, Task task)
{
    Post([owner = WeakOf(owner), task = std::move(task)] {
        if (const auto keepAlive = owner.Lock())
            task();
    });
}

void MainThread::RunPending()
{
    // The size is read once, so a task that keeps reposting itself cannot hold up the caller.
    for (std::size_t remaining = mainQueue.Size(); remaining > 0; --remaining)
        if (const Task task = mainQueue.Pop())
            Guarded(task);
}

void MainThread::RunUntilIdle()
{
    for (Workers::WaitUntilIdle(); mainQueue.Size() > 0; Workers::WaitUntilIdle())
        RunPending();
}

void MainThread::Clear()
{
    while (mainQueue.Pop())
    {
    }
}

bool MainThread::IsCurrent()
{
    return std::this_thread::get_id() == mainThreadId;
}

void Workers::Post(Task job)
{
    pool.Post(std::move(job));
}

void Workers::WaitUntilIdle()
{
    pool.WaitUntilIdle();
}
}
