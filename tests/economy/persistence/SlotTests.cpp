/*
 * Checks how saved records survive in the save slot of the preferences: the format written, the
 * forms accepted on reading, and what is kept when a slot is damaged. The tests share the
 * process-wide preferences and data folder, so they put a text into the slot, make a fresh storage
 * and ask it for a record, which makes it load the slot. Damage shows up as logged errors, a null
 * record, a copy under the backup key and a copy in the backups folder.
 */
#include "economy/core/Ports.h"
#include "economy/core/persistence/PrefsPersistanceStorage.h"
#include "platform/base/MainThread.h"
#include "platform/io/Compression.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "support/ExpectedErrors.h"

#include <gtest/gtest.h>
#include <set>

namespace Autoryn::Economy
{
namespace
{
using Storage = PrefsPersistanceStorage;

// Plants the text and reads it through a storage made just for this call, so nothing loaded
// earlier can answer in its place.
Json ReadFromSlot(const std::string& slot, std::string_view key)
{
    Preferences::Instance().SetString(Storage::SaveSlotName, slot);
    return Storage().ReadFsData(key);
}

TEST(Slot, IsBase64OfRawDeflateOfAnAsciiObjectOfRecordTexts)
{
    std::string uploaded;
    Ports::Instance().SavePlayerToCloud = [&](const std::string& text) { uploaded = text; };
    Storage storage;
    // A plain string record is stored as JSON text too, so A.B ends up in the document with its
    // own escaped quotes.
    storage.WriteFsData("Player_Type", "A.B", false);
    storage.WriteFsData("Player_Json", Json::MakeObject({{"k", "Ю"}}), true);
    Workers::Post([&] { storage.SaveAll(); });
    // SaveAll runs on a worker, so the queues must be drained before the uploaded text and the
    // file are looked at.
    MainThread::RunUntilIdle();

    // Reads the file on disk rather than the live preferences, which proves that the save was
    // flushed.
    const std::string slot = Json::Parse(ReadFile(DataFolder::Path() / "prefs.json"))["Slot1"].AsString();
    // Each record is a JSON text inside a JSON object, hence the double escaping. The Cyrillic
    // letter becomes an ASCII escape whose backslash is escaped once more.
    EXPECT_EQ(Decompress(FromBase64(slot), Packing::RawDeflate, 1000),
              R"({"Player_Type":"\"A.B\"","Player_Json":"{\"k\":\"\\u042e\"}"})");
    EXPECT_EQ(uploaded, slot);

    // Deleting does not take the records away from the storage object that is still in use.
    storage.DeleteAll();
    EXPECT_EQ(storage.ReadFsData("Player_Json")["k"].AsString(), "Ю");
}

TEST(Slot, OlderAndLargerFormsAreRead)
{
    const std::string document = R"({"Player_Json":"{\"a\":1}"})";
    // In order: bare JSON, Base64 of gzip, a record nested as an object instead of a text, and the
    // current form with 6 MiB of trailing spaces, which a small limit on the unpacked size would
    // refuse.
    const std::string slots[] = {document, ToBase64(Compress(document, Packing::Gzip)), R"({"Player_Json":{"a":1}})",
                                 Storage::Zip(document + std::string(6 << 20, ' '))};
    for (const std::string& slot : slots)
        EXPECT_EQ(ReadFromSlot(slot, "Player_Json").Dump(), R"({"a":1})");
    // None of these forms counts as damage, so no backup may appear.
    EXPECT_FALSE(Preferences::Instance().HasKey(Storage::BackupSlotName));
}

