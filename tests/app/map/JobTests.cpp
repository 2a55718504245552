#include "MapGame.h"
#include "app/screens/ScreenBoxes.h"
#include "core/geometry/Conversions.h"
#include "economy/city/City.h"
#include "economy/city/CityState.h"
#include "economy/core/GameInfo.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/generation/AbstractMissionSlot.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/awards/AwardUtils.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Clock.h"
#include "platform/base/Describe.h"
#include "platform/base/Strings.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/serial/Json.h"
#include "playtest/Observer.h"
#include "presentation/awards/AwardViews.h"
#include "presentation/bars/ItemBarViews.h"
#include "presentation/markers/MiniMapMarkerViews.h"
#include "presentation/missions/CityMissionInfoView.h"
#include "presentation/objects/ParkingPlaceView.h"
#include "presentation/objects/WorldItemViews.h"
#include "ui/kit/messages/MessageVisualizers.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/managers/FadeManager.h"
#include "ui/root/maps/MapElementWidget.h"
#include "ui/root/maps/MapMarkerSettings.h"
#include "ui/root/maps/MiniMapWidget.h"
#include "ui/root/maps/UI_WorldObject.h"
#include "world/engine/GameEngine.h"
#include "world/interface/IParkingIndicator.h"
#include "world/missionlogic/JobStart.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/navigation/NavigationSystem.h"
#include "world/navigation/drawing/NavigationVisualizer.h"
#include "world/navigation/graph/RoadGraph.h"
#include "world/navigation/search/PathFinder.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/cargo/Cargo.h"
#include "world/vehicles/effects/EffectSpawners.h"
#include "world/vehicles/environment/EnvironmentManager.h"
#include "world/vehicles/physics/IVehiclePhysics.h"
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <set>

namespace Autoryn::Economy
{
namespace
{
/// How far a point lies from the middle of the nearest road.
float FromRoadMiddle(const Vector3& point)
{
    const Ref<World::RoadGraph> roads = Resources::Require<World::RoadGraph>("roads/RudIraz_navigation");
    float nearest = Infinity;
    for (const World::WaypointLink* link : roads->Links())
        for (float t = 0.0f; t <= 1.0f; t += 0.01f)
        {
            const Vector3 middle = link->GetPointOnLink(t);
            nearest = std::min(nearest, Distance(Vector2(middle.x, middle.z), Vector2(point.x, point.z)));
        }
    return nearest;
}

float Length(const World::Route& route)
{
    const std::vector<Vector3> points = route.Points();
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        length += Distance(points[i], points[i - 1]);
    return length;
}

/// Whether the navigator's way from a vehicle that stands there leaves the way it faces, a few metres along it, where a
/// way that ran on to the waypoint just ahead turned back; true when it shows none, as for a destination too near to be led to.
bool LeavesAhead(const Vector3& position, const Vector3& forward, const Vector3& destination)
{
    const std::optional<World::Route> route =
        World::NavigationSystem::Current()->FindWay(position, destination, LookRotation(forward));
    return !route || World::SetsOffAhead(route->Points(), forward);
}

/// The seconds on a job's clock that a stranger who drives carefully takes from its place to its destination: 1.6 m/s of
/// the way, with stops at lights and stretches behind a slow van or truck (by hand in a window a ride came within 15 m of
/// its destination after 185 s of its 242, a third of them behind trucks, and strangers ran out of time 30 to 80 m short
/// with the clock at 2.2 and 2.5 m/s of the way; the playtest's own driver at 20 km/h makes 2.6 to 3.9), a turn at each
/// corner that runs wide and is put right, and a moment to read the job and ease away. The clock stands still within 15 m
/// of the destination.
float SecondsByHand(const Vector3& place, float angle, const Vector3& destination)
{
    constexpr float SettingOff = 25.0f, Pace = 1.6f, EachCorner = 8.0f, Held = 15.0f;
    const World::JobStartPose start = World::FindJobStartPose(place, angle, destination);
    const std::optional<World::Route> route =
        World::NavigationSystem::Current()->FindWay(start.Position, destination, FromEuler(0.0f, start.Angle, 0.0f));
    if (!route)
        return SettingOff;
    // The way's heading, a step every metre or more, and the corners where it turns by 50 degrees within 20 m.
    std::vector<std::pair<float, float>> headings;
    float length = 0.0f;
    const std::vector<Vector3> points = route->Points();
    for (size_t i = 1; i < points.size(); ++i)
        if (const Vector3 step = WithY(points[i] - points[i - 1], 0.0f); Magnitude(step) > 0.3f)
        {
            headings.emplace_back(length, std::atan2(step.x, step.z));
            length += Magnitude(step);
        }
    int corners = 0;
    float lastCorner = -Infinity;
    for (size_t i = 0; i < headings.size(); ++i)
        for (size_t j = i + 1; j < headings.size() && headings[j].first < headings[i].first + 20.0f; ++j)
            if (headings[i].first > lastCorner + 20.0f &&
                std::abs(std::remainder(headings[j].second - headings[i].second, 2.0f * Pi)) > 0.87f)
            {
                ++corners;
                lastCorner = headings[j].first;
                break;
            }
    return SettingOff + std::max(0.0f, length - Held) / Pace + EachCorner * static_cast<float>(corners);
}

/// The texts under a component that are on the screen, leaving out those that a group has faded out entirely.
std::vector<std::string> SeenTexts(const Component& root)
{
    const auto isFadedOut = [](const Label& label) {
        return std::ranges::any_of(label.GetComponentsInParent<CanvasGroup>(),
                                   [](const Handle<CanvasGroup>& group) { return group->IsEnabled() && group->Alpha() <= 0.0f; });
    };
    std::vector<std::string> texts;
    for (const Handle<Label>& label : root.GetComponentsInChildren<Label>())
        if (label->IsActiveAndEnabled() && !label->Text().empty() && !isFadedOut(*label))
            texts.push_back(label->Text());
    return texts;
}

/// Keeps, after each frame, the view's heading in degrees and the metres of ground that it spans from the bottom of the
/// screen to the top where the car is.
struct ViewByTheBox final : Component
{
    void OnAfterFrame() override
    {
        const Handle<World::CameraMovement> movement = World::CameraMovement::Instance();
        if (!movement || !movement->TrackingVehicle())
            return;
        const Transform& eye = movement->GetTransform();
        const Vector3 view = eye.Forward() + eye.Up();
        const float depth = Distance(eye.Position(), movement->TrackingVehicle()->GetTransform().Position());
        const float span = 2.0f * depth * std::tan(0.5f * movement->GetCamera()->FieldOfView * DegreesToRadians);
        Headings.push_back(std::atan2(view.x, view.z) * RadiansToDegrees);
        Spans.push_back(span);
    }

    /// The most that the heading stood off where it was at any frame.
    float MostTurn() const
    {
        float most = 0.0f;
        for (const float first : Headings)
            for (const float other : Headings)
                most = std::max(most, std::abs(DeltaAngle(first, other)));
        return most;
    }

    /// The widest span over the narrowest.
    float MostZoom() const { return std::ranges::max(Spans) / std::ranges::min(Spans); }

    std::vector<float> Headings;
    std::vector<float> Spans;
};

AUTORYN_REGISTER(ViewByTheBox, Component);

/// A newcomer's way into a box at the kerb from the lane beside it: a turn towards it, another, a back and a turn away to
/// straighten, and small moves about it, each press followed by a look of some seconds.
std::string IntoTheBoxAtTheKerb()
{
    const std::pair<std::vector<std::string_view>, float> presses[] = {{{"Right", "Up"}, 1.2f},  {{"Right", "Up"}, 0.8f},
                                                                       {{"Left", "Down"}, 0.8f}, {{"Left", "Up"}, 0.7f},
                                                                       {{"Down"}, 0.5f},         {{"Right", "Up"}, 0.6f}};
    std::string script;
    for (const auto& [keys, seconds] : presses)
    {
        for (const std::string_view key : keys)
            script += fmt::format("key {} down\n", key);
        script += fmt::format("wait {}\n", seconds);
        for (const std::string_view key : keys)
            script += fmt::format("key {} up\n", key);
        script += "wait 7\n";
    }
    return script;
}

/// Jobs that come later in the rotation, started from the map and finished by driving.
class Jobs : public Testing::MapGame
{
public:
    using MapGame::MapGame;

protected:
    void StartJob(std::string_view packTag, int jobsPassed)
    {
        ThePlayer().IncrementFreerideMissionsPassed(jobsPassed);
        Pass(packTag);
        OpenMap();
        // A finished pack keeps the car chosen for its jobs; these are driven in the pack's own.
        for (const Ref<IMissionPack>& pack : ThePlayer().GetCity()->GetMissionPacks())
            if (pack->GetMissionPackInfo().MissionPackTag() == packTag)
                ThePlayer().GetGarage()->SetSelectedVehicleInfo(
                    ThePlayer().GetGarage()->GetVehicleById(pack->GetRequiredVehicleId()));
        SelectPack(packTag);
        _moneyBefore = Money();
        Play("click EarnButton\nuntil window HudMenu\nwait 1");
    }

