#pragma once

#include "core/KestrovLogger.h"
#include "economy/core/CoreNames.h"
#include "economy/core/persistence/PersistanceService.h"
#include "platform/io/Files.h"
#include "platform/io/Http.h"

namespace Autoryn::Economy
{
/// Gives access to the bytes behind a container's data.
class IRawBinaryDataContainer
{
public:
    virtual ~IRawBinaryDataContainer() = default;

    std::optional<std::string> BinaryData;
};

/// One document with its modification date, from one source. Dates are in UTC, and empty data is none.
/// Containers are held by Ref. Their streams deliver one value on the main thread.
template <class T>
class DataContainer : public virtual Object
{
public:
    virtual Stream<DateTime> GetModifyDateAsync() = 0;
    virtual Stream<Ref<T>> GetDataAsync(ProgressHandler progress = {}) = 0;

    bool ModifyDateLoaded = false;
    bool DataLoaded = false;
    DateTime ModifyDate;
    Ref<T> Data;

protected:
    DateTime KeepDate(DateTime date)
    {
        ModifyDateLoaded = true;
        return ModifyDate = date;
    }

    Ref<T> KeepData(Ref<T> data)
    {
        DataLoaded = true;
        return Data = std::move(data);
    }
};

/// A container that can also answer at once.
template <class T>
class InstantDataContainer : public DataContainer<T>
{
public:
    virtual DateTime GetModifyDate() = 0;
    virtual Ref<T> GetData() = 0;
};

/// The document that the JSON holds, or none when it is null or does not fit.
template <class T>
Ref<T> DeserializeDocument(const Json& json)
{
    const auto document = MakeRef<T>();
    return !json.IsNull() && JsonSerializer::TryDeserialize(json, ValueTypeOf<T>(), document.Get()) ? document : nullptr;
}

/// The copy that is built into the game. Date and data are each loaded once.
template <class T>
class ResourceDataContainer : public InstantDataContainer<T>
{
public:
    explicit ResourceDataContainer(std::string dataKey) : DataKey(std::move(dataKey)) {}

    std::string ModifyDateKey() const { return DataKey + "_modify_date"; }

    DateTime GetModifyDate() override
    {
        if (this->ModifyDateLoaded)
            return this->ModifyDate;
        DateTime date;
        ResourcePersistanceService().TryLoad(ModifyDateKey(), date);
        return this->KeepDate(date.Kind() == DateTimeKind::Local ? date.ToUniversalTime() : date);
    }

    Ref<T> GetData() override
    {
        // Set first, so that a failed load is not tried again.
        if (!std::exchange(this->DataLoaded, true))
            this->Data = Load();
        return this->Data;
    }

    Stream<DateTime> GetModifyDateAsync() override
    {
        return Stream<DateTime>::OnMainThread([self = RefOf(this)] { return self->GetModifyDate(); });
    }

    Stream<Ref<T>> GetDataAsync(ProgressHandler = {}) override
    {
        return Stream<Ref<T>>::OnMainThread([self = RefOf(this)] { return self->GetData(); });
    }

    /// Reads the resource anew.
    virtual Ref<T> Load() const
    {
        return DeserializeDocument<T>(ResourcePersistanceService().PersistanceStorage().ReadFsData(DataKey));
    }

    const std::string DataKey;
};

/// A cache file as it was at one moment. A worker can take it.
struct CacheFileSnapshot
{
    static CacheFileSnapshot Take(const std::filesystem::path& file);

    std::optional<DateTime> WriteTime; // Nothing when there is no file
    std::string Bytes;
    std::string Problem; // Why it could not be read, if so
};

/// The cached copy. A file that is missing, older than the default, or of no use gives way to the default data and date.
template <class T>
class FileDataContainer : public InstantDataContainer<T>, public IRawBinaryDataContainer
{
public:
    FileDataContainer(const std::filesystem::path& dataDirectory, std::string relativePath)
        : RelativePath(std::move(relativePath)), FullPath(dataDirectory / RelativePath)
    {
    }

    DateTime GetModifyDate() override { return TakeDate(CacheFileSnapshot::Take(FullPath)); }
    Ref<T> GetData() override { return TakeData(CacheFileSnapshot::Take(FullPath)); }

    Stream<DateTime> GetModifyDateAsync() override
    {
        return ReadOnWorker().Map([self = RefOf(this)](const CacheFileSnapshot& file) { return self->TakeDate(file); });
    }

    Stream<Ref<T>> GetDataAsync(ProgressHandler = {}) override
    {
        return ReadOnWorker().Map([self = RefOf(this)](const CacheFileSnapshot& file) { return self->TakeData(file); });
    }

    /// Writes BinaryData, or else the data. Throws on failure, leaving the old file whole.
    void Save()
    {
        WriteFileAtomically(FullPath, BinaryData ? *BinaryData : ToByteArray(*this->Data));
        KestrovLogger::LogFormat("File created: {0}", FullPath.string());
    }

    void Clear()
    {
        std::filesystem::remove(FullPath);
        BinaryData.reset();
    }

    const std::string RelativePath;
    const std::filesystem::path FullPath;

protected:
    virtual std::string ToByteArray(const T& data) const = 0;
    virtual Ref<T> FromByteArray(const std::string& bytes) const = 0;
    virtual Ref<T> GetDefaultData() const = 0;
    virtual DateTime GetDefaultModifyDate() const = 0;

private:
    Stream<CacheFileSnapshot> ReadOnWorker() const
    {
        return Stream<CacheFileSnapshot>::OnWorker([file = FullPath] { return CacheFileSnapshot::Take(file); });
    }

