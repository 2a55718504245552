/*
 * Exercises the maps, the parking indicator and a keep-clear remark by building small scenes,
 * moving cars, cameras, markers or a finger, stepping frames and then measuring where things ended
 * up on screen or in the world. The fixture loads the map scene, and one shared map renderer
 * supplies the camera position and zoom against which markers are placed. Tests that need a car
 * make it the current player's vehicle, which is global state, and set it back to null as their
 * last step. Positions on the ground are compared in x and z, with z as north, while screen areas
 * are measured on a 1280 by 720 screen with y growing upwards.
 */
#include "control/events/GameFlowEvents.h"
#include "economy/core/GameInfo.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/GameSettings.h"
#include "platform/canvas/CanvasFixture.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/canvas/graphics/SpriteRenderer.h"
#include "platform/render/Camera.h"
#include "ui/root/maps/ClearOfGoals.h"
#include "ui/root/maps/MiniMapWidget.h"
#include "ui/root/maps/UI_WorldObject.h"
#include "ui/root/maps/WorldMapRender.h"
#include "ui/root/maps/WorldMapWidget.h"
#include "world/engine/objects/Decorations.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"

namespace Autoryn::Ui
{
namespace
{
using enum TouchPhase;

class Maps : public Testing::CanvasFixture
{
protected:
    // The scene has to be instantiated first, because Render() dereferences the renderer's
    // instance and the next step already uses it.
    Maps()
    {
        Instantiate(Resources::RequireTemplate("Prefabs/MapScene"));
        Render().EnableMapRoot();
    }

    // Dereferences the instance without a check, so it may be called only while the map scene is
    // loaded.
    static WorldMapRender& Render() { return *WorldMapRender::Instance(); }

    void ShowMiniMap()
    {
        // The spacing of 10 degrees is what the test of crowded rim markers counts on: its
        // expected shifts of -3 and 7 degrees follow from it.
        Show(R"("/Mini": {"base": "ui/maps/MiniMap", "/Map": {"MiniMapWidget": {"MarkersViewClass": "", "MarkersDeltaAngle": 10}},
                          "/Map/Markers/A": "ui/maps/MiniMapMarker", "/Map/Markers/B": "ui/maps/MiniMapMarker"})");
    }

    /// The player's car on open ground at (100, 50), heading east, with the settings as new.
    Handle<World::Vehicle> ShowMiniMapWithCar()
    {
        ShowMiniMap();
        // The box is 2 m thick and centred at a height of -1, so its top lies at 0, just under the
        // car, which is placed at 0.5.
        _content.Spawn(R"({"layer": "Ground", "BoxCollider": {"Center": [0, -1, 0], "Size": [2000, 2, 2000]}})");
        const Handle<World::Vehicle> car =
            Instantiate(Resources::RequireTemplate("Prefabs/Vehicles/pico"))->GetComponent<World::Vehicle>();
        car->MoveTO({100.0f, 0.5f, 50.0f}, FromEuler(0.0f, 90.0f, 0.0f));
        World::SetCurrentPlayerVehicle(car);
        Economy::PlayerManager::ClearSettings();
        return car;
    }

    /// A short rectangle makes a long screen, where the view is wider than the town with its margins.
    WorldMapWidget& ShowWorldMap(std::string_view rect = "fill")
    {
        // The text goes through fmt, so doubled braces come out as single ones and the lone pair
        // is where the rectangle is put in.
        Show(fmt::format(R"("/Map": {{"base": "ui/maps/WorldMap", "rect": "{}", "WorldMapWidget": {{"MarkersViewClass": ""}},
                                     "/Markers/Pin": {{"rect": "40 40", "WorldMapMarkerWidget": true}}}})",
                         rect));
        // With true the map jumps to the position at once; with false it would glide there over
        // the following frames. Tests can therefore count on x = 200 being in the middle, at (640,
        // 360) when the map fills the screen.
        Get<WorldMapWidget>("Map").SetPosition({200.0f, 0.0f, 0.0f}, true);
        Frames();
        return Get<WorldMapWidget>("Map");
    }

    /// That far from the origin, at a polar angle of the map.
    static Vector3 Towards(float degrees, float metres) { return FromEuler(0.0f, -degrees, 0.0f) * Axis::Right * metres; }
};

