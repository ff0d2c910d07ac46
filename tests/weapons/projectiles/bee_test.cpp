/*
 * Flies bee bullets through a stepped physics world and checks their course, what they do on
 * contact and when they vanish. A bee is spawned on the shared projectile stage, steered towards
 * the stage's middle until IsMove turns false, and then left to gravity. What a contact does
 * depends on the tag of the object and on whether its collider is solid or a trigger. The stage
 * records sounds, spawned effects, impulses and lost health, which the tests read after stepping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/physics/physics_world.hpp"
#include "projectile_stage.hpp"
#include "support/param_names.hpp"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class BeeTest : public projectile_test::ProjectileStage {
  protected:
    // The middle has to be placed before this call in each test, since the bee takes its course
    // from it.
    BeeBullet& Launch(Vector3 at) {
        BeeBullet& bee = Spawn<BeeBullet>(BulletType::Bee, at);
        bee.SetInfo(kDamage, {0, 0, 0});
        return bee;
    }
    // Steps until the bee stops being steered; false when it never does.
    bool StepsUntilItStops(BeeBullet& bee, int maxSteps = 120) {
        // The answer comes from RunUntil, which gives up after maxSteps, so a bee that meets
        // nothing that counts yields false instead of looping forever.
        return RunUntil([&] { return !bee.IsMove; }, maxSteps, kStep);
    }
};

// The direction is the unit vector from the launch point (0, 2, 0) to the middle: for Aslant, (3,
// 0, 4) has length 5 and gives (0.6, 0, 0.8).
struct CourseCase {
    const char* name;
    Vector3 middle;
    Vector3 direction, orthogonal;
};

void PrintTo(const CourseCase& c, std::ostream* os) {
    *os << c.name;
}

class BeeCourse : public BeeTest, public testing::WithParamInterface<CourseCase> {};

// From (0, 2, 0): every step from its start on, the body's velocity is the wobble across the course
// plus the course.
TEST_P(BeeCourse, EveryStepItFliesAtTheMiddleWithASineWobbleAcrossItsCourse) {
    const CourseCase& c = GetParam();
    middle->SetPosition(c.middle);
    // Clears earlier sounds, so the buzz must be the only one the launch plays.
    sounds.clear();
    const double start = Now();
    BeeBullet& bee = Launch({0, 2, 0});
    EXPECT_TRUE(bee.IsMove);
    EXPECT_EQ(bee.damage, kDamage);
    EXPECT_EQ(Played(), std::vector<std::string>{"OngChich"}) << "it buzzes as it sets off";
    // The first step is left unchecked, so two steps have passed when the loop makes its first
    // comparison; the time therefore comes from the clock and not from i.
    Steps(1);  // its start
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        const float t = static_cast<float>(World().Clock().fixedTime - start);
        // For Aslant the z speed is 0.8 of kBeeSpeed plus 0.6 of the current wobble, so the wobble
        // alters the forward speed as well as the height.
        ExpectNear(bee.rigid->Velocity(),
                   c.orthogonal * kBeeAmplitude * std::sin(t * kBeeFrequency) + c.direction * kBeeSpeed,
                   ("step " + std::to_string(i)).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Courses, BeeCourse,
                         testing::Values(
                             // Straight ahead: it bobs up and down.
                             CourseCase{"Ahead", {0, 2, 4}, {0, 0, 1}, {0, 1, 0}},
                             // The wobble axis is (0, direction.z, direction.x).
                             CourseCase{"Aslant", {3, 2, 4}, {0.6f, 0, 0.8f}, {0, 0.8f, 0.6f}}),
                         testing_support::ByName());

// The two flags are separate because the floor stops a bee without a sting, while in this table a
// sting always comes with a stop.
struct ContactCase {
    const char* name;
    const char* tag;
    bool stops, stings;
};

void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

class BeeContact : public BeeTest, public testing::WithParamInterface<ContactCase> {};

// Straight at a tagged plate at z = 1.5 on its way to the middle.
TEST_P(BeeContact, TheBossesBodyIsStungTheFloorOnlyStopsItAndNothingElseCounts) {
    const ContactCase& c = GetParam();
    middle->SetPosition({0, 2, 4});
    Tagged(c.tag, {0, 2, 1.5f}, {2, 2, 0.2f});
    BeeBullet& bee = Launch({0, 2, 0});
    // Without the wobble the bee flies level along z and meets the plate at its centre height.
    bee.amplitude = 0;
    // The reference turns empty once the bee is removed, so it is tested before the bee is touched
    // again below.
    const engine::Ref<BeeBullet> ref(bee);
    EXPECT_EQ(StepsUntilItStops(bee), c.stops);
    // Read before the extra steps, because a stopped bee begins to fall and would no longer be
    // where it hit.
    const Vector3 stoppedAt = bee.GetTransform().Position();
    Steps(2);
    ASSERT_TRUE(ref) << "a bee is never removed by what it touches";
    EXPECT_EQ(bee.rigid->UseGravity(), c.stops) << "it falls once it has touched";
    EXPECT_EQ(bee.animator->Enabled(), !c.stops) << "its wings stop";
    EXPECT_EQ(HpLost(), c.stings ? kDamage : 0);
    EXPECT_EQ(ImpulsesOn("Boss").size(), c.stings ? 1u : 0u);
    if (c.stings)
        ExpectNear(ImpulsesOn("Boss")[0].v, {0.2f * kForceBee, kForceBee, 0}, "pushed with forceBee");
    EXPECT_EQ(boss->stringedParent->Owner().ActiveSelf(), c.stings);
    EXPECT_EQ(boss->stringedHand->Owner().ActiveSelf(), c.stings);
    const auto hits = SpawnsOf("BeeHit");
    // An ASSERT, because the lines below index the first hit.
    ASSERT_EQ(hits.size(), c.stops ? 1u : 0u);
    // The effect of a sting sits at the centre of the part that was hit, z = 1.5, while the floor
    // case uses the bee's own position, short of the plate.
    if (c.stings) ExpectNear(hits[0].pos, {0, 2, 1.5f}, "at the part it stung");
    if (c.stops && !c.stings) ExpectNear(hits[0].pos, stoppedAt, "where the bee met the floor", 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Tags, BeeContact,
                         testing::Values(ContactCase{"BossRagdoll", "BossRagdoll", true, true},
                                         ContactCase{"Ground", "Ground", true, false},
                                         ContactCase{"Untagged", "Untagged", false, false}),
                         testing_support::ByName());

// A floor-tagged wall stops it short of the boss; it drops onto a part of the boss below, which it
// stings then.
TEST_F(BeeTest, OneThatMeetsTheFloorFirstStingsTheBossItFallsOnto) {
    middle->SetPosition({0, 2, 4});
    Tagged("Ground", {0, 2, 1.5f}, {2, 2, 0.2f});
    // The top of this part is at y = 0 and it spans z from 0.25 to 1.75, so it lies under the spot
    // where the wall at z = 1.5 stops the bee.
    Tagged("BossRagdoll", {0, -0.5f, 1}, {2, 1, 1.5f});
    BeeBullet& bee = Launch({0, 2, 0});
    bee.amplitude = 0;
    ASSERT_TRUE(StepsUntilItStops(bee));
    EXPECT_EQ(HpLost(), 0);
    // The wall alone already gives one hit effect but costs no health; the sting below brings the
    // second.
    EXPECT_EQ(SpawnsOf("BeeHit").size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return HpLost() > 0; }, 120, kStep)) << "it never stung on the way down";
    EXPECT_EQ(HpLost(), kDamage);
    EXPECT_LT(bee.GetTransform().Position().y, 0.5f) << "stung where it landed";
    EXPECT_EQ(SpawnsOf("BeeHit").size(), 2u);
    // The bee now rests on the boss, and two more steps of contact must not push a second time.
    Steps(2);
    EXPECT_EQ(ImpulsesOn("Boss").size(), 1u) << "pushed by the sting alone";
}

// Its own trigger contact is the plain projectile's: a trigger volume of the boss blows it up.
TEST_F(BeeTest, ATriggerVolumeOfTheBossTakesItAsThePlainProjectileWould) {
    middle->SetPosition({0, 2, 4});
    Tagged("BossRagdoll", {0, 2, 1.5f}, {2, 2, 0.2f}).GetComponent<engine::Collider>()->SetTrigger(true);
    BeeBullet& bee = Launch({0, 2, 0});
    bee.amplitude = 0;
    const engine::Ref<BeeBullet> ref(bee);
    ASSERT_TRUE(RunUntil([&] { return !ref; }, 60, kStep));
    EXPECT_EQ(HpLost(), kDamage);
    ASSERT_EQ(SpawnsOf("RocketExplosion").size(), 1u);
    // The explosion is placed 2.3 back in z from the centre of the volume, at z = -0.8, which is
    // behind the bee's own launch point.
    ExpectNear(SpawnsOf("RocketExplosion")[0].pos, {0, 2, 1.5f - 2.3f}, "explosion");
}

TEST_F(BeeTest, OneLyingOnTheBossIsGoneFiveSecondsAfterItStarts) {
    // The middle is straight below the launch point, so the bee heads down onto the part, whose
    // top is at y = 0. The course has no x or z, so the wobble axis is zero and the amplitude can
    // stay as it is.
    middle->SetPosition({0, 0, 0});
    Tagged("BossRagdoll", {0, -0.5f, 0}, {3, 1, 3});
    BeeBullet& bee = Launch({0, 0.5f, 0});
    const engine::Ref<BeeBullet> ref(bee);
    Steps(1);
    // Still there after 4.9 s and gone by 5.1 s, which brackets the five seconds; having stung the
    // boss does not remove it sooner.
    StepSeconds(4.9f);
    EXPECT_TRUE(ref);
    EXPECT_GT(HpLost(), 0);
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

}  // namespace
