/*
 * Starts the game on folders that it cannot use, that are already taken or that hold malformed
 * service settings. The first two must stop the start with a message that names the cause, the
 * last must not, and the files have to stay as they were. StartFailure turns the exception from
 * the constructor into text. Refusals by permission run in a child process that gives up root,
 * since permission bits do not hold root back.
 */
#include "app/Game.h"
#include "platform/base/Global.h"
#include "platform/io/Files.h"
#include "platform/services/ServiceSettings.h"
#include "playtest/Interpreter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace Autoryn::App
{
namespace
{
namespace fs = std::filesystem;

constexpr char Save[] = R"({"Slot1": "kept"})";

/// The message that stopped the start, or nothing when the game started.
std::optional<std::string> StartFailure(const fs::path& folder)
{
    try
    {
        // The game is destroyed again at once, without running a frame, so this covers what the
        // constructor refuses.
        const Game game({.DataFolder = folder});
        return std::nullopt;
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
}

/// Starts the game as a user who is not root, who alone can be refused a file, in a process of its own (which sets the
/// folder up anew), and expects it not to start, with a message that matches, and to leave the save as it was.
void ExpectNoStartAsAUser(const fs::path& folder, const std::string& message)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto startAsNobody = [&] {
        constexpr uid_t nobody = 65534;
        // Reading a size takes access to the folder, not to the file, so it also works below for a
        // user who may not read the save.
        const auto size = fs::file_size(folder / "prefs.json");
        // The group has to change first, because after setuid the process no longer has the right
        // to change it. Both calls need the test to run as root, and exit code 2 tells that they
        // failed.
        if (setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(2);
        const std::optional<std::string> failure = StartFailure(folder);
        fmt::print(stderr, "\n{}\n", failure.value_or("started"));
        const bool isUnchanged = fs::file_size(folder / "prefs.json") == size && !fs::exists(folder / "prefs.json.damaged");
        // Code 0 means that the game started, 3 that it refused and left the save alone, and 4
        // that it refused but changed something. _exit leaves at once, without destructors or exit
        // handlers.
        _exit(!failure ? 0 : isUnchanged ? 3 : 4);
    };
    EXPECT_EXIT(startAsNobody(), testing::ExitedWithCode(3), message);
}
}

TEST(DataFolder, AFolderThatCannotBeUsedStopsTheStartWithWhatIsWrongAndChangesNothing)
{
    {
        SCOPED_TRACE("a folder in place of the preferences");
        const TemporaryFolder data;
        // Writing a file below that path makes prefs.json itself a folder.
        WriteFileAtomically(data.Path() / "prefs.json/Slot1", "kept");
        const std::optional<std::string> failure = StartFailure(data.Path());
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->find("cannot be read, and nothing has been changed"), std::string::npos) << *failure;
        EXPECT_NE(failure->find("prefs.json"), std::string::npos) << *failure;
        EXPECT_EQ(ReadFile(data.Path() / "prefs.json/Slot1"), "kept");
    }
    {
        SCOPED_TRACE("preferences that the user may not read");
        const TemporaryFolder data;
        WriteFileAtomically(data.Path() / "prefs.json", Save);
        // The folder is opened to everyone, so that the refusal comes from the file and not from
        // the way to it.
        fs::permissions(data.Path(), fs::perms::all);
        fs::permissions(data.Path() / "prefs.json", fs::perms::none);
        ExpectNoStartAsAUser(data.Path(), "cannot be read, and nothing has been changed.*Permission denied");
    }
    {
        SCOPED_TRACE("a folder that the user may not write");
        const TemporaryFolder data;
        WriteFileAtomically(data.Path() / "prefs.json", Save);
        // Others may still list and enter the folder, so the preferences can be read and only
        // writing is refused.
        fs::permissions(data.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        ExpectNoStartAsAUser(data.Path(), "Cannot write to the data folder");
    }
}

TEST(DataFolder, ASecondCopyOfTheGameDoesNotStartOnTheSameFolder)
{
    const TemporaryFolder data;
    // Plays the part of the first copy and holds the folder until the test ends. Both holders are
    // in one process here, so the lock must also work within a process.
    const DataFolderLock first(data.Path());
    const std::optional<std::string> failure = StartFailure(data.Path());
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("already running"), std::string::npos) << *failure;
}

TEST(DataFolder, MalformedServiceSettingsAreLeftOutAndSaidOnScreen)
{
    const TemporaryFolder data;
    // Both closing braces are missing, so the text breaks off after a readable UserId. The checks
    // below expect that none of it is used, not even that part, and that the key stays off the
    // screen.
    const std::string services = R"({"UserId": "sam", "CloudStore": {"SecretAccessKey": "s3cr3t")";
    WriteFileAtomically(data.Path() / "services.json", services);
    Playtest::Session session({.Game = {data.Path()}, .Render = false});
    Playtest::Interpreter player(session);
    player.Run("until texts has services.json\nexpect texts has without\nexpect texts lacks s3cr3t\nclick CloseButton\n"
               "until window HudMenu");
    EXPECT_EQ(ServiceSettings::Current().UserId, "");
    EXPECT_EQ(ReadFile(data.Path() / "services.json"), services);
}
}
