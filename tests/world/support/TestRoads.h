/*
 * Builds a small road graph for tests: the constructor turns plan points into road waypoints, Join
 * links two of them by index, Chain joins a run and the subscript hands one back. Points holds
 * plain pointers to what Graph added, so Graph must be kept while they are used.
 */
#pragma once

#include "world/navigation/graph/RoadGraph.h"

namespace Autoryn::Testing
{
/// A level road graph with straight links.
struct TestRoads
{
    /// The points are x and z, and become waypoints 0, 1, and so on.
    explicit TestRoads(const std::vector<Vector2>& points)
    {
        for (const Vector2& point : points)
        {
            Points.push_back(&Graph->AddWaypoint(FromXZ(point)));
            Points.back()->SetLayoutType(World::LayoutType::Road);
        }
    }

    World::WaypointLink& Join(int from, int to, bool twoWay = true)
    {
        const Vector3 a = Points[from]->Position(), b = Points[to]->Position();
        if (twoWay)
            Graph->AddExistingLink(*Points[from], *Points[to], {}, {});
        if (twoWay)
            Graph->AddExistingLink(*Points[to], *Points[from], Lerp(b, a, 1.0f / 3.0f), Lerp(b, a, 2.0f / 3.0f));
        // The control points divide the straight line in thirds: between x 0 and 30 this link gets
        // 10 and 20, the reverse one 20 and 10.
        World::WaypointLink& link =
            Graph->AddExistingLink(*Points[from], *Points[to], Lerp(a, b, 1.0f / 3.0f), Lerp(a, b, 2.0f / 3.0f));
        link.DirectLinkLength = Distance(a, b);
        // Read back from the link itself; a one-way link has no inverse length.
        link.InverseLinkLength = link.TwoWayLink ? link.DirectLinkLength : 0.0f;
        return link;
    }

    TestRoads& Chain(const std::vector<int>& numbers, bool twoWay = true)
    {
        // An empty or single-number list joins nothing; 0, 1, 2 joins 0 to 1, then 1 to 2.
        for (size_t i = 1; i < numbers.size(); ++i)
            Join(numbers[i - 1], numbers[i], twoWay);
        return *this;
    }

    World::Waypoint& operator[](int number) const { return *Points[number]; }

    Ref<World::RoadGraph> Graph = MakeRef<World::RoadGraph>();
    std::vector<World::Waypoint*> Points;
};

inline std::vector<int> NumbersOf(const std::vector<const World::Waypoint*>& waypoints)
{
    std::vector<int> numbers;
    for (const World::Waypoint* waypoint : waypoints)
        numbers.push_back(waypoint->Num());
    return numbers;
}
}
