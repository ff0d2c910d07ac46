/*
 * Checks the script parser and the player that carries a script out. Text goes through the parser,
 * which gives either commands or a ScriptError that says where and why, and the player turns the
 * commands into calls on callbacks the tests supply, which note what arrived. A plain script runs
 * by the world's clock; one that opens with a recording header brings its own frame steps, so the
 * caller alternates NextFrame and Frame. Tests that turn fractions into pixels set the static
 * screen size and put 540 by 960 back at their end.
 */
#include "app/script.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/screen/screen.hpp"
#include "support/engine_fixture.hpp"

using app::ScriptCommand;

namespace {

#define HEADER                                                                                          \
    "{\"t\":0,\"recording\":{\"version\":\"1\",\"seed\":7,\"data\":\"d\",\"width\":100,\"height\":200," \
    "\"hand\":false,\"prefs\":{}}}\n"

// The name passed here is the prefix the error messages carry, as in "test.jsonl:2:". A
// ScriptError passes through to the caller.
app::Script ParseAll(const std::string& text) {
    std::istringstream in(text);
    return app::ParseScript(in, "test.jsonl");
}

// Drops the recording header, for tests that look at the commands alone or expect the parse to
// throw.
std::vector<ScriptCommand> Parse(const std::string& text) {
    return ParseAll(text).commands;
}

// Seven lines give six commands, since the blank one is skipped. A touch without an "id" is finger
// 0, which is why the "up" at 1.5 is accepted: it lifts the finger put down at 1.2. Two commands
// may share a time, as the last two do, and finger 1 may still be down when the script ends.
TEST(ScriptParseTest, ReadsEveryKindOfLine) {
    const auto commands = Parse(
        "{\"t\":1.0,\"touch\":\"down\",\"id\":1,\"x\":0.5,\"y\":0.25}\n"
        "\n"
        "{\"t\":1.2,\"touch\":\"down\",\"x\":0.1,\"y\":0.2}\n"
        "{\"t\":1.5,\"touch\":\"up\",\"x\":0.1,\"y\":0.2}\n"
        "{\"t\":2.0,\"click\":\"ContinueButton\"}\n"
        "{\"t\":3.0,\"app\":\"quit\"}\n"
        "{\"t\":3.0,\"screenshot\":\"shot.png\"}\n");
    // Fatal on a mismatch, because the lines below index up to the sixth command.
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::Touch);
    EXPECT_EQ(commands[0].finger, 1);
    EXPECT_EQ(commands[0].x, 0.5);
    EXPECT_EQ(commands[0].y, 0.25);
    EXPECT_EQ(commands[1].finger, 0);
    EXPECT_EQ(commands[2].touch, ScriptCommand::Touch::Up);
    EXPECT_EQ(commands[2].finger, 0);
    EXPECT_EQ(commands[3].text, "ContinueButton");
    EXPECT_EQ(commands[4].app, ScriptCommand::AppAction::Quit);
    EXPECT_EQ(commands[5].kind, ScriptCommand::Kind::Screenshot);
}

// Commands belong to the "dt" line that follows them, so those after the last "dt" have no frame
// to run in and are dropped without an error.
TEST(ScriptParseTest, ARecordingEndsWithItsLastWholeFrame) {
    // One whole frame is two commands, the touch and its step, so two of them make 4. The touch
    // lies outside the screen at y 1.5, which a recording may hold though a plain script may not.
    const std::string frame = "{\"t\":0.1,\"touch\":\"down\",\"x\":0.5,\"y\":1.5}\n{\"t\":0.1,\"dt\":0.1}\n";
    const struct {
        std::string text;
        size_t commands;
    } cases[] = {
        {HEADER + frame + frame, 4},
        {HEADER + frame + "{\"t\":0.2,\"click\":\"A\"}\n", 2},           // a frame that never ended
        {HEADER + frame + "{\"t\":0.2,\"click\":\"A\"}", 2},             // whole, though no newline follows
        {HEADER + frame + "{\"t\":0.2,\"touch\":\"down\",\"x\":0.", 2},  // cut off mid-line
        {HEADER, 0},
    };
    for (const auto& c : cases) {
        const app::Script script = ParseAll(c.text);
        // Must hold before the seed is read through it; even a header with no frames after it
        // counts as a recording.
        ASSERT_TRUE(script.recording) << c.text;
        EXPECT_EQ(script.recording->seed, 7u);
        EXPECT_EQ(script.commands.size(), c.commands) << c.text;
    }
}

