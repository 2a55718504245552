/*
 * Settles at start-up whether a save from the cloud takes the place of the local one.
 * CheckCloudSave opens the compare dialog, tests the connection and hands over to
 * LoadPlayerFromCloud, whose result goes through Judge and JudgeFoundSave to one yes or no: must
 * the player choose? The routines run one after another and meet in two flags of
 * AmazonMobileAnalytics, the internet connection and SaveToCloud, and in the CompareSaveEntity
 * that goes out with both dialog events.
 */
#include "app/CloudCheck.h"

#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "core/KestrovLogger.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/player/CompareSaveEntity.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Global.h"
#include "platform/io/Http.h"
#include "platform/io/Preferences.h"
#include "world/engine/services/AmazonMobileAnalytics.h"

namespace Autoryn::App
{
using namespace Economy;
using namespace Control;
using Core::KestrovLogger;
using World::AmazonMobileAnalytics;

namespace
{
// Seconds
constexpr double OnlineTestTimeout = 5.0;
// The two waits come one after the other, so a slow network can hold the start for 5 + 15 = 20
// seconds.
constexpr double CloudTimeout = 15.0;

/// Stores the stream's first value; leaves `result` empty after an error, which is logged.
template <class T>
Routine AwaitFirst(Stream<T> stream, double timeout, const char* failureMessage, std::optional<T>* result)
{
    // Set by an error and by completion, so either ends the wait. The callbacks refer to this flag
    // and to the parameters, which live in the routine's frame; `result` belongs to the caller and
    // must outlive the routine.
    bool isOver = false;
    const auto onError = [&](const std::exception& error) {
        KestrovLogger::Exception(failureMessage, error);
        isOver = true;
    };
    const Connection subscription =
        stream.First().Timeout(timeout).Subscribe([&](const T& value) { *result = value; }, onError, [&] { isOver = true; });
    co_await Wait::Until([&] { return isOver; });
}

/// Any answer will do. Without a primary document to ask for, the services that are set are simply tried.
Routine TestConnection()
{
    HttpRequest request{.Method = "HEAD", .Url = ConfigManager::DEFAULT_PRIMARY_CONFIG_LINK()};
    std::optional<HttpResponse> answer;
    if (!request.Url.empty())
    {
        Routine asking = AwaitFirst(Http::Send(request), OnlineTestTimeout, "The server does not answer", &answer);
        co_await asking;
    }
    // Sets the flag but never clears it: without an answer it keeps the value it had, and
    // CheckCloudSave goes by that value.
    if (answer || request.Url.empty())
        AmazonMobileAnalytics::Instance().SetHasInternetConnection(true);
}

bool HasAnyServer()
{
    return AmazonMobileAnalytics::Instance().IsStoreSet() || !ConfigManager::DEFAULT_PRIMARY_CONFIG_LINK().empty() ||
           !ConfigManager::DEFAULT_CONFIG_LINK().empty() || !ConfigManager::DELTA_TRANSLATION_LINK().empty();
}

/// The player has signed out.
bool IgnoreLoadFromCloud()
{
    // The mark is a key that exists with an empty text. If the key is missing, the cloud is still
    // asked.
    return Preferences::Instance().HasKey("SavePlayer") && Preferences::Instance().GetString("SavePlayer").empty();
}

bool IsDialogUp()
{
    return FsmInfo::Instance().CompareSaveDialogStateLogoMenu->IsActive();
}

void Warn(CloudLoadResult result)
{
    GameEventSystem::Post<WarningMessageEvent>(CompareSaveKeyBuilder::BuildDescriptionKey(result));
}

void LogOutcome(std::string_view outcome)
{
    KestrovLogger::LogFormat("Load cloud player on start: {}", outcome);
}

/// True when the player must choose.
bool JudgeFoundSave(const AmazonMobileAnalytics::SaveResult& found)
{
    const std::string localId = CurrentPlayer().UserId();
    // In a first session there is no local progress to weigh, so the cloud save is applied without
    // a question. If that fails, the player is warned but still not asked.
    if (CurrentPlayer().SessionNumber() == 0)
    {
        LogOutcome("success. Local player in first session");
        if (const CloudLoadResult applied = AmazonMobileAnalytics::Instance().ApplySave(found.Data.RawSaveData);
            applied != CloudLoadResult::Success)
            Warn(applied);
        return false;
    }
    if (found.Success() && localId == found.Data.MetaInfo.PlayerUniqueId)
    {
        LogOutcome("success, the same player. Silence load of local player.");
        return false;
    }
    LogOutcome(found.Success() ? "success. Different players " + localId + " " + found.Data.MetaInfo.PlayerUniqueId
                               : EnumName(found.LoadResult));
    return true;
}

/// True when the player must choose.
bool Judge(const AmazonMobileAnalytics::SaveResult& result)
{
    using enum CloudLoadResult;
    switch (result.LoadResult)
    {
    case Success:
    case AnotherDevice: return JudgeFoundSave(result);
    case HigherSaveVersion:
    case DataNotLoaded:
        LogOutcome(result.LoadResult == DataNotLoaded ? "no internet connection" : EnumName(result.LoadResult));
        // Neither result gives a save to compare, so writing to the cloud is switched off rather
        // than risk replacing what lies there. The cases below leave the flag as it is.
        AmazonMobileAnalytics::Instance().SaveToCloud = false;
        Warn(result.LoadResult);
        return false;
    case NotAuthenticated: LogOutcome("player is not authenticated"); return false;
    default: LogOutcome("this reason is not processed. " + std::string(EnumName(result.LoadResult))); return false;
    }
}

Routine LoadPlayerFromCloud(Ref<CompareSaveEntity> entity)
{
    if (IgnoreLoadFromCloud())
    {
        KestrovLogger::Log("ignore load from cloud");
        co_return;
    }
    KestrovLogger::Log("start load from cloud");
    std::optional<AmazonMobileAnalytics::SaveResult> result;
    Routine loading = AwaitFirst(AmazonMobileAnalytics::Instance().AuthenticateAndLoad(), CloudTimeout,
                                 "Load player on start: completed with exeption", &result);
    co_await loading;

    bool mustChoose = false;
    // An empty result means that the request failed, which AwaitFirst has logged. If Judge throws,
    // `mustChoose` is never assigned and stays false, so this failure too ends with the local
    // player and no writing to the cloud.
    if (!result || !Guarded([&] { mustChoose = Judge(*result); }))
        AmazonMobileAnalytics::Instance().SaveToCloud = false;
    if (!mustChoose)
        co_return;
    entity->SetRemotePlayerInfo(*result);
    GameEventSystem::Post<ShowCompareSaveDialogControlEvent>(CompareSaveDialogViewState::ChooseSave, entity);
    // The choice itself does not come back here; the closing of the dialog is the sign that it has
    // been made.
    co_await Wait::Until([] { return !IsDialogUp(); });
}
}

Routine CheckCloudSave()
{
    if (HasAnyServer())
    {
        const auto entity = MakeRef<CompareSaveEntity>();
        entity->Register(EntityContainer::Instance());
        entity->Initialize();
        entity->LocalPlayerMetaInfo = PlayerMetaInfo::BuildMetaInfo(CurrentPlayer());
        GameEventSystem::Post<ShowCompareSaveDialogControlEvent>(CompareSaveDialogViewState::LoadSave, entity);

        co_await TestConnection();
        if (AmazonMobileAnalytics::Instance().HasInternetConnection())
        {
            Routine loading = LoadPlayerFromCloud(entity);
            co_await loading;
        }
        // A choice has closed the dialog already; the ways that end without one leave it open on
        // its loading view.
        if (IsDialogUp())
            GameEventSystem::Post<CloseDialogControlEvent>(DialogType::CompareSave);
        // A machine that is still closing the dialog would drop the request to start the game.
        co_await Wait::Until([] { return !FsmInfo::Instance().RootFsm->InTransition(); });
    }
    if (!AmazonMobileAnalytics::Instance().HasInternetConnection())
        KestrovLogger::Log("Has internet connection changed to False");
}
}
