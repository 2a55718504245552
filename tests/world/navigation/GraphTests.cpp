/*
 * Checks the road graph and what is built on it: directed links and their inverses, reading from
 * JSON, turn classes, curve approximation, path sampling, and the ribbon and arrow meshes. Tests
 * that need roads lay out waypoints as {x, z} pairs in a TestRoads, join them by index, and
 * compare the results with numbers that follow from that layout. Expectations within a test build
 * on earlier steps, because the graph, its links and the meshes keep their state, so the order of
 * the lines matters.
 */
#include "platform/serial/Json.h"
#include "support/ExpectedErrors.h"
#include "world/navigation/drawing/WaypointLinkMesh.h"
#include "world/navigation/graph/WaypointPath.h"
#include "world/support/TestRoads.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
namespace
{
using Testing::TestRoads;
using enum LinkNavigationType;

TEST(RoadGraph, AWaypointListsExactlyTheLinksThatLeaveIt)
{
    TestRoads roads({{0, 0}, {0, 10}});
    Waypoint &a = roads[0], &b = roads[1];
    const WaypointLink* link = &roads.Graph->AddExistingLink(a, b, {1, 0, 3}, {1, 0, 7});
    EXPECT_EQ(a.GetDirectedLink(&b), link);
    EXPECT_EQ(b.GetDirectedLink(&a), nullptr);
    // Adding a link that already exists must hand back the same object. The next line shows that
    // it also creates no way back from b to a.
    EXPECT_EQ(&roads.Graph->AddLink(a, b, true), link);
    EXPECT_FALSE(roads.Graph->HasLink(&b, &a));

    roads.Graph->AddExistingLink(b, a, {-1, 0, 7}, {-1, 0, 3}).RecalculateLength();
    const WaypointLink* back = b.GetDirectedLink(&a);
    // Once both directions exist they are one two-way link, so the lookup from b must yield the
    // inverse that the first link owns, compared here by address.
    EXPECT_EQ(back, a.GetDirectedLink(&b)->TwoWayLink ? &link->InverseLink() : nullptr);
    // The link is a cubic Bezier curve. At 0.5 its x is (0 + 3 * -1 + 3 * -1 + 0) / 8 = -0.75, and
    // its z is (10 + 21 + 9 + 0) / 8 = 5.
    EXPECT_LT(Distance(back->GetPointOnLink(0.5f), {-0.75f, 0, 5}), 0.001f);
    EXPECT_NEAR(back->DirectLinkLength, 10.15f, 0.05f);
    EXPECT_EQ(link->ToString(), "n0 <-> n1");
    // b has a single link, at index 0, so index 1 is out of range and gives Infinity instead of
    // failing.
    EXPECT_EQ(b.GetConnectedWaypointDistance(1), Infinity);

    // Naming the link from its far end removes both directions, and the lists of both waypoints
    // must be emptied along with that of the graph.
    roads.Graph->RemoveLink(&b, &a);
    EXPECT_TRUE(a.Links().empty() && b.Links().empty() && roads.Graph->Links().empty());
}

TEST(RoadGraph, RefusesLinksThatCannotBeDriven)
{
    // The argument completes the link object after "First": 0, so it must be a bare list of JSON
    // members without the closing brace.
    const auto read = [](const std::string& link) {
        return RoadGraph::Read(
            Json::Parse(R"({"Waypoints": [{}, {"Position": [0, 0, 5]}], "Links": [{"First": 0, )" + link + "}]}"), "roads");
    };
    EXPECT_EQ(read(R"("Second": 1, "DirectLinkLength": 5)")->GetWaypoints()[0]->GetConnectedWaypoint(0)->Position().z, 5.0f);
    // With two waypoints the valid indices are 0 and 1, so the first case points at nothing. The
    // second has no length, and the third claims to be two-way without describing a way back.
    for (const char* link :
         {R"("Second": 2, "DirectLinkLength": 5)", R"("Second": 1)", R"("Second": 1, "DirectLinkLength": 5, "TwoWayLink": true)"})
        EXPECT_ANY_THROW(read(link)) << link;
}

TEST(RoadGraph, DrawsTrafficTypesByWeight)
{
    Waypoint waypoint;
    // No weights have been set yet, so there is nothing to draw from and the result is None.
    EXPECT_EQ(waypoint.GetRandomTrafficType(), VehicleTypeEnum::None);
    waypoint.TrafficTypes = {{3, VehicleTypeEnum::LightCar}, {1, VehicleTypeEnum::HeavyCar}};
    int heavy = 0;
    for (int i = 0; i < 4000; ++i)
        heavy += waypoint.GetRandomTrafficType() == VehicleTypeEnum::HeavyCar;
    // Weight 1 out of 3 + 1 gives a quarter of 4000 draws. The standard deviation is about 27, so
    // a margin of 150 makes a chance failure very unlikely.
    EXPECT_NEAR(heavy, 1000, 150);
}

TEST(Turns, AreClassedByAngle)
{
    // 180 is straight ahead, smaller angles turn right and larger ones left. The limits belong to
    // the turn: 199.9 is still Forward, while 200 is already Left90.
    for (const auto& [angle, type] : std::vector<std::pair<float, LinkNavigationType>>{{180, Forward},
                                                                                       {199.9f, Forward},
                                                                                       {200, Left90},
                                                                                       {160, Right90},
                                                                                       {270, Left180},
                                                                                       {285, Left90},
                                                                                       {59, Backward},
                                                                                       {301, Backward}})
        EXPECT_EQ(WaypointLink::GetLinkNavigationTypeByAngle(angle), type) << angle;
}

TEST(Turns, AreShownOnlyWhereThereIsAChoice)
{
    TestRoads roads({{0, -20}, {0, 0}, {20, 0}, {0, 20}});
    // References to links are held while more roads are joined below, so the graph must not move
    // existing links when it grows.
    const WaypointLink& arrival = roads.Join(0, 1);
    WaypointLink& right = roads.Join(1, 2);
    // The turn is the sole way on from the middle waypoint, so there is nothing to announce until
    // the draw mode forces it.
    EXPECT_EQ(right.GetLinkNavigationType(arrival), None);
    right.DirectNavigationDrawMode = LinkNavigationDrawMode::Always;
    EXPECT_EQ(right.GetLinkNavigationType(arrival), Right90);

    const WaypointLink& straight = roads.Join(1, 3);
    EXPECT_EQ(straight.GetLinkNavigationType(arrival), Forward);
    // A branch into a courtyard does not count as a choice for someone driving straight on, so
    // Forward disappears, though the turn into the courtyard is still announced in Auto mode.
    roads[2].SetLayoutType(LayoutType::Courtyart);
    EXPECT_EQ(straight.GetLinkNavigationType(arrival), None);
    right.DirectNavigationDrawMode = LinkNavigationDrawMode::Auto;
    EXPECT_EQ(right.GetLinkNavigationType(arrival), Right90);
}

TEST(LinkApproximation, FollowsABendAndLeavesAStraightAlone)
{
    TestRoads roads({{0, 0}, {10, 10}});
    WaypointLink& link = roads.Join(0, 1, false);
    EXPECT_EQ(WaypointLinkApproximation(link).Points.size(), 2u);

    // These control points approximate a quarter circle of radius 10 around (10, 0, 0): the
    // handles are 0.5523 * 10 long, and 10 - 5.523 = 4.477. Its length is therefore 5 * Pi, about
    // 15.71.
    link.SetControlPoint(WaypointLink::FirstOutPoint, {0, 0, 5.523f});
    link.SetControlPoint(WaypointLink::SecondInPoint, {4.477f, 0, 10});
    link.RecalculateLength();
    const WaypointLinkApproximation arc(link);
    EXPECT_NEAR(arc.Lengths.back(), 5.0f * Pi, 0.01f);
    // Repeated neighbouring points would form segments of zero length.
    EXPECT_EQ(std::ranges::adjacent_find(arc.Points), arc.Points.end());
    // The last length tried, 16, lies beyond the end of the arc and must still give a point on the
    // circle within the tolerance.
    for (float length = 0.0f; length < 17.0f; ++length)
        EXPECT_NEAR(Distance(arc.GetPointOnLink(length), {10, 0, 0}), 10.0f, 0.02f);
}

TEST(WaypointPath, IsSampledAlongItsLinks)
{
    TestRoads roads({{0, 0}, {0, 4}, {0, 10}});
    // The chain is built from the far end, so the path below runs against the order in which its
    // links were joined.
    roads.Chain({2, 1, 0});
    const std::vector<Vector3> points = WaypointPath({&roads[0], &roads[1], &roads[2]}).ApproximateWithFixedStep(4.0f);
    // Steps of 4 over a length of 10 give 0, 4 and 8, and then the end itself at 10, although the
    // last step is shorter. The third point lies 4 into the second link, so sampling carries on
    // across the waypoint.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(points[2].z, 8.0f, 0.001f);
    EXPECT_EQ(points[3].z, 10.0f);

    const Testing::ExpectedErrors errors;
    // No link joins the first and last waypoints directly, and a path does not search for a way
    // between them.
    EXPECT_ANY_THROW(WaypointPath({&roads[0], &roads[2]}));
}

TEST(LinkMeshes, CarryTheirPlaceInTheRoute)
{
    TestRoads roads({{0, 0}, {0, 20}});
    for (const int end : {0, 1})
        roads[end].SetLayoutType(LayoutType::Courtyart); // Whose arrows lie on their links
    const WaypointLink& link = roads.Join(0, 1);
    WaypointLinkMesh ribbon(link);
    ribbon.FillLength(10.0f, 40.0f);
    // The link is 20 long and starts 10 into a route of 40. Uv carries the distance along the
    // route, 10 at the start, and Uv2 the share of it, (10 + 20) / 40 = 0.75 at the end.
    EXPECT_EQ(ribbon.UpdateMesh()->Uv[1], Vector2(1, 10));
    EXPECT_EQ(ribbon.UpdateMesh()->Uv2[2], Vector2(0, 0.75f));
    EXPECT_EQ(WaypointLinkMesh(link, 5.0f).UpdateMesh()->Positions.back(), Vector3(-0.5f, 0.5f, 5));

    WaypointArrowLinkMesh arrow(link);
    // Captures the arrow by reference and updates the mesh on every call, so it sees the setters
    // called in between.
    const auto widest = [&] {
        return *std::ranges::max_element(arrow.UpdateMesh()->Positions, {}, [](const Vector3& p) { return p.x; });
    };
    EXPECT_EQ(arrow.UpdateMesh()->Positions.size(), 20u);
    EXPECT_EQ(widest(), Vector3(0.375f, 0, 8.5f));
    arrow.SetIgnoreBeginLength(3.0f);
    EXPECT_EQ(widest().z, 9.0f);
    EXPECT_EQ(arrow.UpdateMesh()->Uv.back(), Vector2(1, 1));
    // Skipping more than the link's length of 20 collapses the arrow to zero width.
    arrow.SetIgnoreBeginLength(50.0f);
    EXPECT_EQ(widest().x, 0.0f);
}

TEST(LinkMeshes, AnArrowOnARoadLiesInTheLaneOfItsWayAndOneIntoASiteOnItsLink)
{
    TestRoads roads({{0, 0}, {0, 20}, {20, 20}});
    roads[2].SetLayoutType(LayoutType::Courtyart);
    const auto across = [](const WaypointLink& link) {
        WaypointArrowLinkMesh arrow(link);
        const auto [least, most] = std::ranges::minmax(arrow.UpdateMesh()->Positions, {}, [](const Vector3& p) { return p.x; });
        return std::pair(least.x, most.x);
    };
    // Northwards the right-hand lane is east of the centre line, and southwards west of it.
    const WaypointLink& north = roads.Join(0, 1);
    const auto [northLeast, northMost] = across(north);
    EXPECT_NEAR(northLeast, 1.7f - 0.375f, 1e-4f);
    EXPECT_NEAR(northMost, 1.7f + 0.375f, 1e-4f);
    EXPECT_NEAR(across(north.InverseLink()).second, -1.7f + 0.375f, 1e-4f);

    WaypointArrowLinkMesh intoSite(roads.Join(1, 2));
    // Eastwards the lane would lie near z = 18.3, so staying within 0.4 of 20 shows that the arrow
    // follows the link, with room for its half width of 0.375.
    EXPECT_TRUE(
        std::ranges::all_of(intoSite.UpdateMesh()->Positions, [](const Vector3& p) { return std::abs(p.z - 20.0f) < 0.4f; }));
}

TEST(LinkMeshes, AnArrowOnTheLinkOfItsTargetLeavesItsLaneForTheTarget)
{
    TestRoads roads({{0, 0}, {0, 20}});
    const WaypointLink& north = roads.Join(0, 1);
    // The middle of the arrow's tip, its northernmost point, and of its tail, its southernmost pair.
    const auto ends = [](WaypointArrowLinkMesh& arrow) {
        const std::vector<Vector3>& at = arrow.UpdateMesh()->Positions;
        const auto [south, tip] = std::ranges::minmax(at, {}, [](const Vector3& p) { return p.z; });
        float tail = 0.0f;
        int count = 0;
        // Averaging the tail's vertices cancels the arrow's width and leaves its middle. The
        // southernmost point matches itself, so count is at least 1.
        for (const Vector3& p : at)
            if (std::abs(p.z - south.z) < 1e-3f)
                tail += p.x, ++count;
        return std::pair(tail / static_cast<float>(count), tip.x);
    };
    WaypointArrowLinkMesh arrow(north);
    const auto [laneTail, laneTip] = ends(arrow);
    EXPECT_NEAR(laneTip, 1.7f, 1e-3f);

    // A star on the centre line just beyond the tip: the tip points at it, the tail still starts in the lane.
    arrow.SetTarget(Vector2(9.75f, 0.0f));
    // The target is given as distance along the link and offset from its centre line, so the tip's
    // x moves from 1.7 to 0.
    const auto [tail, tip] = ends(arrow);
    EXPECT_NEAR(tip, 0.0f, 0.05f);
    EXPECT_GT(tail, 1.3f);
    EXPECT_NEAR(laneTail, 1.7f, 1e-3f);

    // One nearer than the arrow's full length ends it there, not past it; once the tail is at it there is nothing to draw.
    // The farthest that the arrow is drawn, where its two sides have not yet met; none when they meet everywhere.
    const auto drawnTo = [](WaypointArrowLinkMesh& arrow) {
        const std::vector<Vector3>& at = arrow.UpdateMesh()->Positions;
        std::optional<float> farthest;
        // Vertices come in pairs, one from either side of the arrow. A pair that coincides has no
        // width and is not counted as drawn.
        for (size_t i = 0; i + 1 < at.size(); i += 2)
            if (Distance(at[i], at[i + 1]) > 1e-4f)
                farthest = std::max(farthest.value_or(-Infinity), at[i].z);
        return farthest;
    };
    arrow.SetTarget(Vector2(6.0f, 0.0f));
    EXPECT_NEAR(drawnTo(arrow).value_or(0.0f), 6.0f, 0.15f);
    arrow.SetIgnoreBeginLength(6.5f);
    EXPECT_FALSE(drawnTo(arrow)) << "passed by its tail";
    // The same arrow is used below, so its tail has to go back to the start first.
    arrow.SetIgnoreBeginLength(0.0f);

    // One far along the link leaves the arrow in its lane, and so does none.
    arrow.SetTarget(Vector2(60.0f, 0.0f));
    EXPECT_NEAR(ends(arrow).second, 1.7f, 1e-3f);
    arrow.SetTarget(std::nullopt);
    EXPECT_NEAR(ends(arrow).second, 1.7f, 1e-3f);
}
}
}
