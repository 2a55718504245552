/*
 * Plans a car's path from a start pose to one of several goals, driving forwards and in reverse
 * within a turning radius. PlanManoeuvre makes a new Search for each call, and Run grows a tree of
 * short arcs, lowest estimate first, in which a node knows its parent. From each node it expands,
 * it also tries complete sweeps from Connect to the goals and keeps the cheapest free one with its
 * node. Sample walks back from that node to the start and turns steps and sweep into closely
 * spaced poses.
 */
#include "../tools/playtest/ManoeuvrePlanner.h"

#include <deque>
#include <numbers>
#include <queue>
#include <unordered_set>

namespace Autoryn::Playtest
{
namespace
{
constexpr float Turn = 2.0f * std::numbers::pi_v<float>;
constexpr float SearchStep = 0.75f; // Metres
constexpr float SampleStep = 0.25f;
constexpr float ReverseCost = 1.5f;
constexpr float GearChangeCost = 5.0f;
constexpr size_t MaxExpansions = 25'000;
constexpr size_t ExpansionsToImprove = 1'500;

struct Segment
{
    float Distance; // Negative in reverse
    float Curvature;
};

using Segments = std::vector<Segment>;

float CostOf(const Segment& segment, float lastDistance)
{
    const float length = std::abs(segment.Distance);
    return length * (segment.Distance < 0.0f ? ReverseCost : 1.0f) +
           (segment.Distance * lastDistance < 0.0f ? GearChangeCost : 0.0f);
}

/// The shortest way of an arc, a straight line and an arc, all in one direction.
Segments Connect(Pose from, Pose to, float radius, float direction)
{
    // Driving in reverse is solved as driving forwards in a car that faces the other way. The
    // signs put back into the segments keep the turn, as a negative distance times a negative
    // curvature changes the heading just the same.
    if (direction < 0.0f)
    {
        from.Heading += Turn / 2.0f;
        to.Heading += Turn / 2.0f;
    }
    // Wraps a turn into one circle, but takes up to 0.02 radians below zero as no turn. Otherwise
    // a rounding error of -0.01 would become an almost full circle of 6.27 radians.
    const auto arc = [&](float angle) { return radius * std::max(0.0f, angle - Turn * std::floor((angle + 0.02f) / Turn)); };

    Segments best;
    float bestLength = std::numeric_limits<float>::infinity();
    for (const float first : {1.0f, -1.0f})
        for (const float second : {1.0f, -1.0f})
        {
            const Vector2 between =
                to.Position + to.Right() * (second * radius) - from.Position - from.Right() * (first * radius);
            const float across = (first - second) * radius;
            // The straight touches both circles. Two turns the same way make across 0, so it is as
            // long as the centres are apart. Opposite turns need centres at least two radii apart:
            // with a radius of 5 and centres 8 apart, 64 - 100 is negative and the pair is
            // skipped.
            const float squared = glm::dot(between, between) - across * across;
            if (squared < 0.0f)
                continue;
            const float straight = std::sqrt(squared);
            const float heading = std::atan2(between.x, between.y) + std::atan2(across, straight);
            const float in = arc(first * (heading - from.Heading));
            const float out = arc(second * (to.Heading - heading));
            if (in + straight + out < bestLength)
            {
                bestLength = in + straight + out;
                best = {{in * direction, first * direction / radius},
                        {straight * direction, 0.0f},
                        {out * direction, second * direction / radius}};
            }
        }
    return best;
}

/// Searches over short arcs, and tries from each to reach a goal in one sweep.
class Search
{
public:
    Search(const CarShape& car, const std::vector<ManoeuvreGoal>& goals, float clearance,
           const std::function<bool(Vector2)>& isBlocked)
        : _car(car), _goals(goals), _clearance(clearance), _isBlocked(isBlocked)
    {
    }

