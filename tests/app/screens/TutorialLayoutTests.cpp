// The lessons' instructor and the tutorial's Skip button, on the screens that the canvas grows along either axis for.

#include "../map/MapGame.h"
#include "ScreenBoxes.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/texts/Localization.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Describe.h"
#include "platform/base/Format.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/controls/Slider.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/input/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Transform.h"
#include "playtest/Interpreter.h"
#include "playtest/Observer.h"
#include "playtest/Session.h"
#include "presentation/awards/AwardVisualizerViews.h"
#include "ui/kit/widgets/VehicleWidgets.h"
#include "world/interface/IParkingIndicator.h"
#include "world/navigation/NavigationSystem.h"
#include "world/navigation/drawing/NavigationVisualizer.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/camera/DriftCamera.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
using namespace Testing;

/// What the driving screen shows that a tutorial must leave in sight: the controls, the minimap and the buttons and bars
/// around it.
std::vector<ScreenBox> DrivingScreen()
{
    std::vector<ScreenBox> boxes;
    for (const char* name : {"SteeringSlider", "SteeringWheel", "Pedal", "Lever", "HandbrakeButton", "ForwardButton",
                             "BackwardButton", "MiniMap", "PauseButton", "CameraButton", "RestartButton", "Health", "Bars"})
        for (const ScreenBox& box : Shown("HUDWindowView", name))
            boxes.push_back(box);
    return boxes;
}

/// The middle of the player's car and the middles of its body's sides, as the driving camera sees them.
std::vector<ScreenBox> PlayerCar()
{
    const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
    const Handle<Camera> camera = Camera::Main();
    if (!car || !car->VehiclePhysics() || !camera)
        return {};
    const Bounds body = car->VehiclePhysics()->GetBounds();
    std::vector<ScreenBox> points;
    for (const Vector3& side : {Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f),
                                Vector3(0.0f, 0.0f, -1.0f)})
    {
        const Vector3 screen = camera->WorldToScreenPoint(body.Center + body.Extents * side);
        points.push_back({"the car", Vector2(screen), Vector2(screen)});
    }
    return points;
}

class TutorialLayout : public testing::TestWithParam<std::pair<int, int>>
{
protected:
    TutorialLayout() : _session({.Width = GetParam().first, .Height = GetParam().second, .Render = false}) {}

public:
    void Play(const std::string& script) { Playtest::Interpreter(_session).Run(script); }

protected:
    Playtest::Session _session;
};

TEST_P(TutorialLayout, LeavesTheDrivingControlsAndTheMinimapInSight)
{
    Play("draw off\nuntil window HudMenu\nuntil dialog MessageTutorial\nwait 1");
    ASSERT_GE(DrivingScreen().size(), 8u) << "the controls, the minimap and the buttons beside it";
    // The tips that follow speak of the minimap showing the way, so the bay is the goal already.
    EXPECT_TRUE(World::NavigationSystem::NavigatorTarget()) << "the minimap shows no way to the bay";
    std::vector<ScreenBox> instructor = Shown("MessageTutorialDialogView", "Speech");
    for (const char* part : {"Character", "Bubble", "Face"})
        for (const ScreenBox& box : Shown("MessageTutorialDialogView", part))
            instructor.push_back(box);
    ExpectClear(instructor, DrivingScreen());
    // Nor the car that he welcomes the player into: over the middle of the screen his bubble hid all of it but its rear.
    const std::vector<ScreenBox> car = PlayerCar();
    ASSERT_EQ(car.size(), 5u);
    ExpectClear(instructor, car);
    ExpectWithin(Shown("MessageTutorialDialogView", "Face"), Shown("MessageTutorialDialogView", "Bubble"));
    ExpectClear(Shown("MessageTutorialDialogView", "Face"), Shown("MessageTutorialDialogView", "Text"));

    // The wreck's tutorial may be skipped, and its dialog is the widest.
    Play("through NextButton\nwait 2");
    Economy::PlayerManager::SelectedVehicleSaleInfo()->SetHealth(0.0f);
    Play("until tutorial == VehicleBrokenTutorial\nuntil controls has SkipButton\nwait 1");
    // Over the wreck's dialog the instructor leaves in sight what he speaks of, and the buttons that choose what comes next;
    // so he does once a card has mended the car, when the dialog offers to go on.
    const auto expectDialogInSight = [](const char* when) {
        SCOPED_TRACE(when);
        std::vector<ScreenBox> speaker = Shown("MessageTutorialDialogView", "Bubble");
        for (const ScreenBox& box : Shown("MessageTutorialDialogView", "Character"))
            speaker.push_back(box);
        ASSERT_EQ(speaker.size(), 2u);
        for (const char* part : {"Title", "Health", "Cards", "BackButton", "GarageButton", "RestartButton", "RepairButton"})
            ExpectClear(speaker, Shown("VehicleBrokenDialogView", part));
        ExpectWithin(Shown("MessageTutorialDialogView", "Face"), {{"the screen", Vector2(0.0f), Screen::Size()}});
    };
    expectDialogInSight("the first remark");
    const std::vector<ScreenBox> skip = Shown("SkipTutorialDialogView", "SkipButton");
    ExpectClear(skip, DrivingScreen());
    ExpectClear(skip, Shown("VehicleBrokenDialogView", "Window"));
    Play("click NextButton\nuntil dialog FadeTutorial\nclick NextButton\nuntil highlight has RepairItemsCardButtonView\n"
         "click Highlight\nuntil dialog MessageTutorial\nwait 1");
    expectDialogInSight("the remark after the repair");
}

// A screen turned one way and back while the instructor spoke over a dialog brought his speech up from under the dialog's
// buttons to over them, and once the dialog had gone it stood where it would stand on a screen of the other shape.
TEST_P(TutorialLayout, TheInstructorKeepsHisPlacesOverADialogWhileTheScreenTurns)
{
    const auto speech = [] {
        const std::vector<ScreenBox> boxes = Shown("MessageTutorialDialogView", "Speech");
        return boxes.size() == 1 ? std::pair(boxes[0].Min, boxes[0].Max) : std::pair(Vector2(-1.0f), Vector2(-1.0f));
    };
    const int width = GetParam().first, height = GetParam().second;
    Play("draw off\nuntil window HudMenu\nuntil dialog MessageTutorial\nwait 1");
    const auto home = speech();
    Play("through NextButton\nwait 2");
    Economy::PlayerManager::SelectedVehicleSaleInfo()->SetHealth(0.0f);
    Play("until tutorial == VehicleBrokenTutorial\nuntil controls has SkipButton\nwait 1");
    const auto overDialog = speech();
    Screen::SetWindowSize(height, width);
    Play("wait 1");
    Screen::SetWindowSize(width, height);
    Play("wait 1");
    EXPECT_EQ(speech(), overDialog) << "Over the dialog, after the screen turned and back";

    // And his own place once the dialog has gone.
    for (const Handle<RectTransform>& rect : Scene::Instance().FindComponents<RectTransform>())
        if (rect->GetObject().Name() == "VehicleBrokenDialogView")
            rect->GetObject().SetActive(false);
    Play("wait 0.5");
    EXPECT_EQ(speech(), home) << "Back in his own place once the dialog has gone";
}

/// The keys of a newcomer up the first lesson's promenade, into the turn through the way in, Right held.
const std::string UpThePromenadeAndIntoTheWayIn = R"(draw off
until window HudMenu
until dialog MessageTutorial
through NextButton
wait 1
key Up down
until texts has Slow
key Up up
key Down down
until vehicle.speed < 3
key Down up
key Right down
key Up down
until vehicle.heading > 45
key Right up
until vehicle.position.2 > 98
key Right down
)";

/// Where a point of the town lies on the screen.
ScreenBox OnScreen(const Vector3& world)
{
    const Vector2 point(Camera::Main()->WorldToScreenPoint(world));
    return {"the bay", point - 1.0f, point + 1.0f};
}

TEST_P(TutorialLayout, TheInstructorLeavesTheBayInSightWhenHeAsksForIt)
{
    // The keys of a newcomer up the promenade and through the way in, until the first lesson asks for its green box.
    Play(UpThePromenadeAndIntoTheWayIn + R"(until vehicle.heading > 85
key Right up
until texts has green
wait 1
key Up up)");
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    ExpectClear(Shown("Character", "Speech"), {OnScreen(bay->GetTransform().Position())});
}

/// The second lesson, for a player who has passed the first.
class SlalomLessonLayout : public MapGame, public testing::WithParamInterface<std::pair<int, int>>
{
protected:
    SlalomLessonLayout() : MapGame({.Width = GetParam().first, .Height = GetParam().second, .Render = false})
    {
        Pass("school", 1);
    }
};

TEST_P(SlalomLessonLayout, TheNextStarComesIntoViewClearOfTheCounter)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_2\nuntil dialog None\ndraw off\npace 20\n"
         "follow 479.7 -14 479.7 -9\nuntil texts has 1/5");
    const Handle<SceneObject> stars = Scene::Instance().FindObject("Pickups");
    ASSERT_TRUE(stars);
    ASSERT_FALSE(Shown("Meters", "Counter").empty());
    // As the car goes on up the lane after the first star, the next comes in at the top of the view.
    Play("key Up down");
    for (int frame = 0; frame < 90; ++frame)
    {
        _session.RunFrame();
        for (const Transform* star : stars->GetTransform().Children())
            if (star->GetObject().IsActiveSelf())
            {
                ScreenBox point = OnScreen(star->Position());
                point.Path = star->GetObject().Path();
                ExpectClear({point}, Shown("Meters", "Counter"));
            }
    }
    Play("key Up up");
}

/// Where the painted box of a bay and the arrow that hovers over it lie on the screen.
ScreenBox BoxOnScreen(const SceneObject& bay)
{
    ScreenBox box{"the bay's box and arrow", Vector2(1e9f), Vector2(-1e9f)};
    for (const Handle<Renderer>& renderer : bay.GetComponentsInChildren<Renderer>())
    {
        const Bounds bounds = renderer->WorldBounds();
        for (int corner = 0; corner < 8; ++corner)
        {
            const Vector3 world(corner & 1 ? bounds.Max().x : bounds.Min().x, corner & 2 ? bounds.Max().y : bounds.Min().y,
                                corner & 4 ? bounds.Max().z : bounds.Min().z);
            const Vector2 point(Camera::Main()->WorldToScreenPoint(world));
            box.Min = Vector2(std::min(box.Min.x, point.x), std::min(box.Min.y, point.y));
            box.Max = Vector2(std::max(box.Max.x, point.x), std::max(box.Max.y, point.y));
        }
    }
    return box;
}

/// The farthest that a corner of the bay's box lies ahead of the camera, in metres.
float BoxDepth(const SceneObject& bay)
{
    float depth = 0.0f;
    for (const Handle<Renderer>& renderer : bay.GetComponentsInChildren<Renderer>())
    {
        if (renderer->GetObject().Path().find("/Over") != std::string::npos)
            continue;
        const Bounds bounds = renderer->WorldBounds();
        for (const Vector3& corner : {bounds.Min(), bounds.Max()})
            depth = std::max(depth, Camera::Main()->WorldToScreenPoint(corner).z);
    }
    return depth;
}

// Lesson 1 from its start as a newcomer drives it: stopped at the call to turn, then round into the way in on full lock.
constexpr char IntoTheWayIn[] = R"(draw off
until window HudMenu
until dialog MessageTutorial
through NextButton
wait 1
key Up down
until texts has Slow
key Up up
key Down down
until vehicle.speed < 0.3
key Down up
key Right down
key Up down)";

