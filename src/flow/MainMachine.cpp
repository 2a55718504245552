#include "control/events/GameFlowEvents.h"
#include "control/events/MenuEvents.h"
#include "control/machine/EventListenerFsm.h"
#include "core/geometry/Conversions.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/LoadEvents.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/garage/Garage.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "flow/FsmHelper.h"
#include "flow/Screens.h"
#include "flow/windows/WindowStates.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/managers/LoadManager.h"
#include "world/missionlogic/JobStart.h"
#include "world/vehicles/effects/EffectsManager.h"

#include <memory>
#include <utility>

namespace Autoryn::Flow
{
using namespace Control;
using namespace Economy;
using namespace Core;

namespace
{
Ui::LoadManager& Loader()
{
    return Ui::UiRoot::Instance().GetLoadManager();
}

/// A job's vehicle starts on the road beside its place, facing the way to the job's destination.
std::pair<Vector3g, float> StartOf(const AbstractTeleportControlEvent& teleport)
{
    const auto* mission = dynamic_cast<const TeleportToMissionControlEvent*>(&teleport);
    if (!mission || !mission->IsJob)
        return {teleport.Target, teleport.YAngle};
    const std::optional<Vector3> destination =
        mission->JobDestination ? std::optional(ToVector3(*mission->JobDestination)) : std::nullopt;
    const World::JobStartPose start = World::FindJobStartPose(ToVector3(teleport.Target), teleport.YAngle, destination);
    return {ToVector3g(start.Position), start.Angle};
}

void PlaceVehicle(const AbstractTeleportControlEvent& teleport)
{
    const auto [position, angle] = StartOf(teleport);
    teleport.Vehicle->SetPosition(position, angle);
}

/// The car as a mission first had it, which a restart of that mission gives back: a restarted job kept every knock of the
/// try before, as the lessons' restarts did until their scripts mended the car. A car mended since keeps its mending.
struct MissionStart
{
    Ref<VehicleSaleInfo> Vehicle;
    float Health = 1.0f;

    void Take(const Ref<VehicleSaleInfo>& vehicle)
    {
        Vehicle = vehicle;
        Health = vehicle ? vehicle->Health() : 1.0f;
    }