// Parsing stops at the first bad line, and the message starts with the source's name and that
// line's number, counted from 1 with the header included.
TEST(ScriptParseTest, BadLinesNameTheLineAndTheFault) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"t\":1,\"click\":\"A\"}\nnot json\n", "test.jsonl:2: not valid JSON"},
        {"{\"click\":\"A\"}\n", "test.jsonl:1: \"t\" must be a number"},
        {"{\"t\":1,\"touch\":\"tap\",\"x\":0,\"y\":0}\n",
         "test.jsonl:1: \"touch\" must be down, move or up, not 'tap'"},
        {"{\"t\":1,\"touch\":\"down\",\"x\":2,\"y\":0}\n",
         "test.jsonl:1: \"x\" and \"y\" are fractions of the screen, 0-1"},
        {"{\"t\":2,\"app\":\"pause\"}\n{\"t\":1,\"app\":\"resume\"}\n",
         "test.jsonl:2: times must not go backwards"},
        {"{\"t\":1,\"app\":\"pause\",\"click\":\"A\"}\n", "test.jsonl:1: a line needs exactly one of"},
        {"[1,2]\n", "test.jsonl:1: each line must be a JSON object"},
        {"{\"t\":1e400,\"app\":\"quit\"}\n", "test.jsonl:1: not valid JSON (number overflow"},
        {"{\"t\":1,\"click\":\"A\",\"id\":1}\n", "test.jsonl:1: unknown key \"id\""},
        {"{\"t\":1,\"touch\":\"down\",\"x\":0,\"y\":0,\"X\":1}\n", "test.jsonl:1: unknown key \"X\""},
        {"{\"t\":1,\"app\":\"quit\",\"when\":2}\n", "test.jsonl:1: unknown key \"when\""},
        {"{\"t\":1,\"touch\":\"move\",\"x\":0,\"y\":0}\n", "test.jsonl:1: finger 0 is not down"},
        {"{\"t\":1,\"touch\":\"down\",\"id\":1,\"x\":0,\"y\":0}\n"
         "{\"t\":2,\"touch\":\"up\",\"id\":2,\"x\":0,\"y\":0}\n",
         "test.jsonl:2: finger 2 is not down"},
        {"{\"t\":1,\"touch\":\"down\",\"x\":0,\"y\":0}\n"
         "{\"t\":2,\"touch\":\"up\",\"x\":0,\"y\":0}\n"
         "{\"t\":3,\"touch\":\"move\",\"x\":0,\"y\":0}\n",
         "test.jsonl:3: finger 0 is not down"},
        {"{\"t\":1,\"dt\":0.1}\n", "test.jsonl:1: \"dt\" and \"window\" lines belong to recordings"},
        {"{\"t\":1,\"window\":\"focus-lost\",\"paused\":true}\n", "test.jsonl:1: \"dt\" and \"window\""},
        {"{\"t\":1,\"app\":\"quit\"}\n" HEADER, "test.jsonl:2: only the first line may be the \"recording\""},
        {"{\"t\":0,\"recording\":{\"version\":\"1\"}}\n", "test.jsonl:1: \"recording\" needs \"version\""},
        // The header's numbers are whole, or refused: cast past their range they were undefined.
        {"{\"t\":0,\"recording\":{\"version\":\"1\",\"seed\":2.2e63,\"data\":\"d\",\"width\":100,\"height\":200,"
         "\"hand\":false,\"prefs\":{}}}\n",
         "test.jsonl:1: \"recording\" \"seed\" must be a whole number"},
        {"{\"t\":0,\"recording\":{\"version\":\"1\",\"seed\":-1,\"data\":\"d\",\"width\":100,\"height\":200,"
         "\"hand\":false,\"prefs\":{}}}\n",
         "test.jsonl:1: \"recording\" \"seed\" must be a whole number"},
        {"{\"t\":0,\"recording\":{\"version\":\"1\",\"seed\":7,\"data\":\"d\",\"width\":100,\"height\":200,"
         "\"hand\":false,\"prefs\":{\"g_l\":1e30}}}\n",
         "test.jsonl:1: \"recording\" preference \"g_l\" must be a whole number"},
        {"{\"t\":0,\"recording\":{\"version\":\"1\",\"seed\":7,\"data\":\"d\",\"width\":100,\"height\":200,"
         "\"hand\":false,\"prefs\":{\"g_l\":3000000000}}}\n",
         "test.jsonl:1: \"recording\" preference \"g_l\" must be a whole number"},
        {HEADER "{\"t\":1,\"window\":\"shaken\",\"paused\":true}\n",
         "test.jsonl:2: \"window\" must be focus-lost"},
        {HEADER "{\"t\":1,\"window\":\"focus-lost\"}\n", "test.jsonl:2: \"paused\" must be true or false"},
        {HEADER "{\"t\":1,\"window\":\"resized\",\"width\":0,\"height\":9}\n",
         "test.jsonl:2: \"width\" must be"},
        {HEADER "{\"t\":1,\"dt\":-0.1}\n", "test.jsonl:2: \"dt\" must be between 0 and 1"},
        // Only the file's very end may be cut off.
        {HEADER "{\"t\":1,\"dt\"\n{\"t\":1,\"dt\":0.1}\n", "test.jsonl:2: not valid JSON"},
        {"{\"t\":1,\"app\":\"quit\"}\n{\"t\":2,\"cli", "test.jsonl:2: not valid JSON"},
    };
    for (const auto& c : cases) {
        try {
            // Returning normally is the failure here. It is recorded without ending the test, so
            // the remaining rows still run.
            Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const app::ScriptError& e) {
            EXPECT_THAT(e.message, testing::StartsWith(c.message));
        }
    }
    // A file that cannot be opened raises the same error type as a bad line, rather than giving an
    // empty script.
    EXPECT_THROW(app::LoadScript("/nonexistent/script.jsonl"), app::ScriptError);
}

