#pragma once

#include "platform/base/DateTime.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Bytes travel as std::string. Any thread may call these functions.
namespace Autoryn
{
/// Throws, naming the file, when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
/// In UTC; nothing when there is no such file.
std::optional<DateTime> LastWriteTime(const std::filesystem::path& file);

/// Replaces the file in one step and waits for the disk, making its folder if need be.
/// Throws on failure, and the old file is then whole.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

/// Removes the drafts that writes of that file left behind when the process was killed. Only one process may write the file.
void RemoveDrafts(const std::filesystem::path& file);

/// Appends a line. A file that would outgrow `maxBytes` is first renamed to "NAME.old", replacing the one before.
void AppendLineCapped(const std::filesystem::path& file, std::string_view line, size_t maxBytes);

/// A new, empty folder that is removed with its contents when this goes.
class TemporaryFolder
{
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// Where the player's own files live: preferences, cached downloads and journals. Main thread only.
namespace DataFolder
{
/// Until `Set` is called this is a temporary folder, so that a test or a tool never touches a real saved game.
const std::filesystem::path& Path();
/// Call it before anything reads the folder.
void Set(std::filesystem::path folder);
/// "$XDG_DATA_HOME/autoryn".
std::filesystem::path Default();
}
}