    void GiveBack(const Ref<VehicleSaleInfo>& vehicle) const
    {
        if (vehicle && vehicle == Vehicle && vehicle->Health() < Health)
            vehicle->SetHealth(Health);
    }
};

void TeleportIntoGame(const AbstractTeleportControlEvent& teleport, MissionStart* start = nullptr)
{
    if (start)
        start->Take(teleport.Vehicle);
    PlaceVehicle(teleport);
    Loader().LoadGame();
}

/// The selected vehicle, unless the mission asks for one of another kind.
Ref<VehicleSaleInfo> ChooseVehicle(const Ref<IMission>& mission)
{
    const Ref<VehicleSaleInfo> selected = SelectedVehicle();
    const auto campaignMission = As<BaseCampaignMission>(mission);
    if (!campaignMission)
        return selected;
    const auto required = PlayerManager::GetGarage()->GetVehicleById(campaignMission->GetMissionInfo().RequiredVehicle);
    return required && (required->GetVehicleKind() & selected->GetVehicleKind()) == VehicleKind::None ? required : selected;
}

void LoadSelectedMission(MissionStart& start)
{
    const Ref<IMission> mission = FsmInfo::Instance().SelectedMissionState->Mission();
    const Ref<VehicleSaleInfo> vehicle = ChooseVehicle(mission);
    // A car of another kind is only lent for the mission: the garage gives the player's own back.
    PlayerManager::GetGarage()->LendVehicle(vehicle);
    start.Take(vehicle);
    const auto [position, angle] = StartOf(TeleportToMissionControlEvent(vehicle, mission));
    vehicle->SetPosition(position);
    vehicle->SetAngle(angle);
    Loader().LoadGame();
}

/// A mission tried again starts on the ground as it was: the tyre marks of the try before are gone.
void EraseTyreMarks()
{
    if (const Handle<World::EffectsManager> effects = World::EffectsManager::Instance())
        effects->EraseSkidMarks();
}

/// The button is there only while a mission's script offers it, and the script puts the car back in its own place: taking
/// the car to the road first would show it on the road for a moment, far from where it goes.
void RestartInMission()
{
    EraseTyreMarks();
    GameEventSystem::Post<MissionRestartButtonClickEvent>();
}
}

Machine CreateAutorynFsm()
{
    const Machine root = MakeRef<AutorynEventListenerFsm>();
    root->SetCurrentState(root->AddState(Return::No, CreateGameFsm()));
    return FsmInfo::Instance().RootFsm = root;
}

Machine CreateGameFsm()
{
    const Machine fsm = MakeRef<AbstractFiniteStateMachine>();
    const Machine mainFsm = CreateMainFsm();
    State& noneTutorialState = fsm->AddState(Return::No, mainFsm);
    AddTutorialStates(*fsm, mainFsm, noneTutorialState);
    fsm->SetCurrentState(noneTutorialState);
    return fsm;
}

Machine CreateMainFsm()
{
    const Machine fsm = MakeRef<AbstractFiniteStateMachine>();
    State& splash = fsm->AddState<SplashScreenState>(CreateSplashWindowsFsm());
    State& menu = fsm->AddState<MenuState>(CreateMenuWindowsFsm());
    State& loading = fsm->AddState<LoadingState>(CreateLoadingWindowsFsm());
    GameFsmState& game = fsm->AddState<GameFsmState>(CreateGameWindowsFsm());
    State& reveal = fsm->AddState<FadeState>(0.0f, 1.0f);
    State& cover = fsm->AddState<FadeState>(1.0f, 0.0f);
    State& container = fsm->AddState<WindowContainerState>(CreateEmptyWindowsFsm());
    fsm->SetCurrentState(splash);

    FsmInfo& info = FsmInfo::Instance();
    info.MainFsm = fsm;
    info.LoadingState = RefOf(&loading);
    info.MenuState = RefOf(&menu);
    info.GameState = RefOf(&game);
    info.EmptyState = RefOf(&container);

    // Every load ends alike: what is no longer used is released, and a fade uncovers the destination.
    const auto afterLoading = [&](
                                  State& destination, std::function<void()> arrive = [] {}) -> AbstractTransition& {
        auto& loaded = fsm->On<UILoadEndEvent>(loading, container).Then([] { Loader().StartUnloadUnusedAssets(); });
        loaded.Arms(fsm->On<UILoadEndEvent>(container, reveal))
            .Arms(fsm->On<FadeInControlEvent>(reveal, destination).Do(std::move(arrive)));
        return loaded;
    };
    const auto openWindow = [](State& owner, const Ref<State>& window) {
        return [&owner, &state = *window] { owner.NestedFsm()->SetCurrentState(state); };
    };
    // A job is left by a button that says "Garage": one started from the map comes back to the garage rather than to the
    // map, and one started from the garage to the garage as it was, with the purchase that it earned towards.
    const auto leftJob = std::make_shared<bool>(false);
    const auto start = std::make_shared<MissionStart>();
    AbstractTransition& intoMenu =
        afterLoading(menu, [&menu, leftJob, &map = *info.GamePauseState, &garage = *info.GarageWindowState] {
            if (std::exchange(*leftJob, false) && &menu.NestedFsm()->CurrentState() == &map)
                menu.NestedFsm()->SetCurrentState(garage);
        });
    AbstractTransition& intoMap = afterLoading(menu, openWindow(menu, info.GamePauseState));
    AbstractTransition& intoTown = afterLoading(game, openWindow(game, info.InGameState));
    // One event, made with the machine and posted again on every entry into a mission.
    AbstractTransition& intoMission =
        afterLoading(game, [started = MakeRef<MissionStartedControlEvent>()] { GameEventSystem::Instance().AddEvent(started); });

    fsm->On<FreerideButtonClickEvent>(splash, cover)
        .Arms(fsm->On<FadeInControlEvent>(cover, loading).Do([] { Loader().StartGame(); }))
        .Arms(intoMenu);

    // Without a mission nothing would be loaded, and the loading screen would never end.
    fsm->On<StartGameControlEvent>(menu, loading)
        .When([] { return static_cast<bool>(FsmInfo::Instance().SelectedMissionState->Mission()); })
        .Do([start] { LoadSelectedMission(*start); })
        .Arms(intoMission);
    fsm->On<TeleportToMissionControlEvent>(menu, loading)
        .Do([start](const TeleportToMissionControlEvent& teleport) { TeleportIntoGame(teleport, start.get()); })
        .Arms(intoMission);
    fsm->On<TeleportToPositionControlEvent>(menu, loading)
        .Do([](const TeleportToPositionControlEvent& teleport) { TeleportIntoGame(teleport); })
        .Arms(intoTown);

    fsm->On<GameFinishedControlEvent>(game, loading)
        .Do([&game] {
            game.IsVehicleBroken = false;
            Loader().LoadMenu();
        })
        .Arms(intoMap);
    fsm->On<GameJobFinishedControlEvent>(game, loading)
        .Do([leftJob] {
            *leftJob = true;
            Loader().LoadMenu();
        })
        .Arms(intoMenu);
    fsm->On<InMissionRestartButtonClickControlEvent>(game, game).Do(&RestartInMission);
    fsm->On<GameVehicleBrokenControlEvent>(game, game).Do([&game](const GameVehicleBrokenControlEvent& event) {
        game.IsVehicleBroken = event.IsVehicleBroken;
    });
    fsm->On<GameCanRestartControlEvent>(game, game).Do([&game](const GameCanRestartControlEvent& event) {
        game.CanRestart = event.CanRestart;
        game.IsNextMission = event.IsNextMission;
    });
    fsm->On<TeleportToMissionControlEvent>(game, loading)
        .When([&game] { return game.CanRestart; })
        .Do([&game, start](const TeleportToMissionControlEvent& teleport) {
            game.CanRestart = false;
            const bool isNextMission = std::exchange(game.IsNextMission, false);
            if (isNextMission)
                start->Take(teleport.Vehicle);
            else
            {
                start->GiveBack(teleport.Vehicle);
                EraseTyreMarks();
            }
            PlaceVehicle(teleport);
            Loader().RestartGame(isNextMission);
        })
        .Arms(intoMission);
    fsm->On<TeleportToPositionControlEvent>(game, game).Do(&PlaceVehicle);
    return fsm;
}
}
