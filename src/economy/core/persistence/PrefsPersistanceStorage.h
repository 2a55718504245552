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
    void BackUp() override;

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
    std::shared_ptr<bool> _areSavesVoid = std::make_shared<bool>(false); // Shared with the writes that have been posted
};
}
