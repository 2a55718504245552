#include "economy/settings/texts/Localization.h"

#include "economy/core/persistence/KeysHolder.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/texts/LanguageContainers.h"
#include "platform/base/Global.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy
{
namespace
{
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
}

Localization& Localization::Instance()
{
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
    if (!_availableLanguages)
        _availableLanguages = MakeRef<LanguageList>();

    _settingsLoaded = PlayerManager::SettingsLoaded().Connect(this, &Localization::PlayerManagerOnSettingsLoaded);
    if (PlayerManager::Settings())
        PlayerManagerOnSettingsLoaded(PlayerManager::Settings(), nullptr);

    DeltaLanguagesContainer()->GetModifyDate();
    ApplyDelta(DeltaLanguagesContainer()->GetData());
}

void Localization::PlayerManagerOnSettingsLoaded(const Ref<GameSettings>& gameSettings, const Ref<GameSettings>& oldSettings)
{
    SetLanguage(gameSettings->Locale());
    if (gameSettings != oldSettings)
        _localeChanged = gameSettings->LocaleChanged.Connect(this, [this](LanguageCode code) { SetLanguage(code); });
}

LanguageList Localization::LookupOrder() const
{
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
    for (const Ref<Language>& language : LookupOrder())
        if (const std::string* text = language->FindText(key))
            return *text;
    return defaultValue.value_or(std::string(key));
}

std::string Localization::GetRandomText(std::string_view key, std::optional<std::string> defaultValue) const
{
    for (const Ref<Language>& language : LookupOrder())
        if (const auto text = language->GetRandomText(key))
            return *text;
    return defaultValue.value_or(std::string(key));
}

int Localization::GetStartWithKeyCount(std::string_view prefix) const
{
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
    const std::vector<Phrase> phrases = GetPhrasesFromJson(json);
    // Read anew: the languages in use have had earlier deltas merged into them.
    const Ref<LanguageList> builtIn = useSavedData ? LanguagesDefaultContainer()->Load() : nullptr;
    const LanguageMap baseline = builtIn ? ArrayToDictionary(*builtIn) : LanguageMap();

    const auto delta = MakeRef<LanguageMap>();
    for (const Phrase& phrase : phrases)
    {
        const std::string* key = phrase.TryGet(KeyName);
        if (!key)
            continue;
        for (const LanguageCode code : EnumValues<LanguageCode>())
        {
            const std::string name = EnumName(code);
            const std::string* text = phrase.TryGet(name);
            if (!text || (baseline.contains(code) && *text == baseline.at(code)->GetText(*key)))
                continue;
            if (!delta->contains(code))
                delta->emplace(code, MakeRef<Language>(name, name, code));
            delta->at(code)->SetText(*key, *text);
        }
    }
    return delta;
}

LanguageMap Localization::ArrayToDictionary(const LanguageList& languages)
{
    LanguageMap byCode;
    for (const Ref<Language>& language : languages)
        byCode[language->Code] = language;
    return byCode;
}

void Localization::ApplyDelta(const Ref<LanguageMap>& delta)
{
    if (!delta)
        return;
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
    UpdateComponents();
}
}
