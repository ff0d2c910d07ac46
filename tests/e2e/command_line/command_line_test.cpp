/*
 * Tests the game's command line at two levels: the parser called in this process, and the built
 * game started through the shell. For the parser, ErrorOf turns a thrown UsageError into its
 * message, and tables of argument lists are held against parts of that message. The GameRunTest
 * cases each work in a temporary folder, where they write scripts and preferences, run the game on
 * them with RunCommand, then check its exit code, its output and the files it leaves. Exit code 2
 * stands for a refused command line, 1 for an output that failed during the run, and 0 for a
 * normal end.
 */
#include "app/command_line.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "e2e/game_binary.hpp"
#include "engine/prefs/prefs_store.hpp"

using app::ParseCommandLine;
using app::UsageError;

namespace {

namespace fs = std::filesystem;

// The message of the UsageError that these arguments raise, or an empty string when they are
// accepted. An exception of another type is not caught here and fails the test that called.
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
    // The script has to exist, since the parser refuses one it cannot read. The unnamed stream
    // below closes at the end of its statement, so the text is on disk before the parser runs.
    const std::string script = (dir / "boss_arena_cli_script.jsonl").string();
    std::ofstream(script) << "{\"t\":1.0,\"app\":\"quit\"}\n";
    const app::Options o = ParseCommandLine({"--headless",
                                             "--verbose",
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
    // The checks below compare paths as text, so the script is no longer needed.
    std::filesystem::remove(script);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.seconds, 2.5);
    // The f suffix matters: 0.02 has no exact binary form, so the float nearest to it differs from
    // the double 0.02 and an equality with the double would fail. 2.5 above is exact in both.
    EXPECT_EQ(o.fixedDt, 0.02f);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.prefsPath, "p.json");
    EXPECT_EQ(o.dataDir, dir.string());
    EXPECT_EQ(o.scriptPath, script);
    EXPECT_EQ(o.tracePath, (dir / "t.jsonl").string());
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    // The list holds arguments only, without a program name, so an empty one gives the defaults.
    const app::Options defaults = ParseCommandLine({});
    EXPECT_EQ(defaults.width, 540);
    EXPECT_EQ(defaults.height, 960);
    EXPECT_FALSE(defaults.headless);
    EXPECT_FALSE(defaults.verbose);
    // The default place depends on the environment, so it is asked for here instead of being
    // written out.
    EXPECT_EQ(defaults.prefsPath, engine::PrefsStore::DefaultPath().string());
    // Parsed on its own, because a screenshot is refused together with the --headless of the long
    // list above.
    EXPECT_EQ(ParseCommandLine({"--screenshot", (dir / "shot.png").string()}).screenshotPath,
              (dir / "shot.png").string());
}

// Whole numbers and decimals are held to different rules here. "1e9" is no number for --height,
// while a digit string too long for any integer type counts as a number out of range, so the
// message gives the limits. For --seconds, "inf" is out of range but "nan" is not a number.
TEST(CommandLineTest, BadArgumentsAndUnusableFilesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        // A part of the message is enough, so the words around it can change without breaking the
        // case.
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
        {{"--prefs", ""}, "--prefs needs a file name"},
        // Read, a FIFO blocks the game and a device is moved aside as corrupt.
        {{"--prefs", "/dev/null"}, "--prefs: '/dev/null' is not a regular file"},
        {{"--prefs", "/dev/zero"}, "--prefs: '/dev/zero' is not a regular file"},
        {{"--prefs", "/tmp"}, "--prefs: '/tmp' is not a regular file"},
        // Each of these once overflowed a conversion to a frame count and ran no frame at all.
        {{"--seconds", "1e300"}, "--seconds must be between 0 and 1e+09 seconds, got 1e300"},
        {{"--seconds", "1e19", "--fixed-dt", "1"}, "--seconds must be between"},
        {{"--fixed-dt", "1e-40"}, "--fixed-dt must be between 1e-06 and 1 seconds, got 1e-40"},
        {{"--fixed-dt", "1e300"}, "--fixed-dt must be between"},
        {{"--fixed-dt", "0"}, "--fixed-dt must be between"},
        {{"--seconds", "-1"}, "--seconds must be between"},
        {{"--seconds", "inf"}, "--seconds must be between"},
        {{"--seconds", "nan"}, "--seconds needs a number, got 'nan'"},
        {{"--frames", "-1"}, "--frames must be between 0 and"},
        {{"--frames", "99999999999999999999"}, "--frames must be between 0 and"},
        {{"--width", "99999999999999999999"}, "--width must be between 64 and 16384 pixels"},
        {{"--seed", "-1"}, "--seed needs a whole number, got '-1'"},
        {{"--seed", "99999999999999999999"}, "--seed must be at most 18446744073709551615"},
    };
    for (const Case& c : cases) {
        // Arguments wrongly accepted give an empty message, in which no fragment is found, so they
        // fail here as well.
        const std::string message = ErrorOf(c.args);
        EXPECT_NE(message.find(c.fragment), std::string::npos) << "got: " << message;
    }
}

