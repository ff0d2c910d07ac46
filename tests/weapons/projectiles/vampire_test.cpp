#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/physics/physics_world.hpp"
#include "engine/time/random.hpp"
#include "projectile_stage.hpp"
#include "support/param_names.hpp"

namespace {

using engine::Vector3;

class VampireTest : public projectile_test::ProjectileStage {
  protected:
    Vector3 Gravity() { return engine::PhysicsWorld::Of(World()).Gravity(); }
    engine::Animator& Jaws(VampireBullet& teeth) {
        return *teeth.Owner().GetComponentInChildren<engine::Animator>();
    }
};

// From (0, 2, 0) at the middle (0, 2, 4): for a run of seeds, the first step's velocity less
// gravity's share is the throw, a force of 2500 for one step on the teeth's mass; the second step
// adds gravity alone.
TEST_F(VampireTest, ThrownOnceAtTheMiddleAimedBetweenHalfAUnitLowerAndTwoHigher) {
    middle->SetPosition({0, 2, 4});
    float lowest = 10, highest = -10;
    for (int seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::Random::Seed(static_cast<uint64_t>(seed));
        VampireBullet& teeth = Spawn<VampireBullet>(BulletType::VampireBullet, {0, 2, 0});
        sounds.clear();
        teeth.SetInfo(kDamage, {0, 0, 0});
        EXPECT_EQ(Played(), std::vector<std::string>{"CapRang"}) << "the snap as they leave";
        Steps(1);
        const Vector3 first = teeth.rigid->Velocity();
        const Vector3 thrown = first - Gravity() * kStep;
        EXPECT_NEAR(glm::length(thrown), 2500 * kStep / kTeethMass, 1e-3f);
        EXPECT_NEAR(thrown.x, 0, 1e-5f);
        // The aim point's height above the middle, where the throw's line crosses its depth.
        const float h = 4 * thrown.y / thrown.z;
        EXPECT_GE(h, -0.5f - 1e-4f);
        EXPECT_LE(h, 2.0f + 1e-4f);
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
        Steps(1);
        const Vector3 second = teeth.rigid->Velocity() - first;
        EXPECT_NEAR(glm::length(second - Gravity() * kStep), 0, 1e-4f) << "thrown once";
        World().DestroyNow(teeth.Owner());
    }
    EXPECT_LT(lowest, 0.25f) << "the aim spreads over its range";
    EXPECT_GT(highest, 1.25f) << "the aim spreads over its range";
}

struct ContactCase {
    const char* name;
    const char* tag;
    bool stops, bites;
};

void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

class VampireContact : public VampireTest, public testing::WithParamInterface<ContactCase> {};

// Teeth coming straight down without gravity onto a tagged block.
TEST_P(VampireContact, TheBossesBodyIsBittenTheFloorOnlyStopsThemAndNothingElseCounts) {
    const ContactCase& c = GetParam();
    Tagged(c.tag, {0, -0.5f, 0}, {2, 1, 2});
    VampireBullet& teeth = Spawn<VampireBullet>(BulletType::VampireBullet, {0, 1, 0});
    teeth.damage = kDamage;
    teeth.IsMove = true;
    teeth.rigid->SetUseGravity(false);
    teeth.rigid->SetVelocity({0, -4, 0});
    const engine::Ref<VampireBullet> ref(teeth);
    spawns.clear();
    Steps(40);
    ASSERT_TRUE(ref) << "teeth are never removed by what they touch";
    EXPECT_EQ(teeth.IsMove, !c.stops);
    EXPECT_EQ(teeth.rigid->UseGravity(), c.stops) << "they fall once they have touched";
    EXPECT_EQ(HpLost(), c.bites ? kDamage : 0);
    const auto pushes = ImpulsesOn("Boss");
    ASSERT_EQ(pushes.size(), c.bites ? 1u : 0u);
    if (c.bites) {
        EXPECT_EQ(pushes[0].v, Vector3(0.2f * kForceVampire, kForceVampire, 0)) << "forceVampire";
    }
    EXPECT_EQ(Jaws(teeth).Enabled(), !c.bites) << "the jaws on the model stop on a bite only";
    EXPECT_TRUE(spawns.empty()) << "no effect";
}

INSTANTIATE_TEST_SUITE_P(Tags, VampireContact,
                         testing::Values(ContactCase{"BossRagdoll", "BossRagdoll", true, true},
                                         ContactCase{"Ground", "Ground", true, false},
                                         ContactCase{"Untagged", "Untagged", false, false}),
                         testing_support::ByName());

// Dropped onto the boss's body, where they stay and bite each time they touch anew: gone 2.2 s
// after their start all the same.
TEST_F(VampireTest, TeethOnTheBossAreGoneTwoPointTwoSecondsAfterTheirStart) {
    Tagged("BossRagdoll", {0, -0.5f, 0}, {3, 1, 3});
    VampireBullet& teeth = Spawn<VampireBullet>(BulletType::VampireBullet, {0, 1, 0});
    teeth.damage = kDamage;
    const engine::Ref<VampireBullet> ref(teeth);
    Steps(1);  // their start
    StepSeconds(2.1f);
    EXPECT_TRUE(ref);
    EXPECT_GT(HpLost(), 0);
    EXPECT_EQ(HpLost() % kDamage, 0);
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

}  // namespace
