#pragma once

#include "platform/serial/Json.h"

#include <filesystem>
#include <optional>

namespace Autoryn
{
/// The key-value store that outlives the process: one flat JSON object in one file. Main thread only.
/// Reading a key that is absent or holds another kind of value gives the fallback.
class Preferences
{
public:
    /// The store in "prefs.json" of the data folder.
    static Preferences& Instance();

    /// A file that is not a JSON object is set aside as "NAME.damaged", or "NAME.damaged.2" and so on when that is taken, unless
    /// one of those holds the same already. One
    /// that cannot be read at all throws, so that it is never replaced unseen. Drafts that an interrupted write left beside the
    /// file are removed first.
    explicit Preferences(std::filesystem::path file);

    const std::filesystem::path& File() const { return _file; }
    /// Where the file was set aside, when it was damaged.
    const std::optional<std::filesystem::path>& SetAsideCopy() const { return _setAsideCopy; }

    bool HasKey(std::string_view key) const { return _values.Has(key); }
    /// The value as it is stored, of whatever kind; null when absent.
    const Json* Find(std::string_view key) const { return _values.Find(key); }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;

    void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetValue(std::string_view key, Json value) { Set(key, std::move(value)); }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the changes, if any, to disk. Throws when that fails; the file is then as it was.
    void Save();

private:
    void Set(std::string_view key, Json value);

    std::filesystem::path _file;
    std::optional<std::filesystem::path> _setAsideCopy;
    Json _values = Json::MakeObject();
    bool _isChanged = false;
};
}
