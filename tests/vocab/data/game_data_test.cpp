/*
 * Checks how GameData turns a level number into boss health and level data, and how GameConfig
 * picks dialog lines. GetCurrentLevelData stores the level it picks in levelData, and GetCurrentHp
 * reads from there, so the order of the two calls changes the result.
 */
#include "vocab/game_data.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/time/random.hpp"

namespace {

std::shared_ptr<LevelData> Level(std::vector<std::int32_t> hp) {
    auto level = std::make_shared<LevelData>();
    level->BossHp = std::move(hp);
    return level;
}

TEST(GameData, CurrentHpCyclesThroughTheAuthoredLevel) {
    GameData data;
    data.levelData = Level({100, 200, 300});
    struct Case {
        std::int32_t level;
        std::int32_t hp;
        const char* line;
    };
    // The index is the level's remainder by the count of three: 4 gives 1. A negative level wraps
    // to the end, so -1 gives 2, where the plain % operator would yield -1.
    for (const Case c : {Case{0, 100, "Level->0"}, Case{1, 200, "Level->1"}, Case{2, 300, "Level->2"},
                         Case{3, 100, "Level->0"}, Case{4, 200, "Level->1"}, Case{-1, 300, "Level->2"}}) {
        // A new capture for each case, so each holds the one line of its own query.
        engine::LogCapture log;
        EXPECT_EQ(data.GetCurrentHp(c.level), c.hp) << "level " << c.level;
        EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{c.line})
            << "level " << c.level;
    }
}

TEST(GameData, CurrentHpReadsTheLevelListOnlyAfterALevelIsChosen) {
    GameData data;
    data.levelData = Level({7});
    data.levelDatas = {Level({10, 11}), Level({20, 21}), Level({30, 31})};
    engine::LogCapture log;
    // The single-entry level wraps 4 to index 0.
    EXPECT_EQ(data.GetCurrentHp(4), 7);

    EXPECT_EQ(data.GetCurrentLevelData(4), data.levelDatas[1]);
    EXPECT_EQ(data.levelData, data.levelDatas[1]);
    // Level 4 picked entry 1 of three; within it, two health values wrap 4 to index 0, hence 20.
    EXPECT_EQ(data.GetCurrentHp(4), 20);
    EXPECT_EQ(log.Messages(engine::LogLevel::Info), (std::vector<std::string>{"Level->0", "1", "Level->0"}));
}

TEST(GameData, CurrentLevelIsTheIndexAloneAndLogsNothing) {
    GameData data;
    data.levelDatas = {Level({1}), Level({2}), Level({3}), Level({4})};
    engine::LogCapture log;
    // Four levels, so 9 leaves a remainder of 1.
    EXPECT_EQ(data.GetCurrentLevel(9), 1);
    EXPECT_EQ(data.GetCurrentLevel(0), 0);
    EXPECT_EQ(data.GetCurrentLevel(3), 3);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(data.levelData, nullptr);
}

TEST(GameData, EmptyListsFailTheQuery) {
    GameData data;
    EXPECT_THROW(data.GetCurrentHp(0), std::out_of_range);  // no level at all
    // Now a level exists but holds no health values; levelDatas stays empty throughout.
    data.levelData = Level({});
    EXPECT_THROW(data.GetCurrentHp(0), std::out_of_range);
    EXPECT_THROW(data.GetCurrentLevel(0), std::out_of_range);
    EXPECT_THROW(data.GetCurrentLevelData(0), std::out_of_range);
}

TEST(GameConfig, FixedDialogLineIsTheIndexedOne) {
    GameConfig config;
    config.DisalogBoos = {"a", "b", "c"};
    config.DialogIndex = 2;
    EXPECT_EQ(config.GetDiablogBoss(), "c");
    // Unlike levels, the dialog index does not wrap: one past the end and one below zero both
    // throw.
    for (const std::int32_t outside : {3, -1}) {
        config.DialogIndex = outside;
        EXPECT_THROW(config.GetDiablogBoss(), std::out_of_range) << outside;
    }
}

TEST(GameConfig, RandomDialogLineComesFromTheSecondSet) {
    GameConfig config;
    EXPECT_THROW(config.GetDiablogBoss2(), std::out_of_range);

    // A fixed seed makes the draws repeat from run to run.
    engine::Random::Seed(5);
    config.DisalogBoos2 = {"only"};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(config.GetDiablogBoss2(), "only");

    // Every line turns up, the last one too, and nothing else does.
    config.DisalogBoos2 = {"x", "y", "z"};
    std::set<std::string> seen;
    // With 300 draws from three lines, an even pick has practically no chance of missing one.
    for (int i = 0; i < 300; ++i) seen.insert(config.GetDiablogBoss2());
    EXPECT_EQ(seen, (std::set<std::string>{"x", "y", "z"}));
}

}  // namespace
