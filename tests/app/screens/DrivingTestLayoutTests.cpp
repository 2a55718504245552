// The driving test's light and car park as the screen shows them, on the screens that the canvas grows along either axis
// for and on a small one.

#include "../map/MapGame.h"
#include "ScreenBoxes.h"
#include "economy/core/GameInfo.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/script/Script.h"
#include "playtest/Observer.h"
#include "world/engine/objects/Decorations.h"
#include "world/traffic/Crossroad.h"
#include "world/traffic/TrafficAI.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
using namespace Testing;

/// Where these points of the town lie on the screen, those behind the camera left out.
ScreenBox PointsOnScreen(std::string name, const std::vector<Vector3>& points)
{
    ScreenBox box{std::move(name), Vector2(1e9f), Vector2(-1e9f)};
    for (const Vector3& world : points)
        if (const Vector3 point = Camera::Main()->WorldToScreenPoint(world); point.z > 0.0f)
        {
            box.Min = glm::min(box.Min, Vector2(point));
            box.Max = glm::max(box.Max, Vector2(point));
        }
    return box;
}

/// Where an object and what it holds are drawn on the screen.
ScreenBox DrawnOnScreen(const SceneObject& object, std::string name)
{
    std::vector<Vector3> corners;
    for (const Handle<Renderer>& renderer : object.GetComponentsInChildren<Renderer>())
    {
        const Bounds bounds = renderer->WorldBounds();
        for (int corner = 0; corner < 8; ++corner)
            corners.emplace_back(corner & 1 ? bounds.Max().x : bounds.Min().x, corner & 2 ? bounds.Max().y : bounds.Min().y,
                                 corner & 4 ? bounds.Max().z : bounds.Min().z);
    }
    return PointsOnScreen(std::move(name), corners);
}

/// Where each thing that an object draws lies on the screen: the box of them all may hold corners that none of them fills, as
/// of a painted box and an arrow that floats over it.
std::vector<ScreenBox> PartsOnScreen(const SceneObject& object, const std::string& name)
{
    std::vector<ScreenBox> parts;
    for (const Handle<Renderer>& renderer : object.GetComponentsInChildren<Renderer>())
    {
        const Bounds bounds = renderer->WorldBounds();
        std::vector<Vector3> corners;
        for (int corner = 0; corner < 8; ++corner)
            corners.emplace_back(corner & 1 ? bounds.Max().x : bounds.Min().x, corner & 2 ? bounds.Max().y : bounds.Min().y,
                                 corner & 4 ? bounds.Max().z : bounds.Min().z);
        parts.push_back(PointsOnScreen(fmt::format("{} ({})", name, renderer->GetObject().Name()), corners));
    }
    return parts;
}

bool IsOnScreen(const ScreenBox& box)
{
    const Vector2 screen = Screen::Size();
    return box.Min.x <= box.Max.x && box.Max.x >= 0.0f && box.Max.y >= 0.0f && box.Min.x <= screen.x && box.Min.y <= screen.y;
}

/// What the driving screen shows over the town in its upper corner, where the light's post stands; not the bars under the
/// minimap, which show only while an award comes in.
std::vector<ScreenBox> ButtonsAndMinimap()
{
    std::vector<ScreenBox> boxes;
    for (const char* name : {"MiniMap", "PauseButton", "CameraButton", "RestartButton"})
        for (const ScreenBox& box : Shown("HUDWindowView", name))
            boxes.push_back(box);
    return boxes;
}

/// The instructor's remark and the warnings of the drive; not the notice of a knock, which shows by the car as it is hit.
std::vector<ScreenBox> Remarks()
{
    std::vector<ScreenBox> boxes = Shown("Character", "Speech");
    const std::vector<std::string> texts = Playtest::VisibleTexts();
    for (const Handle<Label>& label : Scene::Instance().FindComponents<Label>())
        if (const std::string path = label->GetObject().Path();
            path.find("Messages/Warnings/") != std::string::npos && path.find("/Knocks/") == std::string::npos &&
            !label->Text().empty() && std::ranges::count(texts, label->Text()) > 0)
        {
            const SceneObject& warning = label->GetTransform().Parent()->GetObject();
            ScreenBox box{warning.Path(), Vector2(1e9f), Vector2(-1e9f)};
            for (const Vector3& corner : warning.GetComponent<RectTransform>()->WorldCorners())
            {
                box.Min = glm::min(box.Min, Vector2(corner));
                box.Max = glm::max(box.Max, Vector2(corner));
            }
            boxes.push_back(box);
        }
    return boxes;
}

