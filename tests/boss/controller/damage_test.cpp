/*
 * Checks how the boss takes damage: hit points, health bar, staged looks, cries, the
 * flamethrower's scream, death, and the set-up by Reset and SetInfo that comes before. A typical
 * test starts a level, takes a mark, hits the boss and then compares its fields and the trace
 * lines since that mark. Many checks run straight after the call with no frame between, so they
 * pin what the call does at once; those about jobs and timers let game time pass first. Tables of
 * parameters cover the stage boundaries, the limits of health and the weapon types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "boss_scene.hpp"
#include "engine/math/math.hpp"
#include "support/param_names.hpp"
#include "vocab/animator_paramater.hpp"

namespace boss_controller_test {
namespace {

using engine::math::Angle;
using engine::math::Euler;
using Strings = std::vector<std::string>;

// The bar's width at full health; expected widths are this times the share of health left.
constexpr float kBarWidth = TopPanel::kFullWidth;

// SetUp has already run one frame, and the fixture neither hid these objects nor set
// ragdollToggle, so both results come from the boss's own start-up.
TEST_F(BossControllerTest, BeforeTheFirstFrameHidesTheEffectsAndFindsItsRagdollSwitch) {
    EXPECT_FALSE(boss->fxLightingDot->ActiveSelf());
    EXPECT_FALSE(boss->bossSmoke->ActiveSelf());
    EXPECT_TRUE(boss->lightingObj->ActiveSelf());
    EXPECT_EQ(boss->ragdollToggle.Get(), toggle);
}

TEST_F(BossControllerTest, ResetPutsTheBodyBackTalkingAndStopsTheFlashing) {
    StartLevel(100);
    // Position, rotation, pelvis and animator are all disturbed first, so that each check below
    // fails if Reset skips its part.
    root->GetTransform().SetPosition({3, 1, -1});
    root->GetTransform().SetLocalEulerAngles({0, 90, 30});
    pelvis->GetTransform().SetLocalPosition({0.4f, 0.2f, 0.1f});
    toggle->Animator->SetEnabled(false);
    const size_t mark = Mark();

    boss->Reset();

    EXPECT_LT(Angle(root->GetTransform().LocalRotation(), Euler({10, 180, 0})), 1e-3f);
    EXPECT_TRUE(engine::math::Approximately(root->GetTransform().Position(), posStartBoss->Position()));
    EXPECT_EQ(BossTriggers(mark), Strings{"Talk"});
    EXPECT_TRUE(engine::math::Approximately(pelvis->GetTransform().LocalPosition(), {0, 1, 0}));
    EXPECT_TRUE(animator->Enabled());
    EXPECT_FALSE(boss->jobBossMat);
    // The flashing changes the look on whole seconds, so five seconds would expose a job that
    // Reset had left running.
    RunFor(5);
    EXPECT_EQ(SkinChanges(mark), Strings{}) << "no flashing between Reset and SetInfo";
}

TEST_F(BossControllerTest, SetInfoGivesTheLevelsHealthShowsTheBubbleAndStartsTheFlashing) {
    // Far longer than the test, so no taunt can show the bubble or stop the timer on its own.
    config->timeShowDialog = 100;
    StartLevel(100);
    Hold(WeaponType::Fire);
    Hit(40);  // flashing stopped, bubble hidden, timer running, a scream job held
    // Puts on a look other than bossNormal, so the change expected from SetInfo is visible in the
    // trace.
    boss->SetMaterialChay();
    ASSERT_FALSE(boss->jobBossMat);
    boss->stringedParent->Owner().SetActive(true);
    boss->stringedHand->Owner().SetActive(true);
    toggle->RagdollActive(true, {0, 0});
    root->GetTransform().SetLocalEulerAngles({0, 270, 0});
    // Lets the timer rise above zero; otherwise a SetInfo that cleared it would go unnoticed.
    RunFrames(3);
    const float timer = boss->timerShowDialog;
    ASSERT_GT(timer, 0.0f);
    const size_t mark = Mark();

    boss->SetInfo(250);

    EXPECT_EQ(boss->HpInit, 250);
    EXPECT_EQ(boss->Hp, 250);
    EXPECT_LT(Angle(root->GetTransform().LocalRotation(), Euler({10, 180, 0})), 1e-3f);
    EXPECT_FALSE(boss->stringedParent->Owner().ActiveSelf());
    EXPECT_FALSE(boss->stringedHand->Owner().ActiveSelf());
    EXPECT_TRUE(textBoss->ActiveSelf());
    ASSERT_FALSE(SkinChanges(mark).empty());
    // Only the first change is pinned, because the flashing job that SetInfo starts writes the
    // same slot.
    EXPECT_EQ(SkinChanges(mark).front(), "bossNormal");
    EXPECT_TRUE(boss->jobBossMat);
    // Animated again: bones kinematic and silent, animator and main collider on.
    EXPECT_TRUE(animator->Enabled());
    EXPECT_TRUE(pelvis->GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_FALSE(pelvis->GetComponent<engine::Collider>()->Enabled());
    EXPECT_TRUE(toggle->collider->Enabled());
    // The timer and the scream job are the hits' business.
    EXPECT_TRUE(boss->startCheckTime);
    EXPECT_EQ(boss->timerShowDialog, timer);
    EXPECT_TRUE(boss->jobBossLa);
}

TEST_F(BossControllerTest, SetInfoWhileTheFlashingRunsStartsNoSecondOne) {
    StartLevel(100);
    // StartLevel has already started a flashing job. If this call started another and lost the
    // first handle, the hit could stop just one of them and the other would keep changing the
    // look.
    boss->SetInfo(100);
    RunFor(1);
    const size_t mark = Mark();
    const double hitAt = Now();
    Hit(10);
    RunFor(10);
    // Passes as well when the hit writes no material at all; what it rules out is a write at a
    // later time.
    for (const auto& l : Lines("material", mark))
        EXPECT_NEAR(l["t"].get<double>(), hitAt, 1e-6) << "a flashing job nobody holds";
}

// One hit on a boss with 100 hit points, so damage is also the percentage lost and left is 100
// minus damage.
struct Stage {
    int damage;
    int left;
    const char* skin;
};

class DamageStage : public BossControllerTest, public testing::WithParamInterface<Stage> {};

TEST_P(DamageStage, OneHitShrinksTheBarSetsTheStageCriesAndStartsTheTimer) {
    const Stage& s = GetParam();
    StartLevel(100);
    const size_t mark = Mark();

    Hit(s.damage);

    EXPECT_EQ(boss->Hp, s.left);
    // For a hit of 25 this is 75 / 100 of the full width.
    EXPECT_FLOAT_EQ(topPanel->width, static_cast<float>(s.left) / 100.0f * kBarWidth);
    EXPECT_EQ(Skin(), s.skin);
    EXPECT_EQ(Cries(mark), 1);
    EXPECT_EQ(BossTriggers(mark), Strings{"Idle"});
    EXPECT_FALSE(textBoss->ActiveSelf());
    EXPECT_TRUE(boss->startCheckTime);
    // No frame has run since the hit, so the restarted timer is exactly zero.
    EXPECT_EQ(boss->timerShowDialog, 0.0f);
    EXPECT_FALSE(boss->jobBossMat);
}

// Tests both sides of each boundary: 24 lost keeps bossNormal and 25 gives boss25, and the same
// holds at 49 and 50 and at 74 and 75. At 99 the boss is still alive, so the last stage stays.
INSTANTIATE_TEST_SUITE_P(BoundariesOfLostHealth, DamageStage,
                         testing::Values(Stage{24, 76, "bossNormal"}, Stage{25, 75, "boss25"},
                                         Stage{49, 51, "boss25"}, Stage{50, 50, "boss50"},
                                         Stage{74, 26, "boss50"}, Stage{75, 25, "boss75"},
                                         Stage{99, 1, "boss75"}),
                         [](const testing::TestParamInfo<Stage>& info) {
                             return "Lost" + std::to_string(info.param.damage);
                         });

TEST_F(BossControllerTest, StagesFollowTheHealthLeftOverSeveralHits) {
    StartLevel(200);
    Strings skins;
    // Each hit takes 12.5 % of 200, so the stages begin at hits 2, 4 and 6 (25, 50 and 75 %). The
    // first hit of 25 points leaves bossNormal, which shows that the stage depends on the share
    // lost and not on the points.
    for (int i = 0; i < 7; ++i) {
        Hit(25);
        skins.push_back(Skin());
    }
    // 175 of 200 lost is 87.5 %.
    EXPECT_EQ(skins, (Strings{"bossNormal", "boss25", "boss25", "boss50", "boss50", "boss75", "boss75"}));
    EXPECT_EQ(boss->Hp, 25);
}

TEST_F(BossControllerTest, StageWritesKeepTheOtherMaterialsOfTheBody) {
    StartLevel(100);
    Hit(60);
    boss->SetMaterialChay();
    // Bound once and read again after later writes, so the checks below rely on it being the
    // renderer's live list and not a copy.
    const auto& slots = bossMesh->GetComponent<engine::SkinnedMeshRenderer>()->MaterialSlots();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0]->name, "bossChay");
    EXPECT_EQ(slots[1], eyes);
    boss->SetMat(config->boss75);
    // Compares pointers: the shared material from the config must be in the slot, not a copy of
    // it.
    EXPECT_EQ(slots[0], config->boss75);
    boss->SetMaterialNormal();
    EXPECT_EQ(slots[0], config->bossNormal);
    EXPECT_EQ(slots[1], eyes);
}

// The expected hp is what remains after clamping; name becomes the test's suffix.
struct Clamp {
    const char* name;
    int hpInit;
    int damage;
    int hp;
};

class HealthClamp : public BossControllerTest, public testing::WithParamInterface<Clamp> {};

TEST_P(HealthClamp, HitPointsStayWithinZeroAndAMillion) {
    const Clamp& c = GetParam();
    StartLevel(c.hpInit);
    Hit(c.damage);
    EXPECT_EQ(boss->Hp, c.hp);
    // The bar is not capped at its full width: healing 999999 by 5 stops at a million hit points,
    // and the expected width is then 1000000 / 999999 of full.
    EXPECT_FLOAT_EQ(topPanel->width, static_cast<float>(c.hp) / static_cast<float>(c.hpInit) * kBarWidth);
}

// The extreme values guard against integer overflow. 100 minus the largest int still fits, but 100
// minus the smallest is 2147483748, beyond a 32-bit int, so the boss has to clamp without
// computing that in int.
INSTANTIATE_TEST_SUITE_P(Ends, HealthClamp,
                         testing::Values(Clamp{"Overkill", 100, 150, 0},
                                         Clamp{"LargestDamage", 100, std::numeric_limits<int>::max(), 0},
                                         Clamp{"HealingPastTheCap", 999999, -5, BossController::kMaxHp},
                                         Clamp{"LargestHealing", 100, std::numeric_limits<int>::min(),
                                               BossController::kMaxHp}),
                         testing_support::ByName());

TEST_F(BossControllerTest, TheKillingBlowEmptiesTheBarCriesKeepsTheLookAndShowsThePanelOnce) {
    // Keeps the taunt out of the way for the whole test.
    config->timeShowDialog = 100;
    StartLevel(100);
    // Gives the boss a look other than the normal one, so that keeping it through death can be
    // checked.
    Hit(30);
    ASSERT_EQ(Skin(), "boss25");
    const size_t mark = Mark();
    const double killedAt = Now();

    Hit(500);

    EXPECT_EQ(boss->Hp, 0);
    EXPECT_EQ(topPanel->width, 0.0f);
    EXPECT_EQ(Cries(mark), 1);
    EXPECT_EQ(BossTriggers(mark), Strings{"Idle"});
    // All health is lost, yet no stage is written; the dead look comes only with a later hit.
    EXPECT_EQ(SkinChanges(mark), Strings{});
    EXPECT_EQ(Skin(), "boss25");
    // Stops two frames short of 3.5 s, when the panel must still be hidden. The longer run
    // afterwards would reveal a second showing.
    RunFor(3.5 - 2 * kDt);
    EXPECT_FALSE(gameOverPanel->IsVisible());
    RunFor(6);
    const std::vector<double> shown = ShowTimes("GameOverPanel", mark);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GE(shown[0], killedAt + 3.5 - 1e-6);
    // The delay may end on the first frame after 3.5 s, hence one frame of tolerance.
    EXPECT_LE(shown[0], killedAt + 3.5 + kDt + 1e-6);
    EXPECT_TRUE(gameOverPanel->IsVisible());
    EXPECT_EQ(Lines("sound", mark).size(), 1u) << "death itself plays nothing";
}

TEST_F(BossControllerTest, TheKillingBlowLeavesTheDialogTimerCounting) {
    StartLevel(100);
    Hit(30);
    RunFor(1);
    Hit(70);
    ASSERT_EQ(boss->Hp, 0);
    EXPECT_TRUE(boss->startCheckTime);
    // Now 2.5 s after the living hit but only 1.5 s after the killing one. The taunt's limit is 2
    // s, so the bubble appears only if the killing blow did not restart the timer. The panel is
    // not due until 4.5 s.
    RunFor(1.5);
    EXPECT_TRUE(textBoss->ActiveSelf()) << "the taunt comes 2 s after the last living hit";
    EXPECT_FALSE(gameOverPanel->IsVisible());
}

TEST_F(BossControllerTest, HitsOnADeadBossOnlyPutOnTheDeadLookAndStopTheTimer) {
    StartLevel(100);
    Hit(30);
    Hit(70);
    ASSERT_TRUE(boss->startCheckTime);
    // A width no hit would produce, so any redraw of the bar would overwrite it and be noticed.
    topPanel->width = 123;
    const size_t mark = Mark();

    Hit(5);
    // The second dead hit comes from the flamethrower, to show that death is checked before the
    // weapon: no scream and no job.
    Hold(WeaponType::Fire);
    Hit(5);

    EXPECT_EQ(boss->Hp, 0);
    EXPECT_EQ(topPanel->width, 123.0f);
    EXPECT_EQ(SkinChanges(mark), Strings{"bossDie"});
    EXPECT_EQ(Lines("sound", mark).size(), 0u);
    EXPECT_EQ(BossTriggers(mark), Strings{});
    EXPECT_FALSE(boss->jobBossLa);
    EXPECT_FALSE(boss->startCheckTime);
    // Past both the 2 s taunt and the 3.5 s panel delay, so a timer still running or a second
    // death routine would show up below.
    RunFor(5);
    EXPECT_FALSE(textBoss->ActiveSelf());
    EXPECT_EQ(txtDialog->Text(), "Hello!");
    EXPECT_EQ(ShowTimes("GameOverPanel", mark).size(), 1u) << "one death routine";
}

TEST_F(BossControllerTest, TheFlamethrowerScreamsOncePerPressWithoutStagesOrCries) {
    StartLevel(100);
    Hold(WeaponType::Fire);
    // A look that no stage uses, so any stage written by the ticks would appear in SkinChanges.
    boss->SetMaterialChay();
    const size_t mark = Mark();
    const double pressedAt = Now();

    // A press of 1.2 s, one tick a frame, past two stage boundaries and the scream's own end.
    for (int i = 0; i < 60; ++i) {
        Hit(1, true);
        RunFrames(1);
    }
    // 60 ticks of 1 leave 40, past the boundaries at 25 and 50 lost.
    EXPECT_EQ(boss->Hp, 40);
    EXPECT_EQ(Cries(mark), 1);
    ASSERT_EQ(Lines("sound", mark).size(), 1u);
    EXPECT_NEAR(Lines("sound", mark)[0]["t"].get<double>(), pressedAt, 1e-6)
        << "the scream comes with the first tick";
    EXPECT_EQ(SkinChanges(mark), Strings{});
    // The held handle is what blocks another scream, even after the sound has ended; only ResetJob
    // clears it and allows the next one.
    EXPECT_TRUE(boss->jobBossLa) << "the finished scream keeps its handle";

    boss->ResetJob();  // the finger lifts
    EXPECT_FALSE(boss->jobBossLa);
    // A second ResetJob with no job held must do nothing.
    boss->ResetJob();
    Hit(1);
    Hit(1);
    EXPECT_EQ(Cries(mark), 2);
}

// cries is the expected count for two hits in a row: one for the scream that is held, two where
// each hit cries.
struct Held {
    WeaponType type;
    int cries;
    const char* skin;
};

class HeldWeapon : public BossControllerTest, public testing::WithParamInterface<Held> {};

// Whoever fired, the weapon in the hand at the moment of the hit decides.
TEST_P(HeldWeapon, DecidesBetweenTheScreamAndTheStagedCry) {
    const Held& h = GetParam();
    StartLevel(100);
    boss->SetMaterialChay();
    Hold(h.type);
    const size_t mark = Mark();
    // 60 + 1 = 61 lost falls in the boss50 stage, while the flamethrower must leave bossChay in
    // place.
    Hit(60);
    Hit(1);
    EXPECT_EQ(Cries(mark), h.cries);
    EXPECT_EQ(Skin(), h.skin);
    EXPECT_EQ(static_cast<bool>(boss->jobBossLa), h.type == WeaponType::Fire);
}

INSTANTIATE_TEST_SUITE_P(Types, HeldWeapon,
                         testing::Values(Held{WeaponType::Fire, 1, "bossChay"},
                                         Held{WeaponType::Ak, 2, "boss50"},
                                         Held{WeaponType::Rocket, 2, "boss50"},
                                         Held{WeaponType::Electric, 2, "boss50"},
                                         Held{WeaponType::WaterMelon, 2, "boss50"}),
                         [](const testing::TestParamInfo<Held>& info) {
                             return std::string(EnumName(info.param.type));
                         });

// The parameter is the isPlayIdle flag handed to TakeDamage.
class IdleTrigger : public BossControllerTest, public testing::WithParamInterface<bool> {};

TEST_P(IdleTrigger, FiresOnlyWhenTheHitAsksForIt) {
    StartLevel(100);
    const size_t mark = Mark();
    Hit(10, GetParam());
    EXPECT_EQ(BossTriggers(mark), GetParam() ? Strings{"Idle"} : Strings{});
}

INSTANTIATE_TEST_SUITE_P(ElectricAndOthers, IdleTrigger, testing::Bool(),
                         testing_support::BoolNames("Asked", "NotAsked"));

TEST_F(BossControllerTest, SetAnimFiresTheTriggerOfTheId) {
    // Leaves out what was triggered during SetUp, so the list holds just these two calls in order.
    const size_t mark = Mark();
    boss->SetAnim(AnimatorParamater::Talk);
    boss->SetAnim(AnimatorParamater::Idle);
    EXPECT_EQ(BossTriggers(mark), (Strings{"Talk", "Idle"}));
}

TEST_F(BossControllerTest, RagdollingIsTheSwitchsAnimatorOrTrueWithoutASwitch) {
    // The answer is the enabled state of the switch's animator: true while the body is animated,
    // false once RagdollActive(true) has turned the animator off. Callers must read it that way
    // round.
    EXPECT_TRUE(boss->CheckIsRagdolling());
    toggle->RagdollActive(true, {0, 0});
    EXPECT_FALSE(boss->CheckIsRagdolling());
    // The boss's handle must notice that its target is gone and give the same answer as an empty
    // handle.
    World().DestroyNow(*toggle);
    EXPECT_TRUE(boss->CheckIsRagdolling()) << "a destroyed switch";
    boss->ragdollToggle = nullptr;
    EXPECT_TRUE(boss->CheckIsRagdolling()) << "no switch";
}

}  // namespace
}  // namespace boss_controller_test
