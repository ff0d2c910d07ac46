/*
 * Checks PrefsStore against real files: what it loads, what it warns about, what it leaves alone
 * and what a save puts on disk. The fixture supplies a temporary folder; a test typically prepares
 * a file there, constructs a store on it, which loads at once, and then compares the values, the
 * captured log lines and the files left behind. A second store on the same path serves to prove
 * what was really written. Tests that need another process fork, and a child hands back nothing
 * but its exit status, because its assertions would not reach the parent's results.
 */
#include "engine/prefs/prefs_store.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/log/log.hpp"
#include "support/param_names.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode returns the bytes as they are on disk. A file that cannot be opened gives an empty
// string, the same as an empty file; ReadIfExists tells a missing one apart.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::optional<std::string> ReadIfExists(const fs::path& path) {
    if (!fs::exists(path)) return std::nullopt;
    return ReadText(path);
}

class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and `pattern` holds
        // the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "prefs_store_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::generic_category().message(errno);
        // Set only once the folder exists. If mkdtemp fails, `dir` stays empty and TearDown
        // removes nothing.
        dir = pattern;
        file = dir / "prefs.json";
    }

    void TearDown() override {
        // With an error code remove_all does not throw when it fails, so cleaning up cannot fail a
        // test.
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    fs::path dir;
    fs::path file;
};

TEST_F(PrefsStoreTest, SavedValuesComeBackInANewStore) {
    {
        // Covers a value set twice, both ends of the int range and a key removed before the save.
        PrefsStore store(file);
        store.Set("sound", 1);
        store.Set("sound", 0);
        store.Set("g_l", 7);
        store.Set("music", INT_MIN);
        store.Set("vibration", INT_MAX);
        store.Set("gone", 5);
        store.Remove("gone");
        store.Save();
    }
    // The format is fixed to the byte: keys in sorted order rather than the order they were set,
    // two spaces of indent and a newline at the end.
    EXPECT_EQ(
        ReadText(file),
        "{\n  \"g_l\": 7,\n  \"music\": -2147483648,\n  \"sound\": 0,\n  \"vibration\": 2147483647\n}\n");

    PrefsStore reloaded(file);
    EXPECT_EQ(reloaded.Get("g_l"), 7);
    EXPECT_EQ(reloaded.Get("sound", 1), 0);
    EXPECT_EQ(reloaded.Get("music"), INT_MIN);
    EXPECT_EQ(reloaded.Get("vibration"), INT_MAX);
    EXPECT_FALSE(reloaded.Has("gone"));
    EXPECT_EQ(reloaded.Get("gone", -3), -3);

    // The emptied state is read back through a new store, so the removal must have reached the
    // file and not just memory.
    reloaded.RemoveAll();
    reloaded.Save();
    PrefsStore emptied(file);
    EXPECT_FALSE(emptied.Has("g_l"));
    EXPECT_FALSE(emptied.Has("sound"));
}

TEST_F(PrefsStoreTest, LargeStoreSurvivesARoundTrip) {
    constexpr int count = 2000;
    const auto key = [](int i) { return "key" + std::to_string(i); };
    {
        PrefsStore store(file);
        // The values run from -5000 to 8993, so INT_MIN as the fallback below cannot be mistaken
        // for a stored value: a lost key fails the comparison.
        for (int i = 0; i < count; ++i) store.Set(key(i), i * 7 - 5000);
        store.Save();
    }
    ASSERT_GT(fs::file_size(file), 16384u);
    PrefsStore reloaded(file);
    for (int i = 0; i < count; ++i) ASSERT_EQ(reloaded.Get(key(i), INT_MIN), i * 7 - 5000) << key(i);
}

TEST_F(PrefsStoreTest, MissingFileGivesDefaultsSilently) {
    LogCapture capture;
    PrefsStore store(file);

    EXPECT_EQ(store.Path(), file);
    EXPECT_FALSE(store.Has("g_l"));
    EXPECT_EQ(store.Get("g_l"), 0);
    EXPECT_EQ(store.Get("sound", 1), 1);
    EXPECT_TRUE(capture.Lines().empty());
    // Constructing a store does not create its file.
    EXPECT_FALSE(fs::exists(file));
}

struct CorruptCase {
    const char* name;
    std::string bytes;
    std::string problem;  // named in the warning
};

// `json` followed by spaces up to `size` bytes.
std::string Padded(std::string json, size_t size) {
    // JSON allows trailing white space, so the padded text stays valid and its size alone decides
    // whether it loads. A `size` below the text's length would cut it short.
    json.resize(size, ' ');
    return json;
}

