/*
 * Checks where the layout puts things, by comparing screen areas and canvas sizes with numbers
 * worked out by hand. The tests go from the placement notation and the fit of the canvas to the
 * screen, through transforms, pivots and scales, to rows, columns, flows and fitters. Layout
 * settles when a frame runs or when Layout::RebuildNow() is called, so one of these comes between
 * a change to a group's children and the check. The last test follows which canvas counts as the
 * root while the tree above a component changes.
 */
#include "CanvasFixture.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectPlace.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/layout/LayoutElement.h"
#include "platform/canvas/layout/LayoutGroup.h"
#include "platform/input/Screen.h"

using namespace Autoryn;
using LayoutTest = Testing::CanvasFixture;

TEST_F(LayoutTest, ThePlaceNotationGivesTheseAreas)
{
    Show(R"("/Box": {"rect": "fill"})");
    // Areas are x, y, width and height from the bottom left of 1280 by 720. The four numbers after
    // "fill" are left, top, right and bottom: 1280 - 10 - 30 = 1240 wide and 720 - 20 - 40 = 660
    // high, from y = 40. A star is the whole of the parent and a percentage a part of it, with an
    // amount taken off: "50%-40" is 640 - 40 = 600.
    const std::pair<const char*, Rect> cases[] = {
        {"fill 10 20 30 40", {10, 40, 1240, 660}},       {"200 100", {540, 310, 200, 100}},
        {"topRight -16 -16 76 76", {1188, 628, 76, 76}}, {"bottom 0 20 *-32 60", {16, 20, 1248, 60}},
        {"left 100 0 *-120 40", {100, 340, 1160, 40}},   {"right 50%-40 *", {680, 0, 600, 720}},
    };
    for (const auto& [place, area] : cases)
    {
        SCOPED_TRACE(place);
        // One box takes all the places in turn, so each must replace everything that the one
        // before had set.
        Get("Box").SetPlace(place);
        ExpectArea("Box", area);
    }
    for (const char* wrong : {"", "top", "middle 1 2", "1 2 3 4 5 6", "fill 1 2 3", "10 x"})
        EXPECT_FALSE(RectPlace::Parse(wrong)) << wrong;
}

TEST_F(LayoutTest, TheCanvasFitsTheScreenAndAnchorsFollow)
{
    Show(R"("/Bare": {"/Corner": {"rect": "topRight -10 -10 100 50"}})");
    Screen::SetWindowSize(2340, 1080);
    Frames();
    EXPECT_EQ(Get(".").Size(), Vector2(1560, 720));
    // 1080 pixels over 720 units is a scale of 1.5. The margin of 10 becomes 15 and the box 150 by
    // 75, so x = 2340 - 15 - 150 = 2175. "Bare" has no place and fills its parent, or the corner
    // would not be the screen's.
    ExpectArea("Bare/Corner", {2175, 990, 150, 75});
}

TEST_F(LayoutTest, AnUprightScreenIsLaidOutNarrowerAndMovesWhatIsPlacedForIt)
{
    Show(
        R"("/Bar": {"rect": "top 0 0 300 80", "UprightPlace": {"Place": "top 0 -80 300 80"}}, "/Plain": {"rect": "left 10 0 100 50"},
            "/Pair": {"rect": "bottomLeft 0 0 auto auto", "Row": {"UprightColumn": true}, "SizeFitter": {}, "/A": {"rect": "100 50"}, "/B": {"rect": "100 50"}})");
    // Upright, the canvas is 960 units wide and its height follows the shape of the window: 960 *
    // 1280 / 720 = 1706.67. The last row lies across again, so what had moved must go back.
    const std::pair<Vector2, Vector2> rows[] = {
        {{720, 1280}, {960, 1706.67f}}, {{1080, 1920}, {960, 1706.67f}}, {{1536, 2048}, {960, 1280}}, {{1280, 720}, {1280, 720}}};
    for (const auto& [window, canvas] : rows)
    {
        Screen::SetWindowSize(static_cast<int>(window.x), static_cast<int>(window.y));
        Frames();
        EXPECT_LT(Distance(Get(".").Size(), canvas), 0.01f) << window.x;
        const float scale = window.x / canvas.x;
        const bool upright = window.y > window.x;
        // The upright place puts the bar 80 units lower, so its bottom edge is 160 below the top
        // instead of 80. "Plain" has no such place and keeps its own.
        ExpectArea("Bar", {(canvas.x - 300) / 2 * scale, window.y - (upright ? 160 : 80) * scale, 300 * scale, 80 * scale});
        ExpectArea("Plain", {10 * scale, window.y / 2 - 25 * scale, 100 * scale, 50 * scale});
        // Side by side across, one above the other upright.
        ExpectArea("Pair/A", {0, (upright ? 50 : 0) * scale, 100 * scale, 50 * scale});
        ExpectArea("Pair/B", {(upright ? 0 : 100) * scale, 0, 100 * scale, 50 * scale});
    }
}

