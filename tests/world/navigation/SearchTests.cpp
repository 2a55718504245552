/*
 * Checks shortest-path searches, graph analyses and the player's path finder on small road graphs
 * whose answers can be worked out by hand or by brute force. The first test compares the searches
 * with a plain listing of ways over random graphs; the next two use fixed ones. The remaining
 * tests share a fixture whose finder is set up on a rectangular block, and some hand it another
 * graph through InitHelper first. Fixed seeds keep the random graphs repeatable, and asynchronous
 * answers are counted after the main thread has run until idle.
 */
#include "platform/base/MainThread.h"
#include "platform/base/Random.h"
#include "platform/scene/FrameLoop.h"
#include "world/navigation/search/GraphAnalyses.h"
#include "world/navigation/search/PathFinder.h"
#include "world/support/TestRoads.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
namespace
{
using Testing::NumbersOf;
using Testing::TestRoads;
using Numbers = std::vector<int>;

// A draw that names one waypoint twice is dropped, so there may be fewer joins than asked for, and
// the same pair can come up again. The order of the draws matters: changing it gives other graphs
// for the same seed.
TestRoads RandomRoads(Random& random, int count, int links)
{
    std::vector<Vector2> points(count);
    for (Vector2& point : points)
        point = {random.Range(0.0f, 300.0f), random.Range(0.0f, 300.0f)};
    TestRoads roads(points);
    for (int i = 0; i < links; ++i)
        if (const int from = random.Next(count), to = random.Next(count); from != to)
            roads.Join(from, to, random.Next(2) == 0);
    return roads;
}

/// Every way from the end of `way` that visits no waypoint twice, by cost.
void ListWays(const TestRoads& roads, Numbers way, float cost, float penalty, std::multimap<float, Numbers>& ways)
{
    // The way so far is itself an answer for its last waypoint, so each prefix is recorded before
    // it is extended. As no waypoint repeats, the recursion ends: 8 waypoints give at most 13700
    // ways from one start.
    ways.emplace(cost, way);
    const Waypoint& at = roads[way.back()];
    for (const Waypoint* next : roads.Points)
    {
        if (!roads.Graph->HasLink(&at, next) || std::ranges::count(way, next->Num()))
            continue;
        const Vector3 step = next->Position() - at.Position();
        // Sharp means that the heading changes by more than 135 degrees, where the dot product
        // falls below -0.707. The first step has no heading before it and so costs no penalty.
        const bool isSharp =
            way.size() > 1 &&
            Dot(Normalized(step), Normalized(at.Position() - roads[way[way.size() - 2]].Position())) < -std::sqrt(0.5f);
        Numbers longer = way;
        longer.push_back(next->Num());
        ListWays(roads, longer, cost + Magnitude(step) + (isSharp ? penalty : 0.0f), penalty, ways);
    }
}

/// For each waypoint, the cheapest way that extends the best way to the waypoint before it.
std::map<int, std::pair<float, Numbers>> BestWays(const TestRoads& roads, int from, float penalty)
{
    std::multimap<float, Numbers> ways;
    ListWays(roads, {from}, 0.0f, penalty, ways);
    std::map<int, std::pair<float, Numbers>> best;
    // The multimap yields the ways by rising cost, so a waypoint's best way is settled before the
    // longer ways that extend it come up.
    for (const auto& [cost, way] : ways)
    {
        const Numbers before(way.begin(), way.end() - 1);
        // A way counts only if all but its last step is the best way to the waypoint before. With
        // a penalty this can pass over a cheaper total: a dearer approach that avoids a sharp turn
        // is not followed up. try_emplace keeps the first, cheapest entry.
        if (before.empty() || (best.contains(before.back()) && best[before.back()].second == before))
            best.try_emplace(way.back(), cost, way);
    }
    return best;
}

TEST(ShortestPaths, AgreeWithAnExhaustiveSearch)
{
    Random random(13);
    int penalised = 0;
    for (int round = 0; round < 60; ++round)
    {
        const TestRoads roads = RandomRoads(random, 8, 14);
        WaypointHelper helper(roads.Graph), floyd(roads.Graph);
        floyd.Floyd();
        for (const Waypoint* from : roads.Points)
        {
            auto best = BestWays(roads, from->Num(), 1000.0f), plain = BestWays(roads, from->Num(), 0.0f);
            for (const Waypoint* to : roads.Points)
            {
                // For a waypoint out of reach the expected answer is an infinite distance and a
                // way that holds just the destination.
                const auto [cost, way] = best.try_emplace(to->Num(), Infinity, Numbers{to->Num()}).first->second;
                ASSERT_EQ(NumbersOf(helper.GetShortestPath(*from, *to)), way);
                ASSERT_FLOAT_EQ(helper.GetDistance(*from, *to), cost);
                if (cost == Infinity)
                    continue;
                // Floyd's ways are held against the listing without a penalty, the other helper's
                // against the one with 1000 for each sharp turn.
                ASSERT_EQ(NumbersOf(floyd.GetShortestPath(*from, *to)), plain[to->Num()].second);
                penalised += way != plain[to->Num()].second;
            }
        }
    }
    // Guards the test itself: were the penalty to change hardly any way, the comparison would say
    // little about sharp turns.
    EXPECT_GT(penalised, 50);
}

TEST(ShortestPaths, OtherSearchesKnowOneWayLinksAndSharpTurns)
{
    TestRoads roads({{0, 0}, {0, 40}, {9, 0}});
    roads.Chain({0, 1, 2}, false);
    WaypointHelper queued(roads.Graph);
    queued.ShortestPathFasterAlgorithm(0);
    // 40 m up and 41 m back down make 81, and the near reversal at waypoint 1 adds 1000.
    EXPECT_EQ(queued.GetDistance(roads[0], roads[2]), 1081.0f);
    EXPECT_EQ(queued.GetDistance(roads[2], roads[0]), Infinity);
    // With the flag set, the one-way links can be followed backwards and the sharp turn costs
    // nothing.
    EXPECT_EQ(WaypointHelper(roads.Graph, true).GetDistance(roads[2], roads[0]), 81.0f);
}

TEST(GraphAnalyses, FindDeadEndsIslandsAndNeighbouringLanes)
{
    TestRoads roads({{0, 0}, {20, 0}, {0, 20}, {40, 0}, {60, 0}, {61, 1}, {90, 1}});
    roads.Chain({0, 1, 2, 0}, false).Chain({1, 3}, false).Chain({3, 4}).Chain({5, 6});
    EXPECT_EQ(NumbersOf(WaypointArticulationPointFinder(roads.Graph).GetArticulationPoint()), (Numbers{1, 3, 4}));
    // The link from 1 to 3 is one-way, so 3 and 4 cannot get back to the ring and form a group of
    // their own.
    EXPECT_EQ(WaypointStronglyConnectedComponentFinder(*roads.Graph).GetStronglyConnectedComponents(),
              (std::vector<Numbers>{{0, 1, 2}, {3, 4}, {5, 6}}));

    WaypointUndirectedExtendedGraphHelper hops(roads.Graph, WaypointXZTree::BuildFromWaypoints(roads.Graph->GetWaypoints()));
    // The way has three steps but a distance of 2: waypoints 5 and 4 share no link and lie just
    // 1.4 m apart.
    EXPECT_EQ(hops.GetDistance(roads[6], roads[3]), 2);
    EXPECT_EQ(NumbersOf(hops.GetShortestPath(roads[6], roads[3])), (Numbers{6, 5, 4, 3}));
}

/// A block of 100 by 60 m, with a waypoint in the middle of each long side.
struct Finding : testing::Test
{
    Finding()
    {
        Roads.Chain({0, 1, 2, 3, 4, 5, 0});
        Finder->InitHelper(Roads.Graph);
    }