// The game's command line in a folder of its own.
class GameRunTest : public e2e::FolderTest {
  protected:
    // The arguments go to the shell as they are, so a path in them must be quoted already, as Path
    // does. A second --prefs in them replaces the one given here, which the tests of unusual
    // preference paths rely on.
    std::string Game(const std::string& args) const {
        return e2e::Quote(e2e::GameBinary()) + " --prefs " + e2e::Quote(dir / "prefs.json") + " " + args;
    }
};

// Each of these mistakes must end in exit code 2 and a single error line that starts with the
// program's name, whether the parser finds it in the arguments or in a file they name.
TEST_F(GameRunTest, TheGameSaysOneLineAndExitsWithTwo) {
    // The largest double is about 1.8e308, so 1e400 is well-formed JSON that no double can hold.
    Write("overflow.jsonl", "{\"t\":1e400,\"app\":\"quit\"}\n");
    // Game passes this file as --prefs, and one case names it as the trace too. Its text is
    // compared after the runs to show that it was not emptied.
    Write("prefs.json", "{\"g_l\": 4}\n");
    Write("script.jsonl", "{\"t\":1,\"app\":\"quit\"}\n");
    const std::string cases[] = {
        "--frames -1",
        "--script /nonexistent/s.jsonl",
        "--width",
        "--nonsense",
        "--headless --seconds 1e300",
        "--headless --fixed-dt 1e-40",
        "--headless --script " + Path("overflow.jsonl"),  // once aborted with 134
        "--headless --frames 1 --trace " + Path("prefs.json"),
        "--headless --frames 1 --script " + Path("script.jsonl") + " --trace " + Path("script.jsonl"),
        // Once emptied the data file before the loader read it.
        "--headless --frames 1 --data " + Path("data") + " --trace " + Path("data/ObjectPooler.json"),
    };
    // Copied from the source tree because one case names a data file as its trace, which would
    // destroy the shipped file if the game let it through.
    fs::copy(fs::path(std::getenv("BOSS_ARENA_SOURCE")) / "assets" / "data", dir / "data");
    const std::string pooler = Read("data/ObjectPooler.json");
    for (const std::string& args : cases) {
        const e2e::Outcome o = e2e::RunCommand(Game(args));
        EXPECT_EQ(o.exitCode, 2) << args;
        // Asserted, because the next line reads the first element.
        ASSERT_EQ(o.errLines.size(), 1u) << args;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(o.errLines[0].rfind("boss-arena: ", 0), 0u) << o.errLines[0];
    }
    // The files named twice were left alone.
    EXPECT_EQ(Read("prefs.json"), "{\"g_l\": 4}\n");
    EXPECT_EQ(Read("script.jsonl"), "{\"t\":1,\"app\":\"quit\"}\n");
    EXPECT_EQ(Read("data/ObjectPooler.json"), pooler);

    const e2e::Outcome help = e2e::RunCommand(Game("--help"));
    EXPECT_EQ(help.exitCode, 0);
    for (const char* named : {"--screenshot FILE", "--verbose", "F12"}) EXPECT_THAT(help.out, testing::HasSubstr(named));
    // The pattern has to match the whole output, so one line with a three-part number is all that
    // may be printed.
    const e2e::Outcome version = e2e::RunCommand(Game("--version"));
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.out, testing::MatchesRegex("boss-arena [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

// Two paths clash when they lead to one file, however they are written. The files below give the
// parser a detour through a subfolder, a symbolic link, a hard link and a link to a file that does
// not exist yet.
TEST_F(GameRunTest, OutputsMayNotBeAnInputOrEachOtherUnderAnySpelling) {
    Write("prefs.json", "{}");
    Write("script.jsonl", "");
    // It must exist for "sub/.." to lead back to this folder on disk.
    fs::create_directory(dir / "sub");
    fs::create_symlink(dir / "prefs.json", dir / "link.json");
    // A hard link has a path of its own with nothing to resolve, so only the identity of the file
    // on disk shows that both names are one file.
    fs::create_hard_link(dir / "prefs.json", dir / "hard.json");
    // The target is relative to the link's own folder. Writing through the link would create
    // new.json there, so a trace to the link clashes with a preference file of that name before
    // either exists.
    fs::create_symlink("new.json", dir / "dangling.json");
    fs::create_directory(dir / "assets");
    Write("assets/ObjectPooler.json", "{}");
    // A second name for a data file, outside the data folder: checking whether an output lies
    // inside that folder would miss it.
    fs::create_hard_link(dir / "assets" / "ObjectPooler.json", dir / "pooler.json");
    const std::string d = dir.string();
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // With XDG_DATA_HOME set to the test's folder, the default preference file lies in here. The
    // folder is made because a trace in a missing folder is refused with a different message.
    fs::create_directories(dir / "data" / "boss-arena");
    // The fragment tells which option is blamed or which one it clashes with. A screenshot on the
    // trace's path is told of --trace, while a trace on the recording's path is told of --record.
    // The accepted cases are near misses: a new file inside the data folder, a longer name with
    // the same beginning, and the same name in another folder.
    const struct {
        std::vector<std::string> args;
        const char* error;  // empty: accepted
    } cases[] = {
        {{"--prefs", d + "/prefs.json", "--trace", d + "/prefs.json"}, "--trace: '"},
        {{"--prefs", d + "/prefs.json", "--trace", d + "/sub/../prefs.json"}, "is the same file as --prefs"},
        {{"--prefs", d + "/prefs.json", "--trace", d + "/link.json"}, "is the same file as --prefs"},
        {{"--prefs", d + "/prefs.json", "--trace", d + "/hard.json"}, "is the same file as --prefs"},
        {{"--prefs", d + "/link.json", "--screenshot", d + "/./prefs.json"}, "--screenshot: '"},
        {{"--script", d + "/script.jsonl", "--trace", d + "/sub/../script.jsonl"}, "as --script"},
        // Files yet to be made: the trace would create the preference file.
        {{"--prefs", d + "/new.json", "--trace", d + "/sub/../new.json"}, "as --prefs"},
        {{"--prefs", d + "/new.json", "--trace", d + "/dangling.json"}, "as --prefs"},
        {{"--trace", d + "/out.png", "--screenshot", d + "/sub/../out.png"}, "as --trace"},
        {{"--trace", d + "/data/boss-arena/prefs.json"}, "as --prefs"},  // the default preference file
        // Every file of the data folder is an input; the preference file is written over too.
        {{"--data", d + "/assets", "--trace", d + "/assets/ObjectPooler.json"}, "as the data file '"},
        {{"--data", d + "/assets", "--trace", d + "/sub/../assets/ObjectPooler.json"}, "as the data file"},
        {{"--data", d + "/assets", "--screenshot", d + "/pooler.json"}, "--screenshot: '"},
        {{"--data", d + "/assets", "--prefs", d + "/pooler.json"}, "--prefs: '"},
        {{"--prefs", d + "/script.jsonl", "--script", d + "/script.jsonl"}, "--prefs: '"},
        {{"--data", d + "/assets", "--trace", d + "/assets/trace.jsonl"}, ""},
        {{"--script", d + "/script.jsonl", "--record", d + "/sub/../script.jsonl"}, "--record: '"},
        {{"--prefs", d + "/prefs.json", "--record", d + "/link.json"}, "--record: '"},
        {{"--trace", d + "/out.jsonl", "--record", d + "/out.jsonl"}, "is the same file as --record"},
        {{"--prefs", d + "/prefs.json", "--trace", d + "/prefs.json.trace"}, ""},
        {{"--prefs", d + "/new.json", "--trace", d + "/sub/new.json"}, ""},
    };
    for (const auto& c : cases) {
        // Joined only to show in a failure which case it was.
        std::string args;
        for (const std::string& a : c.args) args += a + " ";
        const std::string message = ErrorOf(c.args);
        // Accepted cases need an exact comparison, because every string contains the empty one and
        // HasSubstr would pass on any error.
        if (*c.error == '\0') {
            EXPECT_EQ(message, "") << args;
        } else {
            EXPECT_THAT(message, testing::HasSubstr(c.error)) << args;
        }
    }
    ::unsetenv("XDG_DATA_HOME");
}

// Every line of a trace is a whole JSON object, and the file ends with a whole line.
void ExpectWholeTrace(const std::string& text) {
    // Asserted, because back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    // Checked apart from the loop, as getline also returns a last line that lacks its newline.
    EXPECT_EQ(text.back(), '\n') << "ends mid-line: ..."
                                 << text.substr(text.size() - std::min<size_t>(80, text.size()));
    std::istringstream lines(text);
    // Frame numbers may repeat, since one frame can write several lines, but they may not go back.
    long lastFrame = 0;
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off, broken text gives a discarded value, which is not an object
        // and fails the check below along with the line's text.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        EXPECT_GE(j.at("frame").get<long>(), lastFrame) << line;
        lastFrame = j.at("frame").get<long>();
    }
}

// HUP and TERM let the game finish and report. KILL cannot be caught, so the trace is whole in
// that case only if complete lines had already reached the file while the game ran.
TEST_F(GameRunTest, SignalsLeaveTheTraceWholeUpToTheLastFinishedFrame) {
    // A frame a second of game time, and a warning (a trace line) in every one of them.
    std::string script;
    // With a fixed step of 1 s, entry t falls due in a frame of its own. The run is set to 1000000
    // s so that it is still going when the signal comes.
    for (int t = 1; t <= 2000; ++t) script += "{\"t\":" + std::to_string(t) + ",\"click\":\"Nobody\"}\n";
    Write("script.jsonl", script);
    const struct {
        const char* signal;
        int exitCode;  // -1: killed
    } cases[] = {
        {"HUP", 0},  // a closed terminal quits like TERM, saving and writing the trace out
        {"TERM", 0},
        {"KILL", -1},
    };
    // The game runs in the background of a subshell, whose exit code is that of the wait and so of
    // the game. The parentheses also make RunCommand's redirections cover the game and the shell's
    // own commands alike.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        // A trace left by the case before would satisfy the shell's test for a non-empty file at
        // once, and the signal could come before this game has begun.
        fs::remove(dir / "trace.jsonl");
        // Signalled once the trace has begun, or after five seconds at most.
        const e2e::Outcome o = e2e::RunCommand(
            "(" +
            Game("--headless --fixed-dt 1 --seconds 1000000 --script " + Path("script.jsonl") + " --trace " +
                 Path("trace.jsonl")) +
            " & pid=$!; for i in $(seq 100); do [ -s " + Path("trace.jsonl") +
            " ] && break; sleep 0.05; done; sleep 0.1; kill -" + c.signal + " $pid; wait $pid)");
        if (c.exitCode >= 0) {
            EXPECT_EQ(o.exitCode, c.exitCode);
            EXPECT_NE(o.out.find("frames headless"), std::string::npos)
                << "the loop ended and reported: " << o.out;
        } else {
            // The shell reports a death by signal as 128 plus its number, and KILL is 9, which
            // makes 137.
            EXPECT_EQ(o.exitCode, 128 + 9);
        }
        ExpectWholeTrace(Read("trace.jsonl"));
    }
}

