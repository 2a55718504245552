/*
 * Draws canvases into a headless window and compares the pixels read back with the expected
 * colours. The tests cover sprites, masks, fills, text, world canvases and textures drawn by
 * cameras, and also the work behind a picture: batches, rebuilt layouts, cameras left out and the
 * mipmap level that a texture page has on the device. Points are given in canvas fashion, from the
 * bottom left. The window is a member of the fixture, so each test starts with one of its own and
 * may replace it.
 */
#include "CanvasFixture.h"

#include "platform/canvas/CanvasSystem.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

using namespace Autoryn;

namespace
{
class DrawingTest : public Testing::CanvasFixture
{
protected:
    using Sample = std::pair<Vector2, std::uint32_t>; // A screen point and its 0xRRGGBB

    static void ExpectPixels(std::initializer_list<Sample> samples)
    {
        const Bitmap screen = Graphics::ReadScreen();
        for (const auto& [point, rgb] : samples)
        {
            // Bitmap rows run from the top and points from the bottom, so y = 50 is row 669 of
            // 720.
            const Color color = screen.At(int(point.x), screen.Height - 1 - int(point.y)).ToColor();
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(color[channel], Color::FromRgb(rgb)[channel], 0.02f) << "at " << point.x << ", " << point.y;
        }
    }

    // Optional, so that a test can drop the window and its device and make another.
    std::optional<Window> _window{std::in_place, WindowOptions{.Title = "Test", .Headless = true}};
};
}

TEST_F(DrawingTest, OrderAlphaMasksFillsAndHoles)
{
    Show(R"("/Ground": {"sprite": "white", "tint": "#000"},
            "/Red": {"rect": "bottomLeft 100 100", "sprite": "white", "tint": "#f00"},
            "/Over": {"rect": "bottomLeft 50 0 100 100", "sprite": "panel_white"},
            "/Top": {"rect": "bottomLeft 90 40 20 20", "sprite": "white", "tint": "#00f"},
            "/Faded": {"rect": "bottomLeft 200 0 100 100", "CanvasGroup": {"Alpha": 0.5}, "/White": {"sprite": "white"}},
            "/Round": {"rect": "bottomLeft 400 0 100 100", "Mask": {"CornerRadius": 50}, "/White": {"rect": "fill -20", "sprite": "white"}},
            "/Pie": {"rect": "bottomLeft 600 0 100 100", "sprite": "white", "Image": {"Fill": "Clockwise", "FillAmount": 0.625}},
            "/Bar": {"rect": "bottomLeft 800 0 100 100", "sprite": "white", "Image": {"Fill": "Left", "FillAmount": 0.25}},
            "/Veil": {"rect": "bottomLeft 0 200 400 400", "HoleMask": {"Hole": "Hole"}, "/Hole": {"rect": "100 100"}})");
    // Red spans x 0 to 100, the white panel 50 to 150 and blue 90 to 110, so these points show
    // that later siblings cover earlier ones. White at half alpha over black gives the grey.
    ExpectPixels({{{25, 50}, 0xff0000}, {{75, 50}, 0xffffff}, {{100, 50}, 0x0000ff}, {{250, 50}, 0x808080}});
    // The mask is a circle of radius 50 about (450, 50). The first point is 45 from the centre,
    // the second about 64. The third lies outside the mask, yet within the white child, which
    // reaches 20 units beyond it.
    ExpectPixels({{{450, 95}, 0xffffff}, {{495, 95}, 0}, {{450, 105}, 0}});
    // 0.625 of a turn is 225 degrees, clockwise from the top. About (650, 50) the four points lie
    // at 45, 194, 256 and 315 degrees, so the first two are filled. The bar grows leftwards from
    // its right edge, and a quarter of it covers 875 to 900.
    ExpectPixels(
        {{{690, 90}, 0xffffff}, {{640, 10}, 0xffffff}, {{610, 40}, 0}, {{610, 90}, 0}, {{880, 50}, 0xffffff}, {{870, 50}, 0}});
    // The hole is centred in the veil and spans 150 to 250 by 350 to 450. The last point lies to
    // the right of the veil, where the ground shows.
    ExpectPixels({{{200, 400}, 0}, {{5, 205}, 0xffffff}, {{270, 400}, 0xffffff}, {{410, 400}, 0}});
}

