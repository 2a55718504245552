#pragma once

#include "economy/core/persistence/DataDownloader.h"
#include "economy/settings/texts/Localization.h"

namespace Autoryn::Economy
{
class Config;
}

namespace Autoryn::App
{
/// Downloads the configuration and the translations if they are newer than the local copies, and after them the primary
/// document. What has no address counts as up to date. It runs for as long as it is kept.
class ConfigUpdate final
{
public:
    /// A progress that stands still for this long fails the update.
    static constexpr double StallSeconds = 10.0;

    /// `completed` runs once, with whether both downloads have succeeded; the primary document is not waited for.
    ConfigUpdate(ObservableValue<int> percent, std::function<void(bool succeeded)> completed);

    void Start();

private:
    template <class T>
    void Run(Economy::DataDownloader<T>& downloader, ProgressHandler progress);
    void OnProgress(std::optional<float>& part, float progress);
    void WatchForStall();
    void CheckStates();
    void Finish(bool succeeded);

    ObservableValue<int> _percent;
    std::function<void(bool)> _completed;
    Economy::DataDownloader<Economy::Config> _config;
    Economy::DataDownloader<Economy::LanguageMap> _translations;
    Economy::DataDownloader<Economy::Config> _primary;
    std::optional<float> _configProgress;
    std::optional<float> _translationsProgress;
    Connections _watches;
    Connection _stall;
};
}
