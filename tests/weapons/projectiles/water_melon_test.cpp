/*
 * Follows a watermelon from the throw to the end of its two halves. The flight is compared with
 * arcs worked out here through PhysicsUtil, the contact with the recorded order of sounds, spawns
 * and pushes, and the aftermath with the times at which the holder and the halves disappear. Time
 * advances through Frames, not Steps, because the expected arc is counted in frames of 0.02 s. The
 * middle must be placed, and the seed set where it matters, before Throw, since that is when the
 * target is chosen.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "projectile_stage.hpp"
#include "support/param_names.hpp"
#include "weapons/physics_util.hpp"

namespace {

using engine::Vector3;

// Frames of 0.02 s here, as the watermelon's own numbers have them.
constexpr float kMelonFrame = 0.02f;
constexpr float kGravity = -10;

class WaterMelonTest : public projectile_test::ProjectileStage {
  protected:
    void Frames(int n) { RunFrames(n, kMelonFrame); }

    // Place `middle` before calling this, as SetInfo takes the target from it.
    WaterMelonBullet& Throw(Vector3 from) {
        WaterMelonBullet& melon = Spawn<WaterMelonBullet>(BulletType::WaterMelon, from);
        melon.SetInfo(kDamage, {0, 0, 0});
        return melon;
    }
};

// The arc as the watermelon must fly it: from `from` at the target `to`, one step of 0.11
// arc-seconds (a frame of 0.02 s, 5.5 times faster) per frame.
std::vector<Vector3> Arc(Vector3 from, Vector3 to, float hight, int frames) {
    Vector3 velocity = PhysicsUtil::GetParabolaInitVelocity(from, to, kGravity, hight, 0);
    const float t = kMelonFrame * 5.5f;
    std::vector<Vector3> out;
    Vector3 p = from;
    for (int i = 0; i < frames; ++i) {
        // The position moves with the velocity from before this frame's gravity. Swapping these
        // two lines would bring gravity in a frame early and shift the whole arc.
        p = PhysicsUtil::GetParabolaNextPosition(p, velocity, kGravity, t);
        velocity.y += t * kGravity;
        out.push_back(p);
    }
    return out;
}

// Compares point by point up to the length of `flown`, so `arc` must be at least as long. An empty
// flight would follow any arc.
bool Follows(const std::vector<Vector3>& flown, const std::vector<Vector3>& arc) {
    for (size_t i = 0; i < flown.size(); ++i)
        if (glm::length(flown[i] - arc[i]) > 1e-4f) return false;
    return true;
}

// For a run of seeds: the flight is, frame by frame, the arc at the middle raised by -2, -1, 0 or
// 1 units, peaking `hight` above it; over the run each of the four comes up.
TEST_F(WaterMelonTest, ItFliesTheArcAtAPointNearTheMiddleFiveAndAHalfTimesFasterThanRealTime) {
    const Vector3 from{0.5f, 2, -4};
    middle->SetPosition({0, 2, 2});
    std::set<int> raisedBy;
    for (int seed = 0; seed < 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::Random::Seed(static_cast<uint64_t>(seed));
        WaterMelonBullet& melon = Throw(from);
        std::vector<Vector3> flown;
        // Eight frames are 0.88 arc-seconds, long enough for arcs at targets one unit apart to
        // separate by more than the tolerance in Follows.
        for (int i = 0; i < 8; ++i) {
            Frames(1);
            flown.push_back(melon.GetTransform().Position());
        }
        // Counting the matches catches both failures: none means the flight follows no expected
        // arc, and more than one means the arcs cannot be told apart.
        int matches = 0;
        for (int k : {-2, -1, 0, 1}) {
            if (!Follows(flown, Arc(from, Vector3(0, 2 + static_cast<float>(k), 2), kHight, 8))) continue;
            ++matches;
            raisedBy.insert(k);
        }
        EXPECT_EQ(matches, 1);

        // Each seed starts without the previous melon in the world.
        World().DestroyNow(melon.Owner());
    }
    EXPECT_EQ(raisedBy, (std::set<int>{-2, -1, 0, 1}));
}

struct ContactCase {
    const char* name;
    const char* tag;
    bool breaks;
};

void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

class WaterMelonContact : public WaterMelonTest, public testing::WithParamInterface<ContactCase> {};

// Thrown at the middle (0, 2, 0) across a tall tagged plate at z = -1.5, turned as a launcher
// would turn it.
TEST_P(WaterMelonContact, OnTheBossItSplashesAndBreaksInTwoHalvesThrownApart) {
    const ContactCase& c = GetParam();
    middle->SetPosition({0, 2, 0});
    // The plate reaches from y = -6 to y = 10. No seed is set here, so the aim may be raised by
    // any of the four amounts, and the plate must stand across the path in each case.
    Tagged(c.tag, {0, 2, -1.5f}, {4, 16, 0.2f});
    WaterMelonBullet& melon = Throw({0, 2, -3});
    // Turned after the throw and before the first frame, so the check on the broken melon's
    // rotation has something other than the default to find.
    melon.GetTransform().SetLocalEulerAngles({10, 30, 0});
    const engine::Ref<WaterMelonBullet> ref(melon);
    // Drops whatever the throw itself recorded, leaving only the flight and the contact for
    // Sequence.
    trace.clear();
    Vector3 last = melon.GetTransform().Position();
    for (int i = 0; i < 40 && ref; ++i) {
        Frames(1);
        // Read only while the melon exists, so after a break this still holds its position from
        // the last frame before it went, which is where the pieces must appear.
        if (ref) last = melon.GetTransform().Position();
    }
    // Leaves time for what follows the contact, such as the boss's push checked further down.
    Frames(2);
    EXPECT_EQ(!ref, c.breaks) << "gone at once on the boss, flying on otherwise";
    EXPECT_EQ(HpLost(), c.breaks ? kDamage : 0);
    if (!c.breaks) {
        EXPECT_TRUE(Sequence({"sound", "spawn", "impulse"}).empty());
        return;
    }
    // In this order, in the one contact.
    EXPECT_EQ(Sequence({"sound", "spawn", "destroy"}),
              (std::vector<std::string>{"sound:WaterMelon", "spawn:WaterMelonBreak", "spawn:NemDua",
                                        "destroy:WaterMelon"}));
    ASSERT_EQ(SpawnsOf("WaterMelonBreak").size(), 1u);
    EXPECT_LT(glm::length(SpawnsOf("WaterMelonBreak")[0].pos - last), 1e-4f) << "where the watermelon was";
    ASSERT_EQ(SpawnsOf("NemDua").size(), 1u);
    EXPECT_LT(glm::length(SpawnsOf("NemDua")[0].pos - last), 1e-4f) << "the splash where the watermelon was";

    const engine::SceneObject* broken = World().FindByName("WaterMelonBreak");
    ASSERT_NE(broken, nullptr);
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(broken->GetTransform().Rotation(), engine::math::Euler({10, 30, 0}))), 1,
                1e-5f)
        << "turned as the watermelon was";
    EXPECT_TRUE(broken->GetTransform().Children().empty()) << "the halves are on their own";
    // Both slots start null and are filled by name, so the order in which FindAll returns the
    // halves does not matter. The assertion after the loop catches a half that is missing.
    std::array<const WaterMelonChild*, 2> halves{};
    for (const WaterMelonChild* half : World().FindAll<WaterMelonChild>()) {
        EXPECT_EQ(half->GetTransform().Parent(), nullptr);
        halves[half->Owner().Name() == "melonLeft" ? 0 : 1] = half;
    }
    ASSERT_TRUE(halves[0] && halves[1]);
    ASSERT_EQ(ImpulsesOn("melonLeft").size(), 1u);
    EXPECT_EQ(ImpulsesOn("melonLeft")[0].v, kLeftForce);
    ASSERT_EQ(ImpulsesOn("melonRight").size(), 1u);
    EXPECT_EQ(ImpulsesOn("melonRight")[0].v, kRightForce);
    EXPECT_GT(halves[1]->GetTransform().Position().x, halves[0]->GetTransform().Position().x)
        << "thrown apart";
    ASSERT_EQ(ImpulsesOn("Boss").size(), 1u);
    // With a force of 15 this is (3, 15, 0).
    EXPECT_EQ(ImpulsesOn("Boss")[0].v, Vector3(0.2f * kForceWaterMelon, kForceWaterMelon, 0));
}

INSTANTIATE_TEST_SUITE_P(Tags, WaterMelonContact,
                         testing::Values(ContactCase{"BossRagdoll", "BossRagdoll", true},
                                         ContactCase{"Ground", "Ground", false},
                                         ContactCase{"Untagged", "Untagged", false}),
                         testing_support::ByName());

class BrokenMelonTest : public WaterMelonTest {
  protected:
    // A melon broken on a boss plate at z = -1.5, two units above the floor when there is one.
    void BreakOne(bool withFloor) {
        // The ASSERT macros used here return from the enclosing function, so this helper has to
        // return void.
        middle->SetPosition({0, 2, 0});
        Tagged("BossRagdoll", {0, 2, -1.5f}, {4, 16, 0.2f});
        // The box is one unit high around y = -0.5, which puts its top face at y = 0.
        if (withFloor) Tagged("Ground", {0, -0.5f, -1.5f}, {20, 1, 20});
        const engine::Ref<WaterMelonBullet> melon(Throw({0, 2, -3}));
        ASSERT_TRUE(RunUntil([&] { return !melon; }, 40, kMelonFrame));
        brokenAt = Now();
        // The halves are collected in the frame of the break, while both exist; from then on the
        // Refs show when each one goes.
        for (WaterMelonChild* half : World().FindAll<WaterMelonChild>()) halves.emplace_back(half);
        ASSERT_EQ(halves.size(), 2u);
        broken = World().FindByName("WaterMelonBreak");
        ASSERT_NE(broken, nullptr);
    }
    double brokenAt = 0;
    engine::Ref<engine::SceneObject> broken;
    // In the order FindAll gave them, not left before right, so tests treat the two alike.
    std::vector<engine::Ref<WaterMelonChild>> halves;
};

// Each half stops falling where it lands on the floor, and goes 1.5 s later; the holder goes 1 s
// after the break.
TEST_F(BrokenMelonTest, TheHolderGoesAfterASecondAndEachHalfOneAndAHalfAfterItLands) {
    BreakOne(true);
    // A value of -1 means not seen yet; only the first frame in which something happens is
    // recorded.
    std::array<double, 2> landed{-1, -1}, gone{-1, -1};
    double holderGone = -1;
    // 300 frames are 6 s, which leaves room for the fall and the 1.5 s after it.
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        if (!broken && holderGone < 0) holderGone = Now();
        for (size_t h = 0; h < 2; ++h) {
            // Existence is checked first, since a half that has gone has no body left to ask. For
            // one still there, gravity being switched off is the sign that it has landed.
            if (!halves[h]) {
                if (gone[h] < 0) gone[h] = Now();
            } else if (landed[h] < 0 && !halves[h]->rigid->UseGravity()) {
                landed[h] = Now();
                // A shell of radius 0.12 resting on a floor at y = 0 has its centre near 0.12,
                // well below this limit.
                EXPECT_LT(halves[h]->GetTransform().Position().y, 0.5f) << "on the floor";
            }
        }
    }
    // A wait ends on a frame, so the measured time may be off by up to one frame.
    EXPECT_NEAR(holderGone - brokenAt, 1.0, kMelonFrame + 1e-4);
    for (size_t h = 0; h < 2; ++h) {
        SCOPED_TRACE("half " + std::to_string(h));
        ASSERT_GT(landed[h], 0) << "never landed";
        ASSERT_GT(gone[h], 0) << "never went";
        EXPECT_NEAR(gone[h] - landed[h], 1.5, kMelonFrame + 1e-4);
    }
}

TEST_F(BrokenMelonTest, AHalfThatNeverTouchesTheFloorStays) {
    BreakOne(false);
    // Six seconds is four times what a landed half is given, so a countdown that started without a
    // landing would show.
    Frames(static_cast<int>(6 / kMelonFrame));
    EXPECT_FALSE(broken);
    for (const auto& half : halves) EXPECT_TRUE(half);
}

TEST_F(WaterMelonTest, OneThatMissesFliesOnUntilFiveSecondsAfterItStarts) {
    middle->SetPosition({0, 2, 2});
    const engine::Ref<WaterMelonBullet> melon(Throw({0, 2, -4}));
    // The first frame lets it start; the 245 frames that follow reach 4.9 s and the last 10 reach
    // 5.1 s, on either side of the five seconds.
    Frames(1);
    const Vector3 early = melon->GetTransform().Position();
    Frames(static_cast<int>(4.9f / kMelonFrame));
    ASSERT_TRUE(melon);
    // 245 frames at 0.11 are about 27 arc-seconds, and at a gravity of 10 the fall by then is far
    // more than 50 units.
    EXPECT_LT(melon->GetTransform().Position().y, early.y - 50) << "on down its arc, far past the target";
    Frames(static_cast<int>(0.2f / kMelonFrame));
    EXPECT_FALSE(melon);
}

}  // namespace