/// The awards that come in during the drive, and the notices of good news, as far as they show.
std::vector<ScreenBox> AwardsAndNotices()
{
    std::vector<ScreenBox> boxes;
    for (const Handle<RectTransform>& rect : Scene::Instance().FindComponents<RectTransform>())
    {
        const SceneObject& object = rect->GetObject();
        const std::string path = object.Path();
        const bool award = object.Name() == "Content" && path.find("Messages/Awards/") != std::string::npos;
        const bool notice = object.Name() == "StatusMessage" && path.find("Messages/Plain/") != std::string::npos;
        const Handle<CanvasGroup> fade =
            award ? rect->GetTransform().Parent()->GetObject().GetComponent<CanvasGroup>() : object.GetComponent<CanvasGroup>();
        if (!(award || notice) || !object.IsActiveInHierarchy() || (fade && fade->Alpha() < 0.3f))
            continue;
        ScreenBox box{path, Vector2(1e9f), Vector2(-1e9f)};
        for (const Vector3& corner : rect->WorldCorners())
        {
            box.Min = glm::min(box.Min, Vector2(corner));
            box.Max = glm::max(box.Max, Vector2(corner));
        }
        boxes.push_back(box);
    }
    return boxes;
}

/// The driving test, for a player who has passed the three lessons before it.
class DrivingTestLayout : public MapGame, public testing::WithParamInterface<std::pair<int, int>>
{
protected:
    DrivingTestLayout() : MapGame({.Width = GetParam().first, .Height = GetParam().second, .Render = false})
    {
        Pass("school", 3);
        OpenMap();
        Play("click Actions/StartButton\nuntil mission == school_4\nuntil dialog None\nwait 2");
    }

    /// Rolls on at a walking pace with short presses of Up until a remark with this word shows.
    void CreepUntil(const std::string& word)
    {
        for (int tenth = 0; tenth < 600 && !HasText(word); ++tenth)
            Play("if vehicle.speed > 3 key Up up\nif vehicle.speed < 2 key Up down\nwait 0.1");
        Play("key Up up");
        ASSERT_TRUE(HasText(word)) << word;
    }

    static bool HasText(const std::string& word)
    {
        return std::ranges::any_of(Playtest::VisibleTexts(),
                                   [&](const std::string& text) { return text.find(word) != std::string::npos; });
    }

    /// The lamps of the light at the line on the screen, over the lane and low on the post; the lit one's mesh also
    /// paints the line on the road, which is left out.
    static std::pair<ScreenBox, ScreenBox> LampsOnScreen()
    {
        const Vector3 line(404.0f, 0.0f, 61.7f);
        for (const Handle<World::TrafficLight>& light : World::TrafficLight::TrafficLights())
        {
            if (!light || Distance(WithY(light->GetTransform().Position(), 0.0f), line) > 2.0f)
                continue;
            const Handle<MeshRenderer> lamps = light->RedLightObject->GetComponent<MeshRenderer>();
            const Mesh& mesh = *lamps->GetMesh();
            mesh.ReadAgain();
            std::vector<Vector3> high;
            std::vector<Vector3> low;
            for (const Vector3& point : mesh.Positions)
                if (point.y > 1.0f)
                    (point.y > 3.5f ? high : low).push_back(lamps->GetTransform().TransformPoint(point));
            return {PointsOnScreen("the lamps over the lane", high), PointsOnScreen("the lamps on the post", low)};
        }
        ADD_FAILURE() << "no light at the line";
        return {};
    }
};