TEST_P(TutorialLayout, TheBoxIsInSightFromTheMomentItIsAskedFor)
{
    // A newcomer who stopped at the call to turn creeps in through the way in and stops as soon as the box is asked for.
    Play(std::string(IntoTheWayIn) + R"(
until vehicle.heading > 45
key Right up
until vehicle.position.2 > 98
key Right down
until vehicle.heading > 85
key Right up
until texts has green
key Up up
key Down down)");
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    const Vector2 screen = Screen::Size();
    for (int tenth = 0; tenth < 30; ++tenth)
    {
        if (tenth == 10)
            Play("key Down up");
        const ScreenBox box = BoxOnScreen(*bay);
        EXPECT_TRUE(box.Min.x >= 0.0f && box.Min.y >= 0.0f && box.Max.x <= screen.x && box.Max.y <= screen.y)
            << tenth << ": the box at " << box.Min.x << "," << box.Min.y << " to " << box.Max.x << "," << box.Max.y;
        ExpectClear({box}, DrivingScreen());
        // The fog closes in over the last fifth of the way to the far plane.
        EXPECT_LT(BoxDepth(*bay), 0.75f * Camera::Main()->FarClip) << tenth << ": the box lies in the fog";
        _session.Wait(0.1f);
    }
}

TEST_P(SlalomLessonLayout, TheBoxIsInSightOnceTheCarIsThroughTheWayIn)
{
    // Told to park as the way in opens, the car turns in on full lock and crawls on into the car park.
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_2\nuntil dialog None\ndraw off\npace 20\n"
         "follow 479.7 -14 479.7 -8 479.1 4 478.6 16 479.1 28 479.7 40 479.7 86\nkey Up up\nkey Up down\nuntil texts has Now\n"
         "key Left down\nuntil vehicle.heading > 180\nuntil vehicle.heading < 275\nkey Left up\nuntil vehicle.position.0 < "
         "466\nkey Up up");
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    const Vector2 screen = Screen::Size();
    // The view from above takes a moment to come round.
    _session.Wait(1.5f);
    for (int tenth = 0; tenth < 40; ++tenth)
    {
        const ScreenBox box = BoxOnScreen(*bay);
        EXPECT_TRUE(box.Min.x >= 0.0f && box.Min.y >= 0.0f && box.Max.x <= screen.x && box.Max.y <= screen.y)
            << tenth << ": the box at " << box.Min.x << "," << box.Min.y << " to " << box.Max.x << "," << box.Max.y;
        ExpectClear({box}, DrivingScreen());
        EXPECT_LT(BoxDepth(*bay), 0.75f * Camera::Main()->FarClip) << tenth << ": the box lies in the fog";
        _session.Wait(0.1f);
    }
}

/// Keeps, after each frame in which the view from above holds the camera, the view's heading, in degrees.
struct ViewFromAbove final : Component
{
    void OnAfterFrame() override
    {
        Time += FrameTime::Delta();
        const Handle<World::CameraMovement> camera = World::CameraMovement::Instance();
        if (!camera || !camera->TrackingVehicle() || camera->IsEnabled())
            return;
        const Vector3 view = camera->GetTransform().Forward() + camera->GetTransform().Up();
        Frames.emplace_back(Time, std::atan2(view.x, view.z) * RadiansToDegrees);
        const Transform& body = camera->TrackingVehicle()->GetTransform();
        Heights.emplace_back(Time, camera->GetTransform().Position().y - body.Position().y);
        const float half = 0.5f * camera->TrackingVehicle()->VehiclePhysics()->Length();
        const Vector2 along = Vector2(Camera::Main()->WorldToScreenPoint(body.TransformPoint({0.0f, 0.0f, half}))) -
                              Vector2(Camera::Main()->WorldToScreenPoint(body.TransformPoint({0.0f, 0.0f, -half})));
        LeastUp = std::min(LeastUp, along.y / std::max(glm::length(along), 1e-3f));
    }

    /// The most that the view turns within any one second.
    float MostTurnInASecond() const
    {
        float most = 0.0f;
        for (std::size_t first = 0; first < Frames.size(); ++first)
            for (std::size_t next = first + 1; next < Frames.size() && Frames[next].first - Frames[first].first <= 1.0f; ++next)
                most = std::max(most, std::abs(DeltaAngle(Frames[first].second, Frames[next].second)));
        return most;
    }

    /// The most that the view's heading stands off where it was at any frame, within the `seconds` that follow.
    float MostTurnWithin(float seconds) const
    {
        float most = 0.0f;
        for (std::size_t first = 0; first < Frames.size(); ++first)
            for (std::size_t next = first + 1; next < Frames.size() && Frames[next].first - Frames[first].first <= seconds;
                 ++next)
                most = std::max(most, std::abs(DeltaAngle(Frames[first].second, Frames[next].second)));
        return most;
    }

    /// The most that the camera's height over the car changes within any `seconds`, in metres.
    float MostRiseWithin(float seconds) const
    {
        float most = 0.0f;
        for (std::size_t first = 0; first < Heights.size(); ++first)
            for (std::size_t next = first + 1; next < Heights.size() && Heights[next].first - Heights[first].first <= seconds;
                 ++next)
                most = std::max(most, std::abs(Heights[next].second - Heights[first].second));
        return most;
    }

    float Time = 0.0f;
    std::vector<std::pair<float, float>> Frames;
    std::vector<std::pair<float, float>> Heights; // Metres of the camera over the car
    float LeastUp = 1.0f;                         // The cosine of the car's way on the screen from straight up, at least
};

AUTORYN_REGISTER(ViewFromAbove, Component);

/// A newcomer's moves about a bay: short presses, with and without steering, forward and back, and a look of some seconds
/// after each.
const std::string ShufflingAboutTheBay = R"(key Up down
wait 0.6
key Up up
wait 7
key Right down
key Up down
wait 0.5
key Up up
key Right up
wait 7
key Down down
wait 0.5
key Down up
wait 7
key Left down
key Up down
wait 0.7
key Up up
key Left up
wait 7
key Right down
key Down down
wait 0.4
key Down up
key Right up
wait 7
key Left down
key Up down
wait 0.5
key Up up
key Left up
wait 7
)";

// In the first lesson's car park the view from above came round behind the car a few seconds after each small move that
// left it a few degrees off, and the box looked tilted one way and then the other between two looks. It holds still.
TEST_P(TutorialLayout, TheViewFromAboveHoldsStillWhileTheCarShufflesAboutTheBox)
{
    Play(UpThePromenadeAndIntoTheWayIn + R"(until vehicle.heading > 85
key Right up
until texts has green
until vehicle.position.0 > 503
key Up up
key Down down
until vehicle.speed < 0.3
key Down up
wait 3)");
    const Handle<ViewFromAbove> view = SceneObject::Create("Watch")->AddComponent<ViewFromAbove>();
    const Handle<World::Vehicle> car = World::CameraMovement::Instance()->TrackingVehicle();
    const Vector3 was = car->GetTransform().Forward();
    Play(ShufflingAboutTheBay);
    ASSERT_GT(view->Frames.size(), 100u) << "The view from above was on";
    EXPECT_LT(view->MostTurnWithin(60.0f), 3.0f) << "Degrees that the view turned while the car was moved about";
    EXPECT_GT(Angle(was, car->GetTransform().Forward()), 5.0f) << "The car was turned";
}

/// Keeps, after each frame in which the view from above holds the camera, how far from the screen's vertical the first
/// lesson's box is drawn along its length, in degrees.
struct BoxFromAbove final : Component
{
    void OnAfterFrame() override
    {
        Time += FrameTime::Delta();
        const Handle<World::CameraMovement> camera = World::CameraMovement::Instance();
        const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
        if (!camera || !camera->TrackingVehicle() || camera->IsEnabled() || !bay)
            return;
        if (Since < 0.0f)
            Since = Time;
        const Transform& box = bay->GetTransform();
        const Vector2 along = Vector2(Camera::Main()->WorldToScreenPoint(box.Position() + box.Forward() * 2.0f)) -
                              Vector2(Camera::Main()->WorldToScreenPoint(box.Position()));
        Angles.emplace_back(Time - Since, std::atan2(along.x, along.y) * RadiansToDegrees);
    }

    float Time = 0.0f;
    float Since = -1.0f; // When the view from above took over
    std::vector<std::pair<float, float>> Angles;
};

AUTORYN_REGISTER(BoxFromAbove, Component);

// A stranger spent ten minutes in the first lesson's car park: the view from above took over at the chase view's heading,
// which still trailed the car's turn in through the way in, and the box stood about 50 degrees across the screen; the car
// came at it from its long side, and the view turned as the car went on. The box lies along the lane that the arrows lead
// up, and taken over as the car comes along it, the view stands the box up the screen and holds it there while a
// newcomer, in short presses and a little off line, drives up to it.
TEST_P(TutorialLayout, TheViewFromAboveStandsTheBoxUpTheScreenAndHoldsItThereAsANewcomerDrivesIn)
{
    Play(UpThePromenadeAndIntoTheWayIn + "until vehicle.heading > 85\nkey Right up\n");
    const Handle<BoxFromAbove> watch = SceneObject::Create("Watch")->AddComponent<BoxFromAbove>();
    Play("until texts has green\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 2");
    for (int press = 0; press < 12 && Scene::Instance().FindObject("Bay")->IsActiveInHierarchy(); ++press)
        Play(press == 2 ? "key Left down\nkey Up down\nwait 0.5\nkey Up up\nkey Left up\nwait 4"
                        : "key Up down\nwait 1\nkey Up up\nwait 4");
    ASSERT_FALSE(watch->Angles.empty()) << "The view from above took over";
    // Once it has taken over, in the second or two that it rises and turns in.
    float least = 1e9f;
    float most = -1e9f;
    for (const auto& [time, angle] : watch->Angles)
        if (time > 2.0f)
        {
            least = std::min(least, angle);
            most = std::max(most, angle);
        }
    ASSERT_LE(least, most) << "The view from above stayed on";
    EXPECT_LT(std::max(std::abs(least), std::abs(most)), 6.0f)
        << "Degrees from the screen's vertical that the box was drawn along its length, at most; at the take-over "
        << watch->Angles.front().second;
    EXPECT_LT(most - least, 3.0f) << "Degrees that the box turned on the screen as the car drove in";
}

// In the first lesson's box the pedal lay over the arrows painted on the way to it and was drawn faintly, as a control
// over a goal lets it show through, also while the keys drove it, and the player took it for shut off while the keys still
// worked. A control that is worked is drawn whole, and only one at rest lets the goal show.
TEST_P(TutorialLayout, AControlIsDrawnWholeWhileTheKeysWorkIt)
{
    // Taken before the first key, where the knobs rest.
    const std::size_t keys = UpThePromenadeAndIntoTheWayIn.find("key ");
    Play(UpThePromenadeAndIntoTheWayIn.substr(0, keys));
    WatchTheWorkedControls watch;
    Play(UpThePromenadeAndIntoTheWayIn.substr(keys) + "until vehicle.heading > 85\nkey Right up\n");
    _session.AfterEachFrame = std::ref(watch);
    Play("until texts has green\nuntil vehicle.position.0 > 503\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down "
         "up\nwait 3\n" +
         ShufflingAboutTheBay);
    _session.AfterEachFrame = nullptr;
    // Across, the pedal lies over the box's way in for a part of the shuffle, the box standing up the screen from the
    // moment the view from above takes over; upright a control lies over it for much of the shuffle, and also at rest.
    if (GetParam() == std::pair(1280, 720))
    {
        EXPECT_GT(watch.Worked, 30) << "Frames in which a control over a goal was worked";
    }
    if (GetParam() == std::pair(1080, 2340))
    {
        EXPECT_GT(watch.Worked, 100) << "Frames in which a control over a goal was worked";
    }
    if (GetParam() == std::pair(1080, 2340))
    {
        EXPECT_GT(watch.Resting, 0) << "Frames in which one at rest let the goal show";
    }
}

