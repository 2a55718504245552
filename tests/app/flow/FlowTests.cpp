/*
 * Drives a whole running game through its state machines and checks which window, dialog and state
 * each control event or click leads to. Once in the garage, a test posts events to the machines or
 * plays a script of clicks, keys and waits, then reads the result from the window and dialog
 * names, the machines' states and the player's data. Tests of side effects first plug in a
 * listener: a sound player, an analytics platform or a counter on a signal. The order of steps
 * matters, since a step relies on the window or dialog that the one before it left open.
 */
#include "RunningGame.h"
#include "economy/city/GameSounds.h"
#include "economy/core/GameInfo.h"
#include "economy/core/Ports.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/missions/IMission.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/GameStore.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/analytics/Analytics.h"
#include "flow/dialogs/DialogState.h"
#include "flow/windows/WindowStates.h"
#include "platform/io/Preferences.h"
#include "platform/scene/FrameLoop.h"
#include "presentation/garage/VehicleSaleInfoGarageView.h"
#include "presentation/settings/SettingsDownloads.h"
#include "ui/kit/messages/MessageManager.h"
#include "ui/kit/views/AbstractDialogView.h"
#include "ui/kit/views/ViewFactory.h"
#include "world/engine/services/AmazonMobileAnalytics.h"

#include <gmock/gmock.h>

namespace Autoryn::Flow
{
namespace
{
using namespace Control;
using namespace Economy;
using Playtest::DialogName;
using Playtest::WindowName;

/// Counts the sound with which a dialog asks its question.
struct Questions final : ISoundPlayer
{
    // The comparison adds 1 for "Question" and 0 for any other name, so clicks and other sounds
    // pass uncounted.
    void PlaySound(const std::string& name, float) override { Asked += name == "Question"; }
    std::vector<std::string> ManOuchSoundNames() const override { return {}; }

    int Asked = 0;
};

// Adds to RunningGame what the window and dialog names cannot tell: the view behind the garage's
// current dialog, and an error that comes out of a frame.
class GameFlow : public RunningGame
{
protected:
    // The current state is cast to DialogState and used at once, so call this only while the
    // garage's dialog machine is in the state of a dialog.
    static Handle<Ui::AbstractDialogView> GarageDialog()
    {
        return As<DialogState>(&Machines().GarageDialogFsm->CurrentState())->DialogView();
    }