    void ExpectPaid(int jobsPassed)
    {
        Play("until items.Money > " + std::to_string(_moneyBefore));
        EXPECT_EQ(ThePlayer().FreerideMissionsPassed(), jobsPassed);
    }

    static std::ptrdiff_t CargoOnBoard()
    {
        return std::ranges::count_if(Scene::Instance().FindComponents<World::Cargo>(),
                                     [](const Handle<World::Cargo>& cargo) { return cargo->IsAttached(); });
    }

    static int LoadButtonsShown()
    {
        int shown = 0;
        for (const auto& item : Scene::Instance().FindComponents<Presentation::ItemQuantityWorldObjectView>())
            shown += item->GetComponentInChildren<Ui::UI_WorldObjectButton>(Search::IncludeInactive)->IsVisible() ? 1 : 0;
        return shown;
    }

    /// The navigator's way from where a job at each place sets off to every other place, with the two places' ids.
    static void ForEveryJobsWay(const std::function<void(const std::string&, const std::string&, const World::Route&)>& look)
    {
        const Json places = Json::Parse(Resources::ReadFile("config/parking_places.json").value());
        const auto positionOf = [](const Json& row) {
            const auto number = [&](const char* field) { return TryParseFloat(row[field].AsString()).value(); };
            return Vector3(number("x"), number("y"), number("z"));
        };
        for (const Json& from : places.Items())
            for (const Json& to : places.Items())
            {
                if (&from == &to)
                    continue;
                const World::JobStartPose start = World::FindJobStartPose(
                    positionOf(from), TryParseFloat(from["rotation_y"].AsString()).value(), positionOf(to));
                if (const std::optional<World::Route> route = World::NavigationSystem::Current()->FindWay(
                        start.Position, positionOf(to), FromEuler(0.0f, start.Angle, 0.0f)))
                    look(from["parking_place_id"].AsString(), to["parking_place_id"].AsString(), *route);
            }
    }

    /// Puts the car in the lane some metres short of the box where the running job ends, stopped and facing the way the
    /// box does, as a player who has driven up to it; and moves it about there as a newcomer does, watching the view.
    Handle<ViewByTheBox> ShuffleByTheDropBox()
    {
        const std::vector<Ref<IMission>> missions = ThePlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions();
        EXPECT_EQ(missions.size(), 1u);
        const auto job = As<IFreerideMission>(missions.at(0));
        const auto box = Ui::ViewFactory::GetView<Presentation::ParkingPlaceView>(job->Destination());
        EXPECT_TRUE(box && box->GetObject().IsActiveInHierarchy());
        const Transform& place = box->GetTransform();
        const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
        car->MoveTO(place.TransformPoint({-3.2f, 0.5f, -9.0f}), place.Rotation());
        Play("wait 4");
        // The keys' parking holds and the view from above find it among the mission's parking places.
        const std::vector<Handle<Transform>> parkings = World::LevelLogic::Current()->MissionParkings();
        EXPECT_TRUE(std::ranges::any_of(parkings, [&](const Handle<Transform>& parking) {
            return parking && parking->IsChildOf(place) && parking->GetObject().IsActiveInHierarchy();
        }));
        const Handle<ViewByTheBox> view = SceneObject::Create("Watch")->AddComponent<ViewByTheBox>();
        const Vector3 was = car->GetTransform().Forward();
        Play(IntoTheBoxAtTheKerb());
        EXPECT_GT(Angle(was, car->GetTransform().Forward()), 5.0f) << "The car was turned";
        EXPECT_LT(Distance(car->GetTransform().Position(), place.Position()), 12.0f) << "The car stayed by the box";
        return view;
    }

    std::int64_t _moneyBefore = 0;
};

TEST_F(Jobs, PizzasGoToEveryCustomer)
{
    StartJob("school", 3);
    Play("until texts has deliver:"); // how many there are, as the tour starts
    int stops = 0;
    for (; stops < 4 && Playtest::DialogName() == "None"; ++stops)
        Play("try drive\nwait 2");
    EXPECT_GE(stops, 2);
    ExpectPaid(4);
}

// A tour shows from its start what it pays, as a ride and a load do, and each pizza delivered with more to come says where the
// next one goes: the next pin and the clock running on came with no word, and read as a second job begun unasked.
TEST_F(Jobs, APizzaTourShowsWhatItPaysAndSaysWhereTheNextPizzaGoes)
{
    StartJob("school", 3);
    const std::vector<Ref<IMission>> missions = ThePlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions();
    ASSERT_EQ(missions.size(), 1u);
    const auto tour = As<ComplexMission>(missions.front());
    ASSERT_TRUE(tour);
    ASSERT_GE(tour->TotalMissionCount(), 2);
    const auto panel = Scene::Instance().FindComponents<Presentation::CityMissionInfoView>().at(0);
    std::vector<std::string> shown;
    for (const Handle<Label>& label : panel->GetComponentsInChildren<Label>())
        shown.push_back(label->Text());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], "Each pizza, paid on delivery");
    const std::int64_t toCome = std::stoll(shown[2]);
    EXPECT_GT(toCome, 0) << "before the first pizza is delivered";

    const std::int64_t before = Money();
    Play("try drive\nuntil items.Money > " + std::to_string(before) + "\nwait 1");
    ASSERT_EQ(tour->FinishedMissionCount(), 1);
    EXPECT_EQ(Money() - before, toCome) << "what the panel said the pizza would bring";
    std::vector<std::string> after;
    for (const Handle<Label>& label : panel->GetComponentsInChildren<Label>())
        after.push_back(label->Text());
    EXPECT_EQ(after.size(), 3u) << "one pay, the next pizza's as the first's";
    Play(Is<SequentialComplexMission>(tour) ? "until texts has Next pizza goes to:"
                                            : fmt::format("until texts has deliver: {}", tour->TotalMissionCount() - 1));
}

TEST_F(Jobs, AMessageThatHasGoneIsNoLongerAmongTheTextsOnTheScreen)
{
    StartJob("school", 0);
    GameEventSystem::Post<ShowMessageEvent>("Fares are doubled today");
    // Its slot waits, faded out, for the next message.
    Play("until texts has doubled\nuntil texts lacks doubled");
}

TEST_F(Jobs, APickupCarriesItsCargoInSight)
{
    Own("ranger");
    StartJob("harbour", 0);
    EXPECT_GT(CargoOnBoard(), 0);
    Play("until texts has cargo"); // and the district that it goes to
    Play("drive");
    ExpectPaid(1);
}

TEST_F(Jobs, ACargoJobSaysFromItsStartWhatItAsksWhereItGoesAndWhenItPays)
{
    Own("ranger");
    StartJob("harbour", 0);
    const std::vector<Ref<IMission>> missions = ThePlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions();
    ASSERT_EQ(missions.size(), 1u);
    const auto cargo = As<PickupMission>(missions.front());
    ASSERT_TRUE(cargo);
    const Vector3 destination = ToVector3(cargo->Destination()->Position());
    Play("until texts has flag:"); // and the district that it goes to

    // The flag is on the minimap, at its rim while it is further off, and the navigator leads to it.
    const auto flag = Ui::ViewFactory::GetView<Presentation::ParkingPlaceMiniMapMarkerView>(cargo->Destination());
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->GetObject().IsActiveInHierarchy());
    EXPECT_TRUE(flag->GetComponentsInChildren<Ui::MapElementWidget>().at(0)->CanBeClamped());
    const std::optional<Vector3> target = World::NavigationSystem::NavigatorTarget();
    ASSERT_TRUE(target);
    EXPECT_LT(Distance(*target, destination), 1.0f);

    // Once the message has gone, the panel still says what the job is: the clock, then the load's pay and when it comes.
    Play("wait 5");
    const auto panel = Scene::Instance().FindComponents<Presentation::CityMissionInfoView>().at(0);
    const std::vector<Handle<Label>> texts = panel->GetComponentsInChildren<Label>();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_THAT(texts[0]->Text(), testing::MatchesRegex("[0-9]+:[0-5][0-9]"));
    EXPECT_EQ(texts[1]->Text(), "Paid on delivery");
    EXPECT_GT(std::stoll(texts[2]->Text()), 0);
    for (const Economy::LanguageCode language : EnumValues<Economy::LanguageCode>())
    {
        Economy::PlayerManager::Settings()->SetLocale(language);
        Play("wait 0.2");
        EXPECT_LE(texts[1]->LineCount(), 2) << EnumName(language) << ": " << texts[1]->Text();
    }
    Economy::PlayerManager::Settings()->SetLocale(Economy::LanguageCode::EN);
    Play("drive");
    ExpectPaid(1);
}

