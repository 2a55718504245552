/*
 * Gives canvas tests a scene built from template text, frames run by hand and touches injected as
 * if from a screen. A test calls Show() first, since the lookups start from the root that it
 * stores, and runs a frame after a change before looking at results that a frame brings up to
 * date.
 */
#pragma once

#include "platform/canvas/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameLoop.h"
#include "platform/support/TestContent.h"

#include <gtest/gtest.h>

namespace Autoryn::Testing
{
/// A canvas on a screen of 1280x720, where a canvas unit is a pixel.
class CanvasFixture : public testing::Test
{
protected:
    static constexpr float FrameSeconds = 0.02f;

    /// Makes the canvas with these template keys and runs a frame.
    void Show(const std::string& keys)
    {
        // The keys come without their outer braces, which are added here.
        _root = _content.Spawn(R"({"base": "ui/theme/Canvas", )" + keys + "}");
        Frames();
    }

    // The path must lead to an object that has a T, as nothing is checked here. "." is the canvas
    // itself.
    template <class T = RectTransform>
    T& Get(std::string_view path) const
    {
        return *_root->Find(path)->GetComponent<T>();
    }

    static void Frames(int count = 1)
    {
        while (count-- > 0)
            FrameLoop::Instance().RunFrame(FrameSeconds);
    }

    static void Finger(TouchPhase phase, Vector2 position, int id = 0)
    {
        // One frame runs for each event, so the beginning and the end of a tap are seen in
        // different frames.
        Input::InjectTouch(id, phase, position);
        Frames();
    }

    static void Tap(Vector2 position)
    {
        Finger(TouchPhase::Began, position);
        Finger(TouchPhase::Ended, position);
    }

    /// In screen pixels.
    Rect AreaOf(std::string_view path) const
    {
        // Opposite corners, the least and the greatest only while the box is neither mirrored nor
        // turned.
        const auto corners = Get(path).WorldCorners();
        return Rect::FromMinMax(Vector2(corners[0]), Vector2(corners[2]));
    }

    void ExpectArea(std::string_view path, const Rect& expected) const
    {
        const Rect area = AreaOf(path);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(area[i], expected[i], 0.01f) << path << ", number " << i;
    }

    TestContent _content;
    // Show() replaces this without destroying the canvas before it, so a test that shows several
    // does that itself.
    Handle<SceneObject> _root;
};
}
