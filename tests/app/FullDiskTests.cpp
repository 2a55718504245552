/*
 * Checks that a save that fails leaves prefs.json as it was and that the player is told. Both
 * tests first play to the garage and read the good save, then make saving fail: one through a
 * limit on file sizes, the other through a storage that throws. The limit belongs to the whole
 * process, so it has to be lifted again.
 */
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/PersistanceStorage.h"
#include "economy/core/persistence/PlayerManager.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "playtest/Interpreter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace Autoryn::App
{
TEST(FullDisk, KeepsTheOldSaveAndSaysSo)
{
    const TemporaryFolder data;
    Playtest::Session session({.Game = {data.Path()}, .Render = false, .KeepGoing = true});
    Playtest::Interpreter player(session);
    // A new player starts in the first mission, and the restart leads to the garage. The waits let
    // pending saves finish, so that `before` does not change by itself.
    player.Run("until window HudMenu\nwait 1\nrestart\nuntil window GarageMenu\nclick SettingsButton\nuntil window "
               "SettingsMenu\nwait 2");
    const std::string before = ReadFile(data.Path() / "prefs.json");

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Writes past 1000 bytes of a file now fail, much as on a full disk. The hard limit stays as
    // it was, or a process without privileges could not raise the soft one again.
    const rlimit full{1000, usual.rlim_max};
    // By default this signal ends the process. When it is ignored, the write returns an error that
    // the game can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    // Also runs when a script throws, so that later tests in this process can write again.
    const ScopeExit freeTheDisk([&] { setrlimit(RLIMIT_FSIZE, &usual); });

    int refusalsTold = 0;
    const Connection told =
        Economy::GameEventSystem::Instance().EventQueue().GameEventAdded.Connect([&](const Ref<Economy::IGameEvent>& event) {
            const auto warning = As<Economy::WarningMessageEvent>(event);
            // Adds one for a warning about the disk. The cast gives null for other events, which
            // the first condition passes over.
            refusalsTold += warning && warning->Message.find("disk") != std::string::npos;
        });
    player.Run("click PlayerTopPanelView/BackButton\nuntil texts has disk"); // Leaving the settings saves
    player.Run("wait 2");                                                    // The write is refused again at each check
    EXPECT_EQ(ReadFile(data.Path() / "prefs.json"), before);
    // The write is refused several times by now, but the player is to hear of it once.
    EXPECT_EQ(refusalsTold, 1);

    // The refused write is made again once the disk takes it.
    setrlimit(RLIMIT_FSIZE, &usual);
    player.Run("wait 2");
    EXPECT_NE(ReadFile(data.Path() / "prefs.json"), before);
}

/// Takes the records, and fails to store them.
struct FailingStorage final : Economy::IPersistanceStorage
{
    bool HasString(std::string_view) override { return false; }
    Json ReadFsData(std::string_view) override { return {}; }
    void WriteFsData(std::string_view, Json, bool) override {}
    bool SaveRawFsData(const Json&) override { return true; }
    void DeleteAll() override {}
    void SaveAll() override { Fail("The storage failed"); }
};

TEST(FullDisk, ASaveThatFailsOtherwiseKeepsTheOldSaveAndSaysSo)
{
    const TemporaryFolder data;
    Playtest::Session session({.Game = {data.Path()}, .Render = false, .KeepGoing = true});
    Playtest::Interpreter player(session);
    player.Run("until window HudMenu\nwait 1\nrestart\nuntil window GarageMenu\nwait 2");
    const std::string before = ReadFile(data.Path() / "prefs.json");

    // Swapped in after the good save was read. From here on the file can change only if something
    // writes past the new storage.
    Economy::EntityContainer::Instance().SetPersistanceStorage(MakeRef<FailingStorage>());
    Economy::PlayerManager::SavePlayerState();
    player.Run("until texts has kept");
    EXPECT_EQ(ReadFile(data.Path() / "prefs.json"), before);
}
}
