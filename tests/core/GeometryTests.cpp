/*
 * Small cases with results that can be worked out by hand pin down how the geometry and
 * interpolation helpers treat edges, limits and degenerate input. BlockCorners supplies the 1 by 2
 * by 3 block that the analyzer tests share, one as it stands and one turned.
 */
#include "core/Interpolate.h"
#include "core/geometry/Bezier.h"
#include "core/geometry/Circle2g.h"
#include "core/geometry/GeometryAnalyzer.h"
#include "core/geometry/Math3d.h"
#include "core/geometry/MeshAnalyzer.h"
#include "core/geometry/Rect2g.h"

#include <gtest/gtest.h>

namespace Autoryn::Core
{
namespace
{
// The bits of i choose x, y and z in that order, so i = 5 gives (1, 0, 3). The tests below pick
// corners by index and rely on this order.
std::vector<Vector3> BlockCorners()
{
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1, (i >> 1 & 1) * 2, (i >> 2) * 3);
    return corners;
}

TEST(PrimitivesTest, EdgesOfRectanglesAndCircles)
{
    Rect2g rect(0, 0, 2, 2);
    EXPECT_TRUE(rect.Contains(Vector2g(0, 0)));
    // The high edge is outside: x = 2 is not within 0 to 2, and a neighbour that starts there does
    // not overlap.
    EXPECT_FALSE(rect.Contains(Vector2g(2, 1)));
    EXPECT_FALSE(rect.Overlaps({2, 0, 1, 1}));
    EXPECT_TRUE(rect.Overlaps({3, 0, -2, 1}, true));
    // The high edge stays at x = 2, so the width grows from 2 to 3.
    rect.SetMinX(-1);
    EXPECT_EQ(rect.ToString(), "(x:-1.00, y:0.00, width:3.00, height:2.00)");

    const Rect2g inverse(0, 0, -1, 1);
    EXPECT_FALSE(inverse.Contains({-0.5f, 0.5f, 9}, false));
    EXPECT_TRUE(inverse.Contains({0, 0.5f, 9}, true));
    EXPECT_FALSE(inverse.Contains({-1, 0.5f, 9}, true));

    // Height is ignored, and a distance equal to the radius is still inside.
    EXPECT_TRUE((Circle2g{0, 0, 2}.Contains({2, 100, 0})));
    EXPECT_FALSE((Circle2g{0, 0, 2}.Contains({2, 0, 0.01f})));
    EXPECT_EQ(Vector3g(1.26f, 0, -3.04f).ToCoordinateString(), "1.3_0.0_-3.0");
}

TEST(BezierTest, HeightFollowsTheControlPoints)
{
    // Height runs between the inner points alone: 2 at the start, 3 halfway to 4. A plain cubic
    // would give 4.5 there.
    const Vector3 p0(0, 9, 0), p1(1, 2, 0), p2(2, 4, 0), p3(3, 9, 0);
    EXPECT_EQ(Bezier::GetPoint(p0, p1, p2, p3, -1), Vector3(0, 2, 0));
    EXPECT_EQ(Bezier::GetPoint(p0, p1, p2, p3, 0.5f), Vector3(1.5f, 3, 0));
    EXPECT_NEAR(Bezier::GetLength({1, 0, 0}, {1, 0, 0.5523f}, {0.5523f, 0, 1}, {0, 0, 1}), Pi / 2, 1e-3f);
}

TEST(Math3dTest, LinesAndSegments)
{
    using namespace Math3d;
    // The offset has the opposite sign to the height, so -3 along the up axis is the plane y = 3.
    EXPECT_EQ(LinePlaneIntersection({1, 5, 2}, Axis::Down, Plane(Axis::Up, -3.0f)), Vector3(1, 3, 2));
    EXPECT_FALSE(LinePlaneIntersection({1, 5, 2}, Axis::Right, Plane()));
    EXPECT_EQ(ProjectPointOnLineSegment({0, 0, 0}, {4, 0, 0}, {1, 0, 7}), Vector3(1, 0, 0));
    EXPECT_EQ(ProjectPointOnLineSegment({0, 0, 0}, {4, 0, 0}, {9, 0, 7}), Vector3(4, 0, 0));
    EXPECT_EQ(ProjectPointOnLineSegment({1, 1, 1}, {1, 1, 1}, {9, 0, 7}), Vector3(1, 1, 1));
    EXPECT_TRUE(AreLineSegmentsCrossing({0, 0, 0}, {2, 0, 2}, {0, 0, 2}, {2, 0, 0}));
    // The lines meet at x = 2, but the first segment ends at 1.
    EXPECT_FALSE(AreLineSegmentsCrossing({0, 0, 0}, {1, 0, 0}, {2, 0, -1}, {2, 0, 1}));
    EXPECT_FALSE(AreLineSegmentsCrossing({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}));
    EXPECT_FLOAT_EQ(CounterClockwiseAngle({0, 1}, {1, 0}), 1.5f * Pi);
}

TEST(Math3dTest, ConvexHull)
{
    // The inner point and the one in the middle of an edge must both be dropped.
    auto hull = Math3d::ConvexHullXZ({{0, 0, 0}, {1, 0, 1}, {0.5f, 0, 0.5f}, {1, 0, 0}, {0.5f, 0, 0}, {0, 0, 1}});
    EXPECT_EQ(hull, (std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}));
    EXPECT_TRUE(Math3d::IsInsideConvexHullXZ({1, 0, 0.5f}, hull));
    EXPECT_FALSE(Math3d::IsInsideConvexHullXZ({2, 0, 0.5f}, hull));
    // Either winding must work.
    std::ranges::reverse(hull);
    EXPECT_TRUE(Math3d::IsInsideConvexHullXZ({0.5f, 0, 0.5f}, hull));
}

TEST(AnalyzerTest, RecognisesABox)
{
    std::vector<Vector3> vertices = BlockCorners();
    vertices.push_back(vertices[3]);
    const GeometryFindResult box = GeometryAnalyzer::FindMeshBox(vertices, 0.01f);
    EXPECT_TRUE(box.Found);
    EXPECT_EQ(box.Neighboring, (std::vector<Vector3>{{0, 0, 3}, {0, 2, 0}, {1, 0, 0}}));
    vertices[7].y += 0.5f;
    EXPECT_FALSE(GeometryAnalyzer::FindMeshBox(vertices, 0.01f).Found);
}

TEST(AnalyzerTest, MeasuresATurnedBlock)
{
    const auto turned = MeshAnalyzer::RotatePoints(BlockCorners(), FromEuler(20, 35, 50));
    EXPECT_NEAR(MeshAnalyzer::SmallestBoundingBox(turned).BoxVolume(), 6.0f, 0.01f);
    // The four faces cut one corner off the block, with legs 1, 2 and 3: a sixth of 6, whatever
    // the rotation.
    const std::uint32_t corner[] = {0, 2, 1, 0, 1, 4, 0, 4, 2, 1, 2, 4};
    EXPECT_NEAR(MeshAnalyzer::MeshVolume(turned, corner), 1.0f, 1e-4f);
}

TEST(InterpolateTest, TimeStopsAtTheDuration)
{
    EXPECT_EQ(Interpolate::Linear(25, 10, 10, 7), 35);
    // Time is limited only from above: -7 of 7 gives 25 - 10.
    EXPECT_EQ(Interpolate::Linear(25, 10, -7, 7), 15);
    for (const auto& [time, value] : {std::pair(0.25f, 0.125f), {0.75f, 0.875f}, {2, 1}})
        EXPECT_EQ(Interpolate::EaseInOutQuad(0, 1, time, 1), value);
}
}
}