/// A job held upright: the phone's width is narrower than the row across the top.
class UprightJobs : public Jobs
{
protected:
    UprightJobs() : Jobs({.Width = 720, .Height = 1280, .Render = false}) {}
};

// Upright, the clock and the pay of a load ran under the pause button, which covered the pay's last digit.
TEST_F(UprightJobs, TheClockAndThePayKeepClearOfTheButtonsAndTheBars)
{
    Own("ranger");
    StartJob("harbour", 0);
    Play("wait 5");
    std::vector<Testing::ScreenBox> panel;
    for (const Handle<RectTransform>& rect : Scene::Instance().FindComponents<RectTransform>())
        if (const Handle<Transform> parent = rect->GetTransform().Parent();
            parent && parent->GetObject().Name() == "Elements" && rect->GetObject().IsActiveInHierarchy() &&
            rect->GetObject().Path().find("CityMissionInfoView/") != std::string::npos)
            for (const Testing::ScreenBox& box : Testing::Shown("CityMissionInfoView", rect->GetObject().Name()))
                panel.push_back(box);
    ASSERT_EQ(panel.size(), 2u) << "The clock and the pay";
    std::vector<Testing::ScreenBox> hud;
    for (const char* name : {"Health", "JobMoney", "MiniMap", "PauseButton", "CameraButton"})
        for (const Testing::ScreenBox& box : Testing::Shown("HUDWindowView", name))
            hud.push_back(box);
    Testing::ExpectClear(panel, hud);
    for (const Testing::ScreenBox& box : panel)
    {
        EXPECT_GE(box.Min.x, 0.0f) << box.Path;
        EXPECT_LE(box.Max.x, 720.0f) << box.Path;
    }
}

// Beside the box where a job ends, the view turned 30 to 60 degrees with the car after each small move and zoomed in going
// forward and out backing, and the box lay level, then askew, then upright from one look to the next. There, as in the
// lessons' car parks, the view from above holds its heading and its height.
TEST_F(Jobs, TheViewHoldsStillWhileTheCarShufflesByTheDropBoxOfACargoRun)
{
    Own("ranger");
    StartJob("harbour", 0);
    const Handle<ViewByTheBox> view = ShuffleByTheDropBox();
    EXPECT_LT(view->MostTurn(), 3.0f) << "Degrees that the view turned";
    EXPECT_LT(view->MostZoom(), 1.15f) << "The widest view over the narrowest";
}

TEST_F(Jobs, TheViewHoldsStillWhileTheCarShufflesByTheDropBoxOfARide)
{
    StartJob("school", 0);
    const Handle<ViewByTheBox> view = ShuffleByTheDropBox();
    EXPECT_LT(view->MostTurn(), 3.0f) << "Degrees that the view turned";
    EXPECT_LT(view->MostZoom(), 1.15f) << "The widest view over the narrowest";
    // Parked, the ride ends in the chase view, which rises over the car, and the box is no longer a place to park in.
    Play("drive");
    ExpectPaid(1);
    EXPECT_TRUE(World::CameraMovement::Instance()->IsEnabled());
    EXPECT_TRUE(World::LevelLogic::Current()->MissionParkings().empty());
}

// By the box where a job ends, players stood a third of the car's width over a line, or with its nose past the front, for
// six looks with nothing said. The box tells what keeps a car that stands over it from being taken, as a lesson's does.
TEST_F(Jobs, ACarThatStandsOverTheDropBoxButIsNotTakenIsToldWhichSideIsOut)
{
    StartJob("school", 0);
    const std::vector<Ref<IMission>> missions = ThePlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions();
    ASSERT_EQ(missions.size(), 1u);
    const auto box = Ui::ViewFactory::GetView<Presentation::ParkingPlaceView>(As<IFreerideMission>(missions[0])->Destination());
    ASSERT_TRUE(box);
    const Transform& place = box->GetTransform();
    const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
    const Bounds bounds = car->VehiclePhysics()->LocalBounds();
    // Its middle there, in the box's own space.
    const auto standAt = [&](const Vector3& middle) {
        car->MoveTO(place.TransformPoint(middle) - WithY(place.Rotation() * bounds.Center, 0.0f), place.Rotation());
    };
    const float thirdOverTheRightLine = 0.5f * (bounds.Size().x + 1.0f) - bounds.Size().x / 6.0f;
    const float pastTheFront = 0.5f * (bounds.Size().z + 1.0f) - 0.5f * bounds.Size().z + 0.6f;
    const int passed = ThePlayer().FreerideMissionsPassed();
    // A third of its width over the right-hand line, and its nose past the front.
    for (const auto& [middle, hint] : {std::pair(Vector3(thirdOverTheRightLine, 0, 0), "The right side is over the line"),
                                       {Vector3(0, 0, pastTheFront), "The front is out of the box"}})
    {
        standAt({0, 0, -25});
        Play("wait 1");
        standAt(middle);
        Play(fmt::format("wait 2\nexpect texts has {}", hint));
        EXPECT_EQ(ThePlayer().FreerideMissionsPassed(), passed) << hint;
    }
    standAt({});
    Play("wait 5\nexpect texts lacks out of the box\nexpect texts lacks over the line");
    EXPECT_EQ(ThePlayer().FreerideMissionsPassed(), passed + 1) << "taken once inside";
}

// Where a ride ended, a newcomer's car stood wholly inside the box's lines, seen from above, and was told "The back is out of
// the box": the marker was painted at one size for every car, most of a metre longer than the box that takes the first car.
// A car that a player sees inside the lines is taken there, and one over them is told which side, whatever the car.
struct DropBoxCase
{
    const char* Pack;
    const char* Car;
};

class DropBoxLines : public Jobs, public testing::WithParamInterface<DropBoxCase>
{
};

TEST_P(DropBoxLines, ACarInsideTheDrawnLinesIsTakenAndOneOverThemIsToldWhichSide)
{
    Own(GetParam().Car);
    StartJob(GetParam().Pack, 0);
    const std::vector<Ref<IMission>> missions = ThePlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions();
    ASSERT_EQ(missions.size(), 1u);
    const auto box = Ui::ViewFactory::GetView<Presentation::ParkingPlaceView>(As<IFreerideMission>(missions[0])->Destination());
    ASSERT_TRUE(box);
    const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
    ASSERT_EQ(ThePlayer().GetGarage()->SelectedVehicleInfo()->Id(), GetParam().Car);
    const Bounds bounds = car->VehiclePhysics()->LocalBounds();
    const Vector3 half = 0.5f * bounds.Size();
    const Transform& place = box->GetTransform();
    const auto standAt = [&](float yaw, float x, float z) {
        const Quaternion rotation = place.Rotation() * FromEuler(0.0f, yaw, 0.0f);
        car->MoveTO(place.TransformPoint({x, 0.0f, z}) - WithY(rotation * bounds.Center, 0.0f), rotation);
    };
    standAt(0.0f, 0.0f, -25.0f);
    Play("wait 1");
    // The outer edge of the painted lines, in the box's own space, as the car comes up to it.
    const Transform& marker = *box->GetTransform().Find("Marker");
    const Vector2 drawn = 0.5f * Vector2(marker.WorldScale().x, marker.WorldScale().z);
    const float yaw = 3.0f, sine = std::sin(glm::radians(yaw)), cosine = std::cos(glm::radians(yaw));
    const Vector2 askew{half.x * cosine + half.z * sine, half.z * cosine + half.x * sine};
    const auto shown = [](std::string_view words) {
        return std::ranges::any_of(Playtest::VisibleTexts(), [&](const std::string& text) { return Contains(text, words); });
    };
    const int passed = ThePlayer().FreerideMissionsPassed();
    struct Stand
    {
        const char* Name;
        float Yaw, X, Z;
    };
    // Five centimetres inside the lines: shown as inside, with no hint, until the car is moved on before it is taken.
    for (const auto& [name, turn, x, z] : {Stand{"forward", 0.0f, 0.0f, drawn.y - half.z - 0.05f},
                                           {"back", 0.0f, 0.0f, half.z + 0.05f - drawn.y},
                                           {"to the right", 0.0f, drawn.x - half.x - 0.05f, 0.0f},
                                           {"askew, aside and back", yaw, drawn.x - askew.x - 0.05f, askew.y + 0.05f - drawn.y}})
    {
        standAt(turn, x, z);
        Play("wait 0.7");
        EXPECT_TRUE(World::IParkingIndicator::Current()->IsVisible()) << name;
        EXPECT_FALSE(shown("out of the box") || shown("over the line")) << name;
        standAt(0.0f, 0.0f, -25.0f);
        Play("wait 1");
    }
    // Twelve centimetres over a line.
    for (const auto& [name, turn, x, z, hint] :
         {std::tuple{"back out", 0.0f, 0.0f, half.z - 0.12f - drawn.y, "The back is out of the box"},
          {"right side out", 0.0f, drawn.x - half.x + 0.12f, 0.0f, "The right side is over the line"}})
    {
        standAt(turn, x, z);
        Play("wait 2");
        EXPECT_TRUE(shown(hint)) << name;
        standAt(0.0f, 0.0f, -25.0f);
        Play("wait 1");
    }
    EXPECT_EQ(ThePlayer().FreerideMissionsPassed(), passed);
    standAt(yaw, drawn.x - askew.x - 0.05f, askew.y + 0.05f - drawn.y);
    Play("wait 3");
    EXPECT_EQ(ThePlayer().FreerideMissionsPassed(), passed + 1) << "taken inside the lines";
}

