/*
 * Plays fingers, taps and the mouse wheel into a canvas and checks which object answers, what it
 * reports and where it ends up. A test builds its tree with Show, connects handlers to the
 * controls it names by path, then injects input and reads the state left behind. Positions are
 * measured from the bottom left with y upwards, so a finger that moves to a greater y pushes a
 * list's content up. The fixture keeps the click counter and the connections that feed it.
 */
#include "CanvasFixture.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasSystem.h"
#include "platform/canvas/controls/Dropdown.h"
#include "platform/canvas/controls/ScrollArea.h"
#include "platform/canvas/controls/Slider.h"
#include "platform/canvas/controls/Toggle.h"
#include "platform/canvas/events/PointerRelay.h"
#include "platform/canvas/graphics/Label.h"

using namespace Autoryn;
using enum TouchPhase;

namespace
{
class PointerTest : public Testing::CanvasFixture
{
protected:
    // Finds the button by path, so Show must have built it first. A second call for another button
    // would add to the same counter.
    void CountClicks(std::string_view path)
    {
        _connections += Get<Button>(path).Clicked.Connect([this] { ++_clicks; });
    }

    /// A view 200 high over 10 buttons of 100.
    void ShowList()
    {
        // The view spans y 200 to 400 and the content is 1000 high, which leaves 800 to scroll. At
        // the start Item0 lies at y 300 to 400 and Item1 at 200 to 300.
        Show(R"("/List": {"base": "ui/theme/ScrollColumn", "rect": "bottomLeft 0 200 200 200",
                "/Content": {"Column": {"Padding": "0", "Spacing": 0}, "/Item{0..9}": {"rect": "* 100", "Button": {}}}})");
    }

    int _clicks = 0;
    Connections _connections;
};
}

TEST_F(PointerTest, AButtonClicksOnlyWhenPressedAndReleasedOnIt)
{
    Show(R"("/Group": {"CanvasGroup": {}, "/Go": {"base": "ui/theme/Button", "rect": "bottomLeft 200 100"}})");
    CountClicks("Group/Go");
    Tap({50, 50});
    EXPECT_EQ(_clicks, 1);

    // Three ways not to click: a release at x 500, past the button's width of 200, a canceled
    // finger, and a tap while the group is not interactable. The count stays at the 1 of the first
    // tap.
    Finger(Began, {50, 50});
    Finger(Ended, {500, 50});
    Finger(Began, {50, 50});
    Finger(Canceled, {50, 50});
    Get<CanvasGroup>("Group").SetInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(_clicks, 1);

    // A press that began while the button could not take it, as while its dialog comes in, is not a click when it ends.
    Finger(Began, {50, 50});
    Get<CanvasGroup>("Group").SetInteractable(true);
    Finger(Ended, {50, 50});
    EXPECT_EQ(_clicks, 1);
    Tap({50, 50});
    EXPECT_EQ(_clicks, 2);
}

TEST_F(PointerTest, TheTopmostUnmaskedObjectIsHit)
{
    // Raised comes first in the tree but wins by its sorting order. The mask's radius of 999
    // exceeds its sides, so it is a circle of radius 100 about (100, 100): (100, 190) is 90 from
    // the centre and hits Map, (190, 190) is about 127 away and falls through to Ground. Mirroring
    // turns Mirrored over its left edge, so it covers x 500 to 600. Ghost and Words come last yet
    // are never hit.
    Show(R"("/Raised": {"rect": "bottomLeft 10 10", "HitArea": {}, "Canvas": {"OverrideSorting": true, "SortingOrder": 1}},
            "/Ground": {"sprite": "white"},
            "/Round": {"rect": "bottomLeft 200 200", "Mask": {"CornerRadius": 999}, "/Map": {"rect": "fill -50", "HitArea": {}}},
            "/Mirrored": {"rect": "bottomLeft 600 0 100 100", "scale": [-1, 1, 1], "HitArea": {}},
            "/Ghost": {"sprite": "white", "CanvasGroup": {"BlocksRaycasts": false}}, "/Words": {"text": "x"})");
    const std::pair<Vector2, const char*> cases[] = {
        {{5, 5}, "Raised"}, {{100, 190}, "Map"}, {{190, 190}, "Ground"}, {{550, 50}, "Mirrored"}, {{650, 50}, "Ground"}};
    for (const auto& [point, name] : cases)
        EXPECT_EQ(CanvasSystem::Instance().Raycast(point).Target->Name(), name);
}