/// Where a car lies on the screen, by the box of its body: the player's unless another is given.
ScreenBox CarOnScreen(const World::IVehicle* other = nullptr)
{
    const World::IVehicle* car = other ? other : World::CurrentPlayerVehicle().Get();
    const Bounds body = car->VehiclePhysics()->LocalBounds();
    std::vector<Vector3> corners;
    for (int corner = 0; corner < 8; ++corner)
        corners.push_back(car->GetTransform().TransformPoint(Vector3(corner & 1 ? body.Max().x : body.Min().x,
                                                                     corner & 2 ? body.Max().y : body.Min().y,
                                                                     corner & 4 ? body.Max().z : body.Min().z)));
    return PointsOnScreen("the car", corners);
}

// Crossing on green, the award for it and the notice that says so came up in the middle of the screen, over the arrows
// painted for the turn just past the light, and over the car as it crossed: while they show, the arrows on the screen and
// the car stay in sight.
TEST_P(DrivingTestLayout, TheAwardAndTheNoticeForTheGreenLeaveTheArrowsOfTheTurnInSight)
{
    Play("pace 20\nfollow 440 61.7 412 61.7\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up");
    CreepUntil("Wait");
    Play("until texts has Green");
    int awards = 0;
    int frames = 0;
    _session.AfterEachFrame = [&] {
        ++frames;
        std::vector<ScreenBox> arrows;
        for (const Handle<World::WayMark>& mark : World::WayMark::All())
            for (const ScreenBox& part : PartsOnScreen(mark->GetObject(), "an arrow"))
                arrows.push_back(part);
        const std::vector<ScreenBox> shown = AwardsAndNotices();
        awards += std::ranges::count_if(shown, [](const ScreenBox& box) { return box.Path.find("Awards") != std::string::npos; });
        const ScreenBox car = CarOnScreen();
        for (const ScreenBox& box : shown)
        {
            for (const ScreenBox& arrow : arrows)
                EXPECT_FALSE(box.Overlaps(arrow)) << box.Path << " lies over " << arrow.Path << ", " << frames << " frames on";
            EXPECT_FALSE(box.Overlaps(car)) << box.Path << " lies over the car, " << frames << " frames on";
        }
    };
    Play("key Up down\nuntil texts has light!\nwait 1\nkey Up up\nwait 1");
    _session.AfterEachFrame = nullptr;
    EXPECT_GT(awards, 30) << "the award for the green";
}

// A car of the town's still crossing the junction beyond the light as it turns green lay under the notice and the award,
// drawn over the middle of the box junction: it stays in sight while they show.
TEST_P(DrivingTestLayout, TheAwardAndTheNoticeForTheGreenLeaveACarCrossingAheadInSight)
{
    Play("pace 20\nfollow 440 61.7 412 61.7\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up");
    CreepUntil("Wait");
    Play("until texts has Green");
    const std::vector<World::VehicleSpawnInfo>& spawned = World::TrafficManager::Current()->SpawnedVehicles();
    const auto crossing = std::ranges::find_if(spawned, [](const World::VehicleSpawnInfo& car) {
        return car.Vehicle && car.Driver && car.Vehicle->GetObject().IsActiveInHierarchy();
    });
    ASSERT_NE(crossing, spawned.end()) << "no car of the town's";
    const Transform& player = World::CurrentPlayerVehicle()->GetTransform();
    crossing->Driver->SetEnabled(false);
    crossing->Vehicle->MoveTO(player.Position() + WithY(player.Forward(), 0.0f) * 20.0f,
                              AngleAxis(90.0f, Axis::Up) * player.Rotation());
    const Handle<World::IVehicle> car = crossing->Vehicle;
    int seen = 0;
    int frames = 0;
    _session.AfterEachFrame = [&] {
        ++frames;
        const std::vector<ScreenBox> shown = AwardsAndNotices();
        const ScreenBox other = CarOnScreen(car.Get());
        if (shown.empty() || !IsOnScreen(other))
            return;
        ++seen;
        for (const ScreenBox& box : shown)
            EXPECT_FALSE(box.Overlaps(other)) << box.Path << " lies over the crossing car, " << frames << " frames on";
    };
    Play("key Up down\nuntil texts has light!\nkey Up up\nwait 2");
    _session.AfterEachFrame = nullptr;
    EXPECT_GT(seen, 30) << "frames with the crossing car on the screen and a notice or an award shown";
}

