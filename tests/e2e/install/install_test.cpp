/*
 * Installs the built game into a temporary prefix and checks that what arrives there works on its
 * own. One test runs the real install step, looks for the installed files, plays a few frames,
 * validates the desktop files and compares version numbers. The other puts the bare program into
 * prefixes that lack its data or its sounds and reads the error. Both start the game through Play,
 * from an empty folder, so that files found by way of the current folder cannot hide a mistake.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/game_binary.hpp"

namespace {

namespace fs = std::filesystem;
using e2e::Quote;
using e2e::RunCommand;
using ::testing::HasSubstr;

// Every command here is bounded, so a hung installer or game fails the test instead of the run.
const std::string kTimeout = "timeout 120 ";
// Set by the build; the desktop file, the metainfo file and the icons are installed under this
// name.
const std::string kAppId = BOSS_ARENA_APP_ID;

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "boss_arena_install_XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so afterwards pattern holds the real
        // path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "elsewhere");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The game at `prefix`, started in a folder that has nothing of the game's in it.
    e2e::Outcome Play(const fs::path& prefix, const std::string& args) const {
        // The relative prefs.json lands in the elsewhere folder, away from the player's own
        // preferences. Input comes from /dev/null, so the game cannot wait on a terminal.
        return RunCommand("cd " + Quote(dir / "elsewhere") + " && " + kTimeout +
                          Quote(prefix / "bin/boss-arena") + " --prefs prefs.json " + args + " </dev/null");
    }

    fs::path dir;
};

// A file that cannot be opened reads as an empty string, which then fails the caller's check.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A PNG's width and height, from its header.
std::pair<unsigned, unsigned> PngSize(const fs::path& path) {
    // A PNG starts with an 8-byte signature holding "PNG" at bytes 1 to 3. The first chunk's
    // length and type follow, then the width at byte 16 and the height at byte 20.
    const std::string head = Read(path).substr(0, 24);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&](size_t at) {
        unsigned v = 0;
        // The most significant byte comes first: 0, 0, 1, 0 gives 256. Without the cast, a byte
        // above 127 could be negative and would set all the higher bits.
        for (size_t i = at; i < at + 4; ++i) v = v << 8 | static_cast<unsigned char>(head[i]);
        return v;
    };
    return {word(16), word(20)};
}

TEST_F(InstallTest, TheInstalledGameRunsFromAnyFolderAndItsDesktopFilesValidate) {
    const fs::path prefix = dir / "prefix", build = e2e::GameBinary().parent_path().parent_path();
    const e2e::Outcome install = RunCommand(kTimeout + Quote(BOSS_ARENA_CMAKE) + " --install " +
                                            Quote(build) + " --prefix " + Quote(prefix));
    // Asserted, because everything below needs the installed files.
    ASSERT_EQ(install.exitCode, 0) << install.out;

    const fs::path desktop = prefix / "share/applications" / (kAppId + ".desktop");
    const fs::path metainfo = prefix / "share/metainfo" / (kAppId + ".metainfo.xml");
    for (const fs::path& file :
         {prefix / "share/boss-arena/data/GameData.json", prefix / "share/boss-arena/sounds/Ak.wav",
          prefix / "share/boss-arena/pictures/BgLarge-350x456.rgba", desktop, metainfo,
          prefix / "share/man/man6/boss-arena.6.gz", prefix / "share/doc/boss-arena/copyright"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    // The picture's real size is read, so an icon put into the wrong size's folder is noticed.
    for (const unsigned size : {16u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(prefix / "share/icons/hicolor" / folder / "apps" / (kAppId + ".png")),
                  std::make_pair(size, size))
            << folder;
    }

    const e2e::Outcome played = Play(prefix, "--headless --frames 5");
    EXPECT_EQ(played.exitCode, 0) << ::testing::PrintToString(played.errLines);
    EXPECT_THAT(played.out, HasSubstr("ran 5 frames headless"));

    // desktop-file-validate prints only what is wrong; appstreamcli fails on a warning as on an error.
    const e2e::Outcome entry = RunCommand(kTimeout + "desktop-file-validate " + Quote(desktop));
    EXPECT_EQ(entry.exitCode, 0);
    EXPECT_EQ(entry.out, "");
    const e2e::Outcome appstream = RunCommand(kTimeout + "appstreamcli validate --no-net " + Quote(metainfo));
    EXPECT_EQ(appstream.exitCode, 0) << appstream.out;

    // One version everywhere: the game's, the AppStream release's and the manual page's.
    const e2e::Outcome version = Play(prefix, "--version");
    std::smatch number;
    // The match keeps iterators into the searched string, which therefore has to outlive it.
    const std::string shown = version.out;
    ASSERT_TRUE(std::regex_search(shown, number, std::regex("^boss-arena ([0-9.]+)\n$"))) << shown;
    // The closing quote keeps 1.2 from matching 1.2.1.
    EXPECT_THAT(Read(metainfo), HasSubstr("<release version=\"" + number[1].str() + "\""));
    const e2e::Outcome page = RunCommand("zcat " + Quote(prefix / "share/man/man6/boss-arena.6.gz"));
    EXPECT_THAT(page.out, HasSubstr("\"boss-arena " + number[1].str() + "\""));
}

// The game alone, without its shared files beside it, names the folder it looked in.
TEST_F(InstallTest, AGameWithoutItsFilesNamesTheFolderItLookedIn) {
    const fs::path built = e2e::GameBinary().parent_path().parent_path() / "share/boss-arena";
    // The data folder is looked for before the sounds: with neither present, only the data is
    // reported.
    const struct {
        bool data;
        const char* missing;
    } cases[] = {{false, "no game data in '"}, {true, "no sounds in '"}};
    for (const auto& c : cases) {
        const fs::path prefix = dir / (c.data ? "without_sounds" : "alone");
        fs::create_directories(prefix / "bin");
        // Copied, since a link would leave the program itself in the build tree, beside the files
        // that must be missing here.
        fs::copy_file(e2e::GameBinary(), prefix / "bin/boss-arena");
        if (c.data) {
            fs::create_directories(prefix / "share/boss-arena");
            fs::create_directory_symlink(built / "data", prefix / "share/boss-arena/data");
        }
        const e2e::Outcome o = Play(prefix, "--headless --frames 1");
        EXPECT_EQ(o.exitCode, 2) << c.missing;
        ASSERT_EQ(o.errLines.size(), 1u) << ::testing::PrintToString(o.errLines);
        const std::string folder = (prefix / "share/boss-arena" / (c.data ? "sounds" : "data")).string();
        // The quote after the folder makes sure that the path named ends there.
        EXPECT_THAT(o.errLines[0], HasSubstr(c.missing + folder + "'"));
    }
}

}  // namespace
