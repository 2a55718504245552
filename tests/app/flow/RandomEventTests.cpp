/*
 * Floods the running game with 100,000 random control events, many of them senseless at that
 * moment, and checks at intervals that its state machines come to rest in the menu or in the game.
 * AnyEvent draws a kind of event, fills it with objects of the current player and hands it to the
 * test, which adds it to the event system and now and then runs a frame. Errors that the game logs
 * on the way are tolerated, while other exceptions end the test.
 */
#include "RunningGame.h"
#include "economy/core/events/LoadEvents.h"
#include "economy/garage/Garage.h"
#include "economy/missions/IMission.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/player/items/ItemQuantity.h"

#include <set>

namespace Autoryn::Flow
{
namespace
{
using namespace Control;
using namespace Economy;

// Every choice goes through the one generator, so a draw added or removed anywhere shifts the
// later ones and changes the whole run.
class RandomEvents : public RunningGame
{
protected:
    // Returns a copy of the item at a random index from 0 to size - 1, for arrays and containers
    // alike. The collection must not be empty.
    template <class Items>
    auto Any(const Items& items)
    {
        return *std::next(std::begin(items), _random.Next(static_cast<int>(std::size(items))));
    }

    template <class... Events>
    ControlEventRef AnyOf()
    {
        using Make = ControlEventRef (*)();
        // Each type becomes a function that makes it, and only the drawn one is called, so a
        // single event is built. The types must need no arguments.
        const Make makers[] = {[]() -> ControlEventRef { return MakeRef<Events>(); }...};
        return Any(makers)();
    }

    bool Coin() { return _random.Next(2) == 0; }
    Ref<IMission> AnyMission() { return Any(CurrentPlayer().GetCampaign()->Missions()); }
    Ref<VehicleSaleInfo> AnyVehicle() { return Any(PlayerManager::GetGarage()->VehiclesSaleInfos()); }

    /// Mostly one that the dialog cannot show.
    Ref<IEntity> AnyModel()
    {
        const Ref<IEntity> models[] = {
            RefOf(&CurrentPlayer()), PlayerManager::GetGarage(), AnyVehicle(), Any(Car()->Components()), AnyMission(), nullptr};
        return Any(models);
    }

    /// These load or unload the town, which takes long.
    ControlEventRef AnyMove()
    {
        // The numbers 3, 4 and 5 all reach the default, so half of the moves start or finish a
        // game.
        switch (_random.Next(6))
        {
        case 0: return MakeRef<TeleportToMissionControlEvent>(Car(), AnyMission());
        case 1: return MakeRef<TeleportToPositionControlEvent>(Car(), 0.0f, 1.0f, 0.0f, 90.0f);
        case 2: return AnyOf<UILoadEndEvent, FadeInControlEvent>();
        default: return AnyOf<StartGameControlEvent, GameFinishedControlEvent, GameJobFinishedControlEvent>();
        }
    }

