#pragma once

#include "economy/core/persistence/JsonSerializer.h"
#include "economy/core/persistence/PersistanceStorage.h"

namespace Autoryn::Economy
{
class IEntity;

/// Turns entities and values into the records of a storage and back. An entity is two records: its class under id + TypeKey
/// and its data under id + JsonKey. Failures have been logged when an operation answers false or nothing.
class PersistanceService : public virtual Object
{
public:
    explicit PersistanceService(Ref<IPersistanceStorage> storage) : _storage(std::move(storage)) {}

    std::string TypeKey() const { return "_Type" + SaveSuffix; }
    std::string JsonKey() const { return "_Json" + SaveSuffix; }
    IPersistanceStorage& PersistanceStorage() const { return *_storage; }

    /// Writes both records or neither.
    bool Save(const Ref<IEntity>& entity);
    Ref<IEntity> Load(const std::string& entityId) const;
    bool TryLoad(const std::string& entityId, Ref<IEntity>& entity) const;
    /// Null when the record is absent or names no class.
    const TypeInfo* LoadEntityType(const std::string& entityId) const;
    /// Null when it is absent.
    Json LoadRawFsDataByEntityId(const std::string& entityId) const { return ReadRecord(entityId + JsonKey()); }

    template <class T>
    bool Save(std::string_view key, const T& value, bool pretty = false)
    {
        Json record;
        const bool succeeded = JsonSerializer::TrySerialize(value, record);
        if (succeeded)
            _storage->WriteFsData(key, std::move(record), pretty);
        return succeeded;
    }

    /// A default value when the record cannot be read.
    template <class T>
    T Load(std::string_view key) const
    {
        T value{};
        JsonSerializer::TryDeserialize(ReadRecord(key), value);
        return value;
    }

    /// False, leaving the value as it was, when the record is absent, null or unreadable, or reads as no object.
    template <class T>
    bool TryLoad(std::string_view key, T& value) const
    {
        const Json record = ReadRecord(key);
        T read{};
        if (record.IsNull() || !JsonSerializer::TryDeserialize(record, read))
            return false;
        if constexpr (ObjectPointer<T>)
            if (!read)
                return false;
        value = std::move(read);
        return true;
    }

    bool SaveRawFsData(const Json& data) { return _storage->SaveRawFsData(data); }
    void DeleteAll() { _storage->DeleteAll(); }
    void CommitChanges() { _storage->SaveAll(); }

    std::string SaveSuffix;

private:
    Json ReadRecord(std::string_view key) const { return _storage->HasString(key) ? _storage->ReadFsData(key) : Json(); }

    Ref<IPersistanceStorage> _storage;
};

/// The service over the built-in files of json_data/.
PersistanceService& ResourcePersistanceService();
}
