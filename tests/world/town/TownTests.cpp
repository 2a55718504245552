// The baked town, measured with the game's own physics.

#include "platform/base/Strings.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/serial/Json.h"
#include "platform/support/TestContent.h"
#include "world/engine/Layers.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/physics/WheelVehiclePhysicsWP7.h"

#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
Json Read(const std::string& file)
{
    const std::optional<std::string> text = Resources::ReadFile(file);
    if (!text)
        throw std::runtime_error(file + " has not been baked");
    return Json::Parse(*text, file);
}

Vector3 ToVector(const Json& json)
{
    return {json[size_t{0}].AsFloat(), json[1].AsFloat(), json[2].AsFloat()};
}

struct Graph
{
    /// The traffic graph has the loops of the pedestrians beside the lanes; this keeps the links of one or the other.
    explicit Graph(std::string_view kind, bool onFoot = false) : File(Read(fmt::format("roads/RudIraz_{}.json", kind)))
    {
        std::erase_if(File.Find("Links")->Items(), [&](const Json& link) {
            const Json& waypoint = File["Waypoints"][static_cast<size_t>(link["First"].AsInt())];
            return onFoot != (waypoint.Has("TrafficTypes") &&
                              waypoint["TrafficTypes"][size_t{0}]["VehicleType"].AsString() == "Pedestrian");
        });
    }

    const Json::Array& Links() const { return File["Links"].Items(); }
    Vector3 PositionOf(const Json& index) const
    {
        return ToVector(File["Waypoints"][static_cast<size_t>(index.AsInt())]["Position"]);
    }

    /// Not one of the branches into a site.
    bool IsStreet(const Json& index) const
    {
        return File["Waypoints"][static_cast<size_t>(index.AsInt())]["LayoutType"].AsString() == "Road";
    }

    Vector3 PointOn(const Json& link, float t) const
    {
        const Vector3 p0 = PositionOf(link["First"]), p3 = PositionOf(link["Second"]);
        const Vector3 p1 = p0 + ToVector(link["controlPoints"][1]), p2 = p3 + ToVector(link["controlPoints"][2]);
        return Lerp(Lerp(Lerp(p0, p1, t), Lerp(p1, p2, t), t), Lerp(Lerp(p1, p2, t), Lerp(p2, p3, t), t), t);
    }

    /// A point about every metre of every link.
    std::vector<Vector3> Samples() const
    {
        std::vector<Vector3> points;
        for (const Json& link : Links())
            for (float along = 0.0f, length = link["DirectLinkLength"].AsFloat(); along < length; along++)
                points.push_back(PointOn(link, along / length));
        return points;
    }

    /// Whether every link can be reached from the first waypoint, or leads to it.
    bool IsConnected(bool backwards) const
    {
        std::set<int> reached{0};
        for (size_t before = 0; before != reached.size();)
        {
            before = reached.size();
            for (const Json& link : Links())
                for (const bool turned : {false, true})
                    if ((turned == backwards || link["TwoWayLink"].AsBool()) &&
                        reached.contains(link[turned ? "Second" : "First"].AsInt()))
                        reached.insert(link[turned ? "First" : "Second"].AsInt());
        }
        return std::ranges::all_of(Links(), [&](const Json& link) {
            return reached.contains(link["First"].AsInt()) && reached.contains(link["Second"].AsInt());
        });
    }

    Json File;
};

/// What a held arrow asks of a car: walking pace at once, and after 0.3 s a quarter of its top speed more each second, up to
/// the most that the driver wants.
void Press(World::Vehicle& car, float heldSeconds, float most = Infinity)
{
    const float top = car.VehiclePhysics()->MaxSpeed(), speed = car.GetDirSpeed();
    const float asked = std::min(1.5f + 0.25f * top * std::max(heldSeconds - 0.3f, 0.0f), most);
    car.Accelerate(Clamp((speed + 12.0f * (asked - speed)) / top, 0.02f, 1.0f));
}

float NearestOf(const std::vector<Vector3>& points, const Vector3& to)
{
    float nearest = Infinity;
    for (const Vector3& point : points)
        nearest = std::min(nearest, Distance(point, to));
    return nearest;
}

/// A piece that stands on a pavement beside a street: where it is, how far its near side stands from the kerb, and the way
/// along the street with it on the right.
struct KerbPiece
{
    Vector3 At;
    float FromKerb = 0.0f;
    Vector3 Forward;
    std::string Name;
};