// GoogleTest finds this by its name and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsStoreCorruptTest : public PrefsStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsStoreCorruptTest, IsMovedAsideAndDefaultsAreUsed) {
    // The first name a corrupt file is moved to; EachCorruptFileIsKeptUnderItsOwnName covers the
    // ones after it.
    const fs::path aside = dir / "prefs.json.corrupt";
    WriteText(file, GetParam().bytes);

    LogCapture capture;
    PrefsStore store(file);

    // One bad value rejects the whole file: in the StringValue case "g_l" is a valid 4 and is
    // still not taken over.
    EXPECT_FALSE(store.Has("g_l"));
    EXPECT_EQ(store.Get("sound", 1), 1);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadText(aside), GetParam().bytes);
    const auto warnings = capture.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"" + file.string() + "\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("\"" + aside.string() + "\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(GetParam().problem), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("defaults"), std::string::npos) << warnings[0];

    // The store remains usable after the move. Its save creates a new file at the old path and
    // leaves the one set aside as it was.
    store.Set("g_l", 3);
    store.Save();
    EXPECT_EQ(ReadText(aside), GetParam().bytes);
    EXPECT_EQ(PrefsStore(file).Get("g_l"), 3);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// The cases fail at different stages. Some do not parse, among them 1e400, which overflows a
// double; an array parses but is no object; the rest hold a value that is no int, such as
// 2147483648, one above INT_MAX. The last is valid JSON one byte over the size limit.
INSTANTIATE_TEST_SUITE_P(
    Contents, PrefsStoreCorruptTest,
    ::testing::Values(CorruptCase{"Garbage", "not json {\x01\xff", "not valid JSON"},
                      CorruptCase{"Empty", "", "not valid JSON"},
                      CorruptCase{"Truncated", "{\n  \"g_l\": 4,\n  \"so", "not valid JSON"},
                      CorruptCase{"NumberTooLargeForADouble", "{\"g_l\": 1e400}", "not valid JSON"},
                      CorruptCase{"Array", "[1, 2]", "not a JSON object"},
                      CorruptCase{"StringValue", "{\"g_l\": 4, \"sound\": \"1\"}", "\"sound\""},
                      CorruptCase{"FractionValue", "{\"g_l\": 1.5}", "\"g_l\""},
                      CorruptCase{"AboveIntRange", "{\"g_l\": 2147483648}", "\"g_l\""},
                      CorruptCase{"BelowIntRange", "{\"g_l\": -2147483649}", "\"g_l\""},
                      CorruptCase{"LargerThan1MB", Padded("{\"g_l\": 4}", PrefsStore::kMaxFileBytes + 1),
                                  "larger than 1 MB"}),
    testing_support::ByName());

// The other side of the LargerThan1MB case: exactly kMaxFileBytes is still accepted, without any
// log line.
TEST_F(PrefsStoreTest, AFileAtTheSizeLimitLoads) {
    WriteText(file, Padded("{\"g_l\": 4}", PrefsStore::kMaxFileBytes));
    LogCapture capture;
    EXPECT_EQ(PrefsStore(file).Get("g_l"), 4);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PrefsStoreTest, EachCorruptFileIsKeptUnderItsOwnName) {
    const std::string names[] = {"prefs.json.corrupt", "prefs.json.corrupt.1", "prefs.json.corrupt.2"};
    for (const std::string& name : names) {
        // The text differs each time, so the check after the loop can tell whether a later move
        // replaced an earlier file.
        WriteText(file, "broken as " + name);
        LogCapture capture;
        PrefsStore store(file);
        EXPECT_TRUE(capture.Contains("moved it to \"" + (dir / name).string() + "\"")) << name;
    }
    for (const std::string& name : names) EXPECT_EQ(ReadText(dir / name), "broken as " + name);
}

TEST_F(PrefsStoreTest, UnreadableFileWarnsAndIsLeftInPlace) {
    // A directory where the file should be fails to read even for root, unlike a chmod.
    fs::create_directory(file);

    LogCapture capture;
    PrefsStore store(file);

    EXPECT_FALSE(store.Has("g_l"));
    EXPECT_TRUE(fs::is_directory(file));
    // Failing to read is not the same as being corrupt, so nothing is moved aside.
    EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt"));
    const auto warnings = capture.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("defaults"), std::string::npos) << warnings[0];
}

