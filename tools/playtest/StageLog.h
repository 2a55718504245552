#pragma once

#include "platform/scene/FrameLoop.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace Autoryn::Playtest
{

/// Writes a line for each frame with the time that each of its stages took, by the wall clock and in the main thread's
/// processor time, and the processor time of the whole process, so that the long frames can be told apart and what makes
/// them long found. Microseconds; the first line names the columns.
class StageLog
{
public:
    explicit StageLog(const std::filesystem::path& file);
    ~StageLog();
    StageLog(const StageLog&) = delete;
    StageLog& operator=(const StageLog&) = delete;

    /// Before the frame waits for the workers to finish.
    void BeginFrame();
    /// The frame runs: its stages are told to this log.
    void Run(FrameLoop& loop);
    /// After it is presented.
    void EndFrame();
    /// A line "# TEXT" between the frames, such as where the figures were taken.
    void Note(const char* text);

private:
    static constexpr int Workers = 0;
    static constexpr int FirstStage = 1;
    static constexpr int Present = FirstStage + static_cast<int>(FrameStage::EndOfFrame) + 1;
    static constexpr int Columns = Present + 1;

    void Mark(int column);

    std::FILE* _file;
    int _frame = 0;
    int _steps = 0;
    std::int64_t _wall = 0;
    std::int64_t _processor = 0;
    std::int64_t _processStart = 0;
    std::array<std::int64_t, Columns> _walls{};
    std::array<std::int64_t, Columns> _processors{};
};

}