    std::vector<PathStep> Run(const Pose& start)
    {
        _start = start;
        Add({start, {}, 0.0f, -1});
        for (size_t expansions = 0, limit = MaxExpansions; !_open.empty() && expansions < limit;)
        {
            const int index = _open.top().second;
            _open.pop();
            const Node node = _nodes[static_cast<size_t>(index)];
            // A cell can be queued several times before it is expanded. The entry with the lowest
            // estimate closes it, and the others are dropped without counting as expansions.
            if (!_closed.insert(KeyOf(node)).second)
                continue;
            ++expansions;
            // The search goes on after a finish, as a cheaper one may follow, but min keeps later
            // finishes from extending it: one at expansion 200 sets the limit to 1700, and a
            // better one at 900 leaves it there.
            if (TryToFinish(node, index))
                limit = std::min(limit, expansions + ExpansionsToImprove);
            for (const float direction : {1.0f, -1.0f})
                for (const float steer : {0.0f, 1.0f, -1.0f})
                {
                    const Segment step{SearchStep * direction, steer / _car.TurningRadius};
                    const float cost =
                        node.Cost + CostOf(step, node.Step.Distance) + (step.Curvature != node.Step.Curvature ? 0.3f : 0.0f);
                    if (cost < _bestCost && IsFree(node.At, {step}))
                        Add({node.At.Moved(step.Distance, step.Curvature), step, cost, index});
                }
        }
        return Sample();
    }

private:
    struct Node
    {
        Pose At;
        Segment Step;
        float Cost;
        int Parent;
    };

    // Poses share a key when they round to the same 0.4 m square, the same 0.1 radians and the
    // same gear. The mask keeps a negative cell within its 16 bits, so that it does not spill into
    // the other fields.
    static uint64_t KeyOf(const Node& node)
    {
        const auto cell = [](float value) { return static_cast<uint64_t>(std::lround(value)) & 0xffff; };
        return cell(node.At.Position.x * 2.5f) | cell(node.At.Position.y * 2.5f) << 16 |
               cell(WrapAngle(node.At.Heading) * 10.0f) << 32 | static_cast<uint64_t>(node.Step.Distance < 0.0f) << 48;
    }

    void Add(const Node& node)
    {
        float nearest = std::numeric_limits<float>::infinity();
        for (const ManoeuvreGoal& goal : _goals)
            nearest = std::min(nearest, glm::distance(goal.At.Position, node.At.Position));
        // The index must be taken before the push. The weight of 1.3 is more than a metre forwards
        // costs, which draws the search towards the goals, though the first way found may not be
        // the cheapest.
        _open.emplace(node.Cost + nearest * 1.3f, static_cast<int>(_nodes.size()));
        _nodes.push_back(node);
    }

    bool TryToFinish(const Node& node, int index)
    {
        const float before = _bestCost;
        for (const ManoeuvreGoal& goal : _goals)
            for (const float direction : {1.0f, -1.0f})
                // A straight run at the end lets the driver line up.
                for (const float run : {3.0f, 1.0f, 0.0f})
                {
                    Segments sweep = Connect(node.At, goal.At.Moved(-run * direction), _car.TurningRadius, direction);
                    if (sweep.empty() || (direction < 0.0f && !goal.MayArriveInReverse))
                        continue;
                    sweep.push_back({run * direction, 0.0f});
                    // Runs shorter than 3 m are charged 3 per missing metre, so 1 m adds 6 and no
                    // run adds 9. A gear change can only come from the node's last step, as the
                    // sweep keeps one direction.
                    float cost =
                        node.Cost + (3.0f - run) * 3.0f + (node.Step.Distance * direction < 0.0f ? GearChangeCost : 0.0f);
                    for (const Segment& segment : sweep)
                        cost += CostOf(segment, 0.0f);
                    if (cost < _bestCost && IsFree(node.At, sweep))
                        std::tie(_bestCost, _bestNode, _bestSweep) = std::tuple(cost, index, sweep);
                }
        return _bestCost < before;
    }