// The same run is made quiet and verbose. Only the console's information lines may differ: the
// warning has to reach the console both times, and the information line has to be in the trace
// both times.
TEST_F(GameRunTest, InformationLinesReachTheConsoleOnlyWhenVerboseAndTheTraceAlways) {
    Write("script.jsonl", "{\"t\":0.5,\"click\":\"Nobody\"}\n");
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        const e2e::Outcome o = e2e::RunCommand(Game("--headless --seconds 1 --script " + Path("script.jsonl") +
                                                    " --trace " + Path("trace.jsonl") +
                                                    (verbose ? " --verbose" : "")));
        EXPECT_EQ(o.exitCode, 0);
        std::vector<std::string> info;
        for (const std::string& line : o.errLines)
            if (line.rfind("[info] ", 0) == 0) info.push_back(line);
        if (verbose) {
            // Contains compares whole elements, so the line must be exactly this, prefix included.
            EXPECT_THAT(info, testing::Contains("[info] Level->0"));
        } else {
            EXPECT_THAT(info, testing::IsEmpty());
        }
        EXPECT_THAT(o.errLines, testing::Contains("[warning] script: no button named 'Nobody' to press"));
        // Searched as raw text, so this also fixes the order of the two keys and the absence of
        // spaces.
        EXPECT_THAT(Read("trace.jsonl"), testing::HasSubstr("\"level\":\"info\",\"msg\":\"Level->0\""));
    }
}

