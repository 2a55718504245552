/*
 * Holds the saved records in memory as one JSON object and moves them to and from a single
 * compressed text in the preferences. The first access decodes the slot, and damage found there is
 * backed up before a later save can replace it. Writes change only the memory; SaveAll encodes the
 * records and posts the preference write to the main thread. That posted write shares two flags
 * with the storage, through which it can be cancelled and can report a refusal after SaveAll has
 * returned.
 */
#include "economy/core/persistence/PrefsPersistanceStorage.h"

#include "core/KestrovLogger.h"
#include "economy/core/Ports.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "platform/base/Error.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/base/Strings.h"
#include "platform/io/Compression.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"

#include <chrono>

namespace Autoryn::Economy
{
using Core::KestrovLogger;

namespace
{
class Stopwatch
{
public:
    /// Milliseconds since the last lap.
    double Lap()
    {
        const auto now = std::chrono::steady_clock::now();
        // The exchange returns the old start and sets the new one in one step, so laps follow each
        // other without a gap.
        return std::chrono::duration<double, std::milli>(now - std::exchange(_start, now)).count();
    }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

// Only a JsonError becomes an empty result; other exceptions pass through to the caller.
std::optional<Json> TryParse(std::string_view text, std::string_view failureMessage)
{
    try
    {
        return Json::Parse(text);
    }
    catch (const JsonError& error)
    {
        KestrovLogger::Exception(failureMessage, error);
        return std::nullopt;
    }
}

// Text is taken as it stands and any other value as its JSON, so a slot of the wrong kind can
// still be measured and kept.
std::string TextOf(const Json& slot)
{
    return slot.IsString() ? slot.AsString() : slot.Dump();
}

/// The file that holds this text, or a new one beside the others, which may push out the shortest. When they are all longer
/// than it, it is not kept, and the folder of the others is told.
DamagedSave KeepCopy(const std::string& text)
{
    namespace fs = std::filesystem;
    const fs::path folder = DataFolder::Path() / "backups";
    std::vector<std::pair<uintmax_t, fs::path>> kept;
    // With an error code, a folder that does not exist yet gives an empty loop instead of an
    // exception.
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, missing))
    {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || !file.filename().string().starts_with("Slot1-") || file.extension() != ".txt")
            continue;
        // Sizes are compared first, so only a file of equal length is read. The same damage met at
        // every start then keeps its one file and does not fill the folder.
        if (entry.file_size() == text.size() && ReadFile(file) == text)
            return {file.string()};
        kept.emplace_back(entry.file_size(), file);
    }
    if (kept.size() >= PrefsPersistanceStorage::MaxKeptCopies)
    {
        const auto shortest = std::ranges::min_element(kept);
        // Length stands for how much of the game a copy holds. With kept sizes 10, 40, 50, 60 and
        // 70, a text of 30 replaces the 10, while a text of 10 or less is not kept.
        if (shortest->first >= text.size())
        {
            Log::Warning("The damaged save is not kept apart: the {} copies in {} are all longer", kept.size(), folder.string());
            return {folder.string(), false};
        }
        fs::remove(shortest->second);
    }

    const DateTime now = DateTime::UtcNow();
    const std::string stem = fmt::format("Slot1-{:04}-{:02}-{:02}-{:02}{:02}{:02}", now.Year(), now.Month(), now.Day(),
                                         now.Hour(), now.Minute(), now.Second());
    fs::path copy = folder / (stem + ".txt");
    // Two copies within one second share a stem: the first has no number, and the next ones get
    // -2, -3 and so on.
    for (int number = 2; fs::exists(copy); ++number)
        copy = folder / fmt::format("{}-{}.txt", stem, number);
    WriteFileAtomically(copy, text);
    Log::Warning("The damaged save is kept in {}", copy.string());
    return {copy.string()};
}

void ParseDocument(std::string_view document, Json& records)
{
    // After a failed parse, records keeps its former value, which is the empty object when
    // LoadDataFromPrefs is the caller.
    if (std::optional<Json> parsed = TryParse(document, "LoadDataFromPrefs"))
        records = std::move(*parsed);
    if (!records.IsObject())
    {
        KestrovLogger::Error("LoadDataFromPrefs: something wrong with save data");
        records = Json::MakeObject();
    }
    else if (std::ranges::all_of(records.Members(), [](const JsonMember& record) { return record.Value.IsString(); }))
    {
        // SaveAll writes each record as a text of its own, so its documents come this way, and one
        // bad text costs only its own record. A document with even one member that is not a text
        // is taken as already parsed.
        for (JsonMember& record : records.Members())
            if (std::optional<Json> parsed = TryParse(record.Value.AsString(), "LoadDataFromPrefs: Parsing old format"))
                record.Value = std::move(*parsed);
            else
            {
                KestrovLogger::ErrorFormat("LoadDataFromPrefs: the record {0} cannot be read, and starts anew", record.Key);
                // The key stays with a null value, which is how LoadDataFromPrefs finds out what
                // was lost.
                record.Value = Json();
            }
    }
}
}

