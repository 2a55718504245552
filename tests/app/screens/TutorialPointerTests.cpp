// Where a tutorial's arrow and words stand beside what they point at, on the screens that the canvas grows along either axis
// for: what they point at, and the texts and figures around it, stay in sight.

#include "../map/MapGame.h"
#include "ScreenBoxes.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/GameSettings.h"

namespace Autoryn
{
namespace
{
using namespace Testing;

using Size = std::pair<int, int>;

std::string SizeName(const testing::TestParamInfo<Size>& info)
{
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

std::vector<ScreenBox> Join(std::vector<std::vector<ScreenBox>> parts)
{
    std::vector<ScreenBox> boxes;
    for (const std::vector<ScreenBox>& part : parts)
        boxes.insert(boxes.end(), part.begin(), part.end());
    return boxes;
}

/// A page's arrow and its words.
std::vector<ScreenBox> FadePointer()
{
    return Join({Shown("FadeTutorialDialogView", "Picture"), Shown("FadeTutorialDialogView", "Bubble")});
}

/// The arrow at a button to press.
std::vector<ScreenBox> ButtonArrow()
{
    return Shown("ButtonClickTutorialDialogView", "Picture");
}

/// Fails for each part of the tutorial that lies over one of the parts of the screen, which must be there.
void ExpectInSight(const std::vector<ScreenBox>& screen, const std::vector<ScreenBox>& tutorial)
{
    ASSERT_FALSE(screen.empty());
    ExpectClear(tutorial, screen);
}

class TutorialPointers : public MapGame, public testing::WithParamInterface<Size>
{
protected:
    TutorialPointers() : MapGame({.Width = GetParam().first, .Height = GetParam().second, .Render = false}) {}

    static void Again(Economy::TutorialType type) { ThePlayer().Tutorials().at(type)->SetIsCompleted(false); }
};

TEST_P(TutorialPointers, TheWrecksCardsPageLeavesTheHealthAndTheCardsInSight)
{
    Again(Economy::TutorialType::VehicleBrokenTutorial);
    Play("click StartButton\nuntil window PauseMenu\nthrough CloseButton\nclick Actions/StartButton\nuntil window HudMenu\nwait "
         "2");
    Economy::PlayerManager::SelectedVehicleSaleInfo()->SetHealth(0.0f);
    Play("until tutorial == VehicleBrokenTutorial\nuntil dialog MessageTutorial\nclick NextButton\nuntil dialog "
         "FadeTutorial\nwait 1");
    for (const char* part : {"Health", "Card"})
        ExpectInSight(Shown("VehicleBrokenDialogView", part), Shown("FadeTutorialDialogView", "Picture"));
}

TEST_P(TutorialPointers, TheUpgradeTutorialLeavesTheLevelBarsAndTheTextsAroundThemInSight)
{
    Pass("school", 2);
    Again(Economy::TutorialType::UpgradeVehicleTutorial);
    OpenMap();
    Play("through CloseButton\nclick Actions/StartButton\nuntil tutorial == UpgradeVehicleTutorial\nuntil dialog "
         "FadeTutorial\nwait 1");
    {
        SCOPED_TRACE("the bar of the upgrades needed");
        const char* dialog = "ConfirmGoToGarageUpgradesDialogView";
        for (const char* part : {"Title", "Requirement", "LevelBar", "ConfirmButton"})
            ExpectInSight(Shown(dialog, part), FadePointer());
        Play("click NextButton\nuntil highlight has ConfirmButton\nwait 1");
        for (const char* part : {"Requirement", "LevelBar"})
            ExpectInSight(Shown(dialog, part), ButtonArrow());
    }

    Play("click Highlight\nuntil window GarageMenu\nuntil dialog MessageTutorial\nclick NextButton");
    Play("click Highlight\nuntil highlight has UpgradeComponentButton\nclick Highlight\nuntil dialog FadeTutorial\nwait 1");
    {
        SCOPED_TRACE("the level bar of the upgrade");
        const char* dialog = "ConfirmCategoryUpgradeDialogView";
        // The words stay off the button too, or a tap meant for them reads as a press of it.
        for (const char* part : {"Title", "Description", "LevelBar", "Caption", "Picture", "ConfirmButton"})
            ExpectInSight(Shown(dialog, part), FadePointer());
        // So in every language: where the part's question took two lines and the words three, they lay over the button's end.
        for (const Economy::LanguageCode language : EnumValues<Economy::LanguageCode>())
        {
            SCOPED_TRACE(EnumName(language));
            Economy::PlayerManager::Settings()->SetLocale(language);
            Play("wait 0.5");
            for (const char* part : {"Description", "LevelBar", "Caption", "ConfirmButton"})
                ExpectInSight(Shown(dialog, part), Shown("FadeTutorialDialogView", "Bubble"));
        }
        Economy::PlayerManager::Settings()->SetLocale(Economy::LanguageCode::EN);
        Play("wait 0.5");

        // The gift of cards for it, which the instructor announces from below the button that fits the part; beside its
        // end his figure's frame, whose corner is empty, may reach over it.
        Play("click NextButton\nuntil dialog MessageTutorial\nwait 1");
        ExpectInSight(Shown(dialog, "ConfirmButton"), Shown("MessageTutorialDialogView", "Bubble"));
        Play("click NextButton\nuntil dialog Suitcase\nthrough Stage/Cards/SelectButton Stage/CloseButton");
        Play("until highlight has ConfirmCategoryUpgradeDialogView/Window/Buttons/ConfirmButton\nwait 1");
        for (const char* part : {"Cost", "LevelBar"})
            ExpectInSight(Shown(dialog, part), ButtonArrow());
    }

    Play("click Highlight\nuntil highlight has ConfirmStartMissionDialogView/Window/Buttons/ConfirmButton\nwait 1");
    {
        SCOPED_TRACE("the start of the mission that the upgrade opened");
        ExpectInSight(Shown("ConfirmStartMissionDialogView", "Awards"), ButtonArrow());
    }
}

TEST_P(TutorialPointers, TheRepairTutorialLeavesTheRepairCardsAndTheirFiguresInSight)
{
    Again(Economy::TutorialType::RepairTutorial);
    Economy::PlayerManager::SelectedVehicleSaleInfo()->SetHealth(0.3f);
    Reload();
    Play("until tutorial == RepairTutorial\nclick NextButton\nuntil highlight has SpeedUpRepairButton\nclick Highlight\nuntil "
         "dialog MessageTutorial\nwait 1");
    // The instructor speaks of the cards from below the dialog that holds them.
    const std::vector<ScreenBox> instructor =
        Join({Shown("MessageTutorialDialogView", "Character"), Shown("MessageTutorialDialogView", "Bubble")});
    ExpectInSight(Shown("SpeedUpRepairDialogView", "Cards"), instructor);
}

TEST_P(TutorialPointers, TheLevelTutorialLeavesTheCarsPanelInSight)
{
    Again(Economy::TutorialType::VehicleLevelUpTutorial);
    Again(Economy::TutorialType::UpgradeVehicleTutorial); // which would have shown the upgrade already
    Economy::CardUpgradable<Economy::VehicleSaleInfoLevel>& level =
        Economy::PlayerManager::SelectedVehicleSaleInfo()->Upgradable();
    level.AddCards(level.RemainToNextLevel());
    Reload();
    Play("click UpgradeButton\nuntil tutorial == VehicleLevelUpTutorial\nuntil dialog MessageTutorial\nclick NextButton");
    Play("until highlight has SelectButton\nclick Highlight\nuntil dialog FadeTutorial\nwait 1");
    for (const char* part : {"Level", "Name", "Health", "Bonus"})
        ExpectInSight(Shown("VehicleSaleInfoTopPanelView", part), FadePointer());
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialPointers, testing::Values(Size(1280, 720), Size(2340, 1080), Size(1080, 2340)),
                         SizeName);
}
}
