// The windowed game started where there is no display at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/game_binary.hpp"

namespace {

TEST(NoDisplayTest, TheGameSaysThereIsNoDisplayAndSuggestsHeadless) {
    const auto game = e2e::GameBinary();
    ASSERT_TRUE(std::filesystem::exists(game)) << game << " is not built";
    // env -u removes the variables for the child alone. SDL_VIDEODRIVER goes too, since an
    // offscreen driver inherited from the caller would open without a display.
    const e2e::Outcome run = e2e::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                             e2e::Quote(game) + " --frames 1");
    EXPECT_EQ(run.exitCode, 2);
    // Each line adds 1 when it holds both phrases, so the advice has to stand on the same line as
    // the complaint, and be given once.
    int told = 0;
    for (const std::string& line : run.errLines)
        told += line.find("no display") != std::string::npos && line.find("--headless") != std::string::npos;
    EXPECT_EQ(told, 1) << "one line says so";
}

// The data is read while the display starts; a broken file still stops the game before any window
// is asked for, even where none could open.
TEST(NoDisplayTest, BrokenDataIsNamedBeforeAnyWindowIsAskedFor) {
    const auto game = e2e::GameBinary();
    ASSERT_TRUE(std::filesystem::exists(game)) << game << " is not built";
    const char* source = std::getenv("BOSS_ARENA_SOURCE");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("boss_arena_broken_data_" + std::to_string(::getpid()));
    // Leftovers would make the copy below fail, as it does not overwrite files.
    std::filesystem::remove_all(data);
    std::filesystem::copy(std::filesystem::path(source) / "assets" / "data", data);
    // Opening truncates the copied file, and the temporary stream closes at the end of the
    // statement, so the game finds a lone brace.
    std::ofstream(data / "GameData.json") << "{";
    std::vector<std::string> displays{"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "};
    // Where Xvfb is installed the same error is expected with a display present.
    if (e2e::OnPath("xvfb-run")) displays.push_back("xvfb-run -a -s \"-screen 0 1280x1024x24\" ");
    for (const std::string& display : displays) {
        const e2e::Outcome run =
            e2e::RunCommand(display + e2e::Quote(game) + " --frames 1 --data " + e2e::Quote(data.string()));
        EXPECT_EQ(run.exitCode, 2) << display;
        // An ASSERT, because the next checks index the first line.
        ASSERT_EQ(run.errLines.size(), 1u) << display;
        EXPECT_EQ(run.errLines[0].rfind("boss-arena: ", 0), 0u) << run.errLines[0];
        EXPECT_NE(run.errLines[0].find("GameData.json"), std::string::npos) << run.errLines[0];
    }
    std::filesystem::remove_all(data);
}

}  // namespace