INSTANTIATE_TEST_SUITE_P(Jobs, DropBoxLines, testing::Values(DropBoxCase{"school", "pico"}, DropBoxCase{"harbour", "ranger"}),
                         [](const auto& info) { return std::string(info.param.Car); });

// A job driven again kept every knock of the try before, where a lesson's restart mends the car: from the pause, and after
// its time ran out.
TEST_F(Jobs, AJobDrivenAgainStartsWithTheCarAsTheJobFirstHadIt)
{
    StartJob("school", 0);
    const Ref<VehicleSaleInfo> car = ThePlayer().GetGarage()->SelectedVehicleInfo();
    const float health = car->Health();
    // Once the time has run out the job no longer holds the car, which mends itself while the dialog waits: so that only
    // the restart can give the health back, it does not mend here.
    const float restoreRate = car->HealthRestorePerSecond();
    car->SetHealthRestorePerSecond(0.0f);
    for (const std::string_view restart :
         {"key Escape\nuntil dialog InGamePause\nclick Body/RestartButton\nuntil dialog ConfirmGameRestart\nclick ConfirmButton",
          "wait 500\nuntil dialog ConfirmMissionRestart\nclick ConfirmButton"})
    {
        car->SetHealth(health * 0.5f);
        Play(std::string(restart) + "\nuntil dialog == None\nwait 2");
        ASSERT_EQ(ThePlayer().GetGarage()->SelectedVehicleInfo(), car);
        EXPECT_FLOAT_EQ(car->Health(), health) << restart;
        EXPECT_EQ(car->ActiveMissions().size(), 1u) << "the job runs again";
    }
    car->SetHealthRestorePerSecond(restoreRate);
}

TEST_F(Jobs, GarbageIsLoadedByItsButtonAndBroughtBack)
{
    Own("ranger");
    StartJob("harbour", 4);
    for (int bags = 1; bags <= 3; ++bags)
    {
        Play("drive");
        if (bags == 1)
        {
            EXPECT_EQ(LoadButtonsShown(), 1);
            Play("key Escape\nuntil dialog InGamePause");
            EXPECT_EQ(LoadButtonsShown(), 0) << "nothing is loaded while the game stands";
            Play("click ResumeButton\nuntil dialog == None");
        }
        Play("click WorldButton\nwait 1");
        EXPECT_EQ(CargoOnBoard(), bags);
    }
    Play("drive");
    ExpectPaid(5);
}

TEST_F(Jobs, AJobStartedFromTheMapIsLeftForTheGarageByTheButtonThatSaysSo)
{
    StartJob("school", 0);
    Play("wait 500\nuntil dialog ConfirmMissionRestart\nexpect texts has Garage\nclick BackButton\nuntil window GarageMenu");
}

TEST_F(Jobs, AJobFromTheNightsPlaceIsDrivenAtNight)
{
    for (const Ref<IMissionPack>& pack : ThePlayer().GetCity()->GetMissionPacks())
        if (pack->GetMissionPackInfo().MissionPackTag() == "night")
            ThePlayer().GetGarage()->GetVehicleById(pack->GetRequiredVehicleId())->Buy();
    StartJob("night", 0);
    EXPECT_TRUE(World::EnvironmentManager::Instance()->Night());
}

TEST_F(Jobs, ARestartFromThePauseAsksAboutTheJob)
{
    StartJob("school", 0);
    EXPECT_FALSE(World::EnvironmentManager::Instance()->Night()) << "the school's missions are driven by day";
    Play("key Escape\nuntil dialog InGamePause\nclick Body/RestartButton\nuntil dialog ConfirmGameRestart\nwait 1\n"
         "expect texts has job?\nexpect texts lacks mission");
}

// A job started again sets off on the ground as it was: the marks that the car's tyres left on the try before are gone, on
// a lawn as on the road.
TEST_F(Jobs, AJobStartedAgainFindsNoTyreMarksOfTheTryBefore)
{
    StartJob("school", 0);
    const auto car = [] { return World::CameraMovement::Instance()->TrackingVehicle(); };
    ASSERT_TRUE(car());
    const Vector3 start = car()->GetTransform().Position();
    // As on grass, its wheels mark wherever they roll.
    car()->GetComponent<World::SkidMarkEffectsSpawner>()->SetOverrideMaterial(
        World::SkidEffectMaterial{{}, Resources::Require<Material>("materials/SkidMarkGrass"), false});
    const auto marked = [] {
        std::vector<Vector3> points;
        for (const auto& strip : World::EffectsManager::Instance()->GetComponentsInChildren<World::SkidMarkEffect>())
        {
            const Mesh& mesh = *strip->GetComponent<MeshRenderer>()->GetMesh();
            for (std::size_t vertex = 0; vertex < mesh.Positions.size(); ++vertex)
                if (mesh.Colors[vertex].A > 0)
                    points.push_back(strip->GetTransform().TransformPoint(mesh.Positions[vertex]));
        }
        return points;
    };
    for (const std::string_view restart :
         {"key Escape\nuntil dialog InGamePause\nclick Body/RestartButton\nuntil dialog ConfirmGameRestart\nclick ConfirmButton",
          "wait 500\nuntil dialog ConfirmMissionRestart\nclick ConfirmButton"})
    {
        Play("key Up down\nwait 3\nkey Up up\nwait 2");
        ASSERT_TRUE(std::ranges::any_of(marked(), [&](const Vector3& point) { return Distance(point, start) > 5.0f; }))
            << "the try leaves its marks";
        Play(std::string(restart) + "\nuntil dialog == None\nwait 2");
        ASSERT_LT(Distance(car()->GetTransform().Position(), start), 2.0f) << "the car is back at the job's start";
        EXPECT_EQ(marked().size(), 0u) << "corners of strips that still show, after " << restart;
    }
}

TEST_F(Jobs, AJobStartsInTheLaneBesideItsPlaceFacingTheWayToItsDestination)
{
    constexpr float Lane = 1.7f; // A lane's middle from the road's middle; a parking strip's is 4.6 m
    StartJob("school", 0);
    const std::vector<Ref<IMission>> missions = ThePlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions();
    ASSERT_EQ(missions.size(), 1u);
    const Transform& car = World::CurrentPlayerVehicle()->GetTransform();
    EXPECT_NEAR(FromRoadMiddle(car.Position()), Lane, 0.3f) << "in the driving lane, not the parking strip";
    EXPECT_TRUE(LeavesAhead(car.Position(), car.Forward(),
                            Core::ToVector3(As<TaxiMission>(missions.front())->Destination()->Position())));

    // And so from every job place to every other.
    const Json places = Json::Parse(Resources::ReadFile("config/parking_places.json").value());
    const auto positionOf = [](const Json& row) {
        const auto number = [&](const char* field) { return TryParseFloat(row[field].AsString()).value(); };
        return Vector3(number("x"), number("y"), number("z"));
    };
    int turned = 0;
    for (const Json& from : places.Items())
        for (const Json& to : places.Items())
            if (&from != &to)
            {
                const World::JobStartPose start = World::FindJobStartPose(
                    positionOf(from), TryParseFloat(from["rotation_y"].AsString()).value(), positionOf(to));
                const std::string trip = from["parking_place_id"].AsString() + " to " + to["parking_place_id"].AsString();
                EXPECT_NEAR(FromRoadMiddle(start.Position), Lane, 0.3f) << trip;
                EXPECT_TRUE(LeavesAhead(start.Position, FromEuler(0.0f, start.Angle, 0.0f) * Axis::Forward, positionOf(to)))
                    << trip;
                turned += std::abs(Distance(start.Position, positionOf(from)) - (4.6f - Lane)) > 1.0f ? 1 : 0;
            }
    EXPECT_GT(turned, 0) << "some jobs start on the road's other side, towards a destination behind their place";
}