    /// The date of a useless file must not count either, or it would keep the server's copy from being downloaded again.
    DateTime TakeDate(const CacheFileSnapshot& file)
    {
        return this->KeepDate(Convert(file) ? *file.WriteTime : GetDefaultModifyDate());
    }

    Ref<T> TakeData(const CacheFileSnapshot& file)
    {
        const Ref<T> cached = Convert(file);
        BinaryData = cached ? std::optional(file.Bytes) : std::nullopt;
        return this->KeepData(cached ? cached : GetDefaultData());
    }

    Ref<T> Convert(const CacheFileSnapshot& file) const
    {
        if (!file.WriteTime || *file.WriteTime < GetDefaultModifyDate())
            return nullptr;
        try
        {
            if (!file.Problem.empty())
                throw Error(file.Problem);
            return FromByteArray(file.Bytes);
        }
        catch (const std::exception& error)
        {
            KestrovLogger::Exception("Unable to read and load data from " + FullPath.string(), error);
            return nullptr;
        }
    }
};

template <class T>
class JsonFileDataContainer final : public FileDataContainer<T>
{
public:
    JsonFileDataContainer(const std::string& relativePath, Ref<InstantDataContainer<T>> defaultContainer)
        : JsonFileDataContainer(DataFolder::Path(), relativePath, std::move(defaultContainer))
    {
    }

    JsonFileDataContainer(const std::filesystem::path& dataDirectory, const std::string& relativePath,
                          Ref<InstantDataContainer<T>> defaultContainer)
        : FileDataContainer<T>(dataDirectory, relativePath + ".json"), DefaultContainer(std::move(defaultContainer))
    {
    }

    const Ref<InstantDataContainer<T>> DefaultContainer;

private:
    std::string ToByteArray(const T& data) const override
    {
        std::string text;
        if (!JsonSerializer::TrySerialize(data, text, false))
            Fail("The data for {} cannot be written", this->FullPath.string());
        return text;
    }

    Ref<T> FromByteArray(const std::string& bytes) const override { return DeserializeDocument<T>(Json::Parse(bytes)); }
    Ref<T> GetDefaultData() const override { return DefaultContainer->GetData(); }
    DateTime GetDefaultModifyDate() const override { return DefaultContainer->GetModifyDate(); }
};

/// The "Last-Modified" of a response; the earliest date, with the failure logged, when it has none.
DateTime ModifyDateOf(const HttpResponse& response, const std::string& url);

/// The server's copy, fetched again on every call. A failed request is the stream's error and changes nothing.
template <class T>
class RemoteDataContainer : public DataContainer<T>
{
public:
    explicit RemoteDataContainer(std::string url) : URL(std::move(url)) {}

    Stream<DateTime> GetModifyDateAsync() override
    {
        return Http::Head(URL).Map(
            [self = RefOf(this)](const HttpResponse& response) { return self->KeepDate(ModifyDateOf(response, self->URL)); });
    }

    Stream<Ref<T>> GetDataAsync(ProgressHandler progress = {}) override
    {
        return Http::Get(URL, std::move(progress)).Map([self = RefOf(this)](const HttpResponse& response) {
            KestrovLogger::Log("RemoteDataContainer data loaded ");
            return self->KeepData(self->FromWWW(response));
        });
    }

    virtual Ref<T> FromWWW(const HttpResponse& response) = 0;

    const std::string URL;
};

template <class T>
class RemoteJsonDataContainer final : public RemoteDataContainer<T>, public IRawBinaryDataContainer
{
public:
    using RemoteDataContainer<T>::RemoteDataContainer;

    Ref<T> FromWWW(const HttpResponse& response) override
    {
        BinaryData = response.Body;
        return DeserializeDocument<T>(Json::Parse(response.Body, this->URL));
    }
};

/// Another remote container's data, converted.
template <class T, class U>
class RemoteDataWrapperContainer final : public RemoteDataContainer<T>
{
public:
    RemoteDataWrapperContainer(Ref<RemoteDataContainer<U>> innerContainer, std::function<Ref<T>(const Ref<U>&)> conversion)
        : RemoteDataContainer<T>(innerContainer->URL), _innerContainer(innerContainer), _conversion(std::move(conversion))
    {
    }

    Ref<T> FromWWW(const HttpResponse& response) override { return _conversion(_innerContainer->FromWWW(response)); }

private:
    Ref<RemoteDataContainer<U>> _innerContainer;
    std::function<Ref<T>(const Ref<U>&)> _conversion;
};

class TextFileDataContainer final : public FileDataContainer<std::string>
{
public:
    using Default = Ref<InstantDataContainer<std::string>>;

    /// Without a default container, the default is the empty text.
    explicit TextFileDataContainer(const std::string& relativePath, Default defaultContainer = nullptr);
    TextFileDataContainer(const std::filesystem::path& dataDirectory, const std::string& relativePath, Default defaultContainer);

    const Default DefaultContainer;

private:
    std::string ToByteArray(const std::string& data) const override { return data; }
    Ref<std::string> FromByteArray(const std::string& bytes) const override { return MakeRef<std::string>(bytes); }
    Ref<std::string> GetDefaultData() const override;
    DateTime GetDefaultModifyDate() const override;
};
}
