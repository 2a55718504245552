/*
 * Supplies the parts of the data containers that do not depend on the document type: taking a
 * snapshot of a cache file, dating a server response, and text files with an optional default.
 */
#include "economy/core/persistence/DataContainers.h"

namespace Autoryn::Economy
{
CacheFileSnapshot CacheFileSnapshot::Take(const std::filesystem::path& file)
{
    // The time is read before the bytes, so a file replaced in between cannot lend its newer date
    // to older bytes.
    CacheFileSnapshot snapshot{LastWriteTime(file)};
    try
    {
        if (snapshot.WriteTime)
            snapshot.Bytes = ReadFile(file);
    }
    catch (const Error& error)
    {
        // Kept as text so that a read error can travel with the snapshot;
        // FileDataContainer::Convert throws it again and logs it.
        snapshot.Problem = error.what();
    }
    return snapshot;
}

DateTime ModifyDateOf(const HttpResponse& response, const std::string& url)
{
    const std::string header = response.Header("Last-Modified").value_or("");
    KestrovLogger::Log("RemoteDataContainer modify date " + header);
    if (const std::optional<DateTime> date = DateTime::FromHttpDate(header))
        return date->ToUniversalTime();
    KestrovLogger::Exception("Exception when parse ModifyDate at RemoteDataContainer [" + url + "]",
                             Error("\"" + header + "\" is not a date"));
    return DateTime::MinValue();
}

TextFileDataContainer::TextFileDataContainer(const std::string& relativePath, Default defaultContainer)
    : TextFileDataContainer(DataFolder::Path(), relativePath, std::move(defaultContainer))
{
}

// Adds the extension itself: "notes" is stored as "notes.txt".
TextFileDataContainer::TextFileDataContainer(const std::filesystem::path& dataDirectory, const std::string& relativePath,
                                             Default defaultContainer)
    : FileDataContainer(dataDirectory, relativePath + ".txt"), DefaultContainer(std::move(defaultContainer))
{
}

Ref<std::string> TextFileDataContainer::GetDefaultData() const
{
    return DefaultContainer ? DefaultContainer->GetData() : MakeRef<std::string>();
}

DateTime TextFileDataContainer::GetDefaultModifyDate() const
{
    // With MinValue as the default date, no cached file is rejected as too old.
    return DefaultContainer ? DefaultContainer->GetModifyDate() : DateTime::MinValue();
}
}