/// How much a button of the driving screen lets what lies under it show through: 0 for none.
float SeeThrough(std::string_view button)
{
    for (const Handle<CanvasGroup>& face : Scene::Instance().FindComponents<CanvasGroup>())
        if (face->GetObject().Path().ends_with(fmt::format("HUDWindowView/{}/Face", button)))
            return 1.0f - face->Alpha();
    ADD_FAILURE() << "no " << button;
    return 0.0f;
}

// Stopped short of the line at the call to stop, as newcomers do, the driver sees the lamps low on the post whole on the
// screen: a button that lies over them lets them show through, and the minimap and the remark keep off them. There the
// post's lamps lay under the pause and camera buttons. Rolled up to the line and stopped there by the instructor's brake,
// he has the lamps clear of the buttons and the minimap, and of the remark that tells him to wait.
TEST_P(DrivingTestLayout, TheLampsOfTheLightAreInSightOfACarStoppedForIt)
{
    const auto expectInSight = [](bool atTheLine) {
        const auto [high, low] = LampsOnScreen();
        // Stopped short, the lamps over the lane may lie over the top edge, from where the chase view looks down.
        ExpectWithin(atTheLine ? std::vector{high, low} : std::vector{low}, {{"the screen", Vector2(0.0f), Screen::Size()}});
        if (!Remarks().empty())
            ExpectClear(Remarks(), {high, low});
        if (atTheLine)
            return ExpectClear({high, low}, ButtonsAndMinimap());
        ExpectClear({high, low}, Shown("HUDWindowView", "MiniMap"));
        for (const char* button : {"PauseButton", "CameraButton"})
            for (const ScreenBox& box : Shown("HUDWindowView", button))
            {
                const bool isOver = box.Overlaps(high) || box.Overlaps(low);
                EXPECT_TRUE(!isOver || SeeThrough(button) > 0.5f) << button << " over the lamps";
            }
    };
    Play("pace 20\nfollow 440 61.7 425 61.7\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up");
    CreepUntil("Red");
    Play("key Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 1");
    ASSERT_GT(World::CurrentPlayerVehicle()->GetTransform().Position().x, 409.0f) << "stopped short";
    {
        SCOPED_TRACE("stopped short");
        expectInSight(false);
    }
    CreepUntil("Wait");
    Play("until vehicle.speed < 0.1\nwait 0.5");
    expectInSight(true);
}

// Up the street at a stranger's pace, over its limit of 20 now and then, and into the car park: the street's remark about
// its limit ends with the street, as it stayed up into the car park and came back there behind the call that points out
// the box; and from the way in until the car is parked no remark lies over the box while it is on the screen, and the
// controls that the keys work there are drawn whole.
TEST_P(DrivingTestLayout, TheStreetsRemarkEndsWithTheStreetAndNoRemarkCoversTheBox)
{
    WatchTheWorkedControls controls;
    Play("pace 20\nfollow 440 61.7 412 61.7\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up");
    CreepUntil("Wait");
    Play("until texts has Green");
    CreepUntil("Now");
    // Up the street, and stopped short of the car park's way in for the oncoming lane to clear before the turn across it.
    Play("pace 28\nfollow 391 72 391.5 86 391.5 116 391.5 172 389.7 181\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down "
         "up\nwait 4\nfollow 389.7 184 381 190");
    ASSERT_TRUE(HasText("car park"));
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    const std::string street = Economy::TextParameters::LocalizeString("&school_4.easy&");
    int frames = 0;
    int seen = 0;
    _session.AfterEachFrame = [&] {
        ++frames;
        controls();
        EXPECT_FALSE(std::ranges::count(Playtest::VisibleTexts(), street)) << frames << " frames into the car park";
        if (!bay)
            return;
        const ScreenBox box = DrawnOnScreen(*bay, "the box");
        if (!IsOnScreen(box))
            return;
        ++seen;
        for (const ScreenBox& part : PartsOnScreen(*bay, "the box"))
            for (const ScreenBox& remark : Remarks())
                EXPECT_FALSE(remark.Overlaps(part))
                    << remark.Path << " lies over " << part.Path << " " << frames << " frames into the car park";
    };
    Play("follow 370 190\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 5\npace 8\ndrive\nuntil dialog "
         "MissionComplete");
    _session.AfterEachFrame = nullptr;
    EXPECT_GT(seen, 100);
}

