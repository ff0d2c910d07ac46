/*
 * Checks what the boss does between hits: the flashing look, the taunt after a pause, where the
 * dialog lines come from, the turn-back one second after Reset and the electrified look. The
 * timing tests let game time pass and then read times or states, with either the fixture's frames
 * or exact quarter-second ones. The dialog tests call the setters directly many times over and
 * compare the set of lines seen with the lists in the config.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "boss_scene.hpp"
#include "engine/math/math.hpp"
#include "support/param_names.hpp"

namespace boss_controller_test {
namespace {

using engine::math::Angle;
using engine::math::Euler;
using Strings = std::vector<std::string>;

// Seconds from `start` to the nearest whole second.
double OffWholeSeconds(double t, double start) {
    // Measures early and late alike: 2.02 s and 2.98 s after the start are both 0.02 off.
    const double since = t - start;
    return std::abs(since - std::round(since));
}

TEST_F(BossControllerTest, TheBodyFlashesEverySecondUntilTheFirstHit) {
    boss->Reset();
    RunFrames(1);
    const size_t mark = Mark();
    const double setUpAt = Now();
    // The mark was taken before this call so that the first bossNormal counts as part of the
    // flashing.
    boss->SetInfo(100);
    // Twenty seconds leave room for about twenty changes, but only three and at least one
    // bossAngry are asked for, so the exact pattern stays open.
    RunFor(20);

    const Strings skins = SkinChanges(mark);
    ASSERT_GE(skins.size(), 3u);
    EXPECT_EQ(skins.front(), "bossNormal");
    for (const std::string& s : skins) EXPECT_TRUE(s == "bossNormal" || s == "bossAngry") << s;
    EXPECT_NE(std::find(skins.begin(), skins.end(), "bossAngry"), skins.end());
    for (const auto& l : Lines("material", mark))
        EXPECT_LE(OffWholeSeconds(l["t"], setUpAt), kDt + 1e-6) << "a change at t = " << l["t"];

    const size_t hit = Mark();
    const double hitAt = Now();
    Hit(10);
    RunFor(5);
    for (const auto& l : Lines("material", hit))
        EXPECT_NEAR(l["t"].get<double>(), hitAt, 1e-6) << "only the hit's own look";
    // 10 of 100 lost is below the first stage, so the hit's own look is the normal one.
    EXPECT_EQ(Skin(), "bossNormal");

    // The next level flashes again.
    const size_t next = Mark();
    StartLevel(100);
    RunFor(20);
    const Strings again = SkinChanges(next);
    EXPECT_NE(std::find(again.begin(), again.end(), "bossAngry"), again.end());
}

class DialogTimer : public BossControllerTest, public testing::WithParamInterface<bool> {};

// Quarter-second frames sum exactly, so the strict comparison shows.
TEST_P(DialogTimer, ATauntComesOnceWhenTheTimeSinceTheLastHitExceedsTheSetting) {
    // The setting decides whether the bubble appears; the text is changed and the timer stopped
    // either way.
    config->IsShowDialogBox = GetParam();
    constexpr float dt = 0.25f;
    StartLevel(100);
    Hit(10);
    RunFrames(6, dt);
    EXPECT_FALSE(textBoss->ActiveSelf());
    Hit(10);  // at 1.5 s: the count starts again
    // 8 x 0.25 = 2.0 s exactly, which equals the setting without exceeding it. The next frame
    // makes 2.25 s and brings the taunt.
    RunFrames(8, dt);
    EXPECT_EQ(boss->timerShowDialog, 2.0f);
    EXPECT_FALSE(textBoss->ActiveSelf()) << "2.0 s is not over 2.0 s";
    EXPECT_EQ(txtDialog->Text(), "Hello!");
    const size_t mark = Mark();

    RunFrames(1, dt);

    EXPECT_EQ(textBoss->ActiveSelf(), GetParam());
    const auto& taunts = config->DisalogBoos2;
    EXPECT_NE(std::find(taunts.begin(), taunts.end(), txtDialog->Text()), taunts.end()) << txtDialog->Text();
    EXPECT_FALSE(boss->startCheckTime);
    // Overwrites the taunt, so that any later one would be seen during the ten seconds that
    // follow.
    txtDialog->SetText("marker");
    RunFrames(40, dt);
    EXPECT_EQ(txtDialog->Text(), "marker") << "no second taunt without a hit";
    int shown = 0;
    // Counts only the moments when the bubble was switched on after the mark; other objects and
    // switching off are ignored.
    for (const auto& l : Lines("active", mark)) shown += l["obj"] == "textBoss" && l["active"] == true;
    EXPECT_EQ(shown, GetParam() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(BubbleShownOrNot, DialogTimer, testing::Bool(),
                         testing_support::BoolNames("Shown", "NotShown"));

TEST_F(BossControllerTest, DialogLinesComeFromTheConfig) {
    boss->SetDialog();
    EXPECT_EQ(txtDialog->Text(), "You again!");
    std::set<std::string> seen;
    // If the lines are equally likely, the chance of missing a given one of three in 60 draws is
    // (2/3)^60, about 3e-11. Comparing whole sets also shows that no other text turns up.
    for (int i = 0; i < 60; ++i) {
        boss->SetDialog2();
        seen.insert(txtDialog->Text());
    }
    EXPECT_EQ(seen, (std::set<std::string>(config->DisalogBoos2.begin(), config->DisalogBoos2.end())));
}

// The second taunt answers the weapon in hand where the data gives it lines, and falls back on the
// second list for a weapon without any (none, or an empty list).
struct HeldTaunt {
    const char* name;
    WeaponType held;
    std::set<std::string> expected;
};

class WeaponTaunts : public BossControllerTest, public testing::WithParamInterface<HeldTaunt> {};

TEST_P(WeaponTaunts, TheSecondTauntComesFromTheHeldWeaponsLinesWhenItHasAny) {
    // Covers the three cases: a weapon with lines, one with an empty list (Bee) and one with no
    // entry at all (Fire).
    config->weaponTaunts = {{WeaponType::Ak, {"Rifle one.", "Rifle two."}},
                            {WeaponType::Rocket, {"Boom?"}},
                            {WeaponType::Bee, {}}};
    Hold(GetParam().held);
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        boss->SetDialog2();
        seen.insert(txtDialog->Text());
    }
    EXPECT_EQ(seen, GetParam().expected);
}

// Must match DisalogBoos2 in the fixture's BuildData. It is written out again because the test
// parameters are made without a fixture to read the config from.
const std::set<std::string> kSecondList = {"Is that all?", "Tickles!", "Try harder."};

INSTANTIATE_TEST_SUITE_P(
    Weapons, WeaponTaunts,
    testing::Values(HeldTaunt{"RifleLines", WeaponType::Ak, {"Rifle one.", "Rifle two."}},
                    HeldTaunt{"RocketLine", WeaponType::Rocket, {"Boom?"}},
                    HeldTaunt{"NoLinesForFire", WeaponType::Fire, kSecondList},
                    HeldTaunt{"EmptyBeeLines", WeaponType::Bee, kSecondList}),
    [](const testing::TestParamInfo<HeldTaunt>& info) { return std::string(info.param.name); });

TEST_F(BossControllerTest, WithoutAWeaponInHandTheSecondListHolds) {
    config->weaponTaunts = {{WeaponType::Ak, {"Rifle one."}}};
    held.reset();
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        boss->SetDialog2();
        seen.insert(txtDialog->Text());
    }
    EXPECT_EQ(seen, kSecondList);
}

// setAt falls either before or after the check that Reset schedules for one second later.
struct TurnBack {
    const char* name;
    double setAt;  // seconds after Reset
    float yaw;
    bool turnedBack;
};

class TurnBackCheck : public BossControllerTest, public testing::WithParamInterface<TurnBack> {};

TEST_P(TurnBackCheck, OneSecondAfterResetOnlyAnExact270IsTurnedBack) {
    const TurnBack& c = GetParam();
    // SetInfo is not called here, since it also turns the body to (10, 180, 0) and would hide the
    // result.
    boss->Reset();
    RunFor(c.setAt);
    root->GetTransform().SetLocalEulerAngles({0, c.yaw, 0});
    // The yaw must survive the trip through the quaternion unchanged, or the cases would not test
    // an exact comparison with 270.
    ASSERT_EQ(root->GetTransform().LocalEulerAngles().y, c.yaw);
    // Runs well past the one-second point. With setAt at 1.2 the check is already over, and the
    // yaw staying at 270 shows that it is not repeated.
    RunFor(2);
    const engine::Quaternion expected = c.turnedBack ? Euler({10, 180, 0}) : Euler({0, c.yaw, 0});
    EXPECT_LT(Angle(root->GetTransform().LocalRotation(), expected), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnBackCheck,
                         testing::Values(TurnBack{"Exact270", 0.5, 270, true},
                                         TurnBack{"JustShortOf270", 0.5, 269.5f, false},
                                         TurnBack{"At90", 0.5, 90, false},
                                         TurnBack{"Exact270TooLate", 1.2, 270, false}),
                         testing_support::ByName());

// The fixture starts with the body on and the skeleton off, so both directions of the swap are
// covered.
TEST_F(BossControllerTest, TheElectrifiedLookSwapsTheBodyForTheSkeleton) {
    boss->SetActiveLighting(true);
    EXPECT_FALSE(bossMesh->ActiveSelf());
    EXPECT_TRUE(skeletonMesh->ActiveSelf());
    boss->SetActiveLighting(false);
    EXPECT_TRUE(bossMesh->ActiveSelf());
    EXPECT_FALSE(skeletonMesh->ActiveSelf());
}

}  // namespace
}  // namespace boss_controller_test
