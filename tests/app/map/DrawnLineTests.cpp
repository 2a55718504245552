// The line that the navigator draws on the road, walked as a player who follows it would drive it: whole missions and jobs are
// driven along their routes, and every few frames each arrow on the ground is felt for whatever stands on it, and for where it
// leaves the road's surface outside a car park or a driveway. At its end a line points at its goal.

#include "MapGame.h"
#include "control/FsmInfo.h"
#include "core/geometry/Math3d.h"
#include "economy/garage/VehicleComponent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Resources.h"
#include "platform/serial/Json.h"
#include "playtest/Observer.h"
#include "world/navigation/NavigationSystem.h"
#include "world/navigation/drawing/NavigationVisualizer.h"
#include "world/navigation/graph/RoadGraph.h"
#include "world/navigation/graph/WaypointLink.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <map>

namespace Autoryn::Presentation
{
namespace
{
/// What the town's plan says of the ground: the road's height along x, and the car parks and yards with their ways in.
struct Ground
{
    Ground()
    {
        const Json plan = Json::ParseContent(Resources::ReadFile("art/town/plan.json").value(), "plan");
        for (const Json& point : plan["profile"].Items())
            Profile.emplace_back(point[0].AsFloat(), point[1].AsFloat());
        for (const JsonMember& site : plan["sites"].Members())
        {
            // A site with no fence or hedge round it, as the town square, is come onto across its pavement anywhere.
            const Json& area = site.Value["area"];
            const float open = site.Value.GetString("edge").empty() && !site.Value.Has("entrances") && !site.Value.Has("gates")
                                   ? Pavement
                                   : 0.0f;
            Sites.push_back(
                {area[0].AsFloat() - open, area[1].AsFloat() - open, area[2].AsFloat() + open, area[3].AsFloat() + open});
            for (const char* kind : {"entrances", "gates"})
                if (const Json* ways = site.Value.Find(kind))
                    for (const Json& way : ways->Items())
                        Driveways.emplace_back(Vector2(way[0].AsFloat(), way[1].AsFloat()), Vector2());
        }
        // A driveway runs from its way in to the middle of the nearest road.
        const Ref<World::RoadGraph> roads = Resources::Require<World::RoadGraph>("roads/RudIraz_navigation");
        for (auto& [in, road] : Driveways)
        {
            float nearest = Infinity;
            for (const World::WaypointLink* link : roads->Links())
                if (link->GetLayoutType() == World::LayoutType::Road)
                    for (float t = 0.0f; t <= 1.0f; t += 0.02f)
                        if (const Vector3 middle = link->GetPointOnLink(t); Distance(Vector2(middle.x, middle.z), in) < nearest)
                        {
                            nearest = Distance(Vector2(middle.x, middle.z), in);
                            road = {middle.x, middle.z};
                        }
        }
    }

    float RoadHeight(float x) const
    {
        for (size_t i = 1; i < Profile.size(); ++i)
            if (x <= Profile[i].x)
                return Lerp(Profile[i - 1].y, Profile[i].y, (x - Profile[i - 1].x) / (Profile[i].x - Profile[i - 1].x));
        return Profile.back().y;
    }

    /// In a car park, a yard or the square, or on a driveway into one: the way in lies on the site's edge, and its driveway
    /// runs from there across the pavement to the kerb.
    bool IsSite(const Vector3& point) const
    {
        constexpr float Margin = 0.5f, HalfDriveway = 4.5f;
        for (const Vector4& site : Sites)
            if (point.x >= site.x - Margin && point.x <= site.z + Margin && point.z >= site.y - Margin &&
                point.z <= site.w + Margin)
                return true;
        return std::ranges::any_of(Driveways, [&](const std::pair<Vector2, Vector2>& way) {
            const Vector3 on = Math3d::ProjectPointOnLineSegment({way.first.x, 0.0f, way.first.y},
                                                                 {way.second.x, 0.0f, way.second.y}, WithY(point, 0.0f));
            return Math3d::XZDistance(on, point) < HalfDriveway;
        });
    }

    static constexpr float Pavement = 3.0f; // From the kerb to a site's edge

    std::vector<Vector2> Profile;
    std::vector<Vector4> Sites;                         // min x, min z, max x, max z
    std::vector<std::pair<Vector2, Vector2>> Driveways; // From the way in to the road's middle
};

/// Watches the line while the game runs, and gathers its faults, each once for the 2 m square of the town where it lies.
class LineWatch
{
public:
    explicit LineWatch(Playtest::Session& session) : _session(session)
    {
        _session.AfterEachFrame = [this] {
            if (++_frame % 5 == 0)
                Look();
        };
    }
    ~LineWatch() { _session.AfterEachFrame = nullptr; }

