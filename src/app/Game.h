#pragma once

#include "app/QuitSignals.h"
#include "platform/base/Event.h"

#include <filesystem>
#include <memory>

namespace Autoryn::App
{
struct GameOptions
{
    std::filesystem::path DataFolder;
    bool Developer = false;
    bool TestStore = false;
};

/// Keeps a second copy of the game out of a data folder, where it would overwrite the save.
class DataFolderLock
{
public:
    /// Makes the folder if need be. Throws one line when it cannot be written or is in use.
    explicit DataFolderLock(const std::filesystem::path& folder);
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    int _file;
};

/// Takes the data folder for a run and reads the save in it. A start that cannot go on so stops before a window or a sound
/// device is opened. Throws one line when the folder cannot be written, is in use or holds a save that cannot be read.
DataFolderLock OpenDataFolder(const std::filesystem::path& folder);

/// One run of the game, from launch to an orderly quit. Its owner supplies the window, if any, and runs the frames; it quits
/// when the frame loop asks it to, which SIGTERM and SIGINT do too.
class Game
{
public:
    /// Throws one line when the data folder or the save in it cannot be used.
    explicit Game(const GameOptions& options);
    /// For a data folder already opened.
    Game(const GameOptions& options, DataFolderLock folder);
    /// Saves, and leaves the process ready for another run.
    ~Game();

private:
    DataFolderLock _lock;
    QuitSignals _signals;
    Connection _quitOnSignal;
};
}
