/*
 * Builds the outer machines, whose states each show a window or a fade, for the splash screen,
 * loading, play and the menu. Most windows take a nested machine for their faces or dialogs, and
 * events from buttons and controls move between the windows. The states that other machines need
 * are published in FsmInfo as they are built, so the order of construction matters.
 */
#include "control/events/GameFlowEvents.h"
#include "control/events/MenuEvents.h"
#include "economy/core/events/LoadEvents.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/garage/Garage.h"
#include "flow/FsmHelper.h"
#include "flow/Screens.h"
#include "flow/windows/WindowStates.h"

namespace Autoryn::Flow
{
using namespace Control;
using namespace Economy;

namespace
{
// A machine that stays on one window. Its only state is made current here, so callers may ask for
// CurrentState at once.
Machine SingleWindow(WindowType type, Return canProcessReturn, Machine nestedFsm = nullptr)
{
    const Machine fsm = MakeRef<AbstractFiniteStateMachine>();
    fsm->SetCurrentState(fsm->AddState<WindowState>(type, canProcessReturn, std::move(nestedFsm)));
    return fsm;
}

// Marks both the first vehicle of the garage and the chosen one as showed, and selects the latter.
// The check for an empty list is needed because front() requires at least one element.
void SelectVehicle(const SelectVehicleControlEvent& event)
{
    const Ref<Garage> garage = PlayerManager::GetGarage();
    if (!garage->VehiclesSaleInfos().empty())
        garage->VehiclesSaleInfos().front()->SetIsShowed(true);
    garage->SetSelectedVehicleInfo(event.Vehicle);
    event.Vehicle->SetIsShowed(true);
}
}

Machine CreateSplashWindowsFsm()
{
    const Machine fsm = SingleWindow(WindowType::LogoMenu, Return::No, CreateSplashScreenDialogFsm());
    FsmInfo::Instance().SplashScreenState = RefOf(&fsm->CurrentState());
    return fsm;
}

Machine CreateLoadingWindowsFsm()
{
    const Machine fsm = MakeRef<AbstractFiniteStateMachine>();
    auto& loading = fsm->AddState<LoadingWindowState>();
    fsm->SetCurrentState(loading);
    // A transition from the state to itself: progress reaches the view without leaving the loading
    // window.
    fsm->On<AbstractLoadProgressEvent>(loading, loading).Do([&loading](const AbstractLoadProgressEvent& progress) {
        loading.ProcessEvent(progress);
    });
    return fsm;
}

Machine CreateEmptyWindowsFsm()
{
    return SingleWindow(WindowType::EmptyGameMenu, Return::No);
}

// Play has two windows, the HUD and the settings, and Back in the settings returns to the HUD.
Machine CreateGameWindowsFsm()
{
    const Machine fsm = MakeRef<AbstractFiniteStateMachine>();
    State& hud = fsm->AddState<InGameState>(CreateGameWindowFsm());
    State& settings = fsm->AddState<WindowState>(WindowType::SettingsMenu, Return::Yes, CreateGameSettingsViewFsm());
    FsmInfo::Instance().InGameState = RefOf(&hud);

    fsm->On<SettingsButtonClickEvent>(hud, settings);
    fsm->On<BackButtonClickEvent>(settings, hud);
    fsm->SetCurrentState(hud);
    return fsm;
}

Machine CreateMenuWindowsFsm()
{
    FsmInfo& info = FsmInfo::Instance();
    // Kept in FsmInfo only, as no window below takes it as its nested machine.
    info.SkipTutorialDialogFsm = CreateSkipTutorialDialogFsm();

    const Machine fsm = MakeRef<AbstractFiniteStateMachine>();
    // Covers the screen at once, in 0 seconds, and takes 1 second to uncover it.
    State& fade = fsm->AddState<FadeState>(0.0f, 1.0f);
    State& garage = fsm->AddState<GarageWindowState>(CreateGarageViewFsm());
    // Has to come after the garage above, whose CreateGarageViewFsm stores the dialog machine that
    // this one reads.
    State& upgrades = fsm->AddState<GarageUpgradesWindowState>(CreateGarageUpgradesViewFsm());
    State& cars = fsm->AddState<CarsMenuState>(CreateCarsDialogFsm());
    State& campaign = fsm->AddState<WindowState>(WindowType::CampaignMenu, Return::Yes);
    State& settings = fsm->AddState<WindowState>(WindowType::SettingsMenu, Return::Yes, CreateSettingsViewFsm());
    // CreatePauseWindowFsm also publishes SelectedMissionState, which GamePauseState uses as soon
    // as the map is entered.
    State& map = fsm->AddState<GamePauseState>(CreatePauseWindowFsm());
    auto& store = fsm->AddState<StoreWindowState>(CreateStoreDialogFsm());
    State& visualCards = fsm->AddState<WindowState>(WindowType::VisualCardsDebugMenu, Return::Yes);
    fsm->SetCurrentState(garage);

    info.WindowFsm = fsm;
    info.CarsWindowState = RefOf(&cars);
    info.StoreWindowState = RefOf(&store);
    info.GarageWindowState = RefOf(&garage);
    info.GarageUpgradesWindowState = RefOf(&upgrades);
    info.GamePauseState = RefOf(&map);

    // The garage and the map are different scenes, so a fade lies between them.
    fsm->On<PauseButtonClickEvent>(garage, fade).Arms(fsm->On<FadeInControlEvent>(fade, map));
    // Three transitions leave fade on the same FadeInControlEvent, so Arms ties the way out to the
    // way in. After GarageButtonClickEvent on the map, the fade leads to the garage, not to the
    // map or the upgrades.
    fsm->On<GarageButtonClickEvent>(map, fade).Arms(fsm->On<FadeInControlEvent>(fade, garage));
    fsm->On<GarageUpgradesButtonClickEvent>(map, fade).Arms(fsm->On<FadeInControlEvent>(fade, upgrades));
    fsm->On<BackButtonClickEvent>(upgrades, map);

    fsm->On<CarsButtonClickEvent>(garage, cars);
    // The choice is made on the way to the garage, whereas Back from the cars leaves the selected
    // vehicle as it was.
    fsm->On<SelectVehicleControlEvent>(cars, garage).Do(&SelectVehicle);
    // A car bought on the map is the one the player means to drive next, so it is chosen there and then.
    fsm->On<SelectVehicleControlEvent>(map, map).Do(&SelectVehicle);
    fsm->On<BackButtonClickEvent>(cars, garage);

    for (State* from : {&garage, &map, &cars})
        fsm->On<SettingsButtonClickEvent>(*from, settings);
    fsm->On<BackButtonClickEvent>(settings, garage);
    fsm->On<BackButtonClickEvent>(settings, upgrades);
    // The visual cards and the campaign are reached through the settings, and Back from either
    // returns there.
    fsm->On<VisualCardsButtonClickEvent>(settings, visualCards);
    fsm->On<BackButtonClickEvent>(visualCards, settings);
    fsm->On<CampaignButtonClickEvent>(settings, campaign);
    fsm->On<BackButtonClickEvent>(campaign, settings);

    // The store opens from everywhere, and Back leads to where it was opened.
    const auto showStoreGroup = [&store](bool immediate) {
        // The handler outlives this call, so immediate is captured by copy. The store is captured
        // by reference and has to live as long as the machine.
        return
            [&store, immediate](const StoreButtonClickEvent& event) { store.SetStoreViewState(event.StoreViewState, immediate); };
    };
    // With the store already open, only its group changes, and not immediately. Then is used
    // because the group is set on the store's view.
    fsm->On<StoreButtonClickEvent>(store, store).Then(showStoreGroup(false));
    // Neither fade nor the store itself is in this list, so the store cannot be opened during a
    // fade. A window added to the menu needs an entry here to open the store and be returned to.
    for (State* other : {&garage, &upgrades, &cars, &campaign, &settings, &visualCards, &map})
    {
        // Coming from another window, the store goes to the requested group immediately.
        fsm->On<StoreButtonClickEvent>(*other, store).Then(showStoreGroup(true));
        fsm->On<BackButtonClickEvent>(store, *other);
    }
    return fsm;
}
}
