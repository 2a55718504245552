/*
 * Plays the garage's screens by scripted taps on a whole running game, then checks the economy
 * objects behind them: upgrades, purchases, repairs, looks and the tutorials that point at them. A
 * test first arranges money, cards, health or a reopened tutorial on those objects directly, then
 * runs its script and reads the same objects again. Balances and levels that a check compares with
 * are read before the script, since the script changes them. The car is looked up afresh through
 * the garage's selection, so after a purchase the same helpers speak of the new car.
 */
#include "../screens/ScreenBoxes.h"
#include "GarageVisit.h"
#include "economy/city/City.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/garage/cards/ICard.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/items/Item.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/canvas/graphics/Label.h"
#include "playtest/Observer.h"
#include "presentation/garage/VehicleSaleInfoUpgradeMenuView.h"
#include "presentation/objects/VehicleObjectViews.h"
#include "presentation/objects/VehicleUpgradeObjectViews.h"
#include "presentation/windows/GarageWindowView.h"
#include "ui/kit/views/ViewFactory.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraGarage.h"
#include "world/vehicles/upgrades/Upgrades.h"
#include <gmock/gmock.h>

namespace Autoryn::Economy
{
namespace
{
using enum VehicleComponentType;

TEST_F(GarageVisit, UpgradesTheComponentThatHasItsCards)
{
    const auto brakes = Part(Brakes);
    // Exactly the missing cards are added, so from here the upgrade depends on money alone.
    GiveCardsForNextLevel(brakes->Upgradable());
    const std::int64_t money = Owned(ItemType::Money);
    const float braking = Car()->VehicleParams().BreakingForce;

    // The suspension has a button although it is still locked, while the transmission is not in
    // the row yet.
    Play(R"(
        click UpgradeButton
        until texts has Braking
        expect controls has Suspension/SelectButton
        expect controls lacks Transmission/SelectButton
    )");
    // No script line has tapped the brakes: opening the menu chose the part that has its cards.
    EXPECT_EQ(Car()->SelectedComponent(), brakes);
    Play(R"(
        click UpgradeComponentButton
        until dialog ConfirmCategoryUpgrade
        click ConfirmButton
        wait 3
    )");
    // A new car's parts start at level 1, so one upgrade gives 2.
    EXPECT_EQ(brakes->Upgradable().CurrentLevelIndex(), 2);
    EXPECT_LT(Owned(ItemType::Money), money);
    EXPECT_GT(Car()->VehicleParams().BreakingForce, braking);
}

/// The count on the upgrade button's second badge, or nothing while it is hidden.
std::string PossibleUpgradeBadge()
{
    const auto window = Ui::ViewFactory::GetView<Presentation::GarageWindowView>(RefOf(&CurrentPlayer()));
    // Inactive objects are searched too, because a hidden badge would otherwise be reported as one
    // that does not exist.
    for (const Handle<Transform>& object : window->GetComponentsInChildren<Transform>(Search::IncludeInactive))
        if (object->GetObject().Name() == "PossibleBadge")
            return object->GetObject().IsActiveSelf() ? object->GetComponentInChildren<Label>()->Text() : "";
    // An absent badge also returns the empty text, which a caller takes for a hidden one, so the
    // failure is recorded here.
    ADD_FAILURE() << "No badge";
    return "";
}

TEST_F(GarageVisit, TheUpgradeButtonCountsTheUpgradesThatTheCardsAllow)
{
    // Counts anew at each call, so the same lambda serves before and after the cards are given. A
    // count of 0 gives the empty text that a hidden badge gives, and 3 gives "3".
    const auto shown = [] {
        const int count = CurrentPlayer().GetGarage()->GetPossibleUpgradeCount();
        return count == 0 ? std::string() : std::to_string(count);
    };
    const int before = CurrentPlayer().GetGarage()->GetPossibleUpgradeCount();
    EXPECT_EQ(PossibleUpgradeBadge(), shown());
    GiveCardsForNextLevel(Part(Brakes)->Upgradable());
    // The badge is read from the window, which gets a second to follow the new cards.
    Play("wait 1");
    // Makes sure that the count has really risen; a badge that stood still would otherwise match a
    // count that stood still.
    EXPECT_GT(CurrentPlayer().GetGarage()->GetPossibleUpgradeCount(), before);
    EXPECT_EQ(PossibleUpgradeBadge(), shown());
}

TEST_F(GarageVisit, AnAwardIsPaidAfterItsAnnouncementAndOnlyOnce)
{
    const std::int64_t money = Owned(ItemType::Money);
    // The handler records a difference in money, which is 0 or more here, so a -1 that is left
    // over means that the award was not announced at all.
    std::int64_t paidWithinTheAnnouncement = -1;
    const Connection heard =
        CurrentPlayer().AwardAdded.Connect([&] { paidWithinTheAnnouncement = Owned(ItemType::Money) - money; });
    CurrentPlayer().AddAward(MakeRef<ItemsAward>(AwardType::ParkingAward, ItemType::Money, 25));
    // Still 0 within the announcement: a listener sees the balance from before the payment.
    EXPECT_EQ(paidWithinTheAnnouncement, 0);
    Play("wait 1\nexpect dialog == None");
    // A second payment would show here as 50 more instead of 25.
    EXPECT_EQ(Owned(ItemType::Money), money + 25);
    // The paid award has left the list, so nothing remains there to be paid again.
    EXPECT_TRUE(CurrentPlayer().Awards().empty());
}

TEST_F(GarageVisit, ALockedComponentLevelsTheVehicleAndBringsTheNextOneIntoTheRow)
{
    // The cards go to the car and not to the suspension: a locked part is opened by the car's own
    // next level.
    GiveCardsForNextLevel(Car()->Upgradable());
    // The 3/3 are the car's cards, shown while the locked suspension is selected. The
    // transmission's button, which a new car's row lacks, appears after the dialog that follows
    // the level is closed.
    Play(R"(
        click UpgradeButton
        click Suspension/SelectButton
        until texts has Unlock
        expect texts has 3/3
        click UpgradeComponentButton
        click ConfirmButton
        wait 3
        click CloseButton
        until controls has Transmission/SelectButton
    )");
    // The press on the suspension's button has raised the car's level from 1 to 2, and the
    // suspension is open as a result.
    EXPECT_EQ(Car()->Upgradable().CurrentLevelIndex(), 2);
    EXPECT_FALSE(Part(Suspension)->IsLocked());
}

// The vehicle's new level opens a part at no cards: neither the garage's button nor the dialog it opens offers that part's
// next level as if it could be had, and the press still leads to the cards that it lacks.
TEST_F(GarageVisit, APartOpenedWithNoCardsIsNotOfferedAsIfItCouldBeUpgraded)
{
    // Only the car gets cards. The suspension gets none, which is the state that the checks below
    // need.
    GiveCardsForNextLevel(Car()->Upgradable());
    Play(R"(
        click UpgradeButton
        click Suspension/SelectButton
        until texts has Unlock
        click UpgradeComponentButton
        click ConfirmButton
        wait 3
        click CloseButton
        until dialog == None
        click Suspension/SelectButton
        wait 1
    )");
    const Ref<VehicleComponent> suspension = Part(Suspension);
    // These three make up the case under test: the part is open, has no cards and is the one that
    // the menu shows. If one of them failed, the button's state below would prove nothing.
    ASSERT_FALSE(suspension->IsLocked());
    ASSERT_EQ(suspension->Upgradable().CardsCollected(), 0);
    ASSERT_EQ(Car()->SelectedComponent(), suspension);
    const auto menu = Ui::ViewFactory::GetView<Presentation::VehicleSaleInfoUpgradeMenuView>(Car());
    ASSERT_TRUE(menu);
    // Not valid is not the same as dead: the script below presses this very button and still gets
    // its dialog.
    EXPECT_FALSE(menu->UpgradeSelectedComponentButton().IsValid());
    // The confirming press leads on to the offer of cards instead of an upgrade. The two texts
    // that must be absent are the promise of a next level and a refusal that gives no reason.
    Play(R"(
        click UpgradeComponentButton
        until dialog == ConfirmCategoryUpgrade
        wait 1
        expect texts has needs more cards
        expect texts lacks Fit the next level
        expect texts lacks Not possible right now
        click ConfirmButton
        until dialog == OfferBuyCards
    )");
}

TEST_F(GarageVisit, AComponentAtItsLastLevelIsPassedOverAndOnlyWarns)
{
    ICardUpgradable& engine = Part(Engine)->Upgradable();
    // The level is set directly, without cards or money, so the rest of the car stays as new.
    engine.SetCurrentLevelIndex(engine.MaxLevel());
    Play("click UpgradeButton\nuntil texts has MAX");
    // No part has its cards here, so the choice falls on the next part after the finished engine.
    EXPECT_EQ(Car()->SelectedComponent(), Part(Brakes));
    // The engine can still be selected by hand. Its button then answers with a text and opens no
    // dialog.
    Play(R"(
        click Engine/SelectButton
        click UpgradeComponentButton
        until texts has fully
        expect dialog == None
    )");
}

TEST_F(GarageVisit, MissingMoneyIsMadeUpFromCrystals)
{
    GiveCardsForNextLevel(Part(Engine)->Upgradable());
    // SetMoney empties the balance before it adds, so the player has exactly 10, whatever a new
    // player starts with.
    SetMoney(10);
    const std::int64_t crystals = Owned(ItemType::Crystal);
    // The second ConfirmButton belongs to the crystal dialog. The upgrade dialog then comes back
    // and completes the upgrade without a third press, which the level below confirms.
    Play(R"(
        click UpgradeButton
        click UpgradeComponentButton
        click ConfirmButton
        until dialog ConvertCrystals
        click ConfirmButton
        until dialog ConfirmCategoryUpgrade
        wait 3
    )");
    EXPECT_EQ(Part(Engine)->Upgradable().CurrentLevelIndex(), 2);
    EXPECT_LT(Owned(ItemType::Crystal), crystals);
}

TEST_F(GarageVisit, TheMoneyThatAnUpgradeLacksCanBeEarnedInAJob)
{
    GiveCardsForNextLevel(Part(Engine)->Upgradable());
    SetMoney(10);
    // The command that cannot be run tells what is missing. It is read before the script, as the
    // job must ask for this same amount.
    const auto shortfall = As<ItemQuantityCommandData>(DataOf(Part(Engine)->CanUpgrade()));
    ASSERT_TRUE(shortfall && shortfall->ItemType == ItemType::Money);
    Play(R"(
        click UpgradeButton
        click UpgradeComponentButton
        click ConfirmButton
        until dialog ConvertCrystals
        click EarnButton
        until window HudMenu
    )");
    // The counter that the player holds for the current job has the type of what is earned: an
    // item counter for money here, a card counter in the next test.
    const auto job = As<DailyMissionItemCounter>(CurrentPlayer().JobMoneyCounter());
    ASSERT_TRUE(job);
    EXPECT_EQ(job->RequiredItemType(), ItemType::Money);
    EXPECT_EQ(job->RequiredCount(), shortfall->Delta);
    EXPECT_EQ(job->GetVehicleKind(), VehicleKind::Universal) << "With any car";
    // Taking the job has neither paid anything in advance nor spent the 10 coins.
    EXPECT_EQ(Owned(ItemType::Money), 10);

    // The pause tells what the coins are for: this car's part, not a purchase that it leaves unnamed.
    Play("wait 1\nkey Escape\nuntil dialog InGamePause\nwait 1");
    // The expected line is composed from the car's name key and the part's key, joined by a dot,
    // and then put into the dialog's text, so the check holds in whichever language the game runs.
    const std::string forThePart = TextParameters::LocalizeString(
        "&dialogs.job.moneyFor&", {{TextParameters::Text1, GarageKeyBuilder::BuildVehicleNameKey(Car()->Id()) + " · " +
                                                               GarageKeyBuilder::BuildVehicleComponentTypeKey(Engine)}});
    EXPECT_THAT(Playtest::VisibleTexts(), testing::Contains(forThePart));
    // The general wording must be absent as well, or the pause could show both.
    EXPECT_THAT(Playtest::VisibleTexts(), testing::Not(testing::Contains(TextParameters::LocalizeString("&dialogs.job.money&"))));
}

TEST_F(GarageVisit, TheCardThatAnUpgradeLacksComesInTheSuitcasesOfTheJobThatEarnsIt)
{
    // Reads the setting at each call, because it is expected to change twice: to the card when the
    // job starts and back to none when it ends.
    const auto wanted = [] {
        return ConfigHelper::LastSuccessConfig()->SuitcaseInfos().GetOr(SuitcaseType::FreerideMission)->SpecificCardToGenerate;
    };
    Play("click UpgradeButton\nuntil controls has UpgradeComponentButton");
    // The card is noted in the garage, before the job, and compared in the town with the one that
    // the suitcases are told to bring.
    const Ref<ICard> card = Car()->SelectedComponent()->GetCardPurchase()->Card();
    // With enough cards the confirming press would upgrade the part, and the offer to buy or earn
    // cards would not come.
    ASSERT_GT(Car()->SelectedComponent()->Upgradable().RemainToNextLevel(), 0);
    Play(R"(
        click UpgradeComponentButton
        click ConfirmButton
        until dialog OfferBuyCards
        click EarnButton
        until window HudMenu
    )");
    EXPECT_EQ(wanted(), card);
    const auto job = As<DailyCardCounter>(CurrentPlayer().JobMoneyCounter());
    ASSERT_TRUE(job);

    // Leaves the job through the pause menu without finishing it; that too has to clear the wanted
    // card and the job's counter.
    Play("wait 1\nkey Escape\nclick QuitButton\nclick ConfirmButton\nuntil window GarageMenu\nwait 1");
    EXPECT_FALSE(wanted()) << "Only for as long as the job";
    EXPECT_FALSE(CurrentPlayer().JobMoneyCounter());
}

TEST_F(GarageVisit, ALockedVehicleIsBoughtBeforeItCanBeChosen)
{
    // Enough for the ranger without crystals: the script goes from the purchase dialog straight
    // back to the garage.
    SetMoney(20000);
    // While the dialog asks, the chosen car is still the pico. The purchase itself makes the
    // ranger the chosen one.
    Play(R"(
        click CarsButton
        click ranger/SelectButton
        until dialog ConfirmVehiclePurchase
        expect vehicle.id == pico
        click ConfirmButton
        until window GarageMenu
        expect vehicle.id == ranger
        click CarsButton
        until window CarsMenu
        wait 1
        # Bought before it was unlocked, it counts among the pickups owned once both are done.
        expect texts has 1/2
    )");
    EXPECT_LT(Owned(ItemType::Money), 20000);
}

// The buy dialog's bar counts the part levels that the car comes with, as the garage's top panel does once it is bought.
TEST_F(GarageVisit, ACarOnOfferCountsTheUpgradesItComesWith)
{
    // The top panel behind the dialog counts the car chosen now: a level more than a new car has, so it is not mistaken.
    Part(Brakes)->Upgradable().SetCurrentLevelIndex(2);
    // Taken now, because Car() means the ranger once the script has bought it.
    const std::string pico = fmt::format("{}/{}", Car()->GetComponentUpgradedCount(), Car()->GetComponentMaxUpgradedCount());
    SetMoney(20000);
    Play(R"(
        click CarsButton
        click ranger/SelectButton
        until dialog ConfirmVehiclePurchase
        wait 1
    )");
    // The texts are copied while the dialog is open and judged later, since the ranger's own
    // numbers are read through Car() after the purchase.
    const std::vector<std::string> offered = Playtest::VisibleTexts();
    Play(R"(
        click ConfirmButton
        until window GarageMenu
        expect vehicle.id == ranger
        wait 1
    )");
    const Ref<VehicleSaleInfo> ranger = Car();
    ASSERT_GT(ranger->GetComponentUpgradedCount(), 0);
    const std::string count = fmt::format("{}/{}", ranger->GetComponentUpgradedCount(), ranger->GetComponentMaxUpgradedCount());
    // Equal counts would make the search below useless: the top panel's text could pass for the
    // dialog's.
    ASSERT_NE(count, pico);
    // Finding the pico's count shows that the top panel was among the copied texts, which is why
    // the two counts had to differ.
    EXPECT_THAT(offered, testing::Contains(pico));
    EXPECT_THAT(offered, testing::Contains(count));
    EXPECT_THAT(Playtest::VisibleTexts(), testing::Contains(count));
}

TEST_F(GarageVisit, ACarThatNoPackAsksForComesWithTheColoursOfItsPaint)
{
    // Its own missions would bring them in their suitcases, as they do for the others: it has none.
    SetMoney(40000);
    // Each car is paired with the number of colours that must be open right after its purchase.
    // Both are bought in one run from the same 40000.
    for (const auto& [car, colours] : {std::pair{"bruno", 6}, {"ranger", 1}})
    {
        SCOPED_TRACE(car);
        Play(fmt::format("click CarsButton\nclick {0}/SelectButton\nuntil dialog ConfirmVehiclePurchase\nclick "
                         "ConfirmButton\nuntil vehicle.id == {0}\nuntil window GarageMenu\nwait 1",
                         car));
        // The look is searched on the chosen car, which is now the one just bought in this round.
        const auto plain = As<VehicleSkin>(Look(UpgradeType::Skin, "skin_plain"));
        EXPECT_EQ(std::ranges::count_if(plain->Colors(), [](const auto& colour) { return !colour->IsLocked(); }), colours);
    }
    // The ranger was bought last, so the bruno is chosen again, without a purchase dialog as it is
    // owned. Colours count from 0, so Color5 is the last of its six.
    Play("click CarsButton\nclick bruno/SelectButton\nuntil window GarageMenu\nexpect vehicle.id == bruno\nclick "
         "CustomizeButton\nclick Skin/SelectButton\nwait 1\nexpect controls has Color5/SelectButton");
}

TEST_F(GarageVisit, ACarThatNoPackAsksForComesWithItsColoursWhateverPlaceIsChosenOnTheMap)
{
    // After the campaign a place of another car's is chosen on the map, and stays chosen as the new car is bought.
    const Ref<City> city = CurrentPlayer().GetCity();
    // Picks a place that asks for the ranger, so that the choice on the map has nothing to do with
    // the bruno bought below.
    const Ref<IMissionPack> harbour = FirstOrNone(
        city->GetMissionPacks(), [](const Ref<IMissionPack>& pack) { return pack->GetRequiredVehicleId() == "ranger"; });
    ASSERT_TRUE(harbour);
    // The selection must have been accepted, or this would only repeat the test before it.
    ASSERT_TRUE(city->SetSelectedMissionPack(harbour));
    SetMoney(40000);
    Play("click CarsButton\nclick bruno/SelectButton\nuntil dialog ConfirmVehiclePurchase\nclick ConfirmButton\nuntil "
         "vehicle.id == bruno\nuntil window GarageMenu\nwait 1");
    const auto plain = As<VehicleSkin>(Look(UpgradeType::Skin, "skin_plain"));
    // The same six as with no place chosen.
    EXPECT_EQ(std::ranges::count_if(plain->Colors(), [](const auto& colour) { return !colour->IsLocked(); }), 6);
}

TEST_F(GarageVisit, CrystalsAreKeptWhenThePriceIsAboveTheMoneyLimit)
{
    // The balance is full at 1000 of 1000 and the chevy costs more. Crystals turned into money
    // could not bring the balance up to the price, so they would be spent for nothing.
    CurrentPlayer().SetMoneyLimit(1000);
    SetMoney(1000);
    const std::int64_t crystals = Owned(ItemType::Crystal);
    // The player agrees to the conversion, and still no car is bought.
    Play(R"(
        click CarsButton
        click chevy/SelectButton
        click ConfirmButton
        until dialog ConvertCrystals
        click ConfirmButton
        wait 3
        expect vehicle.id == pico
    )");
    EXPECT_EQ(Owned(ItemType::Crystal), crystals);
}

TEST_F(GarageVisit, ChosenWheelsAndColourAreOnTheRoad)
{
    const auto wheels = Look(UpgradeType::Wheels, "wheels_sport");
    const auto skin = As<VehicleSkin>(Look(UpgradeType::Skin, "skin_plain"));
    // Unlocking makes the wheels and the colour available without fitting them; the script does
    // the fitting.
    wheels->Unlock();
    skin->Colors()[3]->Unlock();
    Play(R"(
        click CustomizeButton
        click Spoilers/SelectButton
        until texts has unlocks
        click Wheels/SelectButton
    )");
    const auto camera = World::CameraGarage::Instance();
    EXPECT_EQ(camera->GetUpgradeType(), UpgradeType::Wheels) << "it turns to what the list shows";
    // The star wheels were not unlocked, so their row has no button to fit them.
    Play(R"(
        expect controls lacks wheels_star/EnableButton
        click wheels_sport/EnableButton
        click BackButton
    )");
    // Going back to the list of categories releases the camera from the wheels.
    EXPECT_EQ(camera->GetUpgradeType(), UpgradeType::None);
    // Color2 is still locked and cannot be selected, whereas Color3 is the index unlocked above.
    Play(R"(
        click Skin/SelectButton
        click RandomToggle
        expect controls lacks Color2/SelectButton
        click Color3/SelectButton
        click BackButton
        click BackButton
        click StartButton
        until window HudMenu
    )");
    using namespace Presentation;
    // The car on the road is found through the same economy object that the garage changed.
    const auto& vehicle = ViewFactory::GetView<VehicleObjectGameView>(Car())->VehicleObject();
    EXPECT_TRUE(ViewFactory::GetView<VehicleUpgradeObjectGameView>(wheels));
    // Read from the skin on the driven vehicle and not from the saved choice, so it shows that the
    // colour was carried over.
    EXPECT_EQ(vehicle->GetComponentInChildren<SkinUpgrade>()->SelectedColor(), 3);
}

TEST_F(GarageVisit, ABrokenVehicleIsNeitherUpgradedNorRestyledButTheButtonsSayWhy)
{
    // Broken only until the next second's mending: break it just after one, and tap at once.
    Car()->SetHealth(0.5f);
    // Steps single frames until the mending changes the value. The comparison is exact on purpose:
    // 0.5 has an exact float form and stays equal until something writes the health.
    while (Car()->Health() == 0.5f)
        Frame();
    Car()->SetHealth(0.0f);
    // Both taps come without a wait, while the car is still broken. StartButton proves that
    // neither of them has left the garage.
    Play(R"(
        click UpgradeButton
        click CustomizeButton
        until texts has upgrade
        until texts has restyle
        expect controls has StartButton
    )");
}

TEST_F(GarageVisit, ABrokenVehicleIsRepairedWithCards)
{
    // A whole car offers no repair, so the button that is clicked below comes from the damage.
    Play("expect controls lacks SpeedUpRepairButton");
    Car()->SetHealth(0.0f);
    const std::int64_t kits = Owned(ItemType::RepairSmall);
    Play(R"(
        click SpeedUpRepairButton
        until dialog SpeedUpRepair
        click Kits/SelectButton
        wait 2
    )");
    EXPECT_EQ(Owned(ItemType::RepairSmall), kits - 1);
    // A lower bound only, since the car also mends by itself during the two seconds.
    EXPECT_GT(Car()->Health(), 0.15f);
}

TEST_F(GarageVisit, AWatchedAdvertRepairsByOneKitOnceHoweverOftenItIsAskedFor)
{
    // With no kits in stock, what is repaired comes from the advert, and a kit that was stored
    // instead of used would show in the count below.
    CurrentPlayer().Inventory()->Remove(ItemType::RepairSmall, Owned(ItemType::RepairSmall));
    Car()->SetHealth(0.0f);
    const std::size_t awards = CurrentPlayer().Awards().size();
    // The capacity is a percentage of full health, so a capacity of 20 would mean 0.2 here.
    const float kit = static_cast<float>(MakeRef<ItemQuantity>(ItemType::RepairSmall, 1)->GetItem()->Capacity()) * 0.01f;
    Play("click SpeedUpRepairButton\nuntil dialog SpeedUpRepair");
    // Read with the dialog already open, so that the mending up to this point does not count as
    // the advert's work.
    const float before = Car()->Health();
    DoubleClick("AdvertisementButton");
    Play("wait 10\nexpect dialog == SpeedUpRepair");
    const float repaired = Car()->Health() - before;
    // The gain is one kit and a little mending of the car's own. Two kits would give at least
    // twice the kit and break the upper bound of one and a half.
    EXPECT_GE(repaired, kit);
    EXPECT_LT(repaired, 1.5f * kit) << "the second request came while the first advert played";
    EXPECT_EQ(Owned(ItemType::RepairSmall), 0);
    EXPECT_EQ(CurrentPlayer().Awards().size(), awards) << "a repair kit from an advert is used at once";
}

TEST_F(GarageVisit, TheLevelUpTutorialsLeadToTheUpgradeDialog)
{
    for (const auto& [tutorial, part] :
         {std::pair{TutorialType::VehicleComponentLevelUpTutorial, Brakes}, {TutorialType::VehicleLevelUpTutorial, Suspension}})
    {
        SCOPED_TRACE(EnumName(tutorial));
        Reopen(tutorial);
        Reopen(TutorialType::UpgradeVehicleTutorial); // which would have taught the part's upgrade already
        const auto component = Part(part);
        // The brakes are open and need their own cards; the locked suspension needs the car's. The
        // cast gives both arms of the choice the common interface, so that one call can take
        // either.
        GiveCardsForNextLevel(component->IsLocked() ? static_cast<ICardUpgradable&>(Car()->Upgradable())
                                                    : component->Upgradable());
        Play("click UpgradeButton\nuntil dialog MessageTutorial\nthrough NextButton");
        Play(fmt::format("click {}/SelectButton", EnumName(part)));
        // The tutorial has ended by the time the upgrade dialog is open. Closing it without
        // confirming leaves the level as it was and returns to the garage for the next round.
        Play(R"(
            until dialog FadeTutorial
            through NextButton
            click UpgradeComponentButton
            until dialog ConfirmCategoryUpgrade
            expect tutorial == None
            click CloseButton
            click BackButton
        )");
        EXPECT_TRUE(CurrentPlayer().GetTutorial(tutorial)->IsCompleted());
    }
}

TEST_F(GarageVisit, APartsUpgradeIsTaughtOnceOnAnyCarAfterTheMissionsUpgradeTutorial)
{
    // As after the campaign, whose lessons showed how to upgrade a part: a new car that gets the cards of a part and of its
    // own next level.
    Reopen(TutorialType::VehicleComponentLevelUpTutorial);
    // The general upgrade tutorial stays completed from SetUp, in contrast to the test above, and
    // that is what must keep these two silent.
    Reopen(TutorialType::VehicleLevelUpTutorial);
    SetMoney(20000);
    Play("click CarsButton\nclick bruno/SelectButton\nuntil dialog ConfirmVehiclePurchase\nclick ConfirmButton\nuntil vehicle.id "
         "== "
         "bruno\nuntil window GarageMenu\nwait 1");
    // Part and Car now mean the bruno, so the new car gets the cards for both lessons.
    GiveCardsForNextLevel(Part(Brakes)->Upgradable());
    GiveCardsForNextLevel(Car()->Upgradable());
    // The upgrade is really possible, so a missing tutorial cannot be put down to missing cards or
    // money.
    ASSERT_TRUE(DataOf(Part(Brakes)->CanUpgrade())->IsOk());
    Play("click UpgradeButton\nwait 3\nexpect tutorial == None\nexpect dialog == None");
}

TEST_F(GarageVisit, TheStyleTutorialsPointOnlyAtWhatCanBeReached)
{
    Reopen(TutorialType::CustomizeColorTutorial);
    Reopen(TutorialType::CustomizeUpgradeTutorial);
    Category(UpgradeType::Skin)->SetIsUseRandom(false);
    Look(UpgradeType::Skin, "skin_plain")->SetIsShowed(true);
    const auto flames = As<VehicleSkin>(Look(UpgradeType::Skin, "skin_flames"));
    // Only the skin is unlocked so far and none of its colours, so the accessory tutorial comes
    // first although both are open.
    flames->Unlock();
    Play(R"(
        click CustomizeButton
        until tutorial == CustomizeUpgradeTutorial
        through NextButton
        click Skin/SelectButton
        click skin_flames/EnableButton
        until tutorial == None
    )");
    // The colour is unlocked after the skin has been fitted, and going back to the list then
    // starts the colour tutorial.
    flames->Colors()[4]->Unlock();
    Play(R"(
        click BackButton
        until tutorial == CustomizeColorTutorial
        through NextButton
        click Skin/SelectButton
        click Color4/SelectButton
        until tutorial == None
    )");
    EXPECT_TRUE(flames->IsEnabled());
    EXPECT_EQ(flames->SelectedColorIndex(), 4);
}

TEST_F(GarageVisit, TheAccessoryTutorialWaitsForOneThatIsNotFittedYet)
{
    Reopen(TutorialType::CustomizeUpgradeTutorial);
    Category(UpgradeType::Skin)->SetIsUseRandom(false);
    const auto plain = As<VehicleSkin>(Look(UpgradeType::Skin, "skin_plain"));
    ASSERT_TRUE(plain->IsEnabled());
    plain->SetIsShowed(true);
    plain->SetIsUseRandom(false);
    // Gives the fitted skin something new, a colour, which is not an accessory to fit. The count
    // asserted below confirms that it is noticed as new.
    plain->Colors()[3]->Unlock();
    ASSERT_GT(plain->GetNewCount(), 0);
    Play(R"(
        click CustomizeButton
        wait 2
        expect tutorial == None
        click BackButton
        until window GarageMenu
    )");
    // Now there is an accessory that is open and not fitted, which is what the tutorial waited
    // for.
    Look(UpgradeType::Skin, "skin_flames")->Unlock();
    // The script taps whatever is highlighted, so it follows the tutorial's own pointing, first
    // into the category and then to the skin's button.
    Play(R"(
        click CustomizeButton
        until tutorial == CustomizeUpgradeTutorial
        through NextButton
        click Highlight
        until highlight has skin_flames/EnableButton
        click Highlight
        until tutorial == None
    )");
    EXPECT_TRUE(Look(UpgradeType::Skin, "skin_flames")->IsEnabled());
}

TEST_F(GarageVisit, ScriptsCompareWithNumbersTheyMarkedBefore)
{
    SetMoney(120);
    // The marks keep the numbers of this moment: coins is 120.
    Play("mark coins items.Money\nmark cards vehicle.cards\nmark parts vehicle.parts");
    SetMoney(100);
    GiveCardsForNextLevel(Part(Brakes)->Upgradable());
    // With 100 left, 120-20 is equal, 100 is below 120, and it is above 120-30, which is 90. The
    // brakes that now have their cards add one to the parts.
    Play(R"(
        expect items.Money == $coins-20
        expect items.Money < $coins
        expect items.Money > $coins-30
        expect vehicle.cards > $cards
        expect vehicle.parts == $parts+1
    )");
    // A comparison that fails, 100 against 120, throws. So do a name that was not marked and a
    // look, which is no number to mark.
    EXPECT_ANY_THROW(Play("expect items.Money == $coins"));
    EXPECT_ANY_THROW(Play("expect items.Money == $nothing"));
    EXPECT_ANY_THROW(Play("mark look vehicle.looks.Skin"));
}

TEST_F(GarageVisit, TheRepairTutorialOpensTheRepairDialog)
{
    // The tutorial is reopened while another screen is shown, so that it starts on the way back
    // into the garage.
    Play("click CarsButton\nuntil window CarsMenu");
    Reopen(TutorialType::RepairTutorial);
    Car()->SetHealth(0.3f);
    // The second run of NextButton comes after the repair dialog has opened; the tutorial ends
    // there and leaves the dialog standing.
    Play(R"(
        click BackButton
        until tutorial == RepairTutorial
        through NextButton
        click SpeedUpRepairButton
        through NextButton
        expect tutorial == None
        expect dialog == SpeedUpRepair
    )");
}

// The arrow that shows the repair button leaves the repair's title and the time left readable.
TEST_F(GarageVisit, TheRepairTutorialPointsAtTheRepairButtonBesideItsTime)
{
    Reopen(TutorialType::RepairTutorial);
    Car()->SetHealth(0.3f);
    Play("click CarsButton\nuntil window CarsMenu\nclick BackButton\nuntil tutorial == RepairTutorial");
    Play("click NextButton\nuntil highlight has SpeedUpRepairButton\nwait 1");
    std::vector<Testing::ScreenBox> repair = Testing::Shown("VehicleSaleInfoGarageView/Repair", "Title");
    const std::vector<Testing::ScreenBox> time = Testing::Shown("VehicleSaleInfoGarageView/Repair", "Progress");
    repair.insert(repair.end(), time.begin(), time.end());
    // One title and one time are expected. With an empty list the arrow would be clear of nothing
    // and the check would pass.
    ASSERT_EQ(repair.size(), 2u);
    const std::vector<Testing::ScreenBox> arrow = Testing::Shown("ButtonClickTutorialDialogView", "Picture");
    Testing::ExpectClear(arrow, repair);
    const std::vector<Testing::ScreenBox> button = Testing::Shown("VehicleSaleInfoGarageView/Repair", "SpeedUpRepairButton");
    ASSERT_EQ(button.size(), 1u);
    // The middle of the arrow must lie left of the button's left edge.
    EXPECT_LT((arrow[0].Min.x + arrow[0].Max.x) / 2.0f, button[0].Min.x) << "it comes from the left";
}

TEST_F(GarageVisit, ABrokenCarIsSentNeitherToItsUpgradesNorToItsLooksAndIsToldWhy)
{
    const auto& garage = *Ui::ViewFactory::GetView<Presentation::GarageWindowView>(RefOf(&CurrentPlayer()));
    // Kept so that the mending can be switched on again for the second half of the test.
    const float restoreRate = Car()->HealthRestorePerSecond();
    Car()->SetHealthRestorePerSecond(0.0f); // A car is broken only while it has no health at all
    Car()->SetHealth(0.0f);
    // The buttons look unavailable but still take a tap, which the script uses to get the two
    // explanations.
    EXPECT_FALSE(garage.UpgradeButton().IsValid());
    EXPECT_FALSE(garage.CustomizeButton().IsValid());
    Play(R"(
        click UpgradeButton
        until texts has upgrade
        click CustomizeButton
        until texts has restyle
        wait 1
        expect controls has StartButton
    )");

    Car()->SetHealthRestorePerSecond(restoreRate);
    Car()->SetHealth(1.0f);
    EXPECT_TRUE(garage.UpgradeButton().IsValid());
    EXPECT_TRUE(garage.CustomizeButton().IsValid());
    // StartButton belongs to the garage's own screen, so its absence shows that the upgrade button
    // works again.
    Play("click UpgradeButton\nuntil controls lacks StartButton");
}
}
}