// A file the game cannot read is the player's all the same: as another user's, or not a file at
// all. It is left exactly as it was, and the store says so once.
TEST_F(PrefsStoreTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    const std::string saved = "{\"g_l\": 41, \"sound\": 0}";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* why;
    } cases[] = {
        // Run as another user below, since root reads any file.
        {"AnotherUsersFile", [&](const fs::path& f) { WriteText(f, saved); fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write); },
         "Permission denied"},
        {"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0666), 0); }, "is not a regular file"},
        {"LinkToDevNull", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }, "is not a regular file"},
    };
    // The folder is anyone's, so a save over the file would succeed.
    fs::permissions(dir, fs::perms::all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the previous case's file, since mkfifo and create_symlink fail on a path
        // that exists. For a link this removes the link and not what it points to.
        fs::remove(file);
        c.make(file);
        // The store runs in a child because giving up root cannot be undone, and the parent needs
        // its rights for the checks and the cleanup.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // As root, the group is changed before the user: once the user id is given up, the
            // process may no longer change its group. Status 3 marks a failure here, apart from
            // the 1 of a failed check.
            if (::geteuid() != 0) {
                if (std::string(c.name) == "AnotherUsersFile") ::chmod(file.c_str(), 0);
            } else if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(3);
            }
            LogCapture capture;
            {
                // The store is gone before the log is read, so whatever it logs up to its end is
                // counted. Loading and saving together may give one warning only.
                PrefsStore store(file);
                store.Set("g_l", 0);
                store.Save();
            }
            const auto warnings = capture.Messages(LogLevel::Warning);
            const bool saidOnce = warnings.size() == 1 && warnings[0].find(file.string()) != std::string::npos &&
                                  warnings[0].find(c.why) != std::string::npos &&
                                  warnings[0].find("will not be saved") != std::string::npos;
            ::_exit(saidOnce && capture.Count(LogLevel::Error) == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "one warning naming the file and why";
        // symlink_status looks at the path itself. Following the link would report /dev/null's
        // type and hide a link that had been replaced.
        const fs::file_status kept = fs::symlink_status(file);
        if (std::string(c.name) == "AnotherUsersFile") {
            EXPECT_EQ(kept.type(), fs::file_type::regular);
            EXPECT_EQ(ReadText(file), saved);
        } else if (std::string(c.name) == "Fifo") {
            EXPECT_EQ(kept.type(), fs::file_type::fifo);
        } else {
            EXPECT_EQ(kept.type(), fs::file_type::symlink);
        }
        EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt"));
    }
}

TEST_F(PrefsStoreTest, AKeyWrittenTwiceIsAWarningAndTheLastOneCounts) {
    WriteText(file, "{\"g_l\": 3, \"sound\": 1, \"g_l\": 5}");
    LogCapture capture;
    PrefsStore store(file);
    EXPECT_EQ(store.Get("g_l"), 5);
    const auto warnings = capture.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"" + file.string() + "\" has \"g_l\" more than once"), std::string::npos)
        << warnings[0];
    // A repeated key is not treated as corruption, so the file stays where it is.
    EXPECT_TRUE(fs::exists(file));
}

// A save replaces the file the path leads to, keeping its mode; a link stays the link it was.
TEST_F(PrefsStoreTest, ASaveWritesThroughALinkAndKeepsTheFilesMode) {
    const struct {
        const char* name;
        bool viaLink;
        fs::perms mode;
    } cases[] = {
        {"SharedFile", false, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read},
        {"LinkedFile", true, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
    };
    // The two modes differ in the right to read for others, so a save that gave every file one
    // fixed mode would fail one of the cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path real = dir / "saves" / (std::string(c.name) + ".json");
        fs::create_directories(real.parent_path());
        WriteText(real, "{\"g_l\": 1}");
        fs::permissions(real, c.mode);
        const fs::path used = c.viaLink ? dir / (std::string(c.name) + ".link") : real;
        if (c.viaLink) fs::create_symlink(real, used);
        {
            PrefsStore store(used);
            store.Set("g_l", 2);
            store.Save();
        }
        EXPECT_EQ(fs::is_symlink(used), c.viaLink);
        // Read through the real path, not the link, to show that the save reached the file behind
        // it.
        EXPECT_EQ(PrefsStore(real).Get("g_l"), 2);
        EXPECT_EQ(fs::status(real).permissions(), c.mode);
    }
}

