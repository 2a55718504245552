/*
 * These tests check number conversions, smoothing, rotations, ray hits, curves and colours against
 * values that can be worked out by hand. Many of the inputs are the awkward ones, such as NaN, a
 * step of no time, opposite directions or a vector of no length, where a plain formula would break
 * down.
 */
#include "platform/base/Color.h"
#include "platform/base/Curve.h"
#include "platform/base/Geometry.h"

#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_LT(Distance(actual, expected), 1e-3f) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST(Math, ConversionsAreDefinedForEveryInput)
{
    // NaN becomes 0 and values out of range stop at the nearest limit. ToInt cuts towards zero,
    // while RoundToInt takes a half to the even neighbour.
    EXPECT_EQ(ToInt(std::nan("")), 0);
    EXPECT_EQ(ToInt(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(ToInt64(-1e30), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ToInt(-2.9), -2);
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(3.5), 4);
}

TEST(Math, DampingTakesTheShortWayAndNeverOvershoots)
{
    float angle = 350.0f;
    float velocity = 0.0f;
    // A step of no time must leave the angle as it is and not divide by zero.
    EXPECT_EQ(SmoothDampAngle(angle, 10.0f, velocity, 0.3f, 0.0f), 350.0f);
    for (int step = 0; step < 200; ++step)
    {
        // The short way from 350 to 10 leads up through 360, so the angle climbs to 370 without
        // wrapping.
        angle = SmoothDampAngle(angle, 10.0f, velocity, 0.3f, 0.02f);
        ASSERT_TRUE(angle > 350.0f && angle <= 370.0f);
    }
    EXPECT_NEAR(angle, 370.0f, 0.01f);
}

TEST(Math, RotationsAreLeftHandedAndReadBack)
{
    ExpectNear(FromEuler(0, 90, 0) * Axis::Forward, Axis::Right);
    ExpectNear(FromEuler(90, 0, 0) * Axis::Forward, Axis::Down);
    // The turns apply about z, then x, then y: right goes to up, up to forward, and forward back
    // to right.
    ExpectNear(FromEuler(90, 90, 90) * Axis::Right, Axis::Right);
    ExpectNear(ToEuler(FromEuler(-20, -45, 10)), {340, 315, 10});
    // At a pitch of 90 yaw and roll turn about the same axis, so reading back gives it all to yaw.
    ExpectNear(ToEuler(FromEuler(90, 30, 0)), {90, 30, 0});
    ExpectNear(ToEuler(LookRotation({1, -1, 0})), {45, 90, 0});
    ExpectNear(LookRotation(Axis::Up) * Axis::Forward, Axis::Up);
    // Opposite directions have no single axis to turn about, so one has to be chosen.
    ExpectNear(FromToRotation(Axis::Right, Axis::Left) * Axis::Right, Axis::Left);
    ExpectNear(Normalized(Vector3()), {});
}

TEST(Math, RaysMeetBoxesAndPlanes)
{
    const Bounds box({0, 0, 5}, {2, 2, 2});
    // The box reaches from z = 4 to 6 and one unit to each side, so a ray starting at x = 2 passes
    // it by.
    EXPECT_EQ(box.Raycast({{}, Axis::Forward}), 4.0f);
    EXPECT_FALSE(box.Raycast({{2, 0, 0}, Axis::Forward}));
    EXPECT_FALSE(box.Raycast({{}, Axis::Back}));
    EXPECT_EQ(Plane(Axis::Up, Vector3(0, 1, 0)).Raycast({{0, 4, 0}, Axis::Down}), 3.0f);
    ExpectNear(Bounds({}, {4, 2, 2}).Transformed(Compose({}, FromEuler(0, 90, 0))).Size(), {2, 2, 4});
}

TEST(Math, CurvesAndColoursEvaluate)
{
    // The line climbs 5 per unit, so half a unit past the first key gives 10 + 2.5.
    EXPECT_FLOAT_EQ(Curve::Linear(1, 10, 3, 20).Evaluate(1.5f), 12.5f);
    EXPECT_FLOAT_EQ(Curve::EaseInOut(0, 0, 1, 1).Evaluate(7.0f), 1.0f);
    EXPECT_EQ(Color::Parse("#f80")->ToHex(), "FF8800FF");
    EXPECT_FALSE(Color::Parse("#12345g"));
}
}
}
