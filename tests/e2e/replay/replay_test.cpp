/*
 * Replays a scripted session in the headless game and reads the trace it writes. One test runs the
 * same script and seed twice, demands identical traces, and then counts events in one of them to
 * show that the session really played out. The other feeds a script with times out of order and
 * expects the game to refuse it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "e2e/game_binary.hpp"

namespace fs = std::filesystem;

namespace {

class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps parallel runs of this program apart.
        dir = fs::temp_directory_path() / ("boss_arena_replay_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // The rifle held for a second and a half, then a pause and a quit.
        std::ofstream(dir / "script.jsonl") << "{\"t\":0.2,\"touch\":\"down\",\"id\":0,\"x\":0.5,\"y\":0.55}\n"
                                               "{\"t\":0.5,\"touch\":\"move\",\"id\":0,\"x\":0.4,\"y\":0.6}\n"
                                               "{\"t\":1.7,\"touch\":\"up\",\"id\":0,\"x\":0.4,\"y\":0.6}\n"
                                               "{\"t\":2.5,\"app\":\"pause\"}\n"
                                               "{\"t\":2.6,\"app\":\"resume\"}\n"
                                               "{\"t\":3.0,\"app\":\"quit\"}\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The fixed step of a sixtieth of a second takes real time out of the simulation, which the
    // comparison of traces needs. The 10 seconds are only an upper limit, as the script quits at
    // 3. Runs within a test share prefs.json, so a second run may find what the first one saved
    // and must still give the same trace.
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
    // Compares the full text, so even a different order of events or another rounding of a number
    // counts as a difference.
    EXPECT_EQ(a, Read("b.jsonl"));

    // The rifle fired, the boss took the hits in its look, its cry, its bubble and its bar, the
    // pause saved the level, and the quit line ended the run at 3 s instead of 10.
    std::map<std::string, int> events;
    std::set<std::string> clips, materialObjects, triggers;
    int bubbleHidden = 0, barChanges = 0, levelWrites = 0;
    double lastTime = 0;
    std::istringstream lines(a);
    for (std::string line; std::getline(lines, line);) {
        // Unlike in the signal test, a line that is not valid JSON throws here and so fails the
        // test.
        const auto j = nlohmann::json::parse(line);
        const std::string event = j.at("event").get<std::string>();
        ++events[event];
        EXPECT_GE(j.at("t").get<double>(), lastTime);
        lastTime = j.at("t").get<double>();
        ASSERT_TRUE(j.contains("frame"));
        if (event == "sound") clips.insert(j.value("clip", ""));
        if (event == "material") materialObjects.insert(j.value("obj", ""));
        if (event == "trigger") triggers.insert(j.value("trigger", ""));
        // A missing active field counts as true, so only an event that says false is taken as the
        // bubble being hidden.
        if (event == "active" && j.value("obj", "") == "textBoss" && !j.value("active", true)) ++bubbleHidden;
        if (event == "ui" && j.value("obj", "") == "imgBossHp") ++barChanges;
        if (event == "prefs" && j.value("key", "") == "g_l") ++levelWrites;
    }
    EXPECT_TRUE(clips.contains("Ak"));
    EXPECT_TRUE(clips.contains("BossLa"));
    EXPECT_TRUE(materialObjects.contains("bossMesh"));
    EXPECT_TRUE(triggers.contains("ShotAk"));
    EXPECT_TRUE(triggers.contains("Talk"));
    EXPECT_GE(bubbleHidden, 1);
    // Lower limits are used for the counts, so that small changes in play do not break the test,
    // while a session in which nothing happened still does.
    EXPECT_GE(barChanges, 10) << "a full bar at the load, then one per shot";
    EXPECT_GE(events["impulse"], 11) << "the ragdoll is thrown, every bone";
    EXPECT_GE(levelWrites, 2) << "the pause and the quit write the level";
    EXPECT_LE(lastTime, 3.0);
}

TEST_F(ReplayTest, ABrokenScriptStopsTheRunWithOneLine) {
    std::ofstream(dir / "script.jsonl") << "{\"t\":1,\"click\":\"A\"}\n{\"t\":0.5,\"app\":\"quit\"}\n";
    const e2e::Outcome o = Replay("c.jsonl");
    EXPECT_EQ(o.exitCode, 2);
    // Fatal, because the next check reads the first element.
    ASSERT_EQ(o.errLines.size(), 1u);
    EXPECT_THAT(o.errLines[0], testing::HasSubstr("script.jsonl:2: times must not go backwards"));
}

}  // namespace