// The limit is inclusive: a file of exactly that many bytes gets as far as the parser, and one
// byte more is refused for its size.
TEST(ScriptParseTest, AScriptOverTheSizeLimitIsRefusedUnread) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("boss_arena_big_script_" + std::to_string(::getpid()));
    const struct {
        std::uintmax_t size;
        const char* message;
    } cases[] = {
        // Sparse files of zero bytes: the one at the limit is read and fails as JSON.
        {app::kMaxScriptBytes, "1: not valid JSON"},
        {app::kMaxScriptBytes + 1, "is larger than 64 MB"},
    };
    for (const auto& c : cases) {
        std::ofstream{path};
        std::filesystem::resize_file(path, c.size);
        try {
            app::LoadScript(path.string());
            ADD_FAILURE() << "accepted " << c.size << " bytes";
        } catch (const app::ScriptError& e) {
            // Looked for anywhere in the message, because the path around it changes with the
            // process id.
            EXPECT_THAT(e.message, testing::HasSubstr(c.message)) << c.size;
        }
    }
    std::filesystem::remove(path);
}

// Keeps the pause notifications in the order they arrive, so a test can tell both how many came
// and what each said.
class Pausable : public engine::Component {
  public:
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
    std::vector<bool> pauses;
};

using ScriptPlayerTest = testing_support::EngineFixture;