// Turned in at the car park's way in, the call that points out the box came while the view still looked up the street,
// and said that the box lay on the right while the arrows on the screen pointed left and up. While it shows, as the car
// comes round and stops, the arrows that it speaks of are on the screen, and a side that it names is the box's side of
// the car there.
TEST_P(DrivingTestLayout, TheCallThatPointsOutTheBoxAgreesWithWhatTheScreenShows)
{
    Play("pace 20\nfollow 440 61.7 412 61.7\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up");
    CreepUntil("Wait");
    Play("until texts has Green");
    CreepUntil("Now");
    Play("pace 20\nfollow 391 72 391.5 86 389.7 116 389.7 172 389.7 182 386 188");
    const std::string call = Economy::TextParameters::LocalizeString("&school_4.park&");
    const bool saysRight = call.find("right") != std::string::npos;
    const bool saysLeft = call.find("left") != std::string::npos;
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    int frames = 0;
    _session.AfterEachFrame = [&] {
        const Handle<SceneObject> way = Scene::Instance().FindObject("Way");
        if (!std::ranges::count(Playtest::VisibleTexts(), call) || !way)
            return;
        ++frames;
        const Vector2 screen = Screen::Size();
        const bool arrowInSight = std::ranges::any_of(way->GetTransform().Children(), [&](const Transform* arrow) {
            const ScreenBox box = DrawnOnScreen(arrow->GetObject(), "an arrow");
            return box.Min.x >= 0.0f && box.Min.y >= 0.0f && box.Max.x <= screen.x && box.Max.y <= screen.y;
        });
        EXPECT_TRUE(arrowInSight) << "no arrow to follow on the screen " << frames << " frames into the call";
        const float car = Camera::Main()->WorldToScreenPoint(World::CurrentPlayerVehicle()->GetTransform().Position()).x;
        const float box = Camera::Main()->WorldToScreenPoint(bay->GetTransform().Position()).x;
        EXPECT_FALSE(saysRight && box < car) << "the box lies left of the car " << frames << " frames into the call";
        EXPECT_FALSE(saysLeft && box > car) << "the box lies right of the car " << frames << " frames into the call";
    };
    Play("follow 381 190 376 190\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 3");
    _session.AfterEachFrame = nullptr;
    EXPECT_GT(frames, 60) << "frames with the call on the screen";
}

// Up the street, stopped short of the car park's way in for the oncoming lane, then turned in and on round into the box:
// from the call that points out the box until the car is parked, the box is on the screen, clear of the minimap and the
// buttons beside it, and the view keeps facing one way. The chase view sat low in the car park with no box in sight, came
// round a quarter turn with the car and showed the box under the minimap, and the view from above then turned back.
TEST_P(DrivingTestLayout, TheBoxIsInSightAndTheViewStillFromTheCallThatPointsItOut)
{
    Play("pace 20\nfollow 440 61.7 412 61.7\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up");
    CreepUntil("Wait");
    Play("until texts has Green");
    CreepUntil("Now");
    Play("pace 20\nfollow 391 72 391.5 86 391.5 116 391.5 172 389.7 181\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down "
         "up\nwait 2");
    const std::string call = Economy::TextParameters::LocalizeString("&school_4.park&");
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    const auto heading = [] {
        const Transform& eye = Camera::Main()->GetTransform();
        const Vector3 along = eye.Forward() + eye.Up();
        return std::atan2(along.x, along.z) * RadiansToDegrees;
    };
    std::optional<float> called;
    float widest = 0.0f;
    int frames = 0;
    int missing = 0;
    int covered = 0;
    _session.AfterEachFrame = [&] {
        if (!called && std::ranges::count(Playtest::VisibleTexts(), call))
            called = heading();
        if (!called || !bay || !World::CurrentPlayerVehicle() || !Economy::GameInfo::IsPlaying())
            return;
        ++frames;
        widest = std::max(widest, std::abs(DeltaAngle(*called, heading())));
        const ScreenBox box = DrawnOnScreen(*bay, "the box");
        const Vector2 screen = Screen::Size();
        if (!(box.Min.x >= 0.0f && box.Min.y >= 0.0f && box.Max.x <= screen.x && box.Max.y <= screen.y))
            ++missing;
        else
            covered += std::ranges::any_of(ButtonsAndMinimap(), [&](const ScreenBox& hud) { return hud.Overlaps(box); });
    };
    Play("follow 389.7 184 381 190 370 190\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 3\npace 8\ndrive\n"
         "until dialog MissionComplete");
    _session.AfterEachFrame = nullptr;
    ASSERT_TRUE(called) << "no call to park";
    EXPECT_GT(frames, 300);
    EXPECT_EQ(missing, 0) << "frames of " << frames << " with the box not whole on the screen";
    EXPECT_EQ(covered, 0) << "frames of " << frames << " with the box under the minimap or a button";
    EXPECT_LT(widest, 10.0f) << "degrees that the view turned from the call on";
}