    // The car stands 10 m up the link from 0 to 1. Call this for a finish that has a route, as the
    // result is dereferenced at once.
    Numbers WayTo(const Vector3& finish, bool toKerb = false)
    {
        return NumbersOf(Finder->FindPathFromPlayer({2, 0, 10}, finish, {}, toKerb)->Waypoints);
    }

    TestRoads Roads{{{0, 0}, {0, 50}, {0, 100}, {60, 100}, {60, 50}, {60, 0}}};
    Handle<PathFinder> Finder = SceneObject::Create("Navigation")->AddComponent<PathFinder>();
};

TEST_F(Finding, ARouteRunsFromLinkToLink)
{
    const Route route = *Finder->FindPathFromPlayer({2, 0, 10}, {30, 0, 104}, {});
    EXPECT_EQ(route.Points(),
              (std::vector<Vector3>{{2, 0, 10}, {0, 0, 10}, {0, 0, 50}, {0, 0, 100}, {30, 0, 100}, {30, 0, 104}}));
    EXPECT_EQ(route.ToLinkList().size(), 3u);
    // 2 m to the road, 40 + 50 + 30 m along it and 4 m off it again.
    EXPECT_FLOAT_EQ(Finder->GetPlayerDistance({2, 0, 10}, Vector3(30, 0, 104)), 126.0f);

    // Start and finish on one link leave no waypoint between them.
    EXPECT_EQ(WayTo({1, 0, 40}), Numbers{});
    EXPECT_EQ(WayTo({61, 0, 20}), (Numbers{0, 5})); // Turning round is shorter
    // The finish lies level with z = 98, and its projection moves the last 2 m on to the waypoint.
    EXPECT_EQ(Finder->FindPathBetweenParkings({2, 0, 10}, {1, 0, 98})->FinishProjection.Position(), Roads[2].Position());
}

TEST_F(Finding, AWayNeverTurnsStraightBackAtTheWaypointJustAhead)
{
    // The goal is behind the car, 20 m short of the waypoint that it drives towards: once there, the way back would cost
    // nothing more than a new row's first step.
    TestRoads roads({{0, 0}, {0, 20}, {0, 120}, {60, 120}, {60, 0}});
    roads.Chain({0, 1, 2, 3, 4, 0});
    Finder->InitHelper(roads.Graph);
    const Route route = *Finder->FindPathFromPlayer({2, 0, 5}, {30, 0, -1}, {});
    EXPECT_EQ(NumbersOf(route.Waypoints), Numbers{0}) << "it turns round where it stands";
    // Previous names the waypoint behind the first one, so one waypoint still yields two links: 1
    // to 0, then 0 towards the goal.
    EXPECT_EQ(route.Previous[0], &roads[1]);
    ASSERT_EQ(route.ToLinkList().size(), 2u);
    EXPECT_EQ(route.ToLinkList().front()->Second, &roads[0]);

    // Ahead, it keeps on round the block rather than turn in the road.
    EXPECT_EQ(NumbersOf(Finder->FindPathFromPlayer({2, 0, 15}, {58, 0, 110}, {})->Waypoints), (Numbers{1, 2, 3}));
}

TEST_F(Finding, AGoalAtTheKerbIsReachedOnItsOwnSideOfTheRoad)
{
    Finder->KerbSideDistance = 3.0f;
    Finder->FarSideWeight = 500.0f;
    // The goals lie 4 m off the road along the top of the block, north and south of it. Heading east, north is on the left.
    EXPECT_EQ(WayTo({30, 0, 96}, true), (Numbers{1, 2})) << "on the right when it comes the short way";
    EXPECT_EQ(WayTo({30, 0, 104}, true), (Numbers{0, 5, 4, 3})) << "round the block, not across the oncoming lane";
    const auto previous = Finder->FindPathFromPlayer({2, 0, 10}, {30, 0, 104}, {}, true)->Previous;
    // The two entries are the outer ends of the way: 1 behind waypoint 0, and 2 beyond waypoint 3,
    // towards which the last link runs.
    EXPECT_EQ(NumbersOf({previous.begin(), previous.end()}), (Numbers{1, 2}));
    EXPECT_EQ(NumbersOf(Finder->FindPathBetweenParkings({2, 0, 10}, {30, 0, 104}, true)->Waypoints), (Numbers{0, 5, 4, 3}));

    // A goal that is no place at the kerb, as a bag on the pavement or a mission's target, keeps the shortest way; so do a
    // place on the road itself and a road whose far side lies too far round.
    EXPECT_EQ(WayTo({30, 0, 104}), (Numbers{1, 2}));
    EXPECT_EQ(NumbersOf(Finder->FindPathBetweenParkings({2, 0, 10}, {30, 0, 104})->Waypoints), (Numbers{1, 2}));
    // 1 m off the road is within KerbSideDistance, so the side does not count.
    EXPECT_EQ(WayTo({30, 0, 101}, true), (Numbers{1, 2}));
    Finder->FarSideWeight = 100.0f;
    EXPECT_EQ(WayTo({30, 0, 104}, true), (Numbers{1, 2}));
}

TEST_F(Finding, ThePlayerFacesAlongTheLinkAndDoesNotJumpAcrossTown)
{
    EXPECT_EQ(Finder->GetPlayerDistance({}, Roads[2]), Infinity);
    EXPECT_EQ(Finder->GetNearestWaypoints({2, 0, 10}, Axis::Back).To, &Roads[0]);
    EXPECT_EQ(Finder->GetNearestWaypoints({2, 0, 10}, Axis::Forward).To, &Roads[1]);

    // The finder remembers the location between calls, so the order of the checks below matters.
    const auto linkAt = [&](const Vector3& position, bool ignoreLastPosition = false) {
        Finder->UpdateLocation(position, {}, ignoreLastPosition);
        return Finder->CurrentPlayerLink()->ToString();
    };
    EXPECT_EQ(linkAt({2, 0, 10}), "n0 <-> n1");
    // The link between 3 and 4 is 5 m away and this one 55 m, yet the player is kept near the last
    // link until told to ignore it.
    EXPECT_EQ(linkAt({55, 0, 70}), "n1 <-> n2");
    EXPECT_EQ(linkAt({55, 0, 70}, true), "n3 <-> n4");
    EXPECT_EQ(linkAt({1, 0, 10}), "n0 <-> n1");
}

TEST_F(Finding, APlaceFarFromEveryLinkBelongsToTheCourtyard)
{
    TestRoads roads({{0, 0}, {0, 50}, {20, 0}});
    roads.Chain({1, 0, 2})[2].SetLayoutType(LayoutType::Courtyart);
    Finder->InitHelper(roads.Graph);
    // The road is 25 m away and the courtyard's waypoint 30.4 m, yet the waypoint wins and Middle
    // is its own position.
    const FindResult place = Finder->GetNearestWaypoints({25, 0, 30});
    EXPECT_EQ(place.To, &roads[2]);
    EXPECT_EQ(place.Middle, roads[2].Position());
    EXPECT_EQ(Finder->GetNearestWaypoints({7, 0, 30}).Middle, Vector3(0, 0, 30));
    EXPECT_EQ(Finder->GetNearestWaypoints({-11, 0, 45}).Middle, Vector3(0, 0, 45))
        << "beside the road, with the yard's waypoint far off";
}

TEST_F(Finding, WeightsChangeOneDirectionAndCanBeUndone)
{
    const Vector3 finish(30, 0, 104);
    EXPECT_EQ(WayTo(finish), (Numbers{1, 2}));
    Finder->SetWeight(1, 2, 900.0f);
    EXPECT_EQ(WayTo(finish), (Numbers{0, 5, 4, 3})) << "not the way worked out before the change";
    Finder->SetWeight(1, 2, 60.0f);
    EXPECT_EQ(WayTo(finish), (Numbers{1, 2}));
    // Undoes one step: the weight goes back to 900, not to the link's length.
    Finder->RevertLastModification();
    EXPECT_EQ(WayTo(finish), (Numbers{0, 5, 4, 3}));
    Finder->SetWeight(1, 3, 1.0f);
    Finder->ResetAllModifications();
    EXPECT_EQ(WayTo(finish), (Numbers{1, 2}));

    EXPECT_ANY_THROW(Finder->SetWeight(1, 6, 1.0f));
    EXPECT_ANY_THROW(Finder->SetWeight(1, 2, -80.0f));
    // The two refused changes leave nothing behind to revert.
    EXPECT_FALSE(Finder->CanRevertLastModification());
}

TEST_F(Finding, CopesWithVeryManyLinksAndWithNone)
{
    Random random(5);
    const TestRoads dense = RandomRoads(random, 20, 900);
    Finder->InitHelper(dense.Graph);
    const WaypointLink& link = *dense.Graph->Links().back();
    // Compares places rather than links, since another link may cross at the same point.
    EXPECT_LT(Distance(Finder->GetNearestWaypoints(link.GetPointOnLink(0.5f)).Middle, link.GetPointOnLink(0.5f)), 0.01f);

    Finder->InitHelper(MakeRef<RoadGraph>());
    EXPECT_FALSE(Finder->FindPathFromPlayer({}, {9, 0, 9}, {}));
    EXPECT_EQ(Finder->GetPlayerDistance({}, Vector3(9, 0, 9)), Infinity);
}

TEST_F(Finding, SearchesOutliveWeightChangesAndTheLocation)
{
    Random random(7);
    Finder->InitHelper(RandomRoads(random, 150, 400).Graph);
    int answers = 0;
    const auto search = [&] {
        for (int i = 0; i < 20; ++i)
        {
            // The weights and the location change after each search is asked for and before the
            // answers are collected. Empty routes do not raise the count.
            Finder->FindPathFromPlayerAsync({10, 0, 10}, {280, 0, 14.0f * i}, {}, false,
                                            [&](const std::optional<Route>& route) { answers += !!route; });
            Finder->UpdateLocation({10, 0, 10}, {}, false);
            Finder->SetWeight(i, i + 1, 5.0f);
        }
    };
    search();
    MainThread::RunUntilIdle();
    EXPECT_EQ(answers, 20);

    Finder->GetObject().Destroy();
    // The searches start at the end of the frame, after Destroy was called; the count must stay at
    // 20, so none of them may deliver a route.
    const Connection lastMoment = FrameLoop::Instance().Hook(FramePhase::EndOfFrame, search);
    FrameLoop::Instance().RunFrame(0.02f);
    MainThread::RunUntilIdle();
    EXPECT_EQ(answers, 20);
}
}
}