TEST_F(Maps, MiniMapPinsFarMarkersToItsRimOrHidesThem)
{
    ShowMiniMap();
    auto& marker = Get<MiniMapMarkerWidget>("Mini/Map/Markers/A");
    const auto& arrow = Get<Image>("Mini/Map/Markers/A/Content/Arrow/Image");

    // Zoom is half the height of the picture in metres, so half of it north of the middle is a
    // quarter of the map's height up. No frame is run before the check: setting the position has
    // to place the marker at once.
    marker.SetWorldPosition({0.0f, 0.0f, Render().Zoom() / 2.0f});
    EXPECT_NEAR(marker.GetTransform().LocalPosition().y, AreaOf("Mini/Map").Height / 4.0f, 0.01f);
    EXPECT_FALSE(arrow.IsEnabled());

    // 500 m to the west is beyond the picture, so the marker is held at the map's radius and its
    // arrow is switched on.
    marker.SetWorldPosition({-500.0f, 0.0f, 0.0f});
    EXPECT_NEAR(marker.GetTransform().LocalPosition().x, -Get<MiniMapWidget>("Mini/Map").MapRadius(), 0.01f);
    EXPECT_TRUE(arrow.IsEnabled());

    marker.SetCanBeClamped(false);
    Frames();
    // Asked of the hierarchy, so it also holds when a parent of the arrow is what has been hidden.
    EXPECT_FALSE(arrow.GetObject().IsActiveInHierarchy());
}

TEST_F(Maps, MiniMapPutsTheCarsHeadingUpOrTurnsByTheFixedCameraAndItsArrowsPointFromTheCar)
{
    const Handle<World::Vehicle> car = ShowMiniMapWithCar();
    // Taken after ShowMiniMapWithCar(), which clears the settings, so that the changes below reach
    // the settings in force during the test.
    Economy::CameraSettings& camera = *Economy::PlayerManager::Settings()->GetCameraSettings();

    // On screen, in degrees from the right and anticlockwise: where a near marker lies from the middle of the map, and
    // where the arrow of a far one points.
    const auto onScreen = [&](std::string_view path, std::string_view from) {
        // The angle of a near marker is measured from the map's middle, but that of an arrow from
        // its own marker. Measured from the map, the arrow would give the marker's place on the
        // rim and not the way it points.
        const Vector2 way = Vector2(Get<Transform>(path).Position() - Get<Transform>(from).Position());
        return Repeat(std::atan2(way.y, way.x) * RadiansToDegrees, 360.0f);
    };
    struct Case
    {
        bool Fixed;
        Vector3 Near, Far;
        float NearAngle, ArrowAngle;
    };
    // Near and Far are offsets from the car: 10 m stays within the map, 500 m is held at the rim.
    // In the last case north shows at 115 instead of 90, so the map is turned 25 degrees
    // anticlockwise, while the arrow to the east still points at 0 as if north were up.
    const Case cases[] = {
        {false, {10.0f, 0.0f, 0.0f}, {500.0f, 0.0f, 0.0f}, 90.0f, 90.0f},   // Ahead of the car is up
        {false, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 500.0f}, 180.0f, 180.0f}, // North is to its left
        {true, {0.0f, 0.0f, 10.0f}, {500.0f, 0.0f, 0.0f}, 115.0f, 0.0f},    // Turned by the setting; arrows keep north up
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.NearAngle);
        camera.SetCameraMode(test.Fixed);
        camera.SetCameraNormalizedPosition(0.5f);
        const Vector3 at = car->GetTransform().Position();
        Get<MiniMapMarkerWidget>("Mini/Map/Markers/A").SetWorldPosition(WithY(at + test.Near, 0.0f));
        Get<MiniMapMarkerWidget>("Mini/Map/Markers/B").SetWorldPosition(WithY(at + test.Far, 0.0f));
        Frames(2);
        EXPECT_LT(Distance(ToXZ(Render().CameraPosition()), ToXZ(at)), 0.5f);
        // Compared through DeltaAngle because angles wrap: 359.5 measured against an expected 0 is
        // half a degree off, not 359.5.
        EXPECT_NEAR(DeltaAngle(onScreen("Mini/Map/Markers/A", "Mini/Map"), test.NearAngle), 0.0f, 2.0f);
        EXPECT_TRUE(Get<MiniMapMarkerWidget>("Mini/Map/Markers/B").Clamped());
        EXPECT_NEAR(DeltaAngle(onScreen("Mini/Map/Markers/B/Content/Arrow/Image", "Mini/Map/Markers/B"), test.ArrowAngle), 0.0f,
                    2.0f);
    }
    World::SetCurrentPlayerVehicle(nullptr);
}