TEST_F(PointerTest, AButtonMayDestroyItselfWhenClicked)
{
    Show(R"("/Go": {"Button": {}})");
    // The tree goes away inside the button's own signal, so the code that raised the click has to
    // survive the loss of its target. The second tap then meets an empty canvas.
    _connections += Get<Button>("Go").Clicked.Connect([this] { _root->DestroyNow(); });
    Tap({50, 50});
    Tap({50, 50});
    EXPECT_FALSE(_root);
}

TEST_F(PointerTest, TwoFingersWorkASliderAndAButtonAtOnce)
{
    Show(R"("/Slider": {"base": "ui/theme/Slider", "rect": "bottomLeft -24 0 448 60", "PointerRelay": {}},
            "/Go": {"rect": "bottomRight 100 100", "Button": {}})");
    CountClicks("Go");
    // The Ref holds the event beyond the handler. The relay's event is one object for the whole
    // press, so after the move it shows the new position.
    Ref<PointerEvent> held;
    std::vector<float> values;
    _connections += Get<PointerRelay>("Slider").Down.Connect([&](PointerEvent& event) { held = &event; });
    _connections += Get<Slider>("Slider").ValueChanged.Connect([&](float value) { values.push_back(value); });

    Finger(Began, {100, 30}, 1);
    Finger(Began, {1250, 30}, 2);
    // The finger leaves the slider's height of 60 and still drags it, while finger 2 is down on
    // the button.
    Finger(Moved, {300, 400}, 1);
    Finger(Ended, {1250, 30}, 2);
    EXPECT_EQ(held->Position, Vector2(300, 400));
    EXPECT_EQ(_clicks, 1);
    EXPECT_EQ(AreaOf("Slider/Track/Handle").Center().x, 300.0f);

    Get<Slider>("Slider").SetValue(7.0f);
    // The handle travels over x 0 to 400, so the press at 100 gives 0.25 and the move to 300 gives
    // 0.75. SetValue(7) is clamped to 1 and is reported as well.
    EXPECT_EQ(values, (std::vector{0.25f, 0.75f, 1.0f}));
}

TEST_F(PointerTest, ADragScrollsInsteadOfClickingAndCoastsToAnExactStop)
{
    ShowList();
    CountClicks("List/Content/Item1");
    ScrollArea& list = Get<ScrollArea>("List");
    EXPECT_FLOAT_EQ(list.NormalizedPosition(1), 1.0f);

    Finger(Began, {50, 210});
    for (const float y : {230.0f, 250.0f, 270.0f})
        Finger(Moved, {50, y});
    // The finger went up by 60 but the content by 40: the first step of 20 only turns the press
    // into a drag.
    EXPECT_FLOAT_EQ(list.Content()->AnchoredPosition().y, 40.0f);
    Finger(Ended, {50, 270});
    // Item1 has moved along to y 240 to 340, so the finger is let go over the button it pressed.
    // It is the drag that takes the click away.
    EXPECT_EQ(_clicks, 0);

    const float speed = list.Velocity().y;
    ASSERT_GT(speed, 100.0f);
    Frames(50);
    EXPECT_NEAR(list.Velocity().y, speed * 0.135f, 0.1f);
    Frames(150);
    // Decay by a factor alone would never reach zero, so the exact comparison requires that a
    // small speed be cut to nothing.
    EXPECT_EQ(list.Velocity(), Vector2(0.0f));
}

