#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/game_binary.hpp"

using app::ParseCommandLine;
using app::UsageError;

namespace {

std::string ErrorOf(const std::vector<std::string>& args) {
    try {
        ParseCommandLine(args);
    } catch (const UsageError& e) {
        return e.message;
    }
    return "";
}

TEST(CommandLineTest, EveryOptionIsReadIntoTheOptions) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string script = (dir / "boss_arena_cli_script.jsonl").string();
    std::ofstream(script) << "{\"t\":1.0,\"app\":\"quit\"}\n";
    const app::Options o = ParseCommandLine({"--headless",
                                             "--frames",
                                             "12",
                                             "--seconds",
                                             "2.5",
                                             "--fixed-dt",
                                             "0.02",
                                             "--seed",
                                             "9",
                                             "--prefs",
                                             "p.json",
                                             "--data",
                                             dir.string(),
                                             "--script",
                                             script,
                                             "--trace",
                                             (dir / "t.jsonl").string(),
                                             "--width",
                                             "1080",
                                             "--height",
                                             "1920"});
    std::filesystem::remove(script);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.fixedDt, 0.02f);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.prefsPath, "p.json");
    EXPECT_EQ(o.dataDir, dir.string());
    EXPECT_EQ(o.scriptPath, script);
    EXPECT_EQ(o.tracePath, (dir / "t.jsonl").string());
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    const app::Options defaults = ParseCommandLine({});
    EXPECT_EQ(defaults.width, 540);
    EXPECT_EQ(defaults.height, 960);
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(ParseCommandLine({"--screenshot", (dir / "shot.png").string()}).screenshotPath,
              (dir / "shot.png").string());
}

TEST(CommandLineTest, BadArgumentsAndUnusableFilesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a number, got 'ten'"},
        {{"--width", "20"}, "--width must be between 64 and 16384"},
        {{"--height", "1e9"}, "--height needs a number"},
        {{"--script", "/nonexistent/input.jsonl"}, "--script: cannot read '/nonexistent/input.jsonl'"},
        {{"--script", "/tmp"}, "--script: cannot read '/tmp'"},
        {{"--trace", "/nonexistent/dir/trace.jsonl"},
         "--trace: cannot create '/nonexistent/dir/trace.jsonl'"},
        {{"--trace", "/tmp"}, "is a directory"},
        {{"--screenshot", "/nonexistent/dir/shot.png"}, "--screenshot: cannot create"},
        {{"--data", "/nonexistent/data"}, "--data: '/nonexistent/data' is not a readable folder"},
        {{"--headless", "--screenshot", "/tmp/shot.png"}, "--screenshot needs a window"},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf(c.args);
        EXPECT_NE(message.find(c.fragment), std::string::npos) << "got: " << message;
    }
}

TEST(CommandLineTest, TheGameSaysOneLineAndExitsWithTwo) {
    const auto game = e2e::GameBinary();
    ASSERT_TRUE(std::filesystem::exists(game)) << game << " is not built";
    for (const char* args : {"--frames -1", "--script /nonexistent/s.jsonl", "--width", "--nonsense"}) {
        const e2e::Outcome o = e2e::RunCommand(e2e::Quote(game) + " " + args);
        EXPECT_EQ(o.exitCode, 2) << args;
        ASSERT_EQ(o.errLines.size(), 1u) << args;
        EXPECT_EQ(o.errLines[0].rfind("boss-arena: ", 0), 0u) << o.errLines[0];
    }
    const e2e::Outcome help = e2e::RunCommand(e2e::Quote(game) + " --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
}

TEST(CommandLineTest, AHeadlessRunEndsOnSigtermLikeAQuit) {
    const auto game = e2e::GameBinary();
    ASSERT_TRUE(std::filesystem::exists(game));
    // A long run, told to stop a moment after it starts.
    const e2e::Outcome o =
        e2e::RunCommand("(" + e2e::Quote(game) + " --headless --seconds 100000 & pid=$!; " +
                        "sleep 0.3; kill -TERM $pid; wait $pid)");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_NE(o.out.find("frames headless"), std::string::npos) << "the loop ended and reported: " << o.out;
}

}  // namespace