// The picture's up is the way the camera looks, not the way the car heads. Going by the car's
// heading, both angles would come out as 90 instead of 120.
TEST_F(Maps, TheMiniMapAndItsArrowsTurnWithTheCameraThatFilmsTheCar)
{
    const Handle<World::Vehicle> car = ShowMiniMapWithCar();
    const Handle<World::CameraMovement> eye =
        Instantiate(Resources::RequireTemplate("Prefabs/GameCamera"))->GetComponent<World::CameraMovement>();
    eye->SetTargetVehicleObjectGameView(car, false);

    // The car has just turned east, and the camera still looks a little further round, as it does while it follows.
    eye->GetTransform().SetRotation(FromEuler(50.0f, 120.0f, 0.0f));
    const Vector3 at = car->GetTransform().Position();
    Get<MiniMapMarkerWidget>("Mini/Map/Markers/A").SetWorldPosition(WithY(at + Vector3(10.0f, 0.0f, 0.0f), 0.0f));
    Get<MiniMapMarkerWidget>("Mini/Map/Markers/B").SetWorldPosition(WithY(at + Vector3(500.0f, 0.0f, 0.0f), 0.0f));
    // Kept to two frames, and the tolerance of 2 degrees takes up what little the following camera
    // may turn meanwhile.
    Frames(2);
    const auto onScreen = [&](std::string_view path, std::string_view from) {
        const Vector2 way = Vector2(Get<Transform>(path).Position() - Get<Transform>(from).Position());
        return Repeat(std::atan2(way.y, way.x) * RadiansToDegrees, 360.0f);
    };
    // Ahead of the car lies 30 degrees to the left of the picture's up, on the map as on the screen.
    EXPECT_NEAR(DeltaAngle(onScreen("Mini/Map/Markers/A", "Mini/Map"), 120.0f), 0.0f, 2.0f);
    EXPECT_NEAR(DeltaAngle(onScreen("Mini/Map/Markers/B/Content/Arrow/Image", "Mini/Map/Markers/B"), 120.0f), 0.0f, 2.0f);
    World::SetCurrentPlayerVehicle(nullptr);
}

