/*
 * Owns one run of the game, from claiming the data folder to the last save. OpenDataFolder locks
 * the folder, makes it the current one and reads the save; the Game constructor then loads
 * settings and starts the interface. The destructor undoes this in a fixed order.
 */
#include "app/Game.h"

#include "app/Wiring.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "platform/scene/FrameLoop.h"
#include "platform/services/ServiceSettings.h"
#include "world/engine/services/DeveloperOptions.h"
#include "world/engine/services/TestStore.h"
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace Autoryn::App
{
DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
{
    std::error_code ignored; // Opening the lock tells
    std::filesystem::create_directories(folder, ignored);
    _file = open((folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // The folder itself is tested as well, since an existing lock file may open in a folder that
    // takes no new files.
    if (_file < 0 || access(folder.c_str(), W_OK) != 0)
    {
        // Read before close, which may change errno. The close is needed here because no
        // destructor runs for an object whose constructor throws.
        const std::string reason = std::strerror(errno);
        close(_file);
        Fail("Cannot write to the data folder {}: {}", folder.string(), reason);
    }
    if (flock(_file, LOCK_EX | LOCK_NB) != 0)
    {
        close(_file);
        Fail("Autoryn is already running with the data folder {}", folder.string());
    }
}

// The -1 leaves the descriptor, and with it the lock, to one owner.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : _file(std::exchange(other._file, -1)) {}

DataFolderLock::~DataFolderLock()
{
    if (_file >= 0)
        close(_file);
}

namespace
{
/// A save that cannot be read is no damaged save: playing on would erase it, or lose all that is played.
void OpenSave(const std::filesystem::path& folder)
{
    try
    {
        Preferences::Instance();
    }
    catch (const std::exception& error)
    {
        Fail("The saved game in {} cannot be read, and nothing has been changed: {}", folder.string(), error.what());
    }
}

/// Outside services are optional, so the game starts without them; GameStart says so.
void LoadServiceSettings()
{
    try
    {
        ServiceSettings::Load();
    }
    catch (const std::exception& error)
    {
        Log::Warning("The service settings are ignored: {}", error.what());
    }
}
}

DataFolderLock OpenDataFolder(const std::filesystem::path& folder)
{
    // Locked before anything is read, so a second copy stops here.
    DataFolderLock lock(folder);
    DataFolder::Set(folder);
    OpenSave(folder);
    return lock;
}

Game::Game(const GameOptions& options) : Game(options, OpenDataFolder(options.DataFolder)) {}

Game::Game(const GameOptions& options, DataFolderLock folder) : _lock(std::move(folder))
{
    LoadServiceSettings();
    World::DeveloperOptions::SetEnabled(options.Developer);
    if (options.TestStore)
        World::TestPurchasingModule::Configure();
    StartGame();
    _quitOnSignal = FrameLoop::Instance().Hook(FramePhase::Input, [] {
        if (QuitSignals::Caught())
            FrameLoop::Instance().RequestQuit();
    });
}

Game::~Game()
{
    // The order matters: the hook goes before the loop quits, the workers finish before the save
    // is written, and the globals go last because the steps above use them. The lock is a member,
    // so it is released after all this. Guarded keeps a failing quit from skipping the save.
    _quitOnSignal = {};
    Guarded([] { FrameLoop::Instance().Quit(); });
    Workers::WaitUntilIdle();
    Guarded([] { Preferences::Instance().Save(); });
    ResetGlobals();
}
}