    bool IsFree(Pose pose, const Segments& segments) const
    {
        for (const Segment& segment : segments)
        {
            // Poses are at most 0.375 m apart, so a step of 0.75 m is checked at its end and its
            // middle. A segment of length 0 skips the loop, and nothing is divided by 0.
            const float steps = std::ceil(std::abs(segment.Distance) / (SearchStep / 2.0f));
            for (float step = steps; step > 0.0f; --step)
                if (!IsFree(pose.Moved(segment.Distance * step / steps, segment.Curvature)))
                    return false;
            pose = pose.Moved(segment.Distance, segment.Curvature);
        }
        return true;
    }

    // The margin grows with the distance from the start. There it is -0.3 m, which makes the
    // outline smaller than the car; a clearance of 0.5 is reached in full 3.2 m away.
    bool IsFree(const Pose& pose) const
    {
        // A car that stands close to something must be able to leave.
        const float margin = std::min(_clearance, glm::distance(pose.Position, _start.Position) * 0.25f - 0.3f);
        const Vector2 forward = pose.Forward();
        const Vector2 right = pose.Right();
        const float front = _car.Front + margin;
        const float rear = -_car.Rear - margin;
        const float side = _car.HalfWidth + margin;
        const auto edgeIsFree = [&](Vector2 from, Vector2 to, int points) {
            for (int i = 0; i <= points; ++i)
            {
                const Vector2 at = glm::mix(from, to, static_cast<float>(i) / static_cast<float>(points));
                if (_isBlocked(pose.Position + right * at.x + forward * at.y))
                    return false;
            }
            return true;
        };
        return edgeIsFree({-side, front}, {side, front}, 7) && edgeIsFree({-side, rear}, {side, rear}, 7) &&
               edgeIsFree({-side, rear}, {-side, front}, 12) && edgeIsFree({side, rear}, {side, front}, 12);
    }

    std::vector<PathStep> Sample() const
    {
        // Without a finish the sweep is empty and the node is -1, so the path comes out empty.
        // Node 0 is the start, which has no step, so the walk stops before it.
        Segments segments = _bestSweep;
        for (int index = _bestNode; index > 0; index = _nodes[static_cast<size_t>(index)].Parent)
            segments.insert(segments.begin(), _nodes[static_cast<size_t>(index)].Step);

        std::vector<PathStep> path;
        Pose pose = _start;
        for (const Segment& segment : segments)
        {
            const float steps = std::ceil(std::abs(segment.Distance) / SampleStep);
            for (float step = 1.0f; step <= steps; ++step)
                path.push_back({pose.Moved(segment.Distance * step / steps, segment.Curvature), segment.Curvature,
                                segment.Distance < 0.0f ? -1.0f : 1.0f});
            pose = pose.Moved(segment.Distance, segment.Curvature);
        }
        return path;
    }

    const CarShape& _car;
    const std::vector<ManoeuvreGoal>& _goals;
    float _clearance;
    const std::function<bool(Vector2)>& _isBlocked;

    Pose _start;
    // Deques, since a search can grow to a hundred thousand nodes, and a vector would hold twice that while it moves.
    std::deque<Node> _nodes;
    std::priority_queue<std::pair<float, int>, std::deque<std::pair<float, int>>, std::greater<>> _open;
    std::unordered_set<uint64_t> _closed;
    float _bestCost = std::numeric_limits<float>::infinity();
    int _bestNode = -1;
    Segments _bestSweep;
};
}

Pose Pose::Moved(float distance, float curvature) const
{
    // The arc divides by the curvature, so a straight line needs its own case. From heading 0 with
    // curvature 0.2, a quarter turn of 7.85 m ends 5 m ahead and 5 m to the right.
    if (curvature == 0.0f)
        return {Position + Forward() * distance, Heading};
    const Pose turned{{}, Heading + distance * curvature};
    return {Position + (Right() - turned.Right()) / curvature, turned.Heading};
}

float WrapAngle(float radians)
{
    return std::remainder(radians, Turn);
}

std::vector<PathStep> PlanManoeuvre(const CarShape& car, const Pose& start, const std::vector<ManoeuvreGoal>& goals,
                                    float clearance, const std::function<bool(Vector2)>& isBlocked)
{
    return Search(car, goals, clearance, isBlocked).Run(start);
}
}