// As the view from above took over in the car park it swung a quarter turn round to the bay's heading within a second and
// a half, and the player lost the bay; turning slowly, it still came round a quarter turn between two looks some seconds
// apart. It keeps the heading that the chase view had, as the car keeps its own.
TEST_P(SlalomLessonLayout, TheViewFromAboveKeepsTheChaseViewsHeadingAsTheCarEntersTheCarPark)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_2\nuntil dialog None\ndraw off\npace 20\n"
         "follow 479.7 -14 479.7 -8 479.1 4 478.6 16 479.1 28 479.7 40 479.7 86");
    const Handle<ViewFromAbove> view = SceneObject::Create("Watch")->AddComponent<ViewFromAbove>();
    Play("key Up up\nkey Up down\nuntil texts has Now\nkey Left down\nuntil vehicle.heading > 180\nuntil vehicle.heading < "
         "275\nkey Left up\n"
         "until vehicle.position.0 < 466\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 6");
    ASSERT_FALSE(view->Frames.empty()) << "The view from above came on";
    EXPECT_LT(view->MostTurnInASecond(), 20.0f) << "Degrees that the view turned in a second";
    EXPECT_LT(std::abs(DeltaAngle(view->Frames.back().second, view->Frames.front().second)), 30.0f)
        << "Degrees that the view turned from its heading as it took over";
    const Vector3 ahead = World::CameraMovement::Instance()->TrackingVehicle()->GetTransform().Forward();
    EXPECT_LT(std::abs(DeltaAngle(view->Frames.back().second, std::atan2(ahead.x, ahead.z) * RadiansToDegrees)), 4.0f)
        << "Degrees from the car's heading at last, with the car's nose up the screen";
}

// So in the second lesson's bay, where it turned 15 to 75 degrees after each move.
TEST_P(SlalomLessonLayout, TheViewFromAboveHoldsStillWhileTheCarShufflesAboutTheBay)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_2\nuntil dialog None\ndraw off\npace 20\n"
         "follow 479.7 -14 479.7 -8 479.1 4 478.6 16 479.1 28 479.7 40 479.7 86\nkey Up up\nkey Up down\nuntil texts has Now\n"
         "key Left down\nuntil vehicle.heading > 180\nuntil vehicle.heading < 275\nkey Left up\nuntil vehicle.position.0 < "
         "461\nkey Left down\n"
         "until vehicle.heading < 200\nkey Left up\nuntil vehicle.position.2 < 84\nkey Up up\nkey Down down\n"
         "until vehicle.speed < 0.3\nkey Down up\nwait 3");
    const Handle<ViewFromAbove> view = SceneObject::Create("Watch")->AddComponent<ViewFromAbove>();
    const Handle<World::Vehicle> car = World::CameraMovement::Instance()->TrackingVehicle();
    const Vector3 was = car->GetTransform().Forward();
    Play(ShufflingAboutTheBay);
    ASSERT_GT(view->Frames.size(), 100u) << "The view from above was on";
    EXPECT_LT(view->MostTurnWithin(60.0f), 3.0f) << "Degrees that the view turned while the car was moved about";
    EXPECT_GT(Angle(was, car->GetTransform().Forward()), 5.0f) << "The car was turned";
}

INSTANTIATE_TEST_SUITE_P(Screens, SlalomLessonLayout, testing::Values(std::pair(1280, 720), std::pair(720, 1280)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

/// The map after the second lesson, whose next lesson waits for an upgrade.
class UpgradesNeeded : public MapGame
{
protected:
    UpgradesNeeded() : MapGame({.Width = 1280, .Height = 720, .Render = false}) { Pass("school", 2); }
};

TEST_F(UpgradesNeeded, TheDialogCountsTheUpgradesOnce)
{
    OpenMap();
    Play("click Actions/StartButton\nuntil dialog ConfirmGoToGarageUpgrades\nwait 1.5");
    // Beside the line's count of the upgrades that the lesson needs, the bar's count of all the car's upgrades read as
    // the same count.
    std::vector<std::string> counts;
    for (const Handle<Label>& label : Scene::Instance().FindComponents<Label>())
        if (label->GetObject().IsActiveInHierarchy() &&
            label->GetObject().Path().find("ConfirmGoToGarageUpgradesDialogView/") != std::string::npos &&
            label->Text().find('/') != std::string::npos && label->Text().find('<') == std::string::npos)
            counts.push_back(label->GetObject().Path() + " " + label->Text());
    EXPECT_EQ(counts.size(), 1u) << fmt::format("{}", fmt::join(counts, ", "));

    // The bar fills towards the lesson's count too: two of three fitted fill two thirds, and the third is the part missing.
    std::vector<Handle<Ui::VehicleLevelPropgressBarWidget>> bars;
    for (const Handle<Ui::VehicleLevelPropgressBarWidget>& bar :
         Scene::Instance().FindComponents<Ui::VehicleLevelPropgressBarWidget>())
        if (bar->GetObject().IsActiveInHierarchy() &&
            bar->GetObject().Path().find("ConfirmGoToGarageUpgradesDialogView/") != std::string::npos)
            bars.push_back(bar);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->RequiredValue(), 3);
    EXPECT_EQ(bars[0]->CurrentValue(), 2);
    EXPECT_NEAR(bars[0]->CurrentProgressBarValue(), 2.0f / 3.0f, 0.01f) << "The share of the bar filled";
}

// The dialog's count says what it counts, and the locked part beside it which car's level opens it, whole in every language.
TEST_F(UpgradesNeeded, TheDialogAndTheLockedPartSayWhatTheyCountInEveryLanguage)
{
    const auto shownLabels = [](std::string_view within) {
        std::vector<Handle<Label>> labels;
        for (const Handle<Label>& label : Scene::Instance().FindComponents<Label>())
            if (label->GetObject().IsActiveInHierarchy() && label->GetObject().Path().find(within) != std::string::npos)
                labels.push_back(label);
        return labels;
    };
    const auto expectWhole = [](const Handle<Label>& label, std::string_view language) {
        EXPECT_LE(label->PreferredWidth(), label->GetRect().Size().x) << language << ": \"" << label->Text() << "\" is cut";
        EXPECT_EQ(label->Text().find('#'), std::string::npos) << language << ": " << label->Text();
    };
    OpenMap();
    for (const Economy::LanguageCode language : EnumValues<Economy::LanguageCode>())
    {
        Economy::PlayerManager::Settings()->SetLocale(language);
        Play("through CloseButton\nclick Actions/StartButton\nuntil dialog ConfirmGoToGarageUpgrades\nwait 1.5");
        const auto line = shownLabels("ConfirmGoToGarageUpgradesDialogView/Window/Body/Requirement/");
        ASSERT_EQ(line.size(), 2u) << EnumName(language);
        for (const Handle<Label>& label : line)
            expectWhole(label, EnumName(language));
        EXPECT_EQ(line[1]->Text(), "2/3");
        if (language == Economy::LanguageCode::EN)
        {
            EXPECT_EQ(line[0]->Text(), "Upgrades on <b>Pico</b> for this mission");
        }
    }
    Play("click ConfirmButton\nuntil controls has Suspension/SelectButton\nwait 1");
    for (const Economy::LanguageCode language : EnumValues<Economy::LanguageCode>())
    {
        Economy::PlayerManager::Settings()->SetLocale(language);
        Play("wait 0.5");
        const auto opens = shownLabels("Suspension/SelectButton/Face/Opens");
        ASSERT_EQ(opens.size(), 1u) << EnumName(language);
        expectWhole(opens[0], EnumName(language));
        EXPECT_NE(opens[0]->Text().find('2'), std::string::npos) << opens[0]->Text();
    }
}

/// The third lesson, for a player who has passed the first two and made the upgrade that it waits for.
class ReversingLessonLayout : public MapGame, public testing::WithParamInterface<std::pair<int, int>>
{
protected:
    ReversingLessonLayout() : MapGame({.Width = GetParam().first, .Height = GetParam().second, .Render = false})
    {
        Pass("school", 2);
        for (const Ref<Economy::VehicleComponent>& component : ThePlayer().GetGarage()->GetVehicleById("pico")->Components())
            component->Upgradable().SetCurrentLevelIndex(1);
    }
};

TEST_P(ReversingLessonLayout, TheInstructorLeavesTheBayInSightWhenHeAsksForIt)
{
    ASSERT_GE(ThePlayer().GetGarage()->GetVehicleById("pico")->TotalComponentUpgraded(), 3);
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\ndrive\nuntil dialog MessageTutorial\nwait 1");
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    const std::vector<ScreenBox> bayOnScreen{BoxOnScreen(*bay)};
    ASSERT_LT(bayOnScreen.front().Min.x, bayOnScreen.front().Max.x) << "the box is drawn";
    std::vector<ScreenBox> instructor = Shown("MessageTutorialDialogView", "Speech");
    for (const ScreenBox& box : Shown("MessageTutorialDialogView", "Character"))
        instructor.push_back(box);
    ExpectClear(instructor, bayOnScreen);
    ExpectClear(bayOnScreen, DrivingScreen());
    ExpectClear(instructor, DrivingScreen());
    // Nor the car that is to back into it: upright his bubble lay over it.
    const std::vector<ScreenBox> car = PlayerCar();
    ASSERT_EQ(car.size(), 5u);
    ExpectClear(instructor, car);
    ExpectWithin(bayOnScreen, {{"the screen", Vector2(0.0f), Vector2(float(GetParam().first), float(GetParam().second))}});
    ExpectWithin(Shown("MessageTutorialDialogView", "Face"), Shown("MessageTutorialDialogView", "Bubble"));
}

TEST_P(ReversingLessonLayout, TheButtonsComeAsTheInstructorSaysWhatTheyAreForAndTheOrangeOneTakesTheFirstTap)
{
    ThePlayer().GetTutorial(Economy::TutorialType::InMissionRestartTutorial)->SetIsCompleted(false);
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\ndrive\nuntil dialog MessageTutorial\nwait 1");
    for (const char* button : {"RestartButton", "HandbrakeButton"})
        EXPECT_TRUE(Shown("HUDWindowView", button).empty()) << button << " before he speaks of it";

    // A page points at the handbrake and says what it does.
    Play("click NextButton\nuntil dialog FadeTutorial\nwait 1\nexpect texts has handbrake");
    const std::vector<ScreenBox> handbrake = Shown("HUDWindowView", "HandbrakeButton");
    ExpectWithin(handbrake, Shown("FadeTutorialDialogView", "Hole"));

    // Then, in a remark that leaves the screen free, he asks for the orange button, which the arrow points at.
    Play("click NextButton\nuntil texts has orange\nuntil highlight has RestartButton\nwait 1");
    const std::vector<ScreenBox> button = Shown("HUDWindowView", "RestartButton");
    ASSERT_EQ(button.size(), 1u);
    const std::vector<ScreenBox> arrow = Shown("ButtonClickTutorialDialogView", "Picture");
    ExpectClear(arrow, DrivingScreen());
    ASSERT_EQ(arrow.size(), 1u);
    const float middle = (arrow.front().Min.y + arrow.front().Max.y) * 0.5f;
    EXPECT_TRUE(button.front().Min.y < middle && middle < button.front().Max.y) << "level with the button";
    const float unit = GetParam().first > GetParam().second ? GetParam().second / 720.0f : GetParam().first / 960.0f;
    EXPECT_NEAR(arrow.front().Max.x, button.front().Min.x, 16.0f * unit) << "its tip at the button's edge";
    for (const char* control : {"SteeringSlider", "Pedal"})
        EXPECT_FALSE(Shown("HUDWindowView", control).empty()) << control << " under the arrow";
    // His remark leaves the buttons beside the minimap, and the arrow, in sight.
    ExpectClear(Shown("Character", "Speech"), DrivingScreen());
    ExpectClear(Shown("Character", "Speech"), arrow);

    // The first tap on the button puts the car in front of the bay, lined up to back into it, where it stays, in sight all
    // the while and drawn in every frame; he asks it at once to back in.
    const Vector2 tap = (button.front().Min + button.front().Max) * 0.5f;
    Play(fmt::format("press {} {}\nrelease", tap.x, float(GetParam().second) - tap.y));
    for (int frame = 0; frame < 180; ++frame)
    {
        _session.RunFrame();
        if (frame == 60)
            Play("expect texts lacks orange\nexpect texts has between");
        const Handle<World::Vehicle> vehicle = World::CameraMovement::Instance()->TrackingVehicle();
        for (const Handle<Renderer>& renderer : vehicle->GetComponentsInChildren<Renderer>())
            ASSERT_TRUE(renderer->IsEnabled())
                << renderer->GetObject().Path() << " is not drawn " << frame << " frames after the reset";
        const Vector3 car = vehicle->GetTransform().Position();
        const Vector3 point = Camera::Main()->WorldToScreenPoint(car);
        ASSERT_TRUE(point.z > 0.0f && 0.0f < point.x && point.x < float(GetParam().first) && 0.0f < point.y &&
                    point.y < float(GetParam().second))
            << "out of sight " << frame << " frames after the reset, at " << point.x << ", " << point.y;
        ASSERT_TRUE(434.0f < car.x && car.x < 460.0f && 175.0f < car.z && car.z < 205.0f)
            << "out of the court " << frame << " frames after the reset, at " << car.x << ", " << car.z;
    }
    Play("expect tutorial == None\nexpect vehicle.position.0 > 447\nexpect vehicle.position.0 < 448.2\n"
         "expect vehicle.position.2 < 196");
}

// Through the gate and as the instructor spoke in the court, the view from above swung round to the bay's heading within a
// second or two; it now comes round slowly.
TEST_P(ReversingLessonLayout, TheViewFromAboveComesRoundSlowlyThroughTheGateAndAsTheInstructorSpeaks)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3");
    const Handle<ViewFromAbove> view = SceneObject::Create("Watch")->AddComponent<ViewFromAbove>();
    Play("drive\nuntil dialog MessageTutorial\nwait 2\nthrough NextButton\nwait 6");
    ASSERT_FALSE(view->Frames.empty()) << "The view from above came on";
    EXPECT_LT(view->MostTurnInASecond(), 20.0f) << "Degrees that the view turned in a second";
}