bool PrefsPersistanceStorage::HasString(std::string_view key)
{
    LoadDataFromPrefs();
    return _fsDataStorage.Has(key);
}

Json PrefsPersistanceStorage::ReadFsData(std::string_view key)
{
    LoadDataFromPrefs();
    const Json* record = _fsDataStorage.Find(key);
    return record ? *record : Json();
}

void PrefsPersistanceStorage::WriteFsData(std::string_view key, Json value, bool)
{
    const std::scoped_lock lock(_mutex);
    _fsDataStorage.Set(key, std::move(value));
}

bool PrefsPersistanceStorage::SaveRawFsData(const Json& data)
{
    // Refusing an empty set keeps a failed restore from wiping the records in memory.
    if (!data.IsObject() || data.Size() == 0)
        return false;
    const std::scoped_lock lock(_mutex);
    _fsDataStorage = data;
    // Counts as loaded, so that the slot is not read over the new records.
    _isDataLoaded = true;
    return true;
}

void PrefsPersistanceStorage::DeleteAll()
{
    const std::scoped_lock lock(_mutex);
    _fsDataStorage = Json::MakeObject();
    // _hasBeenRead is left alone, so damage found by the next read is backed up but not told to
    // the player again.
    _isDataLoaded = false;
}

void PrefsPersistanceStorage::SaveAll()
{
    Stopwatch stopwatch;
    Json texts;
    {
        // The lock covers only the copying into texts; the slow compression runs without it.
        const std::scoped_lock lock(_mutex);
        for (const auto& [key, record] : _fsDataStorage.Members())
            texts.Set(key, record.Dump());
    }
    // A value that was never set stays null, so an empty record set fails here and cannot
    // overwrite the slot.
    if (texts.IsNull())
        Fail("There are no records to save; the slot keeps its text");
    const std::string document = texts.Dump();
    const double serializationTime = stopwatch.Lap();
    std::string slot = Zip(document);
    KestrovLogger::LogFormat(
        "Player save size: {0} before compression; {1} after; {2} ms compression time, {3} ms serialization time",
        document.size(), slot.size(), stopwatch.Lap(), serializationTime);

    // The flags are captured as shared pointers, so they stay valid without the storage, and this
    // write stays tied to the flag that was current when it was posted.
    MainThread::Post([slot = std::move(slot), isVoid = _areSavesVoid, isRefused = _isWriteRefused] {
        if (*isVoid)
            return;
        Preferences::Instance().SetString(SaveSlotName, slot);
        const bool isWritten = Guarded([] { Preferences::Instance().Save(); });
        // One warning for each run of refusals: refused, refused, written, refused warns at the
        // first and the fourth.
        if (!isWritten && !std::exchange(*isRefused, true))
            GameEventSystem::Post<WarningMessageEvent>("&message.saveFailed&");
        *isRefused = !isWritten;
        // The upload does not depend on the disk: it also runs when the write was refused.
        if (const auto& upload = Ports::Instance().SavePlayerToCloud)
            upload(slot);
    });
}

void PrefsPersistanceStorage::VoidPendingSaves()
{
    // The order matters. Waiting lets running saves post their writes with the current flag,
    // setting it cancels those writes, and the new flag leaves later saves unaffected.
    Workers::WaitUntilIdle();
    *_areSavesVoid = true;
    _areSavesVoid = std::make_shared<bool>(false);
}

