// The windowed game started where there is no display at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/game_binary.hpp"

namespace {

TEST(NoDisplayTest, TheGameSaysThereIsNoDisplayAndSuggestsHeadless) {
    const auto game = e2e::GameBinary();
    ASSERT_TRUE(std::filesystem::exists(game)) << game << " is not built";
    const e2e::Outcome run = e2e::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                             e2e::Quote(game) + " --frames 1");
    EXPECT_EQ(run.exitCode, 2);
    int told = 0;
    for (const std::string& line : run.errLines)
        told += line.find("no display") != std::string::npos && line.find("--headless") != std::string::npos;
    EXPECT_EQ(told, 1) << "one line says so";
}

}  // namespace
