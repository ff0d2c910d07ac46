// Sessions recorded with --record and given back to --script: a replay steps the recorded frames
// and writes the trace the session wrote.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "e2e/game_binary.hpp"

namespace fs = std::filesystem;

namespace {

class RecordingTest : public e2e::FolderTest {
  protected:
    void SetUp() override {
        FolderTest::SetUp();
        // The rifle held and dragged, a pause and a resume, then a quit.
        Write("script.jsonl",
              "{\"t\":0.2,\"touch\":\"down\",\"id\":0,\"x\":0.5,\"y\":0.55}\n"
              "{\"t\":0.5,\"touch\":\"move\",\"id\":0,\"x\":0.4,\"y\":0.6}\n"
              "{\"t\":1.7,\"touch\":\"up\",\"id\":0,\"x\":0.4,\"y\":0.6}\n"
              "{\"t\":1.8,\"click\":\"WeaponItem_Pistol\"}\n"
              "{\"t\":2.0,\"app\":\"pause\"}\n"
              "{\"t\":2.2,\"app\":\"resume\"}\n"
              "{\"t\":3.0,\"app\":\"quit\"}\n");
    }
    // The game with its own preference file. Under a command that bounds it: timeout itself would
    // pass on a signal the test sends twice, and the game takes a second one as "quit at once".
    std::string Game(const std::string& prefs, const std::string& args) const {
        return e2e::Quote(e2e::GameBinary()) + " --prefs " + Path(prefs) + " " + args;
    }
    // Stopped after two minutes whatever happens.
    e2e::Outcome Bounded(const std::string& prefs, const std::string& args) const {
        return e2e::RunCommand("timeout 120 " + Game(prefs, args));
    }
    e2e::Outcome Headless(const std::string& args) const {
        return Bounded("replay-prefs.json", "--headless " + args);
    }
    // The script played headless, recorded and traced.
    void RecordHeadless() const {
        const e2e::Outcome o = Bounded(
            "prefs.json", "--headless --fixed-dt 0.016666667 --seed 7 --script " + Path("script.jsonl") +
                              " --record " + Path("rec.jsonl") + " --trace " + Path("live.jsonl"));
        ASSERT_EQ(o.exitCode, 0) << (o.errLines.empty() ? "" : o.errLines.back());
    }
    // Starts `game` (with a sound device, SDL's dummy one, so that the line a machine without one adds
    // to the trace is not there) on a display of its own, then runs the shell lines `actions` once
    // its window is up, as `$w`; `$game` is its process.
    e2e::Outcome UnderX(const std::string& game, const std::string& actions) const {
        Write("x.sh", "SDL_AUDIODRIVER=dummy " + game +
                          " & game=$!\n"
                          "for i in $(seq 300); do w=$(xdotool search --name 'boss arena' | head -1); "
                          "[ -n \"$w\" ] && break; sleep 0.1; done\n" +
                          actions);
        return e2e::RunCommand("timeout 150 xvfb-run -a -s \"-screen 0 1280x1024x24\" sh " + Path("x.sh"));
    }
    static constexpr const char* kTakeFocus =
        "xdotool windowfocus $(xdotool search --maxdepth 0 '' 2>/dev/null)";

