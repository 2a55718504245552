/*
 * Fetches a config or translations from a link and puts them to use, and loads the cloud save to
 * compare with the local one. Both downloads share one path, which shows progress in the settings
 * window, applies the text and then stores it. The cloud load opens a comparison dialog first,
 * then lets the result decide whether the player chooses a save, sees a warning or just has the
 * dialog closed. Two file-wide connections hold the running requests.
 */
#include "presentation/settings/SettingsDownloads.h"

#include "control/events/DialogEvents.h"
#include "core/KestrovLogger.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/persistence/DataContainers.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/CompareSaveEntity.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/io/Http.h"
#include "presentation/settings/SettingsWindowView.h"
#include "world/engine/services/AmazonMobileAnalytics.h"

namespace Autoryn::Presentation
{
namespace
{
constexpr double TimeoutSeconds = 20.0;

Global<Connection> download;
// LoadPlayerWithCompare takes a value here to mean that an earlier load is still under way.
Global<std::optional<Connection>> cloudLoad;

void Report(const Handle<SettingsWindowView>& view, const std::string& state, const Color& color, bool busy)
{
    // The answer may arrive after the window has gone, so the handle is tested at each report.
    if (!view)
        return;
    view->UpdateConfigLabel(state, color);
    view->SetBusy(busy);
}

/// Whatever `use` throws counts as a failed download.
void Download(const Handle<SettingsWindowView>& view, const std::string& link, const std::string& state,
              void (*use)(const std::string& text))
{
    // Must come before the subscription: a stream that fails at once could otherwise report its
    // error first and then be marked busy again.
    Report(view, state, Colors::White, true);
    // An empty link becomes a failed stream, so it takes the same path as a network error and the
    // busy state is cleared there.
    const auto response = link.empty() ? Stream<HttpResponse>::Failed("No address is set in services.json") : Http::Get(link);
    // The timeout stands before Map, so it limits the wait for the response and not the time that
    // `use` takes.
    const auto used = response.Timeout(TimeoutSeconds).Map([use](const HttpResponse& answer) {
        use(answer.Body);
        return true;
    });
    *download = used.Subscribe([view](bool) { Report(view, "Success", Colors::Green, false); },
                               [view](const std::exception& error) {
                                   KestrovLogger::Exception(error);
                                   Report(view, std::string("Error: ") + error.what(), Colors::Red, false);
                               });
}

template <class T>
void Store(JsonFileDataContainer<T>& container, Ref<T> data, std::optional<std::string> text)
{
    container.Data = std::move(data);
    container.BinaryData = std::move(text);
    // Set before Save, so that the saved container is dated with this download.
    container.ModifyDate = DateTime::UtcNow();
    container.Save();
}

void UseConfig(const std::string& text)
{
    // Parsed outside the try block: text that cannot be read throws before the current config or
    // the player is touched.
    const Ref<Config> config = ConfigManager::LoadConfigFromJson(text);
    try
    {
        ConfigHelper::Apply(config);
    }
    catch (const std::exception&)
    {
        // Apply may have failed halfway, so neither the remembered config nor the player built on
        // it is kept. The rethrow lets Download show the error.
        ConfigHelper::SetLastSuccessConfig(nullptr);
        PlayerManager::Destroy();
        throw;
    }
    KestrovLogger::Log("New config applied");
    // Reached only when Apply has succeeded, so a config that fails is not stored.
    Store(*ConfigManager::ConfigContainer(), config, text);
}

void UseTranslations(const std::string& text)
{
    const Ref<LanguageMap> delta = Localization::ParseDeltaFromJson(text, true);
    Localization::Instance().ApplyDelta(delta);
    // Stored after parsing and applying, so a throw in either leaves the stored delta as it was.
    // Unlike the config, no raw text is kept.
    Store(*Localization::DeltaLanguagesContainer(), delta, std::nullopt);
}

void CloseComparison(std::optional<WarningDialogViewState> warning)
{
    // With nothing to warn about, the dialog takes the ordinary close instead of being destroyed.
    if (!warning)
        return GameEventSystem::Post<CloseDialogControlEvent>(DialogType::CompareSave);
    // No dialog can open while another is still animating away.
    GameEventSystem::Post<DestroyDialogControlEvent>(DialogType::CompareSave);
    GameEventSystem::Post<ShowWarningDialogControlEvent>(*warning);
}

/// For a cloud save that exists or may exist, and that the next upload would overwrite unseen.
void GiveUpCloud(std::optional<WarningDialogViewState> warning)
{
    // Nothing in this file switches uploading back on.
    AmazonMobileAnalytics::Instance().SaveToCloud = false;
    CloseComparison(warning);
}

void ShowCloudResult(const Ref<CompareSaveEntity>& entity, CloudLoadResult result)
{
    using Warning = WarningDialogViewState;
    switch (result)
    {
    // In both cases there is a save to compare, so the player chooses.
    case CloudLoadResult::Success:
    case CloudLoadResult::AnotherDevice:
        return GameEventSystem::Post<ShowCompareSaveDialogControlEvent>(CompareSaveDialogViewState::ChooseSave, entity);
    case CloudLoadResult::HigherSaveVersion: return GiveUpCloud(Warning::HigherSaveVersion);
    case CloudLoadResult::DataNotLoaded: return GiveUpCloud(Warning::DataNotLoaded);
    // These three results leave the upload setting as it was.
    case CloudLoadResult::NoDataExists: return CloseComparison(Warning::NoDataExists);
    case CloudLoadResult::SaveCorrupted: return CloseComparison(Warning::SaveCorrupted);
    case CloudLoadResult::NotAuthenticated: return CloseComparison(Warning::NotAuthenticated);
    // An unforeseen result says nothing sure about the cloud save, so uploading stops, but no
    // warning is shown.
    default: return GiveUpCloud(std::nullopt);
    }
}
}

void LoadConfigAsync(const Handle<SettingsWindowView>& view, const std::string& link)
{
    Download(view, link, "Loading...Config...", &UseConfig);
}

void LoadTranslationAsync(const Handle<SettingsWindowView>& view)
{
    // The link comes from the config, whereas LoadConfigAsync is given its own.
    Download(view, ConfigManager::DELTA_TRANSLATION_LINK(), "Loading...Translation...", &UseTranslations);
}

void LoadPlayerWithCompare(std::function<void()> completed)
{
    // The exchange tests for an earlier load and clears it in one step; the dialog of that load is
    // destroyed before a new one is shown.
    if (std::exchange(*cloudLoad, std::nullopt))
        GameEventSystem::Post<DestroyDialogControlEvent>(DialogType::CompareSave);

    const auto entity = MakeRef<CompareSaveEntity>();
    entity->Register(EntityContainer::Instance());
    entity->Initialize();
    // The local side is filled in before the dialog is posted; the remote side follows when the
    // load answers.
    entity->LocalPlayerMetaInfo = PlayerMetaInfo::BuildMetaInfo(CurrentPlayer());
    GameEventSystem::Post<ShowCompareSaveDialogControlEvent>(CompareSaveDialogViewState::LoadSaveWithFade, entity);

    // Ends both outcomes. Dropping the connection is the last step, after the caller's callback
    // has run, and neither handler does anything after it.
    const auto finish = [completed] {
        Guarded(completed);
        cloudLoad->reset();
    };
    *cloudLoad = AmazonMobileAnalytics::Instance()
                     .AuthenticateAndLoad()
                     .Timeout(TimeoutSeconds)
                     .First()
                     .Subscribe(
                         [entity, finish](const AmazonMobileAnalytics::SaveResult& result) {
                             // The remote data must be in the entity first, because a successful
                             // result shows the choice with this same entity.
                             entity->SetRemotePlayerInfo(result);
                             ShowCloudResult(entity, result.LoadResult);
                             finish();
                         },
                         [finish](const std::exception& error) {
                             KestrovLogger::LogFormat("Load player on click: completed with exeption {0}", error.what());
                             // An error or a timeout leaves it unknown whether a cloud save
                             // exists, so uploading is switched off here, unlike for a plain
                             // NotAuthenticated result.
                             GiveUpCloud(WarningDialogViewState::NotAuthenticated);
                             finish();
                         });
}
}