TEST_F(Maps, WithoutAPlayersCarTheMapsStayWhereTheyAre)
{
    ShowMiniMap();
    Render().SetPosition({30.0f, 0.0f, 40.0f});
    const Vector3 turn = Get<Transform>("Mini/Map").EulerAngles();
    Frames(3);
    // With a car this would ask for a teleport through the event queue; without one, nothing may
    // be queued, as the count below checks.
    WorldMapWidget::TeleportPlayer({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(ToXZ(Render().CameraPosition()), Vector2(30.0f, 40.0f));
    EXPECT_EQ(Get<Transform>("Mini/Map").EulerAngles(), turn);
    EXPECT_EQ(Economy::GameEventSystem::Instance().EventQueue().Count<Control::TeleportToPositionControlEvent>(), 0);
}

TEST_F(Maps, RimMarkersMakeRoomForEachOtherAndDriftBack)
{
    ShowMiniMap();
    auto& a = Get<MiniMapMarkerWidget>("Mini/Map/Markers/A");
    auto& b = Get<MiniMapMarkerWidget>("Mini/Map/Markers/B");
    // The markers are 4 degrees apart and need 10, so both give way by 3: 100 and 104 become 97
    // and 107. The second round does the same across the wrap, where 358 and 362 (that is, 2)
    // become 355 and 5.
    for (const float first : {100.0f, 358.0f})
    {
        a.SetWorldPosition(Towards(first, 400.0f));
        b.SetWorldPosition(Towards(first + 4.0f, 400.0f));
        Frames(2);
        EXPECT_NEAR(DeltaAngle(first, a.GlobalAngle()), -3.0f, 0.1f);
        EXPECT_NEAR(DeltaAngle(first, b.GlobalAngle()), 7.0f, 0.1f);

        // In the middle of the map the second marker needs no place on the rim, so the first has
        // nothing to make room for and returns to its true angle.
        b.SetWorldPosition(Vector3(0.0f));
        Frames(300);
        EXPECT_NEAR(DeltaAngle(first, a.GlobalAngle()), 0.0f, 0.1f);
    }
}

TEST_F(Maps, WorldMapFollowsTheFingerGlidesAndReturnsToTheTown)
{
    WorldMapWidget& map = ShowWorldMap();
    Get<WorldMapMarkerWidget>("Map/Markers/Pin").SetWorldPosition({200.0f, 0.0f, 0.0f});
    // The finger goes down on the middle of the screen, where the pin lies, and moves 60 right and
    // 40 up. The pin must stay under it, which fails if the drag is scaled wrongly from screen
    // units to metres.
    Finger(Began, {640.0f, 360.0f});
    Finger(Moved, {700.0f, 400.0f});
    EXPECT_LT(Distance(AreaOf("Map/Markers/Pin").Center(), {700.0f, 400.0f}), 0.1f);
    const float released = Render().CameraPosition().x;
    Finger(Ended, {700.0f, 400.0f});
    Frames(100);
    // Dragging the picture to the right moves the camera to the left, so the glide after release
    // carries x further down.
    EXPECT_LT(Render().CameraPosition().x, released - 5.0f);
    // Exactly zero, not merely small: the glide has to come to an end.
    EXPECT_EQ(map.Velocity(), Vector3(0.0f));

    map.SetPosition({900.0f, 0.0f, 0.0f}, true);
    // The offset tells how far the view is beyond what it may show; with the finger off the map,
    // the frames that follow bring it back to nearly nothing.
    EXPECT_GT(map.CalculateConstrainOffset().x, 100.0f);
    Frames(400);
    EXPECT_LT(map.CalculateConstrainOffset().x, 0.1f);
}

TEST_F(Maps, WorldMapGlidesToATargetUntilItIsTouched)
{
    WorldMapWidget& map = ShowWorldMap();
    map.SetPosition({200.0f, 0.0f, 200.0f}, false);
    Frames();
    // One frame in, at most a tenth of the way to 200 may be covered, which tells a glide from a
    // jump.
    EXPECT_LE(Render().CameraPosition().z, 20.0f);
    Frames(50);
    EXPECT_NEAR(Render().CameraPosition().z, 200.0f, 0.1f);
    Tap({640.0f, 360.0f});
    // A touch gives up the target, so the map does not go on moving against the player's finger.
    EXPECT_FALSE(map.AutoMovingTarget());
}

TEST_F(Maps, WorldMapGlidesToATargetFromBeyondTheTown)
{
    // Sent on its way while it is still being pulled back, as when a pack is chosen just after a fling past the edge.
    WorldMapWidget& map = ShowWorldMap();
    // The number of frames the pull back to the town has already run when the new target is set,
    // from not at all to well under way.
    for (const int pulledFor : {0, 3, 10})
    {
        SCOPED_TRACE(pulledFor);
        map.SetPosition({-600.0f, 0.0f, 0.0f}, true);
        Frames(pulledFor);
        // Makes sure the view is still outside the town; otherwise the round would test an
        // ordinary glide.
        ASSERT_GT(Magnitude(map.CalculateConstrainOffset()), 0.1f);
        map.SetPosition({200.0f, 0.0f, 200.0f}, false);
        Frames(200);
        // Measured against the reachable position, since the limits of the view may keep the
        // camera from the requested point itself.
        EXPECT_LT(Distance(ToXZ(Render().CameraPosition()), ToXZ(map.ReachablePosition({200.0f, 0.0f, 200.0f}))), 0.1f);
    }
}

TEST_F(Maps, WorldMapWiderThanTheTownGlidesAlongItFromItsMiddle)
{
    WorldMapWidget& map = ShowWorldMap("fill 0 0 0 360");
    // Twice the zoom times the aspect is the width seen in metres. The test means something only
    // if that is wider than the town.
    ASSERT_GT(2.0f * Render().Zoom() * Render().WorldCamera().Aspect(), Render().WorldMapBounds().Size().x + 200.0f);
    map.SetPosition({-75.0f, 0.0f, -263.0f}, false);
    Frames(100);
    // With no room to move sideways, the requested x of -75 gives way to the middle of the town,
    // while z is still followed to -263.
    EXPECT_NEAR(Render().CameraPosition().x, Render().WorldMapBounds().Center.x, 0.1f);
    EXPECT_NEAR(Render().CameraPosition().z, -263.0f, 0.1f);
    EXPECT_EQ(map.ReachablePosition({-75.0f, 0.0f, -263.0f}), Vector3(Render().WorldMapBounds().Center.x, 0.0f, -263.0f));
}

TEST_F(Maps, WorldMapMakesWayForWhatCoversIt)
{
    struct Case
    {
        const char* Name;
        Rect Cover;
        bool (*IsClear)(const Rect& pin, const Rect& cover);
    };
    // The pin is 40 units wide and starts around (640, 360). The low bubble reaches up to 380, so
    // a pin from 340 to 380 has to rise by 40. The tall one covers x from 560 to 860 over the full
    // height, leaving room only at its sides: 100 to the left or 240 to the right.
    const Case cases[] = {
        {"a low bubble: the pin goes above it",
         {400.0f, 0.0f, 480.0f, 380.0f},
         [](const Rect& pin, const Rect& cover) { return pin.Y >= cover.YMax() && pin.YMax() <= 720.0f; }},
        {"one as tall as the map: the pin goes beside it",
         {560.0f, 0.0f, 300.0f, 720.0f},
         [](const Rect& pin, const Rect& cover) { return pin.XMax() <= cover.X || pin.X >= cover.XMax(); }},
    };
    WorldMapWidget& map = ShowWorldMap();
    Get<WorldMapMarkerWidget>("Map/Markers/Pin").SetWorldPosition({200.0f, 0.0f, 0.0f});
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.Name);
        map.SetPosition({200.0f, 0.0f, 0.0f}, true);
        Frames();
        for (int frame = 0; frame < 100; ++frame)
        {
            // Called again before each frame with the pin's present area, because the pin moves as
            // the map makes way.
            map.KeepClear(AreaOf("Map/Markers/Pin"), each.Cover);
            Frames();
        }
        EXPECT_TRUE(each.IsClear(AreaOf("Map/Markers/Pin"), each.Cover));
        // The target must still be set and the camera at rest on it. A target worked out anew from
        // the moving pin could otherwise keep running ahead of the camera.
        EXPECT_LT(Distance(*map.AutoMovingTarget(), Render().CameraPosition()), 0.1f);
    }
}

