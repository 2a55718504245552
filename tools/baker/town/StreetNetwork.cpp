/*
 * Turns the plan's street lines into junctions and roads, and these into closed kerb outlines. The
 * constructor runs the whole chain, and its order is fixed: crossings are found for all pairs of
 * streets before a street is cut at them, roads are shortened once both ends are known, corners
 * need sorted and shortened arms, and the walk along the kerbs needs the corners. Roads, arms and
 * junctions refer to one another by index into the shared vectors. A plan that breaks a rule is
 * rejected through Fail.
 */
#include "baker/town/StreetNetwork.h"

#include "platform/base/Error.h"

namespace Autoryn::Baker
{
namespace
{
constexpr float SameJunction = 4.0f; // crossings nearer than this are one
constexpr float CornerReach = 5.6f;  // how far before a corner the kerb begins to turn
constexpr float ShortestRoad = 14.0f;
}

// Both directions must have unit length, as the limit of 0.45 is then the sine of about 27
// degrees. From (0, 0) along (1, 0) and from (5, 3) along (0, 1), the quotient is 5 and the lines
// meet at (5, 0).
Vector2 Meeting(const Vector2& a, const Vector2& alongA, const Vector2& b, const Vector2& alongB)
{
    const float turn = Turn(alongA, alongB);
    return std::abs(turn) < 0.45f ? (a + b) * 0.5f : a + alongA * (Turn(b - a, alongB) / turn);
}

StreetNetwork::StreetNetwork(const Plan& plan)
{
    for (size_t a = 0; a < plan.Streets.size(); a++)
        for (size_t b = 0; b < a; b++)
            FindJunctions(plan.Streets[a], plan.Streets[b]);
    for (const Street& street : plan.Streets)
        CutIntoRoads(street);
    OpenRoads();
    for (Junction& junction : _junctions)
    {
        ShapeCorners(junction);
        junction.HasSignals =
            std::ranges::any_of(plan.Signals, [&](const Vector2& at) { return Distance(at, junction.Position) < SameJunction; });
        if (junction.HasSignals && junction.Arms.size() != 4)
            Fail("The signals at ({}, {}) need four arms", junction.Position.x, junction.Position.y);
    }
    TraceKerbs();
}

void StreetNetwork::FindJunctions(const Street& a, const Street& b)
{
    const Outline &first = a.Line.Points(), &second = b.Line.Points();
    // The small tolerance accepts a street that ends exactly on another one, as at a T-junction.
    const auto within = [](float t) { return t > -0.001f && t < 1.001f; };
    for (size_t i = 1; i < first.size(); i++)
        for (size_t j = 1; j < second.size(); j++)
        {
            const Vector2 u = first[i] - first[i - 1], v = second[j] - second[j - 1], gap = second[j - 1] - first[i - 1];
            if (std::abs(Turn(u, v)) < 1e-3f || !within(Turn(gap, v) / Turn(u, v)) || !within(Turn(gap, u) / Turn(u, v)))
                continue;
            const Vector2 point = first[i - 1] + u * (Turn(gap, v) / Turn(u, v));
            // A crossing at a bend is found once for each segment that touches it, and several
            // streets may cross at one place. The first point found stands for them all.
            if (std::ranges::none_of(_junctions,
                                     [&](const Junction& known) { return Distance(known.Position, point) < SameJunction; }))
                _junctions.push_back({point});
        }
}

void StreetNetwork::CutIntoRoads(const Street& street)
{
    const Polyline& line = street.Line;
    // Keyed by the distance along the street, so the map puts the junctions in driving order.
    // Stops at 0, 80 and 200 m give two roads, 0 to 80 and 80 to 200.
    std::map<float, size_t> stops;
    for (size_t i = 0; i < _junctions.size(); i++)
        if (const float along = line.Project(_junctions[i].Position);
            Distance(line.At(along), _junctions[i].Position) < SameJunction)
            stops[along] = i;
    if (line.Points().front() == line.Points().back() && !stops.empty())
        stops[line.Length()] = stops.begin()->second; // a ring begins and ends at a junction
    if (stops.size() < 2)
        Fail("The street from ({}, {}) must join two junctions", line.At(0).x, line.At(0).y);

    for (auto from = stops.begin(), to = std::next(from); to != stops.end(); ++from, ++to)
    {
        const Polyline stretch = line.Between(from->first, to->first);
        // `_roads.size()` is the index that the road is about to get, so both arms must be added
        // before the road itself. Until OpenRoads, an arm's Open holds the full stretch.
        _junctions[from->second].Arms.push_back({_roads.size(), true, stretch});
        _junctions[to->second].Arms.push_back({_roads.size(), false, stretch.Reversed()});
        _roads.push_back({&street, from->second, to->second, stretch});
    }
}

void StreetNetwork::OpenRoads()
{
    std::vector<std::array<float, 2>> setbacks(_roads.size());
    // Measured over the first 12 m, so that a slight bend right at the junction doesn't decide the
    // order of the arms.
    const auto directionOf = [](const Arm& arm) { return Normalized(arm.Open.At(12.0f) - arm.Open.At(0.0f)); };
    for (Junction& junction : _junctions)
    {
        std::ranges::sort(junction.Arms, {}, [&](const Arm& arm) { return -HeadingOf(directionOf(arm)); });
        for (const Arm& arm : junction.Arms)
        {
            float clear = 0.0f;
            // Finds how far out the edges of two arms cross. At a right angle that is the other
            // road's half width: 4 m, plus CornerReach, sets the arm back by 9.6 m. Arms nearly in
            // line are left out, because the division by their small sine would push the setback
            // far away.
            for (const Arm& other : junction.Arms)
                if (const float sine = std::abs(Turn(directionOf(arm), directionOf(other))); sine > 0.45f)
                    clear =
                        std::max(clear, (HalfWidth(other) + HalfWidth(arm) * Dot(directionOf(arm), directionOf(other))) / sine);
            setbacks[arm.RoadIndex][arm.IsForward ? 0 : 1] = clear + CornerReach;
        }
    }
    for (size_t i = 0; i < _roads.size(); i++)
    {
        const Polyline& line = _roads[i].Line;
        if (line.Length() - setbacks[i][0] - setbacks[i][1] < ShortestRoad)
            Fail("The junctions near ({:.0f}, {:.0f}) are too close", line.At(0).x, line.At(0).y);
        _roads[i].Open = line.Between(setbacks[i][0], line.Length() - setbacks[i][1]);
    }
    // The arms change last, since the directions above are measured on their full stretches.
    for (Junction& junction : _junctions)
        for (Arm& arm : junction.Arms)
            arm.Open = arm.IsForward ? _roads[arm.RoadIndex].Open : _roads[arm.RoadIndex].Open.Reversed();
}

void StreetNetwork::ShapeCorners(Junction& junction) const
{
    for (size_t i = 0; i < junction.Arms.size(); i++)
    {
        Arm& arm = junction.Arms[i];
        const Arm& next = junction.Arms[(i + 1) % junction.Arms.size()];
        const Vector2 from = arm.Open.Beside(-HalfWidth(arm)).front(), to = next.Open.Beside(HalfWidth(next)).front();
        const Vector2 corner = Meeting(from, arm.Open.DirectionAt(0), to, next.Open.DirectionAt(0));
        // Meeting returns exactly this midpoint for edges that are about parallel, so the
        // comparison finds them. They get one straight piece instead of a curve in six.
        arm.Corner = Bend(from, corner, to, corner == (from + to) * 0.5f ? 1 : 6);
    }
}

// Walks along the left edge of an arm to the next junction, turns into the arm clockwise of the
// one it arrives by, and goes on until it meets an arm already traced. The set holds pointers, so
// the junctions and their arms must not move meanwhile.
void StreetNetwork::TraceKerbs()
{
    std::set<const Arm*> traced;
    for (const Junction& start : _junctions)
        for (const Arm& first : start.Arms)
        {
            Outline kerb;
            for (const Arm* arm = &first; traced.insert(arm).second;)
            {
                std::ranges::copy(arm->Open.Beside(-HalfWidth(*arm)), std::back_inserter(kerb));
                const Road& road = _roads[arm->RoadIndex];
                const std::vector<Arm>& arms = _junctions[arm->IsForward ? road.To : road.From].Arms;
                const size_t arrival = std::ranges::find(arms, arm->RoadIndex, &Arm::RoadIndex) - arms.begin();
                arm = &arms[(arrival + arms.size() - 1) % arms.size()];
                // The corner is stored from the new arm to the arriving one, hence the reversal.
                // Its two end points are left out, as the edges of the arms already contribute
                // them.
                kerb.insert(kerb.end(), arm->Corner.rbegin() + 1, arm->Corner.rend() - 1);
            }
            if (!kerb.empty())
                _kerbs.push_back(std::move(kerb));
        }
}

// Measures against the open parts, so a point inside a junction snaps to the end of a nearby road.
// If no road qualifies, the default RoadPoint comes back, which names road 0.
RoadPoint StreetNetwork::Nearest(const Vector2& point, bool avenuesOnly) const
{
    RoadPoint best;
    float nearest = Infinity;
    for (size_t i = 0; i < _roads.size(); i++)
    {
        const Polyline& open = _roads[i].Open;
        const float along = open.Project(point), distance = Distance(open.At(along), point);
        if (distance < nearest && (_roads[i].Owner->IsAvenue || !avenuesOnly))
        {
            nearest = distance;
            best = {i, along, SignOrOne(Dot(point - open.At(along), RightOf(open.DirectionAt(along))))};
        }
    }
    return best;
}
}