// Driven under the barrier with Up held, the view from above rose from 14 m to 72 m over the car in half a second, to
// frame the far bay while the gate's remark was still up, and then turned 104 degrees as the car went on, ending with the
// car pointing right: a player whose car had met the gate's post could not tell which way to steer off it. The view
// takes over at the chase view's heading, rises over a second or two and keeps the car's nose up the screen.
TEST_P(ReversingLessonLayout, TheViewFromAboveTakesOverUnderTheBarrierWithoutAJump)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\nuntil dialog None\ndraw off\npace 20\n"
         "follow 479.7 176 478 184 474 189.5 471 190\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 2");
    const Handle<ViewFromAbove> view = SceneObject::Create("Watch")->AddComponent<ViewFromAbove>();
    Play("key Up down\nuntil vehicle.position.0 < 462\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.2\nkey Down up");
    ASSERT_FALSE(view->Frames.empty()) << "The view from above came on";
    // Through his remark in the court and some seconds after, the car's nose up the screen, give or take.
    Play("wait 2\nthrough NextButton\nwait 6");
    const float leastUp = view->LeastUp;
    const float turn = view->MostTurnWithin(2.0f);
    const float rise = view->MostRiseWithin(0.5f);
    RecordProperty("MostTurnIn2s", std::to_string(turn));
    RecordProperty("MostRiseInHalfASecond", std::to_string(rise));
    EXPECT_GT(leastUp, 0.7f) << "The cosine of the car's way on the screen from straight up, at least";
    EXPECT_LT(turn, 10.0f) << "Degrees that the view turned within two seconds";
    EXPECT_LT(rise, 20.0f) << "Metres that the view rose within half a second, from " << view->Heights.front().second;
}

// The car stops just inside the barrier, for the instructor; the arm stood its whole nine metres up beside it, and from
// above more than five metres of it were drawn across the car. Raised, it is drawn in, and lies clear of the car on the
// screen but for its foot beside the car's tail.
TEST_P(ReversingLessonLayout, TheRaisedArmIsNotDrawnAcrossTheCarThatCameThroughUnderIt)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\nuntil dialog None\ndraw off\npace 20\n"
         "follow 479.7 176 478 184 474 189.5 471 190\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 2\n"
         "key Up down\nuntil vehicle.position.0 < 462\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.2\nkey Down up");
    const Handle<World::Vehicle> car = World::CameraMovement::Instance()->TrackingVehicle();
    Handle<Renderer> arm;
    for (const Handle<Renderer>& renderer : Scene::Instance().FindComponents<Renderer>())
        if (renderer->GetObject().Name() == "Arm" &&
            (!arm || Distance(renderer->GetTransform().Position(), car->GetTransform().Position()) <
                         Distance(arm->GetTransform().Position(), car->GetTransform().Position())))
            arm = renderer;
    ASSERT_TRUE(arm);
    ASSERT_LT(Distance(arm->GetTransform().Position(), car->GetTransform().Position()), 12.0f) << "the hotel's gate";

    int frames = 0, raised = 0;
    float most = 0.0f; // Metres of the arm drawn over the car's body, at most
    const auto look = [&] {
        ++frames;
        const Transform& transform = arm->GetTransform();
        raised += transform.Up().y < 0.5f ? 1 : 0;
        // The car's body, without the margins that its corners' box leaves on the screen around it.
        ScreenBox box = BoxOnScreen(car->GetObject());
        const Vector2 margin = (box.Max - box.Min) * 0.2f;
        box.Min += margin;
        box.Max -= margin;
        // Along the arm from its pivot at the post to its tip.
        int inside = 0;
        for (int step = 0; step <= 40; ++step)
        {
            const Vector2 point(
                Camera::Main()->WorldToScreenPoint(transform.TransformPoint(Vector3(-8.6f * step / 40.0f, 0.0f, 0.0f))));
            inside += box.Min.x < point.x && point.x < box.Max.x && box.Min.y < point.y && point.y < box.Max.y ? 1 : 0;
        }
        most = std::max(most, static_cast<float>(inside) / 40.0f * 8.6f * transform.LocalScale().x);
    };
    for (int frame = 0; frame < 120; ++frame)
    {
        _session.RunFrame();
        look();
    }
    Play("through NextButton");
    for (int frame = 0; frame < 120; ++frame)
    {
        _session.RunFrame();
        look();
    }
    EXPECT_GT(raised, frames / 2) << "the arm stands raised while the car is under it";
    // Its foot stands beside the car's tail, which may hide a little of it.
    EXPECT_LT(most, 0.5f) << "metres of the arm drawn over the car, at most, in " << frames << " frames";
}

TEST_P(ReversingLessonLayout, WhileTheInstructorIsSilentTheViewFromAboveFramesTheCarAndTheBayLarge)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\ndrive\nuntil dialog MessageTutorial\n"
         "through NextButton\nwait 1\nuntil controls has RestartButton\nclick RestartButton\nuntil tutorial == None\nwait 3");
    ASSERT_TRUE(Shown("Character", "Speech").empty()) << "he says nothing";
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    const ScreenBox car = BoxOnScreen(World::CameraMovement::Instance()->TrackingVehicle()->GetObject());
    const ScreenBox box = BoxOnScreen(*bay);
    ASSERT_LT(World::CameraMovement::Instance()->TrackingVehicle()->GetTransform().Position().z, 196.0f) << "put back";
    // Where the orange button puts it, the car stands some 8 m from the bay; the two fill most of the screen's height
    // between the controls and the counters at the top, or upright most of its width.
    const float height = float(GetParam().second);
    const float top = std::max(car.Max.y, box.Max.y) / height;
    const float bottom = std::min(car.Min.y, box.Min.y) / height;
    const float width = float(GetParam().first);
    const float across = (std::max(car.Max.x, box.Max.x) - std::min(car.Min.x, box.Min.x)) / width;
    EXPECT_TRUE(top - bottom > 0.45f || across > 0.55f)
        << "from " << bottom << " to " << top << " of the screen's height, across " << across << " of its width";
    ExpectClear({car, box}, DrivingScreen());
    for (const char* meter : {"Counter", "Timer"})
        ExpectClear({car, box}, Shown("Meters", meter));
}

// From above, the car is seen large enough for its nose to be told from its tail, pointing the way it goes as it comes in
// through the gate and stops for the instructor, with the bay whole beside it; put somewhere by the game, as the orange
// button puts it in front of the bay lined up to back in, it points up the screen, so that Up takes it up and Down back
// down into the bay. Held with north up the screen, a car lined up for the bay pointed down it, and a player who took its
// top for its nose drove it out of the bay with Up; turned to the south as the car came in going west, the view ended with
// the car pointing right.
TEST_P(ReversingLessonLayout, FromAboveTheCarPointsTheWayItGoesAndACarPutInFrontOfTheBayPointsUpTheScreen)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\ndrive\nuntil dialog MessageTutorial\nwait 1");
    const Handle<World::Vehicle> car = World::CameraMovement::Instance()->TrackingVehicle();
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    const float half = 0.5f * car->VehiclePhysics()->Length();
    const float shorter = std::min(float(GetParam().first), float(GetParam().second));
    const ScreenBox screen{"the screen", Vector2(0.0f), Vector2(float(GetParam().first), float(GetParam().second))};
    // The car's way on the screen, nose less tail; up is +y and right +x.
    const auto drawn = [&] {
        const Transform& body = car->GetTransform();
        return Vector2(Camera::Main()->WorldToScreenPoint(body.TransformPoint({0.0f, 0.0f, half}))) -
               Vector2(Camera::Main()->WorldToScreenPoint(body.TransformPoint({0.0f, 0.0f, -half})));
    };
    // The bay whole and clear of the controls, the car on the screen and long enough to tell its nose from its tail.
    const auto expectInSight = [&](std::string_view when) {
        SCOPED_TRACE(when);
        ExpectWithin({BoxOnScreen(car->GetObject()), BoxOnScreen(*bay)}, {screen});
        ExpectClear({BoxOnScreen(*bay)}, DrivingScreen());
        EXPECT_GT(glm::length(drawn()), 0.1f * shorter) << "the car's length on the screen";
    };
    ASSERT_FALSE(World::CameraMovement::Instance()->IsEnabled()) << "seen from above";
    expectInSight("as he asks for the bay");
    // Come in through the gate, the car points up the screen, give or take the turn that it has made towards the bay.
    const Vector3 ahead = WithY(car->GetTransform().Forward(), 0.0f);
    const Vector2 along = drawn();
    EXPECT_GT(along.y, 0.3f * glm::length(along))
        << "come in going " << ahead.x << ", " << ahead.z << ", drawn " << along.x << ", " << along.y;

    Play("through NextButton\nwait 1\nuntil controls has RestartButton\nclick RestartButton\nuntil tutorial == None\nwait 3");
    ASSERT_LT(car->GetTransform().Position().z, 196.0f) << "put in front of the bay";
    expectInSight("put in front of the bay");
    ExpectClear({BoxOnScreen(car->GetObject())}, DrivingScreen());
    EXPECT_GT(drawn().y, 0.9f * glm::length(drawn())) << "put in front of the bay, drawn " << drawn().x << ", " << drawn().y;
    // Far from the bay, on the court's far side and by the gate, the view goes towards the bay only as far as it shows the
    // car large: framing the bay whole from there, it showed the car 40 to 70 px long at 1280x720. Put there facing any
    // way, the car points up the screen.
    for (const auto& [at, heading] :
         {std::pair(Vector3(436.0f, -6.7f, 188.0f), 90.0f), std::pair(Vector3(460.0f, -6.7f, 180.0f), 250.0f),
          std::pair(Vector3(440.0f, -6.7f, 178.0f), 20.0f), std::pair(Vector3(466.0f, -6.7f, 190.0f), 270.0f)})
    {
        SCOPED_TRACE(fmt::format("at ({}, {}) headed {}", at.x, at.z, heading));
        car->MoveTO(at, FromEuler(0.0f, heading, 0.0f));
        Play("wait 3");
        const Transform& body = car->GetTransform();
        const Vector2 nose(Camera::Main()->WorldToScreenPoint(body.TransformPoint({0.0f, 0.0f, half})));
        const Vector2 tail(Camera::Main()->WorldToScreenPoint(body.TransformPoint({0.0f, 0.0f, -half})));
        EXPECT_GT(glm::length(nose - tail), 0.105f * shorter) << "the car's length on the screen";
        EXPECT_GT(nose.y - tail.y, 0.9f * glm::length(nose - tail)) << "put there, up the screen";
    }
    // Lined up in front of the bay, Up takes the car up the screen, past what stands still there, and Down back down.
    car->MoveTO({447.6f, -6.7f, 195.0f}, FromEuler(0.0f, 180.0f, 0.0f));
    Play("wait 3");
    for (const auto& [key, upward] : {std::pair("Up", true), std::pair("Down", false)})
    {
        const Vector3 was = car->GetTransform().Position();
        Play(fmt::format("key {} down\nwait 0.8\nkey {} up\nwait 2", key, key));
        const Vector2 moved = Vector2(Camera::Main()->WorldToScreenPoint(car->GetTransform().Position())) -
                              Vector2(Camera::Main()->WorldToScreenPoint(was));
        EXPECT_GT(upward ? moved.y : -moved.y, 0.9f * glm::length(moved)) << key << " moved it " << moved.x << ", " << moved.y;
        EXPECT_GT(glm::length(moved), 0.03f * shorter) << key;
    }
}

