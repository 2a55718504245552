// The garage, the map and the top bar over them on upright screens, beside the landscape one that they were laid out for.

#include "../map/MapGame.h"
#include "ScreenBoxes.h"
#include "platform/input/Screen.h"

#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
using namespace Testing;

std::vector<ScreenBox> ShownAll(std::string_view ancestor, std::initializer_list<const char*> names)
{
    std::vector<ScreenBox> boxes;
    for (const char* name : names)
        for (const ScreenBox& box : Shown(ancestor, name))
            boxes.push_back(box);
    return boxes;
}

class UprightLayout : public MapGame, public testing::WithParamInterface<std::pair<int, int>>
{
protected:
    UprightLayout() : MapGame({.Width = GetParam().first, .Height = GetParam().second, .Render = false}) {}

    // The canvas's pixels, fewer than the window's at a low graphics level.
    static float ShortSide() { return std::min(Screen::Size().x, Screen::Size().y); }

    /// Each lies whole on the screen and over none of the others.
    void ExpectApartOnScreen(const std::vector<ScreenBox>& boxes, std::size_t count) const
    {
        ASSERT_EQ(boxes.size(), count);
        const Vector2 screen = Screen::Size();
        for (std::size_t i = 0; i < boxes.size(); ++i)
        {
            EXPECT_GE(boxes[i].Min.x, -0.5f) << boxes[i].Path;
            EXPECT_GE(boxes[i].Min.y, -0.5f) << boxes[i].Path;
            EXPECT_LE(boxes[i].Max.x, screen.x + 0.5f) << boxes[i].Path;
            EXPECT_LE(boxes[i].Max.y, screen.y + 0.5f) << boxes[i].Path;
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << boxes[i].Path << " lies over " << boxes[j].Path;
        }
    }

    /// Held either way, a phone's buttons keep most of the size that they have across it.
    void ExpectThumbSized(const std::vector<ScreenBox>& buttons, float landscapeUnits) const
    {
        for (const ScreenBox& button : buttons)
            EXPECT_GE((button.Max.y - button.Min.y) / ShortSide(), 0.7f * landscapeUnits / 720.0f) << button.Path;
    }
};

TEST_P(UprightLayout, TheGarageAndTheMapShowEachControlWholeAndApartAtAThumbsSize)
{
    Play("through CloseButton\nwait 1");
    const std::vector<ScreenBox> bar =
        ShownAll("PlayerTopPanelView", {"SettingsButton", "Experience", "Vehicle", "Money", "Crystals", "WheelButton"});
    ExpectApartOnScreen(bar, 6);
    ExpectThumbSized(Shown("PlayerTopPanelView", "SettingsButton"), 68.0f);
    const std::vector<ScreenBox> menu =
        ShownAll("GarageWindowView/Main/Menu", {"StoreButton", "CarsButton", "UpgradeButton", "CustomizeButton", "StartButton"});
    ExpectApartOnScreen(menu, 5);
    ExpectThumbSized(menu, 120.0f);

    OpenMap();
    Play("through CloseButton\nwait 1");
    std::vector<ScreenBox> map = ShownAll("PauseGameWindowView", {"Town", "Missions", "Actions"});
    for (const ScreenBox& box : Shown("PlayerTopPanelView", "Vehicle"))
        map.push_back(box);
    ExpectApartOnScreen(map, 4);
    ExpectThumbSized(Shown("PauseGameWindowView", "MissionButton"), 148.0f);
}

// Held upright, the map shows the whole town, rather than a strip of it around one place: every place's pin stands whole
// on it, clear of the menu below it.
TEST_P(UprightLayout, UprightTheMapShowsEveryPlacesPinWhole)
{
    if (Screen::Size().x > Screen::Size().y)
        GTEST_SKIP() << "held across, the map shows a band of the town and follows the place chosen";
    OpenMap();
    Play("through CloseButton\nwait 2");
    const std::vector<ScreenBox> pins = Shown("PauseGameWindowView", "PackButton");
    ASSERT_GE(pins.size(), 5u);
    const ScreenBox map = Shown("PauseGameWindowView", "Town").at(0);
    for (const ScreenBox& pin : pins)
    {
        EXPECT_GE(pin.Min.x, map.Min.x) << pin.Path;
        EXPECT_GE(pin.Min.y, map.Min.y) << pin.Path;
        EXPECT_LE(pin.Max.x, map.Max.x) << pin.Path;
        EXPECT_LE(pin.Max.y, map.Max.y) << pin.Path;
    }
    ExpectClear(Shown("MissionPackMissionsMenuView", "Ground"), pins);
}

TEST_P(UprightLayout, TheStoreBeginsBelowTheTopBarWithTheTimeLeftOnItsCardsInSight)
{
    Play("through CloseButton\nwait 1\nclick StoreButton\nuntil window StoreMenu\nwait 1");
    const std::vector<ScreenBox> timer = Shown("StoreWindowView", "Timer");
    ExpectApartOnScreen(timer, 1);
    ExpectClear(Shown("PlayerTopPanelView", "Ground"), timer);
    const std::vector<ScreenBox> title = Shown("StoreWindowView/Page/Content/Cards/Header", "Title");
    ExpectApartOnScreen(title, 1);
    ExpectClear(Shown("PlayerTopPanelView", "Ground"), title);
}

// Upright the steering and the throttle stand one above the other, as side by side they ran off both edges.
TEST_P(UprightLayout, TheControlsSettingsShowBothGroupsWhole)
{
    Play("through CloseButton\nwait 1\nclick SettingsButton\nuntil window SettingsMenu\nclick ControlSettingsButton\nwait 1");
    ExpectApartOnScreen(ShownAll("ControlPage", {"Steering", "Throttle"}), 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, UprightLayout,
                         testing::Values(std::pair(1280, 720), std::pair(720, 1280), std::pair(1080, 1920), std::pair(540, 960)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
}
}
