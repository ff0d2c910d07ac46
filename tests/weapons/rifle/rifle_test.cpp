/*
 * Drives the rifle frame by frame to check the timing of held fire, what a shot does on a hit and
 * on a miss, and how tracers age and disappear. A shot is counted by its "NongSung" flash, and the
 * finger counts as held only while OnAttack keeps being called. The tracer tests skip firing: they
 * build entries with Trail and put them straight into m_ActiveTrails, so the remaining times are
 * exact. Every test runs a frame before it fires or adds a tracer.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "support/param_names.hpp"
#include "weapon_stage.hpp"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class RifleTest : public weapon_test::WeaponStage {
  protected:
    // Until the rifle's first shot, the finger updating every frame.
    void HoldUntilShots(size_t count) {
        // The condition has a side effect: each check also calls OnAttack, which is what keeps the
        // finger down. It gives up after 200 frames, and the assertion then fails.
        ASSERT_TRUE(RunUntil(
            [&] {
                ak->OnAttack();
                return SpawnsOf("NongSung").size() >= count;
            },
            200, kFrame));
    }

    // A tracer as the rifle draws one.
    Ak::ActiveTrail Trail(Vector3 from, Vector3 to, float remaining) {
        engine::SceneObject& o = World().Instantiate(ak->PrefabRayTrail->Owner());
        o.SetActive(true);
        auto* line = o.GetComponent<engine::LineRenderer>();
        const std::array<Vector3, 2> points{from, to};
        line->SetPositions(points);
        // The direction is normalised, so `from` and `to` must differ; a zero length would give no
        // usable direction.
        return {line, glm::normalize(to - from), remaining};
    }
};

TEST_F(RifleTest, HeldItFiresAfterTheLeadInThenEveryFireRateAndStopsOnFingerUp) {
    Frames(1);
    const double start = Now();
    for (int i = 0; i < 64; ++i) {
        ak->OnAttack();
        Frames(1);
    }
    const double end = Now();
    const std::vector<weapon_test::Spawned> shots = SpawnsOf("NongSung");
    // At least two shots are needed for there to be an interval to measure.
    ASSERT_GE(shots.size(), 2u);
    // A wait is over in the first frame at or after its end.
    EXPECT_GE(shots[0].t - start, 0.2 - 1e-6);
    EXPECT_LT(shots[0].t - start, 0.2 + kFrame);
    // Each gap is measured from the shot before, not from the start, because every wait can end up
    // to a frame late and those delays add up over the run.
    for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GE(shots[i].t - shots[i - 1].t, 0.1 - 1e-6) << "shot " << i;
        EXPECT_LT(shots[i].t - shots[i - 1].t, 0.1 + kFrame) << "shot " << i;
    }
    // Without this, a rifle that stopped after two shots would still pass the checks on the gaps.
    EXPECT_LT(end - shots.back().t, 0.1 + kFrame) << "it went on firing";
    // Every shot damages, hit or not (nothing stands in front of this rifle).
    EXPECT_EQ(HpLost(), static_cast<int>(shots.size()) * kDamage);

    // The rifle sound: once, as the lead-in ends, on a source left looping.
    std::vector<double> akSounds;
    for (const auto& s : sounds)
        if (s["clip"] == "Ak") akSounds.push_back(s["t"]);
    ASSERT_EQ(akSounds.size(), 1u);
    // The same time as the first flash, so sound and shot belong to one frame.
    EXPECT_DOUBLE_EQ(akSounds[0], shots[0].t);
    EXPECT_TRUE(soundController->soundSource->Loop());

    ak->SetFingerUp();
    // Half a second is five firing intervals, so a rifle that ignored the finger going up would
    // add flashes.
    Seconds(0.5f);
    EXPECT_EQ(SpawnsOf("NongSung").size(), shots.size());
}

TEST_F(RifleTest, AMissFlashesAndDamagesButDrawsNoTracerShowsNoHitAndPushesNothing) {
    Frames(1);
    HoldUntilShots(1);
    // These frames pass without OnAttack, giving a late push or effect time to show up before the
    // checks for nothing.
    Frames(3);
    EXPECT_EQ(SpawnsOf("NongSung").size(), 1u);
    EXPECT_EQ(HpLost(), kDamage);
    EXPECT_TRUE(SpawnsOf("PrefabRayTrail").empty());
    EXPECT_TRUE(ak->m_ActiveTrails.empty());
    EXPECT_TRUE(SpawnsOf("Hit").empty());
    EXPECT_TRUE(impulses.empty());
}

struct HitCase {
    const char* name;
    Vector3 rifle;
    Vector3 target;  // a unit box's centre
    Vector3 hit;     // where the shot meets its face
    // 2.5 nearer the viewer than the hit: a hit at z = 3 sparks at 0.5, and one at z = 0 sparks at
    // -2.5.
    Vector3 sparks;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class RifleHit : public RifleTest, public testing::WithParamInterface<HitCase> {};

TEST_P(RifleHit, DrawsATracerToTheHitShowsSparksTowardsTheViewerAndPushesTheBoss) {
    const HitCase& c = GetParam();
    ak->GetTransform().SetPosition(c.rifle);
    Target(c.target);
    Frames(1);
    HoldUntilShots(1);
    const Vector3 muzzle = ak->posFire->Position();

    const std::vector<weapon_test::Spawned> sparks = SpawnsOf("Hit");
    ASSERT_EQ(sparks.size(), 1u);
    ExpectNear(sparks[0].pos, c.sparks, "hit effect");
    EXPECT_EQ(World().FindByName("Hit")->GetTransform().Parent(), nullptr);

    // The flash stands at the muzzle as a child of the rifle, at its own size whatever the
    // template's.
    engine::Transform* flash = ak->GetTransform().Find("NongSung");
    ASSERT_NE(flash, nullptr);
    ExpectNear(flash->Position(), muzzle, "flash");
    EXPECT_EQ(flash->LocalScale(), Vector3(1));

    // Drawn after this frame's pass: not aged yet.
    ASSERT_EQ(SpawnsOf("PrefabRayTrail").size(), 1u);
    ASSERT_EQ(ak->m_ActiveTrails.size(), 1u);
    const Ak::ActiveTrail& trail = ak->m_ActiveTrails[0];
    EXPECT_TRUE(trail.renderer->Owner().ActiveSelf());
    ExpectNear(trail.renderer->GetPosition(0), muzzle, "tracer start");
    ExpectNear(trail.renderer->GetPosition(1), c.hit, "tracer end");
    ExpectNear(trail.direction, glm::normalize(c.hit - muzzle), "tracer direction");
    EXPECT_FLOAT_EQ(trail.remainingTime, 0.02f);
    EXPECT_EQ(HpLost(), kDamage);

    // The push lands as the shot's frame ends, in the left wall's direction.
    ASSERT_EQ(impulses.size(), 1u);
    EXPECT_EQ(impulses[0].body, "Boss");
    ExpectNear(impulses[0].v, {0.2f * kForceAk, kForceAk, 0}, "push");
}

// In both cases the rifle and the box share x and y, so the shot runs straight along z and meets
// the face half a unit before the box's centre: 3.5 - 0.5 = 3.
INSTANTIATE_TEST_SUITE_P(
    Shots, RifleHit,
    testing::Values(HitCase{"AtOneTwoThree", {1, 2, -2}, {1, 2, 3.5f}, {1, 2, 3}, {1, 2, 0.5f}},
                    HitCase{"FromFurtherBack", {-2, 1, -5}, {-2, 1, 0.5f}, {-2, 1, 0}, {-2, 1, -2.5f}}),
    testing_support::ByName());

TEST_F(RifleTest, ATracerKeepsWhatIsLeftOfItsTimeSlidesAlongItsShotAndGoesOnTheNextPass) {
    Frames(1);
    // The ends form a 3-4-5 triangle, so the direction is (0.6, 0, 0.8). A life of 0.02 s outlasts
    // one frame of 0.016 s by 0.004 s and runs out in the second.
    ak->m_ActiveTrails.push_back(Trail({0, 0, 0}, {3, 0, 4}, 0.02f));
    // Held apart from the list, so it can still be asked about the line after the entry has been
    // removed.
    const engine::Ref<engine::LineRenderer> line = ak->m_ActiveTrails[0].renderer;

    World().Frame(0.016f);
    ASSERT_EQ(ak->m_ActiveTrails.size(), 1u);
    EXPECT_NEAR(ak->m_ActiveTrails[0].remainingTime, 0.004f, 1e-6f);
    // 50 units a second for 0.016 s: 0.8 along (0.6, 0, 0.8).
    ExpectNear(line->GetPosition(0), {0.48f, 0, 0.64f}, "start");
    ExpectNear(line->GetPosition(1), {3.48f, 0, 4.64f}, "end");

    World().Frame(0.016f);
    EXPECT_TRUE(ak->m_ActiveTrails.empty());
    EXPECT_FALSE(line) << "its object is destroyed";
}

TEST_F(RifleTest, TracersRunningOutInOnePassAreAllRemovedAndTheRestAgedInOrder) {
    Frames(1);
    // A frame of 0.016 s uses up entries 0, 1 and 3 and leaves 0.034 and 0.014 on entries 2 and 4.
    // Entries 0 and 1 are neighbours, which catches a removal loop that steps past the element
    // sliding into the freed place.
    const std::array<float, 5> remaining{0.01f, 0.01f, 0.05f, 0.005f, 0.03f};
    std::vector<engine::Ref<engine::LineRenderer>> lines;
    for (size_t i = 0; i < remaining.size(); ++i) {
        // The index doubles as the x position, so each surviving line can be recognised by where
        // it is.
        const float x = static_cast<float>(i);
        ak->m_ActiveTrails.push_back(Trail({x, 0, 0}, {x, 0, 10}, remaining[i]));
        lines.push_back(ak->m_ActiveTrails.back().renderer);
    }

    World().Frame(0.016f);
    ASSERT_EQ(ak->m_ActiveTrails.size(), 2u);
    // The survivors must keep their order, so filling a gap with the last entry would not do.
    EXPECT_EQ(ak->m_ActiveTrails[0].renderer, lines[2]);
    EXPECT_EQ(ak->m_ActiveTrails[1].renderer, lines[4]);
    EXPECT_NEAR(ak->m_ActiveTrails[0].remainingTime, 0.034f, 1e-6f);
    EXPECT_NEAR(ak->m_ActiveTrails[1].remainingTime, 0.014f, 1e-6f);
    for (size_t i : {0u, 1u, 3u}) EXPECT_FALSE(lines[i]) << "tracer " << i;
    // 50 units a second for 0.016 s moves each survivor's start 0.8 along z.
    for (size_t i : {2u, 4u})
        ExpectNear(lines[i]->GetPosition(0), {static_cast<float>(i), 0, 0.8f}, "survivor");
}

}  // namespace
