/*
 * Takes the game from its first frame to the menu or the first mission. OnStart connects the
 * screens and builds the state machines, then starts Run, a routine that goes through the start-up
 * step by step: wait for a player, report ignored service settings, check the cloud, start the
 * game and update the configuration. The steps share no data of their own; they go by the current
 * player, the state machines and the connection flag.
 */
#include "app/GameStart.h"

#include "app/CloudCheck.h"
#include "app/ConfigUpdate.h"
#include "control/FsmInfo.h"
#include "control/machine/FiniteStateMachine.h"
#include "core/KestrovLogger.h"
#include "economy/city/AnalyticEventManager.h"
#include "economy/city/NotificationSystem.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/Ports.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/texts/Language.h"
#include "economy/settings/texts/TextParameters.h"
#include "flow/FsmHelper.h"
#include "platform/base/Strings.h"
#include "platform/input/Screen.h"
#include "platform/scene/FrameTime.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Services.h"
#include "platform/services/SupportDesk.h"
#include "platform/services/VideoAds.h"
#include "presentation/world/WorldContainer.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/managers/FadeManager.h"
#include "ui/root/services/DeveloperTools.h"
#include "world/engine/GameEngine.h"
#include "world/engine/VersionHelper.h"
#include "world/engine/services/AmazonMobileAnalytics.h"
#include "world/engine/services/DeveloperOptions.h"

namespace Autoryn::App
{
using namespace Economy;
using namespace Control;
using namespace Ui;
using namespace World;
using Presentation::WorldContainer;

namespace
{
constexpr double VersionLineSeconds = 10.0;

/// After a failed load there is no player until the bug-report sheet has closed and a new attempt has succeeded.
Routine WaitForPlayer()
{
    // Starting from 0 logs the version line on the first pass without a player. After a line at
    // second 3 the next one follows at 13.
    for (double nextLine = 0.0; !PlayerManager::Instance().GetPlayer();)
    {
        if (FrameTime::UnscaledNow() >= nextLine)
        {
            Core::KestrovLogger::Log(VersionHelper::VersionLine());
            nextLine = FrameTime::UnscaledNow() + VersionLineSeconds;
        }
        co_await Wait::NextFrame();
    }
}

/// Outside services are optional: without readable settings the game starts without them, and says so until the player
/// has read it.
Routine SayWhyServicesAreOff()
{
    const std::string& fault = ServiceSettings::Fault();
    if (fault.empty() || !Ports::Instance().ShowBugReportSheet)
        co_return;
    // Shared with the callback, which the sheet keeps and which may outlive this routine's frame.
    auto isClosed = std::make_shared<bool>(false);
    Ports::Instance().ShowBugReportSheet(
        Replace(TextParameters::LocalizeString("&message.servicesIgnored&"), TextParameters::Text1, fault),
        [isClosed](bool) { *isClosed = true; });
    co_await Wait::Until([&] { return *isClosed; });
}

template <class T>
void Preload(const Ref<ResourceDataContainer<T>>& container)
{
    // Guarded one by one, so a date that cannot be had does not keep the data from loading. The
    // results are dropped.
    Guarded([&] { container->GetModifyDate(); });
    Guarded([&] { container->GetData(); });
}
}

// Both are defined here because the header only declares NotificationSystem and ConfigUpdate, and
// a unique_ptr needs the complete type to delete its object.
GameStart::GameStart() = default;

GameStart::~GameStart() = default;

void GameStart::OnCreated()
{
    // They hold the graphics level, so that the first frame is drawn at the player's.
    WorldContainer::LoadSettings();
}

void GameStart::OnStart()
{
    ConnectServiceScreens();
    _notifications = std::make_unique<NotificationSystem>();

    Flow::CreateAutorynFsm();
    // Comes after the machines are built, since it copies FsmInfo and subscribes to the states
    // found in it. The first state is activated further down, when these listeners are in place.
    FsmInfo::Instance().InitializeGameInfo();
    AnalyticEventManager::SetGarageActiveTest([] { return FsmInfo::Instance().GarageCategoriesViewState->IsActive(); });
    UiRoot::Instance().SetVehicleShelter(&WorldContainer::Instance().GetTransform());
    FsmInfo::Instance().RootFsm->CurrentState().Activate();
    StartRoutine(Run());
}

void GameStart::ConnectServiceScreens()
{
    // The cast yields nothing for another implementation of the service, and its screen then stays
    // unconnected.
    if (const Ref<LocalVideoAds> ads = As<LocalVideoAds>(Services::Instance().VideoAds))
        GetComponentInChildren<VideoNotice>(Search::IncludeInactive)->Follow(ads);
    if (const Ref<LocalSupportDesk> desk = As<LocalSupportDesk>(Services::Instance().SupportDesk))
        _helpPageRequested =
            desk->HelpPageRequested.Connect(GetComponentInChildren<HelpPage>(Search::IncludeInactive).Get(), &HelpPage::Show);
    Ports::Instance().ShowBugReportSheet = [sheet = GetComponentInChildren<BugReportSheet>(Search::IncludeInactive)](
                                               const std::string& description, std::function<void(bool)> completed) {
        sheet->Show(description, std::move(completed));
    };
}

Routine GameStart::Run()
{
    Screen::SetKeepAwake(true);
    co_await Wait::NextFrame(); // The logo is drawn before the long step of loading the player
    co_await WaitForPlayer();
    co_await SayWhyServicesAreOff();
    co_await CheckCloudSave();
    // Applying a cloud save may have replaced the player, and the lines below need one.
    co_await WaitForPlayer();
    Preload(Localization::DeltaLanguagesDefaultContainer());
    Preload(ConfigManager::ConfigDefaultContainer());
    Preload(ConfigManager::PrimaryDefaultConfigContainer());

    if (DeveloperOptions::IsEnabled())
        GetComponentInChildren<DeveloperTools>(Search::IncludeInactive)->GetObject().SetActive(true);
    // Read after the cloud check, so someone whose progress has just come from the cloud does not
    // count as new.
    const bool isNew = CurrentPlayer().SessionNumber() == 0;
    UiRoot::Instance().StartGame(isNew);
    // A new player goes to the first mission instead of the menu, so this wait would not end in
    // time.
    if (!isNew)
        co_await Wait::Until([] { return FsmInfo::Instance().MenuState->IsActive(); });

    Guarded([] { GameEngine::Instance()->LoadLocalLevelLogic(); });
    // Whoever gets no update is reported as a success at once, so that the fade manager is not
    // left without a status.
    if (!isNew && AmazonMobileAnalytics::Instance().HasInternetConnection() && PlayerManager::Settings()->LoadConfigOnStart())
        UpdateConfigOnStart();
    else
        UiRoot::Instance().GetFadeManager().SetConfigLoaded(ConfigStatus::Success);
}

void GameStart::UpdateConfigOnStart()
{
    // Set before Start, which can complete before it returns: with both links empty the callback
    // reports success inside the call, and a later Updating would overwrite it.
    UiRoot::Instance().GetFadeManager().SetConfigLoaded(ConfigStatus::Updating);
    _configUpdate = std::make_unique<ConfigUpdate>(UiRoot::Instance().DownloadingProgress, [](bool succeeded) {
        UiRoot::Instance().GetFadeManager().SetConfigLoaded(succeeded ? ConfigStatus::Success : ConfigStatus::Fail);
    });
    _configUpdate->Start();
}
}