// The game time a headless run reports having played.
double GameSecondsRun(const e2e::Outcome& o) {
    // The text searched for is 18 characters long, so the number starts right after the bracket,
    // and stod stops where it ends. Without that text the result is -1, which is far from every
    // time expected below.
    const auto at = o.out.find(" frames headless (");
    return at == std::string::npos ? -1 : std::stod(o.out.substr(at + 18));
}

// The script's last entry sets the end: at 5 s, one second more makes 6. An explicit limit comes
// first, so --seconds 2 ends at 2 and 16 frames of 0.0625 s end at 1. A script without entries
// runs for 3 s, just like no script.
TEST_F(GameRunTest, AHeadlessRunWithoutALimitPlaysItsScriptOutAndOneSecondMore) {
    Write("late.jsonl", "{\"t\":1,\"touch\":\"down\",\"x\":0.5,\"y\":0.6}\n"
                        "{\"t\":5,\"touch\":\"up\",\"x\":0.5,\"y\":0.6}\n");
    // The entry at 9 s would stretch the run to 10 s if the quit at 1.5 s did not end it.
    Write("quits.jsonl", "{\"t\":1.5,\"app\":\"quit\"}\n{\"t\":9,\"click\":\"Nobody\"}\n");
    Write("empty.jsonl", "");
    const struct {
        std::string args;
        double seconds;
    } cases[] = {
        {"--script " + Path("late.jsonl"), 6},
        {"--script " + Path("late.jsonl") + " --seconds 2", 2},
        {"--script " + Path("late.jsonl") + " --frames 16", 1},
        {"--script " + Path("quits.jsonl"), 1.5},
        {"--script " + Path("empty.jsonl"), 3},
        {"", 3},
    };
    for (const auto& c : cases) {
        // The step is a sixteenth of a second, which is exact in binary, so adding up frames
        // brings no rounding error.
        const e2e::Outcome o = e2e::RunCommand(Game("--headless --fixed-dt 0.0625 " + c.args));
        EXPECT_EQ(o.exitCode, 0) << c.args;
        // The tolerance is just above one frame of 0.0625 s: ending one frame early or late
        // passes, two frames do not.
        EXPECT_NEAR(GameSecondsRun(o), c.seconds, 0.07) << c.args << ": " << o.out;
    }
}