TEST_F(LayoutTest, TransformAndAnchoredPositionAreOne)
{
    Show(
        R"("/A": {"rect": "bottomLeft 200 200", "/Box": {"rect": "topRight 20 20"}}, "/B": {"rect": "bottomLeft 500 0 100 100"})");
    RectTransform& box = Get("A/Box");
    box.GetTransform().SetPosition({150, 170, 0});
    // The top right corner of the parent is at (200, 200), and the anchored position counts from
    // there to the pivot of the box.
    EXPECT_EQ(box.AnchoredPosition(), Vector2(-50, -30));
    Get("A").SetSize({300, 200});
    // The parent's corner moved 100 to the right and the box with it, from x = 130 to 230.
    ExpectArea("A/Box", {230, 150, 20, 20});

    box.GetObject().SetActive(false);
    // With false the anchored position stays and the box moves: the corner of "B" is (600, 100),
    // so the pivot lands at (550, 70). With true, below, the box stays where it is and the
    // anchored position is worked out anew: (550, 70) - (300, 200) = (250, -130).
    box.GetTransform().SetParent(Get("B"), false);
    ExpectArea("B/Box", {530, 50, 20, 20});
    box.GetObject().SetActive(true);
    box.GetTransform().SetParent(Get("A"), true);
    ExpectArea("A/Box", {530, 50, 20, 20});
    EXPECT_EQ(box.AnchoredPosition(), Vector2(250, -130));
}

TEST_F(LayoutTest, APivotAndNestedScalesPlaceTheCorners)
{
    // Both pivots come from the placement or the template, and the box is mirrored and stretched about its bottom
    // right corner: its left edge ends up on the right.
    Show(R"("/Half": {"rect": "bottomLeft 0 0 400 400", "scale": 0.5,
            "/Box": {"rect": "bottomLeft 100 100 200 100", "RectTransform": {"Pivot": [1, 0]}, "scale": [-1, 2, 1]}})");
    const auto corners = Get("Half/Box").WorldCorners();
    // The pivot is at (100, 100) in "Half". The bottom left corner, 200 to the left of it, is
    // mirrored to x = 300, and halved that gives (150, 50). The top one rises by 100 * 2 to y =
    // 300, which gives 150.
    EXPECT_EQ(Vector2(corners[0]), Vector2(150, 50));
    EXPECT_EQ(Vector2(corners[2]), Vector2(50, 150));
    EXPECT_EQ(Get("Half/Box").GetTransform().WorldScale(), Vector3(-0.5f, 1.0f, 0.5f));
}

TEST_F(LayoutTest, ARowSharesSpareRoomAndFollowsItsChildren)
{
    Show(R"("/Row": {"rect": "bottomLeft 500 100", "Row": {"Padding": "10", "Spacing": 20, "Align": "TopLeft"},
            "/Fixed": {"rect": "100 40"}, "/One": {"rect": "* *"}, "/Three": {"rect": "300% 20"},
            "/Loose": {"rect": "bottomLeft 5 5", "LayoutElement": {"IgnoreLayout": true}}})");
    // Inside the padding there are 480 units. The fixed child and two gaps take 140 of them, and
    // the other 340 are shared 1 to 3, as "*" and "300%" ask: 85 and 255. "Loose" ignores the
    // layout and takes no gap either.
    ExpectArea("Row/Fixed", {10, 50, 100, 40});
    ExpectArea("Row/One", {130, 10, 85, 80});
    ExpectArea("Row/Three", {235, 70, 255, 20});
    ExpectArea("Row/Loose", {0, 0, 5, 5});

    Get("Row/Three").GetObject().SetActive(false);
    // The stated width outranks the placed 100. With one gap left, "One" gets 480 - 60 - 20 = 400
    // from x = 90.
    Get("Row/Fixed").GetObject().AddComponent<LayoutElement>()->SetPreferredWidth(60);
    Frames();
    ExpectArea("Row/One", {90, 10, 400, 80});
}

TEST_F(LayoutTest, AStatedSizeOutranksAPlacedOneWhichOutranksTheContentAndAFitterSizesItselfFirst)
{
    Show(
        R"("/Box": {"rect": "bottomLeft auto auto", "SizeFitter": {}, "Column": {"Padding": "10", "Spacing": 10, "Align": "TopLeft"},
            "/Free": {"text": "Hello there", "Label": {"Wrap": false}}, "/Placed": {"rect": "40 30", "text": "Hello there"},
            "/Stated": {"rect": "300 20", "LayoutElement": {"PreferredWidth": 80}}})");
    const Rect free = AreaOf("Box/Free");
    // The text must be wider than the 80 stated below, as the width of the box is expected to come
    // from it.
    ASSERT_GT(free.Width, 80.0f);
    const float height = 10 + free.Height + 10 + 30 + 10 + 20 + 10;
    // The column places its children in the size that the fitter has just given it, in the same pass.
    ExpectArea("Box", {0, 0, free.Width + 20, height});
    ExpectArea("Box/Free", {10, height - 10 - free.Height, free.Width, free.Height});
    ExpectArea("Box/Placed", {10, 40, 40, 30});
    ExpectArea("Box/Stated", {10, 10, 80, 20});

    // -1 takes the stated width back, so the placed 300 counts again and, with the padding, makes
    // the box 320 wide.
    Get<LayoutElement>("Box/Stated").SetPreferredWidth(-1);
    Frames();
    ExpectArea("Box", {0, 0, 320, height});

    Get<Label>("Box/Free").SetText("Hello there, and a good deal more than that");
    // Lays out at once, without a frame.
    Layout::RebuildNow(Get("Box"));
    EXPECT_GT(AreaOf("Box").Width, 320.0f);
    ExpectArea("Box/Stated", {10, 10, 300, 20});
}

