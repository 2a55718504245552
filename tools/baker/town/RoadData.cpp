// The two road graphs, and the tables that the economy reads about the town. docs/town.md gives their formats.

#include "baker/Steps.h"
#include "baker/kit/Json.h"
#include "baker/town/Town.h"

#include <queue>

namespace Autoryn::Baker
{
namespace
{
// Turns the town's streets into graphs of nodes and curved links, and writes them as JSON beside
// the tables worked out from the same data. Navigation and parking distances share one sequence:
// junctions become the first nodes, further stops are collected for each road, and only then are
// neighbouring stops linked, since a stop added after the linking would stay unconnected. Traffic
// instead gets a lane in each direction of a road, curves across the junctions and separate loops
// for pedestrians. Graph holds nodes and links by index, searches them for distances and exports
// them; WriteRoadData runs every part.
constexpr float NavigationSpacing = 30.0f; // the longest link
constexpr float TrafficSpacing = 22.0f;
// Measured along an arm from its junction. Roads.cpp paints the stop line from 4.5 to 4.95 m, so a
// lane that ends at 5 m halts just short of the paint.
constexpr float LaneEnd = 5.0f; // lanes end at the stop line

/// How the navigator leads a job to a place at the kerb, as the town's roads prefab sets up its route finder: a place at
/// least `KerbSideDistance` left of the way that arrives beside it lies across the oncoming lane, and a way may run
/// `FarSideWeight` metres further to arrive with it on the right.
struct KerbSide
{
    // Zero or less switches the side test off, and every arrival then counts as having the place
    // on the right.
    float KerbSideDistance = 0.0f;
    float FarSideWeight = 0.0f;
};

// A missing field reads as 0, which makes the distances plain shortest ways, whereas a missing
// PathFinder section is an error.
KerbSide ReadKerbSide(const Bakery& bakery)
{
    const JsonValue roads = ReadJson(bakery, RoadsPrefab);
    const JsonValue& finder = roads.at("/Navigation").at("PathFinder");
    return {finder.value("KerbSideDistance", 0.0f), finder.value("FarSideWeight", 0.0f)};
}

// Several callers fill this by position, as in {position, false, 25.0f, 0.0f}, so reordering the
// fields changes their meaning without a compile error.
struct Node
{
    Vector2 Position;
    bool IsCourtyard = false;
    float SpeedLimit = 40.0f; // km/h
    // 0 at the first node of a lane, so that no car appears right at the mouth of a junction.
    float SpawnChance = 1.0f;
    // Lifts the node to kerb height and makes pedestrians its sole traffic type.
    bool IsPavement = false;
};

struct Link
{
    size_t First;
    size_t Second;
    Vector3 FirstHandle; // offsets from the two ends
    Vector3 SecondHandle;
    // Measured along the curve in three dimensions, not straight from end to end.
    float Length;
};

// Nodes are known by their index. They are never removed or reordered, so an index stays valid
// while the graph grows and is also the number that the exported links refer to.
class Graph
{
public:
    explicit Graph(const Plan& plan) : _plan(plan) {}

    size_t Add(const Node& node)
    {
        _nodes.push_back(node);
        return _nodes.size() - 1;
    }

    /// A cubic curve whose inner control points lie at these offsets from its ends.
    void Join(size_t first, size_t second, const Vector2& out, const Vector2& in)
    {
        // Heights are sampled at the offset points too, so the stored handles tilt with the
        // terrain rather than lying level.
        const Vector3 p0 = PositionOf(first), p1 = PositionOf(first, out), p2 = PositionOf(second, in), p3 = PositionOf(second);
        // The length is the sum of 64 chords, which comes out a hair short of the true curve.
        const int steps = 64;
        float length = 0.0f;
        Vector3 last = p0;
        for (int i = 1; i <= steps; i++)
        {
            const float t = static_cast<float>(i) / steps, u = 1.0f - t;
            // The cubic Bézier weights: halfway, at t = 0.5, the two ends count an eighth each and
            // the inner points three eighths each.
            const Vector3 point = p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
            length += Distance(std::exchange(last, point), point);
        }
        _links.push_back({first, second, p1 - p0, p2 - p3, length});
    }