TEST(Slot, WhatCannotBeReadIsLoggedAndBackedUp)
{
    const std::string good = Storage::Zip(R"({"Player_Json":"{\"a\":1}"})");
    // Each text fails at a later stage: Base64, a cut stream, a root that is no object, cut JSON,
    // nesting too deep to parse, and last a sound document whose requested record is broken
    // inside.
    const std::string slots[] = {"not Base64!",
                                 good.substr(0, 12),
                                 Storage::Zip("[1]"),
                                 Storage::Zip("{\"Player"),
                                 Storage::Zip(std::string(10'000, '[')),
                                 Storage::Zip(R"({"Player_Json":"{","Other":"1"})")};
    for (const std::string& slot : slots)
    {
        const Testing::ExpectedErrors errors;
        Preferences::Instance().DeleteKey(Storage::BackupSlotName); // A longer one is never replaced
        EXPECT_TRUE(ReadFromSlot(slot, "Player_Json").IsNull());
        EXPECT_GT(errors.Count(), 0u);
        EXPECT_EQ(Preferences::Instance().GetString(Storage::BackupSlotName), slot);
    }

    // The slot is only ever written as text; a value of another kind is damage too, and is kept as it is.
    const Json values[] = {Json::MakeObject({{"Player_Json", R"({"a":1})"}}), 7, Json::MakeArray({good}), true};
    for (const Json& value : values)
    {
        const Testing::ExpectedErrors errors;
        Preferences::Instance().DeleteKey(Storage::BackupSlotName);
        Preferences::Instance().SetValue(Storage::SaveSlotName, value);
        EXPECT_TRUE(Storage().ReadFsData("Player_Json").IsNull());
        EXPECT_TRUE(errors.Contains("the slot holds a")) << value.Dump();
        // Must stop the test when nothing is found, as the next line dereferences the result.
        ASSERT_TRUE(Preferences::Instance().Find(Storage::BackupSlotName));
        EXPECT_EQ(*Preferences::Instance().Find(Storage::BackupSlotName), value);
    }
}

TEST(Slot, EveryDamagedCopyIsKeptInAFileOfItsOwnAndNoneIsReplacedByLess)
{
    // A multiset, so that one text kept in two files would show up as a duplicate.
    const auto keptCopies = [] {
        std::multiset<std::string> texts;
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder::Path() / "backups"))
            texts.insert(ReadFile(entry.path()));
        return texts;
    };
    const Testing::ExpectedErrors errors;
    const std::string game(500, 'G');
    Preferences::Instance().SetString(Storage::SaveSlotName, game);
    Storage storage;
    // Any query makes the storage load the slot, and the damage is noticed only then.
    storage.HasString("Player_Json");
    const std::optional<DamagedSave> copy = storage.TakeDamagedCopy();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsKept);
    EXPECT_EQ(ReadFile(copy->Where), game);
    EXPECT_FALSE(storage.TakeDamagedCopy()); // Told once

    // A second damage of a new game's save, shorter, keeps the first in the preferences too.
    ReadFromSlot(std::string(50, 'a'), "Player_Json");
    ReadFromSlot(game, "Player_Json"); // Already kept
    EXPECT_EQ(keptCopies(), (std::multiset<std::string>{game, std::string(50, 'a')}));
    // The backup key holds a single text and the longer one wins: 50 characters do not displace
    // 500.
    EXPECT_EQ(Preferences::Instance().GetString(Storage::BackupSlotName), game);

    for (char letter : {'b', 'c', 'd'})
        ReadFromSlot(std::string(50, letter), "Player_Json");
    ASSERT_EQ(keptCopies().size(), Storage::MaxKeptCopies);
    // Ten characters are fewer than any kept copy has, so with the folder full this text is turned
    // away.
    Preferences::Instance().SetString(Storage::SaveSlotName, std::string(10, 'e'));
    Storage shorter;
    shorter.HasString("Player_Json");
    EXPECT_EQ(keptCopies().count(std::string(10, 'e')), 0u);
    EXPECT_TRUE(errors.Contains("are all longer"));
    // The damage is still reported, but with no file to name, the location is the folder.
    const std::optional<DamagedSave> notKept = shorter.TakeDamagedCopy();
    ASSERT_TRUE(notKept);
    EXPECT_FALSE(notKept->IsKept);
    EXPECT_EQ(notKept->Where, (DataFolder::Path() / "backups").string());
    // At 100 characters it beats the 50-character copies and takes the place of one of them, while
    // the 500-character game stays.
    ReadFromSlot(std::string(100, 'f'), "Player_Json");
    const std::multiset<std::string> kept = keptCopies();
    EXPECT_EQ(kept.size(), Storage::MaxKeptCopies);
    EXPECT_EQ(kept.count(game), 1u);
    EXPECT_EQ(kept.count(std::string(100, 'f')), 1u);
}
}
}
