#pragma once

#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/controls/Slider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "ui/root/maps/ClearOfGoals.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace Autoryn::Testing
{
/// Where an object lies on the screen.
struct ScreenBox
{
    std::string Path;
    Vector2 Min;
    Vector2 Max; // In pixels

    bool Overlaps(const ScreenBox& other) const
    {
        return Min.x < other.Max.x && other.Min.x < Max.x && Min.y < other.Max.y && other.Min.y < Max.y;
    }
};

/// The rectangles of the shown objects whose paths end in this object's name and pass through the ancestor.
inline std::vector<ScreenBox> Shown(std::string_view ancestor, std::string_view name)
{
    std::vector<ScreenBox> boxes;
    for (const Handle<RectTransform>& rect : Scene::Instance().FindComponents<RectTransform>())
    {
        const SceneObject& object = rect->GetObject();
        const std::string path = object.Path();
        if (object.Name() != name || path.find(std::string(ancestor) + "/") == std::string::npos)
            continue;
        ScreenBox box{path, Vector2(1e9f), Vector2(-1e9f)};
        for (const Vector3& corner : rect->WorldCorners())
        {
            box.Min = Vector2(std::min(box.Min.x, corner.x), std::min(box.Min.y, corner.y));
            box.Max = Vector2(std::max(box.Max.x, corner.x), std::max(box.Max.y, corner.y));
        }
        boxes.push_back(box);
    }
    return boxes;
}

/// Fails for each of the first that lies over one of the second.
inline void ExpectClear(const std::vector<ScreenBox>& tutorial, const std::vector<ScreenBox>& screen)
{
    ASSERT_FALSE(tutorial.empty());
    for (const ScreenBox& cover : tutorial)
        for (const ScreenBox& shown : screen)
            EXPECT_FALSE(cover.Overlaps(shown)) << cover.Path << " lies over " << shown.Path;
}

/// Fails for each of the first that does not lie wholly inside one of the second.
inline void ExpectWithin(const std::vector<ScreenBox>& inner, const std::vector<ScreenBox>& outer)
{
    ASSERT_FALSE(inner.empty());
    for (const ScreenBox& box : inner)
        EXPECT_TRUE(std::ranges::any_of(outer,
                                        [&](const ScreenBox& around) {
                                            return around.Min.x <= box.Min.x && around.Min.y <= box.Min.y &&
                                                   box.Max.x <= around.Max.x && box.Max.y <= around.Max.y;
                                        }))
            << box.Path << " reaches out of its frame";
}

/// After each frame, the driving controls that let a goal under them show through: while its knob stands off where it
/// rests, as a key or a finger works it, a control is drawn whole, as a pedal seen faintly while the keys drove it was
/// taken for shut off. Made while no key is held, it takes each knob's place then as its rest.
struct WatchTheWorkedControls
{
    int Worked = 0;  // Frames in which a control that lay over a goal was worked
    int Resting = 0; // And in which one that lay over a goal rested, drawn see-through
    std::map<std::string, float> Rest;

    WatchTheWorkedControls() { Look(false); }
    void operator()() { Look(true); }

private:
    void Look(bool counts)
    {
        for (const Handle<CanvasGroup>& rail : Scene::Instance().FindComponents<CanvasGroup>())
        {
            const SceneObject& object = rail->GetObject();
            const std::string path = object.Path();
            if (!path.ends_with("SteeringSlider/Rail") && !path.ends_with("Pedal/Rail"))
                continue;
            const Handle<Slider> slider = object.GetComponentInParent<Slider>(Search::IncludeInactive);
            const auto [rest, isNew] = Rest.try_emplace(path, slider->Value());
            if (!counts || !object.IsActiveInHierarchy())
                continue;
            const Handle<Ui::ClearOfGoals> aside = object.GetComponent<Ui::ClearOfGoals>();
            if (!aside || !aside->IsAside())
                continue;
            if (std::abs(slider->Value() - rest->second) > 0.01f)
            {
                ++Worked;
                EXPECT_EQ(rail->Alpha(), 1.0f) << path << " drawn faint while it is worked, at " << slider->Value();
            }
            else if (rail->Alpha() < 1.0f)
                ++Resting;
        }
    }
};
}
