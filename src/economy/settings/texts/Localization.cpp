/*
 * Finds texts in the current language, then in English, and merges translation deltas into the
 * languages in use. On first use the singleton loads the built-in languages, takes the locale from
 * the settings and merges the stored delta. A downloaded sheet is parsed and checked by
 * ParseDeltaFromJson and takes effect once its result is passed to ApplyDelta. ApplyDelta doesn't
 * call CheckDelta, so a delta from elsewhere has to be checked first. A change of language or a
 * merged delta renders the registered components again.
 */
#include "economy/settings/texts/Localization.h"

#include "economy/core/persistence/KeysHolder.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/texts/LanguageContainers.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy
{
namespace
{
// Members are initialized in the order of their declaration, and Delta is built from DefaultDelta,
// so DefaultDelta must stay above it.
struct Containers
{
    Ref<ResourceDataContainer<LanguageList>> Languages = MakeRef<BuiltInLanguagesContainer>();
    Ref<ResourceDataContainer<LanguageMap>> DefaultDelta =
        MakeRef<ResourceDataContainer<LanguageMap>>(KeysHolder::LanguagesDeltaKey);
    Ref<JsonFileDataContainer<LanguageMap>> Delta =
        MakeRef<JsonFileDataContainer<LanguageMap>>(KeysHolder::LanguagesDeltaKey, DefaultDelta);
};

Global<Containers> containers;
Global<Ref<Localization>> instance;

/// The rich-text tags of a text, lower-cased, as in "<b>" or "<sprite=\"itemtype\" name=\"money\">".
std::vector<std::string> TagsOf(std::string_view text)
{
    std::vector<std::string> tags;
    // A "<" counts only if a ">" comes before the next "<". In "a < b <B>" the first one is passed
    // over and the result is "<b>" alone.
    for (size_t open = text.find('<'); open != text.npos; open = text.find('<', open + 1))
        if (const size_t end = text.find_first_of("<>", open + 1); end != text.npos && text[end] == '>')
            tags.push_back(ToLower(text.substr(open, end - open + 1)));
    return tags;
}

/// The keys that a text names between ampersands, read as the resolver reads them.
std::vector<std::string> KeysNamedBy(std::string_view text)
{
    std::vector<std::string> keys;
    std::string key;
    bool isInKey = false;
    // Each unescaped ampersand flips isInKey, and the one that closes a key stores it and empties
    // the buffer. "&A& or &B&" gives "A" and "B"; a key that is never closed is not returned.
    for (size_t i = 0; i < text.size(); ++i)
    {
        // The character after the skip symbol is passed over as well, so an escaped ampersand
        // neither opens nor closes a key.
        if (text[i] == LocalizationHelper::SKIP_SYMBOL)
            ++i;
        else if (text[i] != LocalizationHelper::SPECIFIC_SYMBOL)
            key += isInKey ? std::string_view(&text[i], 1) : "";
        else if (std::exchange(isInKey, !isInKey))
            keys.push_back(std::exchange(key, {}));
    }
    return keys;
}

/// The texts of one language with a delta over them, and English behind both, as the resolver finds them.
class MergedTexts
{
public:
    MergedTexts(const Localization& localization, const LanguageMap& delta, LanguageCode code)
    {
        // The delta goes before the current texts of the same language, so lookups give what they
        // would after a merge, though nothing has been merged yet. For English the same layers are
        // added twice, which doesn't change what is found.
        for (const LanguageCode layer : {code, LanguageCode::EN})
        {
            if (const Ref<Language>* changes = delta.TryGet(layer); changes && *changes)
                _layers.push_back(*changes);
            if (const Ref<Language> current = localization.GetLanguageByCode(layer))
                _layers.push_back(current);
        }
    }

    const std::string* Find(const std::string& key) const
    {
        for (const Ref<Language>& layer : _layers)
            if (const std::string* text = layer->FindText(key))
                return text;
        return nullptr;
    }

    /// Throws when a key named from the text leads nowhere or back to a key on the way.
    void Follow(const std::string& key, std::vector<std::string>& path) const
    {
        // The path holds just the keys still being followed. If "A" names "B" and "B" names "A",
        // the path is A, B when "A" comes up again, and this throws. It is also what ends the
        // recursion on a cycle.
        if (std::ranges::find(path, key) != path.end())
            Fail("the keys \"{}\" and \"{}\" name each other", Join(path, "\", \""), key);
        const std::string* text = Find(key);
        if (!text)
            Fail("it names \"{}\", which has no text", key);
        // A key gets in here only after everything it names has been followed without an error, so
        // texts that share keys don't repeat the walk.
        if (_followed.contains(key))
            return;
        path.push_back(key);
        for (const std::string& named : KeysNamedBy(*text))
            Follow(named, path);
        // Taken off again so that two branches may share a key: "A" may name "B" and "C" which
        // both name "D".
        path.pop_back();
        _followed.insert(key);
    }

private:
    LanguageList _layers;
    mutable std::unordered_set<std::string> _followed;
};
}

Localization& Localization::Instance()
{
    // The new object is stored before Initialize runs, so a call to Instance() during
    // initialization gets that object instead of creating another.
    if (!*instance)
    {
        *instance = MakeRef<Localization>();
        (*instance)->Initialize();
    }
    return **instance;
}

const Ref<ResourceDataContainer<LanguageList>>& Localization::LanguagesDefaultContainer()
{
    return containers->Languages;
}

const Ref<ResourceDataContainer<LanguageMap>>& Localization::DeltaLanguagesDefaultContainer()
{
    return containers->DefaultDelta;
}

const Ref<JsonFileDataContainer<LanguageMap>>& Localization::DeltaLanguagesContainer()
{
    return containers->Delta;
}

void Localization::Initialize()
{
    _availableLanguages = LanguagesDefaultContainer()->GetData();
    // The other methods dereference the list without a check, so it must never stay null.
    if (!_availableLanguages)
        _availableLanguages = MakeRef<LanguageList>();

    _settingsLoaded = PlayerManager::SettingsLoaded().Connect(this, &Localization::PlayerManagerOnSettingsLoaded);
    // The settings may have been loaded before this singleton existed, so the handler is called by
    // hand for them. The null old settings make it connect to their locale event.
    if (PlayerManager::Settings())
        PlayerManagerOnSettingsLoaded(PlayerManager::Settings(), nullptr);

    DeltaLanguagesContainer()->GetModifyDate();
    Ref<LanguageMap> stored = DeltaLanguagesContainer()->GetData();
    try
    {
        // The check looks keys up in the available languages, so it has to run after they are
        // loaded. It also has to run before ApplyDelta, which changes those languages in place.
        if (stored)
            CheckDelta(*stored);
    }
    catch (const std::exception& error)
    {
        // Kept by an earlier version, which took any sheet.
        Log::Warning("The stored translations are dropped: {}", error.what());
        DeltaLanguagesContainer()->Clear();
        stored = nullptr;
    }
    ApplyDelta(stored);
}

void Localization::PlayerManagerOnSettingsLoaded(const Ref<GameSettings>& gameSettings, const Ref<GameSettings>& oldSettings)
{
    SetLanguage(gameSettings->Locale());
    // When the same settings object is announced again, the connection made earlier still serves.
    if (gameSettings != oldSettings)
        _localeChanged = gameSettings->LocaleChanged.Connect(this, [this](LanguageCode code) { SetLanguage(code); });
}

LanguageList Localization::LookupOrder() const
{
    // Before settings are loaded the current language is null and only English remains. When
    // English is current it is listed twice, so a missing key is merely looked up twice.
    LanguageList order = {_language, GetLanguageByCode(LanguageCode::EN)};
    std::erase(order, nullptr);
    return order;
}

std::string Localization::Lang() const
{
    return _language ? _language->Name : "";
}

std::string Localization::GetLangText(std::string_view key, std::optional<std::string> defaultValue) const
{
    // An empty text counts as found, so it hides the English one.
    for (const Ref<Language>& language : LookupOrder())
        if (const std::string* text = language->FindText(key))
            return *text;
    return defaultValue.value_or(std::string(key));
}

std::string Localization::GetRandomText(std::string_view key, std::optional<std::string> defaultValue) const
{
    // Languages are not mixed: a single variant in the current language is enough to keep the
    // English ones from being picked.
    for (const Ref<Language>& language : LookupOrder())
        if (const auto text = language->GetRandomText(key))
            return *text;
    return defaultValue.value_or(std::string(key));
}

int Localization::GetStartWithKeyCount(std::string_view prefix) const
{
    // This is the count of the first language that has such keys, not a sum: 2 in the current
    // language and 5 in English give 2.
    for (const Ref<Language>& language : LookupOrder())
        if (const int count = language->GetStartWithKeyCount(prefix); count > 0)
            return count;
    return 0;
}

std::vector<std::string> Localization::GetAvailableLangs() const
{
    std::vector<std::string> names;
    for (const Ref<Language>& language : *_availableLanguages)
        names.push_back(language->Name);
    return names;
}

Ref<Language> Localization::GetLanguageByName(std::string_view name) const
{
    const auto found = std::ranges::find_if(*_availableLanguages, [&](const auto& language) { return language->Name == name; });
    return found == _availableLanguages->end() ? nullptr : *found;
}

Ref<Language> Localization::GetLanguageByCode(LanguageCode code) const
{
    const auto found = std::ranges::find_if(*_availableLanguages, [&](const auto& language) { return language->Code == code; });
    return found == _availableLanguages->end() ? nullptr : *found;
}

void Localization::AddAvailableLanguage(const Ref<Language>& language)
{
    if (!GetLanguageByCode(language->Code))
        _availableLanguages->push_back(language);
}

void Localization::SaveLanguages() const
{
    ResourcePersistanceService().Save(KeysHolder::LanguagesKey, *_availableLanguages, true);
}

void Localization::SetLanguage(const Ref<Language>& language)
{
    if (language == _language)
        return;
    // Null, as the overloads below pass for an unknown code or name, becomes the first available
    // language, and stays null only if there is none. The comparison above sees the argument
    // before this replacement, so null renders the components again even when the first language
    // is already current.
    _language = language || _availableLanguages->empty() ? language : _availableLanguages->front();
    UpdateComponents();
}

void Localization::SetLanguage(LanguageCode code)
{
    SetLanguage(GetLanguageByCode(code));
}

void Localization::SetLanguage(std::string_view languageName)
{
    SetLanguage(GetLanguageByName(languageName));
}

void Localization::RegisterComponent(WeakRef<ILocalizedComponent> component)
{
    // Assigned rather than inserted, so that a new component at the address of a dead one replaces
    // the expired link.
    _activeLocalizedComponents[component.Get()] = component;
}

void Localization::UnregisterComponent(const ILocalizedComponent* component)
{
    if (const Ref<Localization>* localization = instance.IfCreated(); localization && *localization)
        (*localization)->_activeLocalizedComponents.erase(component);
}

void Localization::UpdateComponents()
{
    std::erase_if(_activeLocalizedComponents, [](const auto& entry) { return !entry.second; });
    // Localize may register or unregister components, which would upset a loop over the map
    // itself. The copy keeps the loop valid, and the lookup in the live map skips components
    // unregistered during the pass. Those registered during it are not rendered here.
    const auto snapshot = _activeLocalizedComponents;
    for (const auto& [address, link] : snapshot)
        if (const auto component = link.Lock(); component && _activeLocalizedComponents.contains(address))
            component->Localize();
}

std::vector<Localization::Phrase> Localization::GetPhrasesFromJson(std::string_view json)
{
    std::vector<Phrase> phrases;
    if (!JsonSerializer::TryDeserializeText(Replace(json, "\\n", "\n"), phrases))
        Fail("The translation sheet is not an array of objects of strings");
    return phrases;
}

Ref<LanguageMap> Localization::ParseDeltaFromJson(std::string_view json, bool useSavedData)
{
    // Checked before parsing, so an oversized sheet costs no parsing work. The limit is 4 ×
    // 1,048,576 = 4,194,304 bytes, and a sheet of exactly that size passes.
    if (json.size() > MaxSheetBytes)
        Fail("The translation sheet has {} bytes, more than the {} it may have", json.size(), MaxSheetBytes);
    const std::vector<Phrase> phrases = GetPhrasesFromJson(json);
    if (phrases.size() > MaxSheetRows)
        Fail("The translation sheet has {} rows, more than the {} it may have", phrases.size(), MaxSheetRows);
    // Read anew: the languages in use have had earlier deltas merged into them.
    const Ref<LanguageList> builtIn = useSavedData ? LanguagesDefaultContainer()->Load() : nullptr;
    // With an empty baseline nothing counts as unchanged, so every text in a row with a key enters
    // the delta.
    const LanguageMap baseline = builtIn ? ArrayToDictionary(*builtIn) : LanguageMap();

    const auto delta = MakeRef<LanguageMap>();
    for (const Phrase& phrase : phrases)
    {
        // A row without the key column is skipped and doesn't fail the sheet, though it counts
        // towards the row limit.
        const std::string* key = phrase.TryGet(KeyName);
        if (!key)
            continue;
        for (const LanguageCode code : EnumValues<LanguageCode>())
        {
            const std::string name = EnumName(code);
            const std::string* text = phrase.TryGet(name);
            // GetText returns the key when the built-in language lacks it, so a text equal to its
            // own key is then left out of the delta as well.
            if (!text || (baseline.contains(code) && *text == baseline.at(code)->GetText(*key)))
                continue;
            // The code doubles as name and country. They matter only if ApplyDelta adds this
            // object as a new language; for an existing one it copies just the texts.
            if (!delta->contains(code))
                delta->emplace(code, MakeRef<Language>(name, name, code));
            delta->at(code)->SetText(*key, *text);
        }
    }
    // Checked against the languages in use, which creates the singleton if needed. A failure
    // throws, so the caller never receives a refused delta.
    Instance().CheckDelta(*delta);
    return delta;
}

void Localization::CheckDelta(const LanguageMap& delta) const
{
    // The game's own texts, untouched by any delta, show which tags are the game's. They are read only for a text with a
    // tag, as most deltas have none.
    std::optional<std::unordered_set<std::string>> ownTags;
    const auto isOwnTag = [&](const std::string& tag) {
        if (!ownTags)
        {
            ownTags.emplace();
            if (const Ref<LanguageList> builtIn = LanguagesDefaultContainer()->Load())
                for (const Ref<Language>& language : *builtIn)
                    for (const std::string& key : language->GetKeys())
                        for (std::string& own : TagsOf(language->GetText(key)))
                            ownTags->insert(std::move(own));
        }
        // Tags are compared whole, attributes included: if the game's texts have "<color=red>" but
        // not "<color=blue>", the second is refused.
        return ownTags->contains(tag);
    };

    for (const auto& [code, changes] : delta)
    {
        if (!changes)
            continue;
        const std::vector<std::string> keys = changes->GetKeys();
        // ParseDeltaFromJson has already limited the rows of a sheet, but a stored delta reaches
        // this check without passing through there.
        if (keys.size() > MaxSheetRows)
            Fail("The translations into {} have {} texts, more than the {} a sheet may have", code, keys.size(), MaxSheetRows);
        // One object serves all keys of the language, so chains already followed for one text are
        // not walked again for the next.
        const MergedTexts texts(*this, delta, code);
        for (const std::string& key : keys)
        {
            const std::string text = changes->GetText(key);
            if (text.size() > MaxTextBytes)
                Fail("The text of \"{}\" in {} has {} bytes, more than the {} a text may have", key, code, text.size(),
                     MaxTextBytes);
            for (const std::string& tag : TagsOf(text))
                if (!isOwnTag(tag))
                    Fail("The text of \"{}\" in {} has the tag {}, which the game's texts do not use", key, code, tag);
            try
            {
                // Each key starts with an empty path, and Follow puts the key itself on it first,
                // so a text that names its own key is caught too.
                std::vector<std::string> path;
                texts.Follow(key, path);
            }
            catch (const std::exception& error)
            {
                Fail("The text of \"{}\" in {}: {}", key, code, error.what());
            }
        }
    }
}

LanguageMap Localization::ArrayToDictionary(const LanguageList& languages)
{
    LanguageMap byCode;
    // The map shares the Language objects with the list. If a code occurs twice, the later
    // language wins.
    for (const Ref<Language>& language : languages)
        byCode[language->Code] = language;
    return byCode;
}

void Localization::ApplyDelta(const Ref<LanguageMap>& delta)
{
    if (!delta)
        return;
    // Texts are written into the existing Language objects, so _language stays valid and keys that
    // the delta lacks keep their texts. A language not yet available is added as the delta's own
    // object, not as a copy, and later deltas then write into it.
    for (const auto& [code, changes] : *delta)
    {
        if (!changes)
            continue;
        if (const Ref<Language> language = GetLanguageByCode(code))
            for (const std::string& key : changes->GetKeys())
                language->SetText(key, changes->GetText(key));
        else
            _availableLanguages->push_back(changes);
    }
    // Called once after all languages are merged, so that no component renders a half-merged
    // state.
    UpdateComponents();
}
}
