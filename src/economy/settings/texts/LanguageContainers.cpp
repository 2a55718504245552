/*
 * Loads the built-in languages and turns a downloaded sheet into a delta. The list of languages
 * comes from one resource and is then filled from the files in texts/, while the remote container
 * leaves parsing and checking to Localization.
 */
#include "economy/settings/texts/LanguageContainers.h"

#include "economy/core/persistence/KeysHolder.h"
#include "economy/settings/texts/Localization.h"
#include "platform/scene/Resources.h"

namespace Autoryn::Economy
{
namespace
{
void AddTexts(const std::string& file, const LanguageList& languages)
{
    const Json texts = Json::ParseContent(Resources::ReadFile(file).value(), file);
    for (const auto& [key, translations] : texts.Members())
    {
        // The whole row is checked before a text is set, so a bad row changes no language and the
        // loop below can index it freely.
        if (!translations.IsArray() || translations.Size() != languages.size() ||
            !std::ranges::all_of(translations.Items(), &Json::IsString))
        {
            KestrovLogger::ErrorFormat("{}: \"{}\" needs one text for each of the {} languages", file, key, languages.size());
            continue;
        }
        // Languages are matched by position alone, so the resource and the rows must keep the same
        // order.
        for (size_t i = 0; i < languages.size(); ++i)
            languages[i]->SetText(key, translations[i].AsString());
    }
}
}

BuiltInLanguagesContainer::BuiltInLanguagesContainer() : ResourceDataContainer(KeysHolder::LanguagesKey) {}

Ref<LanguageList> BuiltInLanguagesContainer::Load() const
{
    const Ref<LanguageList> languages = ResourceDataContainer::Load();
    if (languages)
        for (const std::string& file : Resources::ListFiles("texts", ".json"))
            Guarded([&] { AddTexts(file, *languages); });
    return languages;
}

RemoteDeltaLocalizationContainer::RemoteDeltaLocalizationContainer(std::string url, bool useSavedData)
    : RemoteDataContainer(std::move(url)), _useSavedData(useSavedData)
{
}

Ref<LanguageMap> RemoteDeltaLocalizationContainer::FromWWW(const HttpResponse& response)
{
    return Localization::ParseDeltaFromJson(response.Body, _useSavedData);
}
}