    void JoinStraight(size_t first, size_t second)
    {
        // Handles of a third of the way make the curve a straight line in plan that is run through
        // evenly: for 30 m, the inner points lie at 10 and 20 m.
        const Vector2 third = (_nodes[second].Position - _nodes[first].Position) / 3.0f;
        Join(first, second, third, -third);
    }

    /// Joins two nodes that stand beside a line, adding evenly spaced nodes between them.
    void Follow(const Polyline& line, float right, std::pair<float, size_t> from, std::pair<float, size_t> to, float spacing,
                Node between)
    {
        // Rounds up so that no step is longer than the spacing: 70 m at a spacing of 30 gives
        // three steps of 23.3 m. The second stop must lie beyond the first, or there is nothing to
        // divide.
        const int count = CeilToInt((to.first - from.first) / spacing);
        const float step = (to.first - from.first) / static_cast<float>(count);
        for (int i = 1; i <= count; i++)
        {
            const float along = from.first + step;
            between.Position = line.At(along, right);
            // The last step ends on the node that already exists, so consecutive stretches share
            // their end nodes and stay connected.
            const size_t node = i == count ? to.second : Add(between);
            // Both handles follow the line's direction at their end, so neighbouring links meet
            // without a kink where the line bends.
            Join(from.second, node, line.DirectionAt(from.first) * step / 3.0f, -line.DirectionAt(along) * step / 3.0f);
            from = {along, node};
        }
    }

    /// From one node to each goal's node, never turning straight back, as the navigator leads: arriving with the goal's place
    /// on the right, unless that is more than the far side's weight longer than arriving with it across the road. One
    /// distance for each goal, in their order.
    std::vector<float> KerbDistancesFrom(size_t start, const std::vector<std::pair<size_t, Vector2>>& goals,
                                         const KerbSide& kerb) const
    {
        // A price rather than a ban: a dead end can still be left, but the 1000 m then stay in the
        // returned distance.
        constexpr float TurnBack = 1000.0f; // as the navigator weighs a turn sharper than 135 degrees
        // Each link is listed at both of its ends, because this search drives links either way.
        std::vector<std::vector<size_t>> linksAt(_nodes.size());
        for (size_t i = 0; i < _links.size(); i++)
        {
            linksAt[_links[i].First].push_back(i);
            linksAt[_links[i].Second].push_back(i);
        }
        // A state is a link driven one way: 2 i from its first node, 2 i + 1 from its second.
        const auto tail = [&](size_t state) { return state % 2 ? _links[state / 2].Second : _links[state / 2].First; };
        // Flipping the lowest bit of a state gives the same link driven the other way, which is
        // how the search below spots turning back.
        const auto head = [&](size_t state) { return state % 2 ? _links[state / 2].First : _links[state / 2].Second; };
        const auto turn = [&](size_t from, size_t at, size_t to) {
            // Both vectors point away from the node, so going straight on gives 180 degrees
            // between them, and less than 45 means a turn of more than 135.
            const Vector2 back = _nodes[from].Position - _nodes[at].Position, ahead = _nodes[to].Position - _nodes[at].Position;
            return Dot(back, ahead) >= 0.0f && Angle(back, ahead) < 45.0f ? TurnBack : 0.0f;
        };

        // The shortest distance to the far end of each directed link. Searching over directed
        // links instead of nodes keeps the direction of arrival, on which both the price of a turn
        // and the side of the kerb depend.
        std::vector<float> reached(_links.size() * 2, Infinity);
        std::priority_queue<std::pair<float, size_t>, std::vector<std::pair<float, size_t>>, std::greater<>> open;
        // The first link carries no price for turning, as there is no earlier direction to compare
        // it with.
        for (const size_t link : linksAt[start])
            open.emplace(_links[link].Length, 2 * link + (_links[link].First == start ? 0 : 1));
        while (!open.empty())
        {
            const auto [distance, state] = open.top();
            open.pop();
            // A state can be queued several times. The shortest entry comes out first and settles
            // it, and later ones are dropped here.
            if (distance >= reached[state])
                continue;
            reached[state] = distance;
            for (const size_t link : linksAt[head(state)])
            {
                const size_t next = 2 * link + (_links[link].First == head(state) ? 0 : 1);
                open.emplace(distance + _links[link].Length +
                                 (next == (state ^ 1) ? TurnBack : turn(tail(state), head(state), head(next))),
                             next);
            }
        }

        std::vector<float> distances;
        for (const auto& [goal, place] : goals)
        {
            // The best arrivals with the place on the near side and across the road. Either stays
            // infinite if no way arrives like that.
            float along = Infinity, across = Infinity;
            for (size_t state = 0; state < reached.size(); state++)
                if (head(state) == goal)
                {
                    // Traffic keeps to the right; a place far enough to the left lies across the road.
                    const Vector2 ahead = Normalized(_nodes[goal].Position - _nodes[tail(state)].Position);
                    // The vector to the right of the way: driving along (0, 1) gives (1, 0), so a
                    // place 4.6 m to the left yields -4.6. With a KerbSideDistance of 3 that
                    // counts as across.
                    const float right = Dot(place - _nodes[goal].Position, Vector2(ahead.y, -ahead.x));
                    float& best = kerb.KerbSideDistance <= 0.0f || right > -kerb.KerbSideDistance ? along : across;
                    best = std::min(best, reached[state]);
                }
            // With 400 m along, 300 m across and a weight of 150, the 400 m way wins, as it is no
            // longer than 450. At 500 m the way across would be taken.
            distances.push_back(along <= across + kerb.FarSideWeight ? along : across);
        }
        return distances;
    }

