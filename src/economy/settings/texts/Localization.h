#pragma once

#include "economy/settings/LanguageCode.h"
#include "platform/base/Event.h"
#include "platform/base/OrderedMap.h"

namespace Autoryn::Economy
{
class GameSettings;
class Language;
template <class T>
class JsonFileDataContainer;
template <class T>
class ResourceDataContainer;

using LanguageList = std::vector<Ref<Language>>;
using LanguageMap = OrderedMap<LanguageCode, Ref<Language>>;

/// Something that shows a text and can render it again in the current language.
class ILocalizedComponent : public virtual Object
{
public:
    virtual void Localize() = 0;
};

/// Owns the languages and follows the locale of the current settings. To resolve a text, see TextParameters.
class Localization : public virtual Object
{
public:
    using Phrase = OrderedMap<std::string, std::string>;

    /// The column of the translation sheet that holds the text key.
    static constexpr char KeyName[] = "KEY";

    // What a downloaded sheet may hold. The game's own texts are about a thousand keys, none longer than 300 bytes.
    static constexpr size_t MaxSheetBytes = 4 << 20;
    static constexpr size_t MaxSheetRows = 10'000;
    static constexpr size_t MaxTextBytes = 1'024;

    static Localization& Instance();

    static const Ref<ResourceDataContainer<LanguageList>>& LanguagesDefaultContainer();
    static const Ref<ResourceDataContainer<LanguageMap>>& DeltaLanguagesDefaultContainer();
    static const Ref<JsonFileDataContainer<LanguageMap>>& DeltaLanguagesContainer();

    /// Empty until settings have been loaded; texts are in English until then.
    const Ref<Language>& GetLanguage() const { return _language; }
    /// The current language's name.
    std::string Lang() const;

    /// The text in the current language, else in English, else the default, else the key.
    std::string GetLangText(std::string_view key, std::optional<std::string> defaultValue = {}) const;
    /// The same for a random one of the keys "KEY_...".
    std::string GetRandomText(std::string_view key, std::optional<std::string> defaultValue = {}) const;
    int GetStartWithKeyCount(std::string_view prefix) const;

    /// The names, in the order of LanguageCode.
    std::vector<std::string> GetAvailableLangs() const;
    Ref<Language> GetLanguageByName(std::string_view name) const;
    Ref<Language> GetLanguageByCode(LanguageCode code) const;
    /// Does nothing when a language with that code exists.
    void AddAvailableLanguage(const Ref<Language>& language);
    void SaveLanguages() const;

    /// None stands for the first available language.
    void SetLanguage(const Ref<Language>& language);
    void SetLanguage(LanguageCode code);
    void SetLanguage(std::string_view languageName);

    void RegisterComponent(WeakRef<ILocalizedComponent> component);
    /// Safe while the game shuts down: it never brings the singleton back.
    static void UnregisterComponent(const ILocalizedComponent* component);
    void UpdateComponents();

    /// The texts of a translation sheet; with `useSavedData`, only those that differ from the built-in ones.
    /// Throws when the text is not an array of objects of strings, or the sheet is refused (see CheckDelta).
    static Ref<LanguageMap> ParseDeltaFromJson(std::string_view json, bool useSavedData);
    static std::vector<Phrase> GetPhrasesFromJson(std::string_view json);
    static LanguageMap ArrayToDictionary(const LanguageList& languages);
    /// Downloaded texts are outside input. Throws, naming the key, unless the delta has no more texts than a sheet may
    /// hold, each within its bytes, with no rich-text tags but those of the game's own texts, and with every key that it
    /// names between ampersands leading to a text, never back to itself.
    void CheckDelta(const LanguageMap& delta) const;
    /// Adds or replaces texts and renders every component again. None does nothing.
    void ApplyDelta(const Ref<LanguageMap>& delta);

private:
    void Initialize();
    void PlayerManagerOnSettingsLoaded(const Ref<GameSettings>& gameSettings, const Ref<GameSettings>& oldSettings);
    /// Those of the current language and English that exist, in that order.
    LanguageList LookupOrder() const;

    Ref<LanguageList> _availableLanguages;
    Ref<Language> _language;
    std::unordered_map<const ILocalizedComponent*, WeakRef<ILocalizedComponent>> _activeLocalizedComponents;
    Connection _settingsLoaded;
    Connection _localeChanged;
};
}
