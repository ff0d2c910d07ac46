/*
 * Checks that the saved level goes from a preference file only on a clear yes, while the other
 * settings stay. Each test gets a fresh temporary folder and a path to a preference file that does
 * not exist until SaveProgress writes it. Two tests call app::ResetProgress directly, with string
 * streams in place of the terminal. The last one runs the game's binary through a shell with
 * /dev/null as input, so the options and exit codes are checked from the command line down to the
 * file.
 */
#include "app/progress_reset.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "e2e/game_binary.hpp"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class ProgressResetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the pattern is a writable string and
        // afterwards holds the real folder's name.
        std::string pattern = (fs::temp_directory_path() / "boss_arena_reset_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        prefs = fs::path(pattern) / "prefs.json";
    }
    void TearDown() override { fs::remove_all(prefs.parent_path()); }

    // A player on level 5 who turned the music off.
    void SaveProgress() const { std::ofstream(prefs) << R"({"g_l": 4, "music": 0})"; }
    // Reads the file afresh each time, so it shows what is on disk. A missing or malformed file
    // makes parse throw, which fails the test.
    nlohmann::json Saved() const { return nlohmann::json::parse(std::ifstream(prefs)); }

    fs::path prefs;
};

TEST_F(ProgressResetTest, ClearsTheLevelOnlyWhenThePlayerSaysSo) {
    const struct Case {
        const char* name;
        bool yes;
        // An empty string is a terminal that ends at once (exit code 1); nullopt becomes a null
        // stream pointer (exit code 2).
        std::optional<std::string> answer;  // what is typed on the terminal; none: no terminal
        int exitCode;
        bool cleared;
        const char* said;
    } cases[] = {
        {"answered yes", false, "y\n", 0, true, "cleared the saved progress in '"},
        {"answered YES", false, "YES\n", 0, true, "cleared the saved progress in '"},
        {"answered no", false, "n\n", 1, false, "kept the saved progress"},
        {"just enter", false, "\n", 1, false, "kept the saved progress"},
        {"end of input", false, "", 1, false, "kept the saved progress"},
        {"no terminal", false, std::nullopt, 2, false, "no terminal to ask on; add --yes"},
        {"--yes, no terminal", true, std::nullopt, 0, true, "cleared the saved progress in '"},
        {"--yes asks nothing", true, "n\n", 0, true, "cleared the saved progress in '"},
    };
    for (const Case& c : cases) {
        SaveProgress();
        std::istringstream typed(c.answer.value_or(""));
        std::ostringstream out, err;
        EXPECT_EQ(app::ResetProgress(prefs, c.yes, c.answer ? &typed : nullptr, out, err), c.exitCode) << c.name;
        // The two streams are joined, so a row pins the words but not the stream they go to. Only
        // the path of a cleared file must be on out.
        EXPECT_THAT(out.str() + err.str(), HasSubstr(c.said)) << c.name;
        if (c.cleared) {
            EXPECT_THAT(out.str(), HasSubstr(prefs.string())) << c.name;
        }
        EXPECT_EQ(Saved().contains("g_l"), !c.cleared) << c.name;
        // The default of -1 tells a lost key from the stored 0.
        EXPECT_EQ(Saved().value("music", -1), 0) << c.name << ": the settings stay";
    }
}

TEST_F(ProgressResetTest, NoSavedProgressIsNothingToClear) {
    std::ostringstream out, err;
    EXPECT_EQ(app::ResetProgress(prefs, false, nullptr, out, err), 0);
    EXPECT_THAT(out.str(), HasSubstr("no saved progress in '" + prefs.string() + "'"));
    // Having nothing to clear counts as success, and must not create the file.
    EXPECT_FALSE(fs::exists(prefs));
}

// The game itself, with no terminal on its input (as in CI), and the options it takes.
TEST_F(ProgressResetTest, TheGameAsksOnlyOnATerminal) {
    SaveProgress();
    // timeout ends a game that waits for an answer with code 124, which matches none of the codes
    // expected below.
    const std::string game = "timeout 60 " + e2e::Quote(e2e::GameBinary()) + " --prefs " + e2e::Quote(prefs);
    const e2e::Outcome refused = e2e::RunCommand(game + " --reset-progress </dev/null");
    EXPECT_EQ(refused.exitCode, 2);
    // An assertion rather than an expectation, because the next line indexes the first element.
    ASSERT_EQ(refused.errLines.size(), 1u);
    EXPECT_THAT(refused.errLines[0], HasSubstr("add --yes"));
    EXPECT_TRUE(Saved().contains("g_l"));

    const e2e::Outcome cleared = e2e::RunCommand(game + " --reset-progress --yes </dev/null");
    EXPECT_EQ(cleared.exitCode, 0);
    EXPECT_THAT(cleared.out, HasSubstr("cleared the saved progress in '" + prefs.string() + "'"));
    EXPECT_FALSE(Saved().contains("g_l"));

    const e2e::Outcome alone = e2e::RunCommand(game + " --yes </dev/null");
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_THAT(::testing::PrintToString(alone.errLines), HasSubstr("--yes goes with --reset-progress only"));
}

}  // namespace
