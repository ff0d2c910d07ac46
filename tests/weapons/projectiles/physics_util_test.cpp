#include "weapons/physics_util.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/param_names.hpp"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct ArcCase {
    const char* name;
    Vector3 from, to;
    float heightOff, rangeOff;
    Vector3 velocity;
};

void PrintTo(const ArcCase& c, std::ostream* os) {
    *os << c.name;
}

class LaunchVelocity : public testing::TestWithParam<ArcCase> {};

TEST_P(LaunchVelocity, PeaksAboveTheTargetAndComesDownOnIt) {
    const ArcCase& c = GetParam();
    ExpectNear(PhysicsUtil::GetParabolaInitVelocity(c.from, c.to, -10, c.heightOff, c.rangeOff), c.velocity,
               1e-5f, "launch velocity");
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, LaunchVelocity,
    testing::Values(
        // Apex 5 up: 1 s up and 1 s down, 6 units across in those 2 s.
        ArcCase{"SixAcrossFiveUp", {0, 0, 0}, {6, 0, 0}, 5, 0, {3, 10, 0}},
        ArcCase{"RangeOffThrowsFarther", {0, 0, 0}, {6, 0, 0}, 5, 2, {4, 10, 0}},
        ArcCase{"AcrossTheGroundPlane", {1, 0, 1}, {4, 0, 5}, 5, 0, {1.5f, 10, 2}},
        // The target is the apex: 1 s up, none down.
        ArcCase{"TargetAboveWithNoHeight", {0, 0, 0}, {0, 5, 10}, 0, 0, {0, 10, 10}},
        // The apex is the launch height: thrown flat, 1 s down.
        ArcCase{"TargetBelowWithNoHeight", {0, 5, 0}, {4, 0, 0}, 0, 0, {4, 0, 0}},
        ArcCase{"ApexBelowTheLaunchIsTheLaunchHeight", {0, 5, 0}, {4, 0, 0}, 2, 0, {4, 0, 0}},
        ArcCase{"StraightUp", {0, 0, 0}, {0, 5, 0}, 0, 0, {0, 10, 0}},
        // Both ends at the apex: no time in the air, so no way across.
        ArcCase{"NoTimeInTheAir", {0, 2, 0}, {3, 2, 0}, 0, 0, {0, 0, 0}}),
    testing_support::ByName());

TEST(ParabolaStep, UsesTheVerticalSpeedAfterGravity) {
    ExpectNear(PhysicsUtil::GetParabolaNextPosition({0, 0, 0}, {3, 10, 0}, -10, 0.1f), {0.3f, 0.9f, 0}, 1e-6f,
               "one step of 0.1");
    ExpectNear(PhysicsUtil::GetParabolaNextPosition({1, 2, 3}, {-2, 0, 4}, -10, 0.5f), {0, -0.5f, 5}, 1e-6f,
               "from rest in y");
}

// Stepped as the watermelon steps it: the arc lands on its target, up to the steps' own error.
TEST(ParabolaStep, SmallStepsFromTheLaunchVelocityLandOnTheTarget) {
    const Vector3 from{-1, 1, -3}, to{2, 0.5f, 1};
    const float gravity = -10, dt = 0.001f;
    Vector3 velocity = PhysicsUtil::GetParabolaInitVelocity(from, to, gravity, 3, 0);
    Vector3 p = from;
    float highest = p.y;
    for (int i = 0; i < 10000 && !(velocity.y < 0 && p.y <= to.y); ++i) {
        p = PhysicsUtil::GetParabolaNextPosition(p, velocity, gravity, dt);
        velocity.y += dt * gravity;
        if (p.y > highest) highest = p.y;
    }
    EXPECT_NEAR(highest, to.y + 3, 0.02f);
    ExpectNear(p, to, 0.03f, "where it comes down");
}

}  // namespace
