// The driving screen's panels over the town.

#include "../map/MapGame.h"
#include "ScreenBoxes.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/input/Screen.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Graphics.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "ui/kit/messages/MessageManager.h"
#include "ui/kit/messages/MessageVisualizers.h"
#include "ui/kit/messages/MessageWidgets.h"
#include "ui/root/core/UiRoot.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
using namespace Testing;

class HudPanels : public MapGame
{
protected:
    HudPanels() : MapGame({.Width = 1280, .Height = 720, .Render = true}) {}

    /// The screen as the next frame draws it, with the town held still.
    static Bitmap Drawn()
    {
        const bool drawing = Graphics::IsDrawing();
        Graphics::SetDrawing(true);
        FrameLoop::Instance().RunFrame(0.0f);
        FrameLoop::Instance().RunFrame(0.0f);
        Bitmap screen = Graphics::ReadScreen();
        Graphics::SetDrawing(drawing);
        return screen;
    }
};

// The clock, the pay and the car's health stand over the town on glass. The town showed through it at about a quarter of
// its strength, so that a lit lamp or the navigator's green arrow passing under the clock read as drawn over it. Along the
// top of each panel, clear of its icon and its text, the panel is drawn with the town under it and without the glass: what
// the town adds to the panel's own colour is the share of it that shows through.
TEST_F(HudPanels, TheTownBarelyShowsThroughTheClockThePayAndTheHealth)
{
    Pass("school");
    OpenMap();
    SelectPack("school");
    Play("click EarnButton\nuntil window HudMenu\nwait 1");

    const Color32 glass(0x14, 0x23, 0x4a);
    const auto away = [&](Color32 pixel) {
        return std::abs(pixel.R - glass.R) + std::abs(pixel.G - glass.G) + std::abs(pixel.B - glass.B);
    };
    int panels = 0;
    for (const Handle<Image>& image : Scene::Instance().FindComponents<Image>())
    {
        const SceneObject& object = image->GetObject();
        const std::string path = object.Path();
        const bool panel = path.ends_with("MissionInfoTimerView") || path.ends_with("MissionInfoAwardView") ||
                           path.ends_with("VehicleSaleInfoHudView/Health");
        if (!panel || !object.IsActiveInHierarchy() || !image->IsEnabled())
            continue;
        ++panels;
        Vector2 low(1e9f), high(-1e9f);
        for (const Vector3& corner : image->GetComponent<RectTransform>()->WorldCorners())
        {
            low = Vector2(std::min(low.x, corner.x), std::min(low.y, corner.y));
            high = Vector2(std::max(high.x, corner.x), std::max(high.y, corner.y));
        }
        const Bitmap with = Drawn();
        image->SetEnabled(false);
        const Bitmap without = Drawn();
        image->SetEnabled(true);

        // Rows 4 to 6 pixels below the top edge, right of the icon (the heart stands out over the panel's left end) and
        // short of the rounded corners; the window may show a scaled screen.
        const float scale = static_cast<float>(with.Width) / static_cast<float>(Screen::Width());
        float through = 0.0f;
        int counted = 0;
        for (int row = 4; row <= 6; ++row)
            for (int x = static_cast<int>((low.x + 60.0f) * scale); x < static_cast<int>((high.x - 20.0f) * scale); ++x)
            {
                const int y = static_cast<int>((static_cast<float>(Screen::Height()) - high.y) * scale) + row;
                const int town = away(without.At(x, y));
                if (town < 90)
                    continue; // Too near the glass's colour to tell
                through += static_cast<float>(away(with.At(x, y))) / static_cast<float>(town);
                ++counted;
            }
        ASSERT_GT(counted, 20) << path << ": the town under it lies too near its colour to measure";
        EXPECT_LT(through / static_cast<float>(counted), 0.12f) << path << ": the share of the town that shows through";
    }
    EXPECT_EQ(panels, 3);
}
/// A job, on screens of either shape.
class KnockNotice : public MapGame, public testing::WithParamInterface<std::pair<int, int>>
{
protected:
    KnockNotice() : MapGame({.Width = GetParam().first, .Height = GetParam().second, .Render = false}) {}
};

// A knock's notice is a number and a heart, which the health counter takes off its own figure. It stood in the middle of
// the screen's top, often by the car's nose, and then under the counter when what the minimap marks lay under it, so that a
// player saw it now by the car, now by the health: it stands by the counter, under it or beside it, wherever the car is.
TEST_P(KnockNotice, StandsByTheHealthCounterItTakesFrom)
{
    Pass("school");
    OpenMap();
    SelectPack("school");
    Play("click EarnButton\nuntil window HudMenu\nwait 2\nkey Up down");
    const std::vector<ScreenBox> health = Shown("VehicleSaleInfoHudView", "Health");
    ASSERT_EQ(health.size(), 1u);
    const ScreenBox& counter = health.front();
    const float near = 0.1f * static_cast<float>(std::min(Screen::Width(), Screen::Height()));
    int seen = 0;
    for (int frame = 0; frame < 360; ++frame)
    {
        if (frame % 60 == 0)
            Economy::GameEventSystem::Instance().AddEvent(Economy::WarningMessageEvent::HealthChange(-3, false));
        if (frame == 200)
            Play("key Up up\nkey Left down");
        _session.RunFrame();
        if (frame % 60 < 10)
            continue;
        for (const auto& visualizer : Ui::UiRoot::Instance()
                                          .GetMessageManager()
                                          .GetWarningMessageWidget()
                                          .GetComponentsInChildren<Ui::MessageVisualizerWidget>())
        {
            if (visualizer->GetState() == Ui::VisualizerState::Idle || visualizer->GetText().find('-') == std::string::npos)
                continue;
            ++seen;
            ScreenBox knock{visualizer->GetObject().Path(), Vector2(1e9f), Vector2(-1e9f)};
            for (const Vector3& corner : RectTransform::Of(visualizer->GetObject()).WorldCorners())
            {
                knock.Min = glm::min(knock.Min, Vector2(corner));
                knock.Max = glm::max(knock.Max, Vector2(corner));
            }
            SCOPED_TRACE(frame);
            // Under the counter, its left end by the counter's, and not far down.
            const bool under = knock.Max.y <= counter.Min.y + 1.0f && knock.Max.y >= counter.Min.y - 2.5f * near &&
                               std::abs(knock.Min.x - counter.Min.x) <= near;
            EXPECT_TRUE(under) << "the knock at " << knock.Min.x << ", " << knock.Min.y << " to " << knock.Max.x << ", "
                               << knock.Max.y << "; the counter at " << counter.Min.x << ", " << counter.Min.y << " to "
                               << counter.Max.x << ", " << counter.Max.y;
        }
    }
    EXPECT_GT(seen, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, KnockNotice,
                         testing::Values(std::pair(1280, 720), std::pair(2340, 1080), std::pair(720, 1280),
                                         std::pair(1080, 2340)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
}
}
