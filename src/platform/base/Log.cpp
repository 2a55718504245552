/*
 * Puts each line into a bounded history and then hands it to a replaceable sink, both under one
 * mutex. The formatted and exception entry points end in Write, and Guarded uses them to turn a
 * standard exception into a log line and a false result.
 */
#include "platform/base/Log.h"

#include "platform/base/LogHistory.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace Autoryn
{
namespace
{
void PrintProblems(LogLevel level, std::string_view text)
{
    if (level >= LogLevel::Warning)
        fmt::print(stderr, "{}: {}\n", level == LogLevel::Error ? "error" : "warning", text);
}

// Recursive, because a sink that logs re-enters Write on the thread that already holds the lock.
std::recursive_mutex sinkMutex;
Log::Sink currentSink = PrintProblems;

constexpr std::size_t MaxRecentLines = 100;
constexpr std::size_t MaxRecentLineBytes = 1000;
std::deque<std::string> recentLines;
}

std::vector<std::string> Log::RecentLines()
{
    const std::lock_guard lock(sinkMutex);
    return {recentLines.begin(), recentLines.end()};
}

Log::Sink Log::SetSink(Sink sink)
{
    const std::lock_guard lock(sinkMutex);
    return std::exchange(currentSink, std::move(sink));
}

void Log::Write(LogLevel level, std::string_view text) noexcept
{
    try
    {
        const std::lock_guard lock(sinkMutex);
        if (recentLines.size() == MaxRecentLines)
            recentLines.pop_front();
        // Only the history is cut; the sink gets the full text.
        recentLines.emplace_back(text.substr(0, MaxRecentLineBytes));
        if (currentSink)
            currentSink(level, text);
    }
    catch (const std::exception&)
    {
        // A failing sink has nowhere to be reported.
    }
}

void Log::WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) noexcept
{
    try
    {
        Write(level, fmt::vformat(format, args));
    }
    catch (const std::exception&)
    {
        // When formatting fails, the raw pattern is logged instead, so the line still leaves a
        // trace.
        Write(level, {format.data(), format.size()});
    }
}

void Log::Exception(const std::exception& exception) noexcept
{
    Write(LogLevel::Error, exception.what());
}

bool Guarded(FunctionRef<void()> action)
{
    try
    {
        action();
        return true;
    }
    catch (const std::exception& exception)
    {
        Log::Exception(exception);
        return false;
    }
}
}
