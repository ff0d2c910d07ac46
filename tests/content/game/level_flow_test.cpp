#include <gtest/gtest.h>

#include <string>

#include "content/game/game_fixture.hpp"
#include "engine/log/log.hpp"
#include "game/game_controller.hpp"

namespace game_test {
namespace {

class LevelFlowTest : public GameFixture {};

TEST_F(LevelFlowTest, TheBossGetsTheSavedLevelsHealth) {
    const struct {
        std::optional<int> saved;
        int hp;
    } cases[] = {{std::nullopt, 1000}, {0, 1000}, {7, 1500}, {11, 4000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "first run");
        world = std::make_unique<engine::World>();
        StartAndLoad(c.saved);
        EXPECT_EQ(Boss().HpInit, c.hp);
        EXPECT_EQ(Boss().Hp, c.hp);
        EXPECT_EQ(Manager().PlayerProfile->GameLevel, c.saved.value_or(0));
        EXPECT_TRUE(log.Contains("Level->")) << "the health lookup names the level";
    }
}

TEST_F(LevelFlowTest, TheLevelReachesTheStoreOnPauseAndOnQuit) {
    StartAndLoad(4);
    GameController::Instance()->NextLevel();
    Frames(4);
    EXPECT_EQ(Boss().HpInit, 4000);
    EXPECT_EQ(prefs->Get("g_l", -1), 4) << "not written by the level change itself";

    World().SetApplicationPaused(false);
    Frames(1);
    EXPECT_TRUE(log.Contains("---------------OnApplicationPause = False"));
    EXPECT_EQ(prefs->Get("g_l", -1), 4) << "resuming saves nothing";

    World().SetApplicationPaused(true);
    Frames(1);
    EXPECT_TRUE(log.Contains("---------------OnApplicationPause = True"));
    EXPECT_EQ(prefs->Get("g_l", -1), 5);
    EXPECT_EQ(engine::PrefsStore(prefsFile).Get("g_l", -1), 5) << "the pause saved the file";

    GameController::Instance()->NextLevel();
    World().Quit();
    EXPECT_TRUE(log.Contains("---------------OnQuit"));
    EXPECT_EQ(prefs->Get("g_l", -1), 6);
    EXPECT_EQ(engine::PrefsStore(prefsFile).Get("g_l", -1), 6) << "the quit saved the file";
}

// The level won is on disk from the killing blow on, before any pause or Continue: a crash or a
// kill on the game-over panel keeps it, and a pause there does not take it back.
TEST_F(LevelFlowTest, TheKillingBlowWritesTheNextLevelToTheFile) {
    StartAndLoad(4);
    Boss().TakeDamage(Boss().Hp, true, true);
    EXPECT_EQ(engine::PrefsStore(prefsFile).Get("g_l", -1), 5);
    EXPECT_EQ(Manager().PlayerProfile->GameLevel, 4) << "the level itself moves on at Continue";

    World().SetApplicationPaused(true);
    Frames(1);
    EXPECT_EQ(engine::PrefsStore(prefsFile).Get("g_l", -1), 5);

    GameController::Instance()->NextLevel();
    World().Quit();
    EXPECT_EQ(engine::PrefsStore(prefsFile).Get("g_l", -1), 5) << "level 5 is not won yet";
}

TEST_F(LevelFlowTest, ASecondLoadKillsTheFirst) {
    StartAndLoad();
    Boss().TakeDamage(100, true, true);
    trace.clear();
    GameController::Instance()->LoadLevel();
    Frames(1);
    GameController::Instance()->LoadLevel();
    Frames(4);
    EXPECT_EQ(Boss().Hp, 1000);
    EXPECT_EQ(EventsOn("ui", "imgBossHp").size(), 1u) << "only the second load fills the bar";
}

TEST_F(LevelFlowTest, PreviousLevelStopsAtTheFirst) {
    StartAndLoad(1);
    GameController::Instance()->PreviousLevel();
    Frames(4);
    EXPECT_EQ(Manager().PlayerProfile->GameLevel, 0);
    GameController::Instance()->PreviousLevel();
    Frames(4);
    EXPECT_EQ(Manager().PlayerProfile->GameLevel, 0);
    EXPECT_EQ(Boss().HpInit, 1000);
}

}  // namespace
}  // namespace game_test
