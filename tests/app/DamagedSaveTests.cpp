/*
 * Starts the whole game on data folders with damaged saves, and checks that the player is told,
 * that a copy is kept and that play goes on. The damage is written before the session is made,
 * because the session loads the save as it starts. A script then waits for the message, closes it
 * and waits for the next window. Afterwards the tests read the folder itself to compare the kept
 * copy with what was damaged.
 */
#include "economy/core/persistence/PrefsPersistanceStorage.h"
#include "platform/base/Global.h"
#include "platform/io/Compression.h"
#include "platform/io/Files.h"
#include "platform/serial/Json.h"
#include "playtest/Interpreter.h"
#include "support/ExpectedErrors.h"

#include <gtest/gtest.h>

namespace Autoryn::App
{
namespace
{
using Economy::PrefsPersistanceStorage;
namespace fs = std::filesystem;

/// The copies of damaged preferences and saves in a data folder.
std::vector<fs::path> KeptFiles(const fs::path& folder)
{
    // Damaged preferences lie under their old name with a suffix, and damaged slots in a folder
    // "backups". The dot at the end of the prefix leaves out prefs.json itself, so an undamaged
    // folder gives an empty list.
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.json.") || entry.path().parent_path().filename() == "backups")
            files.push_back(entry.path());
    return files;
}

// Makes preferences with the text as their only slot. The tests also use it to wrap a kept slot
// again for comparison.
std::string Slot(std::string_view text)
{
    return Json::MakeObject({{"Slot1", text}}).Dump();
}
}

TEST(DamagedSave, IsReportedKeptAsideAndReplacedByANewPlayer)
{
    const TemporaryFolder data;
    // Both values are JSON texts within strings, and the slot is plain JSON, not packed with Zip.
    const std::string slot =
        Json::MakeObject({{"Player_Type", R"("Autoryn.Economy.Existing.Player")"},
                          {"Player_Json", R"({"$type": "Autoryn.Economy.Existing.Player", "0": 5, "h": "Player"})"}})
            .Dump();
    WriteFileAtomically(data.Path() / "prefs.json", Slot(slot));

    Playtest::Session session({.Game = {data.Path()}, .Render = false, .KeepGoing = true});
    Playtest::Interpreter player(session);
    // While the sheet is up there is no player, and the game must wait for one.
    player.Run("until texts has backups/Slot1-\nwait 2\nexpect window == LogoMenu\nclick CloseButton\nuntil window HudMenu\n"
               "expect items.Money == 500");
    // The damaged text is kept twice: under a key of its own in the new preferences, and as a file
    // in the backups.
    EXPECT_EQ(Json::Parse(ReadFile(data.Path() / "prefs.json"))["Slot1_backup"].AsString(), slot);
    const std::vector<fs::path> kept = KeptFiles(data.Path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), slot);
}

TEST(DamagedSave, ThatCannotBeReadAtAllIsSaidOnScreenWithWhereItWasKept)
{
    // Inflates to one byte more than a document may have, though it is tiny when packed because it
    // repeats one character. The limit must therefore apply to the inflated size.
    const std::string bomb =
        ToBase64(Compress(std::string(PrefsPersistanceStorage::MaxDocumentBytes + 1, '{'), Packing::RawDeflate, 9));
    // In the first five cases the preferences as a whole cannot be used, so the file is kept. In
    // the last three they parse and only the slot is bad, so the slot is kept. "cut" leaves 20
    // characters, which lack the closing quote and brace.
    const struct
    {
        const char* Name;
        std::string Prefs;
        const char* KeptAs; // What the screen names
    } cases[] = {
        {"cut", Slot(PrefsPersistanceStorage::Zip(R"({"Player_Json":"{}"})")).substr(0, 20), "prefs.json.damaged"},
        {"empty", "", "prefs.json.damaged"},
        {"NUL bytes", std::string(64, '\0'), "prefs.json.damaged"},
        {"an array", R"(["Slot1"])", "prefs.json.damaged"},
        {"not UTF-8", "{\"Slot1\": \"\xC3\x28\xFF\"}", "prefs.json.damaged"},
        {"a slot not in Base64", Slot("Player save: ~~~~"), "backups/Slot1-"},
        {"a slot not in DEFLATE", Slot(ToBase64("no stream of any kind")), "backups/Slot1-"},
        {"a slot that inflates without end", Slot(bomb), "backups/Slot1-"},
    };
    for (const auto& [name, prefs, keptAs] : cases)
    {
        SCOPED_TRACE(name);
        const Testing::ExpectedErrors errors;
        const TemporaryFolder data;
        WriteFileAtomically(data.Path() / "prefs.json", prefs);
        {
            // The inner scope ends the session before the folder is examined, so files written at
            // the end of the game are counted too.
            Playtest::Session session({.Game = {data.Path()}, .Render = false, .KeepGoing = true});
            Playtest::Interpreter player(session);
            player.Run(fmt::format("until texts has {}\nexpect texts has could\nclick CloseButton\nuntil window HudMenu",
                                   (data.Path() / keptAs).string()));
        }
        const std::vector<fs::path> kept = KeptFiles(data.Path());
        ASSERT_EQ(kept.size(), 1u) << testing::PrintToString(kept);
        EXPECT_NE(kept[0].string().find(keptAs), std::string::npos) << kept[0];
        const std::string keptText = ReadFile(kept[0]);
        // The kept text is either the whole file or the bare slot, and the slot matches once it is
        // wrapped again.
        EXPECT_TRUE(keptText == prefs || Slot(keptText) == prefs);
    }
}
TEST(DamagedSave, OfWhichOnlyTheSettingsCannotBeReadIsSaidOnScreenAndTheGameGoesOn)
{
    const Testing::ExpectedErrors errors;
    const TemporaryFolder data;
    {
        Playtest::Session session({.Game = {data.Path()}, .Render = false, .KeepGoing = true});
        // Plays just long enough to leave a sound save, which is then altered.
        Playtest::Interpreter(session).Run("until window HudMenu\nwait 1\nquit");
    }
    Json prefs = Json::Parse(ReadFile(data.Path() / "prefs.json"));
    Json records = Json::Parse(PrefsPersistanceStorage::Unzip(prefs["Slot1"].AsString()));
    // Makes sure that the next line damages a record that the game wrote, and does not merely add
    // one.
    ASSERT_TRUE(records.Has("GameSettings"));
    // An array is valid JSON but no settings object, so the slot still unpacks and parses, and
    // just this record fails.
    records.Set("GameSettings", "[1, 2]");
    const std::string slot = PrefsPersistanceStorage::Zip(records.Dump());
    prefs.Set("Slot1", slot);
    WriteFileAtomically(data.Path() / "prefs.json", prefs.Dump());

    {
        Playtest::Session session({.Game = {data.Path()}, .Render = false, .KeepGoing = true});
        // Reaching the garage shows that the player's progress was kept, as a new player would
        // land in HudMenu.
        Playtest::Interpreter(session).Run(
            "until texts has backups/Slot1-\nexpect texts has Part\nclick CloseButton\nuntil window GarageMenu");
    }
    const std::vector<fs::path> kept = KeptFiles(data.Path());
    ASSERT_EQ(kept.size(), 1u) << testing::PrintToString(kept);
    // The copy holds the complete slot as it was, not just the record that failed.
    EXPECT_EQ(ReadFile(kept[0]), slot);
}
}
