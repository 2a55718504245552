// The driving screen's panels over the town.

#include "../map/MapGame.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/input/Screen.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Graphics.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"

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
}
}
