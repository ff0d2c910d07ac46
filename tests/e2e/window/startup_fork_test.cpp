// The windowed game's start, where SDL's video looks for a session bus: with none known, D-Bus forks
// a child to launch one. That fork must come while the game has no other thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/game_binary.hpp"

namespace {

TEST(StartupForkTest, EveryForkComesWhileTheGameHasOneThread) {
    if (!e2e::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    const auto game = e2e::GameBinary();
    ASSERT_TRUE(std::filesystem::exists(game)) << game << " is not built";
    const auto guard = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libfork_guard.so";
    ASSERT_TRUE(std::filesystem::exists(guard)) << guard << " is not built";
    const std::string prefs =
        (std::filesystem::temp_directory_path() / ("boss_arena_fork_prefs_" + std::to_string(::getpid())))
            .string();
    // No bus address and no user bus, so D-Bus has to launch one; the sanitizers' runtime is not
    // the first library once the guard is preloaded, which they accept when told.
    const e2e::Outcome run = e2e::RunCommand(
        "xvfb-run -a -s \"-screen 0 1280x1024x24\" env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR "
        "ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" LD_PRELOAD=" +
        e2e::Quote(guard.string()) + " " + e2e::Quote(game.string()) + " --frames 3 --prefs " +
        e2e::Quote(prefs));
    std::filesystem::remove(prefs);
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> forks;
    for (const std::string& line : run.errLines)
        if (line.rfind("fork-guard: ", 0) == 0) forks.push_back(line);
    ASSERT_THAT(forks, testing::Not(testing::IsEmpty())) << "the bus was looked for without a fork";
    EXPECT_THAT(forks, testing::Each("fork-guard: 1"));
}

}  // namespace
