/*
 * Checks the spawner, the timed removal of effects and the life of the plain projectile, each test
 * on a stage of its own. The spawner tests call the pooler directly and compare the object made
 * with what was asked and what its template holds. The effect and projectile tests run fixed
 * frames and then look at a weak handle, which turns false once the object is gone. Hits are read
 * from the boss's lost health and from the spawns that the stage collects out of the trace.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include "support/param_names.hpp"
#include "weapon_stage.hpp"

namespace {

using engine::Vector3;

// The checks are non-fatal, so a wrong vector reports each axis that is off; `what` tells apart
// several calls in one test.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The spawner's effect slot 1 names a turned, enlarged template.
class SpawnerTest : public weapon_test::WeaponStage {
  protected:
    SpawnerTest() {
        World().RegisterTemplate("Flash", [](engine::World& w) -> engine::SceneObject& {
            engine::SceneObject& o = w.CreateObject("Flash");
            // A position no test asks for: a spawn that kept the template's own place would fail
            // the position check.
            o.GetTransform().SetLocalPosition({5, 5, 5});
            o.GetTransform().SetLocalEulerAngles(kTurn);
            o.GetTransform().SetLocalScale(kSize);
            return o;
        });
        // The base stage has already filled this slot with its own flash template; its constructor
        // runs first, so the replacement holds.
        pooler->EffectList[1] = "Flash";
    }
    static constexpr Vector3 kTurn{0, 0, 30};
    static constexpr Vector3 kSize{2, 2, 2};
};

TEST_F(SpawnerTest, AnEffectStandsWhereAskedUnderItsParentWithTheTemplatesOwnTurnAndSize) {
    engine::SceneObject& parentObject = World().CreateObject("parent");
    engine::Transform& parent = parentObject.GetTransform();
    // Moved, turned and halved, so a position taken as local to the parent would land somewhere
    // else than `at`.
    parent.SetPosition({1, 2, 3});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale(Vector3(0.5f));
    for (engine::Transform* under : {&parent, static_cast<engine::Transform*>(nullptr)}) {
        SCOPED_TRACE(under ? "with a parent" : "at the top");
        // Each pass expects exactly one spawn, so the trace of the pass before has to go.
        spawns.clear();
        const Vector3 at{-4, 1.5f, 0.25f};
        engine::SceneObject& effect = pooler->SpawnEffect(EffectType::NongSung, at, under);
        EXPECT_EQ(effect.Name(), "Flash");
        EXPECT_FALSE(effect.IsTemplate());
        EXPECT_EQ(effect.GetTransform().Parent(), under);
        ExpectNear(effect.GetTransform().Position(), at, "position");
        const engine::Quaternion turn = effect.GetTransform().LocalRotation();
        // A quaternion and its negative are the same turn, so the dot product may be 1 or -1; the
        // absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(turn, engine::math::Euler(kTurn))), 1.0f, 1e-5f);
        // Turn and scale are compared as local values: under the half-size parent the effect keeps
        // a local scale of 2 and is not made up for the parent's 0.5.
        ExpectNear(effect.GetTransform().LocalScale(), kSize, "scale");
        // Placed as it is made: the trace sees it there.
        ASSERT_EQ(spawns.size(), 1u);
        ExpectNear(spawns[0].pos, at, "spawn trace");
    }
}

TEST_F(SpawnerTest, AProjectileComesBackAsItsBulletWhereAsked) {
    Bullet* bullet = pooler->SpawnBullet(BulletType::Ak, {0, 1, -3}, nullptr);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->Owner().Name(), "Ak");
    ExpectNear(bullet->GetTransform().Position(), {0, 1, -3}, "position");
}

TEST_F(SpawnerTest, ATypeWithoutATemplateStopsTheStep) {
    EXPECT_THROW(pooler->SpawnEffect(EffectType::NemDua, {0, 0, 0}, nullptr), std::out_of_range);
    EXPECT_THROW(pooler->SpawnBullet(BulletType::Bee, {0, 0, 0}, nullptr), std::out_of_range);
    // A slot that does name something, but nothing registered in the world, has to fail with the
    // same exception.
    pooler->EffectList[6] = "NoSuchTemplate";
    EXPECT_THROW(pooler->SpawnEffect(EffectType::BeeHit, {0, 0, 0}, nullptr), std::out_of_range);
}

struct EffectCase {
    const char* name;
    bool isDestroy;
    float time;
    float aliveAt;  // seconds after the start
    bool alive;
};

void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.name;
}

class EffectTimer : public weapon_test::WeaponStage, public testing::WithParamInterface<EffectCase> {};

TEST_P(EffectTimer, RemovesItsObjectAfterItsTimeOnlyWhenAsked) {
    const EffectCase& c = GetParam();
    engine::SceneObject& o = World().CreateObject("effect");
    auto& effect = o.AddComponent<Effect>();
    // Both fields are set before the first frame runs, so the component already has them at its
    // start.
    effect.isDestroy = c.isDestroy;
    effect.time = c.time;
    const engine::Ref<engine::SceneObject> ref(o);
    Frames(1);  // its start
    // Whole frames of 1/64 s: 0.45 s becomes 29 frames and 0.55 s becomes 35, either side of the
    // 32 frames that make 0.5 s.
    Seconds(c.aliveAt);
    EXPECT_EQ(static_cast<bool>(ref), c.alive);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTimer,
                         testing::Values(EffectCase{"StaysUntilItsTime", true, 0.5f, 0.45f, true},
                                         EffectCase{"GoesAfterItsTime", true, 0.5f, 0.55f, false},
                                         EffectCase{"StaysWhenNotAsked", false, 0.5f, 3.0f, true}),
                         testing_support::ByName());

// --- the plain projectile

class BulletTest : public weapon_test::WeaponStage {
  protected:
    // Handed what its launcher would hand it.
    Bullet& Spawn(Vector3 at) {
        Bullet& bullet = *pooler->SpawnBullet(BulletType::Ak, at, nullptr);
        bullet.reach = Reach();
        return bullet;
    }
};

TEST_F(BulletTest, SetInfoAimsAtTheBossWithinAFifthOfAUnitAndItFliesThereAtBulletSpeed) {
    const Vector3 start{0, 1, -5};
    Bullet& bullet = Spawn(start);
    // The vector handed in is not the expected aim: the checks below want a direction towards the
    // boss at (10, 0, 0).
    bullet.SetInfo(33, {9, 9, 9});
    EXPECT_EQ(bullet.damage, 33);
    // The BulletSpeed of the stage's config.
    EXPECT_FLOAT_EQ(bullet.speed, 30);
    EXPECT_NEAR(glm::length(bullet.moveDir), 1.0f, 1e-5f);
    // The scatter is in x and y only: the aim point lies in the boss's z plane, at most 0.2 off.
    const Vector3 toBoss = Vector3(10, 0, 0) - start;
    // Stretches the direction until it has covered the boss's distance in z, here 5, which gives
    // the point where the flight line crosses z = 0.
    const Vector3 aim = start + bullet.moveDir * (toBoss.z / bullet.moveDir.z);
    EXPECT_LE(glm::length(aim - Vector3(10, 0, 0)), 0.2f + 1e-4f);

    Frames(1);
    ExpectNear(bullet.GetTransform().Position(), start + bullet.moveDir * 30.0f * kFrame, "after a frame");
}

struct ContactCase {
    const char* name;
    const char* tag;
    bool hits;
};

void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

class BulletContact : public BulletTest, public testing::WithParamInterface<ContactCase> {};

TEST_P(BulletContact, OnlyTheBossesBodyBlowsItUp) {
    const ContactCase& c = GetParam();
    // The box reaches from z = 4.8 to 5.8, so the bullet put at z = 5 starts inside it. The layer
    // is the same in each case; only the tag differs.
    engine::SceneObject& part = Target({5, 5, 5.3f}, Vector3(1), Layers::BossRagdoll);
    part.SetTag(c.tag);
    Bullet& bullet = Spawn({5, 5, 5});
    // SetInfo is not called here, so the damage is set by hand.
    bullet.damage = 33;
    const engine::Ref<Bullet> ref(bullet);
    Frames(2);
    EXPECT_EQ(static_cast<bool>(ref), !c.hits);
    EXPECT_EQ(HpLost(), c.hits ? 33 : 0);
    const auto explosions = SpawnsOf("RocketExplosion");
    // Fatal on a wrong count, because the next line reads the first element; it also shows that
    // two frames of contact give one explosion, not two.
    ASSERT_EQ(explosions.size(), c.hits ? 1u : 0u);
    // The explosion is expected two units back in z from where the bullet was put.
    if (c.hits) ExpectNear(explosions[0].pos, {5, 5, 3}, "explosion");
}

INSTANTIATE_TEST_SUITE_P(Tags, BulletContact,
                         testing::Values(ContactCase{"BossRagdoll", "BossRagdoll", true},
                                         ContactCase{"Ground", "Ground", false},
                                         ContactCase{"Untagged", "Untagged", false}),
                         testing_support::ByName());

TEST_F(BulletTest, ItIsGoneFiveSecondsAfterItStarts) {
    const engine::Ref<Bullet> ref(Spawn({0, 20, 0}));
    Frames(1);
    // 4.9 s is 314 frames and the 0.2 s below 13 more, so the two looks fall at 314 and 327
    // frames, around the 320 that make five seconds.
    Seconds(4.9f);
    EXPECT_TRUE(ref);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
}

}  // namespace