    // Links refer to waypoints by position in the array, so waypoints must be written in node
    // order.
    JsonValue ToJsonValue(bool isTraffic) const
    {
        JsonValue waypoints, links;
        for (size_t i = 0; i < _nodes.size(); i++)
        {
            const Node& node = _nodes[i];
            const District& district = _plan.DistrictAt(node.Position);
            JsonValue waypoint = {{"Position", ToJson(PositionOf(i))},
                                  {"LayoutType", node.IsCourtyard ? "Courtyart" : "Road"},
                                  {"ZoneName", district.Name}};
            if (isTraffic)
            {
                waypoint["SpeedLimit"] = node.SpeedLimit;
                waypoint["TrafficSpawnChance"] = node.SpawnChance;
                // Heavy vehicles are as likely as light ones in warehouse districts, and a quarter
                // as likely elsewhere.
                waypoint["TrafficTypes"] = {{{"chance", 4}, {"VehicleType", "LightCar"}},
                                            {{"chance", district.Buildings == "warehouse" ? 4 : 1}, {"VehicleType", "HeavyCar"}}};
                // Replaces the vehicles set above. The explicit array keeps the single entry a
                // list.
                if (node.IsPavement)
                    waypoint["TrafficTypes"] = JsonValue::array({{{"chance", 1}, {"VehicleType", "Pedestrian"}}});
            }
            waypoints.push_back(waypoint);
        }
        for (const Link& link : _links)
        {
            const JsonValue first = ToJson(link.FirstHandle), second = ToJson(link.SecondHandle), none = ToJson(Vector3());
            // Traffic links run from First to Second only, so their inverse length is 0. The two
            // handles always take the middle pair of control points, while the outer pair is zero
            // for traffic and repeats the handles for navigation.
            links.push_back({{"First", link.First},
                             {"Second", link.Second},
                             {"TwoWayLink", !isTraffic},
                             {"LinkType", isTraffic ? "Traffic" : "Navigation"},
                             {"DirectLinkLength", Rounded(link.Length)},
                             {"InverseLinkLength", isTraffic ? 0.0 : Rounded(link.Length)},
                             {"controlPoints", {isTraffic ? none : first, first, second, isTraffic ? none : second}}});
        }
        return {{"Waypoints", waypoints}, {"Links", links}};
    }

private:
    // The offset is added before the height is looked up, and the kerb's height depends on the
    // node alone, so a whole handle keeps to its node's level above the road.
    Vector3 PositionOf(size_t node, const Vector2& offset = {}) const
    {
        return _plan.OnGround(_nodes[node].Position + offset,
                              _nodes[node].IsCourtyard || _nodes[node].IsPavement ? KerbHeight : 0.0f);
    }

