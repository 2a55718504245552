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
    DataFolderLock(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    int _file;
};

/// One run of the game, from launch to an orderly quit. Its owner supplies the window, if any, and runs the frames; it quits
/// when the frame loop asks it to, which SIGTERM and SIGINT do too.
class Game
{
public:
    /// Throws one line when the data folder or the save in it cannot be used.
    explicit Game(const GameOptions& options);
    /// Saves, and leaves the process ready for another run.
    ~Game();

private:
    DataFolderLock _lock;
    QuitSignals _signals;
    Connection _quitOnSignal;
};
}
