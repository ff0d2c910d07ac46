/*
 * Checks that the on/off game options fall back to their defaults, are stored as 0 or 1 and are
 * read back by a new store on the same file. The fixture gives each test its own file and makes
 * its store the current one, which the static GameOptions functions then use. The tests loop over
 * one table of keys, defaults, getters and setters.
 */
#include "vocab/game_options.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/prefs_store.hpp"

namespace {

class GameOptionsTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time off each other's
        // file.
        file = std::filesystem::temp_directory_path() /
               ("game_options_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        std::filesystem::remove(file);
        Open();
    }
    void TearDown() override {
        // The current pointer is cleared before the store is destroyed, so it never dangles.
        engine::PrefsStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove(file);
    }
    // A new store on the same file: what the next start of the game reads.
    void Open() {
        engine::PrefsStore::SetCurrent(nullptr);
        // The new store is built before the assignment destroys the old one, so values must
        // already have been saved when this runs.
        store = std::make_unique<engine::PrefsStore>(file);
        engine::PrefsStore::SetCurrent(store.get());
    }

    std::filesystem::path file;
    std::unique_ptr<engine::PrefsStore> store;
};

struct OptionCase {
    const char* key;
    bool fallback;
    bool (*get)();
    void (*set)(bool);
};

const OptionCase kOptions[] = {
    {GameOptions::PAUSE_ON_FOCUS_LOSS, true, GameOptions::PauseOnFocusLoss, GameOptions::SetPauseOnFocusLoss},
    {GameOptions::SLOW_MOTION_FINISH, false, GameOptions::SlowMotionFinish, GameOptions::SetSlowMotionFinish},
    {GameOptions::CAMERA_SHAKE, true, GameOptions::CameraShake, GameOptions::SetCameraShake},
};

TEST_F(GameOptionsTest, EachOptionHasItsDefaultAndSurvivesARestart) {
    for (const OptionCase& o : kOptions) {
        EXPECT_EQ(o.get(), o.fallback) << o.key;
        o.set(!o.fallback);
        // The fallback -1 tells a missing key from a stored 0. An option that defaults to true has
        // just been set to false, so 0 is expected.
        EXPECT_EQ(store->Get(o.key, -1), o.fallback ? 0 : 1) << o.key;
    }
    store->Save();
    Open();
    for (const OptionCase& o : kOptions) {
        EXPECT_EQ(o.get(), !o.fallback) << o.key << " after a restart";
        o.set(o.fallback);
        EXPECT_EQ(o.get(), o.fallback) << o.key;
    }
}

// The stored 7 also overrides a default of true, so the default counts only while the key is
// missing.
TEST_F(GameOptionsTest, AStoredValueOtherThanOneIsOff) {
    for (const OptionCase& o : kOptions) {
        store->Set(o.key, 7);
        EXPECT_FALSE(o.get()) << o.key;
    }
}

}  // namespace