/// Everything that stands on the pavements of the streets, felt across each pavement from the kerb back.
std::vector<KerbPiece> PiecesOnPavements(const Graph& roads)
{
    std::vector<KerbPiece> pieces;
    for (const Json& link : roads.Links())
    {
        if (!roads.IsStreet(link["First"]) || !roads.IsStreet(link["Second"]))
            continue;
        for (float along = 0.0f, length = link["DirectLinkLength"].AsFloat(); along < length; along += 0.5f)
        {
            const Vector3 middle = roads.PointOn(link, along / length),
                          ahead = roads.PointOn(link, std::min(along / length + 0.01f, 1.0f));
            if (Distance(ahead, middle) < 0.01f)
                continue;
            for (const float side : {1.0f, -1.0f})
            {
                const Vector3 forward = Normalized(Vector3(ahead.x - middle.x, 0.0f, ahead.z - middle.z)) * side;
                const Vector3 right(forward.z, 0.0f, -forward.x);
                // The kerb: where the ground steps up from the road.
                std::optional<float> kerb;
                for (float out = 3.0f; out < 6.5f && !kerb; out += 0.05f)
                    if (const std::optional<RayHit> hit = Physics::Raycast({middle + right * out + Axis::Up * 3.0f, Axis::Down},
                                                                           4.0f, LayerMask::Of(World::Layers::Get().LayerGround));
                        hit && hit->Point.y > middle.y + 0.05f)
                        kerb = out;
                if (!kerb)
                    continue;
                for (float in = 0.0f; in < 2.4f; in += 0.05f)
                {
                    const Vector3 point = middle + right * (*kerb + in);
                    std::string found;
                    for (const float height : {0.45f, 1.0f})
                        for (const Handle<Collider>& collider :
                             Physics::OverlapSphere(point + Axis::Up * height, 0.04f, World::Layers::Get().LayerMaskDefault))
                            if (!collider->IsTrigger())
                                found = collider->GetObject().Name();
                    if (found.empty())
                        continue;
                    if (std::ranges::none_of(pieces, [&](const KerbPiece& piece) {
                            return piece.Name == found && Distance(piece.At, point) < 1.6f;
                        }))
                        pieces.push_back({point, in, forward, found});
                    break;
                }
            }
        }
    }
    return pieces;
}

class TownTest : public testing::Test
{
protected:
    /// Only the chunks' static colliders, which need no running game.
    void SetUp() override
    {
        Json colliders;
        const Json locations = Read("json_data/locations.json");
        for (const Json& chunk : locations[size_t{0}]["Chunks"].Items())
        {
            const Json scene = Read("Scenes/" + chunk["path"].AsString() + ".json");
            for (const auto& [name, object] : scene.Members().at(0).Value["/Objects"].Members())
            {
                if (object.Has("MeshCollider"))
                    colliders.Set(name + chunk["path"].AsString(), object).Set("active", true);
                // What a car can push about on the pavements, which the chunk places as it comes on.
                if (object.IsObject())
                    for (const auto& [child, placed] : object.Members())
                        if (placed.IsObject() && placed.Has("PrefabReference") &&
                            placed["PrefabReference"]["Reference"].AsString() == "@Prefabs/Town/Barrel")
                            colliders.Set(
                                name + child.substr(1) + chunk["path"].AsString(),
                                Json::Parse(fmt::format(R"({{"base": "Prefabs/Town/Barrel", "position": {}, "rotation": {}}})",
                                                        placed["position"].Dump(), placed["rotation"].Dump()),
                                            "placed"));
                // The lights' posts at the corners.
                if (name.starts_with("/Crossroad"))
                    for (const auto& [light, placed] : object.Members())
                        if (light.starts_with("/Light"))
                            colliders.Set(name + "_" + light.substr(1), placed);
            }
        }
        _content.Spawn(colliders.Dump());
    }

    /// What is wrong with a point as a place for a wheel, with that much room round it; empty when nothing is.
    static std::string Fault(const Vector3& point, float room, float tolerance)
    {
        const std::optional<RayHit> hit = Physics::Raycast({point + Axis::Up * 30.0f, Axis::Down}, 40.0f);
        const std::string place = fmt::format(" at ({:.1f}, {:.1f})", point.x, point.z);
        if (!hit)
            return "no ground" + place;
        if (std::abs(hit->Point.y - point.y) > tolerance)
            return fmt::format("a step of {:.2f} m{}", hit->Point.y - point.y, place);
        if (!Physics::Raycast({point + Axis::Up, Axis::Down}, 2.0f, LayerMask::Of(World::Layers::Get().LayerGround)))
            return "not drivable" + place;
        return Physics::CheckSphere(point + Axis::Up * 0.8f, room, World::Layers::Get().LayerMaskDefault) ? "an obstacle" + place
                                                                                                          : "";
    }

