/*
 * Injects mouse, key, touch, wheel and sensor events and steps the frame loop to see what Input
 * reports in each frame. An injected event waits until a frame applies it, so the queries answer
 * for the last frame run, except IsHeldOnceApplied, which looks ahead at what is waiting. The
 * state lies behind static functions and is not local to a test.
 */
#include "platform/input/Input.h"
#include "platform/scene/FrameLoop.h"

#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
void NextFrame()
{
    FrameLoop::Instance().RunFrame(0.02f);
}

TEST(Input, AClickWithinOneFrameIsAFingerForTwo)
{
    // The four events arrive together, but the first frame goes no further than the press, so the
    // finger begins at (10, 20). The move and the release wait for the second frame, which ends it
    // with a delta of 5.
    Input::InjectMouseMove({10, 20});
    Input::InjectKey(Key::MouseLeft, true);
    Input::InjectMouseMove({15, 20});
    Input::InjectKey(Key::MouseLeft, false);

    NextFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::Touches()[0].Phase, TouchPhase::Began);
    EXPECT_EQ(Input::Touches()[0].Position, Vector2(10, 20));
    EXPECT_TRUE(Input::WasPressed(Key::MouseLeft));

    NextFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::Touches()[0].Phase, TouchPhase::Ended);
    EXPECT_EQ(Input::Touches()[0].Delta, Vector2(5, 0));
    EXPECT_TRUE(Input::WasReleased(Key::MouseLeft));

    NextFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(Input, LosingFocusCancelsEveryFingerAndKey)
{
    Input::InjectTouch(1, TouchPhase::Began, {1, 1});
    Input::InjectTouch(2, TouchPhase::Began, {2, 2});
    Input::InjectKey(Key::Up, true);
    NextFrame();
    Input::InjectTouch(2, TouchPhase::Moved, {3, 2});
    NextFrame();
    // Finger 1 had no event in this frame and is reported as stationary, not left out.
    EXPECT_EQ(Input::Touches()[0].Phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::Touches()[1].Phase, TouchPhase::Moved);
    EXPECT_TRUE(Input::IsHeld(Key::Up) && !Input::WasPressed(Key::Up));

    Input::InjectReleaseAll();
    NextFrame();
    // The canceled fingers stay listed for this frame, so that whoever followed them can learn of
    // it.
    EXPECT_EQ(std::ranges::count(Input::Touches(), TouchPhase::Canceled, &Touch::Phase), 2);
    EXPECT_FALSE(Input::IsAnyKeyHeld());
}

// A key that is pressed and let go of before a frame applies either is down for one frame and then up, and what it will
// be once applied is known before then, so that a caller who lets go of it at once does not leave it held.
TEST(Input, AKeyPressedAndLetGoOfWithinOneFrameIsHeldForOneAndThenLetGo)
{
    Input::InjectKey(Key::Left, true);
    EXPECT_FALSE(Input::IsHeld(Key::Left));
    EXPECT_TRUE(Input::IsHeldOnceApplied(Key::Left));
    Input::InjectKey(Key::Left, false);
    EXPECT_FALSE(Input::IsHeldOnceApplied(Key::Left));
    NextFrame();
    EXPECT_TRUE(Input::IsHeld(Key::Left));
    EXPECT_FALSE(Input::IsHeldOnceApplied(Key::Left));
    NextFrame();
    EXPECT_FALSE(Input::IsHeld(Key::Left));

    Input::InjectKey(Key::Right, true);
    // Unlike a release of the key itself, this also takes back a press that no frame has applied
    // yet, so Right is not held even for one frame.
    Input::InjectReleaseAll();
    EXPECT_FALSE(Input::IsHeldOnceApplied(Key::Right));
    NextFrame();
    EXPECT_FALSE(Input::IsHeld(Key::Right));
}

TEST(Input, WheelNotchesAddUpForOneFrameAndASensorIsThereOnceItSpeaks)
{
    // Has to be asked before the first reading is injected, since that reading is what makes the
    // sensor count as present.
    EXPECT_FALSE(Input::HasAccelerometer());
    EXPECT_EQ(Input::Acceleration(), Vector3());
    Input::InjectWheel(1.0f);
    Input::InjectWheel(2.0f);
    Input::InjectKey(Key::Left, true);
    Input::InjectAcceleration({0.5f, -0.8f, 0.0f});
    NextFrame();
    EXPECT_EQ(Input::WheelDelta(), 3.0f);
    // The first key counts as -1 and the second as +1, so the axis returns to 0 below when both
    // are held.
    EXPECT_EQ(Input::KeyAxis(Key::Left, Key::Right), -1.0f);
    EXPECT_TRUE(Input::HasAccelerometer());
    EXPECT_EQ(Input::Acceleration(), Vector3(0.5f, -0.8f, 0.0f));

    Input::InjectKey(Key::Right, true);
    NextFrame();
    EXPECT_EQ(Input::WheelDelta(), 0.0f);
    EXPECT_EQ(Input::KeyAxis(Key::Left, Key::Right), 0.0f);
}
}
}