// Stopped up the street short of the car park's way in, to turn left across the oncoming lane, as the navigator says: the
// oncoming lane clears for long enough to turn across it soon after. Cars came down it one behind the other for half a
// minute, and a newcomer waited and waited.
TEST_P(DrivingTestLayout, TheOncomingLaneClearsSoonForTheTurnIntoTheCarPark)
{
    Play("pace 20\nfollow 440 61.7 412 61.7\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up");
    CreepUntil("Wait");
    Play("until texts has Green");
    CreepUntil("Now");
    Play("pace 20\nfollow 391 72 391.5 86 391.5 116 391.5 172 389.7 183\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down "
         "up");
    constexpr double Clear = 6.0; // Seconds of an empty lane that a newcomer takes to see it and turn across it
    double clearSince = FrameTime::Now();
    double waited = -1.0;
    const double stopped = FrameTime::Now();
    _session.AfterEachFrame = [&] {
        const double now = FrameTime::Now();
        // The oncoming lane from the way in to some 40 m up the street, and the cars in it that come down it.
        const bool coming = std::ranges::any_of(World::TrafficManager::Current()->SpawnedVehicles(), [](const auto& car) {
            if (!car.Vehicle)
                return false;
            const Vector3 at = car.Vehicle->CachedPosition();
            const Vector3 velocity = car.Vehicle->VehiclePhysics()->GetSpeed();
            return at.x > 381.0f && at.x < 389.7f && at.z > 184.0f && at.z < 230.0f && velocity.z < 1.0f;
        });
        if (coming)
            clearSince = now;
        if (waited < 0.0 && now - clearSince >= Clear)
            waited = clearSince - stopped;
    };
    Play("wait 40");
    _session.AfterEachFrame = nullptr;
    EXPECT_GE(waited, 0.0) << "the lane was never clear for " << Clear << " s";
    EXPECT_LT(waited, 10.0) << "seconds waited for the lane to clear";
}

/// How far the instructor's bubble is drawn, and the most that one of his lines in it is, from 0 to 1.
std::pair<float, float> BubbleAndLine()
{
    const auto alpha = [](const SceneObject& object, const SceneObject* top) {
        float drawn = 1.0f;
        for (const Transform* at = &object.GetTransform(); at; at = at->Parent().Get())
        {
            if (const Handle<CanvasGroup> group = at->GetObject().GetComponent<CanvasGroup>(); group && group->IsEnabled())
                drawn *= group->Alpha();
            if (&at->GetObject() == top)
                break;
        }
        return drawn;
    };
    const Handle<SceneObject> speech = Scene::Instance().FindObject("Speech");
    if (!speech || !speech->IsActiveInHierarchy())
        return {0.0f, 0.0f};
    float line = 0.0f;
    for (const Handle<Label>& label : speech->GetComponentsInChildren<Label>())
        if (label->IsActiveAndEnabled() && !label->Text().empty())
            line = std::max(line, alpha(label->GetObject(), speech.Get()));
    return {alpha(*speech, nullptr), line};
}

