/*
 * Drives the whole game through scripts of clicks and waits, then checks what a dialog or window
 * left behind in the inventory, garage, settings or saves. A typical test sets up the player,
 * notes a balance, plays a script and compares the game's own objects with that note. The order
 * matters: gifts come before the note, and a price is read before the button that pays it is
 * pressed, since paying changes both. Where a script is too coarse, as for two quick taps or a
 * drag, the test drives the session directly. The texts on show and the boxes on screen serve for
 * what the inventory cannot tell.
 */
#include "../map/MapGame.h"
#include "ScreenBoxes.h"
#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/generation/CardSources.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "economy/settings/GameSettings.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/input/Screen.h"
#include "platform/services/ObjectStore.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Services.h"
#include "playtest/Observer.h"
#include "world/engine/services/AmazonMobileAnalytics.h"

#include <functional>

namespace Autoryn::Economy
{
namespace
{
/// Dialogs and windows in the whole game, worked by clicks.
class Screens : public Testing::MapGame
{
protected:
    static std::int64_t Owned(ItemType type) { return ThePlayer().Inventory()->CountOf(type); }
    static Ref<VehicleSaleInfo> Car() { return ThePlayer().GetGarage()->SelectedVehicleInfo(); }

    // Taps a paying or confirming button twice, as an impatient player would, so that the tests
    // can show that the second tap buys nothing more.
    void DoubleClick(const std::string& name)
    {
        Play("until controls has " + name + "\nwait 1");
        // The point is read once, before the first tap, so the second lands on the same place
        // whatever the first did to the dialog.
        const Vector2 point = Playtest::FindControl(name).value().Point;
        _session.Tap(point);
        _session.Tap(point);
    }

    // Leaves the car on the road in school_1 with no dialog open. The tests of broken cars and
    // burned tyres build on that, as they next wait for a dialog of their own.
    void StartFirstMissionFromTheMap()
    {
        Play("click StartButton\nuntil window PauseMenu\nclick Actions/StartButton\nthrough ConfirmButton");
        Play("until window HudMenu\nwait 2\nthrough NextButton\nexpect dialog == None\nexpect mission == school_1");
    }

    /// Cards for parts, and repair kits.
    static std::int64_t CardsOwned()
    {
        // Kits and part cards are summed because a suitcase may give either, and the sum rises in
        // both cases. Cards for the car itself, coins and crystals are not in it.
        std::int64_t count = Owned(ItemType::RepairSmall) + Owned(ItemType::RepairMiddle) + Owned(ItemType::RepairLarge);
        for (const Ref<VehicleComponent>& part : Car()->Components())
            count += part->Upgradable().CardsCollected();
        return count;
    }

