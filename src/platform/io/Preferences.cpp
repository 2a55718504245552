/*
 * Holds settings in memory as a JSON object that the constructor loads and Save writes back.
 * Setters and deletions touch only that object and raise `_isChanged`, so whatever is not saved
 * before the store goes away is lost. Text that does not parse is moved out of the way first, and
 * the store then starts empty.
 */
#include "platform/io/Preferences.h"

#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/io/Files.h"

namespace Autoryn
{
namespace
{
Global<std::optional<Preferences>> instance;

/// The copy set aside before that holds just this text, if any.
std::filesystem::path SameCopy(const std::filesystem::path& file, const std::string& text)
{
    const std::string stem = file.filename().string() + ".damaged";
    std::error_code missing;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception. Sizes are compared first, so only copies of equal length are read.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(file.parent_path(), missing))
        if (entry.path().filename().string().starts_with(stem) && entry.is_regular_file() && entry.file_size() == text.size() &&
            ReadFile(entry.path()) == text)
            return entry.path();
    return {};
}

/// "NAME.damaged", or the first "NAME.damaged.N" that is free, so that a file set aside never replaces one set aside before.
std::filesystem::path FreeCopyName(const std::filesystem::path& file)
{
    const std::string stem = file.string() + ".damaged";
    std::filesystem::path copy = stem;
    // Numbers start at 2: "prefs.json.damaged", then "prefs.json.damaged.2".
    for (int number = 2; std::filesystem::exists(copy); ++number)
        copy = stem + "." + std::to_string(number);
    return copy;
}
}

Preferences& Preferences::Instance()
{
    if (!*instance)
        instance->emplace(DataFolder::Path() / "prefs.json");
    return **instance;
}

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file))
{
    RemoveDrafts(_file);
    if (!std::filesystem::exists(_file))
        return;
    const std::string text = ReadFile(_file);
    try
    {
        // A parse error leaves before the assignment, so `_values` stays the empty object.
        _values = Json::Parse(text).Members();
    }
    catch (const JsonError& error)
    {
        std::filesystem::path copy = SameCopy(_file, text);
        // Damage already kept in a copy only needs the file removed, so the same text does not
        // pile up. Either way `copy` ends up naming the surviving copy.
        if (copy.empty())
            std::filesystem::rename(_file, copy = FreeCopyName(_file));
        else
            std::filesystem::remove(_file);
        _setAsideCopy = copy;
        Log::Error("The preferences are damaged and were moved to {}: {}", copy.string(), error.what());
    }
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const
{
    const Json* value = _values.Find(key);
    return value && value->IsString() ? value->AsString() : std::string(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) const
{
    const Json* value = _values.Find(key);
    // The range is checked before narrowing: a stored 3000000000 gives the fallback, not a wrapped
    // number.
    return value && value->IsInteger() && std::in_range<int>(value->AsLong()) ? value->AsInt() : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const
{
    const Json* value = _values.Find(key);
    return value && value->IsNumber() ? value->AsFloat() : fallback;
}

void Preferences::DeleteKey(std::string_view key)
{
    // Or-ing keeps an earlier unsaved change flagged when this key was absent.
    _isChanged |= _values.Remove(key);
}

void Preferences::DeleteAll()
{
    _values = Json::MakeObject();
    _isChanged = true;
}

void Preferences::Save()
{
    if (_isChanged)
        WriteFileAtomically(_file, _values.Dump(true) + '\n');
    // Reached only when the write did not throw, so after a failure the next Save tries again.
    _isChanged = false;
}

void Preferences::Set(std::string_view key, Json value)
{
    _values.Set(key, std::move(value));
    _isChanged = true;
}
}
