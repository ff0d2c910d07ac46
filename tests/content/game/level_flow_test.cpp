/*
 * Follows the level number from the preference g_l through loading, the boss's health, the kill
 * and Continue, and back to disk. The tests start the whole game through the fixture and then
 * drive it by GameController, by damage or by the panel's button. Two copies of the number matter:
 * the one in the player profile, which moves with the level, and the stored one, which catches up
 * at a pause, a quit or a winning blow. A load is spread over several frames, so the boss's health
 * is checked only after some have run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "content/game/game_fixture.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/event_system.hpp"
#include "game/game_controller.hpp"
#include "ui/game_over_panel.hpp"
#include "vocab/player_profile.hpp"

namespace game_test {
namespace {

class LevelFlowTest : public GameFixture {};

TEST_F(LevelFlowTest, TheBossGetsTheSavedLevelsHealth) {
    // Health does not simply grow with the level: 7 expects 1500, as level 1 does further down,
    // and 11 expects 4000, as level 5 does.
    const struct {
        std::optional<int> saved;
        int hp;
    } cases[] = {{std::nullopt, 1000}, {0, 1000}, {7, 1500}, {11, 4000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "first run");
        // Starting registers the systems and builds the scene in the current world, so each case
        // needs a new one.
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
    // A second PrefsStore on the same path reads what is on disk, where prefs could show a value
    // held only in memory.
    EXPECT_EQ(engine::PrefsStore(prefsFile).Get("g_l", -1), 5) << "the pause saved the file";

    // No frame runs before Quit, so the new number must not wait for the load: 5 becomes 6 and is
    // saved at once.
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

    // The profile still says 4 here, so a pause that simply stored it would put 4 over the 5 on
    // disk.
    World().SetApplicationPaused(true);
    Frames(1);
    EXPECT_EQ(engine::PrefsStore(prefsFile).Get("g_l", -1), 5);

    // Continue takes the profile from 4 to 5, the number already on disk. Counting the win both at
    // the blow and at Continue would leave 6.
    GameController::Instance()->NextLevel();
    World().Quit();
    EXPECT_EQ(engine::PrefsStore(prefsFile).Get("g_l", -1), 5) << "level 5 is not won yet";
}

TEST_F(LevelFlowTest, ASecondLoadKillsTheFirst) {
    StartAndLoad();
    Boss().TakeDamage(100, true, true);
    // Drops the bar event of the hit above, so that the count at the end covers the loads alone.
    trace.clear();
    GameController::Instance()->LoadLevel();
    // One frame is too few for a load to finish, so the second call meets the first still under
    // way. The four frames after it would let a surviving first load fill the bar too.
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

TEST_F(LevelFlowTest, AStoredLevelOutOfRangeLoadsClampedAndContinueNeverOverflows) {
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    // A negative level loads as 0 and one above the maximum as the maximum. kTop - 2 loads
    // unchanged, and a single Continue takes it to the maximum, where further ones leave it.
    const struct {
        std::int32_t saved;
        std::int32_t loaded;
        std::int32_t afterContinue;
    } cases[] = {{-1, 0, 1},
                 {std::numeric_limits<std::int32_t>::min(), 0, 1},
                 {kTop, PlayerProfile::kMaxGameLevel, PlayerProfile::kMaxGameLevel},
                 {kTop - 2, kTop - 2, PlayerProfile::kMaxGameLevel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        world = std::make_unique<engine::World>();
        StartAndLoad(c.saved);
        EXPECT_EQ(Manager().PlayerProfile->GameLevel, c.loaded);
        EXPECT_GT(Boss().HpInit, 0);
        GameController::Instance()->NextLevel();
        Frames(4);
        // The store is read with no frame in between, so the save has to happen within the pause
        // call.
        World().SetApplicationPaused(true);
        EXPECT_EQ(prefs->Get("g_l", -1), c.afterContinue);
    }
}

TEST_F(LevelFlowTest, ContinueCountsOnceHoweverOftenItIsPressedAsThePanelGoes) {
    StartAndLoad();
    Ui().gameOverPanel->SetInfo(true);
    Seconds(0.5f);
    engine::EventSystem& ui = engine::EventSystem::Of(World());
    ASSERT_TRUE(ui.Click("ContinueButton"));
    // The results of the later clicks are ignored, since the button may refuse them. What counts
    // is that the level ends at 1, not 2 or 3.
    ui.Click("ContinueButton");  // the double tap's second press, in the same frame
    Frames(1);
    ui.Click("ContinueButton");
    Frames(4);
    EXPECT_EQ(Manager().PlayerProfile->GameLevel, 1);
    EXPECT_EQ(Boss().HpInit, 1500);
}

TEST_F(LevelFlowTest, ALevelLoadedBeforeTheOldDeathsPanelShowsNeverGetsIt) {
    StartAndLoad();
    Boss().TakeDamage(Boss().Hp, true, true);
    Seconds(1);
    GameController::Instance()->LoadLevel();
    // With the second before the load this makes 5 s since the death, well past the 3.5 s after
    // which the panel would come.
    Seconds(4);
    EXPECT_FALSE(Ui().gameOverPanel->IsVisible());
    EXPECT_EQ(Boss().Hp, 1000) << "the level is there to play";
}

}  // namespace
}  // namespace game_test