TEST_F(Maps, WorldMapHoldsMarkersAtItsEdge)
{
    ShowWorldMap();
    auto& pin = Get<WorldMapMarkerWidget>("Map/Markers/Pin");
    // Twice the zoom in metres fills the 720 units of the screen's height.
    const float metresPerUnit = 2.0f * Render().Zoom() / 720.0f;
    // Units above the middle, with the offset expected there. At 100 the pin is well inside; at
    // 340 its centre is at 700 and its top just touches 720; at 900 it would be far outside and is
    // held at the edge.
    for (const auto& [units, offset] : {std::pair(100.0f, 0.0f), {340.0f, 0.5f}, {900.0f, 1.0f}})
    {
        pin.SetWorldPosition({200.0f, 0.0f, units * metresPerUnit});
        EXPECT_NEAR(pin.NormalizedOffset(), offset, 0.01f);
        EXPECT_LE(AreaOf("Map/Markers/Pin").YMax(), 720.01f);
    }
}

TEST_F(Maps, MissionMarkersFollowTheirTargetsAndAreReused)
{
    const Handle<SceneObject> coin = SceneObject::Create("Coin");
    Render().AddMarker(coin, "Coin", 3);
    // Adding the same object twice must not make a second icon, which the count at the end of the
    // test would show.
    Render().AddMarker(coin, "Coin", 3);
    const Handle<SpriteRenderer> icon = Render().GetComponentInChildren<SpriteRenderer>();
    coin->GetTransform().SetPosition({10.0f, -7.0f, 20.0f});
    Frames();
    EXPECT_EQ(icon->GetTransform().Position(), Vector3(10.0f, 3.0f, 20.0f));
    EXPECT_EQ(icon->GetSprite()->Name, "miniMap_icon_coin");
    Render().SwitchToWorldMap();
    EXPECT_EQ(icon->GetTransform().LocalScale().x, MissionMarker::BigScale);

    coin->Destroy();
    // The marker finds out by itself that its target is gone; nothing removes it by hand.
    Frames(2);
    EXPECT_FALSE(icon->IsEnabled());
    Render().AddMarker(SceneObject::Create("Key"), "ObjectKey", 0);
    EXPECT_TRUE(icon->IsEnabled());
    // Still a single renderer: the key has taken over the icon that the coin left free.
    EXPECT_EQ(Render().GetComponentsInChildren<SpriteRenderer>().size(), 1u);
}