// /dev/full can be opened but refuses each write for lack of space. The arguments are therefore
// accepted, the failure shows only while the game runs, and the exit code is 1 instead of 2.
TEST_F(GameRunTest, ATraceOrRecordingThatCannotBeWrittenIsReportedOnceAndFailsTheRun) {
    for (const auto& [flag, what] : {std::pair{"--trace", "trace"}, std::pair{"--record", "recording"}}) {
        SCOPED_TRACE(flag);
        const e2e::Outcome o =
            e2e::RunCommand(Game("--headless --seconds 2 " + std::string(flag) + " /dev/full"));
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_NE(o.out.find("frames headless"), std::string::npos) << "the run quit and reported: " << o.out;
        std::vector<std::string> reports;
        for (const std::string& line : o.errLines)
            if (line.find(what) != std::string::npos) reports.push_back(line);
        // ElementsAre with one matcher also demands exactly one report, however many writes
        // failed.
        EXPECT_THAT(reports,
                    testing::ElementsAre(testing::HasSubstr("boss-arena: cannot write " + std::string(what) +
                                                            " '/dev/full': No space left on device")));
    }
}

TEST_F(GameRunTest, APreferencePathThatIsNotAFileIsRefusedUntouchedAndNeverWaitedOn) {
    // Opening a FIFO to read waits until someone opens it to write, which nobody does here.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    // A link to a device: the check has to follow the link to see that there is no regular file
    // behind it.
    fs::create_symlink("/dev/null", dir / "null.json");
    fs::create_directory(dir / "folder.json");
    // The type is that of the name itself, so null.json is expected to be a link and not a device.
    const struct {
        const char* name;
        fs::file_type type;
    } cases[] = {{"fifo.json", fs::file_type::fifo}, {"null.json", fs::file_type::symlink}, {"folder.json", fs::file_type::directory}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A FIFO once blocked the game before its first frame.
        const e2e::Outcome o = e2e::RunCommand("timeout 60 " + Game("--headless --frames 1 --prefs " + Path(c.name)));
        // The timeout command exits with 124 when it has to stop the game, so a 2 also shows that
        // the game did not hang.
        EXPECT_EQ(o.exitCode, 2);
        ASSERT_EQ(o.errLines.size(), 1u);
        EXPECT_THAT(o.errLines[0], testing::HasSubstr("--prefs: '" + (dir / c.name).string() + "' is not a regular file"));
        // Unlike status, symlink_status does not follow links, so a link replaced by a file would
        // be noticed.
        EXPECT_EQ(fs::symlink_status(dir / c.name).type(), c.type);
        // A file of this name would mean that the path had been moved aside as corrupt.
        EXPECT_FALSE(fs::exists(dir / (std::string(c.name) + ".corrupt")));
    }
}

