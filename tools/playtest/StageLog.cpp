/*
 * Splits a frame into consecutive spans and writes them as one line of text. BeginFrame takes the
 * first clock readings, Mark charges the time since the previous reading to one column, and
 * EndFrame closes the last span and writes the totals. They must be called as BeginFrame, Run,
 * EndFrame, with the loop's frame run after Run.
 */
#include "../tools/playtest/StageLog.h"

#include "platform/base/Error.h"

#include <time.h>

namespace Autoryn::Playtest
{
namespace
{
// In column order: workers, then the stages in the order of FrameStage, then present. The
// assertion in the constructor compares only the count, so a reordered FrameStage would mislabel
// columns unnoticed.
constexpr const char* Names[] = {"workers", "queue",       "starts", "physics_ticks", "physics_step", "update",
                                 "animate", "after_frame", "layout", "draw",          "end_of_frame", "present"};

std::int64_t Microseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}
}

StageLog::StageLog(const std::filesystem::path& file) : _file(std::fopen(file.c_str(), "w"))
{
    static_assert(std::size(Names) == Columns);
    if (!_file)
        Fail("Cannot write the stage log {}", file.string());
    std::fputs("frame", _file);
    for (const char* kind : {"", "_cpu"})
        for (const char* name : Names)
            std::fprintf(_file, " %s%s", name, kind);
    std::fputs(" process_cpu steps\n", _file);
}

StageLog::~StageLog()
{
    std::fclose(_file);
}

void StageLog::BeginFrame()
{
    _walls.fill(0);
    _processors.fill(0);
    _steps = 0;
    _wall = Microseconds(CLOCK_MONOTONIC);
    _processor = Microseconds(CLOCK_THREAD_CPUTIME_ID);
    _processStart = Microseconds(CLOCK_PROCESS_CPUTIME_ID);
}

void StageLog::Run(FrameLoop& loop)
{
    Mark(Workers);
    loop.WatchStages([this](FrameStage stage) {
        // Adds one for each report of PhysicsTicks. Mark adds to its column, so a stage reported
        // repeatedly in a frame is summed.
        _steps += stage == FrameStage::PhysicsTicks;
        Mark(FirstStage + static_cast<int>(stage));
    });
}

void StageLog::EndFrame()
{
    Mark(Present);
    std::fprintf(_file, "%d", _frame++);
    for (const auto* column : {&_walls, &_processors})
        for (const std::int64_t value : *column)
            std::fprintf(_file, " %lld", static_cast<long long>(value));
    // Covers all threads, so it can exceed the sum of the _cpu columns.
    std::fprintf(_file, " %lld %d\n", static_cast<long long>(Microseconds(CLOCK_PROCESS_CPUTIME_ID) - _processStart), _steps);
}

void StageLog::Note(const char* text)
{
    std::fprintf(_file, "# %s\n", text);
}

void StageLog::Mark(int column)
{
    const std::int64_t wall = Microseconds(CLOCK_MONOTONIC);
    const std::int64_t processor = Microseconds(CLOCK_THREAD_CPUTIME_ID);
    _walls[static_cast<size_t>(column)] += wall - _wall;
    _processors[static_cast<size_t>(column)] += processor - _processor;
    _wall = wall;
    _processor = processor;
}

}