    void Spawn(const std::string& object) { _content.Spawn(object); }

private:
    Testing::TestContent _content;
};

TEST_F(TownTest, NoRoadIsBlockedOrCutOff)
{
    for (const char* kind : {"traffic", "navigation"})
    {
        const Graph graph(kind);
        EXPECT_TRUE(graph.IsConnected(false)) << kind;
        EXPECT_TRUE(graph.IsConnected(true)) << kind;
        for (const Vector3& point : graph.Samples())
            ASSERT_EQ(Fault(point, 1.5f, 0.2f), "") << kind;
    }
    for (const Vector3& point : Graph("traffic", true).Samples())
        ASSERT_EQ(Fault(point, 0.3f, 0.05f), "") << "on foot";
}

TEST_F(TownTest, NewVehiclesStandInANorthboundLane)
{
    const Vector3 start(480.0f, -6.81f, 14.18f);
    EXPECT_EQ(Fault(start, 2.5f, 0.1f), "");
    const Graph traffic("traffic");
    EXPECT_TRUE(std::ranges::any_of(traffic.Links(), [&](const Json& link) {
        const Vector3 from = traffic.PositionOf(link["First"]), to = traffic.PositionOf(link["Second"]);
        return from.z < start.z && to.z > start.z && std::abs(from.x - start.x) < 0.5f && std::abs(to.x - start.x) < 0.5f;
    }));
}

TEST_F(TownTest, ParkingPlacesAreFlatClearAndBesideTheRoad)
{
    const Json places = Read("config/parking_places.json"), distances = Read("json_data/parking_distances.json");
    const std::vector<Vector3> road = Graph("navigation").Samples();
    const auto number = [](const Json& row, const char* field) { return TryParseFloat(row[field].AsString()).value(); };
    const auto positionOf = [&](const Json& row) { return Vector3(number(row, "x"), number(row, "y"), number(row, "z")); };
    ASSERT_GE(places.Size(), 40u);
    for (const Json& row : places.Items())
    {
        const std::string& id = row["parking_place_id"].AsString();
        const Matrix4 place = Compose(positionOf(row), FromEuler(0.0f, number(row, "rotation_y"), 0.0f));
        EXPECT_LT(NearestOf(road, positionOf(row)), 5.0f) << id;
        // Room for the longest and widest vehicle, and for its cargo on the pavement.
        for (float z = -3.0f; z <= 3.0f; z++)
            for (const float x : {-1.05f, 0.0f, 1.05f})
                EXPECT_EQ(Fault(TransformPoint(place, {x, 0.0f, z}), 0.8f, 0.06f), "") << id;
        for (const float end : {-0.4f, 0.0f, 0.4f})
            EXPECT_EQ(
                Fault(TransformPoint(place, {number(row, "shift_x"), number(row, "shift_y"), end * number(row, "cargo_length")}),
                      0.7f, 0.03f),
                "")
                << id;
        for (const Json& other : places.Items())
            if (&other != &row)
            {
                const float byRoad = distances[id][other["parking_place_id"].AsString()].AsFloat(),
                            straight = Distance(positionOf(row), positionOf(other));
                // A way may run 400 m round a block to arrive with the place on its own side of the road.
                EXPECT_TRUE(straight > 10.0f && byRoad > straight - 10.0f && byRoad < straight * 2.0f + 700.0f)
                    << id << " to " << other.Dump();
            }
    }
}