TEST_F(Maps, DistrictNamesFadeWithTheirDistanceFromTheMiddleOfTheMap)
{
    Render().SwitchToWorldMap();
    const Transform& names = *Render().GetLabelsContainer();
    const auto place = [&](std::string_view name) { return names.Find(name)->Position(); };
    const auto alpha = [&](std::string_view name) { return names.Find(name)->GetComponent<Label>()->GetColor().A; };
    // The names are faded as part of setting the position, as no frame is run before their colours
    // are read.
    Render().SetPosition(place("Centre"));
    ASSERT_NEAR(place("Park").z - place("Centre").z, Render().Zoom(), 0.01f) << "Half a picture's height above the middle";

    // The scene fades them from 0.8 in the middle to no less than 0.4, over 1.2 heights of the picture.
    EXPECT_NEAR(alpha("Centre"), 0.8f, 0.001f);
    // The park is half a height away, so this is 0.583 * 0.8, about 0.467. The floor of 0.4 is
    // reached at 0.6 heights, and the harbour lies at least about that far.
    EXPECT_NEAR(alpha("Park"), (1.0f - 0.5f / 1.2f) * 0.8f, 0.001f);
    EXPECT_NEAR(alpha("Harbour"), 0.4f, 0.001f);
}

TEST_F(Maps, ParkingIndicatorStaysOnScreenAndCanReturnWhileShrinking)
{
    _content.Spawn(R"({"Camera": {"IsMain": true}})");
    Show(R"("/Indicator": "ui/world/ParkingIndicator")");
    World::IParkingIndicator& indicator = *World::IParkingIndicator::Current();
    indicator.Show({100.0f, 0.0f, 10.0f}, World::IconEnum::Taxi);
    Frames(20);
    // The place is far off to the right, so the indicator is held with its right side at the
    // screen's edge.
    EXPECT_NEAR(AreaOf("Indicator/Canvas/Content").XMax(), 1280.0f, 0.1f);

    indicator.Hide();
    // Short enough to catch the indicator while it shrinks; 20 frames, as used below, are enough
    // for it to go altogether.
    Frames(5);
    indicator.Show({0.0f, 0.0f, 10.0f}, World::IconEnum::Taxi);
    Frames(20);
    EXPECT_TRUE(indicator.IsVisible());
    EXPECT_LT(Distance(AreaOf("Indicator/Canvas/Content").Center(), {640.0f, 360.0f}), 0.1f);

    indicator.Hide();
    Frames(20);
    EXPECT_FALSE(_root->Find("Indicator/Canvas")->IsActiveSelf());

    indicator.Show({0.0f, 0.0f, 10.0f}, World::IconEnum::Repair);
    Frames(20);
    // A change of game status has to take the indicator away without a call to Hide().
    Economy::GameInfo::GameStatusChanged().Raise(Economy::GameStatus::MainMenu, Economy::GameStatus::Game);
    Frames(20);
    EXPECT_FALSE(indicator.IsVisible());
}