TEST_F(PrefsStoreTest, TmpFilesOfEndedSavesAreRemovedAtStart) {
    // A child that exits at once and is waited for supplies the id of a process that has ended.
    // The parent's own id stands for one still running.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string ended = std::to_string(child), running = std::to_string(::getpid());
    WriteText(file, "{\"g_l\": 4, \"sound\": 0}\n");
    const struct {
        std::string name;
        bool kept;
    } cases[] = {
        {"prefs.json.tmp", false},  // the one name older versions used
        {"prefs.json.tmp." + ended + ".a1B2c3", false},
        {"prefs.json.tmp." + running + ".a1B2c3", true},  // a save still going on
        {"prefs.json.tmpfile", true},
        {"other.json.tmp." + ended + ".a1B2c3", true},
    };
    // The contents are cut off and hold another value for "g_l", so loading one of these by
    // mistake would show as a wrong value or a warning.
    for (const auto& c : cases) WriteText(dir / c.name, "{\"g_l\": 99, \"sou");

    LogCapture capture;
    PrefsStore store(file);
    EXPECT_EQ(store.Get("g_l"), 4);
    EXPECT_EQ(store.Get("sound", 1), 0);
    EXPECT_TRUE(capture.Lines().empty());
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), c.kept) << c.name;
}

TEST_F(PrefsStoreTest, TwoProcessesSavingOneFileNeverLeaveItTorn) {
    // Each writer saves values of its own many times over; every read of the file must parse.
    constexpr int saves = 300;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            Log::SetStderrEnabled(false);
            PrefsStore store(file);
            // Each writer fills the same 200 keys with its own number, so both save a file of many
            // lines under the same names.
            for (int i = 0; i < 200; ++i) store.Set("key" + std::to_string(i), w);
            for (int i = 0; i < saves; ++i) {
                store.Set("round", i);
                store.Save();
            }
            ::_exit(0);
        }
    }
    int reads = 0, torn = 0, running = 2;
    while (running > 0) {
        for (pid_t& writer : writers) {
            // WNOHANG lets the parent go on reading while the writers work. A finished writer is
            // set to 0 so that it is not waited for again.
            if (writer > 0 && ::waitpid(writer, nullptr, WNOHANG) == writer) {
                writer = 0;
                --running;
            }
        }
        // Until the first save completes there is no file to read. The pass that sees the last
        // writer end still reads once, so the final state is checked too.
        if (!fs::exists(file)) continue;
        ++reads;
        // With exceptions turned off, parse returns a discarded value for invalid text, which is
        // counted here.
        if (nlohmann::json::parse(ReadText(file), nullptr, false).is_discarded()) ++torn;
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    // Once both writers have ended, no temporary file of either may remain beside the real one.
    EXPECT_EQ(left, std::vector<std::string>{"prefs.json"});
}

struct SaveFailureCase {
    const char* name;
    // Prepares the folder and returns the file the store is to use.
    std::function<fs::path(const fs::path& dir)> prepare;
    // Usually a plain key; the KeyNotUtf8 case uses it to make the save itself fail, as JSON text
    // must be valid UTF-8.
    std::string key;
    // Expected in the error line; empty when the failure is not the OS's.
    std::string osError;
};

