/*
 * Implements raw replacement for the in-memory storage and read-only access for the built-in
 * resources.
 */
#include "economy/core/persistence/PersistanceStorage.h"

#include "platform/base/Error.h"
#include "platform/scene/Resources.h"

namespace Autoryn::Economy
{
bool MemoryPersistanceStorage::SaveRawFsData(const Json& data)
{
    // Replaces all records rather than merging them; an empty object or another kind of value
    // leaves them untouched.
    if (data.IsObject() && data.Size() > 0)
        _fsDataStorage = data;
    return false;
}

std::string ResourcePersistanceStorage::BuildKey(std::string_view key)
{
    // The key "config" becomes "json_data/config.json".
    return fmt::format("{}{}{}", KeyPrefix, key, KeySuffix);
}

bool ResourcePersistanceStorage::HasString(std::string_view key)
{
    return Resources::FindFile(BuildKey(key)).has_value();
}

Json ResourcePersistanceStorage::ReadFsData(std::string_view key)
{
    const std::string file = BuildKey(key);
    const std::optional<std::string> text = Resources::ReadFile(file);
    // PersistanceService asks HasString first, so this concerns callers that read the storage
    // directly.
    if (!text)
        Fail("There is no resource {}", file);
    return Json::ParseContent(*text, file);
}

bool ResourcePersistanceStorage::SaveRawFsData(const Json&)
{
    Fail("The built-in resources cannot be replaced");
}

void ResourcePersistanceStorage::DeleteAll()
{
    Fail("The built-in resources cannot be deleted");
}

void ResourcePersistanceStorage::SaveAll()
{
    // A Save through ResourcePersistanceService can answer true, as single writes are ignored, but
    // CommitChanges ends here and throws.
    Fail("The built-in resources cannot be saved");
}
}