TEST_F(TownTest, NoCarIsParkedInTheWayOutOfAParkingPlace)
{
    // Where parked cars may stand: their places, less those that are never filled.
    std::vector<Vector3> parked;
    const Json locations = Read("json_data/locations.json");
    for (const Json& chunk : locations[size_t{0}]["Chunks"].Items())
    {
        const Json scene = Read("Scenes/" + chunk["path"].AsString() + ".json");
        for (const auto& [name, object] : scene.Members().at(0).Value["/Prefabs"].Members())
            if (object.IsObject() && object.Has("base") && object["base"].AsString() == "Prefabs/Town/ParkedCarSpot" &&
                !(object.Has("ParkingPlacePrefabReference") &&
                  object["ParkingPlacePrefabReference"]["SpawnChance"].AsFloat() < 0.0f))
                parked.push_back(ToVector(object["position"]));
    }
    ASSERT_GT(parked.size(), 100u);

    const auto number = [](const Json& row, const char* field) { return TryParseFloat(row[field].AsString()).value(); };
    const Json places = Read("config/parking_places.json");
    for (const Json& row : places.Items())
    {
        const Matrix4 place =
            Compose({number(row, "x"), number(row, "y"), number(row, "z")}, FromEuler(0.0f, number(row, "rotation_y"), 0.0f));
        const Matrix4 toPlace = Inverse(place);
        for (const Vector3& car : parked)
        {
            // A job's vehicle starts on the place and pulls out ahead, past anything parked within about five lengths.
            const Vector3 local = TransformPoint(toPlace, car);
            EXPECT_FALSE(std::abs(local.x) < 1.5f && local.z > 0.0f && local.z < 28.0f)
                << row["parking_place_id"].AsString() << fmt::format(" has a car parked {:.1f} m ahead", local.z);
        }
    }
}

TEST_F(TownTest, GarbageLiesApartOnOpenRoad)
{
    const Json points = Read("json_data/garbage_bugs.json");
    std::vector<Vector3> seen;
    ASSERT_GT(points.Size(), 100u);
    for (const Json& point : points.Items())
    {
        const Vector3 position(point["Position"]["X"].AsFloat(), point["Position"]["Y"].AsFloat(),
                               point["Position"]["Z"].AsFloat());
        EXPECT_EQ(Fault(position, 1.0f, 0.1f), "");
        EXPECT_GT(NearestOf(seen, position), 5.0f);
        seen.push_back(position);
    }
}

TEST_F(TownTest, APickupThatRunsIntoABinOnAPavementIsUnharmedAndBacksOffAgain)
{
    // The bins on the harbour's pavements.
    const Graph roads("navigation");
    std::vector<std::pair<Vector3, Vector3>> pieces; // where one stands, and the way along its road
    for (const Json& link : roads.Links())
        for (float along = 0.0f, length = link["DirectLinkLength"].AsFloat(); along < length; along += 0.25f)
        {
            const Vector3 middle = roads.PointOn(link, along / length),
                          ahead = roads.PointOn(link, std::min(along / length + 0.01f, 1.0f));
            if (middle.x < 208.0f || middle.z > -150.0f || Distance(ahead, middle) < 0.01f)
                continue;
            const Vector3 forward = Normalized(Vector3(ahead.x - middle.x, 0.0f, ahead.z - middle.z));
            const Vector3 point = middle + Vector3(forward.z, 0.0f, -forward.x) * 7.05f;
            const std::optional<RayHit> hit = Physics::Raycast({point + Axis::Up * 3.0f, Axis::Down}, 4.0f);
            if (hit && hit->Target->GetObject().Name().starts_with("ObstaclesRubbish") &&
                std::ranges::none_of(pieces, [&](const auto& piece) { return Distance(piece.first, point) < 3.0f; }))
                pieces.emplace_back(Vector3(point.x, middle.y, point.z), forward);
        }
    ASSERT_GE(pieces.size(), 6u);

    Spawn(fmt::format(R"({{"MaterialsDamage": {}}})",
                      Json::ParseContent(*Resources::ReadFile("Prefabs/GameEngine.json"), "engine")["MaterialsDamage"].Dump()));
    const Handle<World::Vehicle> pickup =
        Instantiate(Resources::RequireTemplate("Prefabs/Vehicles/bruno"))->GetComponent<World::Vehicle>();
    const Handle<World::WheelVehiclePhysicsWP7> model = pickup->GetComponent<World::WheelVehiclePhysicsWP7>();
    // What the knocks on the piece itself would cost, whatever the pickup brushes on its way there.
    Vector3 at;
    float damage = 0.0f;
    const Connection knocks = pickup->CollisionEntered.Connect([&](const Collision& knock) {
        if (Distance(Vector2(knock.Point.x, knock.Point.z), Vector2(at.x, at.z)) < 1.2f)
            damage += World::Vehicle::GetDamage(knock) * World::Vehicle::GetDamageMultiplier(knock);
    });
    for (size_t i = 0; i < pieces.size(); i += pieces.size() / 6)
    {
        const auto& [piece, forward] = pieces[i];
        at = piece;
        SCOPED_TRACE(fmt::format("at ({:.1f}, {:.1f})", piece.x, piece.z));
        // Up the kerb at a slant from the parking strip, as a driver who turns in too early does, and on into it.
        const Vector3 side(forward.z, 0.0f, -forward.x);
        const Vector3 start = piece - forward * 9.0f - side * 2.2f + Axis::Up * 0.3f;
        pickup->MoveTO(start, LookRotation(Normalized(piece - Vector3(start.x, piece.y, start.z))));
        pickup->Accelerate(0.0f);
        FrameLoop::Instance().RunFor(2.0f);
        damage = 0.0f;
        pickup->Accelerate(0.6f);
        FrameLoop::Instance().RunFor(3.0f);
        const Vector3 stopped = model->Rigidbody()->Position();
        EXPECT_LT(Distance(stopped, piece), 3.2f) << "ran into it";
        pickup->Accelerate(-1.0f);
        FrameLoop::Instance().RunFor(1.2f);
        EXPECT_LT(damage, 0.005f) << "of its health, like a cone";
        EXPECT_GT(Distance(model->Rigidbody()->Position(), stopped), 1.0f) << "backed off";
    }
}

