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
    EXPECT_EQ(Input::Touches()[0].Phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::Touches()[1].Phase, TouchPhase::Moved);
    EXPECT_TRUE(Input::IsHeld(Key::Up) && !Input::WasPressed(Key::Up));

    Input::InjectReleaseAll();
    NextFrame();
    EXPECT_EQ(std::ranges::count(Input::Touches(), TouchPhase::Canceled, &Touch::Phase), 2);
    EXPECT_FALSE(Input::IsAnyKeyHeld());
}

TEST(Input, WheelNotchesAddUpForOneFrameAndASensorIsThereOnceItSpeaks)
{
    EXPECT_FALSE(Input::HasAccelerometer());
    EXPECT_EQ(Input::Acceleration(), Vector3());
    Input::InjectWheel(1.0f);
    Input::InjectWheel(2.0f);
    Input::InjectKey(Key::Left, true);
    Input::InjectAcceleration({0.5f, -0.8f, 0.0f});
    NextFrame();
    EXPECT_EQ(Input::WheelDelta(), 3.0f);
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
