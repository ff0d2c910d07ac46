#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "boss/level_controller.hpp"
#include "game/game_controller.hpp"
#include "launcher_arena.hpp"
#include "weapons/bee_bullet.hpp"
#include "weapons/effect.hpp"
#include "weapons/physics_util.hpp"
#include "weapons/vampire_bullet.hpp"
#include "weapons/water_melon_break.hpp"
#include "weapons/water_melon_bullet.hpp"
#include "weapons/water_melon_child.hpp"

namespace launcher_test {
namespace {

using engine::Vector3;

float Distance(Vector3 a, Vector3 b) {
    return glm::length(a - b);
}

// The standing boss is touched through its main collider, on its root at its feet: the explosion is
// 2.3 units towards the viewer from there, in the contact that removes the rocket, with the damage
// and the sound; the push reaches every part of the body as the frame ends.
TEST_F(LauncherArena, ARocketBlowsUpOnTheStandingBossWithItsDamagePushAndSound) {
    StartWith(WeaponType::Rocket);
    PressAndStart();
    ASSERT_TRUE(RunUntil([&] { return !Spawns("RocketExplosion").empty(); }, 120, kFrame));
    Lift();
    const Vector3 root = scene.arena.boss.root->GetTransform().Position();
    EXPECT_EQ(Boss().Hp, Boss().HpInit - DataOf(WeaponType::Rocket).damage);
    Frames(2);

    const TraceEvent explosion = Spawns("RocketExplosion").at(0);
    EXPECT_LT(Distance(explosion.pos, root - Vector3(0, 0, 2.3f)), 1e-4f);
    ASSERT_EQ(Destroys("Rocket").size(), 1u);
    EXPECT_EQ(Destroys("Rocket")[0].frame, explosion.frame) << "gone in the contact";
    ASSERT_EQ(Sounds("Rocket").size(), 1u);
    EXPECT_EQ(Sounds("Rocket")[0].frame, explosion.frame);
    const auto pushes = ImpulsesOn("Pelvis");
    ASSERT_EQ(pushes.size(), 1u);
    // At the end of that frame, once every contact of its steps is in.
    EXPECT_EQ(pushes[0]["frame"].get<int>(), explosion.frame);
    EXPECT_FLOAT_EQ(std::abs(pushes[0]["v"][1].get<float>()), Config().forceRocket);
    EXPECT_EQ(pushes[0]["v"][2].get<float>(), 0);
}

// The first bee stings the standing boss's root: the damage, the bee-hit effect at the root, the
// stings shown, its wings still, and it drops; it stays until 5 s after its start.
TEST_F(LauncherArena, ABeeStingsTheBossAndStaysUntilItsTimer) {
    StartWith(WeaponType::Bee);
    PressAndStart();
    ASSERT_TRUE(RunUntil([&] { return !Spawns("BeeHit").empty(); }, 120, kFrame));
    Lift();
    EXPECT_EQ(Boss().Hp, Boss().HpInit - DataOf(WeaponType::Bee).damage);
    EXPECT_LT(Distance(Spawns("BeeHit")[0].pos, scene.arena.boss.root->GetTransform().Position()), 1e-4f);
    EXPECT_TRUE(Boss().stringedParent->Owner().ActiveSelf());
    EXPECT_TRUE(Boss().stringedHand->Owner().ActiveSelf());
    engine::Ref<BeeBullet> stung;
    for (BeeBullet* bee : World().FindAll<BeeBullet>())
        if (!bee->IsMove) stung = bee;
    ASSERT_TRUE(stung);
    EXPECT_TRUE(stung->rigid->UseGravity());
    EXPECT_FALSE(stung->animator->Enabled());
    const double launched = Spawns("Bee").at(0).t;
    ASSERT_TRUE(RunUntil([&] { return !stung; }, 400, kFrame));
    EXPECT_NEAR(Now() - launched, 5.0 + kFrame, kFrame + 1e-4);
}

// Sent low with its wobble turned to dive, a bee meets the floor short of the boss: no damage and
// no push, the bee-hit effect where the bee is, its wings still, and it drops.
TEST_F(LauncherArena, ABeeThatMeetsTheFloorFirstOnlyStops) {
    StartWith(WeaponType::Bee);
    auto& beeTemplate = *World().LoadTemplate("Bee")->GetComponent<BeeBullet>();
    beeTemplate.amplitude = -8;
    beeTemplate.frequency = 3;
    Touch(engine::TouchPhase::Down, kFingerX, 0.3f);
    ASSERT_TRUE(RunUntil([&] { return !Spawns("Bee").empty(); }, 60, kFrame));
    Touch(engine::TouchPhase::Up, kFingerX, 0.3f);
    ASSERT_TRUE(RunUntil([&] { return !Spawns("BeeHit").empty(); }, 120, kFrame));
    EXPECT_EQ(Boss().Hp, Boss().HpInit);
    EXPECT_TRUE(Events("impulse").empty());
    EXPECT_FALSE(Boss().stringedParent->Owner().ActiveSelf());
    const auto bees = World().FindAll<BeeBullet>();
    ASSERT_EQ(bees.size(), 1u);
    const BeeBullet& bee = *bees[0];
    EXPECT_FALSE(bee.IsMove);
    EXPECT_TRUE(bee.rigid->UseGravity());
    EXPECT_FALSE(bee.animator->Enabled());
    EXPECT_LT(Distance(Spawns("BeeHit")[0].pos, bee.GetTransform().Position()), 1e-4f);
    EXPECT_LT(bee.GetTransform().Position().y, 0.4f) << "on the floor";
    EXPECT_LT(bee.GetTransform().Position().z, -0.75f) << "short of the boss";
}

// The teeth bite the boss (each bite the whole damage) and are gone 2.2 s after their start.
TEST_F(LauncherArena, VampireTeethBiteAndAreGoneTwoPointTwoSecondsAfterTheirStart) {
    StartWith(WeaponType::VampireTeeth);
    PressAndStart();
    ASSERT_TRUE(RunUntil([&] { return !Spawns("VampireBullet").empty(); }, 60, kFrame));
    Lift();
    const engine::Ref<VampireBullet> teeth(World().FindFirst<VampireBullet>());
    ASSERT_TRUE(teeth);
    ASSERT_TRUE(RunUntil([&] { return !teeth; }, 300, kFrame));
    EXPECT_NEAR(Now() - Spawns("VampireBullet")[0].t, 2.2 + kFrame, kFrame + 1e-4);
    const int lost = Boss().HpInit - Boss().Hp;
    EXPECT_GT(lost, 0);
    EXPECT_EQ(lost % DataOf(WeaponType::VampireTeeth).damage, 0);
}

// The arc as the watermelon must fly it, one frame of 1/60 s (5.5 times as many arc-seconds) at a time.
std::vector<Vector3> Arc(Vector3 from, Vector3 to, float hight, size_t frames) {
    constexpr float kGravity = -10;
    Vector3 velocity = PhysicsUtil::GetParabolaInitVelocity(from, to, kGravity, hight, 0);
    const float t = (1.0f / 60.0f) * 5.5f;
    std::vector<Vector3> out;
    Vector3 p = from;
    for (size_t i = 0; i < frames; ++i) {
        p = PhysicsUtil::GetParabolaNextPosition(p, velocity, kGravity, t);
        velocity.y += t * kGravity;
        out.push_back(p);
    }
    return out;
}

// One watermelon: frame by frame on the arc from the muzzle at the boss's middle, as it was at the
// launch, raised by -2, -1, 0 or 1; broken on the boss into its two halves, each thrown with its own
// impulse, the holder gone a second later and each half 1.5 s after it lands on the floor.
TEST_F(LauncherArena, AWatermelonFliesItsArcAndBreaksIntoHalvesThatGoAfterLanding) {
    StartWith(WeaponType::WaterMelon);
    const engine::Transform& middle = *GameController::Instance()->levelController->bossBoxMiddle;
    std::map<int, Vector3> middleBefore;  // by frame, as the frame before left it
    std::vector<Vector3> flown;
    PressAndStart();
    for (int i = 0; i < 120 && Destroys("WaterMelon").empty(); ++i) {
        middleBefore[FrameNumber() + 1] = middle.Position();
        Frames(1);
        if (!Spawns("WaterMelon").empty()) Lift();
        if (const WaterMelonBullet* melon = World().FindFirst<WaterMelonBullet>();
            melon && FrameNumber() > Spawns("WaterMelon")[0].frame)
            flown.push_back(melon->GetTransform().Position());
    }
    ASSERT_EQ(Destroys("WaterMelon").size(), 1u) << "it never broke";
    ASSERT_GE(flown.size(), 3u);
    const TraceEvent launch = Spawns("WaterMelon")[0];
    const float hight = World().LoadTemplate("WaterMelon")->GetComponent<WaterMelonBullet>()->hight;
    int matches = 0;
    for (int k : {-2, -1, 0, 1}) {
        const auto arc =
            Arc(launch.pos, middleBefore.at(launch.frame) + Vector3(0, k, 0), hight, flown.size());
        bool follows = true;
        for (size_t i = 0; i < flown.size(); ++i) follows = follows && Distance(flown[i], arc[i]) < 1e-3f;
        matches += follows;
    }
    EXPECT_EQ(matches, 1) << "on one of the four arcs";

    EXPECT_LT(Boss().Hp, Boss().HpInit);

    ASSERT_EQ(Spawns("WaterMelonBreak").size(), 1u);
    EXPECT_LT(Distance(Spawns("WaterMelonBreak")[0].pos, flown.back()), 1e-4f) << "where the watermelon was";
    ASSERT_EQ(Spawns("NemDua").size(), 1u);
    EXPECT_LT(Distance(Spawns("NemDua")[0].pos, flown.back()), 1e-4f);
    const auto& holder = *World().LoadTemplate("WaterMelonBreak")->GetComponent<WaterMelonBreak>();
    for (const WaterMelonChild* half : {holder.melonLeft.Get(), holder.melonRight.Get()}) {
        const auto thrown = ImpulsesOn(half->Owner().Name());
        ASSERT_EQ(thrown.size(), 1u) << half->Owner().Name();
        EXPECT_EQ(Vector3(thrown[0]["v"][0], thrown[0]["v"][1], thrown[0]["v"][2]), half->force);
    }

    const double broke = Now();
    std::vector<engine::Ref<WaterMelonChild>> halves;
    for (WaterMelonChild* half : World().FindAll<WaterMelonChild>()) halves.emplace_back(half);
    ASSERT_EQ(halves.size(), 2u);
    std::array<double, 2> landed{-1, -1}, gone{-1, -1};
    for (int i = 0; i < 400 && (gone[0] < 0 || gone[1] < 0); ++i) {
        Frames(1);
        for (size_t h = 0; h < 2; ++h) {
            if (!halves[h]) {
                if (gone[h] < 0) gone[h] = Now();
            } else if (landed[h] < 0 && !halves[h]->rigid->UseGravity()) {
                landed[h] = Now();
            }
        }
    }
    ASSERT_EQ(Destroys("WaterMelonBreak").size(), 1u);
    EXPECT_NEAR(Destroys("WaterMelonBreak")[0].t - broke, 1.0, kFrame + 1e-4);
    for (size_t h = 0; h < 2; ++h) {
        ASSERT_GT(landed[h], 0) << "half " << h << " never landed";
        EXPECT_NEAR(gone[h] - landed[h], 1.5, kFrame + 1e-4) << "half " << h;
    }
}

class NothingStays : public LauncherArena, public testing::WithParamInterface<WeaponType> {};

// Held two seconds: once the timers have run, nothing a launch made is left in the scene.
TEST_P(NothingStays, EverythingALaunchMakesIsGoneByItsTimers) {
    StartWith(GetParam());
    const int before = World().ObjectCount();
    PressAndStart();
    Seconds(2);
    Lift();
    ASSERT_FALSE(World().FindAll<Bullet>().empty() && Events("spawn").empty()) << "nothing was launched";
    Seconds(7.5f);
    EXPECT_TRUE(World().FindAll<Bullet>().empty());
    EXPECT_TRUE(World().FindAll<Effect>().empty());
    EXPECT_TRUE(World().FindAll<WaterMelonBreak>().empty());
    EXPECT_TRUE(World().FindAll<WaterMelonChild>().empty());
    EXPECT_EQ(World().ObjectCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Launchers, NothingStays,
                         testing::Values(WeaponType::Rocket, WeaponType::Bee, WeaponType::VampireTeeth,
                                         WeaponType::WaterMelon),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
}  // namespace launcher_test
