#include "ui/root/managers/LoadManager.h"

#include "control/FsmInfo.h"
#include "core/geometry/Conversions.h"
#include "economy/core/Ports.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/LoadEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/campaign/Campaign.h"
#include "platform/animation/Tween.h"
#include "platform/base/Describe.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/physics/Physics.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Resources.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/core/Windows.h"
#include "world/engine/GameEngine.h"
#include "world/engine/Progress.h"
#include "world/engine/placeholders/FreezingObject.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Ui
{
using namespace Economy;
using namespace World;
using Control::WindowType;

namespace
{
constexpr float MaxAdWait = 5.0f; // Seconds
/// Entering the town, the atlas pages that its screens have not drawn for this long leave the device, and those that
/// only its dialogs draw stay only this long after the last dialog that drew them: for the peak memory of a new player's
/// first missions and of the ride, `tools/figures drive`.
constexpr int UndrawnPageFrames = 10;
constexpr int DialogPageFramesKept = 30; // Half a second at 60 frames a second

/// A step that fails costs only its own work: the loading screen must always end.
Routine Tolerant(Routine step)
{
    bool hasMore = true;
    while (Guarded([&] { hasMore = step.Step(); }) && hasMore)
        co_yield step.Progress();
}

template <class... Routines>
Routine Steps(Routines... steps)
{
    return IEProgressList(Tolerant(std::move(steps))...);
}

/// One share of the progress, split among the items.
template <class Item>
Routine ForEach(std::initializer_list<Item> items, void (*action)(Item))
{
    std::vector<Routine> steps;
    for (const Item item : items)
        steps.push_back(Tolerant(IEProgressAction([=] { action(item); })));
    return IEProgressList(std::move(steps));
}

Routine LoadAtlases(std::initializer_list<AtlasName> atlases)
{
    return ForEach(atlases, &SpriteManager::LoadAtlas);
}

Routine UnloadAtlases(std::initializer_list<AtlasName> atlases)
{
    return ForEach(atlases, &SpriteManager::UnloadAtlas);
}

/// The garage's menus draw most of the main atlas, on pages that no screen of the town draws: they are read on workers here,
/// once the town has gone, and no loading screen into the town reads them.
Routine LoadMenuAtlases()
{
    return IEProgressList(LoadAtlases({AtlasName::MenuAtlas, AtlasName::CardAtlas}),
                          Tolerant(IEProgressAction([] { SpriteManager::PrefetchAtlas(AtlasName::MainAtlas); })));
}

Routine LoadWindows(std::initializer_list<WindowType> windows)
{
    return ForEach<WindowType>(windows, [](WindowType type) { UiRoot::Instance().GetWindowByType(type)->CreateWindowView(); });
}

Routine UnloadWindows(std::initializer_list<WindowType> windows)
{
    return ForEach<WindowType>(windows, [](WindowType type) { UiRoot::Instance().GetWindowByType(type)->DestroyWindowView(); });
}

Routine LoadTopPanel()
{
    return IEProgressAction([] { UiRoot::Instance().GetTopPanelWidget().CreateWindowView(); });
}

Routine UnloadTopPanel()
{
    return IEProgressAction([] { UiRoot::Instance().GetTopPanelWidget().DestroyWindowView(); });
}

Routine LoadGarageScene()
{
    return IEProgressAction([] { UiRoot::Instance().CreateGarageScene(); });
}

Routine UnloadGarageScene()
{
    return IEProgressAction([] { UiRoot::Instance().DestroyGarageScene(); });
}

Routine KillTweens()
{
    return IEProgressAction(&KillAllTweens);
}

/// Keeps a share of the bar for a step that has nothing to do.
Routine Idle()
{
    co_yield 1.0f;
}

Routine WaitForAdClose()
{
    co_yield 0.0f;
    for (float waited = 0.0f; AdvertisementsManager::Instance().IsShowing();)
    {
        waited += FrameTime::UnscaledDelta();
        if (waited > MaxAdWait)
            co_return;
        co_yield waited / MaxAdWait;
    }
    co_yield 1.0f;
}

Routine LeaveTown()
{
    co_await GameEngine::Instance()->IEChangeLocation({});
}

/// Play cannot go on without the town, so its absence is put before the player, who can still leave through the pause menu.
Routine EnterTown()
{
    // What the garage left behind goes first, so that it and the town are never held at once.
    Resources::ReleaseUnused();
    co_await Tolerant(GameEngine::Instance()->IEChangeLocation(GameEngine::DefaultLocationName));
    if (!GameEngine::Instance()->LocationStaticRoot() && Ports::Instance().ShowBugReportSheet)
        Ports::Instance().ShowBugReportSheet("The town could not be loaded.", [](bool) {});
}

void RandomizePlayerVehicleObject()
{
    Random random;
    for (const Ref<VehicleUpgradeCategory>& category : PlayerManager::SelectedVehicleSaleInfo()->UpgrageCategories())
    {
        if (category->IsLocked())
            continue;
        category->ChooseRandom(random);
        if (const Ref<VehicleSkin> skin = As<VehicleSkin>(category->EnabledUpgrade()))
            skin->ChooseRandom(random);
    }
}

/// The things that campaign missions leave in the town. The selected mission brings its own.
std::vector<CampaignWorldObjectLink> CollectCampaignObjects()
{
    const Ref<IMission> selected = Control::FsmInfo::Instance().SelectedMissionState->Mission();
    std::vector<CampaignWorldObjectLink> links;
    for (const Ref<IMissionPack>& pack : PlayerManager::GetCampaign()->MissionPacks())
        for (const Ref<IMission>& mission : pack->Missions())
            if (const auto level = As<BaseCampaignMission>(mission); level && mission != selected)
                links.insert(links.end(), level->WorldObjects().begin(), level->WorldObjects().end());
    return links;
}

void InstantiateWorldObject(const CampaignWorldObjectLink& link)
{
    const Handle<SceneObject> original = Resources::LoadTemplate(link.ResourceLink);
    if (!original)
        return;
    const Handle<SceneObject> object = Instantiate(
        original, {.Position = ToVector3(link.Position), .Rotation = FromEuler(ToVector3(link.Angles)), .Active = false});
    object->SetName("CampaignWorldObject_" + link.GetName());
    object->AddComponent<FreezingObject>();
    object->SetActive(true);
}

Routine LoadCampaignObjects()
{
    const std::vector<CampaignWorldObjectLink> links = CollectCampaignObjects();
    for (std::size_t i = 0; i < links.size(); ++i)
    {
        Guarded([&] { InstantiateWorldObject(links[i]); });
        co_yield static_cast<float>(i + 1) / static_cast<float>(links.size());
    }
    co_yield 1.0f;
}

Routine UnloadUnusedAssets()
{
    return IEProgressAction(&Resources::ReleaseUnused);
}

/// What the town has left behind: the physics world's links to its colliders, and the resources that nobody holds. The
/// garage's screens keep every page they draw on the device.
Routine ReleaseTown()
{
    return IEProgressAction([] {
        SpriteManager::KeepAllPages();
        Physics::ForgetGone();
        Resources::ReleaseUnused();
    });
}

/// Several rounds, as what one releases may be all that held something else. Entering the town, the last round also lets go
/// of the garage's atlas pages that no screen of the town drew while it loaded; it takes no frame of its own, so that the
/// town starts on the same frame either way.
Routine LongUnloadUnusedAssets(bool releaseUndrawnPages = false)
{
    for (int round = 0; round < 4; ++round)
    {
        Resources::ReleaseUnused();
        for (const double end = FrameTime::UnscaledNow() + 0.1; FrameTime::UnscaledNow() < end;)
            co_yield static_cast<float>(round) * 0.05f;
    }
    co_await IEProgressAction([releaseUndrawnPages] {
        Resources::ReleaseUnused();
        // The pages that only the town's dialogs draw come back while one shows and go again after it.
        if (releaseUndrawnPages)
            SpriteManager::KeepDrawnPagesOnly({AtlasName::GameAtlas, AtlasName::MainAtlas, AtlasName::CardAtlas},
                                              UndrawnPageFrames, DialogPageFramesKept);
    });
}

Routine Announce(Routine sequence)
{
    GameEventSystem::Post<UILoadStartEvent>();
    while (sequence.Step())
    {
        Guarded([&] { GameEventSystem::Post<UILoadProgressEvent>(sequence.Progress(), std::string()); });
        co_await Wait::NextFrame();
    }
    GameEventSystem::Post<UILoadEndEvent>();
}
}

AUTORYN_REGISTER(LoadManager, Component);

void LoadManager::StartGame()
{
    StartLoading(Steps(WaitForAdClose(), KillTweens(), LoadGarageScene(), LoadMenuAtlases(), LoadTopPanel(),
                       LoadWindows({WindowType::GarageMenu}), LongUnloadUnusedAssets()));
}

/// The town's resources are let go before the garage is built, so that the garage is laid out in the pages that they free
/// rather than in the gaps among them, where it would keep those pages after every mission.
void LoadManager::LoadMenu()
{
    using enum WindowType;
    StartLoading(Steps(WaitForAdClose(), KillTweens(), LeaveTown(), UnloadAtlases({AtlasName::GameAtlas}),
                       UnloadWindows({HudMenu, CampaignMenu, VisualCardsDebugMenu}), ReleaseTown(), LoadGarageScene(),
                       LoadTopPanel(), LoadMenuAtlases(), LoadWindows({GarageMenu, CarsMenu, StoreMenu, PauseMenu, SettingsMenu}),
                       LongUnloadUnusedAssets()));
}

/// Once the garage has closed, the frame to come draws the loading screen alone: the pages that the garage drew go from the
/// device before it, rather than as the town ends its loading screen, so that they are never held beside the loading screen's
/// and the town's. The loading screen reads its own again as it opens, and the HUD's atlas is read ahead here; a dialog of the
/// town that draws one of the others reads it as it opens. A new player's first mission follows the logo, whose pages stay.
void LoadManager::LoadGame()
{
    using enum WindowType;
    if (UiRoot::Instance().GarageScene())
        SpriteManager::ReleaseUndrawnPages(0);
    StartLoading(Steps(WaitForAdClose(), KillTweens(), Idle(), UnloadGarageScene(), UnloadTopPanel(),
                       UnloadAtlases({AtlasName::MenuAtlas}),
                       UnloadWindows({GarageMenu, CarsMenu, StoreMenu, PauseMenu, CampaignMenu, VisualCardsDebugMenu}),
                       EnterTown(), LoadAtlases({AtlasName::GameAtlas}), LoadWindows({HudMenu, SettingsMenu}),
                       IEProgressAction(&RandomizePlayerVehicleObject), LoadCampaignObjects(), LongUnloadUnusedAssets(true)));
}

void LoadManager::RestartGame(bool isNextMission)
{
    StartLoading(Steps(WaitForAdClose(), isNextMission ? IEProgressAction(&RandomizePlayerVehicleObject) : Idle(),
                       LongUnloadUnusedAssets()));
}

void LoadManager::StartUnloadUnusedAssets()
{
    StartLoading(UnloadUnusedAssets());
}

void LoadManager::StartLoading(Routine sequence)
{
    _currentLoadingCoroutine.Stop();
    _currentLoadingCoroutine = StartRoutine(Announce(Tolerant(std::move(sequence))));
}
}
