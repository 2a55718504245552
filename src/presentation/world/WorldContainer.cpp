#include "presentation/world/WorldContainer.h"

#include "control/FsmInfo.h"
#include "control/events/GameFlowEvents.h"
#include "core/KestrovLogger.h"
#include "core/formula/ParserContext.h"
#include "economy/city/City.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/core/persistence/PrefsPersistanceStorage.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleUpgrade.h"
#include "economy/missions/IMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerMetaInfo.h"
#include "economy/player/items/ItemStorage.h"
#include "economy/player/tutorials/Tutorial.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/Strings.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "presentation/runtime/LayerNames.h"
#include "presentation/world/BackgroundSaver.h"
#include "presentation/world/CityRelays.h"
#include "presentation/world/InactiveAward.h"
#include "ui/kit/views/ViewFactory.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/managers/FadeManager.h"
#include "world/engine/services/AdvertisementsManager.h"
#include "world/engine/services/IAPManager.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/PreviewCamera.h"
#include "world/vehicles/controls/DefaultVehicleController.h"
#include "world/vehicles/effects/VisualEffects.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"
#include "world/vehicles/upgrades/Upgrades.h"

namespace Autoryn::Presentation
{
using Core::KestrovLogger;

namespace
{
constexpr char PrefabPath[] = "Prefabs/WorldContainer";
constexpr int BusyFrameRate = 60;
constexpr int IdleFrameRate = 30;

struct Registration
{
    Handle<WorldContainer> Instance;
    bool IsInited = false;
};

Global<Registration> registration;

bool IsComparingSaves()
{
    const Ref<State>& state = FsmInfo::Instance().CompareSaveDialogState;
    return state && state->IsActive();
}

/// The pause menu and the questions it asks: the player stopped the game there.
bool IsPauseMenu(DialogType dialog)
{
    return dialog == DialogType::InGamePause || dialog == DialogType::ConfirmGameQuit || dialog == DialogType::ConfirmGameRestart;
}

bool IsTimeStopped()
{
    return !FsmInfo::Instance().IsBuilt() || GameInfo::IsSplashScreen() ||
           (UiRoot::Exists() && UiRoot::Instance().GetFadeManager().InFade()) || IsComparingSaves();
}

void GreetNewPlayer(Player& player)
{
    for (const Ref<ItemQuantity>& reward : ConfigHelper::LastSuccessConfig()->GetGlobalVariables().NewPlayerReward())
        player.Inventory()->Add(*reward);
    if (const Core::ParserContext& context = GlobalVariables::GetParserContext();
        context.Contains(GlobalVariables::RealMoneySpentKey))
        player.SetRealMoneySpent(Decimal::FromDouble(ExpressionParser::Evaluate(GlobalVariables::RealMoneySpentKey, &context)));
    if (const Handle<GraphicsQualityManager> quality = GraphicsQualityManager::Instance())
    {
        quality->AutoDetectSettings();
        quality->MeasureFirstDrive();
    }
}

/// The selected pack if it is for that vehicle, else the first that is, else the selected one all the same.
Ref<IMissionPack> FindPackFor(const City& city, const std::string& vehicleId)
{
    const Ref<IMissionPack> selected = city.GetSelectedMissionPack();
    if (!selected || selected->GetRequiredVehicleId() != vehicleId)
        for (const Ref<IMissionPack>& pack : city.GetMissionPacks())
            if (pack->GetRequiredVehicleId() == vehicleId)
                return pack;
    return selected;
}

/// A job is started from the menu, so the menu must first be left.
Routine ClearJobMoneyBackInMenu()
{
    const Ref<State> menu = FsmInfo::Instance().MenuState;
    co_await Wait::Until([&] { return !menu->IsActive(); });
    co_await Wait::Until([&] { return menu->IsActive(); });
    CurrentPlayer().SetJobMoneyCounter(nullptr);
}
}

AUTORYN_DESCRIBE(WorldContainer, Component)
{
    using Self = WorldContainer;
    type.Field("CityRoot", &Self::_cityRoot)
        .Field("PreviewRoot", &Self::_previewRoot)
        .Field("VehiclesRootPrefab", &Self::_vehiclesRootPrefab)
        .Field("PlayerVehicleController", &Self::_playerVehicleController);
}

WorldContainer& WorldContainer::Instance()
{
    if (!registration->Instance && !std::exchange(registration->IsInited, true))
        Instantiate(Resources::RequireTemplate(PrefabPath));
    return *registration->Instance;
}

void WorldContainer::LoadSettings()
{
    PlayerMetaInfo::Initialize();
    EntityContainer::Instance().SetPersistanceStorage(MakeRef<PrefsPersistanceStorage>());
    if (!PlayerManager::Settings())
        PlayerManager::LoadSettings();
    KestrovLogger::Log("Settings Loaded");
}

void WorldContainer::OnCreated()
{
    if (registration->Instance)
    {
        SetEnabled(false);
        return GetObject().Destroy();
    }
    registration->Instance = this;
    GetObject().KeepAcrossScenes();
    ViewFactory::SetCityRoot(_cityRoot);
    if (!_playerVehicleController)
        _playerVehicleController = GetObject().AddComponent<DefaultVehicleController>();
    _playerVehicleController->SetEnabled(false);

    _saver = MakeRef<BackgroundSaver>();
    _connections += PlayerManager::SaveRequested().Connect(_saver.Get(), &BackgroundSaver::Request);
    _connections += PlayerManager::PlayerLoaded().Connect(this, &WorldContainer::OnPlayerLoaded);
    _connections += PlayerManager::PlayerBeforeUnloaded().Connect(this, &WorldContainer::OnPlayerBeforeUnloaded);
    _connections += GameInfo::GameStatusChanged().Connect(this, &WorldContainer::OnGameStatusChanged);
    OnGameStatusChanged(GameInfo::CurrentState().GameStatus);
}

void WorldContainer::OnUpdate()
{
    if (IsTimeStopped())
        return;
    if (GameInfo::IsPlaying() && !GameInfo::IsCameraSettingsOpen())
        _playedSinceUpdate += FrameTime::Delta();
    if (const Ref<Player> player = PlayerManager::Instance().GetPlayer())
    {
        const bool isTimeDue = IsTimeDue(*player);
        // Before the step, which the saver takes for no change.
        if (isTimeDue)
            NoticeClockSetBack(*player);
        _saver->Update(isTimeDue, [&] { AdvanceTime(*player); });
    }
}

void WorldContainer::OnQuit()
{
    WriteSave();
}

void WorldContainer::OnFocusChanged(bool focused)
{
    // A phone kills a game in the background without a word.
    if (!focused)
        WriteSave();
}

void WorldContainer::OnPauseChanged(bool paused)
{
    if (paused)
        WriteSave();
}

void WorldContainer::WriteSave()
{
    // A save would be uploaded over the cloud's copy before the player has chosen between the two.
    if (!_saver || GameInfo::IsSplashScreen() || IsComparingSaves())
        return;
    _saver->Finish();
}

float WorldContainer::TimeGap(const Player& player) const
{
    return _lastPlayerUpdateTime ? static_cast<float>((DateTime::UtcNow() - *_lastPlayerUpdateTime).TotalSeconds())
                                 : player.ElapsedTimeFromLastSave();
}

bool WorldContainer::IsTimeDue(const Player& player) const
{
    const float gap = TimeGap(player);
    return !_lastPlayerUpdateTime || gap < 0.0f || gap >= 1.0f;
}

void WorldContainer::NoticeClockSetBack(Player& player) const
{
    if (TimeGap(player) >= 0.0f)
        return;
    KestrovLogger::Warn("You cheated with TIME!!!");
    player.SetIsCheater(true);
}

void WorldContainer::AdvanceTime(Player& player)
{
    const DateTime now = DateTime::UtcNow();
    const float gap = std::max(TimeGap(player), 0.0f); // A clock set back makes a step of none
    const bool isSessionEnter = !_lastPlayerUpdateTime || gap >= SessionRestartPeriod;

    _lastPlayerUpdateTime = now;
    // A mission's clock counts only what was played of the step, which may hold a load or a run of frames too slow to play.
    GameInfo::SetPlayedInStep(std::exchange(_playedSinceUpdate, 0.0f));
    try
    {
        player.UpdateTime(isSessionEnter, gap);
    }
    catch (const std::exception& error)
    {
        KestrovLogger::Exception(fmt::format("player.UpdateTime({})", gap), error, this);
    }
    GameInfo::SetPlayedInStep(std::nullopt);
}

void WorldContainer::OnGameStatusChanged(GameStatus status)
{
    _playerVehicleController->SetEnabled(GameInfo::IsInGame());
    // The world eases in and out, but stops at once under the pause menu, where a car eased out drove on for metres and took
    // knocks, and goes on at once when the player leaves it: eased in over its frames, a car answered the keys at a fraction
    // of their rate for seconds after each pause, the longer the slower the frames came. A dialog the game opens itself
    // still eases it out: a car that has just finished comes to rest under its result.
    // The pause menu's questions, confirmed, pass through the game on their way to a result or the map in the same frame,
    // so the world goes on only at the end of the frame, unless something has stopped it again by then: gone on at once,
    // it drove on under the result of a job left from the pause menu.
    const bool isPauseMenu = status == GameStatus::GamePause && IsPauseMenu(FsmInfo::Instance().TopDialog());
    const bool isResumed = status == GameStatus::Game && _isStoppedByPauseMenu;
    _isStoppedByPauseMenu = isPauseMenu;
    if (status == GameStatus::MainMenu || isPauseMenu)
    {
        _timeScaleStepsLeft = 0;
        FrameTime::SetScale(0.0f);
    }
    else if (status == GameStatus::Game || status == GameStatus::GamePause)
    {
        _timeScaleTarget = status == GameStatus::Game ? 1.0f : 0.0f;
        _timeScaleStepsLeft = isResumed ? 1 : TimescaleChangesFrameCount;
    }
    else if (FsmInfo::Instance().IsBuilt())
        FrameTime::SetScale(0.0f);
    _cityRoot->SetActive(status != GameStatus::MainMenu);
}

void WorldContainer::OnAfterFrame()
{
    StepTimeScale();

    // A screen that nobody touches slows down, to save power.
    FrameLoop& loop = FrameLoop::Instance();
    if (Input::TouchCount() > 0 || Input::IsAnyKeyHeld())
        loop.SetTargetFrameRate(BusyFrameRate);
    else if (loop.TargetFrameRate() > IdleFrameRate && FrameTime::Frame() % 2 == 0)
        loop.SetTargetFrameRate(loop.TargetFrameRate() - 1);
}

void WorldContainer::StepTimeScale()
{
    if (_timeScaleStepsLeft == 0)
        return;
    // A frame's step, or as much as a frame this long needs for the ramp to end in its most seconds.
    const float step = std::max(1.0f / TimescaleChangesFrameCount, FrameTime::UnscaledDelta() / TimescaleChangeSecondsMost);
    const bool isLast = --_timeScaleStepsLeft == 0;
    FrameTime::SetScale(isLast ? _timeScaleTarget : MoveTowards(FrameTime::Scale(), _timeScaleTarget, step));
}

void WorldContainer::OnPlayerLoaded(const Ref<Player>& player, bool isNew)
{
    _saver->TakeLoaded(isNew);
    if (isNew)
        GreetNewPlayer(*player);
    _lastPlayerUpdateTime.reset();

    _playerConnections = RelayCityEvents(*player->GetCity());
    ConnectTutorials(*player);
    // A configuration may put new tutorials in place.
    _playerConnections += ConfigHelper::ConfigApplied().Connect(
        this, [this](const Ref<Player>& changed, const Ref<Config>&) { ConnectTutorials(*changed); });
    _playerConnections += player->SessionEnterAfterTimeUpdate.Connect([&player = *player](TimeSpan gap) {
        AdvertisementsManager::Instance().LastShowTime.SetValue(DateTime::UtcNow());
        Guarded([&] { GrantInactiveAward(player, gap); });
    });
    IAPManager::Instance().Initialize();
}

void WorldContainer::OnPlayerBeforeUnloaded()
{
    _playerConnections.Clear();
    _tutorialConnections.Clear();
}

void WorldContainer::ConnectTutorials(Player& player)
{
    _tutorialConnections.Clear();
    for (const Ref<Tutorial>& tutorial : player.Tutorials().Values())
        _tutorialConnections += tutorial->Starting.Connect(this, &WorldContainer::OnTutorialStarting);
}

void WorldContainer::OnTutorialStarting()
{
    // As no other save starts while time stands still, this one does not either: the change waits for the tutorial's end.
    if (!IsTimeStopped())
        _saver->SaveBeforeTutorial();
}

void WorldContainer::StartJob()
{
    const Player& player = CurrentPlayer();
    // A job is driven in the car the player chose, not in one that a mission had out.
    player.GetGarage()->GiveBackLentVehicle();
    const Ref<IMission> job = player.GetJobMission(false);
    player.GetCity()->SetSelectedMissionPack(FindPackFor(*player.GetCity(), player.GetGarage()->SelectedVehicleInfo()->Id()));
    FsmInfo::Instance().SelectedMissionState->SetMission(job);
    StartRoutine(ClearJobMoneyBackInMenu());
    GameEventSystem::Post<StartGameControlEvent>();
}

Handle<PreviewCamera> WorldContainer::GetPreviewCamera() const
{
    const Handle<Transform> camera = _previewRoot ? _previewRoot->Find("PreviewCamera") : nullptr;
    return camera ? camera->GetComponent<PreviewCamera>() : nullptr;
}

Handle<Vehicle> WorldContainer::CreateVehicleObject(std::string_view vehicleId) const
{
    for (const Transform* original : Resources::RequireTemplate(_vehiclesRootPrefab)->GetTransform().Children())
        if (ToLower(original->GetObject().Name()) == ToLower(vehicleId))
            return Instantiate(&original->GetObject(), Vector3(0.0f), Quaternion())->GetComponent<Vehicle>();
    return nullptr;
}

Handle<AbstractUpgrade> WorldContainer::GetVehicleUpgradeObjectPrefab(const std::string& upgradeId)
{
    const Ref<VehicleUpgrade> upgrade = EntityContainer::Instance().GetModelById<VehicleUpgrade>(upgradeId);
    const Handle<SceneObject> original =
        upgrade && !upgrade->ResourcePath().empty() ? Resources::LoadTemplate(upgrade->ResourcePath()) : nullptr;
    return original ? original->GetComponent<AbstractUpgrade>() : nullptr;
}

Handle<AbstractUpgrade> WorldContainer::CreateVehicleUpgradeObject(const std::string& upgradeId)
{
    const Handle<AbstractUpgrade> original = GetVehicleUpgradeObjectPrefab(upgradeId);
    return original ? Instantiate(original) : nullptr;
}

void WorldContainer::SetPlayerVehicle(const Handle<Vehicle>& vehicle) const
{
    if (vehicle == CurrentPlayerVehicle())
        return;
    if (vehicle)
    {
        vehicle->Accelerate(0.0f);
        if (const Handle<BlinkEffect> blink = vehicle->GetComponent<BlinkEffect>())
            blink->DestroyComponent();
    }
    _playerVehicleController->SetControlledVehicle(vehicle);
    SetCurrentPlayerVehicle(vehicle);
}
}