// The fixture's frames last 0.02 s, and a command runs in the first frame whose clock has reached
// its time: the touch at 0.05 waits for the third frame, at 0.06.
TEST_F(ScriptPlayerTest, CommandsRunInTheFrameTheirTimeComes) {
    engine::Screen::width = 100;
    engine::Screen::height = 200;
    auto& pausable = World().CreateObject("p").AddComponent<Pausable>();
    std::vector<std::string> seen;
    app::ScriptTargets targets;
    targets.touch = [&](ScriptCommand::Touch phase, int finger, engine::Vector2 px) {
        // The fractions are scaled by the screen size set above: 0.5 of 100 and 0.25 of 200 both
        // give pixel 50.
        seen.push_back("touch " + std::to_string(static_cast<int>(phase)) + " " + std::to_string(finger) +
                       " " + std::to_string(static_cast<int>(px.x)) + "," +
                       std::to_string(static_cast<int>(px.y)) + " @" +
                       std::to_string(world->Clock().frameCount));
    };
    targets.click = [&](const std::string& name) {
        seen.push_back("click " + name);
        // The result tells the player whether such a button exists; on false it logs the name and
        // carries on with the script.
        return name == "Known";
    };
    World().AddSystem<app::ScriptPlayer>(ParseAll("{\"t\":0.05,\"touch\":\"down\",\"x\":0.5,\"y\":0.25}\n"
                                                  "{\"t\":0.06,\"click\":\"Known\"}\n"
                                                  "{\"t\":0.1,\"click\":\"Missing\"}\n"
                                                  "{\"t\":0.1,\"app\":\"pause\"}\n"
                                                  "{\"t\":0.2,\"app\":\"quit\"}\n"),
                                         targets);
    RunFrames(2);  // t = 0.04
    EXPECT_TRUE(seen.empty());
    RunFrames(1);  // t = 0.06: both the touch and the first click are due
    EXPECT_THAT(seen, testing::ElementsAre("touch 0 0 50,50 @3", "click Known"));
    RunFrames(2);  // t = 0.1
    // The pause has the same time as the click that found no button, so its arrival shows that a
    // failed click does not stop the commands after it.
    EXPECT_THAT(pausable.pauses, testing::ElementsAre(true));
    EXPECT_TRUE(log.Contains("no button named 'Missing'"));
    EXPECT_FALSE(World().QuitRequested());
    // These five frames bring the clock from 0.1 to 0.2 while the application is paused, and the
    // quit still comes due.
    RunFrames(5);
    EXPECT_TRUE(World().QuitRequested());
    EXPECT_TRUE(World().GetSystem<app::ScriptPlayer>()->Finished());
    // The size is static and outlives the test, so it is put back for those that run after it in
    // the same process.
    engine::Screen::width = 540;
    engine::Screen::height = 960;
}

// If the script's clock stood still in a pause, the resume could never come due and the script
// would hang there.
TEST_F(ScriptPlayerTest, ItsTimesCountTheRunsClockWhichGoesOnThroughAPause) {
    std::vector<uint64_t> clicks;
    app::ScriptTargets targets;
    targets.click = [&](const std::string&) {
        clicks.push_back(world->Clock().frameCount);
        return true;
    };
    World().AddSystem<app::ScriptPlayer>(ParseAll("{\"t\":0.1,\"app\":\"pause\"}\n"
                                                  "{\"t\":0.2,\"click\":\"InThePause\"}\n"
                                                  "{\"t\":0.5,\"app\":\"resume\"}\n"),
                                         targets);
    // At 0.02 s a frame the pause comes in frame 5, the click in frame 10 and the resume in frame
    // 25. Frames 5 to 24 are the 20 that add no game time, 0.4 s in all.
    RunFrames(30);  // 0.6 s of the run
    EXPECT_THAT(clicks, testing::ElementsAre(10u));
    EXPECT_FALSE(World().ApplicationPaused());
    // The frames from the pause's (at 0.1) up to the resume's (at 0.5) took no game time.
    EXPECT_NEAR(World().Clock().gameTime, 0.6 - 0.4, 1e-6);
}

