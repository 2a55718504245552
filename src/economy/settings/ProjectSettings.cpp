/*
 * Builds the starting settings on first use and hands out that shared object afterwards. They are
 * read from a JSON resource over the defaults, and the download links are then filled in from the
 * service settings.
 */
#include "economy/settings/ProjectSettings.h"

#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/scene/Resources.h"
#include "platform/serial/ObjectReader.h"
#include "platform/services/ServiceSettings.h"

namespace Autoryn::Economy
{
namespace
{
Global<Ref<ProjectSettings>> instance;
}

AUTORYN_DESCRIBE(ProjectSettings)
{
    // The links are not described here, so the resource is not their source.
    type.Field("GameSettings", &ProjectSettings::GameSettings);
}

ProjectSettings& ProjectSettings::Instance()
{
    if (!*instance)
        *instance = LoadDefaultSettings();
    // The first star reaches the reference inside the Global, the second the settings.
    return **instance;
}

Ref<ProjectSettings> ProjectSettings::LoadDefaultSettings()
{
    constexpr char file[] = "ProjectSettings.json";
    const auto settings = MakeRef<ProjectSettings>();
    if (const auto text = Resources::ReadFile(file))
        ObjectReader(file).Read(Json::ParseContent(*text, file), *settings);

    const ServiceSettings& services = ServiceSettings::Current();
    settings->DISTRIBUTION_CONFIG_LINK = services.ConfigUrl;
    settings->DISTRIBUTION_PRIMARY_CONFIG_LINK = services.PrimaryConfigUrl;
    settings->DISTRIBUTION_DELTA_TRANSLATION_LINK = services.TranslationsUrl;
    return settings;
}
}
