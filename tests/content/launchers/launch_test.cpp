#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "launcher_arena.hpp"
#include "weapons/bee_bullet.hpp"

namespace launcher_test {
namespace {

struct LaunchCase {
    WeaponType type;
    const char* projectile;  // its template
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << EnumName(c.type);
}

class Launch : public LauncherArena, public testing::WithParamInterface<LaunchCase> {
  protected:
    void SetUp() override {
        LauncherArena::SetUp();
        const WeaponType type = GetParam().type;
        tune = [type](GameAssets& a) {
            a.gameData->weaponDatas.at(static_cast<int>(type) - 1)->fireRate = 0.5f;
        };
    }
};

// Held 1.3 s with a fire interval of 0.5 s: launches 0.2, 0.7 and 1.2 s after the first finger
// update. The model shows until the first launch, is hidden from then on while the finger is held
// and shows again on finger up.
TEST_P(Launch, HeldItLaunchesAfterAFifthOfASecondAndThenEveryIntervalWithItsModelHidden) {
    StartWith(GetParam().type);
    ASSERT_EQ(Held().Owner().Name(), std::string(EnumName(GetParam().type)));
    const double start = PressAndStart();
    std::vector<std::pair<double, bool>> shown;
    std::map<int, engine::Vector3> muzzle;  // by frame, as the frame left it
    while (Now() < start + 1.3 - 1e-6) {
        Frames(1);
        shown.emplace_back(Now() - start, Held().mesh->ActiveSelf());
        muzzle[FrameNumber()] = Held().posFire->Position();
    }
    Lift();
    Frames(1);
    EXPECT_TRUE(Held().mesh->ActiveSelf()) << "shown on finger up";
    EXPECT_EQ(Held().weaponState, WeaponState::Normal);

    const auto launches = Spawns(GetParam().projectile);
    ASSERT_EQ(launches.size(), 3u);
    const double expected[] = {0.2, 0.7, 1.2};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(launches[i].t - start, expected[i], kFrame + 1e-4) << "launch " << i;
    const double first = launches[0].t - start;
    for (const auto& [t, active] : shown) EXPECT_EQ(active, t < first - 1e-6) << "model at " << t << " s";
    // From the muzzle; the first, while the standing boss keeps the aim still, to the point.
    ASSERT_EQ(muzzle.count(launches[0].frame), 1u);
    EXPECT_LT(glm::length(launches[0].pos - muzzle[launches[0].frame]), 1e-4f);

    Seconds(1.0f);
    EXPECT_EQ(Spawns(GetParam().projectile).size(), 3u) << "nothing after the finger up";
}

// The bees stay until their timers: all three are there when the finger lifts.
TEST_P(Launch, ProjectilesInFlightWhenTheFingerLiftsFlyOn) {
    StartWith(GetParam().type);
    const double start = PressAndStart();
    while (Now() < start + 0.75 - 1e-6) Frames(1);
    ASSERT_EQ(Spawns(GetParam().projectile).size(), 2u);
    std::vector<std::pair<engine::Ref<Bullet>, engine::Vector3>> flying;
    for (Bullet* b : World().FindAll<Bullet>()) flying.emplace_back(b, b->GetTransform().Position());
    ASSERT_FALSE(flying.empty()) << "the second is on its way";
    Lift();
    Frames(2);
    for (const auto& [bullet, at] : flying) {
        ASSERT_TRUE(bullet) << "the finger up removes nothing";
        EXPECT_GT(glm::length(bullet->GetTransform().Position() - at), 0.05f) << "and it flies on";
    }
}

INSTANTIATE_TEST_SUITE_P(Launchers, Launch,
                         testing::Values(LaunchCase{WeaponType::Rocket, "Rocket"},
                                         LaunchCase{WeaponType::Bee, "Bee"},
                                         LaunchCase{WeaponType::VampireTeeth, "VampireBullet"},
                                         LaunchCase{WeaponType::WaterMelon, "WaterMelon"}),
                         [](const auto& info) { return std::string(EnumName(info.param.type)); });

// Bees are never removed by what they touch: three launched, three there.
TEST_F(LauncherArena, ThreeLaunchesOfTheBeeLauncherAreThreeBees) {
    tune = [](GameAssets& a) {
        a.gameData->weaponDatas.at(static_cast<int>(WeaponType::Bee) - 1)->fireRate = 0.5f;
    };
    StartWith(WeaponType::Bee);
    const double start = PressAndStart();
    while (Now() < start + 1.3 - 1e-6) Frames(1);
    Lift();
    Frames(1);
    EXPECT_EQ(World().FindAll<BeeBullet>().size(), 3u);
}

}  // namespace
}  // namespace launcher_test