// Driving up to a gate, the instructor's remark at its own place lay over the road before the car's nose, while the line
// came and went under its place aside every half second: it went back and forth with the line. And shown where its own
// place hid something, it stood there for its first frame and stepped aside on the next.
TEST_F(Maps, ARemarkOverTheRoadAheadWaitsForAPlaceThatStaysClearAndComesIntoSightWhereItStays)
{
    _content.Spawn(R"({"layer": "Ground", "BoxCollider": {"Center": [0, -1, 0], "Size": [2000, 2, 2000]}})");
    const Handle<World::Vehicle> car =
        Instantiate(Resources::RequireTemplate("Prefabs/Vehicles/pico"))->GetComponent<World::Vehicle>();
    car->MoveTO({100.0f, 0.5f, 50.0f}, FromEuler(0.0f, 90.0f, 0.0f));
    World::SetCurrentPlayerVehicle(car);
    // Behind the car, looking at the road 12 m before its nose in the middle of the screen.
    const Vector3 ahead = WithY(car->GetTransform().Forward(), 0.0f);
    const Handle<SceneObject> eye = _content.Spawn(R"({"Camera": {"IsMain": true}})");
    eye->GetTransform().SetPosition(car->GetTransform().Position() - ahead * 6.0f + Vector3(0.0f, 3.0f, 0.0f));
    eye->GetTransform().SetRotation(
        LookRotation(car->GetTransform().Position() + ahead * 12.0f - eye->GetTransform().Position()));
    // The remark starts inactive, so that the test decides what is in its way when it appears.
    // Aside and Home are plain rectangles that give the areas of its two places to measure
    // against.
    Show(R"("/Remark": {"rect": "600 116", "active": false,
                        "ClearOfGoals": {"Place": "bottomLeft 16 16 400 116", "KeepsOffRoute": true}},
            "/Aside": {"rect": "bottomLeft 16 16 400 116"}, "/Home": {"rect": "600 116"}, "/Indicator": "ui/world/ParkingIndicator")");
    Frames(2);
    // The road ahead must really lie under the remark's own place, or there would be nothing to
    // step aside from.
    ASSERT_TRUE(
        AreaOf("Remark").Contains(Vector2(Camera::Main()->WorldToScreenPoint(car->GetTransform().Position() + ahead * 12.0f))));
    // A sign that comes and goes under the place aside.
    const Handle<SceneObject> mark = SceneObject::Create("Mark");
    mark->AddComponent<World::WayMark>();
    mark->GetTransform().SetPosition(Camera::Main()->ScreenToWorldPoint(Vector3(AreaOf("Aside").Center(), 10.0f)));
    const ClearOfGoals& remark = Get<ClearOfGoals>("Remark");

    _root->Find("Remark")->SetActive(true);
    Frames(5);
    ASSERT_FALSE(remark.IsAside()) << "at home, over the road only, rather than aside over the sign";
    int moves = 0;
    bool wasAside = false;
    const auto watch = [&](int frames) {
        for (; frames > 0; --frames)
        {
            Frames();
            // Counts changes of place between frames in either direction. Starting from false
            // matches the assertion above that the remark is at home.
            moves += remark.IsAside() != wasAside;
            wasAside = remark.IsAside();
        }
    };
    // The sign is away for 20 frames at a time, too short for the place aside to count as clear,
    // and then back for 15, which has to start the wait over.
    for (int time = 0; time < 5; ++time)
    {
        mark->SetActive(false);
        watch(20);
        mark->SetActive(true);
        watch(15);
    }
    EXPECT_EQ(moves, 0) << "went back and forth with the sign";
    // Gone for good, the place aside is taken once it has stayed clear.
    mark->SetActive(false);
    // The delay turned into frames, with 5 to spare. The count of moves runs on from the rounds
    // above, so the 1 expected below is the only move in the whole test so far.
    watch(int(ClearOfGoals::ReturnDelay / FrameSeconds) + 5);
    EXPECT_TRUE(remark.IsAside());
    EXPECT_EQ(moves, 1);

    // Shown again over the road, it comes into sight aside.
    _root->Find("Remark")->SetActive(false);
    Frames();
    _root->Find("Remark")->SetActive(true);
    // Checked before any frame is run: the place has to be chosen on activation, or the remark
    // would be seen at home first.
    EXPECT_TRUE(remark.IsAside());
    EXPECT_LT(Distance(AreaOf("Remark").Center(), AreaOf("Aside").Center()), 0.5f);

    // Over a sign at home with the ring aside, it stays until the ring has gone, also while the ring shrinks away.
    const Handle<SceneObject> sign = SceneObject::Create("Sign");
    sign->AddComponent<World::WayMark>();
    sign->GetTransform().SetPosition(Camera::Main()->ScreenToWorldPoint(Vector3(AreaOf("Home").Center(), 10.0f)));
    World::IParkingIndicator& ring = *World::IParkingIndicator::Current();
    _root->Find("Remark")->SetActive(false);
    Frames();
    // The inactive mark now serves only to give the position under the place aside; the ring is
    // what covers it.
    ring.Show(mark->GetTransform().Position(), World::IconEnum::Lock);
    Frames(20);
    _root->Find("Remark")->SetActive(true);
    Frames(5);
    ASSERT_FALSE(remark.IsAside()) << "at home over the sign, rather than aside over the ring";
    ring.Hide();
    int drawn = 0;
    // Runs until the indicator's canvas is switched off, checking after each frame that the remark
    // has not moved onto what is left of the ring.
    for (; _root->Find("Indicator/Canvas")->IsActiveSelf(); ++drawn)
    {
        Frames();
        EXPECT_FALSE(remark.IsAside() && AreaOf("Indicator/Canvas/Content").Overlaps(AreaOf("Remark")))
            << "over the ring as it shrinks";
    }
    // Shows that the ring took several frames to shrink; had it vanished at once, the check in the
    // loop would have proved little.
    EXPECT_GT(drawn, 5);
    Frames();
    EXPECT_TRUE(remark.IsAside()) << "off the sign once the ring has gone";
    World::SetCurrentPlayerVehicle(nullptr);
}
}
}
