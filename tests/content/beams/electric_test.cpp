/*
 * Holds a finger on the electric weapon and checks when its zaps hit, what they show and what ends
 * them. The fixture arms the weapon with a damage of 9 and a fire rate of 1 second, and each test
 * starts with Press, which sets the zero that the recorded times count from. Hits come from drops
 * in the boss's Hp, while sounds, spawns and switches come from the trace. Both clocks are rounded
 * alike, so times of one frame can be compared exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "beam_fixture.hpp"
#include "content/boss_rig.hpp"
#include "engine/render/line_renderer.hpp"
#include "weapons/electronic.hpp"

namespace beam_test {
namespace {

using engine::Vector3;

class ElectricTest : public BeamFixture {
  protected:
    void SetUp() override {
        BeamFixture::SetUp();
        Arm(WeaponType::Electric, 9, 1.0f);
        // Held throws if the weapon chosen by Arm is not an Electronic, so no test runs with a
        // wrong one.
        gun = &Held<Electronic>();
    }

    // The gun's and the boss's zap looks, all on or all off.
    void ExpectZapLooks(bool on, const char* when) {
        EXPECT_EQ(gun->fx->ActiveSelf(), on) << when;
        EXPECT_EQ(gun->boltEffect->Owner().ActiveSelf(), on) << when;
        EXPECT_EQ(Boss().skeletonMesh->ActiveSelf(), on) << when;
        // The boss's normal mesh is the opposite of the skeleton: one is shown while the other is
        // hidden.
        EXPECT_EQ(Boss().bossMesh->ActiveSelf(), !on) << when;
        // The dot must be off when no zap shows. During a zap its state is left open.
        if (!on) {
            EXPECT_FALSE(Boss().fxLightingDot->ActiveSelf()) << when;
        }
    }

    Electronic* gun = nullptr;
};

TEST_F(ElectricTest, ZapsComeAfterTheLeadInThenAfterEachZapAndPauseEachOnceOverAndHalfASecondLong) {
    ExpectZapLooks(false, "before the first press");
    struct Look {
        double t;
        bool on;
    };
    std::vector<Look> looks;
    bool wasOn = false;
    Press();
    HoldFor(3.5, [&] {
        const bool on = gun->boltEffect->Owner().ActiveSelf();
        // Stores changes only, so the list alternates between on and off, beginning with on.
        if (on != wasOn) looks.push_back({TraceNow() - pressedAt, on});
        wasOn = on;
        // The whole zap shows on both ends or nowhere.
        ExpectZapLooks(on, "while held");
    });

    // The lead-in takes 0.2 s. Each further zap waits out the 0.5 s of the one before and then the
    // 1 s of the fire rate, which gives 0.2 + 1.5 = 1.7 and 1.7 + 1.5 = 3.2.
    ExpectDue(HitTimes(), {0.2, 1.7, 3.2}, "zaps");
    for (const Hit& h : hits) EXPECT_EQ(h.damage, 9) << "at " << h.t;
    const std::vector<double> zaps = HitTimes();
    EXPECT_EQ(Sounds("Electric"), zaps) << "the zap sound, once a zap";
    EXPECT_EQ(Pushes(), zaps) << "one push a zap";
    EXPECT_EQ(Spawns("LightingBoss"), zaps);
    // Three times on and twice off: the third zap starts at 3.2 and would last until 3.7, after
    // the hold ends at 3.5.
    ASSERT_EQ(looks.size(), 5u);
    for (size_t i = 0; i < looks.size(); ++i) {
        EXPECT_EQ(looks[i].on, i % 2 == 0);
        if (i % 2 == 0) {
            EXPECT_DOUBLE_EQ(looks[i].t, zaps[i / 2]) << "the bolt comes with the zap";
        } else {
            EXPECT_GE(looks[i].t - looks[i - 1].t, 0.5 - 1e-4) << "zap " << i / 2;
            EXPECT_LT(looks[i].t - looks[i - 1].t, 0.5 + kFrame + 1e-4) << "zap " << i / 2;
        }
    }
    Lift();
}

TEST_F(ElectricTest, TheBoltRunsFromTheTipToTheBossAndTheShockShowsBelowItsEnd) {
    Press();
    ASSERT_TRUE(HoldUntilHits(1, 1.0));
    ASSERT_TRUE(gun->boltEffect->endPointObject);
    EXPECT_EQ(gun->boltEffect->endPointObject.Get(), Boss().lightingObj.Get());
    const Vector3 end = Boss().lightingObj->GetTransform().Position();
    const engine::LineRenderer& line = *gun->boltEffect->Owner().GetComponent<engine::LineRenderer>();
    // At least one point lies between the two ends.
    ASSERT_GE(line.PositionCount(), 3);
    const Vector3 first = line.GetPosition(0), last = line.GetPosition(line.PositionCount() - 1);
    EXPECT_LT(glm::distance(first, gun->posFire->Position()), 1e-3f) << "from the tip";
    EXPECT_LT(glm::distance(last, end), 1e-3f) << "to the boss";
    const auto shock = EventsOn("spawn", "LightingBoss");
    ASSERT_EQ(shock.size(), 1u);
    const Vector3 at{shock[0]["pos"][0], shock[0]["pos"][1], shock[0]["pos"][2]};
    EXPECT_LT(glm::distance(at, end - Vector3(0, 2, 0)), 1e-3f);
    Lift();
}

TEST_F(ElectricTest, ItsHitsNeverAskTheBossForItsIdleAnimation) {
    Press();
    HoldFor(2.0);
    // Makes sure that zaps really landed, at about 0.2 and 1.7, since the loop below would also
    // pass without any.
    ASSERT_EQ(hits.size(), 2u);
    const auto onBoss = EventsOn("trigger", std::string(content::BossRig::kRootName));
    for (const auto& e : onBoss) EXPECT_NE(e["trigger"], "Idle");
    Lift();
}

TEST_F(ElectricTest, AFingerUpIntoAZapEndsItsLooksAtOnceAndNothingFollows) {
    Press();
    ASSERT_TRUE(HoldUntilHits(1, 1.0));
    const double zap = TraceNow();
    // The finger stays down here, and 0.3 s is well inside the zap's 0.5 s.
    Seconds(0.3f);
    ExpectZapLooks(true, "0.3 s into the zap");
    Lift();
    const double up = TraceNow();
    ExpectZapLooks(false, "in the frame of the finger up");
    for (const char* obj : {"fx", "boltEffect", "skeletonMesh"}) {
        const auto off = Switched(obj, false);
        // Press cleared the trace, so this counts the switches since then. Just one means that the
        // zap's own end did not switch the looks off a second time.
        ASSERT_EQ(off.size(), 1u) << obj;
        EXPECT_DOUBLE_EQ(off[0], up - pressedAt) << obj;
    }
    EXPECT_EQ(gun->weaponState, WeaponState::Normal);
    const int hp = Boss().Hp;
    // Long enough for two more zaps at 1.5 s apart, had the attack gone on.
    Seconds(3);
    EXPECT_EQ(Boss().Hp, hp);
    EXPECT_EQ(Sounds("Electric").size(), 1u);
    ExpectZapLooks(false, "long after");
    EXPECT_LT(up - zap, 0.5) << "the zap had not ended by itself";
}

}  // namespace
}  // namespace beam_test
