// The map with a pack chosen, and the bubble of each of its missions, on the screens that the canvas grows along either axis for.

#include "../map/MapGame.h"
#include "ScreenBoxes.h"

namespace Autoryn
{
namespace
{
using namespace Testing;

class MapLayout : public MapGame, public testing::WithParamInterface<std::pair<int, int>>
{
protected:
    MapLayout() : MapGame({.Width = GetParam().first, .Height = GetParam().second, .Render = false}) {}

    /// The chosen pack's pin with its name and progress.
    static std::vector<ScreenBox> Pin(std::string_view tag)
    {
        std::vector<ScreenBox> boxes;
        const std::string pack = "Pack_" + std::string(tag);
        for (const char* part : {"PackButton", "Name", "Progress"})
            for (const ScreenBox& box : Shown(pack, part))
                boxes.push_back(box);
        return boxes;
    }

    /// Every mission of the chosen pack tells what it needs in a bubble that leaves the pin in sight.
    void ExpectEachBubbleClearOf(std::string_view tag)
    {
        for (int mission = 1; mission <= static_cast<int>(SelectedPack().Missions().size()); ++mission)
        {
            Play(fmt::format("click Mission{}/MissionButton\nuntil dialog MissionMenuTooltip\nwait 1", mission));
            SCOPED_TRACE(fmt::format("the bubble of mission {}", mission));
            ExpectClear(Shown("MissionMenuTooltipDialogView", "Bubble"), Pin(tag));
            Play("press 2 2\nrelease\nuntil dialog == None\nwait 1"); // Any touch closes it
        }
    }
};

TEST_P(MapLayout, TheChosenPinStaysInTheMapAndInSightOfTheMissionsBubble)
{
    Pass("school");
    Own("chevy");
    Pass("parking", 2); // The challenges open after six missions
    OpenMap();
    for (const char* tag : {"challenge", "school"})
    {
        SCOPED_TRACE(tag);
        SelectPack(tag);
        Play("wait 2");
        ASSERT_EQ(Pin(tag).size(), 3u);
        const ScreenBox map = Shown("PauseGameWindowView", "Town").at(0);
        for (const ScreenBox& part : Pin(tag))
        {
            EXPECT_GE(part.Min.x, map.Min.x) << part.Path;
            EXPECT_GE(part.Min.y, map.Min.y) << part.Path;
            EXPECT_LE(part.Max.x, map.Max.x) << part.Path;
            EXPECT_LE(part.Max.y, map.Max.y) << part.Path;
        }
        ExpectClear(Shown("MissionPackMissionsMenuView", "Ground"), Pin(tag));
        ExpectEachBubbleClearOf(tag);
    }
}

// After the school, the instructor says on the map that new missions have opened, for another car, and then points at their
// pin: where the map stood, his speech lay over it. While he speaks, the pin lies on the map and clear of him.
TEST_P(MapLayout, TheAnnouncementOfNewMissionsLeavesTheirPinInSight)
{
    Pass("school");
    ThePlayer().Tutorials().at(Economy::TutorialType::BuyVehicleTutorial)->SetIsCompleted(false);
    OpenMap();
    Play("until tutorial == BuyVehicleTutorial\nuntil dialog MessageTutorial\nwait 1.5");
    std::vector<ScreenBox> speech = Shown("MessageTutorialDialogView", "Bubble");
    for (const ScreenBox& box : Shown("MessageTutorialDialogView", "Character"))
        speech.push_back(box);
    ASSERT_GE(Pin("parking").size(), 2u) << "the pin and its name";
    ExpectClear(speech, Pin("parking"));
    ExpectWithin(Pin("parking"), Shown("PauseGameWindowView", "Town"));
    ExpectClear(Shown("MissionPackMissionsMenuView", "Ground"), Pin("parking"));
}

INSTANTIATE_TEST_SUITE_P(Screens, MapLayout, testing::Values(std::pair(1280, 720), std::pair(2340, 1080), std::pair(1080, 2340)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
}
}
