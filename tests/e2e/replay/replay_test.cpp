#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "e2e/game_binary.hpp"

namespace fs = std::filesystem;

namespace {

class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("boss_arena_replay_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "script.jsonl") << "{\"t\":0.2,\"touch\":\"down\",\"id\":0,\"x\":0.5,\"y\":0.5}\n"
                                               "{\"t\":0.3,\"touch\":\"up\",\"id\":0,\"x\":0.5,\"y\":0.5}\n"
                                               "{\"t\":0.5,\"touch\":\"down\",\"id\":1,\"x\":0.3,\"y\":0.6}\n"
                                               "{\"t\":0.55,\"touch\":\"up\",\"id\":1,\"x\":0.3,\"y\":0.6}\n"
                                               "{\"t\":2.0,\"click\":\"ResetButton\"}\n"
                                               "{\"t\":2.5,\"app\":\"pause\"}\n"
                                               "{\"t\":2.6,\"app\":\"resume\"}\n"
                                               "{\"t\":3.0,\"app\":\"quit\"}\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    e2e::Outcome Replay(const std::string& traceName, int seed = 7) {
        return e2e::RunCommand(
            e2e::Quote(e2e::GameBinary()) + " --headless --fixed-dt 0.016666667 --seconds 10" + " --seed " +
            std::to_string(seed) + " --prefs " + e2e::Quote(dir / "prefs.json") + " --script " +
            e2e::Quote(dir / "script.jsonl") + " --trace " + e2e::Quote(dir / traceName));
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
};

TEST_F(ReplayTest, SameScriptAndSeedGiveTheSameTrace) {
    ASSERT_EQ(Replay("a.jsonl").exitCode, 0);
    ASSERT_EQ(Replay("b.jsonl").exitCode, 0);
    const std::string a = Read("a.jsonl");
    EXPECT_EQ(a, Read("b.jsonl"));

    // The script's touches threw two balls, the button cleared them, and the quit line ended the
    // run at 3 s instead of 10.
    std::map<std::string, int> events;
    double lastTime = 0;
    std::istringstream lines(a);
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        ++events[j.at("event").get<std::string>()];
        EXPECT_GE(j.at("t").get<double>(), lastTime);
        lastTime = j.at("t").get<double>();
        ASSERT_TRUE(j.contains("frame"));
    }
    EXPECT_EQ(events["spawn"], 2);
    EXPECT_EQ(events["impulse"], 2);
    EXPECT_EQ(events["destroy"], 2);
    EXPECT_GE(events["sound"], 1);
    EXPECT_LE(lastTime, 3.0);
}

TEST_F(ReplayTest, ABrokenScriptStopsTheRunWithOneLine) {
    std::ofstream(dir / "script.jsonl") << "{\"t\":1,\"click\":\"A\"}\n{\"t\":0.5,\"app\":\"quit\"}\n";
    const e2e::Outcome o = Replay("c.jsonl");
    EXPECT_EQ(o.exitCode, 2);
    ASSERT_EQ(o.errLines.size(), 1u);
    EXPECT_THAT(o.errLines[0], testing::HasSubstr("script.jsonl:2: times must not go backwards"));
}

}  // namespace