TEST_F(DrawingTest, ASlicedSpriteKeepsItsCornersAndEdgesAndStretchesItsMiddle)
{
    // "frame" is an outline 5 units thick, "rounded" a block with corners of radius 16; both are 48 or 40 units square.
    Show(R"("/Ground": {"sprite": "white", "tint": "#000"},
            "/Frame": {"rect": "bottomLeft 100 100 400 200", "sprite": "frame"},
            "/Block": {"rect": "bottomLeft 600 100 400 200", "sprite": "rounded"})");
    // Plain stretching would make the line over 40 pixels thick, and the point 9 pixels in from
    // the left would be white. Sliced, the line keeps its 5.
    ExpectPixels({{{102, 200}, 0xffffff}, {{109, 200}, 0}, {{300, 297}, 0xffffff}, {{300, 290}, 0}, {{300, 200}, 0}});
    // The top left corner is rounded about (616, 284). (604, 296) is 17 from there, just outside
    // the radius of 16, and (612, 288) is well within it.
    ExpectPixels({{{800, 200}, 0xffffff}, {{601, 200}, 0xffffff}, {{604, 296}, 0}, {{612, 288}, 0xffffff}, {{996, 104}, 0}});
}

TEST_F(DrawingTest, LargeTextIsSharpAndOutlined)
{
    Show(R"("/Ground": {"sprite": "white", "tint": "#000"},
            "/Text": {"text": "I", "ink": "#fff", "Label": {"Size": 400, "Outline": 0.05, "OutlineColor": "#f00"}})");
    const Bitmap screen = Graphics::ReadScreen();
    int white = 0;
    int red = 0;
    int blended = 0;
    for (int x = 0; x < screen.Width; ++x)
    {
        // One row through the middle crosses the upright stroke of the letter: outline, fill,
        // outline.
        const Color32 pixel = screen.At(x, screen.Height / 2);
        white += pixel.G == 255;
        red += pixel.R == 255 && pixel.G == 0;
        // Counts pixels that are neither pure nor absent in red or green, the soft ones. The row
        // crosses four edges, so 6 allows about one and a half to an edge.
        blended += pixel.R % 255 != 0 || pixel.G % 255 != 0;
    }
    EXPECT_NEAR(white, 52, 6);
    // Two sides of 20 pixels each, 0.05 of the size of 400.
    EXPECT_NEAR(red, 40, 4);
    EXPECT_LE(blended, 6);
}

TEST_F(DrawingTest, TextOnTheWindowOfANewLaunchLooksAsBefore)
{
    // Only the device holds the glyphs' pictures, so a new one has them rendered again.
    Show(R"("/Ground": {"sprite": "white", "tint": "#000"},
            "/Text": {"text": "Wg", "ink": "#fff", "Label": {"Size": 200, "Outline": 0.05, "OutlineColor": "#f00"}})");
    const Bitmap before = Graphics::ReadScreen();
    _window.reset();
    _window.emplace(WindowOptions{.Title = "Test", .Headless = true});
    Frames();
    const Bitmap after = Graphics::ReadScreen();
    int lit = 0;
    for (const Color32& pixel : before.Pixels)
        lit += pixel.G == 255;
    // Two blank pictures would be equal as well, so there must be enough white first.
    EXPECT_GT(lit, 1000);
    EXPECT_TRUE(before.Pixels == after.Pixels);
}

