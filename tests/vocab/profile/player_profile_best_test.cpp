#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/prefs_store.hpp"
#include "vocab/player_profile.hpp"
#include "vocab/player_pref_parameter.hpp"

namespace {

class PlayerProfileBest : public ::testing::Test {
  protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() /
               ("boss_arena_best_" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(file);
        store = std::make_unique<engine::PrefsStore>(file);
        engine::PrefsStore::SetCurrent(store.get());
    }
    void TearDown() override {
        engine::PrefsStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove(file);
    }
    std::filesystem::path file;
    std::unique_ptr<engine::PrefsStore> store;
};

// What a stored entry is worth as a best; the store holds integers only, so a bad entry is one no
// kill could have left.
TEST_F(PlayerProfileBest, AnEntryNoKillCouldLeaveIsNoBest) {
    EXPECT_EQ(PlayerProfile::BestKey(3), "best_ms_3");
    EXPECT_FALSE(PlayerProfile::BestMs(3).has_value()) << "missing";
    const struct {
        int stored;
        std::optional<int> best;
    } cases[] = {{8300, 8300},
                 {1, 1},
                 {0, std::nullopt},
                 {-40, std::nullopt},
                 {PlayerProfile::kMaxBestMs, PlayerProfile::kMaxBestMs},
                 {PlayerProfile::kMaxBestMs + 1, std::nullopt}};
    for (const auto& c : cases) {
        store->Set("best_ms_3", c.stored);
        EXPECT_EQ(PlayerProfile::BestMs(3), c.best) << c.stored;
        EXPECT_FALSE(PlayerProfile::BestMs(4).has_value()) << "another level's entry";
    }
}

TEST_F(PlayerProfileBest, OnlyAFasterKillReplacesTheBest) {
    EXPECT_TRUE(PlayerProfile::OfferBestMs(0, 9000));
    EXPECT_FALSE(PlayerProfile::OfferBestMs(0, 9000));
    EXPECT_FALSE(PlayerProfile::OfferBestMs(0, 12000));
    EXPECT_TRUE(PlayerProfile::OfferBestMs(0, 8999));
    EXPECT_EQ(store->Get("best_ms_0"), 8999);
    store->Set("best_ms_0", -1);
    EXPECT_TRUE(PlayerProfile::OfferBestMs(0, 20000)) << "over a bad entry";
    EXPECT_EQ(store->Get("best_ms_0"), 20000);
}

// A first run has no level stored and no level ever won; a win is kept apart from the level, so a
// progress reset does not bring the first run's hint back.
TEST_F(PlayerProfileBest, AFirstRunIsOneWithNoLevelAndNoWin) {
    EXPECT_TRUE(PlayerProfile::IsFirstRun());
    store->Set(PlayerPrefParam::GAME_LEVEL, 0);
    EXPECT_FALSE(PlayerProfile::IsFirstRun());
    store->Remove(PlayerPrefParam::GAME_LEVEL);
    EXPECT_TRUE(PlayerProfile::IsFirstRun());
    PlayerProfile profile;
    profile.SaveWon();
    EXPECT_TRUE(PlayerProfile::HasWonOnce());
    store->Remove(PlayerPrefParam::GAME_LEVEL);
    EXPECT_FALSE(PlayerProfile::IsFirstRun());
    EXPECT_EQ(engine::PrefsStore(file).Get(PlayerPrefParam::WON_ONCE), 1) << "saved with the win";
}

}  // namespace
