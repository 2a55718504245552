// What the screen shows round the dialogs that end a mission: the car that was driven, where it stood.

#include "../map/MapGame.h"
#include "ScreenBoxes.h"
#include "economy/garage/Garage.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "playtest/Observer.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
using namespace Testing;

class EndDialogSight : public MapGame, public testing::WithParamInterface<std::pair<int, int>>
{
protected:
    EndDialogSight() : MapGame({.Width = GetParam().first, .Height = GetParam().second, .Render = false}) {}

    /// Where the car's meshes are drawn on the screen.
    static ScreenBox CarOnScreen()
    {
        ScreenBox box{"the car", Vector2(1e9f), Vector2(-1e9f)};
        const Handle<World::Vehicle> vehicle = World::CurrentPlayerVehicle();
        if (!vehicle)
            return box;
        for (const Handle<Renderer>& renderer : vehicle->GetObject().GetComponentsInChildren<Renderer>())
        {
            const Bounds bounds = renderer->WorldBounds();
            for (int corner = 0; corner < 8; ++corner)
                if (const Vector3 point = Camera::Main()->WorldToScreenPoint(
                        Vector3(corner & 1 ? bounds.Max().x : bounds.Min().x, corner & 2 ? bounds.Max().y : bounds.Min().y,
                                corner & 4 ? bounds.Max().z : bounds.Min().z));
                    point.z > 0.0f)
                {
                    box.Min = glm::min(box.Min, Vector2(point));
                    box.Max = glm::max(box.Max, Vector2(point));
                }
        }
        return box;
    }

    /// The car is on the screen whole, and no part of it lies under the dialog's window.
    void ExpectTheCarBeside(std::string_view dialog)
    {
        const std::vector<ScreenBox> windows = Shown(dialog, "Window");
        ASSERT_FALSE(windows.empty()) << dialog;
        const ScreenBox car = CarOnScreen();
        const Vector2 screen = Screen::Size();
        EXPECT_TRUE(car.Min.x >= 0.0f && car.Min.y >= 0.0f && car.Max.x <= screen.x && car.Max.y <= screen.y)
            << "the car from " << car.Min.x << ", " << car.Min.y << " to " << car.Max.x << ", " << car.Max.y;
        for (const ScreenBox& window : windows)
            EXPECT_FALSE(car.Overlaps(window))
                << dialog << ": the car from " << car.Min.x << ", " << car.Min.y << " to " << car.Max.x << ", " << car.Max.y
                << " lies under " << window.Path << " from " << window.Min.x << ", " << window.Min.y << " to " << window.Max.x
                << ", " << window.Max.y;
    }
};

// Behind "Well driven!" the player saw an empty car park: the view held the car in the middle, under the dialog. Once the
// next mission starts, the car is driven in the middle again.
TEST_P(EndDialogSight, ALessonsEndShowsTheParkedCarBesideItsDialogs)
{
    OpenMap();
    Play("click Actions/StartButton\nuntil mission == school_1\nuntil dialog MessageTutorial\nthrough NextButton\ndrive\nuntil "
         "dialog MissionComplete");
    for (int step = 0; step < 30 && Playtest::DialogName() != "ConfirmMissionNext"; ++step)
        Play("wait 0.5\nif dialog == ConfirmApplyAward click ConfirmButton\nif dialog == PlayerLevelUp click ConfirmButton\n"
             "if dialog == Suitcase try through Stage/Cards/SelectButton\n"
             "if dialog == Suitcase try click StoreSuitcaseDialogView/CloseButton");
    Play("until dialog ConfirmMissionNext\nwait 2");
    ExpectTheCarBeside("ConfirmMissionNextDialogView");

    Play("click ConfirmButton\nuntil mission == school_2\nuntil dialog None\nwait 2");
    EXPECT_EQ(Camera::Main()->LensShift, Vector2(0.0f));
}

// A job that ran out of time offers another try over the street where the car stands.
TEST_P(EndDialogSight, AJobOutOfTimeShowsTheCarBesideTheOfferOfAnotherTry)
{
    Pass("school");
    OpenMap();
    SelectPack("school");
    Play("click EarnButton\nuntil window HudMenu\nwait 500\nuntil dialog ConfirmMissionRestart\nwait 2");
    ExpectTheCarBeside("ConfirmMissionRestartDialogView");
}

INSTANTIATE_TEST_SUITE_P(Screens, EndDialogSight, testing::Values(std::pair(1280, 720), std::pair(720, 1280)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
}
}