std::optional<DamagedSave> PrefsPersistanceStorage::BackUp()
{
    Preferences& preferences = Preferences::Instance();
    const Json* slot = preferences.Find(SaveSlotName);
    // An absent or empty slot is a first start and not damage, so there is nothing to keep.
    if (!slot || slot->IsNull() || *slot == Json(""))
        return std::nullopt;
    // It reaches the disk with the very write that replaces the slot. A value of another kind than text is kept as it is.
    const std::string text = TextOf(*slot);
    const DamagedSave inPreferences{preferences.File().string()};
    bool isInPreferences = false;
    // A backup of 900 characters stays when the damaged slot has 300; one of equal or smaller size
    // is replaced.
    if (const Json* backup = preferences.Find(BackupSlotName); !backup || TextOf(*backup).size() <= text.size())
    {
        preferences.SetValue(BackupSlotName, *slot);
        isInPreferences = true;
    }

    DamagedSave copy = inPreferences;
    if (!Guarded([&] { copy = KeepCopy(text); }))
        return inPreferences;
    // The file of its own is named when there is one. If the folder took none, the preferences are
    // named when they took the text; otherwise the result says that it was not kept.
    return copy.IsKept || !isInPreferences ? copy : inPreferences;
}

void PrefsPersistanceStorage::LoadDataFromPrefs()
{
    // Records written before the first read also count as loaded, or the slot would replace them.
    if (_isDataLoaded || _fsDataStorage.Size() > 0)
        return;
    const std::scoped_lock lock(_mutex);
    // The slot is always written as text. Any other value was put there by something else, and reading it as no save at all
    // would let the next save replace it unseen: it counts as damage, which is logged and backed up.
    if (const Json* slot = Preferences::Instance().Find(SaveSlotName); slot && !slot->IsString())
        KestrovLogger::ErrorFormat("LoadDataFromPrefs: the slot holds a {0} instead of a text", slot->KindName());
    TryGetRawSavedFsData(Preferences::Instance().GetString(SaveSlotName), "Slot1 prefs", _fsDataStorage);
    _isDataLoaded = true;

    std::vector<std::string> lost;
    for (const JsonMember& record : _fsDataStorage.Members())
        if (record.Value.IsNull())
            lost.push_back(record.Key);
    std::optional<DamagedSave> copy;
    // An empty set may also be a first start; BackUp tells the two apart by returning nothing for
    // an empty slot.
    if (_fsDataStorage.Size() == 0 || !lost.empty())
        copy = BackUp();
    if (const auto& setAside = Preferences::Instance().SetAsideCopy(); !copy && setAside)
        copy = DamagedSave{setAside->string()};
    // The lost keys are named only if some record survived: 3 of 8 are listed, but for 8 of 8 the
    // list stays empty, which PlayerManager reads as the loss of the whole save.
    if (copy && lost.size() < _fsDataStorage.Size())
        copy->Lost = std::move(lost);
    // The player hears of it once, from the read at start-up.
    if (!std::exchange(_hasBeenRead, true))
        _damagedCopy = copy;
}

void PrefsPersistanceStorage::TryGetRawSavedFsData(std::string_view rawString, std::string_view messageFooter, Json& rawFsData)
{
    Stopwatch stopwatch;
    const std::string document = Unzip(rawString);
    const double decompressionTime = stopwatch.Lap();
    if (!document.empty())
        ParseDocument(document, rawFsData);
    KestrovLogger::LogFormat(
        "{0} size: {1} before decompression; {2} after; {3} ms decompression time, {4} ms deserialization time", messageFooter,
        rawString.size(), document.size(), decompressionTime, stopwatch.Lap());
}

std::string PrefsPersistanceStorage::Zip(std::string_view text)
{
    try
    {
        return ToBase64(Compress(text, Packing::RawDeflate, 9));
    }
    catch (const Error& error)
    {
        KestrovLogger::Exception("While new gziping", error);
        // The fallback needs no marker of its own, as Unzip knows gzip by its first two bytes.
        return ToBase64(Compress(text, Packing::Gzip, 6));
    }
}

std::string PrefsPersistanceStorage::Unzip(std::string_view text)
{
    // Base64 has no '{', so a compressed save cannot be mistaken for a plain document.
    if (text.empty() || (text.starts_with('{') && Contains(text, "Player")))
        return std::string(text);
    try
    {
        // No raw DEFLATE stream starts like gzip: that first byte would name the reserved block type.
        const std::string bytes = FromBase64(text);
        return Decompress(bytes, bytes.starts_with("\x1F\x8B") ? Packing::Gzip : Packing::RawDeflate, MaxDocumentBytes);
    }
    catch (const Error& error)
    {
        KestrovLogger::Exception("While new ungziping", error);
        // The record set then stays empty, which LoadDataFromPrefs treats as damage if the slot
        // held anything.
        return {};
    }
}
}