    // Runs a single frame and expects it to throw an exception whose message contains the text.
    // The event that causes the error must therefore be queued just before and not yet handled,
    // which is why callers use GameEventSystem::Post for it.
    void ExpectLogged(const std::string& text)
    {
        EXPECT_THAT([this] { _session->RunFrame(); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr(text)));
    }
};

TEST_F(GameFlow, FromTheLogoIntoAMissionThroughThePauseAndBackToTheMap)
{
    Play("until window LogoMenu\nuntil window LoadingMenu");
    EnterGarage();
    EXPECT_EQ(GameInfo::CurrentState().GameStatus, GameStatus::MainMenu);
    // The same button is clicked in the tests of DeveloperGame, which passes true to RunningGame.
    // Here it must be missing.
    Play("expect controls lacks DeveloperButton");

    Post<StartGameControlEvent>();
    EXPECT_EQ(WindowName(), "GarageMenu") << "No mission is selected yet";

    Post<PauseButtonClickEvent>();
    EXPECT_EQ(WindowName(), "PauseMenu");
    // Opening the map has already selected a mission. It is kept to be compared with the one that
    // the start event really begins.
    const Ref<IMission> mission = Machines().SelectedMissionState->Mission();
    Post<StartGameControlEvent>();
    Play("until window LoadingMenu\nuntil dialog MessageTutorial\nthrough NextButton");
    EXPECT_EQ(Machines().MissionState->Mission, mission);
    EXPECT_EQ(GameInfo::CurrentState().GameStatus, GameStatus::Game);
    Post<ShowCameraSettingsDialogControlEvent>();
    EXPECT_EQ(DialogName(), "CameraSettings");
    EXPECT_EQ(GameInfo::CurrentState().GameStatus, GameStatus::Game) << "The camera can be set while driving";
    Play("key Escape\nuntil dialog None\nwait 1");

    // With the camera dialog open, Escape only closed it. The same key with no dialog open brings
    // up the pause.
    Play("key Escape\nuntil dialog InGamePause\nwait 1");
    EXPECT_EQ(GameInfo::CurrentState().GameStatus, GameStatus::GamePause);
    // The settings replace the window of the game, and Back must restore the pause dialog too,
    // with the game still paused until Escape closes it.
    Post<SettingsButtonClickEvent>();
    EXPECT_EQ(WindowName(), "SettingsMenu");
    Post<BackButtonClickEvent>();
    Play("expect dialog == InGamePause\nwait 1\nkey Escape\nuntil dialog None\nwait 1");
    EXPECT_EQ(GameInfo::CurrentState().GameStatus, GameStatus::Game);

    // A teleport to the mission that is already running is a restart, so without permission it
    // leaves the window as it was.
    Post<TeleportToMissionControlEvent>(Car(), mission);
    EXPECT_EQ(WindowName(), "HudMenu") << "A restart must be allowed first";

    // Closing the question leads back to the pause and keeps the mission. Only the second try,
    // which is confirmed, leaves for the map.
    Play("key Escape\nclick QuitButton\nuntil dialog ConfirmGameQuit\nclick CloseButton\nuntil dialog InGamePause");
    Play("click QuitButton\nclick ConfirmButton\nthrough ConfirmButton MapButton\nuntil window PauseMenu");
    EXPECT_FALSE(Machines().MissionState->Mission);
    EXPECT_EQ(GameInfo::CurrentState().GameStatus, GameStatus::MainMenu);
}

TEST_F(GameFlow, AMoveInTheTownNeedsNoLoadingAndAJobEndsInTheWindowThatItLeft)
{
    EnterGarage();
    // Entering the town from the garage is the first loading, the move within the town must add
    // none, and the return after the job is the second, which gives the 2 expected at the end.
    int loads = 0;
    const Connection counted = Machines().LoadingState->OnActivate.Connect([&] { ++loads; });
    const Core::Vector3g start = Car()->Position();
    Post<TeleportToPositionControlEvent>(Car(), start.X, start.Y, start.Z, 0.0f);
    Play("until window HudMenu");
    EXPECT_TRUE(Machines().InGameState->IsActive());

    // Only the angle differs from the first teleport, so the check on it proves that the move was
    // carried out although nothing was loaded.
    Post<TeleportToPositionControlEvent>(Car(), start.X, start.Y, start.Z, 90.0f);
    EXPECT_FLOAT_EQ(Car()->Angle(), 90.0f);
    EXPECT_EQ(WindowName(), "HudMenu");
    // The trip began in the garage, so the job must end there and not on the map.
    Post<GameJobFinishedControlEvent>();
    Play("until window GarageMenu");
    EXPECT_EQ(loads, 2);
}

TEST_F(GameFlow, ThePauseButtonWaitsForAnAwardOnItsWayButLeavingTheGameDoesNot)
{
    const auto awardUnderWay = [] { return Ui::MessageManager::Instance().HasAwardUnderWay(); };
    // The money is reported as an award under way for a short time only, and both halves of the
    // test must act within that time.
    const auto earn = [] { CurrentPlayer().AddAward(MakeRef<ItemsAward>(AwardType::InMissionAward, ItemType::Money, 100)); };
    EnterGarage();
    const Core::Vector3g start = Car()->Position();
    Post<TeleportToPositionControlEvent>(Car(), start.X, start.Y, start.Z, 0.0f);
    Play("until window HudMenu\nwait 1");

    earn();
    // The click comes 0.2 seconds after the award and the checks 0.3 seconds later, so half a
    // second in, the award must still be under way and the pause held back. With longer waits the
    // award could arrive first, and the assertion would fail.
    Play("wait 0.2\nclick PauseButton\nwait 0.3");
    ASSERT_TRUE(awardUnderWay());
    EXPECT_EQ(DialogName(), "None");
    // There is no second click: the first one is remembered, and the pause opens by itself when
    // the award has arrived.
    Play("until dialog InGamePause");
    EXPECT_FALSE(awardUnderWay());
    Play("wait 1\nkey Escape\nuntil dialog None\nwait 1");

    earn();
    Play("wait 0.2");
    // Losing the focus stands for the player leaving the game. After the same 0.2 and 0.3 seconds
    // the pause must already be open, with the award still under way.
    FrameLoop::Instance().NotifyFocus(false);
    Play("wait 0.3");
    ASSERT_TRUE(awardUnderWay());
    EXPECT_EQ(DialogName(), "InGamePause");
}

// The game slows for two seconds under a dialog, and the car may break or its tyres burn meanwhile, where the machines
// cannot open their dialogs. Each is offered once the dialog in the way has gone.
TEST_F(GameFlow, ACarThatBreaksOrBurnsItsTyresUnderAnotherDialogIsOfferedItsDialogOnceThatHasGone)
{
    EnterGarage();
    Post<PauseButtonClickEvent>();
    Post<StartGameControlEvent>();
    Play("until window LoadingMenu\nuntil dialog MessageTutorial\nthrough NextButton\nwait 1");
    PlayerDriftInfo& tyres = *CurrentPlayer().GetPlayerDriftInfo();

    Play("key Escape\nuntil dialog InGamePause");
    // The tyres burn while the pause is open. The pause must stay for the whole second that
    // follows, and the tyres' dialog may come only after Escape.
    tyres.SetTiresHealth(0.0f);
    Play("wait 1\nexpect dialog == InGamePause\nkey Escape\nuntil dialog TiresBurned");

    // Damage worth the car's whole durability breaks it in one blow, this time under the dialog
    // about the tyres.
    Car()->DamageReceived(Car()->Durability());
    ASSERT_TRUE(Car()->IsBroken());
    Play("wait 1\nexpect dialog == TiresBurned");
    // Healthy tyres end their dialog without a click, which makes room for the one about the
    // broken car.
    tyres.RestoreTotal();
    Play("until dialog VehicleBroken");

    // Once it has been seen, it is not asked for again, and the player can leave with the car still broken.
    Play("click GarageButton\nuntil dialog ConfirmGameQuit\nclick ConfirmButton\nthrough ConfirmButton MapButton\n"
         "until window PauseMenu\nwait 2\nexpect dialog == None");
}

TEST_F(GameFlow, TheGameKeepsItsFlagsUntilAFinishOrARestartUsesThemUp)
{
    EnterGarage();
    Post<PauseButtonClickEvent>();
    const Ref<IMission> mission = Machines().SelectedMissionState->Mission();
    ASSERT_TRUE(mission);
    // The cast to a reference throws if the state is of another type, so the test cannot go on
    // with a wrong object. The reference stays bound to the live state, so each check below reads
    // the flags as they are at that moment.
    const auto& game = dynamic_cast<const GameFsmState&>(*Machines().GameState);
    int loads = 0;
    const Connection counted = Machines().LoadingState->OnActivate.Connect([&] { ++loads; });
    // Teleports the car to where it already stands, which is enough to leave the map for the town.
    // It is called twice because the finish in between leads back to the map.
    const auto intoTown = [this] {
        const Core::Vector3g start = Car()->Position();
        Post<TeleportToPositionControlEvent>(Car(), start.X, start.Y, start.Z, 0.0f);
        Play("until window HudMenu");
    };

    intoTown();
    Post<GameVehicleBrokenControlEvent>(true);
    EXPECT_TRUE(game.IsVehicleBroken);
    Post<GameFinishedControlEvent>();
    Play("until window PauseMenu");
    EXPECT_FALSE(game.IsVehicleBroken);

    intoTown();
    // The loadings so far are the base for the checks below, so these do not depend on how many
    // the trips above needed.
    const int inTown = loads;
    // The first argument becomes CanRestart and the second IsNextMission. With false and true the
    // teleport is refused; with true and false it goes through, and both flags are false
    // afterwards.
    Post<GameCanRestartControlEvent>(false, true);
    EXPECT_TRUE(!game.CanRestart && game.IsNextMission);
    Post<TeleportToMissionControlEvent>(Car(), mission);
    EXPECT_EQ(loads, inTown) << "Not allowed to restart";

    Post<GameCanRestartControlEvent>(true, false);
    // The permitted restart costs one loading and uses the permission up. The same event posted
    // again must therefore leave the count at inTown + 1.
    Post<TeleportToMissionControlEvent>(Car(), mission);
    Play("until window HudMenu");
    EXPECT_EQ(loads, inTown + 1);
    EXPECT_EQ(Machines().MissionState->Mission, mission);
    EXPECT_TRUE(!game.CanRestart && !game.IsNextMission);
    Post<TeleportToMissionControlEvent>(Car(), mission);
    EXPECT_EQ(loads, inTown + 1) << "Each restart is allowed once";
}

TEST_F(GameFlow, BackLeadsToTheWindowThatOpenedTheStoreButFromSettingsToTheGarage)
{
    const ControlEventRef back = MakeRef<BackButtonClickEvent>();
    const ControlEventRef store = MakeRef<StoreButtonClickEvent>(StoreViewState::Money);
    const ControlEventRef settings = MakeRef<SettingsButtonClickEvent>();
    const ControlEventRef map = MakeRef<PauseButtonClickEvent>();
    // Each pair holds an event and the window expected after it, and the steps form one path, so a
    // step added or removed changes what the later ones should expect. The store opened from
    // CarsMenu returns there although a second store event and a settings event came in between,
    // as neither changes the window. SettingsMenu, opened from PauseMenu, needs two Backs, the
    // first to leave the control settings, and then ends in GarageMenu.
    const std::pair<ControlEventRef, std::string> walk[] = {
        {MakeRef<CarsButtonClickEvent>(), "CarsMenu"},
        {store, "StoreMenu"},
        {store, "StoreMenu"},
        {settings, "StoreMenu"},
        {back, "CarsMenu"},
        {back, "GarageMenu"},
        {map, "PauseMenu"},
        {back, "PauseMenu"},
        {MakeRef<GarageUpgradesButtonClickEvent>(), "GarageMenu"},
        {store, "StoreMenu"},
        {back, "GarageMenu"},
        {back, "PauseMenu"},
        {settings, "SettingsMenu"},
        {MakeRef<ControlSettingsButtonClickEvent>(), "SettingsMenu"},
        {back, "SettingsMenu"},
        {back, "GarageMenu"},
    };
    EnterGarage();
    EXPECT_EQ(Machines().GarageNoneViewState->ToString(), "FsmGarageViewState: None") << "as the machine's log names it";
    EXPECT_EQ(Machines().GarageCategoriesViewState->ToString(), "FsmCustomizeMenuViewState: Customize: EnableUpgrade");
    for (const auto& step : walk)
    {
        GameEventSystem::Instance().AddEvent(step.first);
        Settle();
        // The loop stops at the first wrong window, since the steps after it would start from the
        // wrong place. The difference of addresses is the index from 0, so a failure at the first
        // store event reads "at step 1". It works only because step is a reference into the array.
        ASSERT_EQ(WindowName(), step.second) << "at step " << &step - walk;
    }
}

TEST_F(GameFlow, AnOfferTakesThePlaceOfItsDialogWhichThenComesBack)
{
    EnterGarage();
    const Ref<VehicleComponent> component = Car()->Components().front();
    Post<ShowOfferBuyCardsDialogControlEvent>(component);
    EXPECT_EQ(DialogName(), "None") << "An offer opens only from a dialog that asks for payment";

    Post<ShowConfirmCategoryUpgradeDialogControlEvent>(component);
    Play("wait 1");
    // The view is kept before the offer opens, because afterwards the current dialog is the offer.
    // The handle is tested before use below, so a view that was destroyed counts as hidden too.
    const Handle<Ui::AbstractDialogView> confirmation = GarageDialog();
    Post<ShowOfferBuyCardsDialogControlEvent>(component);
    EXPECT_EQ(DialogName(), "OfferBuyCards");
    EXPECT_FALSE(confirmation && confirmation->Visible());

    // This names the dialog that waits beneath, so it must not close the offer on top, nor keep
    // the confirmation from coming back later.
    Post<CloseDialogControlEvent>(DialogType::ConfirmCategoryUpgrade);
    Play("expect dialog == OfferBuyCards\nclick CloseButton\nuntil dialog ConfirmCategoryUpgrade\nwait 1");
    EXPECT_TRUE(GarageDialog()->Visible());
    // The Id shows that the confirmation came back for the component with which it was opened, not
    // merely as a dialog of the same type.
    EXPECT_EQ(GarageDialog()->Id(), component->Id());
    Play("click CloseButton\nuntil dialog None");
}

TEST_F(GameFlow, ADialogLeavesWithItsWindowAndComesBackWithIt)
{
    // Asks for the view itself, because a view could stay on the screen while the machine already
    // names no dialog. A missing view counts as not shown.
    const auto purchaseShows = [] {
        const Handle<Ui::AbstractDialogView> view =
            As<DialogState>(Machines().CarsConfirmVehiclePurchaseDialogState.Get())->DialogView();
        return view && view->Visible();
    };
    EnterGarage();
    Post<CarsButtonClickEvent>();
    const auto& cars = CurrentPlayer().GetGarage()->VehiclesSaleInfos();
    const auto car = std::ranges::find_if(cars, [](const auto& info) { return !info->IsPurchased(); });
    // The test needs a car that is still for sale, and the iterator may be dereferenced below only
    // if one was found.
    ASSERT_NE(car, cars.end());
    Post<ShowConfirmVehiclePurchaseDialogControlEvent>((*car)->GetCardPurchase());
    Play("wait 1");
    ASSERT_TRUE(purchaseShows());

    // The menus share one layer of dialogs, so a window that changes under a dialog must take the dialog away.
    Post<StoreButtonClickEvent>(StoreViewState::Money);
    Play("until window StoreMenu\nwait 2");
    EXPECT_FALSE(purchaseShows()) << "the purchase would stand in front of the store, where nothing closes it";
    EXPECT_EQ(DialogName(), "None");

    // Nothing asks for the purchase again: the return to CarsMenu alone must bring back both the
    // dialog and its view.
    Play("key Escape\nuntil window CarsMenu\nwait 2\nexpect dialog == ConfirmVehiclePurchase");
    EXPECT_TRUE(purchaseShows());
    Play("click CloseButton\nuntil dialog None");
}

TEST_F(GameFlow, ADialogWhoseViewWentWhileItsWindowWasAwayLetsTheNextOneOpen)
{
    const auto purchaseShows = [] {
        const Handle<Ui::AbstractDialogView> view =
            As<DialogState>(Machines().CarsConfirmVehiclePurchaseDialogState.Get())->DialogView();
        return view && view->Visible();
    };
    // The car is looked up anew at each call, because the save applied below replaces the player,
    // and a purchase taken earlier would belong to the old one. At least one car must be for sale,
    // since the search result is dereferenced directly.
    const auto carForSale = [] {
        const auto& cars = CurrentPlayer().GetGarage()->VehiclesSaleInfos();
        return (*std::ranges::find_if(cars, [](const auto& info) { return !info->IsPurchased(); }))->GetCardPurchase();
    };
    EnterGarage();
    Post<CarsButtonClickEvent>();
    Post<ShowConfirmVehiclePurchaseDialogControlEvent>(carForSale());
    Play("wait 1");
    Post<StoreButtonClickEvent>(StoreViewState::Money);
    Play("until window StoreMenu\nwait 1");

    // A saved game from the cloud replaces the player, and with it every view of the old one.
    ASSERT_TRUE(PlayerManager::WriteSaveRecords());
    // The game's own save, just written to Slot1, plays the part of the one from the cloud. It is
    // applied while the store is open, so the purchase dialog loses its view while its window is
    // away.
    ASSERT_EQ(World::AmazonMobileAnalytics::Instance().ApplySave(Preferences::Instance().GetString("Slot1")),
              CloudLoadResult::Success);
    // In the test above the same way back restores the dialog. Here its view is gone, so it must
    // not return.
    Play("wait 1\nkey Escape\nuntil window CarsMenu\nwait 1\nexpect dialog == None");

    // The dialog machine must have let go of the lost dialog, or this request would find it
    // occupied and show nothing.
    Post<ShowConfirmVehiclePurchaseDialogControlEvent>(carForSale());
    Play("wait 1");
    EXPECT_TRUE(purchaseShows());
    Play("click CloseButton\nuntil dialog None");
}

TEST_F(GameFlow, ADialogOpenedAgainAsksItsQuestionOnce)
{
    // Unlike Questions, this joins the names of all sounds in their order, so a stray sound
    // between two questions fails the test as well.
    struct Heard final : ISoundPlayer
    {
        void PlaySound(const std::string& name, float) override { Sounds += name + " "; }
        std::vector<std::string> ManOuchSoundNames() const override { return {}; }

        std::string Sounds;
    };
    EnterGarage();
    const auto heard = MakeRef<Heard>();
    GameSounds::SetPlayer(heard);
    // One round would not reveal a handler that is added again at each opening. Over three rounds
    // such a handler would ask 1 + 2 + 3 = 6 times instead of 3.
    for (int i = 0; i < 3; ++i)
    {
        Post<ShowConfirmApplicationQuitDialogControlEvent>();
        Play("wait 1");
        Post<CloseDialogControlEvent>(DialogType::ConfirmApplicationQuit);
        Play("wait 1");
    }
    EXPECT_EQ(heard->Sounds, "Question Question Question ");
}

TEST_F(GameFlow, TheStoreOpensOffersOnlyFromItsOwnScreenAndTakesThemBackThere)
{
    EnterGarage();
    Post<StoreButtonClickEvent>(StoreViewState::Money);
    GameStore& store = *CurrentPlayer().GetGameStore();
    // The list can still be empty at this point, and at(0) below needs an entry.
    if (store.CardPurchases().empty())
        store.UpdatePurchases();
    const Ref<CardPurchase> purchase = store.CardPurchases().at(0);
    Post<ShowConfirmPurchaseDialogControlEvent>(purchase);
    Play("wait 1");
    Post<ShowOfferBuyCrystalsDialogControlEvent>(purchase);
    EXPECT_EQ(DialogName(), "ConfirmPurchase") << "no offer opens over the purchase in the store";

    Post<CloseDialogControlEvent>(DialogType::ConfirmPurchase);
    // In the garage an offer needs a dialog beneath it. In the store it is the other way round:
    // the same offer opens only now that the purchase is closed.
    Post<ShowOfferBuyCrystalsDialogControlEvent>(purchase);
    EXPECT_EQ(DialogName(), "OfferBuyCrystals");
    Post<CloseDialogControlEvent>(DialogType::OfferBuyCrystals);
    EXPECT_EQ(DialogName(), "None");
    EXPECT_EQ(WindowName(), "StoreMenu");
}

TEST_F(GameFlow, AnOfferThatLeadsToTheStoreLeavesNoDialogOverIt)
{
    EnterGarage();
    const auto heard = MakeRef<Questions>();
    GameSounds::SetPlayer(heard);
    // Mulo costs more than the coins and crystals of a new player together.
    Play("click CarsButton\nclick ranger/SelectButton\nuntil dialog ConfirmVehiclePurchase\nclick ConfirmButton\n"
         "until dialog ConvertCrystals\nclick ConfirmButton\nuntil dialog OfferBuyCrystals\nclick ConfirmButton\n"
         "until window StoreMenu\nwait 2");
    // The three are the purchase, the conversion of crystals and the offer, one question each. A
    // fourth would be the purchase sounding again.
    EXPECT_EQ(heard->Asked, 3) << "The purchase, brought back on the way to the store, is not asked again";
    // The controls are searched because a view left behind would cover the store even when no
    // dialog is current.
    Play("expect controls lacks ConfirmVehiclePurchaseDialogView/CloseButton\nexpect controls lacks OfferBuyCrystals");
    // A window change merely interrupts a dialog, but this one ended with the way to the store, so
    // the return to CarsMenu must not reopen it.
    Play("key Escape\nuntil window CarsMenu\nwait 1\nexpect dialog == None\nkey Escape\nuntil window GarageMenu");

    // A repair kit has only the way to the store, from under the repair dialog.
    Car()->DamageReceived(Car()->Durability());
    // The kit is made by hand and belongs to no player, so the test itself registers it and then
    // initialises it before a dialog gets it as its model.
    auto kit = MakeRef<ItemQuantity>(ItemType::RepairLarge, 1);
    kit->Register(EntityContainer::Instance());
    kit->Initialize();
    Post<ShowSpeedUpRepairDialogControlEvent>();
    Post<ShowOfferBuyCardsDialogControlEvent>(kit);
    ASSERT_EQ(DialogName(), "OfferBuyCards");
    Play("click GoToShopButton\nuntil window StoreMenu\nwait 2\nexpect controls lacks RepairOfferBuyCardsDialogView/CloseButton\n"
         "expect controls lacks SpeedUpRepairDialogView/CloseButton");
}

TEST_F(GameFlow, ACloudLoadThatFailsSaysWhyOnceItsDialogHasGone)
{
    EnterGarage();
    Post<SettingsButtonClickEvent>();
    // The callback is empty because only the warning matters here. The script waits for it by
    // name, as the dialog of the load has to go first.
    Presentation::LoadPlayerWithCompare([] {});
    Play("until dialog Warning");
}

TEST_F(GameFlow, ATransitionThatThrowsIsLoggedAndTheGameGoesOn)
{
    EnterGarage();
    Post<CarsButtonClickEvent>();
    // The event is only queued here, so the null vehicle is met in the frame that ExpectLogged
    // runs.
    GameEventSystem::Post<SelectVehicleControlEvent>(nullptr);
    ExpectLogged("can not be null");
    // The failed transition must leave the machines at rest and in the garage's window, not
    // halfway to another state.
    EXPECT_TRUE(Playtest::IsAtRest());
    EXPECT_TRUE(Machines().GarageWindowState->IsActive());

    Post<ShowConfirmApplicationQuitDialogControlEvent>();
    // The error comes from the callback handed to the hide event. The dialog machine must reach
    // its empty state all the same, so that further dialogs can open.
    const auto fail = [] { throw std::runtime_error("after the hide"); };
    GameEventSystem::Post<HideDialogControlEvent>(DialogType::ConfirmApplicationQuit, nullptr, fail, true,
                                                  HideDialogResult::Close);
    ExpectLogged("after the hide");
    EXPECT_TRUE(Machines().GarageDialogEmptyState->IsActive());

    // A car is not a model that the suitcase dialog can show. The machine must fall back to no
    // dialog at all.
    GameEventSystem::Post<ShowSuitcaseDialogControlEvent>(Car());
    ExpectLogged("cannot show");
    EXPECT_TRUE(Machines().GarageDialogEmptyState->IsActive());

    // An ordinary event after three errors shows that the machines still take events.
    Post<SettingsButtonClickEvent>();
    EXPECT_EQ(WindowName(), "SettingsMenu");
}

TEST_F(GameFlow, ATutorialSwallowsOtherEventsUntilItIsSkipped)
{
    EnterGarage();
    const Ref<Tutorial> tutorial = CurrentPlayer().GetTutorial(TutorialType::CloudTutorial);
    tutorial->SetIsCompleted(false);
    Ports::Instance().IsCloudStoreSet = true;
    // Makes sure that the refusal below comes from the window and not from the tutorial's own
    // conditions.
    ASSERT_TRUE(tutorial->CanStart());
    Post<SettingsButtonClickEvent>();
    RequestTutorial(TutorialType::CloudTutorial);
    EXPECT_FALSE(tutorial->IsInProgress()) << "It starts only in the garage";

    // No new request follows: coming back to the garage is enough to start the tutorial.
    Post<BackButtonClickEvent>();
    Play("wait 1");
    ASSERT_TRUE(tutorial->IsInProgress());
    int saves = 0;
    const Connection counted = PlayerManager::SaveRequested().Connect([&] { ++saves; });
    // The click must have no effect at all while the tutorial runs, neither a new window nor a
    // request to save.
    Post<CarsButtonClickEvent>();
    EXPECT_EQ(WindowName(), "GarageMenu");
    EXPECT_EQ(saves, 0);

    Post<CompleteTutorialControlEvent>();
    EXPECT_EQ(DialogName(), "None");
    EXPECT_EQ(saves, 1) << "The skipped tutorial is saved as completed";
    // The very event that was swallowed before now opens its window, so it was the tutorial that
    // held it back.
    Post<CarsButtonClickEvent>();
    EXPECT_TRUE(tutorial->IsCompleted());
    EXPECT_EQ(WindowName(), "CarsMenu");
}

TEST_F(GameFlow, TheCloudTutorialStartsInTheGarageAndEndsWithItsButton)
{
    EnterGarage();
    const Ref<Tutorial> tutorial = CurrentPlayer().GetTutorial(TutorialType::CloudTutorial);
    tutorial->SetIsCompleted(false);
    Ports::Instance().IsCloudStoreSet = true;
    // No event requests the tutorial here. The script first checks that it does not start in
    // CarsMenu, then that the return to the garage starts it, and the last second shows that no
    // dialog follows its button.
    Play(R"(click CarsButton
            until window CarsMenu
            expect tutorial == None
            key Escape
            until tutorial == CloudTutorial
            until dialog CloudTutorial
            click OkButton
            until tutorial == None
            wait 1
            expect dialog == None)");
    EXPECT_TRUE(tutorial->IsCompleted());
}

TEST_F(GameFlow, WhatTheMachinesTakeAndShowIsReportedOnceAndWhatTheyDropIsNot)
{
    /// Keeps the name of each report, with the dialog that "DialogShowed" names.
    struct Reports final : IAnalyticsPlatform
    {
        // Turns an event into one line: its name, followed by the value of a parameter with the
        // key "Dialog" if there is one, as in "DialogShowed CloudTutorial". Other parameters are
        // left out.
        void SendEvent(AnalyticEvent& event) override
        {
            std::string line = event.EventName;
            for (const AnalyticParameter& parameter : event.Parameters)
                if (parameter.Key == "Dialog")
                    line += " " + parameter.StringValue();
            Sent.push_back(line);
        }
        // Whole lines are compared, so "DialogShowed" alone would not count "DialogShowed
        // CloudTutorial".
        size_t Count(std::string_view line) const { return std::ranges::count(Sent, line); }

        std::vector<std::string> Sent;
    };
    EnterGarage();
    const auto reports = MakeRef<Reports>();
    // The platform joins only after the garage has been reached, so the reports of the start do
    // not disturb the counts.
    Analytics::Platforms().push_back(reports);

    Post<ShowConfirmApplicationQuitDialogControlEvent>();
    Post<ShowConfirmApplicationQuitDialogControlEvent>();
    Post<CloseDialogControlEvent>(DialogType::ConfirmApplicationQuit);
    Post<CloseDialogControlEvent>(DialogType::ConfirmApplicationQuit);
    EXPECT_EQ(reports->Count("DialogShowed ConfirmApplicationQuit"), 1);
    EXPECT_EQ(reports->Count("ShowConfirmApplicationQuitDialogControlEvent"), 1) << "the second found the dialog open";
    EXPECT_EQ(reports->Count("CloseDialogControlEvent"), 1) << "the second found nothing to close";

    const Ref<Tutorial> tutorial = CurrentPlayer().GetTutorial(TutorialType::CloudTutorial);
    tutorial->SetIsCompleted(false);
    Ports::Instance().IsCloudStoreSet = true;
    RequestTutorial(TutorialType::CloudTutorial);
    Play("until dialog CloudTutorial");
    // This click is swallowed, so it must leave no report. The skip after it is counted as
    // InTutorialControlEvent, together with the request above: 1 + 1 = 2.
    Post<CarsButtonClickEvent>();
    Post<CompleteTutorialControlEvent>();
    EXPECT_EQ(reports->Count("WindowTutorialStarted"), 1);
    EXPECT_EQ(reports->Count("DialogShowed CloudTutorial"), 1);
    EXPECT_EQ(reports->Count("WindowTutorialCompleted"), 1);
    EXPECT_EQ(reports->Count("InTutorialControlEvent"), 2) << "the request and the skip, but not the swallowed click";
    EXPECT_EQ(reports->Count("CompleteTutorialControlEvent"), 0) << "it came wrapped";
}

TEST_F(GameFlow, ATutorialStepWithNothingToPointAtGivesTheTutorialUp)
{
    EnterGarage();
    const Ref<Tutorial> tutorial = CurrentPlayer().GetTutorial(TutorialType::RepairTutorial);
    tutorial->SetIsCompleted(false);
    Car()->SetHealth(0.3f);
    ASSERT_TRUE(tutorial->CanStart());
    RequestTutorial(TutorialType::RepairTutorial);
    Play("until dialog MessageTutorial");
    ASSERT_TRUE(tutorial->IsInProgress());
    // The view of the car goes while the first message is still open, so the step that NextButton
    // leads to finds nothing to point at.
    Ui::ViewFactory::GetView<Presentation::VehicleSaleInfoGarageView>(Car())->DestroyView(true);
    Play("click NextButton");
    std::string logged;
    // The error may come some frames after the click, and ExpectLogged looks at one frame only. Up
    // to 300 frames are run until one throws; if none does, the text stays empty and the check
    // below fails instead of the test hanging.
    for (int frame = 0; frame < 300 && logged.empty(); ++frame)
    {
        try
        {
            _session->RunFrame();
        }
        catch (const std::exception& error)
        {
            logged = error.what();
        }
    }
    EXPECT_THAT(logged, testing::HasSubstr("RepairTutorial has nothing to show"));
    Settle();
    EXPECT_FALSE(tutorial->IsInProgress());
    EXPECT_FALSE(tutorial->IsCompleted()) << "It may start again";
    // The window opens, so the abandoned tutorial no longer swallows events.
    Post<CarsButtonClickEvent>();
    EXPECT_EQ(WindowName(), "CarsMenu");
}

// Passes true to RunningGame, with which the garage offers the DeveloperButton that GameFlow must
// not show.
class DeveloperGame : public RunningGame
{
protected:
    DeveloperGame() : RunningGame(true) {}
};

TEST_F(DeveloperGame, TheFrameCounterOpensTheDeveloperOptions)
{
    EnterGarage();
    Play("click DeveloperButton\nuntil controls has SwitchLanguage\nexpect controls has ClearAllUpdateFiles");
    EXPECT_THAT(Playtest::VisibleTexts(), testing::Contains("SavePath: saves/.save")) << "Nobody is signed in";

    // The language is read first and compared only for a difference, so the test holds whatever
    // language the game starts in.
    const LanguageCode before = PlayerManager::Settings()->Locale();
    Play("click SwitchLanguage\nwait 1");
    EXPECT_NE(PlayerManager::Settings()->Locale(), before);
}

TEST_F(DeveloperGame, TheVisualCardsWindowShowsEveryLook)
{
    EnterGarage();
    // The developer page lies to the right of the player's settings.
    Play("click SettingsButton\nwait 1\npress 1150 665\nwait 0.05\nmove 900 665\nwait 0.05\nmove 500 665\nwait 0.05\n"
         "move 150 665\nwait 0.05\nrelease\nwait 1.5");
    // The drag above goes from x = 1150 to x = 150 at one height, in steps with short waits so
    // that it is seen as a movement. The wait after the release lets the page come to rest before
    // the click.
    Play("click VisualCardsDebugButton\nuntil window VisualCardsDebugMenu\nwait 2");
    // Other texts may be on the screen as well; these two must be among them.
    EXPECT_THAT(Playtest::VisibleTexts(), testing::IsSupersetOf({"Plain", "Stripes"}));
}
}
}
