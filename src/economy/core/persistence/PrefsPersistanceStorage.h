#pragma once

#include "economy/core/persistence/PersistanceStorage.h"

#include <mutex>

namespace Autoryn::Economy
{
/// The saved game: all records in one preference, as Base64 of raw DEFLATE of a JSON object of their texts.
/// The slot is read on first access, unless records were written before that, and changes only through SaveAll.
class PrefsPersistanceStorage final : public IPersistanceStorage
{
public:
    static constexpr char SaveSlotName[] = "Slot1";
    static constexpr char BackupSlotName[] = "Slot1_backup";
    static constexpr size_t MaxDocumentBytes = 64 << 20;
    /// Damaged slots are also kept in files of their own, as "backups/Slot1-DATE.txt" in the data folder, at most this many.
    static constexpr size_t MaxKeptCopies = 5;

    bool HasString(std::string_view key) override;
    /// Null for an absent key.
    Json ReadFsData(std::string_view key) override;
    void WriteFsData(std::string_view key, Json value, bool pretty) override;
    bool SaveRawFsData(const Json& data) override;
    /// Drops the records in memory; the slot is untouched, and is read again on the next access.
    void DeleteAll() override;
    /// Meant for a worker. It encodes the records, then posts the preference write and the cloud upload to the main thread.
    void SaveAll() override;
    void VoidPendingSaves() override;
    /// The player hears of the first write that the disk refuses, not of those made again until one is written.
    bool IsWriteRefused() const override { return *_isWriteRefused; }
    /// The copy in the preferences is never replaced by a shorter one, and a dated file is never overwritten: a second
    /// damage cannot push out the copy that held the game.
    std::optional<DamagedSave> BackUp() override;
    std::optional<DamagedSave> TakeDamagedCopy() override { return std::exchange(_damagedCopy, std::nullopt); }

    /// Decodes a saved text into a record set, logging what is wrong with it. A text that holds nothing leaves `rawFsData` as it
    /// is.
    static void TryGetRawSavedFsData(std::string_view rawString, std::string_view messageFooter, Json& rawFsData);
    static std::string Zip(std::string_view text);
    /// Also reads a whole gzip stream and a plain document. Empty, with the error logged, for anything else.
    static std::string Unzip(std::string_view text);

private:
    void LoadDataFromPrefs();

    std::mutex _mutex; // A cloud restore may replace the records while the worker reads them
    Json _fsDataStorage = Json::MakeObject();
    bool _isDataLoaded = false;
    bool _hasBeenRead = false;
    std::optional<DamagedSave> _damagedCopy;
    std::shared_ptr<bool> _areSavesVoid = std::make_shared<bool>(false);   // Shared with the writes that have been posted
    std::shared_ptr<bool> _isWriteRefused = std::make_shared<bool>(false); // Set by those writes, on the main thread
};
}
