/*
 * Starts and steers the interface from one object that outlives scene changes. Each frame it
 * updates the root state machine and then hands an Escape press to the topmost active view that
 * takes it. One window is shown at a time; its view is destroyed before a player is unloaded and
 * made again after the next is loaded. Reset and quit requests are picked out of the event queue,
 * and a loaded settings object is applied at once and followed from then on.
 */
#include "ui/root/core/UiRoot.h"

#include "control/FsmInfo.h"
#include "control/events/GameFlowEvents.h"
#include "control/events/MenuEvents.h"
#include "control/machine/FiniteStateMachine.h"
#include "core/formula/ParserContext.h"
#include "economy/city/City.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/GlobalVariables.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/missions/IMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemStorage.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/controls/Dropdown.h"
#include "platform/canvas/events/PointerRouter.h"
#include "platform/input/Input.h"
#include "platform/io/Preferences.h"
#include "platform/render/PropertyBlock.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Resources.h"
#include "ui/kit/messages/MessageManager.h"
#include "ui/root/core/Windows.h"
#include "ui/root/managers/DialogManager.h"
#include "ui/root/managers/DpiManager.h"
#include "ui/root/managers/FadeManager.h"
#include "ui/root/managers/LoadManager.h"
#include "world/engine/GameEngine.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraGarage.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"