    std::vector<nlohmann::json> Lines(const std::string& name) const {
        std::vector<nlohmann::json> out;
        std::istringstream lines(Read(name));
        for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(RecordingTest, AWindowedSessionPlayedThroughTheWindowReplaysHeadlessToItsTrace) {
    if (!e2e::OnPath("xvfb-run") || !e2e::OnPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (Debian packages xvfb, xdotool)";
    Write("pause.jsonl", "{\"t\":0.05,\"app\":\"pause\"}\n{\"t\":0.1,\"app\":\"resume\"}\n");
    // A portrait window, and a landscape one that shows the game in its middle.
    const struct {
        int width, height;
        const char* drag[3];  // window points where the mouse goes down, moves and goes up
    } windows[] = {{540, 960, {"270 400", "200 380", "320 430"}},
                   {960, 540, {"480 225", "441 214", "508 242"}}};
    for (const auto& w : windows) {
        const std::string shape = std::to_string(w.width) + "x" + std::to_string(w.height);
        SCOPED_TRACE(shape);
        const std::string rec = "rec-" + shape + ".jsonl", live = "live-" + shape + ".jsonl";
        // A drag with the mouse through the X server, the focus taken away and given back, then the
        // window closed by TERM; the script adds its own pause.
        const e2e::Outcome session =
            UnderX(Game("prefs-" + shape + ".json", "--width " + std::to_string(w.width) + " --height " +
                                                        std::to_string(w.height) +
                                                        " --seconds 100 --script " + Path("pause.jsonl") +
                                                        " --record " + Path(rec) + " --trace " + Path(live)),
                   // Frames running: the game answers the signal from then on.
                   "for i in $(seq 300); do grep -q '\"dt\"' " + Path(rec) + " && break; sleep 0.1; done\n" +
                       "xdotool mousemove --window $w " + w.drag[0] + " mousedown 1; sleep 0.5\n" +
                       "xdotool mousemove --window $w " + w.drag[1] + "; sleep 0.5\n" +
                       "xdotool mousemove --window $w " + w.drag[2] + "; sleep 0.5\n" +
                       "xdotool mouseup 1; sleep 0.3\n" + kTakeFocus +
                       "; sleep 0.5\n"
                       "xdotool windowfocus $w; sleep 0.5\n"
                       "kill -TERM $game; wait $game\n");
        ASSERT_EQ(session.exitCode, 0) << (session.errLines.empty() ? "" : session.errLines.back());

        std::vector<std::string> kinds;
        for (const nlohmann::json& line : Lines(rec)) {
            for (const char* kind : {"touch", "app", "window"})
                if (line.contains(kind)) kinds.push_back(line.at(kind).get<std::string>());
            if (line.contains("window") && line.at("window") == "focus-lost") {
                EXPECT_TRUE(line.at("paused"));
            }
        }
        EXPECT_THAT(kinds, testing::IsSupersetOf({"down", "move", "up", "pause", "resume", "focus-lost",
                                                  "focus-gained", "quit"}));
        const std::string trace = Read(live);
        EXPECT_THAT(trace, testing::HasSubstr("\"trigger\":\"ShotAk\"")) << "the drag fired the rifle";

        const e2e::Outcome replay = Headless("--script " + Path(rec) + " --trace " + Path("replay.jsonl"));
        ASSERT_EQ(replay.exitCode, 0) << (replay.errLines.empty() ? "" : replay.errLines.back());
        EXPECT_TRUE(Read("replay.jsonl") == trace) << "the replay's trace differs from the session's";
        EXPECT_FALSE(fs::exists(dir / "replay-prefs.json")) << "a replay leaves the preference file alone";
    }
}

TEST_F(RecordingTest, AWindowReplaysTheSessionWithTheHandAndKeepsTheViewersInputOut) {
    if (!e2e::OnPath("xvfb-run") || !e2e::OnPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool (Debian packages xvfb, xdotool)";
    RecordHeadless();
    // While it plays, the viewer drags across the arena and takes the focus away.
    const e2e::Outcome o =
        UnderX(Game("prefs.json", "--script " + Path("rec.jsonl") + " --trace " + Path("window.jsonl")),
               "xdotool mousemove --window $w 100 300 mousedown 1 mousemove --window $w 400 500 mouseup 1\n" +
                   std::string(kTakeFocus) + "\nwait $game\n");
    ASSERT_EQ(o.exitCode, 0) << (o.errLines.empty() ? "" : o.errLines.back());
    // The session's trace, and besides it only the hand's own objects.
    std::string game, hand;
    std::istringstream lines(Read("window.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        const std::string obj = nlohmann::json::parse(line).value("obj", "");
        const bool ofHand = obj == "HandCanvas" || obj == "HandController" || obj == "handTrans" ||
                            obj == "handImg" || obj == "clickEff";
        (ofHand ? hand : game) += line + "\n";
    }
    EXPECT_TRUE(game == Read("live.jsonl")) << "the window replayed another game";
    EXPECT_THAT(hand, testing::HasSubstr("\"obj\":\"handTrans\"")) << "the hand showed the finger";
}

TEST_F(RecordingTest, ARecordingCutMidLineReplaysUpToItsLastWholeFrame) {
    RecordHeadless();
    // As a crash mid-write leaves it: the file ends inside a line, halfway through the session.
    std::string recording = Read("rec.jsonl");
    size_t cut = recording.size() / 2;
    while (recording[cut - 1] == '\n' || recording[cut] == '\n') ++cut;
    recording.resize(cut);
    Write("cut.jsonl", recording);
    long frames = 0;
    for (size_t at = recording.find("\"dt\""); at != std::string::npos; at = recording.find("\"dt\"", at + 1))
        frames += recording.find('\n', at) != std::string::npos;  // a frame's end that was written whole
    ASSERT_GT(frames, 10);

    const e2e::Outcome o = Headless("--script " + Path("cut.jsonl") + " --trace " + Path("replay.jsonl"));
    ASSERT_EQ(o.exitCode, 0) << (o.errLines.empty() ? "" : o.errLines.back());
    EXPECT_THAT(o.out, testing::HasSubstr("ran " + std::to_string(frames) + " frames headless"));
    // The session's trace up to that frame, then only what quitting at its end adds.
    const std::vector<nlohmann::json> live = Lines("live.jsonl"), replay = Lines("replay.jsonl");
    size_t same = 0;
    while (same < live.size() && live[same].at("frame").get<long>() <= frames) ++same;
    ASSERT_GE(replay.size(), same);
    for (size_t i = 0; i < replay.size(); ++i) {
        if (i < same) {
            EXPECT_EQ(replay[i], live[i]) << "line " << i;
        } else {
            EXPECT_EQ(replay[i].at("frame").get<long>(), frames) << replay[i];
        }
    }
}

TEST_F(RecordingTest, ARecordingFromAnotherBuildOrOtherDataIsRefusedUnlessForced) {
    RecordHeadless();
    std::vector<nlohmann::json> lines = Lines("rec.jsonl");
    lines[0]["recording"]["version"] = "0.0.1";
    std::string other;
    for (const nlohmann::json& line : lines) other += line.dump() + "\n";
    Write("other-build.jsonl", other);
    // The same data but for a space: another digest, the same game.
    const fs::path source = fs::path(std::getenv("BOSS_ARENA_SOURCE")) / "assets" / "data";
    fs::copy(source, dir / "data", fs::copy_options::recursive);
    std::ofstream(dir / "data" / "GameData.json", std::ios::app) << " ";
    const std::string otherData = " --data " + Path("data");

    const struct {
        std::string args;
        int exitCode;
        const char* line;  // what the one line on stderr says; empty: no line
    } cases[] = {
        {"--script " + Path("other-build.jsonl"), 2, "was recorded by version 0.0.1, this is "},
        {"--script " + Path("rec.jsonl") + otherData, 2, "was recorded on other data (digest "},
        {"--script " + Path("other-build.jsonl") + " --force", 0, "replaying it as --force asks"},
        {"--script " + Path("rec.jsonl") + otherData + " --force", 0, "replaying it as --force asks"},
        {"--script " + Path("rec.jsonl"), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        fs::remove(dir / "replay.jsonl");
        const e2e::Outcome o = Headless(c.args + " --trace " + Path("replay.jsonl"));
        EXPECT_EQ(o.exitCode, c.exitCode);
        std::vector<std::string> said;
        for (const std::string& line : o.errLines)
            if (line.rfind("boss-arena: ", 0) == 0) said.push_back(line);
        if (*c.line == '\0') {
            EXPECT_THAT(said, testing::IsEmpty());
        } else {
            EXPECT_THAT(said, testing::ElementsAre(testing::HasSubstr(c.line)));
        }
        // A refused recording writes nothing; a forced one plays the same game.
        EXPECT_EQ(fs::exists(dir / "replay.jsonl"), c.exitCode == 0);
        if (c.exitCode == 0) {
            EXPECT_TRUE(Read("replay.jsonl") == Read("live.jsonl"));
        }
    }
}

}  // namespace
