#pragma once

#include "economy/core/persistence/DataContainers.h"
#include "economy/settings/texts/Language.h"

namespace Autoryn::Economy
{
/// The resource "languages", filled with the texts of every file in texts/. Each of those maps a key to its text in all
/// languages, in the order of LanguageCode.
class BuiltInLanguagesContainer final : public ResourceDataContainer<LanguageList>
{
public:
    BuiltInLanguagesContainer();

    /// A new copy, untouched by any delta.
    Ref<LanguageList> Load() const override;
};

/// The translation sheet on the server, as a delta.
class RemoteDeltaLocalizationContainer final : public RemoteDataContainer<LanguageMap>
{
public:
    explicit RemoteDeltaLocalizationContainer(std::string url, bool useSavedData = true);

    Ref<LanguageMap> FromWWW(const HttpResponse& response) override;

private:
    bool _useSavedData;
};
}