TEST_F(Jobs, TheNavigatorLeadsAJobRoundTheYardsWhoseGatesStayShut)
{
    Own("ranger");
    StartJob("harbour", 0);
    int ways = 0;
    ForEveryJobsWay([&](const std::string& from, const std::string& to, const World::Route& route) {
        ++ways;
        const auto inYard = std::ranges::find(route.Waypoints, World::LayoutType::Courtyart, &World::Waypoint::GetLayoutType);
        EXPECT_EQ(inYard, route.Waypoints.end())
            << from << " to " << to << " goes by the yard at " << (*inYard)->Position().x << ", " << (*inYard)->Position().z;
    });
    EXPECT_GT(ways, 2000);
}

// From where a job sets off, the navigator's way never leads on a few metres only to turn straight back, past the car in the
// other lane: the arrow on the road then lay beside the car pointing the way it came.
TEST_F(Jobs, TheWayFromEveryJobsStartNeverDoublesBack)
{
    StartJob("school", 0);
    int ways = 0, doubled = 0;
    ForEveryJobsWay([&](const std::string& from, const std::string& to, const World::Route& route) {
        const std::vector<const World::WaypointLink*> links = route.ToLinkList();
        ways += links.size() > 1 ? 1 : 0;
        for (size_t i = 1; i < links.size(); ++i)
            if (links[i]->First == links[i - 1]->Second && links[i]->Second == links[i - 1]->First && ++doubled < 5)
                ADD_FAILURE() << from << " to " << to << " turns back at " << links[i]->First->Position().x << ", "
                              << links[i]->First->Position().z;
    });
    EXPECT_GT(ways, 2000);
    EXPECT_EQ(doubled, 0);
}

// A job's place stands at the kerb, and traffic keeps to the right: the navigator brings the car along the place's own
// side of the road, round the block if need be, not up the oncoming lane with the place across it.
TEST_F(Jobs, TheWayToEveryJobsDestinationArrivesWithItOnTheRight)
{
    StartJob("school", 0);
    int ways = 0, farSide = 0;
    ForEveryJobsWay([&](const std::string& from, const std::string& to, const World::Route& route) {
        // The way's heading as it comes up to the point of the road beside the place, and where the place lies from it.
        const std::vector<Vector3> points = route.Points();
        const Vector3& beside = points[points.size() - 2];
        const auto before = std::find_if(points.rbegin() + 2, points.rend(),
                                         [&](const Vector3& point) { return Distance(point, beside) > 1.0f; });
        if (before == points.rend())
            return;
        ++ways;
        const Vector3 along = Normalized(WithY(beside - *before, 0.0f));
        const float right = Dot(WithY(points.back() - beside, 0.0f), Vector3(along.z, 0.0f, -along.x));
        if (right < -3.0f)
        {
            ++farSide;
            std::cout << from << " to " << to << " arrives with it " << -right << " m to the left\n";
        }
    });
    EXPECT_GT(ways, 2000);
    // Two ways would run 415 and 463 m further to come in on their place's side, more than the navigator lets them.
    EXPECT_LE(farSide, 2);
}

// The way the navigator draws, worked out away from the game's thread, comes up to a place at the kerb on its own side too:
// from where a job sets off, to every place whose shortest way would end with it across the oncoming lane.
TEST_F(Jobs, TheDrawnWayToAPlaceAtTheKerbArrivesWithItOnTheRight)
{
    StartJob("school", 0);
    const Handle<World::PathFinder> finder = World::NavigationSystem::Current()->GetComponent<World::PathFinder>();
    const Transform& car = World::CurrentPlayerVehicle()->GetTransform();
    // Metres to the right of the last link that a way runs along, where the place lies.
    const auto onTheRight = [](const World::WaypointLink& last, const Vector3& place) {
        const Vector3 along = Normalized(WithY(last.Second->Position() - last.First->Position(), 0.0f));
        return Dot(WithY(place - last.Second->Position(), 0.0f), Vector3(along.z, 0.0f, -along.x));
    };
    int across = 0;
    for (const Ref<ParkingPlace>& place : ThePlayer().GetCity()->ParkingPlaces())
    {
        const Vector3 goal = Core::ToVector3(place->Position());
        const std::optional<World::Route> shortest = finder->FindPathFromPlayer(car.Position(), goal, car.Rotation(), false);
        if (!shortest || shortest->Waypoints.size() < 2)
            continue;
        const World::WaypointLink* last =
            shortest->Waypoints[shortest->Waypoints.size() - 2]->GetLink(shortest->Waypoints.back());
        if (!last || onTheRight(*last, goal) > -3.0f)
            continue;
        ++across;
        World::NavigationSystem::SetNavigatorTarget(goal);
        // The way is worked out apart, and drawn once it is there: its last link then runs beside the place.
        const World::PathInfo& drawn = World::NavigationVisualizer::Instance()->LastPath();
        const auto reaches = [&] {
            if (drawn.IsEmpty())
                return false;
            const Vector3 a = WithY(drawn.Path.back()->First->Position(), 0.0f),
                          b = WithY(drawn.Path.back()->Second->Position(), 0.0f);
            const float t = Clamp01(Dot(WithY(goal, 0.0f) - a, b - a) / std::max(SqrMagnitude(b - a), 1e-6f));
            return Distance(Lerp(a, b, t), WithY(goal, 0.0f)) < 8.0f;
        };
        for (int look = 0; look < 50 && !reaches(); ++look)
            Play("wait 0.1");
        ASSERT_TRUE(reaches()) << "a way drawn to " << place->Id();
        EXPECT_GT(onTheRight(*drawn.Path.back(), goal), -3.0f) << "the way drawn to " << place->Id();
        if (across == 4)
            break;
    }
    EXPECT_EQ(across, 4) << "places whose shortest way ends with them across the road";
}

// A bag of garbage lies on the pavement and is picked up from either side of the road: the navigator's way to it is the
// shortest, not the way round the block that brings a car up to a place at the kerb on its own side.
TEST_F(Jobs, TheWayToAGarbageBagIsTheShortest)
{
    Own("ranger");
    StartJob("harbour", 4);
    const Json places = Json::Parse(Resources::ReadFile("config/parking_places.json").value());
    const Handle<World::PathFinder> finder = World::NavigationSystem::Current()->GetComponent<World::PathFinder>();
    int ways = 0, longer = 0, roundTheBlock = 0;
    for (const Ref<ItemQuantityWorldObject>& garbage : ThePlayer().GetCity()->GetGarbage())
        for (const Json& from : places.Items())
        {
            const Vector3 bag = Core::ToVector3(garbage->Position());
            const auto number = [&](const char* field) { return TryParseFloat(from[field].AsString()).value(); };
            const World::JobStartPose start =
                World::FindJobStartPose(Vector3(number("x"), number("y"), number("z")), number("rotation_y"), bag);
            const Quaternion facing = FromEuler(0.0f, start.Angle, 0.0f);
            const std::optional<World::Route> way = World::NavigationSystem::Current()->FindWay(start.Position, bag, facing);
            const std::optional<World::Route> shortest = finder->FindPathFromPlayer(start.Position, bag, facing, false);
            const std::optional<World::Route> toKerb = finder->FindPathFromPlayer(start.Position, bag, facing, true);
            if (!way || !shortest || !toKerb)
                continue;
            ++ways;
            if (way->Points() != shortest->Points() && ++longer <= 3)
                ADD_FAILURE() << "from " << from["parking_place_id"].AsString() << " to the bag at " << bag.x << ", " << bag.z
                              << " the way runs " << Length(*way) << " m, not " << Length(*shortest);
            roundTheBlock += toKerb->Points() != shortest->Points() ? 1 : 0;
        }
    EXPECT_GT(ways, 40);
    EXPECT_EQ(longer, 0);
    EXPECT_GT(roundTheBlock, ways / 4) << "many of these ways would go round the block to a place at the kerb there";
}