// A newcomer lets go of Up just inside the barrier, and the instructor's brake stops the car some 11 m from the bay. As he
// asked for the bay, the view from above pulled back to frame it whole with the car, which was drawn 53 to 55 px long at
// 1280x720; seen from there too, the car is long enough to tell its nose from its tail, with the bay whole beside it and
// clear of the controls and of him. Let go of under the raised arm, the car stopped too far from the bay for the frame that
// his bubble leaves: the view framed the car alone, in the middle of the screen, and the bay stood off the top, or under him.
TEST_P(ReversingLessonLayout, ACarStoppedJustInsideTheGateIsSeenLargeWithTheBayWholeAsHeAsksForIt)
{
    for (const float letGo : {465.5f, 463.0f, 460.0f})
    {
        SCOPED_TRACE(fmt::format("Up let go of at x {}", letGo));
        OpenMap();
        Play(fmt::format("through Actions/StartButton ConfirmButton\nuntil mission == school_3\nuntil dialog None\ndraw off\n"
                         "pace 20\nfollow 479.7 176 478 184 474 189.5 471 190\nkey Down down\nuntil vehicle.speed < 0.3\n"
                         "key Down up\nwait 2\nkey Up down\nuntil vehicle.position.0 < {}\nkey Up up\n"
                         "until dialog MessageTutorial\nwait 3",
                         letGo));
        const Handle<World::Vehicle> car = World::CameraMovement::Instance()->TrackingVehicle();
        const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
        ASSERT_TRUE(bay);
        ASSERT_FALSE(World::CameraMovement::Instance()->IsEnabled()) << "seen from above";
        const Vector3 at = car->GetTransform().Position();
        ASSERT_GT(Distance(WithY(at, 0.0f), WithY(bay->GetTransform().Position(), 0.0f)), 9.0f) << "stopped short of the bay";
        const float half = 0.5f * car->VehiclePhysics()->Length();
        const Transform& body = car->GetTransform();
        const float length = glm::length(Vector2(Camera::Main()->WorldToScreenPoint(body.TransformPoint({0.0f, 0.0f, half}))) -
                                         Vector2(Camera::Main()->WorldToScreenPoint(body.TransformPoint({0.0f, 0.0f, -half}))));
        RecordProperty(fmt::format("CarLengthAt{}", int(letGo)), std::to_string(length));
        const std::vector<ScreenBox> bayOnScreen{BoxOnScreen(*bay)};
        ExpectWithin({BoxOnScreen(car->GetObject()), bayOnScreen.front()},
                     {{"the screen", Vector2(0.0f), Vector2(float(GetParam().first), float(GetParam().second))}});
        ExpectClear(bayOnScreen, DrivingScreen());
        ExpectClear(PlayerCar(), DrivingScreen());
        std::vector<ScreenBox> instructor = Shown("MessageTutorialDialogView", "Speech");
        for (const ScreenBox& box : Shown("MessageTutorialDialogView", "Character"))
            instructor.push_back(box);
        ExpectClear(instructor, bayOnScreen);
        EXPECT_GT(length, 0.1f * std::min(float(GetParam().first), float(GetParam().second)))
            << "the car's length on the screen, stopped at " << at.x << ", " << at.z;
    }
}

// The view from above rises as the car goes under the open barrier's arm, and the box slides in across the top edge of the
// screen as it rises; it never shows under the buttons or the minimap, and once whole it stays whole. The chase view, which
// looks far up the road, may show the box's near edge at the top before the view from above takes over: that is the box
// coming into sight ahead, as any goal does, and only the rise is timed.
TEST_P(ReversingLessonLayout, TheBayFirstShowsWholeAndClearOfTheButtonsAndTheMinimap)
{
    // Up to the barrier, where the car waits for the gate, and through it into the court at a crawl.
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\nuntil dialog None\ndraw off\npace 20\n"
         "follow 479.7 176 478 184 474 189.5 471 190\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 2\n"
         "key Up down");
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    const Vector2 screen = Screen::Size();
    int seen = 0;
    int cut = 0;
    bool wasWhole = false;
    for (int frame = 0; frame < 600 && Shown("MessageTutorialDialogView", "Speech").empty(); ++frame)
    {
        _session.RunFrame();
        const ScreenBox box = BoxOnScreen(*bay);
        const bool isOff = box.Max.x < 0.0f || box.Max.y < 0.0f || box.Min.x > screen.x || box.Min.y > screen.y;
        if (isOff)
            continue;
        ++seen;
        const bool isWhole = box.Min.x >= 0.0f && box.Min.y >= 0.0f && box.Max.x <= screen.x && box.Max.y <= screen.y;
        // Cut only by the top edge, as the view rises over the court.
        EXPECT_TRUE(isWhole || (box.Min.x >= 0.0f && box.Min.y >= 0.0f && box.Max.x <= screen.x && !wasWhole))
            << "frame " << frame << ": part of the box at " << box.Min.x << "," << box.Min.y << " to " << box.Max.x << ","
            << box.Max.y;
        cut += !isWhole && !World::CameraMovement::Instance()->IsEnabled();
        wasWhole = wasWhole || isWhole;
        ExpectClear({box}, DrivingScreen());
    }
    EXPECT_GT(seen, 0) << "frames with the box in sight before he speaks";
    EXPECT_LT(cut, 30) << "frames of the view from above with the box cut by the top edge";
    Play("key Up up");
}

TEST_P(ReversingLessonLayout, ACarThatStopsJustInsideTheGateIsToldWhatToDo)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\nuntil dialog None\ndraw off\npace 20\n"
         "follow 479.7 176 478 184 474 189.5 471 190\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 2\n"
         "key Up down\nuntil vehicle.position.0 < 465.5\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.2\nkey Down up\n"
         "wait 1.5\nexpect vehicle.position.0 > 460\nexpect dialog == MessageTutorial");
}

// Stopped with its back still under the barrier's arm as the instructor speaks, the car keeps the barrier up over it: the arm
// came down across its roof and stayed there through his bubbles.
TEST_P(ReversingLessonLayout, TheBarrierStaysUpOverACarStoppedUnderItsArm)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\nuntil dialog None\ndraw off\npace 20\n"
         "follow 479.7 176 478 184 474 189.5 471 190\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 2\n"
         "key Up down\nuntil vehicle.position.0 < 465\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.2\nkey Down up");
    const Handle<SceneObject> gate = Scene::Instance().FindObject("Gate_466_190");
    ASSERT_TRUE(gate);
    const Handle<SceneObject> arm = gate->Find("Arm");
    const Handle<World::Vehicle> car = World::CameraMovement::Instance()->TrackingVehicle();
    const float armAt = arm->GetComponent<Collider>()->WorldBounds().Center.x;
    int under = 0;
    for (int frame = 0; frame < 600; ++frame)
    {
        _session.RunFrame();
        const Bounds local = car->VehiclePhysics()->LocalBounds();
        float from = 1e9f, to = -1e9f, top = -1e9f;
        for (const float x : {local.Min().x, local.Max().x})
            for (const float y : {local.Min().y, local.Max().y})
                for (const float z : {local.Min().z, local.Max().z})
                {
                    const Vector3 corner = car->GetTransform().TransformPoint({x, y, z});
                    from = std::min(from, corner.x);
                    to = std::max(to, corner.x);
                    top = std::max(top, corner.y);
                }
        if (from < armAt && armAt < to)
        {
            ++under;
            // The arm's far end, 8 m out from its pivot at the post.
            ASSERT_GT(arm->GetTransform().TransformPoint({-8.0f, 0.0f, 0.0f}).y, top + 2.0f)
                << "the arm is down over the car " << frame << " frames after it stopped, at " << from << " to " << to;
        }
    }
    EXPECT_EQ(under, 600) << "the car stays under the arm";
    Play("expect dialog == MessageTutorial");
}

TEST_P(ReversingLessonLayout, ACarThatGoesOnPastTheWayInIsToldToSlowDownAndThenToTurnRound)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\nuntil dialog None\ndraw off\nkey Up down\n"
         "until texts has Slow\nexpect vehicle.position.2 < 172\nuntil vehicle.position.2 > 210\nkey Up up\n"
         "until texts has far\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 6\nexpect texts has far\n"
         "drive 479.7 184 reverse\nfollow 474 189.5 471 190\nuntil texts has ring\nexpect texts lacks far");
}

TEST_P(ReversingLessonLayout, TheRemarkAboutTheGatesRingLeavesTheRingInSight)
{
    // Stopped short of the hotel's gate as the instructor speaks of the ring that fills as it opens.
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\nuntil dialog None\ndraw off");
    World::CameraMovement::Instance()->TrackingVehicle()->MoveTO({478.0f, -6.7f, 190.0f}, FromEuler(0.0f, 270.0f, 0.0f));
    Play("wait 2\nkey Up down\nuntil texts has ring\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.2\nkey Down up\nwait 2");
    const std::vector<ScreenBox> before = Shown("Character", "Speech");
    ASSERT_EQ(before.size(), 1u) << "he speaks";
    // Where the barrier's ring comes depends on how the car comes up to it, and it has no mark of its own: put there, under
    // his bubble, the bubble steps aside from it.
    const Vector2 middle = (before.front().Min + before.front().Max) * 0.5f;
    World::IParkingIndicator::Current()->Show(Camera::Main()->ScreenToWorldPoint({middle, 12.0f}), World::IconEnum::Lock);
    Play("wait 0.5");
    for (int frame = 0; frame < 60; ++frame)
    {
        _session.RunFrame();
        ASSERT_FALSE(Shown("Character", "Speech").empty()) << "he speaks on";
        ExpectClear(Shown("Character", "Speech"), Shown("ParkingIndicator", "Content"));
    }
}