TEST_F(TownTest, ACarTurnedAtFullLockFromAStopBesideACornerRunsOverItsPavementUnharmed)
{
    Spawn(fmt::format(R"({{"MaterialsDamage": {}}})",
                      Json::ParseContent(*Resources::ReadFile("Prefabs/GameEngine.json"), "engine")["MaterialsDamage"].Dump()));
    std::vector<Vector3> road = Graph("navigation").Samples();
    for (Vector3& point : road)
        point.y = 0.0f;
    const auto isRoad = [&](const Vector3& point) { return NearestOf(road, point) < 1.0f; };
    const float furthest = 5.7f + 2.5f; // the back of a pavement, from the middle of the street beside it
    for (const char* id : {"bruno", "vento"})
    {
        SCOPED_TRACE(id);
        const Handle<World::Vehicle> car =
            Instantiate(Resources::RequireTemplate(fmt::format("Prefabs/Vehicles/{}", id)))->GetComponent<World::Vehicle>();
        const Handle<RigidBody> body = car->GetComponent<World::WheelVehiclePhysicsWP7>()->Rigidbody();
        Vector3 junction;
        float damage = 0.0f;
        // Only the knocks on what stands on the corner's pavements, whatever a car that cut the corner far beyond them meets.
        const Connection knocks = car->CollisionEntered.Connect([&](const Collision& knock) {
            if (std::min(std::abs(knock.Point.x - junction.x), std::abs(knock.Point.z - junction.z)) < furthest)
                damage += World::Vehicle::GetDamage(knock) * World::Vehicle::GetDamageMultiplier(knock);
        });
        int turns = 0;
        // The junctions of the harbour, the works and the centre, where the jobs' ways turn.
        for (const float x : {90.0f, 208.0f, 298.0f, 388.0f, 478.0f})
            for (const float z : {-345.0f, -240.0f, -140.0f, -45.0f, 60.0f})
                for (const float heading : {0.0f, 90.0f, 180.0f, 270.0f})
                    for (const float ahead : {11.0f, 9.0f}) // the nose at the start of the corner's bend, and a little on
                    {
                        junction = {x, 0.0f, z};
                        const Vector3 forward(std::sin(heading * DegreesToRadians), 0.0f, std::cos(heading * DegreesToRadians));
                        const Vector3 right(forward.z, 0.0f, -forward.x);
                        if (!std::ranges::all_of(
                                std::initializer_list<Vector3>{junction, junction - forward * 25.0f, junction + right * 25.0f},
                                isRoad))
                            continue;
                        SCOPED_TRACE(
                            fmt::format("turning right at ({}, {}) from heading {}, the nose {} m short", x, z, heading, ahead));
                        ++turns;
                        // Stopped in the lane, beside the corner.
                        const Vector3 lane =
                            junction + right * 1.7f - forward * (ahead + car->VehiclePhysics()->LocalBounds().Extents.z);
                        const std::optional<RayHit> ground = Physics::Raycast({lane + Axis::Up * 30.0f, Axis::Down}, 40.0f);
                        ASSERT_TRUE(ground);
                        car->MoveTO(ground->Point + Axis::Up * 0.3f, LookRotation(forward));
                        car->Accelerate(0.0f);
                        car->Steer(0.0f);
                        FrameLoop::Instance().RunFor(1.5f);
                        damage = 0.0f;
                        // Up and Right held; once round, steered back into the lane of the street turned into.
                        car->Steer(1.0f);
                        const Vector3 laneAfter = junction - forward * 1.7f;
                        float stuck = 0.0f;
                        for (float held = 0.0f; held < 8.0f; held += 0.02f)
                        {
                            Press(*car, held);
                            FrameLoop::Instance().RunFor(0.02f);
                            // Held by something beyond the pavement, the driver backs off a little and goes on.
                            stuck = car->GetDirSpeed() < 0.3f ? stuck + 0.02f : 0.0f;
                            if (stuck > 1.0f)
                            {
                                car->Steer(0.0f);
                                car->Accelerate(-1.0f);
                                FrameLoop::Instance().RunFor(1.0f);
                                stuck = 0.0f;
                            }
                            const Vector3 nose = car->GetTransform().Forward(), at = body->Position();
                            if (Dot(nose, right) > 0.9f || held > 3.0f)
                            {
                                const Vector3 aim = laneAfter + right * (Dot(at - laneAfter, right) + 9.0f);
                                const float bearing = std::atan2(nose.x * (aim.z - at.z) - nose.z * (aim.x - at.x),
                                                                 nose.x * (aim.x - at.x) + nose.z * (aim.z - at.z));
                                car->Steer(Clamp(-bearing * 2.5f, -1.0f, 1.0f));
                            }
                        }
                        car->Accelerate(0.0f);
                        EXPECT_LT(damage, 0.01f) << "of its health, less than the least a knock costs";
                        EXPECT_GT(Dot(body->Position() - junction, right), 20.0f) << "drove on";
                    }
        EXPECT_GE(turns, 60);

        // Into a post on the pavement, a lamp or a hydrant, head on from the lane beside it, letting go as it is met: at walking
        // pace that costs nothing, while driven at, it still does.
        std::optional<Vector3> post;
        for (float x = 230.0f; x < 290.0f && !post; x += 0.1f)
            if (const std::optional<RayHit> hit = Physics::Raycast({{x, -5.0f, -147.05f}, Axis::Down}, 3.0f);
                hit && hit->Target->GetObject().Name().starts_with("ObstaclesPost"))
                post = hit->Point;
        ASSERT_TRUE(post);
        bool met = false;
        const Connection meeting = car->CollisionEntered.Connect(
            [&](const Collision& knock) { met = met || knock.Other->GetObject().Name().starts_with("ObstaclesPost"); });
        for (const auto& [speed, least, most] : {std::tuple(1.5f, 0.0f, 0.0f), std::tuple(14.0f, 0.05f, 0.99f)})
        {
            const float back = speed < 5.0f ? 1.0f : 6.0f; // from the nose to the post
            car->MoveTO({post->x, -6.5f, post->z + back + car->VehiclePhysics()->LocalBounds().Extents.z},
                        FromEuler(0.0f, 180.0f, 0.0f));
            car->Accelerate(0.0f);
            FrameLoop::Instance().RunFor(1.0f);
            body->SetVelocity(-Axis::Forward * speed);
            float taken = 0.0f;
            met = false;
            World::SetCurrentPlayerVehicle(car);
            const Connection hurt = car->DamageReceived.Connect([&](float value) { taken += value; });
            for (float held = 0.0f; held < 3.0f && !met; held += 0.02f)
            {
                Press(*car, 10.0f, speed);
                FrameLoop::Instance().RunFor(0.02f);
            }
            car->Accelerate(0.0f);
            FrameLoop::Instance().RunFor(1.0f);
            World::SetCurrentPlayerVehicle(nullptr);
            EXPECT_TRUE(met) << speed << " m/s";
            EXPECT_GE(taken, least) << speed << " m/s";
            EXPECT_LE(taken, most) << speed << " m/s";
        }
        car->GetObject().Destroy();
    }
}

