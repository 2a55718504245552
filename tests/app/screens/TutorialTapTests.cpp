// What becomes of a tap that a tutorial's step does not wait for.

#include "../map/MapGame.h"
#include "ScreenBoxes.h"
#include "economy/garage/VehicleComponent.h"
#include "platform/input/Screen.h"

namespace Autoryn
{
namespace
{
using namespace Testing;

class TutorialTaps : public MapGame
{
protected:
    static void Again(Economy::TutorialType type) { ThePlayer().Tutorials().at(type)->SetIsCompleted(false); }

    /// The levels of the selected car and of all its parts.
    static int Levels()
    {
        const Ref<Economy::VehicleSaleInfo> car = Economy::PlayerManager::SelectedVehicleSaleInfo();
        int levels = car->Upgradable().CurrentLevelIndex();
        for (const Ref<Economy::VehicleComponent>& part : car->Components())
            levels += part->Upgradable().CurrentLevelIndex();
        return levels;
    }

    /// Leads a player who has passed two lessons through the upgrade tutorial to its part's upgrade dialog, as its page about
    /// the level bar opens with it.
    void UpToTheUpgradeDialog()
    {
        Pass("school", 2);
        Again(Economy::TutorialType::UpgradeVehicleTutorial);
        OpenMap();
        Play("through CloseButton\nclick Actions/StartButton\nuntil tutorial == UpgradeVehicleTutorial\nuntil dialog "
             "FadeTutorial\nwait 1\nclick NextButton\nuntil highlight has ConfirmButton\nclick Highlight\nuntil window "
             "GarageMenu\nuntil dialog MessageTutorial\nclick NextButton\nclick Highlight\nuntil highlight has "
             "UpgradeComponentButton\nclick Highlight\nuntil dialog FadeTutorial");
    }

    /// The middle of the upgrade dialog's button, in the playtest's press coordinates.
    Vector2 UpgradeButtonMiddle()
    {
        const std::vector<ScreenBox> button = Shown("ConfirmCategoryUpgradeDialogView", "ConfirmButton");
        EXPECT_EQ(button.size(), 1u);
        const Vector2 middle = button.empty() ? Vector2() : (button[0].Min + button[0].Max) / 2.0f;
        return {middle.x, Screen::Size().y - middle.y};
    }
};

TEST_F(TutorialTaps, APressOfTheUpgradeWhileTheGiftWaitsToBeAnnouncedBringsTheGiftAndThenUpgrades)
{
    UpToTheUpgradeDialog();
    Play("wait 0.15");
    const int levels = Levels();

    // The page about the level bar opens with the dialog, where a quick player taps the dialog's button at once: that tap is
    // not taken for the page's own.
    const Vector2 middle = UpgradeButtonMiddle();
    Play(fmt::format("press {} {}\nrelease\nwait 0.1\nexpect dialog == FadeTutorial", middle.x, middle.y));
    Play("wait 1\nclick NextButton\nwait 0.2");

    // The dialog is in sight, and its button is pressed before the tutorial speaks again.
    Play("click ConfirmCategoryUpgradeDialogView/Window/Buttons/ConfirmButton\nwait 0.3\nexpect dialog == "
         "MessageTutorial");
    EXPECT_EQ(Levels(), levels) << "the gift comes before the upgrade";
    Play("click NextButton\nuntil dialog Suitcase\nthrough Stage/Cards/SelectButton Stage/CloseButton\nwait 1.5");
    EXPECT_EQ(Levels(), levels + 1) << "the one press raises the level once the gift is given, with no second press";
    Play("wait 3\nexpect highlight lacks ConfirmCategoryUpgradeDialogView/Window/Buttons/ConfirmButton");
    EXPECT_EQ(Levels(), levels + 1);
}
TEST_F(TutorialTaps, APressOfTheUpgradeBesideTheGiftsAnnouncementUpgradesOnceTheGiftIsGiven)
{
    UpToTheUpgradeDialog();
    Play("wait 1\nclick NextButton\nuntil dialog MessageTutorial\nwait 1");
    const int levels = Levels();

    // The coach's bubble announcing the gift lies below the dialog, whose upgrade stays in sight beside it: a player who
    // presses it there asks for the upgrade, and gets it once the gift is given.
    const Vector2 middle = UpgradeButtonMiddle();
    Play(fmt::format("press {} {}\nrelease\nuntil dialog Suitcase", middle.x, middle.y));
    EXPECT_EQ(Levels(), levels) << "the gift comes before the upgrade";
    Play("through Stage/Cards/SelectButton Stage/CloseButton\nwait 1.5");
    EXPECT_EQ(Levels(), levels + 1) << "the press beside the announcement raises the level once the gift is given";
}
TEST_F(TutorialTaps, APressOfTheFreeCarsPurchaseWhileItsGiftWaitsToBeAnnouncedBringsTheGift)
{
    // After the school, whose car the player has, the next lessons want the free car.
    Pass("school");
    Again(Economy::TutorialType::BuyVehicleTutorial);
    Reload();
    Play("click CarsButton\nclick chevy/SelectButton\nuntil tutorial == BuyVehicleTutorial\nwait 0.3");
    Play("click ConfirmVehiclePurchaseDialogView/Window/Buttons/ConfirmButton\nwait 0.3\nexpect dialog == "
         "MessageTutorial\nexpect vehicle.id == pico");
    Play("click NextButton\nuntil dialog Suitcase\nthrough Stage/Cards/SelectButton Stage/CloseButton\nuntil tutorial == "
         "None\nuntil vehicle.id == chevy");
}
}
}