// The arrow on the road keeps ahead of the car all the way along a straight, whatever the frame: the garage's note of where
// the car is, which it followed, is brought up to date only once a second.
TEST_F(Jobs, TheArrowOnTheRoadStaysAheadOfTheCarAsItDrives)
{
    StartJob("school", 0);
    Play("key Up down");
    int looks = 0;
    for (int frame = 0; frame < 60; ++frame)
    {
        Play("wait 0.1");
        const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
        const Transform& car = World::CurrentPlayerVehicle()->GetTransform();
        const float nose = World::CurrentPlayerVehicle()->VehiclePhysics()->Length() / 2.0f;
        if (!navigator || navigator->LastPath().IsEmpty() || std::abs(World::CurrentPlayerVehicle()->CachedDirSpeed()) < 3.0f)
            continue;
        ++looks;
        for (const size_t link : navigator->ArrowedLinks())
        {
            const std::vector<Vector3>& corners = navigator->ArrowMesh(link)->Positions;
            for (size_t i = 0; i + 1 < corners.size(); i += 2)
                if (Distance(corners[i], corners[i + 1]) > 0.01f)
                {
                    ASSERT_GT(Dot(corners[i] - car.Position(), car.Forward()), nose + 0.5f)
                        << "at " << frame * 0.1f << " s, " << std::abs(World::CurrentPlayerVehicle()->CachedDirSpeed()) << " m/s";
                }
        }
    }
    Play("key Up up");
    EXPECT_GT(looks, 10);
}

// Along a straight of several links, one arrow leads the car: as it neared the end of a link, the next link's arrow took the
// lead while the rest of the old one, little more than its head, stayed on the road below it, and the way ahead seemed to
// bear two arrows.
TEST_F(Jobs, OneArrowLeadsAlongAStraight)
{
    StartJob("school", 0);
    Play("key Up down");
    int looks = 0;
    for (int frame = 0; frame < 80; ++frame)
    {
        Play("wait 0.1");
        const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
        if (!navigator || navigator->LastPath().IsEmpty())
            continue;
        ++looks;
        const World::PathInfo& path = navigator->LastPath();
        const std::vector<size_t> arrowed = navigator->ArrowedLinks();
        for (size_t i = 1; i < arrowed.size(); ++i)
        {
            bool straight = true;
            for (size_t link = arrowed[i - 1] + 1; link <= arrowed[i]; ++link)
                straight = straight && path.LinkTypes[link] == World::LinkNavigationType::None;
            ASSERT_FALSE(straight) << "links " << arrowed[i - 1] << " and " << arrowed[i] << " of one straight, at "
                                   << frame * 0.1f << " s";
        }
    }
    Play("key Up up");
    EXPECT_GT(looks, 10);
}

// Through a turn its arrow on the road passed under the pedal, which hid half of it. As over a goal, the pedal lets it show
// through once the keys have left it alone for a moment, and is drawn whole again as soon as they work it.
TEST_F(Jobs, ThePedalLetsATurnsArrowUnderItShowThroughBetweenPresses)
{
    Own("ranger");
    StartJob("harbour", 0);
    // Only the keys move the car: what is looked at is the pedal over the arrow, and whatever traffic happens to stand in
    // the way must not hold the drive short of a turn.
    World::GameEngine::Instance()->GetTrafficManager()->SetEnabled(false);
    const auto pedal = [] {
        for (const Handle<CanvasGroup>& rail : Scene::Instance().FindComponents<CanvasGroup>())
            if (rail->GetObject().IsActiveInHierarchy() && rail->GetObject().Path().ends_with("ThrottleAuto/Compact/Pedal/Rail"))
                return rail;
        return Handle<CanvasGroup>();
    };
    const auto arrowUnderPedal = [&] {
        const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
        const std::vector<Testing::ScreenBox> rail = Testing::Shown("ThrottleAuto/Compact", "Rail");
        if (!navigator || navigator->LastPath().IsEmpty() || rail.size() != 1)
            return false;
        const Vector3 car = World::CurrentPlayerVehicle()->GetTransform().Position();
        for (const size_t link : navigator->ArrowedLinks())
            for (const Vector3& corner : navigator->ArrowMesh(link)->Positions)
            {
                const Vector3 seen = Camera::Main()->WorldToScreenPoint(corner);
                if (seen.z > 0.0f && Distance(corner, car) < 25.0f && seen.x > rail[0].Min.x && seen.x < rail[0].Max.x &&
                    seen.y > rail[0].Min.y && seen.y < rail[0].Max.y)
                    return true;
            }
        return false;
    };
    ASSERT_TRUE(pedal());
    const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
    ASSERT_TRUE(navigator && !navigator->LastPath().IsEmpty());
    const World::PathInfo route = navigator->LastPath();
    // Up each turn of the way, stopping at its start and on a third of the way round it.
    int stops = 0, under = 0;
    std::string way;
    for (size_t link = 1; link < route.Path.size() && under < 2 && stops < 12; ++link)
    {
        for (const float along : {0.0f, 0.35f})
        {
            const Vector3 point = route.Path[link]->GetPointOnLink(along);
            way += fmt::format(" {} {}", point.x, point.z);
            if (route.LinkTypes[link] == World::LinkNavigationType::None)
                continue;
            Play("pace 15\nfollow" + way + "\nkey Up up\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 1");
            way.clear();
            ++stops;
            if (!arrowUnderPedal())
                continue;
            ++under;
            EXPECT_LT(pedal()->Alpha(), 0.5f) << "the pedal over the turn's arrow, left alone for a second";
            Play("key Up down\nwait 0.2");
            EXPECT_EQ(pedal()->Alpha(), 1.0f) << "the pedal over the turn's arrow, worked";
            Play("key Up up\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 1");
        }
    }
    EXPECT_GT(under, 0) << "at " << stops << " stops by the turns no arrow lay under the pedal";
}

// Driving up to the job's first turn, its arrow lies on the road while the junction is still 10 to 18 m ahead and in sight,
// not only once the car is in it.
TEST_F(Jobs, TheTurnsArrowShowsOnTheRoadBeforeTheJunction)
{
    StartJob("school", 0);
    Play("key Up down");
    int looks = 0;
    for (int frame = 0; frame < 100; ++frame)
    {
        Play("wait 0.1");
        const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
        const Handle<Camera> camera = Camera::Main();
        if (!navigator || !camera || navigator->LastPath().IsEmpty())
            continue;
        const World::PathInfo& path = navigator->LastPath();
        float start = 0.0f;
        for (size_t i = 0; i < path.Path.size(); start += path.Path[i++]->DirectLinkLength)
        {
            const float ahead = start - path.PlayerPosition;
            if (i == 0 || path.LinkTypes[i] == World::LinkNavigationType::None || ahead < 0.0f)
                continue;
            const Vector3 seen = camera->WorldToViewportPoint(path.Path[i]->GetPointOnLink(0.1f));
            if (ahead > 10.0f && ahead < 18.0f && seen.z > 0.0f && seen.y > 0.0f && seen.y < 1.0f && seen.x > 0.0f &&
                seen.x < 1.0f)
            {
                ++looks;
                EXPECT_TRUE(std::ranges::count(navigator->ArrowedLinks(), i))
                    << "the turn " << ahead << " m ahead, at " << seen.x << ", " << seen.y << " on the screen";
            }
            break;
        }
    }
    Play("key Up up");
    EXPECT_GT(looks, 0) << "the car came near no turn";
}

// A job's clock and pay are worked from the baked distances between its places: they run along the ways that the navigator
// then draws from where the job sets off, which arrive with the place on its own side and never turn straight back.
TEST_F(Jobs, TheBakedJobDistancesAreTheWaysTheNavigatorDraws)
{
    StartJob("school", 0);
    int ways = 0;
    float largest = 0.0f;
    ForEveryJobsWay([&](const std::string& from, const std::string& to, const World::Route& route) {
        ++ways;
        const float baked = AbstractMissionSlot::ParkingDistances().at({from, to}), drawn = Length(route);
        largest = std::max(largest, std::abs(drawn - baked));
        EXPECT_LT(std::abs(drawn - baked), 15.0f + 0.05f * drawn) << from << " to " << to << ": baked " << baked << " m";
    });
    EXPECT_GT(ways, 2000);
    std::cout << "the baked distances are within " << largest << " m of the drawn ways\n";
}