TEST_F(PointerTest, AScrollAreaStretchesPastItsEndAndSpringsBack)
{
    ShowList();
    ScrollArea& list = Get<ScrollArea>("List");
    Finger(Began, {50, 390});
    Finger(Moved, {50, 370});
    Finger(Moved, {50, 270});
    // After the first 20 have begun the drag, a pull of 100 past the end moves the content by only
    // 43.14, so the stretch resists.
    EXPECT_NEAR(list.Content()->AnchoredPosition().y, -43.14f, 0.01f);
    EXPECT_GT(list.NormalizedPosition(1), 1.0f);
    Finger(Ended, {50, 270});
    Frames(100);
    EXPECT_NEAR(list.NormalizedPosition(1), 1.0f, 0.001f);

    list.SetNormalizedPosition(1, 0.0f);
    ExpectArea("List/Content/Item9", {0, 200, 200, 100});
}

TEST_F(PointerTest, TheMouseWheelScrollsTheListUnderTheMouseByStepsUpToItsEnds)
{
    ShowList();
    ScrollArea& list = Get<ScrollArea>("List");
    // Both injections come before the frame, so the wheel is applied with the mouse already at its
    // new place.
    const auto turn = [this](Vector2 at, float notches) {
        Input::InjectMouseMove(at);
        Input::InjectWheel(notches);
        Frames(1);
    };
    turn({50, 300}, -2.0f);
    EXPECT_FLOAT_EQ(list.Content()->AnchoredPosition().y, 240.0f) << "towards the player shows what lies below";
    turn({50, 300}, -10.0f);
    EXPECT_FLOAT_EQ(list.NormalizedPosition(1), 0.0f);
    turn({500, 300}, 3.0f);
    EXPECT_FLOAT_EQ(list.NormalizedPosition(1), 0.0f) << "a wheel turned beside the list leaves it";
    turn({50, 300}, 1.0f);
    // A notch is 120: two gave 240, ten more stopped at the end at 800, and one back leaves 680.
    EXPECT_FLOAT_EQ(list.Content()->AnchoredPosition().y, 680.0f);
    turn({50, 300}, 20.0f);
    EXPECT_FLOAT_EQ(list.NormalizedPosition(1), 1.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(list.NormalizedPosition(1), 1.0f) << "a wheel leaves nothing to coast or spring back";
}

TEST_F(PointerTest, AToggleGroupKeepsExactlyOneOn)
{
    Show(
        R"("ToggleGroup": {}, "/A": {"base": "ui/theme/Tab", "rect": "bottomLeft 100 100", "Toggle": {"IsOn": true, "Group": ".."}},
            "/B": {"base": "ui/theme/Tab", "rect": "bottomRight 100 100", "Toggle": {"Group": ".."}})");
    std::vector<bool> changes;
    _connections += Get<Toggle>("A").ValueChanged.Connect([&](bool on) { changes.push_back(on); });
    // This tap lands on the toggle that is already on. It must neither turn it off nor report a
    // change, so the list begins with the false that the tap on B causes.
    Tap({50, 50});
    Tap({1250, 50});
    EXPECT_FALSE(_root->Find("A/On")->IsActiveSelf());
    Get<Toggle>("A").SetOn(true);
    EXPECT_FALSE(Get<Toggle>("B").IsOn());
    EXPECT_EQ(changes, (std::vector{false, true}));
}

TEST_F(PointerTest, ADropdownOpensOnScreenChoosesAndCloses)
{
    Show(R"("/Clip": {"rect": "bottomLeft 300 60", "Mask": {}, "/Menu": "ui/theme/Dropdown"})");
    Dropdown& menu = Get<Dropdown>("Clip/Menu");
    menu.SetOptions({{"a", {}}, {"b", {}}, {"c", {}}});
    Tap({50, 30});
    // The dropdown sits at the bottom edge inside a mask 60 high. Its list has to be moved up to
    // start at y 0 and must still take a tap outside that mask.
    EXPECT_NEAR(AreaOf("Clip/Menu/Dropdown List").Y, 0.0f, 0.01f);
    Tap(AreaOf("Clip/Menu/Dropdown List/Item1").Center());
    EXPECT_EQ(menu.Value(), 1);
    EXPECT_EQ(Get<Label>("Clip/Menu/Text").Text(), "b");
    EXPECT_FALSE(menu.IsExpanded());

    menu.Show();
    // A tap beside the list closes it without choosing, so the value stays as it was.
    Tap({1000, 600});
    EXPECT_FALSE(menu.IsExpanded());
    EXPECT_EQ(menu.Value(), 1);
}