    ControlEventRef AnyEvent()
    {
        // About 200 of the 100,000 events are moves.
        if (_random.Next(500) == 0)
            return AnyMove();
        // Of twenty equal chances, three open a random dialog, mostly with a wrong model, and 17
        // to 19 reach the default. Cases 13 and 14 aim at the dialog on top, which a type drawn at
        // random would seldom hit.
        switch (_random.Next(20))
        {
        case 0: return MakeRef<StoreButtonClickEvent>(Any(EnumValues<StoreViewState>()));
        case 1: return MakeRef<UpgradeTypeButtonClickEvent>(Any(EnumValues<UpgradeType>()));
        case 2: return MakeRef<SelectVehicleComponentControlEvent>(Any(Car()->Components()));
        case 3: return MakeRef<ConfirmCategoryUpgradeButtonClick>(Any(Car()->Components()));
        case 4: return MakeRef<SelectVehicleControlEvent>(AnyVehicle());
        case 5: return MakeRef<MissionSelectedControlEvent>(AnyMission(), Coin());
        case 6: return MakeRef<GameCanRestartControlEvent>(Coin(), Coin());
        case 7: return MakeRef<SelectRepairCardControlEvent>(MakeRef<ItemQuantity>(ItemType::RepairSmall, 1));
        case 8: return AnyTutorialRequest();
        case 9:
        case 10:
        case 11: return MakeRef<ShowDialogControlEvent>(Any(EnumValues<DialogType>()), AnyModel());
        case 12: return MakeRef<CloseDialogControlEvent>(Any(EnumValues<DialogType>()));
        case 13: return MakeRef<CloseDialogControlEvent>(Machines().TopDialog());
        case 14: return MakeRef<DestroyDialogControlEvent>(Machines().TopDialog());
        case 15:
            return AnyOf<MissionStartedControlEvent, MissionFinishedControlEvent, CancelMissionControlEvent,
                         EnableRestartMissionControlEvent, InMissionRestartButtonClickControlEvent, FadeOutControlEvent,
                         CompleteTutorialControlEvent, ResetTutorialControlEvent, WaitTutorialControlEvent>();
        case 16: return MakeRef<BackButtonClickEvent>();
        default:
            return AnyOf<CampaignButtonClickEvent, CarsButtonClickEvent, ControlSettingsButtonClickEvent,
                         CustomizeButtonClickEvent, FreerideButtonClickEvent, GarageButtonClickEvent,
                         GarageUpgradesButtonClickEvent, PauseButtonClickEvent, SettingsButtonClickEvent,
                         VehicleComponentsButtonClickEvent, VisualCardsButtonClickEvent>();
        }
    }

    ControlEventRef AnyTutorialRequest()
    {
        // One request in twenty first marks its tutorial as not completed, so that tutorials can
        // run again later in the flood.
        const TutorialType type = Any(EnumValues<TutorialType>());
        if (_random.Next(20) == 0)
            CurrentPlayer().GetTutorial(type)->SetIsCompleted(false);
        return MakeRef<InTutorialControlEvent>(MakeRef<StartTutorialControlEvent>(type));
    }

    /// Senseless events are logged as errors, which is all that they may cause.
    void RunFrame()
    {
        try
        {
            _session->RunFrame();
        }
        catch (const std::exception& error)
        {
            if (!std::string_view(error.what()).starts_with("The game logged"))
                throw;
        }
    }

    // Rest alone is not enough, since the machines might rest in a state that is neither the menu
    // nor the game.
    static bool IsPlayable()
    {
        return Playtest::IsAtRest() && (Machines().MenuState->IsActive() || Machines().GameState->IsActive());
    }

    // The fixed seed lets a failure be reached again.
    Random _random{9};
};

TEST_F(RandomEvents, NeverLeaveTheGameBetweenTwoStates)
{
    EnterGarage();
    std::set<std::string> windows;
    for (int count = 1; count <= 100'000; ++count)
    {
        GameEventSystem::Instance().AddEvent(AnyEvent());
        windows.insert(Playtest::WindowName());
        // Most events arrive with no frame since the one before, so they also meet transitions
        // that are still under way.
        if (count % 25 == 0)
            RunFrame();
        if (count % 5000 != 0)
            continue;
        // No events are added while this waits, for at most 30 seconds of the session's time,
        // until loadings and dialogs have come to an end.
        for (const double end = _session->Now() + 30.0; !IsPlayable() && _session->Now() < end;)
            RunFrame();
        ASSERT_TRUE(IsPlayable()) << "after " << count << " events, in " << Machines().MainFsm->CurrentState().ToString();
    }
    // Guards against a flood that stays in one corner of the game and so proves little.
    for (const char* window : {"GarageMenu", "CarsMenu", "SettingsMenu", "PauseMenu", "StoreMenu", "LoadingMenu", "HudMenu"})
        EXPECT_TRUE(windows.contains(window)) << window;
}
}
}