// Braked to a stop at the hotel's barrier, or rolling up to it as it opens, the remark about the ring that fills as it
// opens leaves the ring in sight while it fills: with the view from above rising as the car waited at the barrier, the
// ring swung round under the remark.
TEST_P(ReversingLessonLayout, TheRemarkAtTheGateLeavesItsRingInSightHoweverTheCarComesUp)
{
    // The heading runs from 0 to 360: a car stopped pointing north at the call turns through 0 first.
    const std::string turnIn =
        "key Left down\nkey Up down\nuntil vehicle.heading > 300\nuntil vehicle.heading < 275\nkey Left up\n";
    const std::pair<const char*, std::string> approaches[] = {
        {"braked at the barrier",
         "key Up down\nuntil texts has Slow\nkey Up up\nkey Down down\nuntil vehicle.speed < 3\n"
         "key Down up\nkey Up down\nuntil texts has Turn\nkey Up up\n" +
             turnIn + "until vehicle.position.0 < 469\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.2\nkey Down up\n"},
        // Up is held on out of the turn onto the ground that opens the barrier, and let go of there: let go of as the turn
        // ends, the car stops where the turn left it, in the way up, and is asked to come on up to the barrier.
        {"rolling on", "key Up down\nuntil texts has Slow\nkey Up up\nkey Down down\nuntil vehicle.speed < 3\nkey Down up\n"
                       "key Up down\nuntil texts has Turn\nkey Up up\n" +
                           turnIn + "until vehicle.position.0 < 472\nkey Up up\n"},
    };
    for (const auto& [how, keys] : approaches)
    {
        SCOPED_TRACE(how);
        OpenMap();
        Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\nuntil dialog None\ndraw off");
        int covered = 0;
        int seen = 0;
        int frame = 0;
        _session.AfterEachFrame = [&] {
            ++frame;
            const std::vector<ScreenBox> bubble = Shown("Character", "Speech");
            const std::vector<ScreenBox> ring = Shown("ParkingIndicator", "Content");
            if (bubble.empty() || ring.empty())
                return;
            ++seen;
            const bool over = std::ranges::any_of(ring, [&](const ScreenBox& r) { return bubble.front().Overlaps(r); });
            covered = over ? covered + 1 : 0;
            // It may take a few frames to see the ring come under it and step aside.
            EXPECT_LT(covered, 6) << "frame " << frame << ": the bubble at " << bubble.front().Min.x << ","
                                  << bubble.front().Min.y << " to " << bubble.front().Max.x << "," << bubble.front().Max.y
                                  << " lies over the ring at " << ring.front().Min.x << "," << ring.front().Min.y;
        };
        Play(keys + "wait 4");
        _session.AfterEachFrame = nullptr;
        EXPECT_GT(seen, 10) << "frames with the remark and the ring";
    }
}

/// Where the player's car lies on the screen, by the box of its body.
ScreenBox CarOnScreen()
{
    const Handle<World::Vehicle> car = World::CameraMovement::Instance()->TrackingVehicle();
    const Bounds body = car->VehiclePhysics()->LocalBounds();
    ScreenBox box{"the car", Vector2(1e9f), Vector2(-1e9f)};
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3 local(corner & 1 ? body.Max().x : body.Min().x, corner & 2 ? body.Max().y : body.Min().y,
                            corner & 4 ? body.Max().z : body.Min().z);
        const Vector2 point(Camera::Main()->WorldToScreenPoint(car->GetTransform().TransformPoint(local)));
        box.Min = glm::min(box.Min, point);
        box.Max = glm::max(box.Max, point);
    }
    return box;
}

TEST_P(ReversingLessonLayout, TheRemarkAtTheGateAndAKnocksNoticeLeaveTheCarInSight)
{
    // The car comes up to the hotel's barrier and waits there as the view from above swings round to take over and the
    // instructor speaks of the ring.
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\nuntil dialog None\ndraw off");
    World::CameraMovement::Instance()->TrackingVehicle()->MoveTO({478.0f, -6.7f, 190.0f}, FromEuler(0.0f, 270.0f, 0.0f));
    Play("wait 2\nkey Up down\nuntil vehicle.position.0 < 470.5\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.2\n"
         "key Down up\nexpect texts has ring");
    bool knocked = false;
    int moves = 0;
    std::optional<Vector2> bubbleWas;
    for (int frame = 0; frame < 150; ++frame)
    {
        if (frame == 60)
        {
            Economy::GameEventSystem::Instance().AddEvent(Economy::WarningMessageEvent::HealthChange(6, false));
            knocked = true;
        }
        _session.RunFrame();
        if (const std::vector<ScreenBox> bubble = Shown("Character", "Speech"); !bubble.empty())
        {
            moves += bubbleWas && glm::distance(*bubbleWas, bubble.front().Min) > 40.0f;
            bubbleWas = bubble.front().Min;
        }
        // Each may take a few frames to see the car under it and step aside.
        if (frame % 60 < 10)
            continue;
        SCOPED_TRACE(frame);
        std::vector<ScreenBox> notices = Shown("Character", "Speech");
        if (knocked)
            for (const ScreenBox& knock : Shown("Knocks", "Text"))
                notices.push_back(knock);
        for (const ScreenBox& notice : notices)
            EXPECT_FALSE(notice.Overlaps(CarOnScreen())) << notice.Path << " lies over the car";
    }
    EXPECT_LE(moves, 3) << "the bubble went back and forth";
}

// Gone on past the way into the car park and backing up to it, a newcomer found the car at the top of the screen, under
// the instructor's bubble, as the view looked on ahead: his remarks step aside from the car.
TEST_P(TutorialLayout, TheInstructorStepsAsideFromTheCarAsItBacksUpToTheWayIn)
{
    Play("draw off\nuntil window HudMenu\nuntil dialog MessageTutorial\nthrough NextButton\nwait 1\nkey Up down\n"
         "until texts has Slow\nuntil vehicle.position.2 > 110\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.3\n"
         "key Down up\nwait 0.5\nkey Down down");
    int looks = 0;
    int covered = 0;
    int worst = 0;
    std::string where;
    for (int frame = 0; frame < 300; ++frame)
    {
        _session.RunFrame();
        const std::vector<ScreenBox> bubble = Shown("Character", "Speech");
        const ScreenBox car = CarOnScreen();
        if (bubble.empty())
        {
            covered = 0;
            continue;
        }
        ++looks;
        covered = bubble.front().Overlaps(car) ? covered + 1 : 0;
        if (covered > worst)
        {
            worst = covered;
            where = fmt::format("the bubble at {:.0f},{:.0f} to {:.0f},{:.0f} over the car at {:.0f},{:.0f} to {:.0f},{:.0f}",
                                bubble.front().Min.x, bubble.front().Min.y, bubble.front().Max.x, bubble.front().Max.y, car.Min.x,
                                car.Min.y, car.Max.x, car.Max.y);
        }
    }
    Play("key Down up");
    EXPECT_GT(looks, 60) << "frames with a remark while the car backs";
    // It may take a few frames to see the car come under it and step aside.
    EXPECT_LT(worst, 6) << "frames in a row with " << where;
}

/// Where the navigator's line lies on the screen, as drawn on the road ahead of the car within this many metres of it.
std::vector<ScreenBox> LineOnScreen(float reach)
{
    std::vector<ScreenBox> line;
    const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
    if (!navigator || navigator->LastPath().IsEmpty())
        return line;
    const Transform& car = World::CurrentPlayerVehicle()->GetTransform();
    const Vector2 screen = Screen::Size();
    for (const size_t link : navigator->ArrowedLinks())
    {
        const std::vector<Vector3>& outline = navigator->ArrowMesh(link)->Positions;
        for (size_t i = 0; i + 2 < outline.size(); ++i)
            for (float t = 0.0f; t < 1.0f; t += 0.1f)
            {
                const Vector3 world = Lerp(outline[i], outline[i + 2], t);
                const Vector3 point = Camera::Main()->WorldToScreenPoint(world);
                const float off = Distance(world, car.Position());
                if (off <= reach && Dot(world - car.Position(), car.Forward()) > 0.0f && point.z > 0.0f && point.x >= 0.0f &&
                    point.y >= 0.0f && point.x <= screen.x && point.y <= screen.y)
                    line.push_back({fmt::format("the line {:.0f} m off", off), Vector2(point) - 1.0f, Vector2(point) + 1.0f});
            }
    }
    return line;
}

// Coming up the street to the hotel's gate at a lesson's pace and turning in, the instructor's remarks leave the
// navigator's line on the road ahead in sight, and the turn that it takes: at his place across the top he hid the
// turn into the gate, and only a stub of the line showed at his bubble's edge. Where he goes instead, he stays clear of
// the controls, the minimap and the buttons beside it.
TEST_P(ReversingLessonLayout, TheInstructorLeavesTheLineAndTheTurnToTheGateInSight)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\nuntil dialog None\ndraw off");
    int covered = 0;
    int worst = 0;
    int looks = 0;
    int moves = 0;
    std::optional<Vector2> bubbleWas;
    std::string where;
    _session.AfterEachFrame = [&] {
        const std::vector<ScreenBox> bubble = Shown("Character", "Speech");
        if (!bubble.empty())
        {
            moves += bubbleWas && glm::distance(*bubbleWas, bubble.front().Min) > 40.0f;
            bubbleWas = bubble.front().Min;
        }
        const std::vector<ScreenBox> line = LineOnScreen(30.0f);
        if (bubble.empty() || line.empty())
            return;
        ++looks;
        const auto over = std::ranges::find_if(line, [&](const ScreenBox& point) { return bubble.front().Overlaps(point); });
        covered = over == line.end() ? 0 : covered + 1;
        if (covered > worst)
        {
            worst = covered;
            where = fmt::format("{} under the bubble at {:.0f},{:.0f} to {:.0f},{:.0f}, the car at {:.1f}", over->Path,
                                bubble.front().Min.x, bubble.front().Min.y, bubble.front().Max.x, bubble.front().Max.y,
                                World::CurrentPlayerVehicle()->GetTransform().Position().z);
        }
        if (!HasFailure())
            ExpectClear(bubble, DrivingScreen());
    };
    Play("pace 20\nfollow 479.7 160 479.7 181 478 184 474 189.5 471 190\nkey Up up\nkey Down down\n"
         "until vehicle.speed < 0.2\nkey Down up\nwait 1");
    _session.AfterEachFrame = nullptr;
    EXPECT_GT(looks, 60) << "frames with a remark and the line";
    // It may take a few frames to see the line come under it and step aside.
    EXPECT_LT(worst, 6) << "frames in a row with " << where;
    EXPECT_LE(moves, 5) << "the bubble went back and forth";
}

/// How much of the fog lies over what is this far ahead of the camera, as the scene's shaders mix it in: the haze that
/// thickens with the distance, and the fog that closes in over the last part of the way to the far plane.
float FogOver(float depth)
{
    const Lighting& lighting = Lighting::Instance();
    if (!lighting.FogEnabled)
        return 0.0f;
    const float farClip = Camera::Main()->FarClip;
    const float haze = depth * lighting.FogDensity;
    return std::min(std::max(haze * haze, (depth - 0.78f * farClip) / (0.22f * farClip)), 1.0f);
}

/// The farthest that a corner of what the object draws lies ahead of the camera, in metres.
float DrawnDepth(const SceneObject& object)
{
    float depth = 0.0f;
    for (const Handle<Renderer>& renderer : object.GetComponentsInChildren<Renderer>())
    {
        const Bounds bounds = renderer->WorldBounds();
        for (const Vector3& corner : {bounds.Min(), bounds.Max()})
            depth = std::max(depth, Camera::Main()->WorldToScreenPoint(corner).z);
    }
    return depth;
}