    const std::map<std::string, std::string>& Faults() const { return _faults; }
    int Looks() const { return _looks; }

private:
    void Look()
    {
        const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
        const Ref<Control::FsmMissionState>& mission = Control::FsmInfo::Instance().MissionState;
        const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
        const std::optional<Vector3> target = World::NavigationSystem::NavigatorTarget();
        if (!navigator || !navigator->IsActiveAndEnabled() || !mission || !mission->IsActive() || !car || !target)
            return;
        ++_looks;
        const World::PathInfo& path = navigator->LastPath();
        for (const size_t index : navigator->ArrowedLinks())
        {
            const Ref<Mesh>& mesh = navigator->ArrowMesh(index);
            std::vector<Vector3> line;
            for (size_t i = 0; i + 1 < mesh->Positions.size(); i += 2)
                if (Distance(mesh->Positions[i], mesh->Positions[i + 1]) > 0.002f)
                    line.push_back((mesh->Positions[i] + mesh->Positions[i + 1]) * 0.5f);
            Walk(line, "the arrow on the road");
            if (index + 1 == path.Path.size() && line.size() >= 2)
                LookAtEnd(line, *target);
        }
        // The arrow that points straight across open ground, or back onto the route, from two metres ahead of the car.
        const std::optional<Vector3> straight = navigator->IsLeadingAcrossGround() ? target
                                                : !path.IsEmpty()                  ? navigator->RouteJoin()
                                                                                   : std::nullopt;
        if (straight)
        {
            const Vector3 from = car->GetTransform().Position();
            const Vector3 toTarget = WithY(*straight - from, 0.0f);
            if (const float distance = Magnitude(toTarget); distance >= 5.0f)
            {
                const Vector3 direction = toTarget / distance;
                Walk({from + direction * 2.0f, from + direction * std::min(distance - 1.0f, 7.0f)},
                     navigator->IsLeadingAcrossGround() ? "the straight arrow" : "the arrow back onto the route");
            }
        }
    }

    void Walk(const std::vector<Vector3>& line, std::string_view what)
    {
        constexpr float Step = 0.5f;
        const int solid = LayerTable::Find("Default");
        for (size_t i = 1; i < line.size(); ++i)
        {
            const float length = Math3d::XZDistance(line[i - 1], line[i]);
            for (float along = 0.0f; along < length; along += Step)
            {
                const Vector3 point = Lerp(line[i - 1], line[i], along / std::max(length, 0.001f));
                const std::optional<RayHit> ground =
                    Physics::Raycast({point + Axis::Up * 3.0f, -Axis::Up}, 10.0f, LayerMask::Of(LayerTable::Find("Ground")));
                if (!ground)
                    continue;
                for (const float height : {0.42f, 0.9f})
                    for (const Handle<Collider>& collider :
                         Physics::OverlapSphere(ground->Point + Axis::Up * height, 0.2f, LayerMask::Of(solid)))
                        if (!collider->IsTrigger())
                            Note(point, fmt::format("{} runs through {}", what, collider->GetObject().Name()));
                if (ground->Point.y > _ground.RoadHeight(point.x) + 0.05f && !_ground.IsSite(point))
                    Note(point, fmt::format("{} leaves the road", what),
                         fmt::format(", {:.2f} m up", ground->Point.y - _ground.RoadHeight(point.x)));
            }
        }
    }

    /// The last metres of the arrow on the route's last link lead towards the goal, unless they end at it.
    void LookAtEnd(const std::vector<Vector3>& line, const Vector3& target)
    {
        const Vector3& tip = line.back();
        const auto before =
            std::find_if(line.rbegin(), line.rend(), [&](const Vector3& point) { return Math3d::XZDistance(point, tip) > 1.0f; });
        if (before == line.rend() || Math3d::XZDistance(tip, target) < 2.5f)
            return;
        const Vector3 heading = Normalized(WithY(tip - *before, 0.0f));
        const Vector3 toTarget = Normalized(WithY(target - tip, 0.0f));
        if (Dot(heading, toTarget) < 0.0f)
            Note(tip, "the line ends pointing away from its goal",
                 fmt::format(" at ({:.1f}, {:.1f}), {:.1f} m from it", target.x, target.z, Math3d::XZDistance(tip, target)));
    }

    void Note(const Vector3& point, std::string_view kind, std::string detail = {})
    {
        const std::string place =
            fmt::format("({:.0f}, {:.0f}) {}", std::floor(point.x / 2.0f) * 2.0f, std::floor(point.z / 2.0f) * 2.0f, kind);
        _faults.try_emplace(place, fmt::format("{}{}", kind, detail));
    }