// Window lines take effect inside NextFrame, before the world steps; touches and clicks wait for
// the frame itself. The frame numbers noted by the callbacks tell the two apart.
TEST_F(ScriptPlayerTest, ARecordingStepsItsFramesWithTheWindowBeforeEachAndTheRestInIt) {
    engine::Screen::width = 100;
    engine::Screen::height = 200;
    auto& pausable = World().CreateObject("p").AddComponent<Pausable>();
    std::vector<std::string> seen;
    app::ScriptTargets targets;
    targets.touch = [&](ScriptCommand::Touch, int, engine::Vector2 px) {
        // std::to_string writes a float with six decimals, hence "25.000000" in the expected text.
        // The y of 1.25 on a height of 200 gives 250, past the screen's edge and not clamped.
        seen.push_back("touch " + std::to_string(px.x) + "," + std::to_string(px.y) + " @" +
                       std::to_string(world->Clock().frameCount));
    };
    targets.click = [&](const std::string& name) {
        seen.push_back("click " + name + " @" + std::to_string(world->Clock().frameCount));
        return true;
    };
    targets.resize = [&](int width, int height) {
        seen.push_back("resize " + std::to_string(width) + "x" + std::to_string(height) + " @" +
                       std::to_string(world->Clock().frameCount));
    };
    World().AddSystem<app::ScriptPlayer>(
        ParseAll(HEADER "{\"t\":0,\"touch\":\"down\",\"x\":0.25,\"y\":1.25}\n"
                        "{\"t\":0,\"dt\":0.02}\n"
                        "{\"t\":0,\"window\":\"focus-lost\",\"paused\":true}\n"
                        "{\"t\":0,\"click\":\"Known\"}\n"
                        "{\"t\":0,\"dt\":0.5}\n"
                        "{\"t\":0,\"window\":\"resized\",\"width\":300,\"height\":400}\n"
                        "{\"t\":0,\"dt\":0.25}\n"),
        targets);
    auto& player = *World().GetSystem<app::ScriptPlayer>();
    std::vector<float> steps;
    std::vector<std::vector<bool>> pausesBeforeFrame;
    // NextFrame gives the next recorded step, or nothing once the recording is used up. It has to
    // come before each Frame, since it also applies the window lines belonging to that step.
    while (const std::optional<float> dt = player.NextFrame(World())) {
        steps.push_back(*dt);
        // Copied between the two calls: the pause already shows before the second frame, so it
        // came from NextFrame.
        pausesBeforeFrame.push_back(pausable.pauses);
        World().Frame(*dt);
    }
    // Times in the script are for reading: the frames come from the steps, whatever "t" says.
    EXPECT_THAT(steps, testing::ElementsAre(0.02f, 0.5f, 0.25f));
    EXPECT_THAT(pausesBeforeFrame, testing::ElementsAre(testing::IsEmpty(), testing::ElementsAre(true),
                                                        testing::ElementsAre(true)));
    // The resize belongs to the third step but carries @2, because the frame count has not yet
    // moved on when NextFrame applies it. The click carries @2 because it ran within the second
    // frame.
    EXPECT_THAT(seen,
                testing::ElementsAre("touch 25.000000,250.000000 @1", "click Known @2", "resize 300x400 @2"));
    EXPECT_EQ(World().Clock().frameCount, 3u);
    EXPECT_TRUE(player.Finished());
    engine::Screen::width = 540;
    engine::Screen::height = 960;
}

// A finger recorded as a fraction of the screen comes back at the very pixel it was taken at, or a
// replay would aim a hair apart and drift away from the session.
TEST_F(ScriptPlayerTest, ARecordedPointGivesBackItsPixelExactly) {
    // The last row gives fractions of about 1.39 and -0.016. They parse because the text starts
    // with the recording header, which lifts the 0-1 range.
    const struct {
        int width, height;
        float x, y;
    } cases[] = {
        // Each of these came back a pixel's hair apart through the script's single-precision fractions.
        {540, 960, 7.0f, 63.0f},    {540, 960, 28.0f, 126.0f},     {1080, 1920, 1.21f, 125.0f},
        {1080, 1920, 1.58f, 0.47f}, {720, 1280, 1000.5f, -20.25f},  // dragged past the window's edge
    };
    std::vector<engine::Vector2> got;
    app::ScriptTargets targets;
    targets.touch = [&](ScriptCommand::Touch, int, engine::Vector2 px) { got.push_back(px); };
    std::string text = HEADER;
    for (const auto& c : cases) {
        // As the recorder writes it, through JSON.
        const nlohmann::json line{{"t", 0},
                                  {"touch", "down"},
                                  {"x", static_cast<double>(c.x) / c.width},
                                  {"y", static_cast<double>(c.y) / c.height}};
        // Each touch gets a step of its own, so the loop below meets one case per frame. Finger 0
        // goes down again each time with no lift between, which the parser accepts.
        text += line.dump() + "\n{\"t\":0,\"dt\":0.01}\n";
    }
    World().AddSystem<app::ScriptPlayer>(ParseAll(text), targets);
    auto& player = *World().GetSystem<app::ScriptPlayer>();
    for (const auto& c : cases) {
        // Set before the step runs, because the fraction is scaled by the screen's current size
        // and not by the 100 by 200 in the header.
        engine::Screen::width = c.width;
        engine::Screen::height = c.height;
        // The step is dereferenced unchecked, which relies on the text holding one "dt" line per
        // case.
        World().Frame(*player.NextFrame(World()));
        ASSERT_FALSE(got.empty());
        // Compared for exact equality, without a tolerance, since the smallest rounding difference
        // is what this test is there to catch.
        EXPECT_EQ(got.back(), (engine::Vector2{c.x, c.y})) << c.width << "x" << c.height;
    }
    engine::Screen::width = 540;
    engine::Screen::height = 960;
}

}  // namespace
