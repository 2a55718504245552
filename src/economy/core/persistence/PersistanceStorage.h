#pragma once

#include "platform/base/Ref.h"
#include "platform/serial/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace Autoryn::Economy
{
/// Where a save that did not load whole has been kept, and what of it was lost.
struct DamagedSave
{
    std::string Where;             // The file that holds the copy; when it is not kept, where the copies kept before are
    bool IsKept = true;            // False when it holds less than every copy kept before, which stay instead
    std::vector<std::string> Lost; // The records that could not be read, when the others could
};

/// JSON records by key.
class IPersistanceStorage : public virtual Object
{
public:
    virtual bool HasString(std::string_view key) = 0;
    virtual Json ReadFsData(std::string_view key) = 0;
    virtual void WriteFsData(std::string_view key, Json value, bool pretty) = 0;
    /// An object with at least one member becomes the whole record set.
    virtual bool SaveRawFsData(const Json& data) = 0;
    virtual void DeleteAll() = 0;
    virtual void SaveAll() = 0;
    /// Keeps every SaveAll that is under way from reaching its destination.
    virtual void VoidPendingSaves() {}
    /// Whether the destination refused the last write of a SaveAll that reached it, which the player has been told of. The
    /// write is done on the main thread before a worker that called SaveAll hands back its result.
    virtual bool IsWriteRefused() const { return false; }

    /// Keeps a copy of what is stored, because the next save is about to replace something that did not load whole.
    /// Says where the copy is, when it is kept where a player can find it.
    virtual std::optional<DamagedSave> BackUp() { return std::nullopt; }
    /// The damaged save that reading found. It is told once; nothing when the read found no damage.
    virtual std::optional<DamagedSave> TakeDamagedCopy() { return std::nullopt; }
};

class MemoryPersistanceStorage final : public IPersistanceStorage
{
public:
    bool HasString(std::string_view key) override { return _fsDataStorage.Has(key); }
    /// Throws for an absent key.
    Json ReadFsData(std::string_view key) override { return _fsDataStorage[key]; }
    void WriteFsData(std::string_view key, Json value, bool) override { _fsDataStorage.Set(key, std::move(value)); }
    /// Always answers false: nothing has been stored for good.
    bool SaveRawFsData(const Json& data) override;
    void DeleteAll() override { _fsDataStorage = Json::MakeObject(); }
    void SaveAll() override {}

    const Json& Records() const { return _fsDataStorage; }

private:
    Json _fsDataStorage = Json::MakeObject();
};

/// The built-in files under json_data/. Single writes are ignored; the operations on the whole set throw.
class ResourcePersistanceStorage final : public IPersistanceStorage
{
public:
    static constexpr char KeyPrefix[] = "json_data/";
    static constexpr char KeySuffix[] = ".json";

    static std::string BuildKey(std::string_view key);

    bool HasString(std::string_view key) override;
    /// Throws for a missing resource.
    Json ReadFsData(std::string_view key) override;
    void WriteFsData(std::string_view, Json, bool) override {}
    bool SaveRawFsData(const Json& data) override;
    void DeleteAll() override;
    void SaveAll() override;
};
}