    // Goes through the suitcase's opening, choice and closing, and fails if a dialog is still up
    // afterwards, so a caller may click in the window below straight away.
    void TakeRewards() { Play("through OpenButton Stage/Cards/SelectButton ApplyButton CloseButton\nexpect dialog == None"); }
};

TEST_F(Screens, ASuitcaseIsPaidOnceAndOpened)
{
    const std::int64_t price = ThePlayer().GetGameStore()->SuitcasePurchases().front()->SpeindingItemCount();
    ThePlayer().Inventory()->Add(ItemType::Crystal, 1000);
    // Read after the gift, so that the price is the one difference expected. With a balance of
    // 1030 and a price of 80, one payment leaves 950, while a second would leave 870 and fail.
    const std::int64_t crystals = Owned(ItemType::Crystal);
    const std::int64_t cards = CardsOwned();

    Play("click StoreButton\nclick SuitcasePurchaseStoreView/PurchaseButton");
    DoubleClick("ConfirmButton");
    Play("until dialog Suitcase");
    EXPECT_EQ(Owned(ItemType::Crystal), crystals - price);
    TakeRewards();
    EXPECT_GT(CardsOwned(), cards);
    Play("click BackButton\nuntil window GarageMenu");
}

// A player with a mouse tries the wheel first, as soon as the store opens and while its list still glides to its start.
TEST_F(Screens, TheMouseWheelScrollsTheStore)
{
    Play("click StoreButton\nuntil window StoreMenu\nwait 0.2");
    // The upper edge of the Crystals heading stands for the scroll position. Screen y grows
    // upwards, so the value rises as the list moves up to show what is below.
    const auto top = [] { return Testing::Shown("StoreWindowView/Page", "Crystals").at(0).Max.y; };
    const float before = top();
    Play("wheel 640 400 -3\nwait 0.5");
    EXPECT_GT(top(), before + 200.0f) << "towards the player shows what lies below";
    // Thirty back far outweighs the three forward, so the list is pushed against its start rather
    // than merely returned to where it was.
    Play("wheel 640 400 30\nwait 0.5");
    const float start = top();
    // Strictly less, because the first reading was taken while the list was still gliding and had
    // not yet reached its rest.
    EXPECT_LT(start, before) << "away from the player goes back to the top";
    // One more turn against the start, with two seconds to settle: a list that was carried past
    // its end, or sprang back to another place, would differ from the position just read.
    Play("wheel 640 400 1\nwait 2");
    EXPECT_FLOAT_EQ(top(), start) << "the list stays where the wheel left it";
}

TEST_F(Screens, TheWheelTurnsOnceAfterItsAdvertAndPays)
{
    // One sum covers part cards, repair kits, coins and crystals, as the test does not choose what
    // the wheel gives.
    const auto wealth = [] { return CardsOwned() + Owned(ItemType::Money) + Owned(ItemType::Crystal); };
    const std::int64_t before = wealth();
    Play("until texts has 3/3\nclick WheelButton\nuntil dialog Suitcase");
    DoubleClick("SpinButton");
    Play("wait 10");
    TakeRewards();
    // Three turns were left before the double tap on the spin button. Two left shows that the two
    // taps together used one turn.
    Play("expect texts has 2/3");
    EXPECT_GT(wealth(), before);
}

// Wherever the strip stops, the card that it gives glides square under the pointer, and a look, which no counter shows, is
// told of as it is collected: a strip once stopped with the pointer on a paint's edge, and collecting the paint closed the
// wheel with nothing said.
TEST_F(Screens, TheWheelsPrizeStandsUnderThePointerAndALookIsToldOfAsItIsCollected)
{
    // Collects the selected car's paints that can be won now: the skin and its category are open,
    // the paint is locked and its index is above 0. It reads the garage afresh at each call, so a
    // paint that has been won is missing from the next list.
    const auto lockedPaints = [] {
        std::vector<Ref<ICard>> paints;
        for (const Ref<VehicleUpgradeCategory>& category : Car()->UpgrageCategories())
            if (category->GetUpgradeType() == UpgradeType::Skin && !category->IsLocked())
                for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
                    if (const auto skin = As<VehicleSkin>(upgrade); skin && !skin->IsLocked())
                        for (const Ref<VehicleUpgradeColor>& color : skin->Colors())
                            if (color->IsLocked() && color->Index() > 0)
                                paints.push_back(MakeRef<SkinColorCard>(color));
        return paints;
    };
    const auto said = [] {
        const std::vector<std::string> texts = Playtest::VisibleTexts();
        return std::ranges::find(texts, "The new look for Pico is yours: find it under Style.") != texts.end();
    };
    // Three spins give the strip several chances to stop badly. Each starts from a fresh list, as
    // the spin before has unlocked a paint.
    for (int spin = 0; spin < 3; ++spin)
    {
        SCOPED_TRACE(spin);
        const std::vector<Ref<ICard>> locked = lockedPaints();
        // An empty list would make the remainder below divide by zero.
        ASSERT_FALSE(locked.empty());
        // A strip of six cards, each a paint still to be won.
        constexpr int count = 6;
        std::vector<Ref<ICard>> paints;
        // Goes round the locked paints until six cards are filled: with four locked, the slots
        // take paints 0, 1, 2, 3, 0 and 1. Each slot gets a card object of its own even where the
        // paint repeats.
        for (int i = 0; i < count; ++i)
            paints.push_back(MakeRef<SkinColorCard>(As<SkinColorCard>(locked[i % locked.size()])->GetColor()));
        ThePlayer().AddSuitcase(MakeRef<Suitcase>(AwardType::None, SuitcaseType::WheelOfFortune, std::move(paints), 1, 1));
        Play("until dialog Suitcase\nclick SpinButton\nuntil controls has CloseButton\nwait 1");
        const std::vector<Testing::ScreenBox> pointer = Testing::Shown("Stage", "Pointer");
        ASSERT_EQ(pointer.size(), 1u);
        // Compares centres across the screen. A pointer from 630 to 650 has its middle at 640, and
        // a card from 561 to 721 has its own at 641, so the distance is 1 and passes. Had the
        // pointer stood on that card's edge, the distance would be 80.
        const float middle = (pointer[0].Min.x + pointer[0].Max.x) / 2;
        // Starts huge so that a strip with no card shown fails the check rather than passing it.
        float nearest = 1e9f;
        for (int i = 0; i < count; ++i)
            for (const Testing::ScreenBox& card : Testing::Shown("Strip", "Card" + std::to_string(i)))
                nearest = std::min(nearest, std::abs((card.Min.x + card.Max.x) / 2 - middle));
        EXPECT_LT(nearest, 2.0f) << "px from the pointer";
        // Checked on both sides of the click: the notice must come from collecting and not from
        // the strip's stop.
        EXPECT_FALSE(said());
        Play("click CloseButton\nuntil dialog == None\nwait 0.5");
        EXPECT_TRUE(said());
        // Exactly one paint fewer, even when the strip held the same paint on two cards.
        EXPECT_EQ(lockedPaints().size(), locked.size() - 1);
        // Gives the notice time to leave the screen, since the next spin expects not to see it
        // before its own prize is collected.
        Play("wait 5");
    }
}

// Whatever the wheel gives stays on show until Collect is pressed, and is then told of with where it went, as the good news it
// is: a card won closed the wheel with nothing to show for it, and then the notice came with a warning's triangle.
TEST_F(Screens, EveryPrizeOfTheWheelWaitsForCollectAndIsToldOf)
{
    // Finds the active label with exactly this text and returns the sprite name of the Icon that
    // shares its parent. The fallback text matches no sprite expected here, so a missing notice
    // fails the comparison.
    const auto iconOf = [](const std::string& text) -> std::string {
        for (const Handle<Label>& label : Scene::Instance().FindComponents<Label>())
            if (label->Text() == text && label->GetObject().IsActiveInHierarchy())
                if (const Handle<SceneObject> icon = label->GetTransform().Parent()->GetObject().Find("Icon"))
                    return icon->GetComponent<Image>()->GetSprite()->Name;
        return "no icon";
    };
    const auto items = [](ItemType type, int quantity) -> Ref<ICard> {
        return MakeRef<ItemsCard>(MakeRef<ItemQuantity>(type, quantity));
    };
    // Takes the first locked paint of the given car, whether or not its skin or category is open,
    // which is enough to make a prize of it. Returns null when the car has none left.
    const auto lockedPaint = [](const Ref<VehicleSaleInfo>& car) -> Ref<VehicleUpgradeColor> {
        for (const Ref<VehicleUpgradeCategory>& category : car->UpgrageCategories())
            for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
                if (const auto skin = As<VehicleSkin>(upgrade))
                    for (const Ref<VehicleUpgradeColor>& color : skin->Colors())
                        if (color->IsLocked())
                            return color;
        return nullptr;
    };
    // Holds functions rather than finished cards, so each card is made inside the loop, after the
    // chevy is owned and with the paints as they stand then. Each function is paired with the
    // notice that its prize must bring.
    const std::vector<std::pair<std::function<Ref<ICard>()>, std::string>> prizes{
        {[] { return MakeRef<VehicleUpgradeCard>(Car()->Components().front(), 2); },
         "The cards are yours: find them under Upgrade."},
        {[] { return MakeRef<VehicleCard>(Car(), 1); }, "The cards are yours: find them under Cars."},
        {[&] { return items(ItemType::RepairSmall, 1); },
         "The repair card is yours: it mends the car at once when it is damaged."},
        {[&] { return items(ItemType::Money, 200); }, "The coins are yours: see the counter at the top."},
        {[&] { return items(ItemType::Crystal, 3); }, "The crystals are yours: see the counter at the top."},
        // A look names its car, and says how to reach it when it is not the car chosen.
        {[&] { return MakeRef<SkinColorCard>(lockedPaint(Car()), 1); }, "The new look for Pico is yours: find it under Style."},
        {[&] { return MakeRef<SkinColorCard>(lockedPaint(ThePlayer().GetGarage()->GetVehicleById("chevy")), 1); },
         "The new look for Corso is yours: choose that car under Cars, then find it under Style."},
    };
    // The text expected for a look on the selected car names Pico, so the test depends on this car
    // being the chosen one.
    ASSERT_EQ(Car()->Id(), "pico");
    Own("chevy");
    const auto shown = [](const std::string& text) { return std::ranges::count(Playtest::VisibleTexts(), text) > 0; };
    for (const auto& [make, told] : prizes)
    {
        SCOPED_TRACE(told);
        std::vector<Ref<ICard>> cards;
        // All six cards give the same prize, so the expected notice is known wherever the strip
        // stops.
        for (int i = 0; i < 6; ++i)
            cards.push_back(make());
        ThePlayer().AddSuitcase(MakeRef<Suitcase>(AwardType::None, SuitcaseType::WheelOfFortune, std::move(cards), 1, 1));
        // Eight seconds without a touch, after which the dialog must still be open: the prize
        // waits for the button and does not close by itself.
        Play("until dialog Suitcase\nclick SpinButton\nuntil controls has CloseButton\nwait 8\nexpect dialog == Suitcase");
        EXPECT_FALSE(shown(told));
        Play("click CloseButton\nuntil dialog == None\nwait 0.5");
        EXPECT_TRUE(shown(told));
        EXPECT_EQ(iconOf(told), "message_icon_good");
        Play("wait 5");
    }
}

// The deals pass over a car whose tracks all hold their next level's cards. A player who chose it found the cards of the day
// all for other cars and read that as nothing for his car: the store now says why, in his language, and says nothing while
// the car still takes cards.
TEST_F(Screens, TheCardsOfTheDaySayWhyNoneIsForAChosenCarThatHoldsItsCards)
{
    Own("chevy");
    Own("ranger");
    Garage& garage = *ThePlayer().GetGarage();
    const Ref<VehicleSaleInfo> mulo = garage.GetVehicleById("ranger");
    mulo->Unlock();
    garage.SetSelectedVehicleInfo(mulo);
    GameStore& store = *ThePlayer().GetGameStore();
    // Drops the offers already made and draws new ones before the store is opened, so that the
    // deal reflects the cards the cars hold now. It starts from the garage menu, hence the click
    // back before the second use.
    const auto openOnNewDeal = [&] {
        store.ForgetCardPurchases();
        store.UpdatePurchases();
        Play("click StoreButton\nuntil window StoreMenu\nwait 1");
    };
    const auto shown = [](const std::string& text) { return std::ranges::count(Playtest::VisibleTexts(), text) > 0; };
    const std::string note = "Mulo already has the cards for its next upgrades. The cards of the day are for the cars after it.";

    ASSERT_TRUE(CardSources::LacksAny(*mulo));
    openOnNewDeal();
    EXPECT_FALSE(shown(note));
    Play("click BackButton\nuntil window GarageMenu");

    // Every track gets its next level's cards; a closed part, the cards of its first level that costs some.
    for (int round = 0; round < 4 && CardSources::LacksAny(*mulo); ++round)
    {
        // The car has a track of its own beside those of its parts, and it counts as lacking too.
        mulo->Upgradable().AddCards(mulo->Upgradable().RemainToNextLevel());
        for (const Ref<VehicleComponent>& part : mulo->Components())
        {
            CardUpgradable<UpgradeCategoryLevel>& track = part->Upgradable();
            // A track that lacks nothing is left alone. For a closed part the sum is what its
            // first level with a cost asks for, less what is already collected: if that level
            // costs 10 and 4 are held, 6 are added.
            if (CardSources::Lacks(*part))
                track.AddCards(part->IsLocked() ? track.GetFirstRequiredCardToNextLevelZeroFree() - track.CardsCollected()
                                                : track.RemainToNextLevel());
        }
    }
    // The loop stops after four rounds even if a track still lacks cards, so this tells a failed
    // setup from a fault of the store.
    ASSERT_FALSE(CardSources::LacksAny(*mulo));
    openOnNewDeal();
    // With no offers the loop below would check nothing and pass.
    ASSERT_FALSE(store.CardPurchases().empty());
    for (const Ref<CardPurchase>& offer : store.CardPurchases())
    {
        // Other kinds of card give null here and are passed over.
        if (const auto card = As<VehicleCard>(offer->Card()))
        {
            EXPECT_NE(card->Vehicle(), mulo);
        }
    }
    EXPECT_TRUE(shown(note));
    const std::vector<Testing::ScreenBox> boxes = Testing::Shown("Content/Cards", "CarNote");
    ASSERT_EQ(boxes.size(), 1u);
    // The sentence is long, so its box is checked against both side edges of the screen.
    EXPECT_GE(boxes[0].Min.x, 0.0f);
    EXPECT_LE(boxes[0].Max.x, Screen::Size().x);

    // The language changes while the store is open, and the note must follow without the window
    // being opened again.
    PlayerManager::Settings()->SetLocale(LanguageCode::DE);
    Play("wait 0.5");
    EXPECT_TRUE(shown("Mulo hat schon die Karten für die nächsten Verbesserungen. Die Karten des Tages sind für die nächsten "
                      "Autos."));
    PlayerManager::Settings()->SetLocale(LanguageCode::EN);
}

TEST_F(Screens, AVehicleThatBreaksOnTheRoadIsRepairedForOnePrice)
{
    StartFirstMissionFromTheMap();
    ThePlayer().Inventory()->Add(ItemType::Crystal, 500);
    GameEventSystem::Post<Control::ShowCameraSettingsDialogControlEvent>();
    Play("until dialog CameraSettings");
    // The health falls while another dialog is open, so the dialog of the broken car has to
    // replace it.
    Car()->SetHealth(0.0f); // The camera's settings give way, and do not come back
    Play("until dialog VehicleBroken");
    // The price is read while the car is still broken. After the repair it could no longer be
    // relied on to be the sum that was paid.
    const std::int64_t left = Owned(ItemType::Crystal) - Car()->RepairGemsCost();
    DoubleClick("RepairButton");
    // The three seconds give the camera's settings time to come back if they were merely waiting.
    // The mission must also still be the same one, so the repair did not restart the player
    // elsewhere.
    Play("wait 3\nexpect dialog == None\nexpect vehicle.health == 1\nexpect mission == school_1");
    EXPECT_EQ(Owned(ItemType::Crystal), left);
}

TEST_F(Screens, TheBrokenVehicleTutorialRepairsWithACardAndDrivesOn)
{
    StartFirstMissionFromTheMap();
    // Marked as not completed before the car breaks, so that the lesson runs over the dialog of
    // the broken car.
    ThePlayer().GetTutorial(TutorialType::VehicleBrokenTutorial)->SetIsCompleted(false);
    const std::int64_t cards = Owned(ItemType::RepairSmall);
    // The lesson pays with one of these cards, so without any the script could not reach its end.
    ASSERT_GT(cards, 0);
    Car()->SetHealth(0.0f);
    Play(R"(until tutorial == VehicleBrokenTutorial
            until dialog MessageTutorial
            click NextButton
            until dialog FadeTutorial
            click NextButton
            click Highlight
            until dialog MessageTutorial
            click NextButton
            click Highlight
            wait 3
            expect tutorial == None
            expect dialog == None
            expect mission == school_1)");
    EXPECT_EQ(Owned(ItemType::RepairSmall), cards - 1);
    EXPECT_GT(Car()->Health(), 0.0f);
    EXPECT_TRUE(ThePlayer().GetTutorial(TutorialType::VehicleBrokenTutorial)->IsCompleted());
}

TEST_F(Screens, TheBrokenVehicleTutorialIsGivenUpWhenTheMissionEndsUnderIt)
{
    StartFirstMissionFromTheMap();
    const Ref<Tutorial> tutorial = ThePlayer().GetTutorial(TutorialType::VehicleBrokenTutorial);
    tutorial->SetIsCompleted(false);
    Car()->SetHealth(0.0f);
    Play("until tutorial == VehicleBrokenTutorial\nuntil dialog MessageTutorial");
    // The running mission is taken from the game's state and failed through its own command, while
    // the instructor is still speaking.
    const auto mission = As<AbstractMission>(Control::FsmInfo::Instance().MissionState->Mission);
    ASSERT_TRUE(mission);
    mission->FailCommand()->Execute(true);
    Play("until tutorial == None\nwait 2");
    // Being in progress and being completed are separate flags: giving up must clear the first
    // without setting the second.
    EXPECT_FALSE(tutorial->IsInProgress());
    EXPECT_FALSE(tutorial->IsCompleted()) << "it may come again";
}

TEST_F(Screens, BurnedTyresAreRestoredForOnePrice)
{
    StartFirstMissionFromTheMap();
    ThePlayer().Inventory()->Add(ItemType::Crystal, 500);
    PlayerDriftInfo& tires = *ThePlayer().GetPlayerDriftInfo();
    tires.SetTiresHealth(0.0f);
    Play("until dialog TiresBurned");
    // Read with the tyres burned and the dialog up, before the restore that changes both the tyres
    // and the balance.
    const std::int64_t left = Owned(ItemType::Crystal) - tires.DynamicTiresRestoreGemsCost();
    DoubleClick("RestoreButton");
    Play("wait 3\nexpect dialog == None");
    EXPECT_FALSE(tires.IsTiresBurned());
    EXPECT_EQ(Owned(ItemType::Crystal), left);
}

TEST_F(Screens, AWaitIsBoughtOffOnTheMapAndTheMissionStarts)
{
    Pass("school", 2);
    Reload();
    ThePlayer().Inventory()->Add(ItemType::Crystal, 500);
    Config& config = *ConfigHelper::LastSuccessConfig();
    // The mission has just been passed, so the time since it finished is far below this bound and
    // the map has a wait to sell. The search result is used unchecked: school_2 must be in the
    // config.
    std::ranges::find(*config.missions, "school_2", &MissionInfo::mission_id)->start_condition = "time_since_finished >= 86400";
    const auto mission = EntityContainer::Instance().GetModelById<BaseCampaignMission>("school_2");
    // Hands the edited config to the mission that is already loaded, so that it takes up the new
    // condition.
    mission->ApplyConfig(config);
    Play("click StartButton\nclick Mission2/MissionButton\nclick Speedup/SpeedupButton\nuntil dialog SpeedupMission");
    const std::int64_t left = Owned(ItemType::Crystal) - As<ItemQuantityCommandData>(DataOf(mission->CanSpeedup()))->Total;
    // The map has a SpeedupButton too, so the dialog's name in the path picks the right one.
    DoubleClick("SpeedupMissionDialogView/SpeedupButton");
    Play("until window HudMenu\nuntil mission == school_2");
    EXPECT_EQ(Owned(ItemType::Crystal), left);
}

TEST_F(Screens, ACarWithNoMissionsOfItsOwnIsOfferedForTheJobsOfTheFinishedPlaces)
{
    Pass("school");
    Pass("parking");
    GiveMoney(40000);
    Reload();
    // No pack asks for it: rather than a bare count of none, the purchase says whose jobs it drives.
    Play("click CarsButton\nclick bruno/SelectButton\nuntil dialog ConfirmVehiclePurchase\nwait 1\nexpect texts lacks "
         "Missions\nexpect texts has Jobs\nexpect texts has (<b>2</b>)\nclick CloseButton\nuntil dialog None");
    // A pack asks for this one: its missions are counted.
    Play("click ranger/SelectButton\nuntil dialog ConfirmVehiclePurchase\nwait 1\nexpect texts has <b>6</b>\nexpect texts lacks "
         "Jobs");
}

TEST_F(Screens, ResettingProgressStartsAgainWithTheCrystals)
{
    Pass("school", 2);
    GiveMoney(700);
    ThePlayer().Inventory()->Add(ItemType::Crystal, 30);
    const std::int64_t crystals = Owned(ItemType::Crystal);
    // Closing the question must change nothing: both passed missions are still there before the
    // reset is confirmed.
    Play("click SettingsButton\nclick ResetProgressButton\nclick CloseButton\nuntil dialog == None\nexpect passed == 2");
    Play("click ResetProgressButton");
    DoubleClick("ConfirmButton");
    // The restart shows that the reset was saved and not just applied in memory. Passed missions
    // and the 700 coins are gone, leaving the 500 of a new game.
    Play("until window HudMenu\nrestart\nuntil window GarageMenu\nexpect passed == 0\nexpect items.Money == 500");
    EXPECT_EQ(Owned(ItemType::Crystal), crystals);
}

// The game is quit with the window still open. Tilt assist is left out: it loads as steering by tilt.
TEST_F(Screens, SettingsOutlastARestart)
{
    // Puts switches, enums and numbers alike into one map of doubles, so that two moments can be
    // compared whole and a difference is reported by name.
    const auto read = [] {
        const GameSettings& game = *PlayerManager::Settings();
        const ControlVehicleSettings& controls = *game.GetControlVehicleSettings();
        return std::map<std::string, double>{{"music", game.MusicEnabled()},
                                             {"sound", game.SoundEnabled()},
                                             {"vibration", game.VibroEnabled()},
                                             {"quality", game.GraphicsQuality()},
                                             {"language", static_cast<int>(game.Locale())},
                                             {"steering", static_cast<int>(controls.TypeControlWheel())},
                                             {"pedals", static_cast<int>(controls.TypeControlThrottle())},
                                             {"wheel angle", controls.WheelRotateMaxAngle()},
                                             {"tilt sensitivity", controls.AccelerometerSensitivity()},
                                             {"flip", controls.FlipControlEnabled()}};
    };
    // Drags whichever slider is on show by ten steps, from 0 to 270 pixels left, with a frame run
    // after each so that the game sees a movement and not a jump. It serves the settings window,
    // steering by tilt and steering by wheel in turn.
    const auto dragHandleLeft = [this] {
        Play("wait 1");
        const Vector2 handle = Playtest::FindControl("Track/Handle").value().Point;
        _session.Press(handle);
        for (float offset = 0.0f; offset < 300.0f; offset += 30.0f)
        {
            _session.Move(handle - Vector2(offset, 0.0f));
            _session.RunFrame();
        }
        _session.Release();
    };
    const auto before = read();

    Play("click SettingsButton\nclick Music/Switch\nclick Sound/Switch\nclick Vibration/Switch");
    dragHandleLeft();
    Play("click LanguageButton\nclick Item4\nclick ControlSettingsButton\nclick Flip/Switch");
    Play("click DriveByButtons\nclick SteerByTilt");
    dragHandleLeft();
    Play("click SteerByWheel");
    dragHandleLeft();
    const auto chosen = read();
    // Each setting must first differ from its starting value. One that the clicks had missed would
    // otherwise survive the restart unchanged and prove nothing.
    for (const auto& [name, value] : chosen)
        EXPECT_NE(value, before.at(name)) << name;

    Play("restart\nuntil window GarageMenu");
    EXPECT_EQ(read(), chosen);
}

/// Holds one save, whatever the key.
struct OneSaveStore final : IObjectStore
{
    Stream<std::optional<StoredObject>> Get(std::string, std::string) override
    {
        return Stream<std::optional<StoredObject>>::Just(Save);
    }

