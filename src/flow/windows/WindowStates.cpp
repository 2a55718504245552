#include "flow/windows/WindowStates.h"

#include "economy/city/City.h"
#include "economy/city/GameSounds.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/events/LoadEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/tutorials/Tutorial.h"
#include "flow/Screens.h"
#include "platform/input/Screen.h"
#include "presentation/objects/VehicleObjectViews.h"
#include "presentation/store/StoreWindowView.h"
#include "presentation/windows/CarsWindowView.h"
#include "presentation/windows/LoadingWindowView.h"
#include "presentation/windows/PauseGameWindowView.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/messages/MessageManager.h"
#include "ui/kit/messages/MessageWidgets.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/core/Windows.h"
#include "ui/root/managers/FadeManager.h"
#include "ui/root/maps/WorldMapRender.h"
#include "world/vehicles/camera/CameraGarage.h"
#include "world/vehicles/camera/CameraMovement.h"

#include <functional>

namespace Autoryn::Flow
{
using namespace Control;
using namespace Economy;
using namespace Presentation;
using namespace Ui;

namespace
{
template <class Operation>
void ForEachWindow(const AbstractFiniteStateMachine& windows, Operation operation)
{
    for (const Ref<State>& state : windows.States())
        if (const auto windowState = As<WindowState>(state))
            if (const Handle<AbstractWindow> window = UiRoot::Instance().GetWindowByType(windowState->GetWindowType()))
                std::invoke(operation, *window);
}

void ShowGarageScene(bool shown)
{
    if (const Handle<SceneObject>& scene = UiRoot::Instance().GarageScene())
        scene->SetActive(shown);
}

/// A challenge once played is left behind when the map opens again: its Start would stand where the pack's own button
/// stood, and one tap on it drove the challenge again rather than a job. Only the coach's first lesson on coming back from a
/// challenge still finds it chosen, as it is that lesson which leads the player back to his pack.
bool KeepsChallenge(const IMissionPack& challenge)
{
    const Ref<Tutorial> wayBack = CurrentPlayer().GetTutorial(TutorialType::ChallengeFinishTutorial);
    const auto isTried = [](const Ref<IMission>& mission) { return mission->AttemptCount() >= 1; };
    return (wayBack && !wayBack->IsCompleted()) || std::ranges::none_of(challenge.Missions(), isTried);
}

Ref<IMissionPack> ChooseMissionPack(const City& city, const std::string& vehicleId)
{
    const Ref<IMissionPack> selected = city.GetSelectedMissionPack();
    const bool fits =
        selected && (selected->IsChallenge() ? KeepsChallenge(*selected) : selected->GetRequiredVehicleId() == vehicleId);
    if (fits)
        return selected;
    const std::vector<Ref<IMissionPack>> packs = city.GetMissionPacks();
    for (const Ref<IMissionPack>& pack : packs)
        if (pack->GetRequiredVehicleId() == vehicleId)
            return pack;
    if (selected && !selected->IsChallenge())
        return selected;
    // A car that no pack asks for, chosen after a start, would open the map on no pack and so with no Earn: it works from
    // any finished pack.
    for (const Ref<IMissionPack>& pack : packs)
        if (pack->IsComplete() && !pack->IsChallenge())
            return pack;
    return selected;
}

Core::Vector3g MiddleOf(const std::vector<Ref<IMissionPack>>& packs)
{
    Core::Vector3g sum;
    for (const Ref<IMissionPack>& pack : packs)
        sum = sum + pack->GetMissionPackInfo().Position();
    return packs.empty() ? sum : sum / static_cast<float>(packs.size());
}
}

void FadeState::DoActivate()
{
    State::DoActivate();
    UiRoot::Instance().GetFadeManager().FadeIn(_durationIn, 1.0f);
}

void FadeState::DoDeactivate()
{
    State::DoDeactivate();
    UiRoot::Instance().GetFadeManager().FadeOut(_durationOut, 1.0f);
}

bool WindowState::GetTopPanelVisible() const
{
    using enum WindowType;
    return _windowType != LogoMenu && _windowType != LoadingMenu && _windowType != HudMenu && _windowType != EmptyGameMenu;
}

void WindowState::DoActivate()
{
    UiRoot::Instance().ShowWindow(_windowType);
    State::DoActivate();
    UiRoot::Instance().SetTopPanelWidgetVisible(GetTopPanelVisible());
}

void WindowState::DoDeactivate()
{
    State::DoDeactivate();
    MessageManager::Instance().GetWarningMessageWidget().HideAll();
}

void WindowContainerState::DoActivate()
{
    ForEachWindow(*NestedFsm(), &AbstractWindow::CreateWindowView);
    State::DoActivate();
}

void WindowContainerState::DoDeactivate()
{
    State::DoDeactivate();
    ForEachWindow(*NestedFsm(), &AbstractWindow::DestroyWindowView);
}

void LoadingState::DoActivate()
{
    Screen::SetKeepAwake(true);
    WindowContainerState::DoActivate();
    // Only the pages that the loading screen shows: the garage's are read on the way there, and those of the town's dialogs
    // as each opens.
    ForEachWindow(*NestedFsm(), [](const AbstractWindow& window) { SpriteManager::PrefetchShownBy(window.GetObject()); });
}

void LoadingState::DoDeactivate()
{
    WindowContainerState::DoDeactivate();
    SpriteManager::ReleaseAtlas(AtlasName::LoadingAtlas, _isFollowedByLoading);
    Screen::SetKeepAwake(false);
}

void StoreWindowState::SetStoreViewState(StoreViewState state, bool immediate) const
{
    if (const auto view = PlayerView<StoreWindowView>())
        view->SetViewState(state, immediate);
}

void LoadingWindowState::ProcessEvent(const AbstractLoadProgressEvent& progress) const
{
    if (const auto view = PlayerView<LoadingWindowView>())
        view->SetLoadingProgress(progress.Progress);
}

void MenuState::DoActivate()
{
    State::DoActivate();
    World::CameraGarage::Instance()->ResetCurrentCamera();
}

void GameFsmState::DoActivate()
{
    State::DoActivate();
    const Handle<World::CameraMovement> camera = World::CameraMovement::Instance();
    camera->SetTargetVehicleObjectGameView(
        ViewFactory::GetOrCreateView<VehicleObjectGameView>(SelectedVehicle())->VehicleObject(), false);
    camera->SetEnabled(true);
    GameSounds::Play("Start", 0.5f);
    MessageManager::Instance().HideAllMessages();
}

void GameFsmState::DoDeactivate()
{
    const Handle<World::CameraMovement> camera = World::CameraMovement::Instance();
    camera->SetTargetVehicleObjectGameView(nullptr, false);
    camera->SetEnabled(false);
    State::DoDeactivate();
}

void GarageWindowState::DoActivate()
{
    // Whatever car a mission had out, the garage shows the one the player chose.
    PlayerManager::GetGarage()->GiveBackLentVehicle();
    ActivateGarage();
}

void GarageWindowState::ActivateGarage()
{
    ShowGarageScene(true);
    WindowState::DoActivate();
    World::CameraGarage::Instance()->SetEnabled(true);
}

void GarageWindowState::DoDeactivate()
{
    WindowState::DoDeactivate();
    ShowGarageScene(false);
    World::CameraGarage::Instance()->SetEnabled(false);
}

void GarageUpgradesWindowState::DoActivate()
{
    FsmInfo::Instance().CanShowConfirmGoToMapDialogView = true;
    // The upgrades are those of the car the mission asks for, which stays out.
    ActivateGarage();
}

void GarageUpgradesWindowState::DoDeactivate()
{
    GarageWindowState::DoDeactivate();
    FsmInfo::Instance().CanShowConfirmGoToMapDialogView = false;
}

void CarsMenuState::DoActivate()
{
    WindowState::DoActivate();
    if (const auto view = PlayerView<CarsWindowView>())
        view->ResetScroll();
}

void InGameState::DoActivate()
{
    WindowState::DoActivate();
    WorldMapRender::Instance()->EnableMapRoot();
}

void InGameState::DoDeactivate()
{
    WorldMapRender::Instance()->DisableMapRoot();
    MessageManager::Instance().GetWarningMessageWidget().HideAll();
    State::DoDeactivate();
}

void GamePauseState::DoActivate()
{
    City& city = *CurrentPlayer().GetCity();
    const Ref<IMissionPack> pack = ChooseMissionPack(city, SelectedVehicle()->Id());
    if (pack)
        city.SetSelectedMissionPack(pack);
    FsmInfo::Instance().SelectedMissionState->SetMission(pack ? pack->FirstAvailableOrDefaultMission() : nullptr);

    WindowState::DoActivate();
    WorldMapRender::Instance()->EnableMapRoot();
    if (const auto view = PlayerView<PauseGameWindowView>())
        view->SetAutoMovingTarget(pack ? pack->GetMissionPackInfo().Position() : MiddleOf(city.GetMissionPacks()), true);
}

void GamePauseState::DoDeactivate()
{
    // Entered again, as the way back from a mission does, it is not left.
    if (!IsActiveInHierarchy())
        FsmInfo::Instance().OpensMapOnWhatTheMissionNeeds = false;
    WindowState::DoDeactivate();
    WorldMapRender::Instance()->DisableMapRoot();
}
}