TEST_F(TownTest, APickupThatRunsIntoBarrelsOnAPavementPushesThemAsideAndDrivesOn)
{
    // The barrels stood together on the harbour's pavements, where the pavement beyond them is clear.
    const Graph roads("navigation");
    std::vector<Handle<RigidBody>> barrels;
    for (const Handle<RigidBody>& body : Scene::Instance().FindComponents<RigidBody>())
        if (body->GetObject().Name().starts_with("LampsBarrel"))
            barrels.push_back(body);
    const auto isClear = [&](const Vector3& point) {
        return std::ranges::all_of(Physics::OverlapSphere(point + Axis::Up * 0.6f, 1.1f), [](const Handle<Collider>& collider) {
            const std::string& name = collider->GetObject().Name();
            return name.starts_with("Floor") || name.starts_with("LampsBarrel");
        });
    };
    std::vector<std::pair<Vector3, Vector3>> stacks; // where, and the way along the road beside them
    for (const Handle<RigidBody>& barrel : barrels)
    {
        const Vector3 at = barrel->Position();
        if (std::ranges::any_of(stacks, [&](const auto& stack) { return Distance(stack.first, at) < 2.0f; }))
            continue;
        float nearest = Infinity;
        Vector3 forward;
        for (const Json& link : roads.Links())
            for (float along = 0.0f, length = link["DirectLinkLength"].AsFloat();
                 along < length && roads.IsStreet(link["First"]) && roads.IsStreet(link["Second"]); along += 0.5f)
            {
                const Vector3 middle = roads.PointOn(link, along / length),
                              next = roads.PointOn(link, std::min(along / length + 0.01f, 1.0f));
                Vector3 way(next.x - middle.x, 0.0f, next.z - middle.z);
                if (Magnitude(way) > 0.01f && Distance(middle, at) < nearest)
                {
                    // The links run both ways: the way along which the stack stands on the right.
                    if (Dot(at - middle, Vector3(way.z, 0.0f, -way.x)) < 0.0f)
                        way = -way;
                    nearest = Distance(middle, at);
                    forward = Normalized(way);
                }
            }
        if (isClear(at + forward * 4.0f) && isClear(at + forward * 7.0f))
            stacks.emplace_back(at, forward);
    }
    ASSERT_GE(stacks.size(), 4u);

    Spawn(fmt::format(R"({{"MaterialsDamage": {}}})",
                      Json::ParseContent(*Resources::ReadFile("Prefabs/GameEngine.json"), "engine")["MaterialsDamage"].Dump()));
    const Handle<World::Vehicle> pickup =
        Instantiate(Resources::RequireTemplate("Prefabs/Vehicles/bruno"))->GetComponent<World::Vehicle>();
    const Handle<RigidBody> body = pickup->GetComponent<World::WheelVehiclePhysicsWP7>()->Rigidbody();
    float damage = 0.0f;
    bool touched = false;
    const Connection knocks = pickup->CollisionEntered.Connect([&](const Collision& knock) {
        if (knock.Other->GetObject().Name().starts_with("LampsBarrel"))
        {
            touched = true;
            damage += World::Vehicle::GetDamage(knock) * World::Vehicle::GetDamageMultiplier(knock);
        }
    });
    for (const auto& [stack, forward] : stacks)
    {
        SCOPED_TRACE(fmt::format("at ({:.1f}, {:.1f})", stack.x, stack.z));
        // Up the kerb at a slant from the parking strip, at a creep, until it meets them.
        const Vector3 side(forward.z, 0.0f, -forward.x);
        const Vector3 start = stack - forward * 9.0f - side * 2.2f + Axis::Up * 0.3f;
        pickup->MoveTO(start, LookRotation(Normalized(stack - Vector3(start.x, stack.y, start.z))));
        pickup->Accelerate(0.0f);
        FrameLoop::Instance().RunFor(1.5f);
        touched = false;
        for (float held = 0.0f; held < 8.0f && !touched; held += 0.02f)
        {
            Press(*pickup, held, 2.0f);
            FrameLoop::Instance().RunFor(0.02f);
        }
        ASSERT_TRUE(touched) << "ran into them"
                             << fmt::format(" from ({:.1f},{:.1f}) now ({:.1f},{:.1f})", start.x, start.z, body->Position().x,
                                            body->Position().z);
        // Then on with Up held.
        const Vector3 met = body->Position();
        for (float held = 0.0f; held < 2.0f; held += 0.02f)
        {
            Press(*pickup, held);
            FrameLoop::Instance().RunFor(0.02f);
        }
        pickup->Accelerate(0.0f);
        EXPECT_GT(Distance(body->Position(), met), 3.0f) << "drove on";
        EXPECT_LT(damage, 0.005f);
        FrameLoop::Instance().RunFor(1.0f);
    }
}