TEST_F(LayoutTest, AFlowBreaksByWidthOrByColumnCount)
{
    Show(R"("/Flow": {"rect": "bottomLeft 250 auto", "FlowLayout": {"Spacing": [10, 5]}, "SizeFitter": {"Fit": "Height"},
            "/Card{1..3}": {"rect": "100 50"}})");
    // Two cards and a gap take 210 of the 250, and a third would need 320, so it goes to a second
    // line. Lines are centred: the first starts at 20 and "Card2" at 130, while "Card3" alone
    // starts at 75.
    ExpectArea("Flow/Card2", {130, 55, 100, 50});
    ExpectArea("Flow/Card3", {75, 0, 100, 50});

    Get<FlowLayout>("Flow").SetMaxColumnCount(3);
    Layout::RebuildNow(Get("Flow"));
    // The column count now outranks the width: one line of 320 is centred over 250, starts at -35
    // and puts the third card at 185.
    ExpectArea("Flow/Card3", {185, 0, 100, 50});
}

TEST_F(LayoutTest, ADialogGrowsWithItsWrappedText)
{
    Show(R"("/Dialog": "ui/theme/MessageDialog")");
    Label& text = Get<Label>("Dialog/Window/Body/Text");
    // Three short lines give the height to compare with. The longer text wraps once, so the window
    // must grow by exactly one line, 26 * 1.22 = 31.72.
    text.SetText("one\ntwo\nthree");
    Frames();
    const float height = AreaOf("Dialog/Window").Height;
    text.SetText("one\ntwo\nthree and then so many more words that this line cannot hold them all");
    Frames();
    EXPECT_EQ(text.LineCount(), 4);
    EXPECT_NEAR(AreaOf("Dialog/Window").Height - height, 26 * 1.22f, 0.01f);
    EXPECT_FALSE(text.IsOverflowing());
}

// The root is kept between questions, so every change of the tree above a component must reach it.
TEST_F(LayoutTest, TheRootCanvasFollowsEveryChangeOfTheTreeAboveIt)
{
    const auto outer = SceneObject::Create("Outer");
    const Handle<Canvas> outerCanvas = outer->AddComponent<Canvas>();
    const auto inner = SceneObject::Create("Inner", outer);
    const Handle<Canvas> innerCanvas = inner->AddComponent<Canvas>();
    const auto leaf = SceneObject::Create("Leaf", inner, false);
    const Handle<HitArea> area = leaf->AddComponent<HitArea>();
    // Asks anew each time, so that an answer kept from before the last change would show.
    const auto rootOf = [&] { return area->RootCanvas().Get(); };
    EXPECT_EQ(rootOf(), outerCanvas.Get()) << "Inactive objects have one too";
    EXPECT_TRUE(outerCanvas->IsRoot());
    EXPECT_FALSE(innerCanvas->IsRoot());

    leaf->GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(rootOf(), nullptr) << "Its own move";
    leaf->GetTransform().SetParent(inner, false);
    EXPECT_EQ(rootOf(), outerCanvas.Get());
    inner->GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(rootOf(), innerCanvas.Get()) << "An ancestor's move";
    EXPECT_TRUE(innerCanvas->IsRoot());

    const auto top = SceneObject::Create("Top");
    // "Top" has no canvas yet, so this move changes nothing until one is added to it.
    inner->GetTransform().SetParent(top, false);
    EXPECT_EQ(rootOf(), innerCanvas.Get());
    const Handle<Canvas> topCanvas = top->AddComponent<Canvas>();
    EXPECT_EQ(rootOf(), topCanvas.Get()) << "A canvas added above";
    topCanvas->DestroyComponentNow();
    EXPECT_EQ(rootOf(), innerCanvas.Get()) << "The root's canvas taken away";
    const Handle<Canvas> again = top->AddComponent<Canvas>();
    EXPECT_EQ(rootOf(), again.Get());
    // Unlike DestroyComponentNow() above, this takes effect at the end of the frame, so one must
    // run before the check.
    again->DestroyComponent();
    Frames();
    EXPECT_EQ(rootOf(), innerCanvas.Get()) << "At the end of the frame";

    const Handle<SceneObject> copy = Instantiate(inner, Placement{.Parent = outer});
    // The copy hangs under "Outer" and must find the canvas there, not the answer that the
    // original keeps.
    EXPECT_EQ(copy->Find("Leaf")->GetComponent<HitArea>()->RootCanvas().Get(), outerCanvas.Get()) << "A copy";
    EXPECT_EQ(rootOf(), innerCanvas.Get());
}