// A job sets off the way that the navigator leads it, by the same settings: changed in the roads' prefab, they change
// where the jobs start too.
TEST_F(Jobs, AJobSetsOffByTheNavigatorsOwnSettings)
{
    StartJob("school", 0);
    const Json places = Json::Parse(Resources::ReadFile("config/parking_places.json").value());
    const auto positionOf = [](const Json& row) {
        const auto number = [&](const char* field) { return TryParseFloat(row[field].AsString()).value(); };
        return Vector3(number("x"), number("y"), number("z"));
    };
    const auto starts = [&] {
        std::vector<float> angles;
        for (const Json& from : places.Items())
            for (const Json& to : places.Items())
                if (&from != &to)
                    angles.push_back(World::FindJobStartPose(positionOf(from),
                                                             TryParseFloat(from["rotation_y"].AsString()).value(), positionOf(to))
                                         .Angle);
        return angles;
    };
    const std::vector<float> kerbSide = starts();
    World::PathFinder& finder =
        *Resources::RequireTemplate("Prefabs/Roads")->GetComponentInChildren<World::PathFinder>(Search::IncludeInactive);
    const float weight = std::exchange(finder.FarSideWeight, 0.0f);
    const std::vector<float> shortest = starts();
    finder.FarSideWeight = weight;
    ASSERT_EQ(kerbSide.size(), shortest.size());
    int turned = 0;
    for (size_t i = 0; i < kerbSide.size(); ++i)
        turned += std::abs(DeltaAngle(kerbSide[i], shortest[i])) > 90.0f ? 1 : 0;
    EXPECT_GT(turned, 20) << "jobs that set off the other way to come up to their place on its own side";
    EXPECT_EQ(starts(), kerbSide);
}

TEST_F(Jobs, EveryRideAndCargoRunLeavesAStrangerWhoDrivesSteadilyTimeEnough)
{
    StartJob("school", 0);
    int jobs = 0;
    for (const auto& [kind, state] : ThePlayer().GetCity()->States())
        for (const Ref<AbstractMissionSlot>& slot : state->MissionSlots())
            for (int count = 0; count < 100; ++count)
                if (const auto job = As<AbstractFreerideMission>(slot->GenerateMission(nullptr, count));
                    job && job->Destination() && job->StartPlace() != job->Destination())
                {
                    ++jobs;
                    const ParkingPlace& from = *job->StartPlace();
                    const ParkingPlace& to = *job->Destination();
                    EXPECT_GE(job->TimeLimit(),
                              SecondsByHand(Core::ToVector3(from.Position()), from.Angle(), Core::ToVector3(to.Position())))
                        << slot->Id() << ", " << from.Id() << " to " << to.Id() << ", "
                        << AbstractMissionSlot::GetDistance(from, to) << " m";
                }
    EXPECT_GT(jobs, 150) << "rides and cargo runs";
}

// A garbage round as a stranger drives it: from the truck's start to the bag that the navigator reaches soonest, from there
// to the next, and back to the place when enough are on board. Each leg costs what a ride's does, its setting off standing for
// the stop and the tap that loads a bag.
TEST_F(Jobs, EveryGarbageRoundLeavesAStrangerWhoDrivesSteadilyTimeEnough)
{
    Own("ranger");
    StartJob("harbour", 0);
    const std::vector<ItemQuantityWorldObjectInfo>& points = City::GarbageInfos();
    ASSERT_GT(points.size(), 20u);
    const auto secondsOfRound = [&](const ParkingPlace& place, std::int64_t bags) {
        const Vector3 start = Core::ToVector3(place.Position());
        std::vector<Vector3> left;
        for (const ItemQuantityWorldObjectInfo& point : points)
            if (const Vector3 at = Core::ToVector3(point.Position); Distance(at, start) > 15.0f)
                left.push_back(at);
        Vector3 from = start;
        float angle = place.Angle(), seconds = 0.0f;
        for (std::int64_t bag = 0; bag < bags && !left.empty(); ++bag)
        {
            // The navigator leads to whichever of the nearest few it reaches first.
            std::ranges::sort(left, {}, [&](const Vector3& at) { return Distance(at, from); });
            const auto candidates = std::min<std::ptrdiff_t>(6, std::ssize(left));
            const auto next = std::ranges::min_element(left.begin(), left.begin() + candidates, {},
                                                       [&](const Vector3& at) { return SecondsByHand(from, angle, at); });
            seconds += SecondsByHand(from, angle, *next);
            angle = std::atan2(next->x - from.x, next->z - from.z) * 180.0f / Pi;
            from = *next;
            left.erase(next);
        }
        return seconds + SecondsByHand(from, angle, start);
    };
    int rounds = 0;
    std::set<std::string> tried; // each start with each count of bags once
    for (const int level : {1, 8, 16})
    {
        for (int step = 0; step < 100 && ThePlayer().GetLevel() < level; ++step)
        {
            ThePlayer().Inventory()->Add(ItemType::Experience, 500);
            ThePlayer().UpdateLevel();
        }
        for (const auto& [kind, state] : ThePlayer().GetCity()->States())
            for (const Ref<AbstractMissionSlot>& slot : state->MissionSlots())
                for (int count = 0; count < 40; ++count)
                    if (const auto job = As<GarbageMission>(slot->GenerateMission(nullptr, count));
                        job && job->StartPlace() &&
                        tried.insert(job->StartPlace()->Id() + "/" + std::to_string(job->RequiredItemCount())).second)
                    {
                        ++rounds;
                        const float needed = secondsOfRound(*job->StartPlace(), job->RequiredItemCount());
                        EXPECT_GE(job->TimeLimit(), needed) << job->StartPlace()->Id() << ", " << job->RequiredItemCount()
                                                            << " bags at level " << ThePlayer().GetLevel();
                    }
    }
    EXPECT_GT(rounds, 30) << "garbage rounds";
}

TEST_F(Jobs, ARideStillEndsAtADestinationWhoseViewWasMadeAnew)
{
    StartJob("school", 0);
    const std::vector<Ref<IMission>> missions = ThePlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions();
    ASSERT_EQ(missions.size(), 1u);
    const auto taxi = As<TaxiMission>(missions.front());
    ASSERT_TRUE(taxi);

    // Another holder of the place's view gives it up, as a job that starts where this one ends does when it goes.
    const auto old = Ui::ViewFactory::GetView<Presentation::ParkingPlaceView>(taxi->Destination());
    ASSERT_TRUE(old);
    old->DestroyView(false);
    Play("wait 0.1");
    taxi->Change();
    ASSERT_TRUE(Ui::ViewFactory::GetView<Presentation::ParkingPlaceView>(taxi->Destination()));

    Play("drive");
    ExpectPaid(1);
    Play("wait 1");
    EXPECT_TRUE(Ui::ViewFactory::GetView<Presentation::ParkingPlaceView>(taxi->Destination())) << "outlives its mission";
}

// A slow phone takes seconds to fade the town in and to draw its first frames, which the game plays only in part; a ride's
// clock took them all from the player.
TEST_F(Jobs, AJobsClockCountsOnlyTheTimeThatWasPlayedInSight)
{
    auto* clock = dynamic_cast<VirtualClock*>(&Clock::Current());
    ASSERT_TRUE(clock);
    ThePlayer().IncrementFreerideMissionsPassed(0);
    Pass("school");
    OpenMap();
    for (const Ref<IMissionPack>& pack : ThePlayer().GetCity()->GetMissionPacks())
        if (pack->GetMissionPackInfo().MissionPackTag() == "school")
            ThePlayer().GetGarage()->SetSelectedVehicleInfo(
                ThePlayer().GetGarage()->GetVehicleById(pack->GetRequiredVehicleId()));
    SelectPack("school");
    // Each frame under the veil, and the first ones in the town, keep the phone a second longer than the game can play.
    int slowFrames = 0;
    _session.AfterEachFrame = [&] {
        const bool veiled = Ui::UiRoot::Instance().GetFadeManager().InFade();
        if (!veiled && !Economy::GameInfo::IsPlaying())
            return;
        if (!veiled && ++slowFrames > 8)
            return;
        clock->AdvanceSeconds(1.0);
    };
    Play("click EarnButton\nuntil window HudMenu");
    Play("wait 3");
    _session.AfterEachFrame = nullptr;
    ASSERT_GT(slowFrames, 8);
    const std::vector<Ref<IMission>> missions = ThePlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions();
    ASSERT_EQ(missions.size(), 1u);
    const auto used = [&job = *missions.front()] { return job.TimeLimit() - job.RemainTime(); };
    // No more than the three seconds waited; on the wall clock, some twenty had gone.
    const float atFirst = used();
    EXPECT_LT(atFirst, 3.5f);
    // And from then on the clock runs as the player plays.
    Play("wait 5");
    EXPECT_NEAR(used() - atFirst, 5.0f, 1.1f);
}

