/*
 * Drives the held weapon through touches and clicks on the weapon bar, then checks what is left
 * when the finger lifts or the weapon changes. Each test loads the game, holds a finger at one
 * fixed point, runs some frames and reads two sources: the live weapon and boss objects, and the
 * recorded event trace. The trace only grows during a test, so a test notes its length just before
 * the action and looks at later lines alone. The two parameterized suites share one check of the
 * released weapon.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "boss/boss_controller.hpp"
#include "content/game/game_fixture.hpp"
#include "engine/ui/event_system.hpp"
#include "vocab/game_enums.hpp"
#include "weapons/ak.hpp"

namespace game_test {
namespace {

using engine::TouchPhase;

// The bar's group that holds each weapon.
const char* GroupOf(WeaponType type) {
    switch (type) {
        case WeaponType::Ak:
        case WeaponType::Pistol:
            return "GroupItem_Bullet";
        case WeaponType::Fire:
        case WeaponType::Electric:
            return "GroupItem_Brush";
        case WeaponType::Rocket:
            return "GroupItem_Chair";
        case WeaponType::Bee:
        case WeaponType::VampireTeeth:
            return "GroupItem_Clown";
        default:
            return "GroupItem_Shuriken";
    }
}

// A finger held on the boss, then lifted or the weapon changed under it, on the real arena.
class InputControllerTest : public GameFixture {
  protected:
    // Clicks the group first, then the weapon's item inside it. A failed ASSERT here returns from
    // this helper only; the calling test is marked failed but runs on.
    void Choose(WeaponType type) {
        engine::EventSystem& ui = engine::EventSystem::Of(World());
        ASSERT_TRUE(ui.Click(GroupOf(type)));
        ASSERT_TRUE(ui.Click("WeaponItem_" + std::string(EnumName(type))));
    }
    // Down and Up use the same point, so the release adds no movement of its own.
    void Hold() { Touch(TouchPhase::Down, 0.5f, 0.55f); }
    void Lift() { Touch(TouchPhase::Up, 0.5f, 0.55f); }
    // Stops of the effects source in the trace from line `from` on.
    int EffectStopsSince(size_t from) const {
        // value() with a default yields an empty string for a line without that key, so trace
        // lines of other kinds are passed over instead of throwing.
        int stops = 0;
        for (size_t i = from; i < trace.size(); ++i)
            if (trace[i].value("event", "") == "sound" && trace[i].value("source", "") == "soundSource" &&
                trace[i].value("op", "") == "stop")
                ++stops;
        return stops;
    }
    // What a weapon leaves when its finger is up: stopped, no smoke, no scream.
    void ExpectLetGo(const Weapon& weapon) {
        EXPECT_EQ(weapon.weaponState, WeaponState::Normal);
        EXPECT_FALSE(weapon.jobAttack.IsRunning());
        EXPECT_FALSE(Boss().bossSmoke->ActiveSelf());
        // The job handle itself must be empty here, whereas the attack job above is only asked
        // whether it runs.
        EXPECT_FALSE(Boss().jobBossLa);
    }
};

struct LiftCase {
    const char* name;
    WeaponType type;
    bool stopsTheSound;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name in
    // failure messages.
    friend void PrintTo(const LiftCase& c, std::ostream* os) { *os << c.name; }
};

class FingerUp : public InputControllerTest, public testing::WithParamInterface<LiftCase> {};

TEST_P(FingerUp, StopsTheWeaponTheSmokeAndTheScreamAndOnlyTheRiflesOrFlamesSound) {
    StartAndLoad();
    Choose(GetParam().type);
    Hold();
    Seconds(1);
    // The wait of one second has to bring the weapon into Fire; otherwise the checks after the
    // lift would pass on a weapon that never fired.
    Weapon& weapon = *Weapons().weapon;
    ASSERT_EQ(weapon.weaponState, WeaponState::Fire);
    // Taken right before the lift, so stops of the effects source during loading, choosing or
    // firing are not counted.
    const size_t before = trace.size();
    Lift();
    Frames(1);
    ExpectLetGo(weapon);
    // An exact count: a second stop for the rifle fails just as a missing one does, and the other
    // weapons must cause none.
    EXPECT_EQ(EffectStopsSince(before), GetParam().stopsTheSound ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Weapons, FingerUp,
                         testing::Values(LiftCase{"Rifle", WeaponType::Ak, true},
                                         LiftCase{"Flamethrower", WeaponType::Fire, true},
                                         LiftCase{"Pistol", WeaponType::Pistol, false},
                                         LiftCase{"ElectricGun", WeaponType::Electric, false},
                                         LiftCase{"Rocket", WeaponType::Rocket, false},
                                         LiftCase{"Melon", WeaponType::WaterMelon, false}),
                         [](const testing::TestParamInfo<LiftCase>& info) { return info.param.name; });

struct SwitchCase {
    const char* name;
    WeaponType from;
    WeaponType to;
    bool stopsTheSound;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

class SwitchWhileFiring : public InputControllerTest, public testing::WithParamInterface<SwitchCase> {};

// A click (or a second finger on the bar) chooses another weapon while the finger fires.
TEST_P(SwitchWhileFiring, LetsGoOfTheOldWeaponAsIfItsFingerWereLiftedAndTheFingerFiresTheNew) {
    StartAndLoad();
    Choose(GetParam().from);
    Hold();
    Seconds(1);
    // Bound before the switch, because afterwards Weapons().weapon is the newly chosen one. The
    // old weapon's object must outlive the switch for the later checks to read it.
    Weapon& old = *Weapons().weapon;
    const size_t before = trace.size();
    // No lift comes before this: the finger stays down, so the new weapon gets no fresh Down event
    // and must start from the touch already held.
    Choose(GetParam().to);
    Frames(1);
    ExpectLetGo(old);
    EXPECT_EQ(EffectStopsSince(before), GetParam().stopsTheSound ? 1 : 0);
    EXPECT_EQ(Weapons().weapon->weaponState, WeaponState::Fire) << "the finger still held fires the new one";
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, SwitchWhileFiring,
    testing::Values(SwitchCase{"RifleToPistol", WeaponType::Ak, WeaponType::Pistol, true},
                    SwitchCase{"FlameToRocket", WeaponType::Fire, WeaponType::Rocket, true},
                    SwitchCase{"ElectricToRifle", WeaponType::Electric, WeaponType::Ak, false}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST_F(InputControllerTest, ARiflesTracersEndWhenAnotherWeaponIsChosenInTheShotsFrame) {
    StartAndLoad();
    Hold();
    // The cast is unchecked and relies on the rifle being the weapon held after loading, since
    // this test chooses none before it.
    auto& rifle = static_cast<Ak&>(*Weapons().weapon);
    // Stops at the first frame that leaves a tracer active, so the switch below comes before that
    // tracer has had a further frame to end.
    ASSERT_TRUE(RunUntil([&] { return !rifle.m_ActiveTrails.empty(); }, 120, kFrame));
    Choose(WeaponType::Pistol);
    Frames(1);
    EXPECT_TRUE(rifle.m_ActiveTrails.empty());
    size_t trails = 0, gone = 0;
    for (const auto& line : Events("spawn"))
        if (line.value("template", "") == "PrefabRayTrail") ++trails;
    for (const auto& line : Events("destroy"))
        if (line.value("obj", "").starts_with("PrefabRayTrail")) ++gone;
    // Without this, zero spawned and zero destroyed would satisfy the equality below.
    EXPECT_GT(trails, 0u);
    EXPECT_EQ(gone, trails) << "no tracer stays on screen";
}

TEST_F(InputControllerTest, PressingTheHeldWeaponsOwnButtonLeavesItsBurstAlone) {
    StartAndLoad();
    Hold();
    Seconds(1);
    const size_t before = trace.size();
    const int hp = Boss().Hp;
    // Only the item is clicked, and it belongs to the weapon already firing.
    ASSERT_TRUE(engine::EventSystem::Of(World()).Click("WeaponItem_Ak"));
    Seconds(1);
    std::vector<double> shots;
    // One pass does two jobs: it rejects any new start of the rifle's clip, and it collects the
    // time of each change to the boss's health bar as one shot.
    for (size_t i = before; i < trace.size(); ++i) {
        const auto& line = trace[i];
        EXPECT_FALSE(line.value("event", "") == "sound" && line.value("clip", "") == "Ak") << line.dump();
        if (line.value("event", "") == "ui" && line.value("obj", "") == "imgBossHp")
            shots.push_back(line["t"].get<double>());
    }
    const float fireRate = Weapons().weapon->weaponData->fireRate;
    // Ties the two records together: with 6 bar updates the boss must have lost exactly 6 times
    // the damage, so no hit goes unseen.
    EXPECT_EQ(Boss().Hp, hp - static_cast<int>(shots.size()) * Weapons().weapon->weaponData->damage);
    ASSERT_GE(shots.size(), 5u);
    // Compares neighbouring shots, starting at the second. The tolerance of 0.02 s is a little
    // over one frame of 1/60 s, so a burst restarted by the click would show as an uneven gap.
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], fireRate, 0.02) << i;
}

}  // namespace
}  // namespace game_test