TEST_F(GameRunTest, AFolderForThePreferencesThatDoesNotExistIsMadeWithAWarning) {
    // Two folder levels are missing, new and saves, and both have to be made.
    const e2e::Outcome o = e2e::RunCommand(Game("--headless --frames 2 --prefs " + Path("new/saves/prefs.json")));
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_THAT(o.errLines, testing::Contains(testing::HasSubstr("made the folder '" + (dir / "new" / "saves").string() + "'")));
    // The -1 asked for as the fallback differs from the 0 expected, so the value must come from a
    // saved file.
    EXPECT_EQ(engine::PrefsStore(dir / "new" / "saves" / "prefs.json").Get("g_l", -1), 0) << "the quit saved there";
}

// `--trace /dev/stdout | head` once ended the game by SIGPIPE before it saved.
TEST_F(GameRunTest, AClosedPipeOnTheTraceIsReportedOnceAndTheGameSavesAndExitsWithOne) {
    Write("prefs.json", "{\"g_l\": 4}");
    std::string script;
    // The text of the warning alone is 41 characters, so 200 of them make over 8200 bytes, well
    // past the 3550 that head reads before it closes the pipe.
    for (int t = 1; t <= 200; ++t) script += "{\"t\":" + std::to_string(t) + ",\"click\":\"Nobody\"}\n";
    Write("script.jsonl", script);
    // A pipeline's exit code is that of its last command, here head, so the game's own is written
    // to a file. The game's standard output is the pipe, while its error lines still reach
    // RunCommand through the braces.
    const e2e::Outcome o = e2e::RunCommand(
        "{ (" + Game("--headless --fixed-dt 1 --seconds 200 --script " + Path("script.jsonl") + " --trace /dev/stdout") +
        "; echo $? >" + Path("code") + ") | head -c 3550 >/dev/null; }");
    EXPECT_EQ(Read("code"), "1\n");
    std::vector<std::string> reports;
    for (const std::string& line : o.errLines)
        if (line.find("cannot write trace") != std::string::npos) reports.push_back(line);
    EXPECT_THAT(reports, testing::ElementsAre(testing::HasSubstr("Broken pipe")));
    // The text written above has a space after its colon and the game's save is expected to write
    // it differently, so changed text shows that a save took place. The next check shows that the
    // value survived it.
    EXPECT_NE(Read("prefs.json"), "{\"g_l\": 4}") << "the quit's save rewrote the file";
    EXPECT_EQ(engine::PrefsStore(dir / "prefs.json").Get("g_l", -1), 4);
}

}  // namespace