TEST_F(TownTest, ACarWithItsWheelsUpOnAPavementDrivesAlongTheKerbPastWhatStandsThere)
{
    // What stands fast at the front of the pavements; the harbour's barrels are pushed aside, and the lights' poles and
    // what lines the back of a pavement are beyond where a straying car runs.
    std::vector<KerbPiece> pieces;
    for (const KerbPiece& piece : PiecesOnPavements(Graph("navigation")))
        if (piece.Name.starts_with("Obstacles") && piece.FromKerb < 1.5f)
            pieces.push_back(piece);
    ASSERT_GE(pieces.size(), 500u);
    // Felt from the middle of the kerb's bevel, a little nearer than its top edge.
    const int near =
        static_cast<int>(std::ranges::count_if(pieces, [](const KerbPiece& piece) { return piece.FromKerb < 0.8f; }));
    EXPECT_EQ(near, 0) << "of " << pieces.size() << " pieces stand within 0.8 m of the kerb";

    Spawn(fmt::format(R"({{"MaterialsDamage": {}}})",
                      Json::ParseContent(*Resources::ReadFile("Prefabs/GameEngine.json"), "engine")["MaterialsDamage"].Dump()));
    const Handle<World::Vehicle> pickup =
        Instantiate(Resources::RequireTemplate("Prefabs/Vehicles/bruno"))->GetComponent<World::Vehicle>();
    const Handle<RigidBody> body = pickup->GetComponent<World::WheelVehiclePhysicsWP7>()->Rigidbody();
    const float halfWidth = pickup->VehiclePhysics()->LocalBounds().Extents.x;
    float damage = 0.0f;
    std::string met;
    const Connection knocks = pickup->CollisionEntered.Connect([&](const Collision& knock) {
        if (knock.Other->GetObject().Name().starts_with("Obstacles"))
        {
            met = knock.Other->GetObject().Name();
            damage += World::Vehicle::GetDamage(knock) * World::Vehicle::GetDamageMultiplier(knock);
        }
    });
    for (size_t i = 0; i < pieces.size(); i += pieces.size() / 12)
    {
        const KerbPiece& piece = pieces[i];
        SCOPED_TRACE(fmt::format("{} at ({:.1f}, {:.1f})", piece.Name, piece.At.x, piece.At.z));
        // The pickup's side 0.9 m over the kerb, so that its near wheels run along the pavement, from 10 m short of it.
        const Vector3 right(piece.Forward.z, 0.0f, -piece.Forward.x);
        const Vector3 line = piece.At - right * (piece.FromKerb + halfWidth - 0.9f);
        const Vector3 start = line - piece.Forward * 10.0f;
        const std::optional<RayHit> ground = Physics::Raycast({start + Axis::Up * 3.0f, Axis::Down}, 6.0f);
        ASSERT_TRUE(ground);
        pickup->MoveTO(ground->Point + Axis::Up * 0.3f, LookRotation(piece.Forward));
        pickup->Accelerate(0.0f);
        pickup->Steer(0.0f);
        FrameLoop::Instance().RunFor(1.5f);
        damage = 0.0f;
        met.clear();
        // At a jogging pace, kept on that line by looking 6 m ahead along it.
        float held = 0.0f;
        for (; held < 12.0f && Dot(body->Position() - piece.At, piece.Forward) < 6.0f; held += 0.02f)
        {
            Press(*pickup, held, 4.0f);
            const Vector3 nose = pickup->GetTransform().Forward(), at = body->Position();
            const Vector3 aim = line + piece.Forward * (Dot(at - line, piece.Forward) + 6.0f);
            const float bearing =
                std::atan2(nose.x * (aim.z - at.z) - nose.z * (aim.x - at.x), nose.x * (aim.x - at.x) + nose.z * (aim.z - at.z));
            pickup->Steer(Clamp(-bearing * 2.5f, -1.0f, 1.0f));
            FrameLoop::Instance().RunFor(0.02f);
        }
        pickup->Accelerate(0.0f);
        EXPECT_LT(held, 12.0f) << "held by " << met;
        EXPECT_EQ(met, "") << "touched";
        EXPECT_LT(damage, 0.001f) << "of its health";
    }
}

}
}