TEST_P(ReversingLessonLayout, TheCarAndTheBayStayClearOfTheFogWhileTheCarIsManoeuvred)
{
    OpenMap();
    Play("through Actions/StartButton ConfirmButton\nuntil mission == school_3\ndrive\nuntil dialog MessageTutorial\n"
         "through NextButton\nwait 1\nif tutorial == InMissionRestartTutorial click RestartButton\nuntil tutorial == None\n"
         "daytime 0\nwait 1");
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    // At dawn, when the haze is thickest.
    ASSERT_GT(Lighting::Instance().FogDensity, 0.005f);
    const auto expectClear = [&](const std::string& when, int tenths) {
        for (int tenth = 0; tenth < tenths; ++tenth)
        {
            _session.Wait(0.1f);
            const Handle<World::Vehicle> vehicle = World::CameraMovement::Instance()->TrackingVehicle();
            const float away = Distance(Camera::Main()->GetTransform().Position(), vehicle->GetTransform().Position());
            for (const auto& [what, depth] :
                 {std::pair("the car", DrawnDepth(vehicle->GetObject())), std::pair("the bay", BoxDepth(*bay))})
                ASSERT_LT(FogOver(depth), 0.25f) << what << " " << depth << " m from the camera, which stands " << away
                                                 << " m from the car, " << tenth << " tenths after " << when;
        }
    };
    // Slowly past the bay, a stop, back with the wheel turned, forward on the other lock, and standing there.
    const std::pair<const char*, int> moves[] = {
        {"key Up down", 8},
        {"key Up up", 10},
        {"key Down down", 10},
        {"key Down up", 20},
        {"key Down down\nkey Left down", 15},
        {"key Down up\nkey Left up", 30},
        {"key Up down\nkey Right down", 15},
        {"key Up up\nkey Right up\nkey Down down", 10},
        {"key Down up", 10},
        {"key Down down\nkey Right down", 20},
        {"key Down up\nkey Right up", 50},
    };
    for (const auto& [keys, tenths] : moves)
    {
        Play(keys);
        expectClear(keys, tenths);
    }
    // Then stood about the court: where the orange button puts it, and in its far corners, where the bay is farthest.
    for (const Vector3& at : {Vector3(456.0f, -6.7f, 190.0f), Vector3(437.0f, -6.7f, 178.0f), Vector3(457.0f, -6.7f, 178.0f),
                              Vector3(437.0f, -6.7f, 196.0f)})
    {
        World::CameraMovement::Instance()->TrackingVehicle()->MoveTO(at, FromEuler(0.0f, 200.0f, 0.0f));
        expectClear(fmt::format("standing at {}, {}", at.x, at.z), 30);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ReversingLessonLayout,
                         testing::Values(std::pair(1280, 720), std::pair(2340, 1080), std::pair(720, 1280)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

/// The first lesson's arrows painted on the road, along the promenade and at the way in, that are on the screen.
std::vector<ScreenBox> PaintedArrowsInSight()
{
    std::vector<ScreenBox> arrows;
    const Vector2 screen = Screen::Size();
    for (const Handle<Transform>& arrow : Scene::Instance().FindComponents<Transform>())
    {
        const SceneObject& object = arrow->GetObject();
        const bool isPainted = object.Name() == "Way" || (arrow->Parent() && arrow->Parent()->GetObject().Name() == "Arrows");
        const Vector3 point = Camera::Main()->WorldToScreenPoint(arrow->Position());
        if (isPainted && point.z > 0.0f && point.x >= 0.0f && point.y >= 0.0f && point.x <= screen.x && point.y <= screen.y)
        {
            arrows.push_back(OnScreen(arrow->Position()));
            arrows.back().Path = object.Path();
        }
    }
    return arrows;
}

TEST_P(TutorialLayout, TheInstructorLeavesThePaintedArrowsInSight)
{
    Play("draw off\nuntil window HudMenu\nuntil dialog MessageTutorial\nthrough NextButton\nuntil texts has Follow\nwait 0.5");
    const std::vector<ScreenBox> first = PaintedArrowsInSight();
    ASSERT_FALSE(first.empty()) << "the first arrow, ahead of the car";
    ExpectClear(Shown("Character", "Speech"), first);

    Play("key Up down\nuntil texts has Slow\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 1");
    const std::vector<ScreenBox> turn = PaintedArrowsInSight();
    ASSERT_FALSE(turn.empty()) << "the arrow at the way in";
    ExpectClear(Shown("Character", "Speech"), turn);
}

// Stopped at the call to turn and round into the way in on full lock, as a newcomer does, the car has the car park's lane
// to the box ahead of it: the instructor's bubble stays off that lane from the call until he asks for the box. Back at his
// own place at the top he hid the road that the car was about to take.
TEST_P(TutorialLayout, TheInstructorLeavesTheWayIntoTheCarParkInSight)
{
    Play(IntoTheWayIn);
    const Vector2 screen = Screen::Size();
    int looks = 0;
    // Until the car reaches the car park's edge, where he asks for the box.
    for (int tenth = 0; tenth < 100; ++tenth)
    {
        const Transform& car = World::CurrentPlayerVehicle()->GetTransform();
        if (car.EulerAngles().y > 85.0f)
            Play("key Right up");
        if (car.Position().x > 495.0f)
            break;
        // The road ahead of the car, as far as the box, once it points into the way in.
        std::vector<ScreenBox> ahead;
        for (float metres = 4.0f; metres <= 16.0f && car.EulerAngles().y > 40.0f; metres += 3.0f)
        {
            const Vector3 world = car.Position() + WithY(car.Forward(), 0.0f) * metres;
            const Vector3 point = Camera::Main()->WorldToScreenPoint(world);
            if (world.x < 508.0f && point.z > 0.0f && point.x >= 0.0f && point.y >= 0.0f && point.x <= screen.x &&
                point.y <= screen.y)
                ahead.push_back({fmt::format("the road {} m ahead ({:.1f} s in)", metres, tenth * 0.1f), Vector2(point) - 1.0f,
                                 Vector2(point) + 1.0f});
        }
        const std::vector<ScreenBox> speech = Shown("Character", "Speech");
        if (!ahead.empty() && !speech.empty())
        {
            ++looks;
            ExpectClear(speech, ahead);
        }
        _session.Wait(0.1f);
    }
    EXPECT_GT(looks, 10);
}

/// Where the warning on the driving screen that reads so lies.
std::vector<ScreenBox> WarningSaying(std::string_view text)
{
    std::vector<ScreenBox> boxes;
    for (const Handle<Label>& label : Scene::Instance().FindComponents<Label>())
        if (label->Text() == text && label->GetObject().Path().find("Messages/Warnings/") != std::string::npos)
        {
            const SceneObject& warning = label->GetTransform().Parent()->GetObject();
            ScreenBox box{warning.Path(), Vector2(1e9f), Vector2(-1e9f)};
            for (const Vector3& corner : warning.GetComponent<RectTransform>()->WorldCorners())
            {
                box.Min = Vector2(std::min(box.Min.x, corner.x), std::min(box.Min.y, corner.y));
                box.Max = Vector2(std::max(box.Max.x, corner.x), std::max(box.Max.y, corner.y));
            }
            boxes.push_back(box);
        }
    return boxes;
}

/// Up the promenade and through the way in, then these keys into the first lesson's box, stopped there until the warning
/// with this text key says why the car is not taken: it leaves the box, the controls and the instructor, who still asks
/// for the box, in sight, also when it says it again while it stands aside.
void ExpectTheWarningClearOfTheBox(TutorialLayout& test, const std::string& intoTheBox, const char* key, const char* word,
                                   float turnedBy = 0.0f)
{
    const std::string text = Economy::ShowMessageEvent(key).Message;
    test.Play(UpThePromenadeAndIntoTheWayIn + "until vehicle.heading > 75\nkey Right up\n" + intoTheBox +
              "key Up up\nkey Down down\nuntil vehicle.speed < 0.2\nkey Down up\n");
    if (turnedBy != 0.0f)
    {
        // Stood a metre right of the middle of the box, whose room it would fit turned straight, and turned that far from
        // its heading, so that a corner lies outside; where a car steered in by the arrows comes to rest depends on how they
        // steer.
        const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
        const Transform& box = Scene::Instance().FindObject("Bay")->GetTransform();
        const Vector3 place = box.TransformPoint(Vector3(1.0f, 0.0f, 0.0f));
        car->MoveTO(Vector3(place.x, car->GetTransform().Position().y, place.z),
                    FromEuler(0.0f, box.EulerAngles().y + turnedBy, 0.0f));
    }
    test.Play(std::string("until texts has ") + word);
    const Handle<SceneObject> bay = Scene::Instance().FindObject("Bay");
    ASSERT_TRUE(bay);
    // Through the first warning and the one that says it again.
    for (int look = 0; look < 10; ++look)
    {
        test.Play("wait 0.5");
        const std::vector<ScreenBox> warning = WarningSaying(text);
        if (!warning.empty())
        {
            ExpectClear(warning, {BoxOnScreen(*bay)});
            ExpectClear(warning, DrivingScreen());
            std::vector<ScreenBox> instructor = Shown("Character", "Bubble");
            for (const ScreenBox& face : Shown("Character", "Portrait"))
                instructor.push_back(face);
            ExpectClear(warning, instructor);
        }
    }
}

TEST_P(TutorialLayout, TheWarningThatSaysWhyTheCarIsNotTakenLeavesTheBoxInSight)
{
    // Stopped short of the box, half in it: its back is out.
    ExpectTheWarningClearOfTheBox(*this, "until vehicle.position.0 > 505\n", "&message.parkingBackOut&", "back");
}

TEST_P(TutorialLayout, TheWarningThatSaysTheCarIsAskewLeavesTheBoxInSight)
{
    // Stopped in the box, turned a good way to the right.
    ExpectTheWarningClearOfTheBox(*this, "until vehicle.position.0 > 508\n", "&message.parkingAskewBackRight&", "Straighten",
                                  30.0f);
}

TEST(ParkingHints, ACarThatComesToRestAskewInTheBoxIsToldAtOnceToStraightenUpAndTheHintStays)
{
    Playtest::Session session({.Width = 1280, .Height = 720, .Render = false});
    Playtest::Interpreter(session).Run(UpThePromenadeAndIntoTheWayIn +
                                       "until vehicle.heading > 75\nkey Right up\nuntil vehicle.position.0 > 500\n"
                                       "key Up up\nkey Down down\nuntil vehicle.speed < 0.2\nkey Down up\nwait 2");
    ASSERT_TRUE(Scene::Instance().FindObject("Bay")) << "not yet parked";
    // Turned by 15 degrees with its middle 1.1 m right of the box's, a corner sticks out over the line, but straightened
    // it would fit: what a player who sees the car inside must be told.
    const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
    const Transform& box = Scene::Instance().FindObject("Bay")->GetTransform();
    const Vector3 place = box.TransformPoint(Vector3(1.1f, 0.0f, 0.0f));
    car->MoveTO(Vector3(place.x, car->GetTransform().Position().y, place.z), FromEuler(0.0f, box.EulerAngles().y + 15.0f, 0.0f));
    const std::string straighten = Economy::ShowMessageEvent("&message.parkingAskewBackRight&").Message;
    std::optional<double> restedAt;
    std::optional<double> toldAt;
    double lastSeen = 0.0;
    double longestGap = 0.0; // Said again, it may blink as it comes back
    for (int frame = 0; frame < 300; ++frame)
    {
        session.RunFrame();
        const double now = FrameTime::UnscaledNow();
        if (!restedAt && Magnitude(car->VehiclePhysics()->Rigidbody()->Velocity()) < 0.05f)
            restedAt = now;
        if (std::ranges::count(Playtest::VisibleTexts(), straighten) == 0)
        {
            if (toldAt)
                longestGap = std::max(longestGap, now - lastSeen);
            continue;
        }
        lastSeen = now;
        if (!toldAt)
            toldAt = now;
    }
    ASSERT_TRUE(restedAt && toldAt) << "never told";
    EXPECT_LE(*toldAt - *restedAt, 0.4) << "told " << *toldAt - *restedAt << " s after the car came to rest";
    EXPECT_LE(longestGap, 0.3) << "the hint was gone for " << longestGap << " s, with the car where it was";
    EXPECT_TRUE(Scene::Instance().FindObject("Bay")) << "taken as it stood";
}

/// The icon beside the notice on the driving screen that reads so.
std::string IconOfNotice(std::string_view text)
{
    for (const Handle<Label>& label : Scene::Instance().FindComponents<Label>())
        if (label->Text() == text && label->GetObject().Path().find("Messages/Plain/") != std::string::npos)
            if (const Handle<SceneObject> icon = label->GetTransform().Parent()->GetObject().Find("Icon"))
                return icon->GetComponent<Image>()->GetSprite()->Name;
    return "no notice";
}

TEST(DrivingNotices, GoodNewsDoesNotLookLikeAWarning)
{
    Playtest::Session session({.Width = 1280, .Height = 720, .Render = false});
    Playtest::Interpreter(session).Run(
        "draw off\nuntil window HudMenu\nuntil dialog MessageTutorial\nthrough NextButton\nwait 6");
    for (const char* key : {"&message.crossroad&", "&message.parked.Normal&"})
    {
        Economy::GameEventSystem::Post<Economy::ShowMessageEvent>(key);
        session.Wait(0.3f);
        EXPECT_EQ(IconOfNotice(Economy::ShowMessageEvent(key).Message), "message_icon_good") << key;
        session.Wait(5.0f);
    }
}

// Points for a turn taken well came up over the pause and over the question whether to leave, bright for their half second,
// as if the dialog were not there; they lie under it with the rest of the driving screen. What a purchase brought, which
// answers a tap on a dialog, stays over it.
TEST(DrivingNotices, ThePointsOfTheDriveLieUnderTheDialogsAndAPurchaseOverThem)
{
    Playtest::Session session({.Width = 1280, .Height = 720, .Render = false});
    Playtest::Interpreter(session).Run("draw off\nuntil window HudMenu\nuntil dialog MessageTutorial\nthrough NextButton\nwait "
                                       "6\nkey Escape\nuntil dialog InGamePause\nwait 1");
    Economy::Player& player = Economy::CurrentPlayer();
    using enum Economy::AwardType;
    for (const Economy::AwardType type : {CrossroadAward, Purchase})
    {
        SCOPED_TRACE(EnumName(type));
        player.AddAward(MakeRef<Economy::ItemsAward>(type, Economy::ItemType::Experience, 3));
        session.Wait(0.2f);
        std::vector<int> orders;
        for (const Handle<Presentation::AbstractItemsAwardVisualizerView>& award :
             Scene::Instance().FindComponents<Presentation::AbstractItemsAwardVisualizerView>())
            if (award->GetObject().IsActiveInHierarchy() &&
                award->GetObject().Path().find("Messages/Awards") != std::string::npos)
                orders.push_back(award->GetComponentInParent<Canvas>()->SortingOrder());
        ASSERT_EQ(orders.size(), 1u) << "the award shows";
        // Dialogs lie on the root canvas, at order 0.
        if (type == Purchase)
            EXPECT_GE(orders[0], 0);
        else
            EXPECT_LT(orders[0], 0);
        session.Wait(2.0f);
    }
}

// A job's first line names the district that it goes to, and a name of more than one word breaks as a whole: in French the
// line to the seafront ended "Front de" with "mer" on a line of its own.
TEST(DrivingNotices, AJobsFirstLineKeepsTheDistrictsNameWhole)
{
    Playtest::Session session({.Width = 1280, .Height = 720, .Render = false});
    Playtest::Interpreter(session).Run(
        "draw off\nuntil window HudMenu\nuntil dialog MessageTutorial\nthrough NextButton\nwait 6");
    for (const Economy::LanguageCode language : EnumValues<Economy::LanguageCode>())
        for (const char* key : {"mission.taxi.start", "mission.pickup.start"})
        {
            SCOPED_TRACE(fmt::format("{} {}", EnumName(language), key));
            Economy::PlayerManager::Settings()->SetLocale(language);
            Economy::Localization& texts = Economy::Localization::Instance();
            const std::string district = texts.GetLangText("map.district.Seafront");
            const std::string line = Format(texts.GetLangText(key), district);
            Economy::GameEventSystem::Post<Economy::ShowMessageEvent>(line);
            session.Wait(0.5f);
            Handle<Label> notice;
            for (const Handle<Label>& label : Scene::Instance().FindComponents<Label>())
                if (label->Text() == line && label->GetObject().Path().find("Messages/Plain/") != std::string::npos)
                    notice = label;
            ASSERT_TRUE(notice) << line;
            // The name closes the line: its letters are the last glyphs, and stand on one baseline.
            const std::vector<TextLayout::Glyph>& glyphs = notice->GetLayout().Glyphs;
            const auto letters = std::ranges::count_if(district, [](char c) { return c != ' ' && (c & 0xC0) != 0x80; });
            ASSERT_GE(glyphs.size(), static_cast<size_t>(letters));
            for (auto glyph = glyphs.end() - letters; glyph != glyphs.end(); ++glyph)
                EXPECT_EQ(glyph->Pen.y, glyphs.back().Pen.y) << "\"" << district << "\" breaks in \"" << line << "\"";
            session.Wait(5.0f);
        }
}

// A job says as it starts where it goes; held upright too, that line stands clear of the buttons and the minimap at the top.
TEST(DrivingNotices, AJobsFirstLineStandsClearOfTheButtonsAndTheMinimap)
{
    for (const auto& [width, height] : {std::pair(1280, 720), std::pair(720, 1280), std::pair(1080, 2340)})
    {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Playtest::Session session({.Width = width, .Height = height, .Render = false});
        Playtest::Interpreter(session).Run("draw off\nuntil window HudMenu\nwait 2\nrestart\nuntil window GarageMenu\n"
                                           "click CarsButton\nclick chevy/SelectButton\nuntil dialog ConfirmVehiclePurchase\n"
                                           "click ConfirmButton\nuntil dialog ConvertCrystals\nclick EarnButton\n"
                                           "until window HudMenu\nuntil texts has passenger\nwait 0.5");
        const std::vector<ScreenBox> notice = Shown("Messages/Plain", "StatusMessage");
        std::vector<ScreenBox> top;
        for (const char* name : {"MiniMap", "PauseButton", "CameraButton"})
            for (const ScreenBox& box : Shown("HUDWindowView", name))
                top.push_back(box);
        ASSERT_EQ(top.size(), 3u);
        ExpectClear(notice, top);
    }
}

/// The first lesson's tips on the controls, from the smallest screen to an upright one.
class ControlsTip : public TutorialLayout
{
};

// The tip on the pedal says what a let-go does in every language, whole in its bubble and the bubble on the screen and
// clear of the pedal it points at: it said "Let go to stop", which the keys no longer do in a street, where the car rolls
// on and slows down.
TEST_P(ControlsTip, ThePedalsTipIsWholeAndOnTheScreenInEveryLanguage)
{
    Play("draw off\nuntil window HudMenu\nuntil dialog MessageTutorial\nwait 1\nclick NextButton\nuntil dialog "
         "FadeTutorial\nwait 1");
    const auto tip = [] {
        for (const Handle<Label>& label : Scene::Instance().FindComponents<Label>())
            if (label->GetObject().IsActiveInHierarchy() &&
                label->GetObject().Path().ends_with("FadeTutorialDialogView/Bubble/Text"))
                return label;
        return Handle<Label>();
    };
    const std::string key = "&prefabs.dialogs.fadeTutorialDialogView.HUDTutorial_Auto0&";
    for (int page = 0; page < 6 && !(tip() && tip()->Text() == Economy::TextParameters::LocalizeString(key)); ++page)
        Play("click NextButton\nwait 1.5");
    ASSERT_TRUE(tip() && tip()->Text() == Economy::TextParameters::LocalizeString(key)) << "no tip on the pedal";
    EXPECT_EQ(tip()->Text().find("Let go to stop"), std::string::npos);
    const std::vector<ScreenBox> screen{{"the screen", Vector2(0.0f), Screen::Size()}};
    for (const Economy::LanguageCode language : EnumValues<Economy::LanguageCode>())
    {
        SCOPED_TRACE(EnumName(language));
        Economy::PlayerManager::Settings()->SetLocale(language);
        Play("wait 0.5");
        const Handle<Label> text = tip();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Text(), Economy::TextParameters::LocalizeString(key));
        EXPECT_LE(text->PreferredHeight(), text->GetRect().Size().y + 0.5f) << "\"" << text->Text() << "\" is cut";
        EXPECT_FALSE(text->IsOverflowing()) << text->Text();
        ExpectWithin(Shown("FadeTutorialDialogView", "Bubble"), screen);
        ExpectWithin(Shown("FadeTutorialDialogView", "Hint"), Shown("FadeTutorialDialogView", "Bubble"));
        ExpectClear(Shown("FadeTutorialDialogView", "Bubble"), Shown("HUDWindowView", "Pedal"));
    }
}

// Each of the first lesson's tips leaves the controls and the minimap in sight, and its arrow stands off the control that it
// points at: the pedal's covered the pedal's own up arrow, and the minimap's bubble the top of the pedal.
TEST_P(ControlsTip, EachFirstTipLeavesTheControlsInSightAndPointsAtItsOwnFromOutside)
{
    Play("draw off\nuntil window HudMenu\nuntil dialog MessageTutorial\nwait 1\nclick NextButton\nuntil dialog "
         "FadeTutorial\nwait 1.5");
    // As drawn: a control takes fingers over more than it shows. The pedal's tip, over the pedal, lay across the pause and
    // camera buttons beside the minimap.
    std::vector<ScreenBox> controls = Shown("Controls", "Rail");
    for (const char* name : {"HandbrakeButton", "MiniMap", "PauseButton", "CameraButton"})
        for (const ScreenBox& box : Shown("HUDWindowView", name))
            controls.push_back(box);
    std::vector<ScreenBox> signs;
    for (const char* name : {"Forward", "Backward", "Left", "Right"})
        for (const ScreenBox& box : Shown("Controls", name))
            signs.push_back(box);
    ASSERT_GE(controls.size(), 5u);
    ASSERT_GE(signs.size(), 4u);
    int pages = 0;
    for (; pages < 8 && Playtest::DialogName() == "FadeTutorial"; ++pages)
    {
        SCOPED_TRACE(fmt::format("tip {}", pages + 1));
        ExpectClear(Shown("FadeTutorialDialogView", "Bubble"), controls);
        // The arrow bobs away from its tip and back, over a second.
        for (int look = 0; look < 5; ++look, Play("wait 0.2"))
            ExpectClear(Shown("FadeTutorialDialogView/Arrow", "Picture"), signs);
        Play("click NextButton\nwait 1.5");
    }
    EXPECT_GE(pages, 3) << "the steering, the pedal and the minimap";
}

INSTANTIATE_TEST_SUITE_P(Screens, ControlsTip,
                         testing::Values(std::pair(480, 270), std::pair(1280, 720), std::pair(2340, 1080), std::pair(720, 1280)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, TutorialLayout,
                         testing::Values(std::pair(1280, 720), std::pair(2340, 1080), std::pair(1080, 2340)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
}
}
