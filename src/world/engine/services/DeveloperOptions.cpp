#include "world/engine/services/DeveloperOptions.h"

#include "core/KestrovLogger.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/persistence/DataDownloader.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/ProjectSettings.h"
#include "economy/settings/texts/Language.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Global.h"
#include "platform/io/Http.h"
#include "platform/scene/Resources.h"
#include "platform/services/Services.h"
#include "platform/services/SignIn.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
Global<Ref<DeveloperOptions>> current;

void LogHeaders(const HttpResponse& response)
{
    std::string lines;
    for (const auto& [name, value] : response.Headers)
        lines += fmt::format("{0}{1}\t{2}", lines.empty() ? "" : "\n", name, value);
    KestrovLogger::Log(lines);
}

bool ApplyDownload(DataDownloader<Config>& downloader)
{
    return ConfigHelper::ApplyDownloaded(downloader.RemoteContainer->Data); // It logs the outcome itself
}
}

DeveloperOptions& DeveloperOptions::Current()
{
    if (!*current)
        *current = MakeRef<DeveloperOptions>();
    return **current;
}

std::vector<DeveloperOption> DeveloperOptions::Options()
{
    return {
        {"ClearAllUpdateFiles", "Clear all update files", "Utilities", [this] { ClearAllUpdateFiles(); }, {}},
        {"CollectAndUnloadUnusedAssets",
         "Collect And UnloadUnusedAssets",
         "Utilities",
         [this] { CollectAndUnloadUnusedAssets(); },
         {}},
        {"SwitchLanguage", "Switch language", "Utilities", [this] { SwitchLanguage(); }, {}},
        {"TestHttpResponce", "Test http HEAD responce", "Utilities", [this] { TestHttpResponce(); }, {}},
        {"SavePath", "SavePath", "", {}, [this] { return SavePath(); }},
    };
}

void DeveloperOptions::ClearAllUpdateFiles() const
{
    Localization::DeltaLanguagesContainer()->Clear();
    ConfigManager::ConfigContainer()->Clear();
    ConfigManager::PrimaryConfigContainer()->Clear();
}

void DeveloperOptions::CollectAndUnloadUnusedAssets() const
{
    Resources::ReleaseUnused();
}

void DeveloperOptions::SwitchLanguage() const
{
    const std::vector<LanguageCode> codes = EnumValues<LanguageCode>();
    GameSettings& settings = *PlayerManager::Settings();
    settings.SetLocale(codes[(static_cast<size_t>(settings.Locale()) + 1) % codes.size()]);
}

void DeveloperOptions::TestHttpResponce()
{
    const std::string& link = ProjectSettings::Instance().DISTRIBUTION_PRIMARY_CONFIG_LINK;
    if (link.empty())
        return KestrovLogger::Warn("TestHttpResponce: no primary configuration link is set");
    _request = Http::Head(link).Subscribe(
        LogHeaders, [](const std::exception& error) { KestrovLogger::Exception(error); },
        [] { KestrovLogger::Log("TestHttpResponce completed"); });
}

std::string DeveloperOptions::SavePath() const
{
    return "saves/" + Services::Instance().SignIn->UserId() + ".save";
}

void DeveloperOptions::LoadConfig(const std::string& link)
{
    const auto downloader = MakeRef<DataDownloader<Config>>(ConfigManager::ConfigContainer(),
                                                            MakeRef<RemoteJsonDataContainer<Config>>(link), ApplyDownload);
    _download = downloader;
    downloader->Update();
}
}
