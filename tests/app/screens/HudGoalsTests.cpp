// The driving screen's buttons over the goals that they would hide.

#include "../map/MapGame.h"
#include "ScreenBoxes.h"
#include "platform/canvas/Canvas.h"
#include "ui/root/maps/ClearOfGoals.h"

#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
using namespace Testing;

class HudGoals : public MapGame
{
protected:
    HudGoals() : MapGame({.Width = 720, .Height = 1280, .Render = false}) {}

    static Handle<CanvasGroup> Face(std::string_view button)
    {
        for (const Handle<Ui::ClearOfGoals>& clear : Scene::Instance().FindComponents<Ui::ClearOfGoals>())
            if (clear->GetObject().Path().ends_with(std::string(button) + "/Face"))
                return clear->GetObject().GetOrAddComponent<CanvasGroup>();
        ADD_FAILURE() << button << " keeps nothing clear";
        return nullptr;
    }
};

// Held upright, the lap's stars further on lie at the top of the screen, under the pause and camera buttons: those let
// them show through, and stay where the thumb knows them, answering a press.
TEST_F(HudGoals, AButtonOverAStarLetsItShowThroughAndStaysWhereItIs)
{
    Pass("school");
    Pass("parking");
    Reload();
    Play(R"(wait 2
            click StartButton
            until dialog ConfirmStartMission
            click ConfirmButton
            until mission == challenge_1
            until window HudMenu
            wait 1)");
    const std::vector<ScreenBox> before = Shown("HUDWindowView/CameraButton", "Face");
    ASSERT_EQ(before.size(), 1u);
    const Handle<CanvasGroup> camera = Face("CameraButton");
    const Handle<CanvasGroup> pause = Face("PauseButton");
    ASSERT_TRUE(camera && pause);
    EXPECT_EQ(camera->Alpha(), 1.0f) << "nothing under it yet";

    Play("pace 30\nfollow -115 -299");
    EXPECT_LT(camera->Alpha(), 0.5f);
    EXPECT_LT(pause->Alpha(), 0.5f);
    const std::vector<ScreenBox> after = Shown("HUDWindowView/CameraButton", "Face");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].Min, before[0].Min);
    EXPECT_EQ(after[0].Max, before[0].Max);
    Play("click PauseButton\nuntil dialog InGamePause");
}
}
}
