// The first lesson's instructor and the tutorial's Skip button, on the screens that the canvas grows along either axis for.

#include "ScreenBoxes.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "playtest/Interpreter.h"
#include "playtest/Session.h"

#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
using namespace Testing;

/// What the driving screen shows that a tutorial must leave in sight: the controls, the minimap and the buttons and bars
/// around it.
std::vector<ScreenBox> DrivingScreen()
{
    std::vector<ScreenBox> boxes;
    for (const char* name : {"SteeringSlider", "SteeringWheel", "Pedal", "Lever", "HandbrakeButton", "ForwardButton",
                             "BackwardButton", "MiniMap", "PauseButton", "CameraButton", "RestartButton", "Health", "Bars"})
        for (const ScreenBox& box : Shown("HUDWindowView", name))
            boxes.push_back(box);
    return boxes;
}

class TutorialLayout : public testing::TestWithParam<std::pair<int, int>>
{
protected:
    TutorialLayout() : _session({.Width = GetParam().first, .Height = GetParam().second, .Render = false}) {}

    void Play(const std::string& script) { Playtest::Interpreter(_session).Run(script); }

    Playtest::Session _session;
};

TEST_P(TutorialLayout, LeavesTheDrivingControlsAndTheMinimapInSight)
{
    Play("draw off\nuntil window HudMenu\nuntil dialog MessageTutorial\nwait 1");
    ASSERT_GE(DrivingScreen().size(), 8u) << "the controls, the minimap and the buttons beside it";
    std::vector<ScreenBox> instructor = Shown("MessageTutorialDialogView", "Speech");
    for (const char* part : {"Character", "Bubble", "Face"})
        for (const ScreenBox& box : Shown("MessageTutorialDialogView", part))
            instructor.push_back(box);
    ExpectClear(instructor, DrivingScreen());
    ExpectWithin(Shown("MessageTutorialDialogView", "Face"), Shown("MessageTutorialDialogView", "Bubble"));
    ExpectClear(Shown("MessageTutorialDialogView", "Face"), Shown("MessageTutorialDialogView", "Text"));

    // The wreck's tutorial may be skipped, and its dialog is the widest.
    Play("through NextButton\nwait 2");
    Economy::PlayerManager::SelectedVehicleSaleInfo()->SetHealth(0.0f);
    Play("until tutorial == VehicleBrokenTutorial\nuntil controls has SkipButton\nwait 1");
    // Over the wreck's dialog the instructor leaves in sight what he speaks of.
    std::vector<ScreenBox> speaker = Shown("MessageTutorialDialogView", "Bubble");
    for (const ScreenBox& box : Shown("MessageTutorialDialogView", "Character"))
        speaker.push_back(box);
    for (const char* part : {"Title", "Health", "Cards"})
        ExpectClear(speaker, Shown("VehicleBrokenDialogView", part));
    const std::vector<ScreenBox> skip = Shown("SkipTutorialDialogView", "SkipButton");
    ExpectClear(skip, DrivingScreen());
    ExpectClear(skip, Shown("VehicleBrokenDialogView", "Window"));
}

/// Where a point of the town lies on the screen.
ScreenBox OnScreen(const Vector3& world)
{
    const Vector2 point(Camera::Main()->WorldToScreenPoint(world));
    return {"the bay", point - 1.0f, point + 1.0f};
}

TEST_P(TutorialLayout, TheInstructorLeavesTheBayInSightWhenHeAsksForIt)
{
    // The keys of a newcomer up the promenade and through the way in, until the first lesson asks for its green box.
    Play(R"(draw off
until window HudMenu
until dialog MessageTutorial
through NextButton
wait 1
key Up down
until texts has Slow
key Up up
key Down down
until vehicle.speed < 3
key Down up
key Right down
key Up down
until vehicle.heading > 45
key Right up
until vehicle.position.2 > 98
key Right down
until vehicle.heading > 85
key Right up
until texts has green
wait 1
key Up up)");
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    ExpectClear(Shown("Character", "Speech"), {OnScreen(bay->GetTransform().Position())});
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialLayout,
                         testing::Values(std::pair(1280, 720), std::pair(2340, 1080), std::pair(1080, 2340)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
}
}
