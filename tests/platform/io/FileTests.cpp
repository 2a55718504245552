/*
 * Checks what stored data is worth after something went wrong: a write that fails, a process
 * killed in the middle, a damaged file, packed data that is cut. Most file tests work in a
 * temporary folder of their own, while the one for damaged preferences uses the data folder, where
 * Preferences::Instance reads. Failures show either as a thrown Error or as a logged one that
 * ExpectedErrors counts. The remaining tests cover the graphics device kept across a reset, and
 * Base64 and deflate.
 */
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/io/Compression.h"
#include "platform/io/DeviceInfo.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "support/ExpectedErrors.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace Autoryn
{
namespace
{
namespace fs = std::filesystem;

TEST(Files, AWriteThatFailsHalfWayLeavesTheOldFileWholeAndNoDraft)
{
    const TemporaryFolder folder;
    // The folder "new" does not exist yet, so the first write has to create it.
    const fs::path file = folder.Path() / "new/prefs.json";
    WriteFileAtomically(file, "old");
    {
        rlimit usual = {};
        ::getrlimit(RLIMIT_FSIZE, &usual);
        // Only the soft limit is lowered, because a process may raise that again up to the hard
        // one. Of the 1000 bytes below, 100 fit.
        const rlimit fullDisk = {100, usual.rlim_max};
        // By default this signal ends the process when a file outgrows the limit. Ignored, it lets
        // the write return an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &fullDisk);
        // The limit holds for the whole process, so it must be lifted before the block ends, even
        // if an exception leaves it early.
        const ScopeExit restore([&] { ::setrlimit(RLIMIT_FSIZE, &usual); });
        EXPECT_THROW(WriteFileAtomically(file, std::string(1000, 'x')), Error);
    }
    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1);
}

// Fonts and sounds keep what was read for as long as they live.
TEST(Files, AFileReadWholeHoldsNoMoreMemoryThanItsSize)
{
    const TemporaryFolder folder;
    std::string contents(300'001, 'x');
    // A zero byte in the middle shows that the length does not come from a terminator.
    contents[150'000] = '\0';
    WriteFileAtomically(folder.Path() / "font.ttf", contents);
    const std::string read = ReadFile(folder.Path() / "font.ttf");
    EXPECT_EQ(read, contents);
    // A buffer grown by doubling could keep far more than the file needs, so the capacity is
    // checked and not just the size.
    EXPECT_LT(read.capacity(), contents.size() + 1000);
}

TEST(Files, ACappedFileKeepsOneOlderGeneration)
{
    const TemporaryFolder folder;
    // Each line takes 4 bytes with its line break, so 8 bytes hold two. ccc starts a new file and
    // aaa and bbb become the old one; eee does so again and replaces them with ccc and ddd.
    for (const char* line : {"aaa", "bbb", "ccc", "ddd", "eee"})
        AppendLineCapped(folder.Path() / "log", line, 8);
    EXPECT_EQ(ReadFile(folder.Path() / "log.old"), "ccc\nddd\n");
    EXPECT_EQ(ReadFile(folder.Path() / "log"), "eee\n");
}

TEST(Preferences, OnlySavedValuesOutliveTheStore)
{
    const TemporaryFolder folder;
    Preferences before(folder.Path() / "prefs.json");
    before.SetString("name", "Юля");
    before.SetFloat("volume", 0.3f);
    before.Save();
    before.SetInt("unsaved", 1);

    const Preferences after(folder.Path() / "prefs.json");
    EXPECT_EQ(after.GetString("name"), "Юля");
    EXPECT_EQ(after.GetFloat("volume"), 0.3f);
    // The key exists but holds a string, so asking for a number gives the fallback.
    EXPECT_EQ(after.GetInt("name", 7), 7);
    EXPECT_FALSE(after.HasKey("unsaved"));
}

TEST(Preferences, ADamagedFileIsSetAsideBesideTheOnesBeforeIt)
{
    const Testing::ExpectedErrors errors;
    const std::filesystem::path file = DataFolder::Path() / "prefs.json";
    WriteFileAtomically(file, R"({"Slot1":"ab)");
    // The damaged file must be in place before this call, which is expected to read it.
    EXPECT_FALSE(Preferences::Instance().HasKey("Slot1"));
    EXPECT_EQ(ReadFile(DataFolder::Path() / "prefs.json.damaged"), R"({"Slot1":"ab)");
    EXPECT_EQ(errors.Count(), 1u);

    // "[1]" is valid JSON but not an object, so it counts as damage and becomes copy 2. The cut
    // text becomes copy 3, and the second "[1]" equals copy 2 and adds none.
    for (const char* later : {"[1]", R"({"Slot1":)", "[1]"}) // The same damage again is kept already
    {
        WriteFileAtomically(file, later);
        EXPECT_FALSE(Preferences(file).HasKey("Slot1"));
    }
    EXPECT_EQ(ReadFile(DataFolder::Path() / "prefs.json.damaged"), R"({"Slot1":"ab)");
    EXPECT_EQ(ReadFile(DataFolder::Path() / "prefs.json.damaged.2"), "[1]");
    EXPECT_EQ(ReadFile(DataFolder::Path() / "prefs.json.damaged.3"), R"({"Slot1":)");
    EXPECT_FALSE(fs::exists(DataFolder::Path() / "prefs.json.damaged.4"));
    EXPECT_FALSE(fs::exists(file));
    // With no file there is nothing to set aside. Once "[1]" is back, the copy named is the
    // existing number 2.
    EXPECT_EQ(Preferences(file).SetAsideCopy(), std::nullopt);
    WriteFileAtomically(file, "[1]");
    EXPECT_EQ(Preferences(file).SetAsideCopy(), DataFolder::Path() / "prefs.json.damaged.2");
    EXPECT_TRUE(errors.Contains("moved to " + (DataFolder::Path() / "prefs.json.damaged.3").string()));
}

TEST(Preferences, DraftsLeftByAKilledWriteAreRemovedAndNothingElse)
{
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "prefs.json";
    WriteFileAtomically(file, R"({"Slot1": "a"})");
    // A draft is the file's name, a dot and six letters or digits. The others miss that by length,
    // by belonging to another file or by holding a dash and an underscore.
    const char* drafts[] = {"prefs.json.aB3xZ9", "prefs.json.000000"};
    const char* others[] = {"prefs.json.damaged", "prefs.json.damaged.2", "prefs.json.old", "config.json.aB3xZ9",
                            "prefs.json.a-b_cd"};
    for (const char* name : drafts)
        WriteFileAtomically(folder.Path() / name, "{");
    for (const char* name : others)
        WriteFileAtomically(folder.Path() / name, "{");

    // Opening the store is enough to remove the drafts.
    EXPECT_EQ(Preferences(file).GetString("Slot1"), "a");
    for (const char* name : drafts)
        EXPECT_FALSE(fs::exists(folder.Path() / name)) << name;
    for (const char* name : others)
        EXPECT_TRUE(fs::exists(folder.Path() / name)) << name;
}

TEST(DeviceInfo, TheOpenGraphicsDeviceIsStillKnownAfterTheGameRestarts)
{
    DeviceInfo::SetGraphics("llvmpipe", true);
    ResetGlobals();
    EXPECT_EQ(DeviceInfo::Current().GraphicsDevice, "llvmpipe");
    EXPECT_TRUE(DeviceInfo::Current().SoftwareGraphics);

    // The device outlives ResetGlobals, so the test has to clear it itself.
    DeviceInfo::SetGraphics({}, false);
    EXPECT_EQ(DeviceInfo::Current().GraphicsDevice, "");
    EXPECT_FALSE(DeviceInfo::Current().SoftwareGraphics);
}

TEST(Compression, Base64IsTheStandardOne)
{
    // The last case needs both + and /, the two characters in which Base64 variants differ.
    const std::pair<std::string, std::string> cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"\xFB\xFF\xFE", "+//+"}};
    for (const auto& [bytes, text] : cases)
    {
        EXPECT_EQ(ToBase64(bytes), text);
        EXPECT_EQ(FromBase64(text), bytes);
    }
    // Missing padding, a lone character, data after the padding and a foreign character are all
    // refused.
    for (const char* text : {"Zg=", "Zg", "Z", "Zg==Zg==", "Z!=="})
        EXPECT_THROW(FromBase64(text), Error) << text;
}

TEST(Compression, RefusesCutOversizedAndMislabelledData)
{
    // A fixed stream ties the reader to the format itself, where a round trip would only show that
    // both halves agree.
    EXPECT_EQ(Decompress(FromBase64("y0jNyckHAA=="), Packing::RawDeflate, 5), "hello");
    const std::string text(200'000, 'a');
    for (const Packing packing : {Packing::RawDeflate, Packing::Gzip})
    {
        const std::string packed = Compress(text, packing);
        EXPECT_EQ(Decompress(packed, packing, text.size()), text);
        // The last argument is a ceiling: 200000 bytes just fit, and with 199999 the same data
        // must throw.
        EXPECT_THROW(Decompress(packed, packing, text.size() - 1), Error);
        EXPECT_THROW(Decompress(packed.substr(0, packed.size() - 2), packing, text.size()), Error);
        EXPECT_THROW(Decompress(packed, packing == Packing::Gzip ? Packing::RawDeflate : Packing::Gzip, text.size()), Error);
    }
}
}
}