TEST_F(Jobs, TheHudShowsARidesClockAndItsFareBeforeItIsRoundedAndKeepsTheStoppedClockNearTheDestination)
{
    StartJob("school", 0);
    const std::vector<Ref<IMission>> missions = ThePlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions();
    ASSERT_EQ(missions.size(), 1u);
    Ref<RoundedItemsAward> fare;
    for (const Ref<RoundedItemsAward>& rounded : AwardExtention::GetAwards<RoundedItemsAward>(missions.front()->MissionAward()))
        if (std::ranges::count(rounded->BaseAward()->AwardItems(), ItemType::Money, &ItemQuantity::GetItemType) > 0)
            fare = rounded;
    ASSERT_TRUE(fare);

    EXPECT_FALSE(Ui::ViewFactory::GetView<Presentation::MissionInfoItemsAwardView>(fare));
    const auto shown = Ui::ViewFactory::GetView<Presentation::MissionInfoItemsAwardView>(fare->BaseAward());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->GetObject().IsActiveInHierarchy());

    // The ride's clock comes first, then its fare, which says that it is not yet earned: the coins that a job has earned
    // towards a purchase count it only once it is paid.
    const auto panel = Scene::Instance().FindComponents<Presentation::CityMissionInfoView>().at(0);
    const std::vector<Handle<Label>> texts = panel->GetComponentsInChildren<Label>();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_THAT(texts[0]->Text(), testing::MatchesRegex("[0-9]+:[0-5][0-9]"));
    EXPECT_EQ(texts[1]->Text(), "Fare, paid on arrival");
    EXPECT_EQ(texts[2]->Text(), "0") << "nothing driven yet";
    // In every language the fare's caption reads whole on two lines, at its own size, beside the number.
    for (const Economy::LanguageCode language : EnumValues<Economy::LanguageCode>())
    {
        Economy::PlayerManager::Settings()->SetLocale(language);
        Play("wait 0.2");
        EXPECT_LE(texts[1]->LineCount(), 2) << EnumName(language) << ": " << texts[1]->Text();
    }
    Economy::PlayerManager::Settings()->SetLocale(Economy::LanguageCode::EN);
    Play("wait 0.2");
    std::vector<std::string> barTexts;
    for (const auto& bar : Scene::Instance().FindComponents<Presentation::PlayerHudJobMoneyBarView>(Search::IncludeInactive))
        for (const Handle<Label>& label : bar->GetComponentsInChildren<Label>(Search::IncludeInactive))
            barTexts.push_back(label->Text());
    EXPECT_THAT(barTexts, testing::Contains("Earned towards: Corso"))
        << "the bar of the coins that jobs have earned names the car they count towards, as the pause menu does";

    // The clock stands still once the destination is near, and stays in sight as it stopped, so that the player by the box
    // still sees how long is left; it says that it is held, which a clock that only stopped at 0:13 told nobody.
    const auto taxi = As<TaxiMission>(missions.front());
    ASSERT_TRUE(taxi);
    const auto heldWord = [&] {
        for (const Handle<Label>& label : panel->GetComponentsInChildren<Label>())
            if (label->Text() == "Clock stopped")
                return true;
        return false;
    };
    EXPECT_FALSE(heldWord()) << "while the clock runs";
    std::vector<std::tuple<bool, bool, bool>> nearClockShownAndHeld;
    const Connection watch = taxi->IsNearToDestinationChanged.Connect([&](bool isNear) {
        nearClockShownAndHeld.emplace_back(isNear, texts[0]->GetObject().IsActiveInHierarchy(), heldWord());
    });
    Play("drive");
    ExpectPaid(1);
    ASSERT_FALSE(nearClockShownAndHeld.empty());
    EXPECT_EQ(nearClockShownAndHeld.front(), std::tuple(true, true, true));
}

TEST_F(Jobs, AnAwardOnTheRoadShowsWhatItGivesAndTheLevelBarNoMoreThanItsLevelNeeds)
{
    StartJob("school", 0);
    // A point short of the next level, which waits for its dialog once it is full.
    const auto& track = ThePlayer().Upgradable();
    const std::int64_t need = track.RequiredToNextLevel();
    ThePlayer().Inventory()->Add(ItemType::Experience, need - track.CollectedAfterLastLevel() - 1);
    Play("wait 1");
    // What a green light pays: its points, with the car's bonus, rounded.
    const auto points = MakeRef<ItemsAward>(AwardType::CrossroadAward, ThePlayer().Inventory(),
                                            ItemQuantities{MakeRef<ItemQuantity>(ItemType::Experience, 2)});
    const auto award = MakeRef<RoundedItemsAward>(MakeRef<LuxuryItemsAward>(points));
    const std::int64_t given = award->AwardItems().front()->Quantity();
    ThePlayer().AddAward(award);

    std::set<std::string> counts, bars;
    for (int frame = 0; frame < 480; ++frame)
    {
        Play("wait 0.01");
        for (const auto& panel : Scene::Instance().FindComponents<Ui::AwardMessageVisualizerWidget>())
            if (panel->GetState() != Ui::VisualizerState::Idle)
                std::ranges::copy(SeenTexts(*panel), std::inserter(counts, counts.end()));
        for (const auto& bar : Scene::Instance().FindComponents<Presentation::PlayerHudExperienceBarView>())
            for (const std::string& text : SeenTexts(*bar))
                if (text.find('/') != std::string::npos)
                    bars.insert(text);
    }
    EXPECT_THAT(counts, testing::Contains(std::to_string(given)));
    EXPECT_THAT(counts, testing::Not(testing::Contains("0"))) << "the panel read as though nothing was given";
    ASSERT_FALSE(bars.empty());
    for (const std::string& text : bars)
    {
        const size_t slash = text.find('/');
        EXPECT_LE(std::stoll(text.substr(0, slash)), std::stoll(text.substr(slash + 1))) << text;
    }
    EXPECT_THAT(bars, testing::Contains(std::to_string(need) + "/" + std::to_string(need))) << "a full level reads full";
}

// A ride's destination lies far off at the start, so its mark sits on the minimap's rim: it is a pin, as the words say where
// the passenger is going, not the taxi of the rank where rides are offered, and its arrow points out of the map towards it.
TEST_F(Jobs, ARidesDestinationOnTheMinimapsRimIsAPinWithAnArrowThatPointsTheWay)
{
    StartJob("school", 0);
    const std::vector<Ref<IMission>> missions = ThePlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions();
    ASSERT_EQ(missions.size(), 1u);
    const auto taxi = As<TaxiMission>(missions.front());
    ASSERT_TRUE(taxi);
    Play("wait 1");
    const auto marker = Ui::ViewFactory::GetView<Presentation::ParkingPlaceMiniMapMarkerView>(taxi->Destination());
    ASSERT_TRUE(marker);
    const auto widgets = marker->GetComponentsInChildren<Ui::MiniMapMarkerWidget>();
    ASSERT_EQ(widgets.size(), 1u);
    ASSERT_TRUE(widgets[0]->Clamped()) << "the destination lies beyond the minimap at the start";

    Handle<Image> icon;
    for (const Handle<Image>& image : marker->GetComponentsInChildren<Image>())
        if (image->GetObject().Name() == "Icon")
            icon = image;
    ASSERT_TRUE(icon && icon->GetSprite());
    const Ref<Sprite> rank =
        Ui::MapMarkerSettings::Instance()->GetMarkerRenderSettings(EnumName(ParkingPlaceVisibility::TaxiStartPlace)).SmallIcon;
    ASSERT_TRUE(rank);
    EXPECT_NE(icon->GetSprite()->Name, rank->Name) << "the destination looks like the rank";

    const auto arrows = marker->GetComponentsInChildren<Ui::MarkerArrowWidget>();
    ASSERT_EQ(arrows.size(), 1u);
    const Image& arrow = arrows[0]->ArrowImage();
    ASSERT_TRUE(arrow.IsEnabled() && arrow.GetObject().IsActiveInHierarchy());
    const std::vector<Handle<Ui::MiniMapWidget>> maps = Scene::Instance().FindComponents<Ui::MiniMapWidget>();
    ASSERT_EQ(maps.size(), 1u);
    const Vector3 out = widgets[0]->GetTransform().Position() - maps[0]->GetTransform().Position();
    const Vector3 tip = arrow.GetTransform().Up(); // the arrow's sprite points up
    EXPECT_LT(Angle(Vector3(out.x, out.y, 0.0f), Vector3(tip.x, tip.y, 0.0f)), 20.0f)
        << "degrees between the arrow and the way out of the map";
}
}
}
