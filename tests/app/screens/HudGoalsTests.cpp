// The driving screen's buttons over the goals that they would hide.

#include "../map/MapGame.h"
#include "ScreenBoxes.h"
#include "platform/canvas/Canvas.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "ui/root/maps/ClearOfGoals.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/missionlogic/Mission.h"

#include <fmt/format.h>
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

class MorningRound : public MapGame, public ::testing::WithParamInterface<std::pair<int, int>>
{
protected:
    MorningRound() : MapGame({.Width = GetParam().first, .Height = GetParam().second, .Render = false}) {}
};

// The morning round's first star comes into sight along the park's path as the car sets off: it came in at the fork to the
// left, right under the clock and the stars' counter along the top, with only its tip showing above them.
TEST_P(MorningRound, TheFirstStarComesIntoSightClearOfTheMeters)
{
    StartMorningRound();
    const Handle<World::Mission> mission = World::LevelLogic::Current()->CurrentMission();
    ASSERT_TRUE(mission);
    const Handle<Transform> pickups = mission->GetTransform().Find("Content/Pickups");
    ASSERT_TRUE(pickups && pickups->ChildCount() > 0);
    const Handle<SceneObject> first = &pickups->Child(0).GetObject();

    int framesInSight = 0;
    std::vector<std::string> covered;
    _session.AfterEachFrame = [&] {
        if (!first || !first->IsActiveInHierarchy())
            return;
        ScreenBox star{"the first star", Vector2(1e9f), Vector2(-1e9f)};
        for (const Handle<Renderer>& renderer : first->GetComponentsInChildren<Renderer>())
            for (int corner = 0; corner < 8; ++corner)
            {
                const Bounds bounds = renderer->WorldBounds();
                const Vector3 world(corner & 1 ? bounds.Max().x : bounds.Min().x, corner & 2 ? bounds.Max().y : bounds.Min().y,
                                    corner & 4 ? bounds.Max().z : bounds.Min().z);
                if (const Vector3 point = Camera::Main()->WorldToScreenPoint(world); point.z > 0.0f)
                {
                    star.Min = glm::min(star.Min, Vector2(point));
                    star.Max = glm::max(star.Max, Vector2(point));
                }
            }
        if (!star.Overlaps({"the screen", Vector2(0.0f), Screen::Size()}))
            return;
        ++framesInSight;
        for (const char* meter : {"Timer", "Counter"})
            for (const ScreenBox& plate : Shown("", meter))
                if (plate.Overlaps(star))
                    covered.push_back(plate.Path);
    };
    Play("follow 294 195 291 204 286 212 280 218");
    _session.AfterEachFrame = nullptr;
    EXPECT_GT(framesInSight, 10);
    EXPECT_TRUE(covered.empty()) << covered.size() << " frames under " << (covered.empty() ? "" : covered.front());
}

INSTANTIATE_TEST_SUITE_P(Screens, MorningRound,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}, std::pair{480, 270}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });
}
}
