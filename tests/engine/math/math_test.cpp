/*
 * Pins down the conventions of the math helpers: axis directions, the order of Euler rotations,
 * angles in degrees, and the results for zero vectors. Rotations are mostly compared by the angle
 * between them, which leaves room for rounding.
 */
#include "engine/math/math.hpp"

#include <gtest/gtest.h>

namespace m = engine::math;
using engine::Vector3;

namespace {

TEST(MathTest, EulerAnglesFollowTheZxyConventionAndReadBackInRange) {
    // +90 about y turns forward (+z) to the right (+x); +90 about x tilts it down.
    EXPECT_TRUE(m::Approximately(m::Euler({0, 90, 0}) * m::Forward, {1, 0, 0}));
    EXPECT_TRUE(m::Approximately(m::Euler({90, 0, 0}) * m::Forward, {0, -1, 0}));
    EXPECT_TRUE(m::Approximately(m::Euler({0, 0, 90}) * m::Right, {0, 1, 0}));
    // z is applied first, then x, then y.
    const engine::Quaternion composed =
        m::AngleAxis(30, m::Up) * m::AngleAxis(20, m::Right) * m::AngleAxis(10, m::Forward);
    EXPECT_LT(m::Angle(m::Euler({20, 30, 10}), composed), 1e-3f);

    // Angles read back lie from 0 up to but not including 360, so -30 returns as 330, -180 as 180
    // and 360 as 0.
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{10, -180, 0}, {10, 180, 0}}, {{-30, 45, 15}, {330, 45, 15}}, {{0, 360, 0}, {0, 0, 0}},
        {{0, 270, 0}, {0, 270, 0}},    {{45, 0, -90}, {45, 0, 270}},
    };
    for (const Case& c : cases) {
        const Vector3 e = m::EulerAngles(m::Euler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // The same rotation can be written with different angles, for example just under 360 where
        // 0 is listed, so an equal rotation is accepted too.
        EXPECT_TRUE(m::Approximately(e, c.out) || m::Angle(m::Euler(e), m::Euler(c.in)) < 1e-3f)
            << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_LT(m::Angle(m::Euler(e), m::Euler(c.in)), 1e-2f);
    }
}

TEST(MathTest, VectorHelpers) {
    EXPECT_EQ(m::Normalize(Vector3(0)), Vector3(0));
    EXPECT_TRUE(m::Approximately(m::Normalize(Vector3(3, 0, 4)), {0.6f, 0, 0.8f}));
    EXPECT_NEAR(m::Angle(Vector3(1, 0, 0), Vector3(0, 0, -1)), 90.0f, 1e-4f);
    EXPECT_NEAR(m::Angle(Vector3(1, 0, 0), Vector3(-1, 0, 0)), 180.0f, 1e-3f);
    // A zero vector has no direction; the angle is defined as 0 here.
    EXPECT_EQ(m::Angle(Vector3(0), Vector3(1, 0, 0)), 0.0f);
    // The tolerance is on the squared distance.
    EXPECT_TRUE(m::Approximately(Vector3(0), Vector3(0.000009f, 0, 0)));
    // Squared, 0.000009 gives 8.1e-11 and passes, while 0.00002 gives 4e-10 and fails.
    EXPECT_FALSE(m::Approximately(Vector3(0), Vector3(0.00002f, 0, 0)));
}

TEST(MathTest, LookRotationAndRotateTowards) {
    const engine::Quaternion q = m::LookRotation({1, 0, 0});
    EXPECT_TRUE(m::Approximately(q * m::Forward, {1, 0, 0}));
    EXPECT_TRUE(m::Approximately(q * m::Up, {0, 1, 0}));
    // Looking straight up runs parallel to the up axis, so that axis cannot settle the roll; only
    // the forward direction is checked.
    EXPECT_TRUE(m::Approximately(m::LookRotation({0, 1, 0}) * m::Forward, {0, 1, 0}));
    EXPECT_LT(m::Angle(m::LookRotation(Vector3(0)), m::Identity()), 1e-3f);

    const engine::Quaternion to = m::Euler({0, 90, 0});
    const engine::Quaternion step = m::RotateTowards(m::Identity(), to, 30);
    EXPECT_NEAR(m::Angle(m::Identity(), step), 30.0f, 1e-2f);
    // The target is 90 degrees away, so a step of 120 must stop there and not overshoot.
    EXPECT_LT(m::Angle(m::RotateTowards(m::Identity(), to, 120), to), 1e-3f);
}

}  // namespace
