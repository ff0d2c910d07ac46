/*
 * Follows a rocket from launch to its end: where it aims, how fast it flies, which tags set it
 * off, and when it goes if it meets nothing. Each test places the boss's middle before SetInfo,
 * which takes its aim from there, then steps frames and compares the outcome with recorded spawns,
 * pushes and sounds. A Ref to the rocket turns false when the object is destroyed, and the tests
 * use that to see it go.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "projectile_stage.hpp"
#include "support/param_names.hpp"

namespace {

using engine::Vector3;

// The tolerance applies to each axis on its own, so a failure shows which axis is off.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class RocketTest : public projectile_test::ProjectileStage {};

TEST_F(RocketTest, SetInfoAimsAtTheBossesMiddleNotItsRootAndItFliesThereAtBulletSpeed) {
    middle->SetPosition({0, 3, 5});
    const Vector3 start{0, 1, -5};
    RocketBullet& rocket = Spawn<RocketBullet>(BulletType::Rocket, start);
    rocket.SetInfo(kDamage, {0, 0, 0});
    EXPECT_EQ(rocket.damage, kDamage);
    EXPECT_FLOAT_EQ(rocket.speed, kBulletSpeed);
    // Where its line crosses the middle's depth: within the scatter of the middle, far from the root
    // at x = 10.
    const Vector3 aim = start + rocket.moveDir * ((5 - start.z) / rocket.moveDir.z);
    // Scaling moveDir by 10 / moveDir.z puts the point at z = 5 exactly, so only x and y can
    // differ from the middle here.
    EXPECT_LE(glm::length(aim - Vector3(0, 3, 5)), 0.2f + 1e-4f);
    Steps(3);
    // Three steps of 1/60 s at 12 units a second come to 0.6 times moveDir.
    ExpectNear(rocket.GetTransform().Position(), start + rocket.moveDir * kBulletSpeed * (3 * kStep),
               "3 frames on");
}

struct ContactCase {
    const char* name;
    const char* tag;
    bool hits;
};

void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

class RocketContact : public RocketTest, public testing::WithParamInterface<ContactCase> {};

// A rocket at (0, 2, 0) on its way to the middle at (0, 2, 4) meets a tagged plate at z = 1.
TEST_P(RocketContact, OnlyTheBossesBodyBlowsItUpAndEverythingHappensInThatContact) {
    const ContactCase& c = GetParam();
    middle->SetPosition({0, 2, 4});
    Tagged(c.tag, {0, 2, 1}, {1, 1, 0.2f});
    RocketBullet& rocket = Spawn<RocketBullet>(BulletType::Rocket, {0, 2, 0});
    rocket.SetInfo(kDamage, {0, 0, 0});
    // Once the rocket is destroyed the plain reference must not be used, so its end is watched
    // through this Ref.
    const engine::Ref<RocketBullet> ref(rocket);
    sounds.clear();
    double hitAt = -1;
    // At about 0.2 units a step, 40 steps cover some 8 units, enough for a rocket that ignores the
    // plate at z = 1 to pass right through it. The loop ends in the frame of a hit, which makes
    // hitAt the contact's time.
    for (int i = 0; i < 40 && hitAt < 0; ++i) {
        Steps(1);
        if (!ref) hitAt = Now();
    }
    Steps(2);  // the push comes a frame later
    EXPECT_EQ(hitAt >= 0, c.hits);
    EXPECT_EQ(HpLost(), c.hits ? kDamage : 0);
    const auto explosions = SpawnsOf("RocketExplosion");
    const auto pushes = ImpulsesOn("Boss");
    if (!c.hits) {
        EXPECT_TRUE(explosions.empty());
        EXPECT_TRUE(pushes.empty());
        EXPECT_TRUE(Played().empty());
        return;
    }
    ASSERT_EQ(explosions.size(), 1u);
    ExpectNear(explosions[0].pos, {0, 2, 1 - 2.3f}, "explosion, 2.3 towards the viewer from the plate");
    EXPECT_NEAR(explosions[0].t, hitAt, 1e-5) << "exploded as it went";
    ASSERT_EQ(pushes.size(), 1u);
    // With a force of 20 this is (4, 20, 0).
    ExpectNear(pushes[0].v, {0.2f * kForceRocket, kForceRocket, 0}, "pushed with forceRocket");
    EXPECT_EQ(Played(), std::vector<std::string>{"Rocket"});
    EXPECT_NEAR(sounds.at(0)["t"].get<double>(), hitAt, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Tags, RocketContact,
                         testing::Values(ContactCase{"BossRagdoll", "BossRagdoll", true},
                                         ContactCase{"Ground", "Ground", false},
                                         ContactCase{"Untagged", "Untagged", false}),
                         testing_support::ByName());

// Two of the boss's parts entered in the same step: the rocket is gone after the first.
TEST_F(RocketTest, TwoPartsTouchedInOneStepMakeOneHit) {
    middle->SetPosition({0, 2, 4});
    // The plates span x from -0.11 to -0.01 and from 0.01 to 0.11. The gap of 0.02 is far narrower
    // than the capsule, and both faces are at the same depth, so one step enters both.
    Tagged("BossRagdoll", {-0.06f, 2, 1}, {0.1f, 1, 0.2f});
    Tagged("BossRagdoll", {0.06f, 2, 1}, {0.1f, 1, 0.2f});
    RocketBullet& rocket = Spawn<RocketBullet>(BulletType::Rocket, {0, 2, 0});
    rocket.SetInfo(kDamage, {0, 0, 0});
    // This has to follow SetInfo, which sets moveDir itself.
    rocket.moveDir = {0, 0, 1};  // no scatter: straight between the two
    Steps(30);
    EXPECT_EQ(HpLost(), kDamage);
    EXPECT_EQ(SpawnsOf("RocketExplosion").size(), 1u);
}

TEST_F(RocketTest, OneThatMissesIsGoneFiveSecondsAfterItStarts) {
    middle->SetPosition({0, 30, 0});
    RocketBullet& rocket = Spawn<RocketBullet>(BulletType::Rocket, {0, 20, 0});
    rocket.SetInfo(kDamage, {0, 0, 0});
    const engine::Ref<RocketBullet> ref(rocket);
    // This step lets the rocket start. After it come 294 steps (4.9 s) and then 12 more (5.1 s),
    // which bracket the five seconds.
    Steps(1);
    StepSeconds(4.9f);
    EXPECT_TRUE(ref);
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

}  // namespace
