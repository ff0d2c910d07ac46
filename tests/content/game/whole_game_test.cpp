/*
 * Plays the game through injected touches, from the first shot to the next level, and checks what
 * a player would notice. One test kills the boss, waits for the game over panel and presses its
 * button; the others check that a touch on the weapon bar does not fire and that the weapon
 * follows the finger. Health and panel changes are read from both the live objects and the trace.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/game_scene.hpp"
#include "content/game/game_fixture.hpp"
#include "engine/ui/event_system.hpp"
#include "game/game_controller.hpp"

namespace game_test {
namespace {

using engine::TouchPhase;

float BarWidth(const nlohmann::json& uiEvent) { return uiEvent["size"][0].get<float>(); }

// The rifle hits for a quarter of the first level's health, so four shots kill.
class WholeGameTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Start applies this to the loaded data before it builds the scene, so it has to be set
        // before StartAndLoad.
        tune = [](GameAssets& a) { a.gameData->weaponDatas.at(0)->damage = 250; };
    }
};

TEST_F(WholeGameTest, ALevelFromTheFirstTouchToTheNextLevel) {
    StartAndLoad();
    ASSERT_EQ(Boss().HpInit, 1000);
    ASSERT_EQ(Boss().Hp, 1000);
    ASSERT_FALSE(Ui().gameOverPanel->IsVisible());

    // Drops the bar sizes traced during the load, which would otherwise come before the four
    // expected below.
    trace.clear();
    Touch(TouchPhase::Down, 0.5f, 0.55f);
    ASSERT_TRUE(RunUntil([&] { return Boss().Hp == 0; }, 200, kFrame)) << "the boss still has " << Boss().Hp;
    const double deathTime = Now();
    Touch(TouchPhase::Up, 0.5f, 0.55f);
    Frames(1);

    std::vector<float> widths;
    for (const auto& e : EventsOn("ui", "imgBossHp")) widths.push_back(BarWidth(e));
    // The full bar is 396 wide and each hit takes 250 of 1000 health, which is 99 of width: 297,
    // 198, 99, 0.
    EXPECT_EQ(widths, (std::vector<float>{297, 198, 99, 0})) << "the bar shrinks by a quarter per shot";
    EXPECT_EQ(Events("sound").empty(), false);

    ASSERT_TRUE(RunUntil([&] { return Ui().gameOverPanel->IsVisible(); }, 400, kFrame));
    EXPECT_NEAR(Now() - deathTime, 3.5, 2 * kFrame);
    EXPECT_EQ(EventsOn("show", "GameOverPanel").size(), 1u);

    Seconds(0.5f);  // the panel's in-animation
    trace.clear();
    ASSERT_TRUE(engine::EventSystem::Of(World()).Click("ContinueButton"));
    Frames(4);
    EXPECT_EQ(Manager().PlayerProfile->GameLevel, 1);
    EXPECT_EQ(Boss().HpInit, 1500) << "the next level's health comes from the data";
    EXPECT_EQ(Boss().Hp, 1500);
    const auto bar = EventsOn("ui", "imgBossHp");
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(BarWidth(bar.back()), 396) << "a full bar";
    EXPECT_EQ(EventsOn("hide", "GameOverPanel").size(), 1u);
    EXPECT_FALSE(Ui().gameOverPanel->IsVisible());
}

TEST_F(WholeGameTest, AFingerThatStartsOnTheWeaponBarDoesNotFire) {
    StartAndLoad();
    // On the 960 pixel high screen this is about 29 pixels from the bottom, inside the weapon
    // bar's strip.
    Touch(TouchPhase::Down, 0.5f, 0.03f);
    Seconds(1);
    EXPECT_EQ(Boss().Hp, 1000);
    EXPECT_EQ(Weapons().weapon->weaponState, WeaponState::Normal);
    Touch(TouchPhase::Up, 0.5f, 0.03f);
    Frames(1);
}

TEST_F(WholeGameTest, TheWeaponFollowsTheFingerAtItsOwnDepth) {
    StartAndLoad();
    // Read before any touch, so it is the weapon's own resting depth that both positions must
    // keep.
    const float depth = Weapons().weapon->GetTransform().Position().z;
    Touch(TouchPhase::Down, 0.25f, 0.5f);
    Frames(1);
    const engine::Vector3 left = Weapons().weapon->GetTransform().Position();
    Touch(TouchPhase::Move, 0.75f, 0.5f);
    Frames(1);
    const engine::Vector3 right = Weapons().weapon->GetTransform().Position();
    Touch(TouchPhase::Up, 0.75f, 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(left.z, depth);
    EXPECT_FLOAT_EQ(right.z, depth);
    EXPECT_LT(left.x, -0.5f);
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(left.y, right.y, 1e-4f);
}

}  // namespace
}  // namespace game_test