    // Only referred to, so the plan must outlive the graph.
    const Plan& _plan;
    std::vector<Node> _nodes;
    std::vector<Link> _links;
};

/// For each road, the nodes that it must pass through, by their distance along it.
using Stops = std::vector<std::map<float, size_t>>;

// Needs an empty graph: junction i then becomes node i, and a road's From and To serve directly as
// node indices.
Stops AddJunctionStops(const Town& town, Graph& graph)
{
    for (const Junction& junction : town.Streets.Junctions())
        graph.Add({junction.Position});
    Stops stops;
    for (const Road& road : town.Streets.Roads())
        stops.push_back({{0.0f, road.From}, {road.Line.Length(), road.To}});
    return stops;
}

// Finds or makes the node for a point on a road. The point's distance counts along the open part
// between the junctions, so it is projected onto the full line, by which stops are keyed.
size_t AddStop(const Town& town, Graph& graph, Stops& stops, const RoadPoint& point)
{
    const Road& road = town.Streets.Roads()[point.RoadIndex];
    const float along = road.Line.Project(road.Open.At(point.Along));
    // Reuses a stop within about 3 m to avoid tiny links: with one at 40 m, a point at 42 searches
    // from 39 and takes it. The stop at the road's far end gives the search something to find.
    const auto near = stops[point.RoadIndex].lower_bound(along - 3.0f);
    if (near->first < along + 3.0f)
        return near->second;
    return stops[point.RoadIndex][along] = graph.Add({road.Line.At(along)});
}

// Call this once, after the last AddStop. The map keeps stops in ascending order, so each pair of
// neighbours is a stretch with nothing in between.
void JoinStops(const Town& town, Graph& graph, const Stops& stops)
{
    for (size_t i = 0; i < stops.size(); i++)
        for (auto from = stops[i].begin(), to = std::next(from); to != stops[i].end(); ++from, ++to)
            graph.Follow(town.Streets.Roads()[i].Line, 0.0f, *from, *to, NavigationSpacing, {});
}

/// Two-way links along the centre lines, with a branch through each entrance of each site.
Graph NavigationGraph(const Town& town)
{
    Graph graph(town.Layout);
    Stops stops = AddJunctionStops(town, graph);
    for (const Site& site : town.Layout.Sites)
    {
        // A site without entrances gets no hub node, which nothing could reach. The 0 is never
        // used then, as the loop below does not run.
        const size_t hub = site.Entrances.empty() ? 0 : graph.Add({site.Hub, true});
        for (const Entrance& entrance : site.Entrances)
        {
            const size_t door = graph.Add({entrance.Position, true});
            graph.JoinStraight(AddStop(town, graph, stops, town.Streets.Nearest(entrance.Position)), door);
            const Polyline drive({entrance.Position, site.Hub});
            graph.Follow(drive, 0.0f, {0.0f, door}, {drive.Length(), hub}, NavigationSpacing, {.IsCourtyard = true});
        }
    }
    // Waits until all the entrances have put their stops on the roads.
    JoinStops(town, graph, stops);
    return graph;
}

/// A loop of its own round a block, behind the lamps and trees of the pavement.
void AddStroll(Graph& graph, const Outline& kerb)
{
    // 1.95 m in from the kerb, which leaves 0.55 m to the back of the pavement.
    Outline points = Inset(kerb, PavementWidth - 0.55f);
    points.push_back(points.front());
    const Polyline line(points);
    const Node walk{.Position = points.front(), .SpeedLimit = 5.0f, .IsPavement = true};
    const size_t first = graph.Add(walk);
    size_t from = first;
    for (size_t i = 1; i < line.Points().size(); i++)
    {
        Node node = walk;
        node.Position = line.Points()[i];
        // The last point repeats the first one, so its node is reused and the loop closes.
        const size_t to = i + 1 == line.Points().size() ? first : graph.Add(node);
        // Each side is followed as a line of its own, so the handles stay on that side and the
        // path does not swing wide at the corners.
        const Polyline piece({line.Points()[i - 1], node.Position});
        graph.Follow(piece, 0.0f, {0.0f, from}, {piece.Length(), to}, TrafficSpacing, walk);
        from = to;
    }
}

/// One-way lanes, driven on the right. Nobody turns left at a four-way junction, where oncoming cars would block each other.
Graph TrafficGraph(const Town& town)
{
    Graph graph(town.Layout);
    // Each arm runs away from its junction, so a road's two arms give its two lanes, told apart by
    // whether the arm runs the road's way.
    std::map<std::pair<size_t, bool>, std::pair<size_t, size_t>> lanes; // (road, is forward) to its first and last node
    for (const Junction& junction : town.Streets.Junctions())
        for (const Arm& arm : junction.Arms)
        {
            const float limit = town.Streets.Roads()[arm.RoadIndex].Owner->IsAvenue ? 40.0f : 30.0f,
                        end = arm.Open.Length() - LaneEnd;
            const size_t first = graph.Add({arm.Open.At(0.0f, LaneOffset), false, 25.0f, 0.0f}),
                         last = graph.Add({arm.Open.At(end, LaneOffset), false, 30.0f});
            graph.Follow(arm.Open, LaneOffset, {0.0f, first}, {end, last}, TrafficSpacing, {.SpeedLimit = limit});
            lanes[{arm.RoadIndex, arm.IsForward}] = {first, last};
        }
    for (const Junction& junction : town.Streets.Junctions())
        for (const Arm& in : junction.Arms)
            for (const Arm& out : junction.Arms)
            {
                // The end of the arriving lane as seen from this junction: what lies right of the
                // centre line for the driver lies left of the outgoing arm, hence the negative
                // offset.
                const Vector2 from = in.Open.At(LaneEnd, -LaneOffset), arriving = -in.Open.DirectionAt(LaneEnd);
                const Vector2 to = out.Open.At(0.0f, LaneOffset), leaving = out.Open.DirectionAt(0.0f);
                // Skips going back into the same arm. Where four arms meet it also skips left
                // turns, but a bend of 0.6 or less still passes as straight on; at other junctions
                // left turns remain.
                if (&in == &out || (junction.Arms.size() == 4 && Turn(arriving, leaving) > 0.6f))
                    continue;
                // The handles point at the spot where the two lanes would cross and cover 62% of
                // the way there: 10 m from it, a handle is 6.2 m long.
                const Vector2 corner = Meeting(from, arriving, to, leaving);
                // The arriving lane began at the road's other end, so it is filed under the
                // opposite direction. All lanes must exist before this loop looks them up.
                graph.Join(lanes[{in.RoadIndex, !in.IsForward}].second, lanes[{out.RoadIndex, out.IsForward}].first,
                           arriving * Distance(from, corner) * 0.62f, -leaving * Distance(to, corner) * 0.62f);
            }
    // A positive area marks a block and a negative one the outer edge of the streets. Only blocks
    // that hold a stroll point get walkers.
    for (const Outline& kerb : town.Streets.Kerbs())
        if (SignedArea(kerb) > 0.0f &&
            std::ranges::any_of(town.Layout.Strolls, [&](const Vector2& point) { return Contains(kerb, point); }))
            AddStroll(graph, kerb);
    return graph;
}

// Uses a graph of junctions and job places alone, without the sites' drives, so no way can cut
// through a car park.
JsonValue ParkingDistances(const Town& town, const KerbSide& kerb)
{
    Graph graph(town.Layout);
    Stops stops = AddJunctionStops(town, graph);
    std::vector<size_t> nodes;
    // Nodes, goals and distances all keep the order of JobPlaces, so one index serves for all of
    // them. Places close together may share a node.
    for (const JobPlace& place : town.JobPlaces)
        nodes.push_back(AddStop(town, graph, stops, place.OnRoad));
    JoinStops(town, graph, stops);

    std::vector<std::pair<size_t, Vector2>> goals;
    // The place itself lies off the centre line, and that offset tells on which side of the road
    // it is.
    for (size_t i = 0; i < nodes.size(); i++)
        goals.emplace_back(nodes[i], ToXZ(town.JobPlaces[i].Where.Position));

    JsonValue table;
    for (size_t from = 0; from < nodes.size(); from++)
    {
        // One search serves all goals from this start. The table need not be symmetric, since the
        // side of arrival can make the way back longer.
        const std::vector<float> distances = graph.KerbDistancesFrom(nodes[from], goals, kerb);
        for (size_t to = 0; to < nodes.size(); to++)
            if (to != from)
                table[town.JobPlaces[from].Id][town.JobPlaces[to].Id] = RoundToInt(distances[to]);
    }
    return table;
}

JsonValue ParkingPlaceRows(const Town& town)
{
    // Every number in these rows is written as text.
    const auto text = [](float value) { return fmt::format("{}", Rounded(value)); };
    JsonValue rows;
    for (const JobPlace& place : town.JobPlaces)
    {
        const Vector3& position = place.Where.Position;
        JsonValue row = {{"parking_place_id", place.Id},
                         {"x", text(position.x)},
                         {"y", text(position.y)},
                         {"z", text(position.z)},
                         {"rotation_y", text(place.Where.Heading)}};
        // The cargo area is raised to pavement height, and a place with a platform gets a longer
        // and wider one.
        row.update({{"shift_x", text(place.HasPlatform ? 2.6f : 2.4f)},
                    {"shift_y", text(KerbHeight)},
                    {"shift_z", "0"},
                    {"cargo_length", text(place.HasPlatform ? 4.6f : 3.0f)},
                    {"cargo_width", text(place.HasPlatform ? 1.8f : 1.2f)}});
        rows.push_back(row);
    }
    return rows;
}

JsonValue GarbagePoints(const Town& town)
{
    JsonValue points;
    for (const Pose& pose : town.GarbagePoints)
    {
        const JsonValue position = {
            {"X", Rounded(pose.Position.x)}, {"Y", Rounded(pose.Position.y)}, {"Z", Rounded(pose.Position.z)}};
        // Numbered from 1 by order, because the size is read before the entry is added. Inserting
        // a point earlier in the list renumbers those after it.
        points.push_back({{"Id", fmt::format("garbage_{}", points.size() + 1)},
                          {"ItemType", "Garbage"},
                          {"Quantity", 1},
                          {"Position", position},
                          {"YRotation", RoundToInt(pose.Heading)}});
    }
    return points;
}
}

// The two graphs carry the town's name in their file names, while the tables have fixed ones. The
// roads prefab must be readable by now, as the parking distances take their kerb rule from it.
void WriteRoadData(const Town& town, Bakery& bakery)
{
    WriteJson(bakery, fmt::format("roads/{}_navigation.json", town.Layout.Name), NavigationGraph(town).ToJsonValue(false));
    WriteJson(bakery, fmt::format("roads/{}_traffic.json", town.Layout.Name), TrafficGraph(town).ToJsonValue(true));
    WriteJson(bakery, "config/parking_places.json", ParkingPlaceRows(town));
    WriteJson(bakery, "json_data/parking_distances.json", ParkingDistances(town, ReadKerbSide(bakery)));
    WriteJson(bakery, "json_data/garbage_bugs.json", GarbagePoints(town));
}
}