namespace Autoryn::Ui
{
using namespace Economy;
using namespace Control;

namespace
{
Global<Handle<UiRoot>> instance;
Global<Event<>> created;

// Keeps exactly one keyword of a pair set: "MASK" with true sets MASK_ON and clears MASK_OFF, so a
// shader can test for either.
void SwitchShaderKeyword(const std::string& stem, bool on)
{
    GlobalShaderKeywords().Set(std::string_view(stem + "_ON"), on);
    GlobalShaderKeywords().Set(std::string_view(stem + "_OFF"), !on);
}

void ApplyTraffic(bool enabled)
{
    const Handle<World::GameEngine> engine = World::GameEngine::Instance();
    if (const Handle<World::TrafficManager> traffic = engine ? engine->GetTrafficManager() : nullptr)
        traffic->SetEnabled(enabled);
}

void ApplyGraphicsQuality(int level)
{
    if (const auto quality = World::GraphicsQualityManager::Instance())
        quality->SetQualityLevel(level);
}

/// False when the campaign has no mission that can be started.
bool SelectFirstMission()
{
    const Player& player = CurrentPlayer();
    // Missions are tried in the campaign's order. One that can start but lies in no mission pack
    // of the city is passed over, since a pack has to be selected along with the mission, so false
    // also covers that case.
    for (const Ref<IMission>& mission : player.GetCampaign()->Missions())
    {
        if (!mission->CanStart()->IsOk())
            continue;
        for (const Ref<IMissionPack>& pack : player.GetCity()->GetMissionPacks())
        {
            if (std::ranges::count(pack->Missions(), mission) == 0)
                continue;
            player.GetCity()->SetSelectedMissionPack(pack);
            FsmInfo::Instance().SelectedMissionState->SetMission(mission);
            return true;
        }
    }
    return false;
}
}

AUTORYN_DESCRIBE(UiRoot, BaseWidget)
{
    type.Field("Windows", &UiRoot::_windows)
        .Field("TopPanelWidget", &UiRoot::_topPanelWidget)
        .Field("Canvas", &UiRoot::_canvas)
        .Field("CanvasScaler", &UiRoot::_canvasScaler)
        .Field("LoadManager", &UiRoot::_loadManager)
        .Field("FadeManager", &UiRoot::_fadeManager)
        .Field("MessageManager", &UiRoot::_messageManager)
        .Field("DialogManager", &UiRoot::_dialogManager)
        .Field("DontDestroyObjects", &UiRoot::_dontDestroyObjects);
}

UiRoot& UiRoot::Instance()
{
    return **instance;
}

bool UiRoot::Exists()
{
    return static_cast<bool>(*instance);
}

Event<>& UiRoot::Created()
{
    return *created;
}

void UiRoot::OnCreated()
{
    BaseWidget::OnCreated();
    *instance = this;
    GetObject().KeepAcrossScenes();
    for (const Handle<SceneObject>& object : _dontDestroyObjects)
        object->KeepAcrossScenes();

    if (const Handle<DpiManager> dpi = DpiManager::Instance())
    {
        PointerRouter& pointers = PointerRouter::Instance();
        // The threshold is read from the router and written back scaled, so a second run would
        // scale it again: 10 pixels at 192 dpi against an editor density of 96 become 20. Rounding
        // up keeps a small threshold from falling to 0.
        pointers.SetDragThreshold(CeilToInt(dpi->CurrentDpi() / dpi->EditorDpi() * static_cast<float>(pointers.DragThreshold())));
    }

    _connections += GameEventSystem::Instance().EventQueue().GameEventAdded.Connect(this, &UiRoot::OnGameEventAdded);
    _connections += PlayerManager::SettingsLoaded().Connect(this, &UiRoot::OnSettingsLoaded);
    _connections += PlayerManager::PlayerLoaded().Connect([this] {
        if (_currentShownWindow)
            _currentShownWindow->CreateWindowView();
    });
    _connections += PlayerManager::PlayerBeforeUnloaded().Connect([this] {
        if (_currentShownWindow)
            _currentShownWindow->DestroyWindowView();
    });
    // Raised last, so that a listener can already use Instance().
    Created().Raise();
}

void UiRoot::OnDestroyed()
{
    _connections.Clear();
    _settingsConnections.Clear();
    instance->Reset();
    BaseWidget::OnDestroyed();
}

void UiRoot::OnUpdate()
{
    if (const Ref<AbstractFiniteStateMachine> machine = FsmInfo::Instance().RootFsm)
        machine->Update();
    if (Input::WasPressed(Key::Escape))
        PassBackKey();
}

void UiRoot::PassBackKey() const
{
    // An open drop-down list closes on the back key by itself, and the key is spent on that.
    if (std::ranges::any_of(GetComponentsInChildren<Dropdown>(), [](const Handle<Dropdown>& list) { return list->IsExpanded(); }))
        return;
    // What comes last in the hierarchy is drawn on top.
    const auto views = GetComponentsInChildren<ICanProcessAndroidBackButtonView>();
    // The search runs from the back to find the topmost view first. Views that are inactive or
    // disabled are skipped, so the key goes to the next one below.
    const auto top =
        std::find_if(views.rbegin(), views.rend(), [](const auto& view) { return As<Component>(view)->IsActiveAndEnabled(); });
    if (top != views.rend())
        (*top)->OnAndroidBackButtonClick();
}

HUDGameWindow& UiRoot::GetHUDGameWindow() const
{
    return *As<HUDGameWindow>(GetWindowByType(WindowType::HudMenu));
}

GarageMenuWindow& UiRoot::GetGarageMenuWindow() const
{
    return *As<GarageMenuWindow>(GetWindowByType(WindowType::GarageMenu));
}

Handle<AbstractWindow> UiRoot::GetWindowByType(WindowType type) const
{
    const auto found = _windows.find(type);
    return found == _windows.end() ? nullptr : found->second;
}

std::optional<WindowType> UiRoot::CurrentWindowType() const
{
    // The map is searched by value because only the handle of the shown window is kept. A window
    // outside the map, which ShowWindow accepts as well, gives none.
    for (const auto& [type, window] : _windows)
        if (window == _currentShownWindow)
            return type;
    return std::nullopt;
}

void UiRoot::ShowWindow(const Handle<AbstractWindow>& window)
{
    // Hiding comes first, and _currentShownWindow changes last. While SetVisible runs the windows'
    // own enable and disable code, CurrentShownWindow() therefore still names the old window.
    const Handle<AbstractWindow> old = _currentShownWindow;
    if (window == old)
        return;
    if (old)
        old->SetVisible(false);
    if (window)
        window->SetVisible(true);

    const Handle<DialogWindow> oldDialogs = old ? old->WindowDialogManager() : nullptr;
    const Handle<DialogWindow> dialogs = window ? window->WindowDialogManager() : nullptr;
    // Two windows may have the same dialog parent. It is then neither hidden nor shown again, so
    // that an open dialog stays up across the switch.
    if (oldDialogs && oldDialogs != dialogs)
        oldDialogs->HideDialog();
    if (dialogs && oldDialogs != dialogs)
        dialogs->ShowDialog();
    _currentShownWindow = window;
}

void UiRoot::SetTopPanelWidgetVisible(bool visible) const
{
    _topPanelWidget->SetVisible(visible);
}

void UiRoot::CreateGarageScene()
{
    if (!_garageScene)
        _garageScene =
            Instantiate(Resources::RequireTemplate("Prefabs/Garage"), World::CameraGarage::DefaultGaragePosition, Quaternion());
}

void UiRoot::DestroyGarageScene()
{
    if (!_garageScene)
        return;
    // Destroying the garage would take its children along, so the vehicles are moved out first,
    // inactive ones included.
    for (const Handle<World::Vehicle>& vehicle : _garageScene->GetComponentsInChildren<World::Vehicle>(Search::IncludeInactive))
        vehicle->GetTransform().SetParent(_vehicleShelter);
    std::exchange(_garageScene, nullptr)->Destroy();
}

void UiRoot::StartGame(bool isNew) const
{
    if (isNew)
    {
        const FsmInfo& machines = FsmInfo::Instance();
        if (SelectFirstMission())
        {
            // Both machines are put into their new states before the event is posted, so whoever
            // handles it finds them there.
            machines.MainFsm->SetCurrentState(*machines.MenuState);
            machines.WindowFsm->SetCurrentState(*machines.GarageWindowState);
            return GameEventSystem::Post<StartGameControlEvent>();
        }
        Log::Error("The campaign has no mission that a new player can start");
    }
    GameEventSystem::Post<FreerideButtonClickEvent>();
}

void UiRoot::OnGameEventAdded(const Ref<IGameEvent>& event) const
{
    // A progress reset also counts as a tutorial reset, which then runs on the player that follows
    // the reset. Events of other types stay in the queue untouched.
    const bool resetsProgress = Is<ResetProgressEvent>(event);
    const bool resetsTutorial = resetsProgress || Is<ResetTutorialEvent>(event);
    const bool quits = Is<ApplicationQuitEvent>(event);
    if (!resetsTutorial && !quits)
        return;

    // Taken out before it is acted on, so the request is no longer queued when a progress reset
    // posts events of its own.
    GameEventSystem::Instance().EventQueue().RemoveEvent(event);
    if (resetsProgress)
        DoResetProgress();
    if (resetsTutorial)
        DoResetTutorial();
    if (quits)
        DoApplicationQuit();
}

void UiRoot::DoResetProgress() const
{
    // Both figures must be read now, as the player they come from is destroyed below.
    const std::int64_t crystals = CurrentPlayer().Inventory()->CountOf(ItemType::Crystal);
    const double moneySpent = CurrentPlayer().RealMoneySpent().ToDouble();

    ConfigHelper::SetLastSuccessConfig(nullptr);
    const Ref<PersistanceService> service = EntityContainer::Instance().GetPersistanceService();
    // Pending saves are voided before the deletion, or one of them could write the old progress
    // back.
    service->PersistanceStorage().VoidPendingSaves();
    service->DeleteAll();
    Guarded([] { PlayerManager::Destroy(); });
    Preferences::Instance().DeleteAll();
    Guarded([] { Preferences::Instance().Save(); });

    // The new player's reward gives back what was paid for.
    Core::ParserContext& context = GlobalVariables::GetParserContext();
    context.Clear();
    // The constants are meant for the new player alone; the guard clears them on each way out, an
    // exception included.
    const ScopeExit clear([&context] { context.Clear(); });
    // They must be in place before StartGame, which asks for CurrentPlayer() again after the old
    // one is gone.
    context.AddConstant(GlobalVariables::RealMoneySpentKey, moneySpent);
    context.AddConstant(GlobalVariables::OldCrystalCountKey, crystals);
    StartGame(true);
    PlayerManager::SavePlayerState();
}

void UiRoot::DoResetTutorial() const
{
    for (const auto& [type, tutorial] : CurrentPlayer().Tutorials())
        tutorial->ResetTutorial();
}

void UiRoot::DoApplicationQuit() const
{
    FrameLoop::Instance().RequestQuit();
}

void UiRoot::OnSettingsLoaded(const Ref<GameSettings>& settings)
{
    // Connections to the previous settings object go first, or both objects would drive the same
    // switches. With no settings, the values applied last stay in force.
    _settingsConnections.Clear();
    if (!settings)
        return;
    // Connects apply to the change event and also calls it with the present value, so loaded
    // settings work without waiting for a change.
    const auto follow = [this](const auto& changed, auto value, auto apply) {
        _settingsConnections += changed.Connect(apply);
        apply(value);
    };
    // The inner lambda keeps only the pointer, so a stem must outlive the connection, as the
    // string literals below do.
    const auto keyword = [](const char* stem) { return [stem](bool on) { SwitchShaderKeyword(stem, on); }; };

    const ShaderSettings& shaders = *settings->GetShaderSettings();
    follow(settings->TrafficEnabledChanged, settings->TrafficEnabled(), &ApplyTraffic);
    follow(shaders.VehicleReflectionChanged, shaders.VehicleReflectionEnabled(), keyword("REFLECTIONS"));
    follow(shaders.VehicleMasksChanged, shaders.VehicleMasksEnabled(), keyword("MASK"));
    follow(shaders.VehicleNormalMapChanged, shaders.VehicleNormalMapEnabled(), keyword("NORMALMAP"));
    follow(shaders.VehicleGradientChanged, shaders.VehicleGradientEnabled(), keyword("GRADIENT"));
    follow(settings->GraphicsQualityChanged, settings->GraphicsQuality(), &ApplyGraphicsQuality);
}
}