    Playtest::Session& _session;
    const Ground _ground;
    std::map<std::string, std::string> _faults;
    int _frame = 0;
    int _looks = 0;
};

class DrawnLine;

struct Drive
{
    std::string Name;
    std::function<void(DrawnLine&)> Start; // Up to the moment the drive begins
    std::string Script;                    // The drive itself, to its end
};

void PrintTo(const Drive& drive, std::ostream* out)
{
    *out << drive.Name;
}

class DrawnLine : public Testing::MapGame, public ::testing::WithParamInterface<Drive>
{
public:
    using MapGame::StartParking;

    // Jobs come in turn; those of a finished pack are driven in the pack's own car.
    void StartJob(std::string_view packTag, int jobsPassed)
    {
        ThePlayer().IncrementFreerideMissionsPassed(jobsPassed);
        Pass("school");
        Pass(packTag);
        OpenMap();
        for (const Ref<Economy::IMissionPack>& pack : ThePlayer().GetCity()->GetMissionPacks())
            if (pack->GetMissionPackInfo().MissionPackTag() == packTag)
            {
                const auto car = ThePlayer().GetGarage()->GetVehicleById(pack->GetRequiredVehicleId());
                if (!car->IsPurchased())
                    car->Purchase();
                ThePlayer().GetGarage()->SetSelectedVehicleInfo(car);
            }
        SelectPack(packTag);
        Play("click EarnButton\nuntil window HudMenu\nwait 1");
    }

    void StartLesson(int passed)
    {
        Pass("school", passed);
        // The third lesson asks for the first upgrades.
        for (const Ref<Economy::VehicleComponent>& component : ThePlayer().GetGarage()->GetVehicleById("pico")->Components())
            component->Upgradable().SetCurrentLevelIndex(passed >= 2 ? 1 : 0);
        OpenMap();
        Play(fmt::format("{}\nuntil mission == school_{}\nwait 1",
                         passed >= 2 ? "through Actions/StartButton ConfirmButton" : "click Actions/StartButton", passed + 1));
    }
};

TEST_P(DrawnLine, KeepsToTheRoadsAndClearOfWhatStandsOnThemAndEndsPointingAtItsGoal)
{
    GetParam().Start(*this);
    const LineWatch watch(_session);
    Play(GetParam().Script);
    // The instructor may speak on the way; the drive goes on once he is heard.
    for (int leg = 0; leg < 12; ++leg)
    {
        const std::string dialog = Playtest::DialogName();
        if (dialog == "MessageTutorial")
            Play("through NextButton\nwait 1");
        else if (dialog == "None")
            Play("pace 30\ntry drive\nwait 1");
        else
            break;
    }
    EXPECT_THAT(Playtest::DialogName(), ::testing::AnyOf("MissionComplete", "MissionPackComplete")) << "the drive is over";
    EXPECT_GT(watch.Looks(), 20);
    for (const auto& [place, fault] : watch.Faults())
        ADD_FAILURE() << place.substr(0, place.find(')') + 1) << ": " << fault;
}

INSTANTIATE_TEST_SUITE_P(, DrawnLine,
                         ::testing::Values(Drive{"Lesson1", [](DrawnLine& game) { game.StartLesson(0); }, ""},
                                           Drive{"Lesson2", [](DrawnLine& game) { game.StartLesson(1); },
                                                 "pace 20\nfollow 479.7 -14 479.7 -8 479.1 4 478.6 16 479.1 28 479.7 40"},
                                           Drive{"Lesson3", [](DrawnLine& game) { game.StartLesson(2); }, ""},
                                           Drive{"Lesson4", [](DrawnLine& game) { game.StartLesson(3); }, ""},
                                           Drive{"Parking1", [](DrawnLine& game) { game.StartParking(0); }, ""},
                                           Drive{"Parking2", [](DrawnLine& game) { game.StartParking(1); }, ""},
                                           Drive{"Parking3", [](DrawnLine& game) { game.StartParking(2); },
                                                 "pace 30\ndrive 299.7 3\ndrive 310 13\ndrive 302.6 6.5 reverse"},
                                           Drive{"Ride", [](DrawnLine& game) { game.StartJob("school", 1); }, ""},
                                           Drive{"Cargo", [](DrawnLine& game) { game.StartJob("harbour", 0); }, ""},
                                           Drive{"KerbJob", [](DrawnLine& game) { game.StartJob("parking", 0); }, ""},
                                           Drive{"NightJob", [](DrawnLine& game) { game.StartJob("night", 0); }, ""}),
                         [](const ::testing::TestParamInfo<Drive>& info) { return info.param.Name; });
}
}