void PrintTo(const SaveFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsStoreSaveFailureTest : public PrefsStoreTest,
                                  public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(PrefsStoreSaveFailureTest, LogsAnErrorAndKeepsTheOldFile) {
    const fs::path target = GetParam().prepare(dir);
    // No value when there is no file, so the comparison at the end also catches a failed save that
    // creates one.
    const auto before = ReadIfExists(target);
    LogCapture capture;
    PrefsStore store(target);
    int saves = 0;
    store.onSave = [&] { ++saves; };
    store.Set(GetParam().key, 9);

    EXPECT_NO_THROW(store.Save());

    // Only errors are counted, because loading may add a warning of its own, as it does when the
    // path is a folder.
    const auto errors = capture.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"" + target.string() + "\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().osError), std::string::npos) << errors[0];
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(ReadIfExists(target), before);
}

INSTANTIATE_TEST_SUITE_P(Setups, PrefsStoreSaveFailureTest,
                         ::testing::Values(SaveFailureCase{"FolderUnderARegularFile",
                                                           [](const fs::path& dir) {
                                                               // No folder can be made below a regular file, so
                                                               // creating the parent folders fails with ENOTDIR.
                                                               WriteText(dir / "blocker",
                                                                         "a file, not a folder");
                                                               return dir / "blocker" / "sub" / "prefs.json";
                                                           },
                                                           "g_l", std::generic_category().message(ENOTDIR)},
                                           SaveFailureCase{"TargetIsAFolder",
                                                           [](const fs::path& dir) {
                                                               fs::create_directory(dir / "prefs.json");
                                                               // With something inside, the folder cannot be
                                                               // removed by a plain remove to make room for the
                                                               // file.
                                                               WriteText(dir / "prefs.json" / "inside", "");
                                                               return dir / "prefs.json";
                                                           },
                                                           "g_l", std::generic_category().message(EISDIR)},
                                           SaveFailureCase{"KeyNotUtf8",
                                                           [](const fs::path& dir) {
                                                               // A good file is already in place, so the test shows
                                                               // that a failure while producing the new text leaves
                                                               // the old text whole.
                                                               WriteText(dir / "prefs.json",
                                                                         "{\"g_l\": 4}\n");
                                                               return dir / "prefs.json";
                                                           },
                                                           "bad\xff", ""}),
                         testing_support::ByName());

TEST_F(PrefsStoreTest, ObserversSeeEachSetAndEachSave) {
    PrefsStore store(file);
    std::vector<std::pair<std::string, int>> sets;
    // Reading the key back inside the callback proves the order: the value is stored first and the
    // observer called second.
    store.onSet = [&](std::string_view key, int value) {
        EXPECT_EQ(store.Get(key), value) << "called before the value was stored";
        sets.emplace_back(key, value);
    };
    int saves = 0;
    store.onSave = [&] {
        // A separate store reads the file from disk, so the callback must come after the write is
        // complete. Both saves happen with "g_l" at 2.
        EXPECT_EQ(PrefsStore(file).Get("g_l"), 2) << "called before the file was written";
        ++saves;
    };

    store.Set("g_l", 1);
    store.Set("g_l", 2);
    store.Set("sound", 0);
    EXPECT_EQ(saves, 0);
    store.Save();
    // Nothing has changed since the previous save, yet the observer is called again.
    store.Save();

    const std::vector<std::pair<std::string, int>> expected{{"g_l", 1}, {"g_l", 2}, {"sound", 0}};
    EXPECT_EQ(sets, expected);
    EXPECT_EQ(saves, 2);
}

TEST_F(PrefsStoreTest, CurrentIsTheStoreLastSetUntilItGoes) {
    EXPECT_THROW(PrefsStore::Current(), std::logic_error);
    {
        PrefsStore store(file);
        PrefsStore::SetCurrent(&store);
        EXPECT_EQ(&PrefsStore::Current(), &store);
        PrefsStore::SetCurrent(nullptr);
        EXPECT_THROW(PrefsStore::Current(), std::logic_error);
        // Made current again so that the end of the scope is what clears it: a store that is
        // destroyed must not stay reachable through Current.
        PrefsStore::SetCurrent(&store);
    }
    EXPECT_THROW(PrefsStore::Current(), std::logic_error);
}

// Sets or unsets one environment variable and puts the old value back when it goes.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The value is copied, because the pointer from getenv may no longer be valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) previous = old;
        // Null removes the variable, while an empty string sets it to empty; the path tests need
        // both.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // `previous` has no value if the variable was not set before, and then it is removed again
        // rather than left empty.
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Kept as a pointer, not a copy, so the text must outlive the object. The callers pass
    // literals.
    const char* name;
    std::optional<std::string> previous;
};

TEST(PrefsStoreDefaultPathTest, HonoursXdgDataHomeAndFallsBackToHome) {
    ScopedEnv home("HOME", "/home/tester");
    const fs::path fromHome = "/home/tester/.local/share/boss-arena/prefs.json";
    struct Case {
        const char* xdgDataHome;
        fs::path expected;
    };
    // Only an absolute XDG_DATA_HOME is used; unset, empty and relative values all lead to the
    // folder under HOME.
    const Case cases[] = {
        {"/srv/data", "/srv/data/boss-arena/prefs.json"},
        {nullptr, fromHome},
        {"", fromHome},
        {"relative/data", fromHome},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        // Lives for one pass of the loop, so every case starts from the variable's original value.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(PrefsStore::DefaultPath(), c.expected);
    }
}

TEST(PrefsStoreDefaultPathTest, WithoutHomeStillGivesAnAbsolutePath) {
    ScopedEnv home("HOME", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    const fs::path path = PrefsStore::DefaultPath();
    EXPECT_TRUE(path.is_absolute()) << path;
    // Going up four levels from prefs.json leaves the base folder, whichever one was chosen, so
    // the test fixes the part below it without depending on the account it runs under.
    EXPECT_EQ(path.lexically_relative(path.parent_path().parent_path().parent_path().parent_path()),
              fs::path(".local/share/boss-arena/prefs.json"));
}

}  // namespace
}  // namespace engine
