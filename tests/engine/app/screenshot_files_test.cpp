/*
 * Checks how ScreenshotFiles picks the folder for pictures and the next file name in it, against a
 * real directory tree under the system's temporary folder. The fixture gives each test a root of
 * its own and deletes it afterwards. The folder test builds a small home per table row, points the
 * environment at it through scoped guards and compares the answer with a path under the root. The
 * numbering test fills a folder with names and asks for the next one. Both tables wipe their
 * directories between rows, so no row depends on an earlier one.
 */
#include "engine/app/screenshot_files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or unsets one environment variable and puts the old value back when it goes.
class ScopedEnv {
  public:
    // The old value has to be read before Set() overwrites it. A variable that was not set leaves
    // `previous` empty, so the destructor unsets it again instead of leaving an empty string
    // behind. Only the pointer to the name is kept, so the name must outlive the guard, as a
    // string literal does.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        Set(value);
    }
    ~ScopedEnv() { Set(previous); }
    // A copy would put the old value back a second time, possibly over a newer guard's value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    const char* name;
    std::optional<std::string> previous;
};

class ScreenshotFilesTest : public testing::Test {
  protected:
    // The process id and the test name keep parallel runs out of each other's directories.
    // Leftovers of a killed run that had the same id are removed first.
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("screenshot_files_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "home");
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary that closes at the end of its statement, so the text is in the
    // file before the code under test reads it.
    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    fs::path root;
};

// Each case starts from an empty home; what is set up, and which folder the pictures go to.
struct FolderCase {
    const char* what;
    std::optional<std::string> picturesEnv;   // $XDG_PICTURES_DIR, "@" standing for the test's root
    std::optional<std::string> configHome;    // $XDG_CONFIG_HOME, likewise
    const char* userDirsIn;                   // "config home", "home" or nullptr: where user-dirs.dirs is
    const char* userDirsText;
    bool picturesFolderExists;                // ~/Pictures
    std::optional<std::string> dataHome;      // $XDG_DATA_HOME
    const char* expected;                     // under the root
};

// With the root /tmp/r, "@/shots" becomes "/tmp/r/shots", while "shots" stays relative and an
// unset value stays unset. The emptiness check must come before front(), which is undefined on an
// empty string.
std::optional<std::string> UnderRoot(const std::optional<std::string>& value, const fs::path& root) {
    if (!value || value->empty() || value->front() != '@') return value;
    return root.string() + value->substr(1);
}

TEST_F(ScreenshotFilesTest, TheFolderFollowsTheUsersPicturesFolderElseTheGamesDataFolder) {
    const char* kUserDirs = "# written by a desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                            "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // Several rows leave ~/Pictures in place although another folder is expected, which proves
    // precedence and not mere absence. In the row where the entry is the home folder itself, the
    // existing ~/Pictures must be passed over as well, and the data folder is the answer.
    const FolderCase cases[] = {
        {"an absolute variable wins", "@/shots", "@/cfg", "config home", kUserDirs, true, "@/data", "/shots"},
        {"a relative variable is ignored", "shots", "@/cfg", "config home", kUserDirs, true, "@/data",
         "/home/Bilder"},
        {"user-dirs.dirs in the config home, $HOME expanded", std::nullopt, "@/cfg", "config home", kUserDirs,
         true, "@/data", "/home/Bilder"},
        {"user-dirs.dirs in ~/.config when no config home is set", std::nullopt, std::nullopt, "home",
         "XDG_PICTURES_DIR=\"@/elsewhere/pics\"\n", false, "@/data", "/elsewhere/pics"},
        {"a relative config home means ~/.config", std::nullopt, "cfg", "home", kUserDirs, false, "@/data",
         "/home/Bilder"},
        {"a commented-out line is not read", std::nullopt, "@/cfg", "config home",
         "# XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", true, "@/data", "/home/Pictures"},
        {"the home folder itself turns the folder off", std::nullopt, "@/cfg", "config home",
         "XDG_PICTURES_DIR=\"$HOME/\"\n", true, "@/data", "/data/boss-arena"},
        {"no setting: ~/Pictures when it exists", std::nullopt, "@/cfg", nullptr, "", true, "@/data",
         "/home/Pictures"},
        {"no pictures folder at all: the data folder", std::nullopt, "@/cfg", nullptr, "", false, "@/data",
         "/data/boss-arena"},
        {"and without a data home, under ~/.local/share", std::nullopt, "@/cfg", nullptr, "", false,
         std::nullopt, "/home/.local/share/boss-arena"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp() runs once for the whole table, so each row clears what the one before it wrote,
        // or a leftover user-dirs.dirs would decide the next answer.
        fs::remove_all(root);
        fs::create_directories(root / "home");
        const fs::path home = root / "home";
        if (c.userDirsIn) {
            // root / "cfg" is the directory that "@/cfg" expands to, so the file lies where
            // $XDG_CONFIG_HOME points.
            const fs::path config = std::string(c.userDirsIn) == "home" ? home / ".config" : root / "cfg";
            std::string text = c.userDirsText;
            // Only the first "@" is replaced, so a row's text can refer to the root once.
            if (const size_t at = text.find('@'); at != std::string::npos) text.replace(at, 1, root.string());
            Write(config / "user-dirs.dirs", text);
        }
        if (c.picturesFolderExists) fs::create_directories(home / "Pictures");
        // HOME is redirected too, so the real home of whoever runs the test is never consulted.
        // The four guards go at the end of each pass, and the next row starts from the process's
        // own environment.
        ScopedEnv homeEnv("HOME", home.string());
        ScopedEnv pictures("XDG_PICTURES_DIR", UnderRoot(c.picturesEnv, root));
        ScopedEnv config("XDG_CONFIG_HOME", UnderRoot(c.configHome, root));
        ScopedEnv data("XDG_DATA_HOME", UnderRoot(c.dataHome, root));
        // The strings are joined before the path is made, because `root / "/shots"` would drop the
        // root: a right-hand side that is absolute replaces the left one.
        EXPECT_EQ(ScreenshotFiles::Folder(), fs::path(root.string() + c.expected));
    }
}

TEST_F(ScreenshotFilesTest, TheNextPictureTakesTheFirstFreeNumber) {
    const fs::path folder = root / "shots";
    struct Case {
        const char* what;
        // Files that already lie in the folder. With 0001 and 0003 taken the answer is 0002, so
        // the number is not simply the highest plus one, and "boss-arena-1.png" takes no number
        // because it lacks the four digits.
        std::vector<const char*> taken;
        const char* expected;
    } cases[] = {
        {"an empty folder", {}, "boss-arena-0001.png"},
        {"after two", {"boss-arena-0001.png", "boss-arena-0002.png"}, "boss-arena-0003.png"},
        {"a gap is filled first", {"boss-arena-0001.png", "boss-arena-0003.png"}, "boss-arena-0002.png"},
        {"other names do not count", {"boss-arena-1.png", "shot-0001.png"}, "boss-arena-0001.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* name : c.taken) Write(folder / name, "x");
        EXPECT_EQ(ScreenshotFiles::NextPath(folder), folder / c.expected);
    }
    // A folder or a dangling link under the name is taken too: nothing is written over.
    fs::remove_all(folder);
    fs::create_directories(folder / "boss-arena-0001.png");
    // fs::exists() follows links and reports false here, since the target is never created. The
    // expected 0003 therefore needs a check of the link itself; writing through the link would
    // create a file elsewhere.
    fs::create_symlink(root / "nowhere", folder / "boss-arena-0002.png");
    EXPECT_EQ(ScreenshotFiles::NextPath(folder), folder / "boss-arena-0003.png");
}

}  // namespace
}  // namespace engine
