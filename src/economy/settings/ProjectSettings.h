#pragma once

#include "economy/settings/GameSettings.h"

namespace Autoryn::Economy
{
/// What a new installation starts from: the resource "ProjectSettings", or plain defaults when there is none.
class ProjectSettings : public virtual Object
{
public:
    AUTORYN_REFLECTED(ProjectSettings);

    static ProjectSettings& Instance();

    Ref<Economy::GameSettings> GameSettings = MakeRef<Economy::GameSettings>();

    // The download links come from "services.json". An empty one means that nothing is requested.
    std::string DISTRIBUTION_CONFIG_LINK;
    std::string DISTRIBUTION_PRIMARY_CONFIG_LINK;
    std::string DISTRIBUTION_DELTA_TRANSLATION_LINK;

private:
    static Ref<ProjectSettings> LoadDefaultSettings();
};
}