    Stream<int> Put(std::string, std::string, StoredObject object) override
    {
        // Keeps the first save and drops later ones while still answering 200, the HTTP code for
        // success. The cloud's copy thus stays at 500 coins while the game on the device goes on
        // to 700.
        if (!Save)
            Save = std::move(object);
        return Stream<int>::Just(200);
    }

    Stream<std::vector<std::string>> ListKeys(std::string, std::string) override
    {
        return Stream<std::vector<std::string>>::Just({});
    }

    // Empty until the first Put. The test keeps its own reference to the store and watches this to
    // learn that the upload has arrived.
    std::optional<StoredObject> Save;
};

TEST_F(Screens, TheChosenOneOfTwoSavesIsPlayedOn)
{
    const auto store = MakeRef<OneSaveStore>();
    Services::Instance().ObjectStore = store;
    World::AmazonMobileAnalytics::Instance().SetHasInternetConnection(true);
    ServiceSettings::Current().UserId = "driver";
    Play("click SettingsButton\nclick LinkDeviceButton\nuntil dialog Warning\nclick OkButton\nuntil dialog == None");
    PlayerManager::SavePlayerState();
    // The coins below may be given only once the upload is in. Given earlier, they could be part
    // of the cloud's copy, and the two saves would not differ.
    ASSERT_TRUE(_session.WaitUntil([&] { return store->Save.has_value(); }, 20.0f));
    GiveMoney(200);

    const auto choose = [this](const std::string& save) {
        Play("click LoadSaveFromCloudButton\nclick " + save + "/ChooseButton");
        DoubleClick("ConfirmButton");
    };
    // The device's game goes on with its 700 coins, and the store still holds the first save for
    // the second choice.
    choose("Save1");
    Play("until dialog == None\nexpect items.Money == 700");
    choose("Save2");
    Play("until dialog == None\nexpect items.Money == 500");
    // The chosen save must also be the one that loads after a restart, not just the one in play.
    Play("restart\nuntil window GarageMenu\nexpect items.Money == 500");
}
}
}