TEST_F(DrawingTest, AWorldCanvasIsDrawnAndHitThroughTheCamera)
{
    _content.Spawn(R"({"position": [0, 0, -10], "Camera": {"IsMain": true, "Background": "#000"}})");
    Show(R"("Canvas": {"Space": "World"}, "rect": "200 200", "scale": 0.01, "/Sign": {"sprite": "white", "tint": "#0f0"})");
    // At a scale of 0.01 the canvas is 2 world units wide, and its right edge falls between these
    // two points. The raycasts below use the same points, so a hit must agree with what is drawn.
    ExpectPixels({{{690, 360}, 0x00ff00}, {{720, 360}, 0}});
    EXPECT_TRUE(CanvasSystem::Instance().Raycast({690, 360}).Target);
    EXPECT_FALSE(CanvasSystem::Instance().Raycast({720, 360}).Target);
}

TEST_F(DrawingTest, AnImageShowsWhatACameraDrewIntoATexture)
{
    const Handle<Camera> camera = _content.Spawn(R"({"Camera": {"Background": "#0f0"}})")->GetComponent<Camera>();
    camera->Target = MakeRef<RenderTexture>(64, 64, 24);
    // Disabled, the camera draws nothing by itself, so the picture comes from the one Render()
    // call.
    camera->SetEnabled(false);
    camera->Render();
    Show(R"("/Ground": {"sprite": "white", "tint": "#000"}, "/Mirror": {"rect": "bottomLeft 100 100", "TextureImage": {}})");
    Get<TextureImage>("Mirror").SetTexture(camera->Target);
    Frames();
    ExpectPixels({{{50, 50}, 0x00ff00}, {{150, 50}, 0}});
}

TEST_F(DrawingTest, AnOpaqueImageOverTheWholeScreenLeavesOnlyTheCamerasWithATargetDrawing)
{
    // The eye draws to the screen and the mirror into a texture; both see the quad.
    const auto countDraws = [](const Handle<Camera>& camera, int& count) {
        // The count is itself a reference, so the callback reaches the caller's integer after this
        // lambda has returned. The caller must keep the connection to go on counting.
        return camera->AfterRender.Connect([&count] { ++count; });
    };
    const Handle<Camera> eye =
        _content.Spawn(R"({"position": [0, 0, -10], "Camera": {"IsMain": true, "Background": "#f00"}})")->GetComponent<Camera>();
    const Handle<Camera> mirror =
        _content.Spawn(R"({"position": [0, 0, -10], "Camera": {"Background": "#0f0"}})")->GetComponent<Camera>();
    mirror->Target = MakeRef<RenderTexture>(64, 64, 24);
    const auto seen = _content.Spawn(R"({"MeshRenderer": {"Mesh": "Quad"}})")->GetComponent<MeshRenderer>();
    int eyeDraws = 0;
    int mirrorDraws = 0;
    const Connection watchEye = countDraws(eye, eyeDraws);
    const Connection watchMirror = countDraws(mirror, mirrorDraws);

    const auto cover = [](std::string_view rect, std::string_view image) {
        // fmt reads doubled braces as one, so the triple ones put the inserted keys between a pair
        // of braces.
        return fmt::format(R"("rect": "{}", "sprite": "white", "tint": "#00f", "Image": {{{}}})", rect, image);
    };
    const std::string opaque = R"("Fit": "Stretch", "Opaque": true)";
    // The first two covers hide the screen. Each of the others falls short in one way: not marked
    // opaque, half filled, slightly faded by its group, inactive, or leaving a border of one unit
    // uncovered.
    for (const auto& [keys, hides] :
         {std::pair(cover("fill -4", opaque), true), std::pair(cover("fill", R"("Fit": "Cover", "Opaque": true)"), true),
          std::pair(cover("fill -4", R"("Fit": "Stretch")"), false),
          std::pair(cover("fill -4", opaque + R"(, "Fill": "Left", "FillAmount": 0.5)"), false),
          std::pair(cover("fill -4", opaque) + R"(, "CanvasGroup": {"Alpha": 0.99})", false),
          std::pair(cover("fill -4", opaque) + R"(, "active": false)", false), std::pair(cover("fill 1", opaque), false)})
    {
        Show(R"("/Cover": {)" + keys + "}");
        // The frame that Show() ran is left out, and the counts are taken over one more.
        eyeDraws = mirrorDraws = 0;
        Frames();
        EXPECT_EQ(Graphics::IsScreenHidden(), hides) << keys;
        EXPECT_EQ(eyeDraws, hides ? 0 : 1) << keys;
        EXPECT_EQ(mirrorDraws, 1) << keys;
        // The mirror still draws the quad, so it counts as visible even when the eye rests.
        EXPECT_TRUE(seen->IsVisible()) << keys;
        if (hides)
            ExpectPixels({{{1, 1}, 0x0000ff}, {{640, 360}, 0x0000ff}, {{1278, 718}, 0x0000ff}});
        // Each cover must go before the next is shown, or an opaque one would go on hiding the
        // screen.
        _root->Destroy();
    }
    eyeDraws = 0;
    Frames(2);
    EXPECT_FALSE(Graphics::IsScreenHidden());
    EXPECT_EQ(eyeDraws, 2);
}

TEST_F(DrawingTest, ABusyScreenTakesFewCallsAndRestsWhenUnchanged)
{
    Show(
        R"("/Grid": {"FlowLayout": {}, "Mask": {}, "/Buy{1..100}": {"base": "ui/theme/PriceButton", "rect": "126 70", "/Face/Text": {"text": "25"}}})");
    // A reference, so it gives new figures after every Frames() below. They are those of the last
    // frame and not running totals, as the zeros show.
    const CanvasStatistics& statistics = CanvasSystem::Instance().Statistics();
    EXPECT_GT(statistics.Batches, 1);
    EXPECT_LT(statistics.Batches, 15);

    Frames();
    EXPECT_EQ(statistics.LayoutsRebuilt + statistics.CanvasesRebatched, 0);
    // One changed text among a hundred buttons may cost one layout and one canvas, no more.
    Get<Label>("Grid/Buy7/Face/Text").SetText("26");
    Frames();
    EXPECT_EQ(statistics.LayoutsRebuilt, 1);
    EXPECT_EQ(statistics.CanvasesRebatched, 1);
}

TEST_F(DrawingTest, TheSamplesAndBrokenTextDraw)
{
    Show(R"("/Sheet": "ui/samples/Sheet", "/Loading": "ui/samples/Loading", "/Dialog": "ui/samples/Dialog")");
    // A size beyond all measure, a byte that is not UTF-8, a sprite that does not exist, a
    // character outside the basic plane and an unfinished colour.
    Get<Label>("Dialog/Window/Body/Text").SetText("<size=1e30>\xff<sprite name=\"none\">\U0001F697</size><color=#>");
    Frames(2);
    // The second frame finds nothing left to lay out: sizes that never settled would be rebuilt in
    // every frame.
    EXPECT_EQ(CanvasSystem::Instance().Statistics().LayoutsRebuilt, 0);
}

TEST_F(DrawingTest, APageWhoseSpritesAreDrawnAtHalfTheirPixelsOrLessGivesTheDeviceOnlyItsSmallerMipmaps)
{
    // "rounded" has two pixels to a canvas unit, and a unit is a pixel here; "loading_scene" has one, which keeps its page whole.
    Show(R"("/Ground": {"sprite": "white", "tint": "#000"},
            "/Block": {"rect": "bottomLeft 600 100 400 200", "sprite": "rounded"},
            "/Scene": {"rect": "bottomLeft 0 0 128 72", "sprite": "loading_scene"})");
    // Level 0 is the full size and level 1 half of it each way. The texture must be a
    // PixelTexture, as the cast result is used unchecked.
    const auto finest = [](std::string_view name) {
        return As<PixelTexture>(Sprite::Find(name)->LoadedTexture())->FinestLevelOnDevice();
    };
    EXPECT_EQ(finest("rounded"), 1);
    EXPECT_EQ(finest("loading_scene"), 0);
    ExpectPixels({{{800, 200}, 0xffffff}, {{601, 101}, 0}});

    // A screen of twice the pixels needs the full size.
    Screen::SetWindowSize(2560, 1440);
    // The canvas stays 720 units high, so 1440 pixels make a unit two pixels, just what "rounded"
    // has.
    Frames();
    EXPECT_EQ(finest("rounded"), 0);
    Screen::SetWindowSize(1280, 720);
    Frames();
    EXPECT_EQ(finest("rounded"), 1);
}

TEST_F(DrawingTest, APageFollowsTheScreenWhileDrawnAfterItsSpritesLetItGo)
{
    Screen::SetWindowSize(1280, 720);
    Show(R"("/Block": {"rect": "bottomLeft 600 100 400 200", "sprite": "rounded"})");
    const Ref<Sprite> rounded = Sprite::Find("rounded");
    // The test's own reference keeps the page at hand, so its level can still be read once the
    // sprites have let go of it.
    const Ref<PixelTexture> page = As<PixelTexture>(rounded->LoadedTexture());
    ASSERT_EQ(page->FinestLevelOnDevice(), 1);
    // As when its atlas is unloaded while a screen still shows it: only what was drawn holds the page.
    for (const Ref<Sprite>& sprite : Sprite::InAtlas(rounded->Atlas))
        sprite->ReleaseTexture();

    // A unit becomes two pixels, so the page is needed in full again. The sprites no longer hold
    // it, and the level changes all the same because it is still being drawn.
    Screen::SetWindowSize(2560, 1440);
    Frames();
    EXPECT_EQ(page->FinestLevelOnDevice(), 0);
    Screen::SetWindowSize(1280, 720);
    Frames();
}

TEST_F(DrawingTest, APageKeepsItsLevelHoweverLargeItsImagesAreLaidOut)
{
    // 48 units square, of two pixels to a unit: the half-size mip level is the page's at this screen, at any size.
    Screen::SetWindowSize(1280, 720);
    Show(R"("/Icon": {"rect": "48 48", "sprite": "vehicleParameter_icon_mass"})");
    const Ref<Sprite> icon = Sprite::Find("vehicleParameter_icon_mass");
    const auto finest = [&] { return As<PixelTexture>(icon->LoadedTexture())->FinestLevelOnDevice(); };
    EXPECT_EQ(finest(), 1);
    // Three times the size is 144 pixels, more than the 96 that the icon has in full, and still
    // the level stays: it follows the pixels to a canvas unit, not the size of one image.
    Get("Icon").SetSize({144, 144});
    Frames();
    EXPECT_EQ(finest(), 1) << "no layout makes the page again";
}