// Up the street with the car's side over the centre line, as a newcomer who steers by taps does, stopped there to read the
// call, and then through the junction half way up: the call to keep right of the yellow line comes where there is one, and goes
// after a while even if the car is still over it, as it stayed up for a minute and came inside that junction, where
// there is no line. And the instructor's bubble is never drawn without a line in it, as it stood empty for some seconds
// once the call had gone while his remark about the street's pace waited behind it.
TEST_P(DrivingTestLayout, TheCallToKeepRightComesWhereThereIsALineAndGoesAfterAWhile)
{
    Play("pace 20\nfollow 440 61.7 412 61.7\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up");
    CreepUntil("Wait");
    Play("until texts has Green");
    CreepUntil("Now");
    const std::string call = Economy::TextParameters::LocalizeString("&school_4.lane&");
    double said = -1.0;
    double longest = 0.0;
    int calls = 0;
    int empty = 0;
    int longestEmpty = 0;
    _session.AfterEachFrame = [&] {
        const double now = FrameTime::Now();
        const float z = World::CurrentPlayerVehicle()->GetTransform().Position().z;
        const bool shown = std::ranges::count(Playtest::VisibleTexts(), call) > 0;
        if (shown && said < 0.0)
        {
            said = now;
            ++calls;
            EXPECT_LT(z, 146.0f) << "the call comes in the junction half way up";
        }
        else if (!shown)
            said = -1.0;
        if (said >= 0.0)
            longest = std::max(longest, now - said);
        const auto [bubble, line] = BubbleAndLine();
        empty = bubble > 0.99f && line < 0.05f ? empty + 1 : 0;
        longestEmpty = std::max(longestEmpty, empty);
    };
    // Stopped over the line for a while, as he reads the call; then on, over it again through the junction.
    Play("pace 28\nfollow 391 72 391.5 86 388.4 98 388.4 104\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 10\n"
         "follow 391.5 114 391.5 146 388.4 152 388.4 168 391.5 176 389.7 181\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down "
         "up\nwait 2");
    _session.AfterEachFrame = nullptr;
    EXPECT_GE(calls, 1);
    EXPECT_LT(longest, 9.5) << "seconds that the call stayed up";
    EXPECT_LT(longestEmpty, 20) << "frames with the bubble drawn empty";
}

// Up the street faster than its pace of 20, as a newcomer who has not yet found the pace does: the instructor brakes the car
// each time it goes over, and his remark about the street's pace stays up from the first brake for as long as he keeps
// braking, as it went and came back with each brake and blinked every few frames.
TEST_P(DrivingTestLayout, TheRemarkAboutTheStreetsPaceStaysUpWhileTheCarIsHeldOverIt)
{
    Play("pace 20\nfollow 440 61.7 412 61.7\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up");
    CreepUntil("Wait");
    Play("until texts has Green");
    CreepUntil("Now");
    Play("pace 20\nfollow 391 72 390.3 78");
    const std::string remark = Economy::TextParameters::LocalizeString("&school_4.easy&");
    Handle<Script> limit;
    for (const Handle<Script>& script : Scene::Instance().FindComponents<Script>())
        if (script->Name == "Limit")
            limit = script;
    ASSERT_TRUE(limit);
    int comings = 0;
    int brakes = 0;
    int gaps = 0;
    bool was = false;
    bool braking = false;
    _session.AfterEachFrame = [&] {
        const bool shown = std::ranges::count(Playtest::VisibleTexts(), remark) > 0;
        comings += shown && !was;
        was = shown;
        const bool brake = limit->StateName() == "Ease";
        brakes += brake && !braking;
        braking = brake;
        // From the remark's first coming on, while he is still braking the car again and again.
        gaps += comings > 0 && !shown && (limit->StateName() == "Ease" || limit->StateName() == "Eased");
    };
    Play("pace 28\nfollow 390.3 120\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up");
    _session.AfterEachFrame = nullptr;
    ASSERT_GT(brakes, 2) << "times that he braked the car";
    EXPECT_EQ(comings, 1) << "times that the remark came";
    EXPECT_EQ(gaps, 0) << "frames without the remark while he kept braking";
}

INSTANTIATE_TEST_SUITE_P(Screens, DrivingTestLayout,
                         testing::Values(std::pair(1280, 720), std::pair(720, 1280), std::pair(854, 480)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
}
}
