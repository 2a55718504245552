#include "world/engine/services/HelpshiftManager.h"

#include "core/KestrovLogger.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/Ports.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/JsonSerializer.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerMetaInfo.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Global.h"
#include "platform/base/Strings.h"
#include "platform/io/DeviceInfo.h"
#include "platform/services/Reporting.h"
#include "platform/services/Services.h"
#include "platform/services/SignIn.h"
#include "platform/services/SupportDesk.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
constexpr std::string_view Stars = "************************************************************";

/// The desk's notices that are only logged, with the words that go before their text.
constexpr std::pair<std::string_view, std::string_view> LoggedNotices[] = {
    {"alertToRateAppAction", "User action on alert :"},
    {"didReceiveNotificationCount", "Notification async count : "},
    {"didReceiveInAppNotificationCount", "In-app Notification count : "},
    {"userCompletedCustomerSatisfactionSurvey", "Customer satisfaction information : "},
};

Global<Ref<HelpshiftManager>> instance;

ISupportDesk& Desk()
{
    return *Services::Instance().SupportDesk;
}
}

HelpshiftManager& HelpshiftManager::Instance()
{
    if (!*instance)
        *instance = MakeRef<HelpshiftManager>();
    return **instance;
}

void HelpshiftManager::Start()
{
    if (std::exchange(_isStarted, true))
        return;

    Desk().SetUserIdentifier(DeviceInfo::Current().UniqueId);
    Ports::Instance().LeaveBreadCrumb = [](const std::string& message) { Instance().LeaveBreadCrumb(message); };
    _connections += Desk().Notified.Connect(this, &HelpshiftManager::OnNotified);
    _connections += PlayerManager::SettingsLoaded().Connect(this, &HelpshiftManager::OnSettingsLoaded);
    if (PlayerManager::Settings())
        OnSettingsLoaded(PlayerManager::Settings());
}

void HelpshiftManager::OnSettingsLoaded(const Ref<GameSettings>& settings)
{
    SetLanguage(settings->Locale());
    _localeChanged = settings->LocaleChanged.Connect(this, &HelpshiftManager::SetLanguage);
}

void HelpshiftManager::SetLanguage(LanguageCode code) const
{
    if (_isStarted)
        Guarded([&] { Desk().SetLanguage(ToLower(EnumName(code))); });
}

void HelpshiftManager::ShowFAQClick() const
{
    KestrovLogger::Log("Show FAQs clicked !!");
    const Json userInfo = CreateUserInfo();
    Desk().UpdateMetadata(userInfo);
    Desk().ShowFaq(userInfo);
}

void HelpshiftManager::ShowConversationClick(const std::string& prefillText) const
{
    KestrovLogger::Log("Show Conversation clicked !!");
    Json options;
    options.Set("hs-custom-metadata", CreateUserInfo());
    if (!prefillText.empty())
        options.Set("conversationPrefillText", prefillText);
    Desk().ShowConversation(options);
}

void HelpshiftManager::LeaveBreadCrumb(const std::string& message) const
{
    Desk().LeaveBreadCrumb(message);
}

Json HelpshiftManager::CreateUserInfo()
{
    const Services& services = Services::Instance();
    Json info;
    info.Set("device_id", DeviceInfo::Current().UniqueId);
    info.Set("appsflyer_id", services.Attribution->InstallId());
    info.Set("version", DeviceInfo::Current().ApplicationVersion);
    if (const Ref<Config> config = ConfigHelper::LastSuccessConfig())
    {
        info.Set("config_name", config->GetConfigInfo().ConfigName());
        info.Set("config_version", config->GetConfigInfo().ConfigVersion());
    }
    if (services.SignIn->IsAuthenticated())
    {
        info.Set("social_id", services.SignIn->UserId());
        info.Set("social_user_name", services.SignIn->UserName());
    }
    const Ref<Player> player = EntityContainer::Instance().GetModelById<Player>(PlayerManager::PlayerID);
    if (std::string summary; player && JsonSerializer::TrySerialize(PlayerMetaInfo::BuildMetaInfo(*player), summary, true))
        info.Set("player_metadata", summary);
    return info;
}

void HelpshiftManager::OnNotified(const std::string& name, const std::string& text) const
{
    if (name == "helpshiftSessionBegan")
        KestrovLogger::LogFormat("Session Began {}", Stars);
    else if (name == "helpshiftSessionEnded")
        KestrovLogger::LogFormat("Session ended {}", Stars);
    else if (name == "updateMetaData")
    {
        KestrovLogger::LogFormat("Update metadata {}", Stars);
        Desk().UpdateMetadata(CreateUserInfo());
    }

    for (const auto& [notice, words] : LoggedNotices)
        if (name == notice)
            KestrovLogger::LogFormat("{}{}", words, text);
}
}
