/*
 * Runs two downloads side by side and boils them down to one percentage and one final yes or no.
 * Run subscribes to a downloader's states before it starts it; the states lead to CheckStates, the
 * progress to OnProgress. A stall timer runs alongside, and whichever settles the matter first
 * calls Finish. An empty `_completed` marks the update as over.
 */
#include "app/ConfigUpdate.h"

#include "core/KestrovLogger.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/ConfigManager.h"
#include "economy/settings/texts/LanguageContainers.h"
#include "platform/base/Math.h"

namespace Autoryn::App
{
using namespace Economy;

namespace
{
bool ApplyConfig(DataDownloader<Config>& downloader)
{
    return ConfigHelper::ApplyDownloaded(downloader.RemoteContainer->Data);
}

bool ApplyTranslations(DataDownloader<LanguageMap>& downloader)
{
    Localization::Instance().ApplyDelta(downloader.RemoteContainer->Data);
    return true;
}
}

ConfigUpdate::ConfigUpdate(ObservableValue<int> percent, std::function<void(bool)> completed)
    : _percent(std::move(percent)), _completed(std::move(completed)),
      _config(ConfigManager::ConfigContainer(), MakeRef<RemoteJsonDataContainer<Config>>(ConfigManager::GetConfigLink()),
              &ApplyConfig),
      _translations(Localization::DeltaLanguagesContainer(),
                    MakeRef<RemoteDeltaLocalizationContainer>(ConfigManager::DELTA_TRANSLATION_LINK()), &ApplyTranslations),
      _primary(ConfigManager::PrimaryConfigContainer(),
               MakeRef<RemoteJsonDataContainer<Config>>(ConfigManager::DEFAULT_PRIMARY_CONFIG_LINK()))
{
}

void ConfigUpdate::Start()
{
    // Armed before the downloads, because Run can finish at once. With both links empty the second
    // Run already reaches Finish, which disconnects the timer; armed afterwards, it would fire ten
    // seconds later on an update that is over.
    WatchForStall();
    Run(_config, [this](float progress) { OnProgress(_configProgress, progress); });
    Run(_translations, [this](float progress) { OnProgress(_translationsProgress, progress); });
}

template <class T>
void ConfigUpdate::Run(DataDownloader<T>& downloader, ProgressHandler progress)
{
    _watches += downloader.State.Subscribe([this, &downloader](DownloaderState state) {
        if (state == DownloaderState::SuccessfullyDownloaded)
            Guarded([&] { As<FileDataContainer<T>>(downloader.LocalContainer)->Save(); });
        CheckStates();
    });
    if (!downloader.RemoteContainer->URL.empty())
        return downloader.Update(std::move(progress));
    // The primary document is run without a handler.
    if (progress)
        progress(1.0f);
    downloader.State.SetValue(DownloaderState::AlreadyUpToDate);
}

void ConfigUpdate::OnProgress(std::optional<float>& part, float progress)
{
    part = progress;
    // Nothing is shown until both parts have reported. Then 0.6 and 0.2 give 0.8 * 0.5 * 100 = 40
    // percent; a step to 0.601 still rounds to 40 and does not restart the stall timer.
    if (!_completed || !_configProgress || !_translationsProgress)
        return;
    const int percent = RoundToInt((*_configProgress + *_translationsProgress) * 0.5f * 100.0f);
    if (percent == _percent.Value())
        return;
    _percent.SetValue(percent);
    WatchForStall();
}

void ConfigUpdate::WatchForStall()
{
    _stall = Timers::After(StallSeconds, [this] {
        // An error, as a failed download is, so that it is heard.
        Core::KestrovLogger::ErrorFormat("Downloading interrupted on timeout with progress {}", _percent.Value());
        Finish(false);
    });
}

void ConfigUpdate::CheckStates()
{
    using namespace DownloadUtils;
    // The primary document's states arrive here too, after the end.
    if (!_completed)
        return;
    if (IsFailed(_config.State.Value()) || IsFailed(_translations.State.Value()))
        Finish(false);
    else if (IsSuccessed(_config.State.Value()) && IsSuccessed(_translations.State.Value()))
        Finish(true);
}

void ConfigUpdate::Finish(bool succeeded)
{
    _stall.Disconnect();
    _config.Dispose();
    _translations.Dispose();
    // Emptied before the call, so nothing that happens during it can report a second time. The
    // callback must not destroy this object, which is still used below.
    std::exchange(_completed, nullptr)(succeeded);
    if (succeeded)
        Run(_primary, {});
}
}
