#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "content/launchers/launcher_arena.hpp"
#include "ui/game_over_panel.hpp"

namespace {

// The errors of routines that ran on: a gone owner makes others fail too (the finger still held
// reaches for the weapon), which is not the jobs' doing.
int RoutineErrors(const engine::LogCapture& log) {
    int n = 0;
    for (const std::string& m : log.Messages(engine::LogLevel::Error))
        n += m.find("routine") != std::string::npos;
    return n;
}

struct AttackCase {
    WeaponType type;
    float heldSeconds;  // before the weapon goes: within the lead-in, or between two shots
    const char* fired;  // the template each shot spawns; the flame's ticks spawn nothing
};

void PrintTo(const AttackCase& c, std::ostream* os) {
    *os << EnumName(c.type) << " after " << c.heldSeconds << " s";
}

// A weapon destroyed while its attack job waits takes the job with it: the job never resumes on
// the gone weapon, so nothing more is fired and no step fails.
class AttackOwnerGone : public launcher_test::LauncherArena,
                        public testing::WithParamInterface<AttackCase> {};

TEST_P(AttackOwnerGone, EndsItsJobMidWait) {
    StartWith(GetParam().type);
    PressAndStart();
    Seconds(GetParam().heldSeconds);
    Weapon& held = Held();
    const engine::Job job = held.jobAttack;
    ASSERT_TRUE(job.IsRunning());
    World().DestroyNow(held.Owner());
    EXPECT_FALSE(job.IsRunning());
    const size_t fired = Spawns(GetParam().fired).size();
    Seconds(2);
    EXPECT_EQ(RoutineErrors(log), 0);
    EXPECT_EQ(Spawns(GetParam().fired).size(), fired);
}

INSTANTIATE_TEST_SUITE_P(Weapons, AttackOwnerGone,
                         testing::Values(AttackCase{WeaponType::Ak, 0.1f, "NongSung"},
                                         AttackCase{WeaponType::Ak, 0.3f, "NongSung"},
                                         AttackCase{WeaponType::Pistol, 0.3f, "NongSung"},
                                         AttackCase{WeaponType::Fire, 0.1f, ""},
                                         AttackCase{WeaponType::Electric, 0.1f, "LightingBoss"},
                                         AttackCase{WeaponType::Electric, 0.3f, "LightingBoss"},
                                         AttackCase{WeaponType::Rocket, 0.3f, "Rocket"},
                                         AttackCase{WeaponType::Bee, 0.3f, "Bee"},
                                         AttackCase{WeaponType::VampireTeeth, 0.3f, "VampireBullet"},
                                         AttackCase{WeaponType::WaterMelon, 0.3f, "WaterMelon"}));

// The boss's jobs (its flashing from the level's start, its death after the killing blow) end with
// the boss.
class BossOwnerGone : public game_test::GameFixture, public testing::WithParamInterface<bool> {};

TEST_P(BossOwnerGone, EndsItsJobsMidWait) {
    const bool killed = GetParam();
    StartAndLoad();
    if (killed) {
        Boss().Hp = 1;
        Boss().TakeDamage(1, true, true);
        ASSERT_TRUE(Boss().jobDie.IsRunning());
    } else {
        ASSERT_TRUE(Boss().jobBossMat.IsRunning());
    }
    Seconds(0.5f);
    World().DestroyNow(Boss().Owner());
    const size_t materials = Events("material").size();
    Seconds(4);
    EXPECT_EQ(RoutineErrors(log), 0);
    EXPECT_EQ(Events("material").size(), materials);
    EXPECT_TRUE(EventsOn("show", "GameOverPanel").empty());
}

INSTANTIATE_TEST_SUITE_P(Jobs, BossOwnerGone, testing::Bool(),
                         [](const auto& info) { return info.param ? "Dying" : "Flashing"; });

}  // namespace
